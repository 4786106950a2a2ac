#pragma once

#include <QLabel>

#include <functional>

namespace platform::qt {

// A label that is a link: Tab reaches it, it shows a focus rectangle while it has the focus,
// and Space opens it as a click does (Enter reaches the window, which follows EnterTarget).
class QtLink : public QLabel {
public:
    QtLink(QWidget* parent, std::function<void()> open);

    void Open() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> m_open;
};

} // namespace platform::qt
