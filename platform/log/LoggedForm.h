#pragma once

#include "platform/Window.h"
#include "platform/log/SetupLog.h"

namespace platform {

// A window whose every click is written into the setup log, with the control's caption,
// before the window handles it.
class LoggedForm final : public Form {
public:
    LoggedForm(Form& inner, SetupLog& log) : m_inner(inner), m_log(log) {}
    const FormDescription& Description() const override { return m_inner.Description(); }
    std::vector<Control*> Controls() override { return m_inner.Controls(); }
    void SetObserver(FormObserver* observer) override { m_inner.SetObserver(observer); }
    void Click(const std::string& controlName) override;

private:
    Form& m_inner;
    SetupLog& m_log;
};

} // namespace platform
