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
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            Open();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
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
