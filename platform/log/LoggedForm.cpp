/*
 * Logs a click with the caption of the last control bearing that name, or an empty caption if none
 * does, then forwards the click.
 */
#include "platform/log/LoggedForm.h"

namespace platform {

void LoggedForm::Click(const std::string& controlName) {
    std::string caption;
    for (const Control* control : m_inner.Controls())
        if (control->Name() == controlName)
            caption = control->Caption();
    m_log.Write("Pressed " + controlName + " “" + caption + "”");
    m_inner.Click(controlName);
}

} // namespace platform
