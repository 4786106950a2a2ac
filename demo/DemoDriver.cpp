#include "demo/DemoDriver.h"

#include "platform/qt/QtFormView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

namespace {

// What the launcher may take beyond its own waits before the demo gives up on a step.
constexpr std::chrono::seconds margin{60};

platform::qt::QtFormView* FindView() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = dynamic_cast<platform::qt::QtFormView*>(widget))
            return view;
    return nullptr;
}

} // namespace

struct DemoDriver::Step {
    const char* button;
    const char* name;
    const char* what;
    // The launcher's own time for the step: its fixed wait, or the database's timeouts.
    std::chrono::seconds launcherTime;
};

DemoDriver::DemoDriver(std::filesystem::path screenshots, std::filesystem::path clientFolder,
                       std::ostream& out)
    : m_screenshots(std::move(screenshots)), m_clientFolder(std::move(clientFolder)), m_out(out) {
    // Boxes run their own event loop; the watch runs inside it and closes them.
    connect(&m_boxWatch, &QTimer::timeout, this, &DemoDriver::CloseOpenBox);
}

void DemoDriver::Start() {
    QTimer::singleShot(0, this, &DemoDriver::Walk);
    m_boxWatch.start(200);
}

void DemoDriver::Walk() {
    m_view = FindView();
    if (m_view == nullptr) {
        Fail("the start", "the launcher's window did not open");
        return;
    }
    Save(m_view, "window");
    using std::chrono::seconds;
    const Step steps[] = {
        {"BitBtn2", "第一步", "starts MSSQL.exe, then waits 90 s", seconds(90)},
        {"BitBtn3", "第二步", "starts start.bat, then waits 30 s", seconds(30)},
        // Connecting may take 15 s and the restore 30 s.
        {"BitBtn4", "第三步", "restores zabo from zabo.bak and writes hjpz.ini", seconds(45)},
        {"BitBtn5", "1、安装客户端", "starts zabo.exe", seconds(0)},
        {"BitBtn6", "2、自动环境配置", "copies hjpz.ini into the client's folder", seconds(0)},
    };
    for (const Step& step : steps) {
        if (step.button == std::string("BitBtn6"))
            WaitForClientSetup();
        if (!Click(step))
            return;
    }
    // The launcher closes its window, and the end of its event loop ends the demo.
    if (Click({"BitBtn1", "退出", "closes the launcher", seconds(0)}))
        m_watchdog.Arm("退出", margin);
}

bool DemoDriver::Click(const Step& step) {
    Say(std::string("-> ") + step.name + ": " + step.what);
    auto* widget = qobject_cast<QAbstractButton*>(m_view->Widget(step.button));
    if (!widget->isEnabled()) {
        Fail(step.name, "its button is disabled");
        return false;
    }
    m_errorBox.clear();
    const auto started = std::chrono::steady_clock::now();
    m_watchdog.Arm(step.name, step.launcherTime + margin);
    widget->click(); // returns when the handler has ended, boxes included
    m_watchdog.Disarm();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    char took[64];
    std::snprintf(took, sizeof took, "   done after %.1f s", seconds.count());
    Say(took);
    if (m_view->isVisible())
        Save(m_view, step.button);
    if (!m_errorBox.empty()) {
        Fail(step.name, m_errorBox);
        return false;
    }
    return true;
}

// Ends the walk and the launcher's event loop; the program then exits with 1.
void DemoDriver::Fail(const std::string& step, const std::string& why) {
    m_failed = true;
    Say("The demo failed at " + step + ": " + why);
    QCoreApplication::exit(1);
}

void DemoDriver::CloseOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
        return;
    const bool error = box->icon() == QMessageBox::Critical;
    const std::string text = box->text().toStdString();
    // A question (the fixed-address document offered) is answered No: the demo opens nothing.
    QAbstractButton* no = box->button(QMessageBox::No);
    Say(std::string(error           ? "   error box: "
                    : no != nullptr ? "   question, answered 否: "
                                    : "   message box: ") +
        text);
    if (error && m_errorBox.empty())
        m_errorBox = text;
    Save(box, error ? "error" : no != nullptr ? "question" : "message");
    if (no != nullptr)
        no->click();
    else
        box->accept();
}

// The operator waits for the client setup to finish before the configuration step.
void DemoDriver::WaitForClientSetup() {
    for (int tries = 0; tries < 100 && !std::filesystem::exists(m_clientFolder / "zabo"); ++tries)
        QThread::msleep(100);
}

void DemoDriver::Save(QWidget* widget, const std::string& name) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", ++m_shots);
    const auto file = m_screenshots / (prefix + name + ".png");
    widget->grab().save(QString::fromStdString(file.string()));
    Say("   screenshot " + file.string());
}

void DemoDriver::Say(const std::string& line) {
    m_out << line << std::endl;
}
