/*
 * Opens a document through the desktop's shell process using COM, so the opened program starts
 * from that process and not from this one. The code finds the desktop among the shell windows.
 * From its top-level browser it goes to the active view, then the view's background automation
 * object, and finally the application object, whose ShellExecute does the opening. COM is set up
 * for the calling thread and is undone only when this call's own setup succeeded.
 */
#include "platform/win32/DesktopShell.h"

#include <windows.h>

#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <wrl/client.h>

namespace platform::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// The desktop's shell object: the desktop window among the shell's windows, its top-level
// browser, the view it shows, that view's automation object and its application.
ComPtr<IShellDispatch2> DesktopShellDispatch() {
    ComPtr<IShellWindows> windows;
    // If the shell windows object cannot be created, no desktop shell is reachable, and the result
    // is null.
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&windows))))
        return nullptr;
    // The desktop is named by its CSIDL in a VT_I4 variant. The root variant is left empty.
    VARIANT desktop{};
    desktop.vt = VT_I4;
    desktop.lVal = CSIDL_DESKTOP;
    VARIANT none{};
    long window = 0;
    ComPtr<IDispatch> found;
    // Any result other than S_OK counts as not found, because FindWindowSW returns S_FALSE when
    // there is no matching window.
    if (windows->FindWindowSW(&desktop, &none, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, &found) !=
            S_OK ||
        !found)
        return nullptr;
    ComPtr<IServiceProvider> services;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    ComPtr<IShellDispatch2> shell;
    // Each step needs the pointer from the step before it. The || chain stops at the first
    // failure, so no null pointer from an earlier step is used later.
    if (FAILED(found.As(&services)) ||
        FAILED(services->QueryService(SID_STopLevelBrowser, IID_PPV_ARGS(&browser))) ||
        FAILED(browser->QueryActiveShellView(&view)) ||
        FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_PPV_ARGS(&background))) ||
        FAILED(background.As(&folderView)) || FAILED(folderView->get_Application(&application)) ||
        FAILED(application.As(&shell)))
        return nullptr;
    return shell;
}

// The text as a BSTR for the call's lifetime.
class Bstr {
public:
    // The BSTR is freed together with the object. A failed allocation leaves null, which
    // SysFreeString accepts.
    explicit Bstr(const wchar_t* text) : m_text(::SysAllocString(text)) {}
    ~Bstr() { ::SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return m_text; }

private:
    BSTR m_text;
};

// The variant borrows the Bstr's string and does not copy it, so the Bstr must outlive the call
// that receives the variant.
VARIANT Text(const Bstr& text) {
    VARIANT value{};
    value.vt = VT_BSTR;
    value.bstrVal = text.get();
    return value;
}

} // namespace

bool OpenThroughDesktopShell(const std::wstring& fullPath, const wchar_t* verb, int show) {
    // S_FALSE (COM already set up on this thread) also counts as success and must be balanced by
    // CoUninitialize. A different threading mode fails, so COM that another apartment set up is
    // left alone.
    const HRESULT initialized = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool reached = false;
    if (const ComPtr<IShellDispatch2> shell = DesktopShellDispatch()) {
        // The result is true as soon as the shell is reached. ShellExecute's own HRESULT is not
        // checked.
        reached = true;
        const Bstr file(fullPath.c_str()), parameters(L""), directory(L""), operation(verb);
        VARIANT shown{};
        shown.vt = VT_I4;
        shown.lVal = show;
        // The four Bstr objects live until the end of this block, so the strings the variants
        // point to stay valid for the whole call.
        shell->ShellExecute(file.get(), Text(parameters), Text(directory), Text(operation), shown);
    }
    if (SUCCEEDED(initialized))
        ::CoUninitialize();
    return reached;
}

} // namespace platform::win32
