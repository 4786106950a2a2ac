#include "platform/qt/QtLink.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace platform::qt {

QtLink::QtLink(QWidget* parent, std::function<void()> open)
    : QLabel(parent), m_open(std::move(open)) {
    // Tab only: a click opens the link and leaves the focus where it was, as on Windows.
    setFocusPolicy(Qt::TabFocus);
}

void QtLink::Open() const {
    m_open();
}

void QtLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QLabel::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        Open();
    event->accept();
}

void QtLink::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// The focus rectangle comes and goes with the focus.
void QtLink::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    update();
}

void QtLink::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    update();
}

} // namespace platform::qt
