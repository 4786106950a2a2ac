// The launcher's window on the real Qt platform with fake components, for a screen reader's
// view of it: the waits really run, shortened by the divisor given, and each document the
// window opens is printed at once ("open <name>").
#include "mainwindow/TForm1.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtFormView.h"
#include "tests/support/FakePlatform.h"

#include <QApplication>

#include <iostream>
#include <string>

namespace {

class ShortenedClock : public platform::Clock {
public:
    explicit ShortenedClock(unsigned divisor) : m_divisor(divisor) {}
    void Sleep(unsigned milliseconds) override { m_clock.Sleep(milliseconds / m_divisor); }

private:
    platform::QtClock m_clock;
    unsigned m_divisor;
};

class PrintingShell : public platform::Shell {
public:
    void OpenDocument(const std::string& document) override {
        std::cout << "open " << document << std::endl;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const unsigned divisor = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 1;
    testing_support::FakePlatform fake;
    ShortenedClock clock(divisor == 0 ? 1 : divisor);
    PrintingShell shell;
    platform::Platform fakes = fake.Components();
    platform::Platform components{
        fakes.application,  clock,          fakes.computerName, fakes.database, fakes.files,
        fakes.localAddress, fakes.boxes,    fakes.processes,    fakes.profiles, shell,
        fakes.adapters,     fakes.firewall, fakes.probe};
    TForm1 form(components);
    platform::qt::QtFormView view(form);
    view.show();
    // Xvfb has no window manager to give the window the keyboard.
    view.activateWindow();
    return QApplication::exec();
}
