/*
 * Gives screen readers a busy state for launcher windows and a pressable link role for QtLink
 * labels, through a factory that Qt asks for each object's accessible interface. SetWindowsBusy
 * stores the state as a dynamic property on each QtFormView window, which WindowAccessible::state
 * reads back, and then tells assistive tools of the change.
 */
#include "platform/qt/QtAccessibility.h"

#include "platform/qt/QtFormView.h"
#include "platform/qt/QtLink.h"

#include <QAccessibleWidget>
#include <QApplication>

namespace platform::qt {
namespace {

constexpr char busyProperty[] = "launcherBusy";

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // An unset property converts to false, so a window is not busy until SetWindowsBusy has
        // marked it.
        state.busy = widget()->property(busyProperty).toBool();
        return state;
    }
};

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QtLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    // The text as it shows: a plain-text label has no mnemonic marks to take out.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<const QtLink*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<const QtLink*>(widget())->Open();
        else
            QAccessibleWidget::doAction(action);
    }
};

// nullptr lets Qt fall back to its own interface for every other object.
QAccessibleInterface* Interfaces(const QString&, QObject* object) {
    if (auto* link = dynamic_cast<QtLink*>(object))
        return new LinkAccessible(link);
    if (auto* window = dynamic_cast<QtFormView*>(object))
        return new WindowAccessible(window);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    // A static local is initialised once, even with calls from several threads, so the factory is
    // installed only once.
    static const bool installed = [] {
        QAccessible::installFactory(&Interfaces);
        return true;
    }();
    (void)installed;
}

void SetWindowsBusy(bool busy) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<QtFormView*>(window) == nullptr)
            continue;
        // The property is set before the event, so a screen reader that asks for the state on
        // hearing it already gets the new value.
        window->setProperty(busyProperty, busy);
        QAccessible::State changed;
        // In the event busy = true names which flag changed, not its value; the value comes from
        // state().
        changed.busy = true;
        QAccessibleStateChangeEvent event(window, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace platform::qt
