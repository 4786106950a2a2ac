#include "platform/qt/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace platform {

namespace {

// Without a parent the box centres itself on the screen; exec() makes it application
// modal, so the main window takes no input while it is open.
void ShowBox(QMessageBox::Icon icon, const std::string& title, const std::string& text) {
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtMessageBoxes::ShowMessage(const std::string& text) {
    ShowBox(QMessageBox::NoIcon, m_application.Title(), text);
}

// The buttons in the window's language, with the keys a Chinese Windows gives them.
bool QtMessageBoxes::AskYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(m_application.Title()),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    return box.exec() == QMessageBox::Yes;
}

void QtMessageBoxes::ShowError(const std::string& text) {
    ShowBox(QMessageBox::Critical, m_application.Title(), text);
}

} // namespace platform
