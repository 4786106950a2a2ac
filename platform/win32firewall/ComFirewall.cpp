#include "platform/win32firewall/FirewallPolicy.h"

#include "platform/win32/WideText.h"

#include <netfw.h>
#include <oleauto.h>
#include <wrl/client.h>

#include <string>

namespace platform::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// COM for this thread while a policy lives; a thread that has it already, in either model,
// keeps it.
class ComApartment {
public:
    ComApartment() : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_result))
            ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_result;
};

class Bstr {
public:
    explicit Bstr(const std::string& text) : m_text(::SysAllocString(Widen(text).c_str())) {}
    ~Bstr() { ::SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

template <typename Interface> HRESULT Make(const CLSID& type, ComPtr<Interface>& made) {
    return ::CoCreateInstance(type, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Interface),
                              reinterpret_cast<void**>(made.GetAddressOf()));
}

#define RETURN_IF_FAILED(call)                                                                     \
    if (const HRESULT failed = (call); FAILED(failed))                                             \
    return failed

// Vista on: rules of the firewall, each of every profile.
class RulesPolicy final : public FirewallPolicy {
public:
    HRESULT Open() { return Make(__uuidof(NetFwPolicy2), m_policy); }

    HRESULT State(FirewallState& state) override {
        bool on = false;
        for (const NET_FW_PROFILE_TYPE2 profile :
             {NET_FW_PROFILE2_DOMAIN, NET_FW_PROFILE2_PRIVATE, NET_FW_PROFILE2_PUBLIC}) {
            VARIANT_BOOL enabled = VARIANT_FALSE;
            RETURN_IF_FAILED(m_policy->get_FirewallEnabled(profile, &enabled));
            on = on || enabled != VARIANT_FALSE;
        }
        state = on ? FirewallState::On : FirewallState::Off;
        // Only a hint: where it cannot be read, the rules are still added.
        NET_FW_MODIFY_STATE modify = NET_FW_MODIFY_STATE_OK;
        if (on && SUCCEEDED(ModifyState(modify))) {
            if (modify == NET_FW_MODIFY_STATE_GP_OVERRIDE)
                state = FirewallState::GroupPolicyRules;
            else if (modify == NET_FW_MODIFY_STATE_INBOUND_BLOCKED)
                state = FirewallState::InboundBlocked;
        }
        return S_OK;
    }

    // A rule that cannot be had by its name counts as missing: adding it says what is wrong.
    HRESULT Has(const PortOpening& opening, bool& found) override {
        ComPtr<INetFwRules> rules;
        RETURN_IF_FAILED(m_policy->get_Rules(&rules));
        ComPtr<INetFwRule> rule;
        found = SUCCEEDED(rules->Item(Bstr(opening.name), &rule)) && rule != nullptr;
        return S_OK;
    }

    HRESULT Add(const PortOpening& opening) override {
        ComPtr<INetFwRules> rules;
        RETURN_IF_FAILED(m_policy->get_Rules(&rules));
        ComPtr<INetFwRule> rule;
        RETURN_IF_FAILED(Make(__uuidof(NetFwRule), rule));
        RETURN_IF_FAILED(rule->put_Name(Bstr(opening.name)));
        // The protocol before the ports: a rule of no protocol takes no port.
        RETURN_IF_FAILED(rule->put_Protocol(static_cast<LONG>(opening.protocol)));
        RETURN_IF_FAILED(rule->put_LocalPorts(Bstr(std::to_string(opening.port))));
        RETURN_IF_FAILED(rule->put_RemoteAddresses(Bstr("LocalSubnet")));
        RETURN_IF_FAILED(rule->put_Direction(NET_FW_RULE_DIR_IN));
        RETURN_IF_FAILED(rule->put_Action(NET_FW_ACTION_ALLOW));
        RETURN_IF_FAILED(rule->put_Profiles(NET_FW_PROFILE2_ALL));
        RETURN_IF_FAILED(rule->put_Enabled(VARIANT_TRUE));
        return rules->Add(rule.Get());
    }

private:
    // Windows 7's: Vista's object lacks the property, and a call through the interface's
    // table would run past its end. Asked by name, through IDispatch, which says when the
    // object has no such property.
    HRESULT ModifyState(NET_FW_MODIFY_STATE& state) {
        OLECHAR name[] = L"LocalPolicyModifyState";
        LPOLESTR names[] = {name};
        DISPID id = 0;
        RETURN_IF_FAILED(m_policy->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
        DISPPARAMS none{};
        VARIANT value{};
        RETURN_IF_FAILED(m_policy->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                          &none, &value, nullptr, nullptr));
        const bool number = value.vt == VT_I4;
        state = static_cast<NET_FW_MODIFY_STATE>(number ? value.lVal : 0);
        ::VariantClear(&value);
        return number ? S_OK : DISP_E_TYPEMISMATCH;
    }

    ComApartment m_apartment;
    ComPtr<INetFwPolicy2> m_policy;
};

// XP SP2 and Server 2003 SP1: globally open ports of the current profile (XP's other one
// applies when the computer joins or leaves a domain).
class OpenPortsPolicy final : public FirewallPolicy {
public:
    HRESULT Open() {
        ComPtr<INetFwMgr> manager;
        RETURN_IF_FAILED(Make(__uuidof(NetFwMgr), manager));
        ComPtr<INetFwPolicy> policy;
        RETURN_IF_FAILED(manager->get_LocalPolicy(&policy));
        return policy->get_CurrentProfile(&m_profile);
    }

    HRESULT State(FirewallState& state) override {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        RETURN_IF_FAILED(m_profile->get_FirewallEnabled(&enabled));
        VARIANT_BOOL noExceptions = VARIANT_FALSE;
        state = enabled == VARIANT_FALSE ? FirewallState::Off : FirewallState::On;
        if (state == FirewallState::On &&
            SUCCEEDED(m_profile->get_ExceptionsNotAllowed(&noExceptions)) &&
            noExceptions != VARIANT_FALSE)
            state = FirewallState::InboundBlocked;
        return S_OK;
    }

    // XP keeps one open port per port and protocol, whatever its name.
    HRESULT Has(const PortOpening& opening, bool& found) override {
        ComPtr<INetFwOpenPorts> ports;
        RETURN_IF_FAILED(m_profile->get_GloballyOpenPorts(&ports));
        ComPtr<INetFwOpenPort> port;
        found = SUCCEEDED(ports->Item(opening.port,
                                      static_cast<NET_FW_IP_PROTOCOL>(opening.protocol), &port)) &&
                port != nullptr;
        return S_OK;
    }

    HRESULT Add(const PortOpening& opening) override {
        ComPtr<INetFwOpenPorts> ports;
        RETURN_IF_FAILED(m_profile->get_GloballyOpenPorts(&ports));
        ComPtr<INetFwOpenPort> port;
        RETURN_IF_FAILED(Make(__uuidof(NetFwOpenPort), port));
        RETURN_IF_FAILED(port->put_Name(Bstr(opening.name)));
        RETURN_IF_FAILED(port->put_Protocol(static_cast<NET_FW_IP_PROTOCOL>(opening.protocol)));
        RETURN_IF_FAILED(port->put_Port(opening.port));
        RETURN_IF_FAILED(port->put_Scope(NET_FW_SCOPE_LOCAL_SUBNET));
        RETURN_IF_FAILED(port->put_Enabled(VARIANT_TRUE));
        return ports->Add(port.Get());
    }

private:
    ComApartment m_apartment;
    ComPtr<INetFwProfile> m_profile;
};

template <typename Policy> FoundPolicy Opened() {
    auto policy = std::make_unique<Policy>();
    if (const HRESULT result = policy->Open(); FAILED(result))
        return {result, nullptr};
    return {S_OK, std::move(policy)};
}

} // namespace

FoundPolicy ComFirewallPolicy(FirewallShape shape) {
    return shape == FirewallShape::Rules ? Opened<RulesPolicy>() : Opened<OpenPortsPolicy>();
}

} // namespace platform::win32
