#include "platform/win32accessibility/AccessibleObjects.h"

#include <commctrl.h>
#include <oleacc.h>

// Interfaces are named by __uuidof: oleacc's IID_IAccessible is defined twice, by the uuid
// library and by the delay-import library of oleacc made for x86-64.
namespace platform::win32 {
namespace {

constexpr wchar_t busyProperty[] = L"LauncherBusy";

enum class Kind { Link, Window };

// COM's interfaces have no virtual destructor: an object ends in its own Release, never
// through a pointer to its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The standard object of a window with the launcher's additions: a link's role and action, or
// the form's busy state.
class AddedAccessible final : public IAccessible {
public:
    AddedAccessible(HWND window, IAccessible* standard, Kind kind)
        : m_window(window), m_standard(standard), m_kind(kind) {}
    AddedAccessible(const AddedAccessible&) = delete;
    AddedAccessible& operator=(const AddedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // How this object is sent to a screen reader's process is its own: the standard
        // object's marshalling would send the standard object in its place.
        if (id == __uuidof(IMarshal) || id == __uuidof(IStdMarshalInfo) ||
            id == __uuidof(INoMarshal) || id == __uuidof(IAgileObject)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // Every other interface is the standard object's: the enumeration of the children, the
        // window, the services. IUnknown above stays this object's, the identity COM compares.
        return m_standard->QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&m_references);
        if (left == 0) {
            m_standard->Release();
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return m_standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_standard->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return m_standard->Invoke(member, id, locale, flags, parameters, result, exception,
                                  argumentError);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return m_standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return m_standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return m_standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsLinkItself(child))
            return m_standard->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_LINK;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT result = m_standard->get_accState(child, state);
        if (FAILED(result) || !IsSelf(child) || state->vt != VT_I4)
            return result;
        if (m_kind == Kind::Link)
            state->lVal |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED;
        else if (::GetPropW(m_window, busyProperty) != nullptr)
            state->lVal |= STATE_SYSTEM_BUSY;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return m_standard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_standard->get_accSelection(children);
    }
    // "Jump", the name Microsoft Active Accessibility gives a link's default action.
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!IsLinkItself(child))
            return m_standard->get_accDefaultAction(child, action);
        *action = ::SysAllocString(L"Jump");
        return *action != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return m_standard->accHitTest(left, top, child);
    }
    // As a click: the static tells its parent, which the window's rules then apply to.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsLinkItself(child))
            return m_standard->accDoDefaultAction(child);
        if (!::IsWindowEnabled(m_window))
            return E_FAIL;
        ::PostMessageW(::GetParent(m_window), WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(m_window), STN_CLICKED),
                       reinterpret_cast<LPARAM>(m_window));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_standard->put_accValue(child, value);
    }

private:
    static bool IsSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }

    bool IsLinkItself(const VARIANT& child) const { return m_kind == Kind::Link && IsSelf(child); }

    ~AddedAccessible() = default;

    HWND m_window;
    IAccessible* m_standard;
    Kind m_kind;
    LONG m_references = 1;
};

#pragma GCC diagnostic pop

std::optional<LRESULT> Answer(HWND window, WPARAM wParam, LPARAM lParam, Kind kind) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return std::nullopt;
    IAccessible* standard = nullptr;
    if (FAILED(::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&standard))))
        return std::nullopt;
    // The object is handed over through COM: its apartment starts with the first screen
    // reader's question, not with every start of the program, and lasts as long as the thread.
    static const bool comStarted = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)comStarted;
    auto* object = new AddedAccessible(window, standard, kind);
    const LRESULT result = ::LresultFromObject(__uuidof(IAccessible), wParam, object);
    object->Release(); // LresultFromObject holds its own reference on success
    if (FAILED(static_cast<HRESULT>(result)))
        return std::nullopt;
    return result;
}

} // namespace

std::optional<LRESULT> AnswerLinkObject(HWND label, WPARAM wParam, LPARAM lParam) {
    return Answer(label, wParam, lParam, Kind::Link);
}

std::optional<LRESULT> AnswerWindowObject(HWND window, WPARAM wParam, LPARAM lParam) {
    return Answer(window, wParam, lParam, Kind::Window);
}

void MarkBusy(HWND window, bool busy) {
    if (busy)
        ::SetPropW(window, busyProperty, reinterpret_cast<HANDLE>(1));
    else
        ::RemovePropW(window, busyProperty);
    ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace platform::win32
