/*
 * Mirrors a Form as Qt widgets and keeps the two in step both ways. The constructor creates one
 * widget per non-component control, keyed by control name in m_widgets, then sets the tab order
 * and registers itself as the form's observer; ControlChanged then copies a control's caption,
 * enabled and visible state onto its widget. User actions go the other way: button clicks, label
 * releases and the Enter key become Form::Click by control name, and typed text becomes the edit
 * control's caption. The window closes only after CloseRequested, which also leaves the event
 * loop.
 */
#include "platform/qt/QtFormView.h"

#include "platform/qt/QtAccessibility.h"
#include "platform/qt/QtArt.h"
#include "platform/qt/QtLink.h"
#include "platform/qt/QtLook.h"
#include "platform/rules/ViewRules.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

namespace platform::qt {

namespace {

// Each kind gets its text where its widget shows it; a Component has no widget.
void ShowCaption(QWidget* widget, const Control& control) {
    const QString text = QString::fromStdString(DisplayText(control.Caption(), "\n"));
    switch (control.Description().kind) {
    case ControlKind::Label:
        static_cast<QLabel*>(widget)->setText(text);
        break;
    case ControlKind::GroupBox:
        static_cast<QGroupBox*>(widget)->setTitle(text);
        break;
    case ControlKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        // Typing already put the text there; setting it again would move the cursor.
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case ControlKind::BitBtn:
        static_cast<QPushButton*>(widget)->setText(text);
        break;
    case ControlKind::Component:
        break;
    }
}

void ShowState(QWidget* widget, const Control& control) {
    ShowCaption(widget, control);
    widget->setEnabled(control.Enabled());
    widget->setVisible(control.Visible());
}

} // namespace

// The factory is installed before any widget exists, so every widget gets its interface from it.
QtFormView::QtFormView(Form& form) : m_form(form) {
    InstallAccessibility();
    const FormDescription& description = form.Description();
    setWindowTitle(QString::fromStdString(description.caption));
    setWindowIcon(ProgramIcon());
    // A minimize-only window gets a title bar with just a minimise button, with no close or
    // maximise box.
    if (description.minimizeOnly)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowMinimizeButtonHint);
    setFixedSize(description.clientWidth, description.clientHeight);
    move(description.left, description.top);
    setFont(ToQFont(description.font));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(description.color));
    palette.setColor(QPalette::Button, ToQColor(description.color));
    setPalette(palette);

    // ParentOf looks the parent up in m_widgets, so a control's parent must come before it in
    // Controls, or at throws std::out_of_range.
    for (Control* control : form.Controls()) {
        if (control->Description().kind == ControlKind::Component)
            continue;
        QWidget* widget = CreateWidget(*control, ParentOf(control->Description()));
        m_widgets[control->Name()] = widget;
        ShowState(widget, *control);
    }
    SetTabOrder();
    // The observer is set last, once every widget exists, and the destructor clears it so the form
    // never calls a destroyed view.
    form.SetObserver(this);
}

QtFormView::~QtFormView() {
    m_form.SetObserver(nullptr);
}

QWidget* QtFormView::Widget(const std::string& controlName) const {
    const auto found = m_widgets.find(controlName);
    // nullptr for component controls and unknown names, which ControlChanged skips.
    return found == m_widgets.end() ? nullptr : found->second;
}

// Linear search by name; nullptr when the focused widget's object name matches no control.
const Control* QtFormView::ControlOf(const std::string& name) {
    for (const Control* control : m_form.Controls())
        if (control->Name() == name)
            return control;
    return nullptr;
}

QWidget* QtFormView::CreateWidget(Control& control, QWidget* parent) {
    const ControlDescription& description = control.Description();
    const std::string name = control.Name();
    QWidget* widget = nullptr;
    switch (description.kind) {
    case ControlKind::Label: {
        auto* label = IsLink(description) ? new QtLink(parent, [this, name] { m_form.Click(name); })
                                          : new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(description.wordWrap);
        label->installEventFilter(this);
        widget = label;
        break;
    }
    case ControlKind::GroupBox:
        widget = new QGroupBox(parent);
        break;
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(description.readOnly);
        connect(edit, &QLineEdit::textEdited, this,
                [&control](const QString& text) { control.SetCaption(text.toStdString()); });
        widget = edit;
        break;
    }
    case ControlKind::BitBtn: {
        auto* button = new QPushButton(parent);
        button->setIcon(GlyphIcon(description.glyph));
        button->setIconSize(QSize(glyphSize, glyphSize));
        button->setDefault(description.isDefault);
        connect(button, &QPushButton::clicked, this, [this, name] { m_form.Click(name); });
        widget = button;
        break;
    }
    case ControlKind::Component:
        return nullptr;
    }
    // The object name is the control name; eventFilter and keyPressEvent map a widget back to its
    // control through it.
    widget->setObjectName(QString::fromStdString(name));
    // Windows places a group box's children from the box's own top-left corner, title
    // included, and Qt's group box has no separate client area either.
    widget->setGeometry(description.left, description.top, description.width, description.height);
    if (description.cursor == Cursor::HandPoint)
        widget->setCursor(Qt::PointingHandCursor);
    ApplyLook(widget, EffectiveFont(m_form, description), description);
    return widget;
}

void QtFormView::ApplyLook(QWidget* widget, const Font& font,
                           const ControlDescription& description) {
    widget->setFont(ToQFont(font));
    QPalette palette = widget->palette();
    // Only the enabled groups: a disabled control keeps the greyed text Windows gives it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, ToQColor(font.color));
    // autoFillBackground makes the widget paint its own Window colour rather than showing its
    // parent's through.
    if (description.background) {
        palette.setColor(QPalette::Window, ToQColor(*description.background));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

void QtFormView::SetTabOrder() {
    std::vector<QWidget*> chain;
    // Group boxes take no focus and are left out, so A, box, B chains as A then B.
    for (const ControlDescription* control : TabSequence(m_form.Controls()))
        if (control->kind != ControlKind::GroupBox)
            chain.push_back(m_widgets.at(control->name));
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QWidget* QtFormView::ParentOf(const ControlDescription& description) {
    if (description.parent.empty())
        return this;
    return m_widgets.at(description.parent);
}

void QtFormView::ControlChanged(const Control& control) {
    QWidget* widget = Widget(control.Name());
    if (widget == nullptr)
        return;
    ShowState(widget, control);
    // The design size fits the design text; a new text resizes an auto-size label.
    if (control.Description().autoSize)
        widget->adjustSize();
}

void QtFormView::CloseRequested() {
    m_closeRequested = true;
    close();
    // exit(0) ends QApplication::exec, so QtApplication::Run returns.
    QCoreApplication::exit(0);
}

// The window has no close box: only the form's own request closes it.
void QtFormView::closeEvent(QCloseEvent* event) {
    if (m_closeRequested)
        event->accept();
    else
        event->ignore();
}

// Enter reaches the window when the focused control did not take it.
void QtFormView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    const Control* focused = nullptr;
    if (const QWidget* widget = focusWidget())
        focused = ControlOf(widget->objectName().toStdString());
    // EnterTarget picks the control to click from the focused control, which may be null.
    if (const Control* target = EnterTarget(m_form.Controls(), focused))
        m_form.Click(target->Name());
}

bool QtFormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The filter is installed only on labels, so watched is one; the release must land inside
        // it, so dragging off before letting go clicks nothing.
        auto* label = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint()))
            m_form.Click(label->objectName().toStdString());
    }
    // The base returns false, so the label still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace platform::qt
