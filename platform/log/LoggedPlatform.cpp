/*
 * Wraps each component of a Platform in a decorator that writes what was asked and what came back
 * into one SetupLog, then delegates to the matching inner component. Every decorator holds a
 * reference to one shared Context, which carries the host facts and the current directory.
 * LoggedFiles::ChDir updates that directory, and FullPath reads it to name programs, copies and
 * documents in full. Parts builds the context first, then the decorators, then a Platform made of
 * them, with the inner computer name passed through unwrapped; Components hands that Platform out.
 * The log gets its file only when the application's title is set, so lines written before SetTitle
 * are dropped by the log.
 */
#include "platform/log/LoggedPlatform.h"

#include "platform/log/LoggedForm.h"
#include "platform/rules/ConnectionString.h"

#include <exception>

namespace platform {
namespace {

// What every logged component shares: the log, the components they wrap, and the current
// directory, against which the programs started and the files copied are named in full.
struct Context {
    // The undecorated components; each decorator delegates to its counterpart here.
    Platform& inner;
    SetupLog& log;
    HostFacts facts;
    // Empty until the first ChDir succeeds; while it is empty, FullPath returns names unchanged.
    std::string currentDirectory;
};

std::string Quoted(const std::string& text) {
    return "“" + text + "”";
}

std::string YesNo(bool yes) {
    return yes ? "yes" : "no";
}

// Joins a relative name to the current directory, adding a backslash only when the directory lacks
// one. With "C:\Setup", "tool.exe" gives "C:\Setup\tool.exe"; with "C:\", it gives "C:\tool.exe";
// "D:\x" and "\\server\x" come back as given. Nothing is normalised, so "..\x" stays in the joined
// path.
std::string FullPath(const Context& context, const std::string& name) {
    // A colon in the second place or a leading backslash counts as absolute, so "C:tool" is also
    // left as given.
    const bool absolute = (name.size() > 1 && name[1] == ':') || name.rfind("\\", 0) == 0;
    if (absolute || context.currentDirectory.empty())
        return name;
    const bool separated = context.currentDirectory.back() == '\\';
    return context.currentDirectory + (separated ? "" : "\\") + name;
}

// Runs the call, logging its failure's text before the failure goes on to the launcher.
template <typename Call> auto LoggingFailure(Context& context, const std::string& what, Call call) {
    // Only exceptions derived from std::exception are logged. The return type follows the call's,
    // so calls returning void work too.
    try {
        return call();
    } catch (const std::exception& failure) {
        context.log.Write(what + " failed: " + failure.what());
        // Rethrows the same object, keeping its dynamic type.
        throw;
    }
}

class LoggedApplication final : public Application {
public:
    explicit LoggedApplication(Context& context) : m_context(context) {}
    // The log is opened before the inner title is set. Open acts once, so a later title neither
    // renames nor reopens the file.
    void SetTitle(const std::string& title) override {
        m_context.log.Open(title);
        m_context.inner.application.SetTitle(title);
    }
    const std::string& Title() const override { return m_context.inner.application.Title(); }
    std::string ExeName() const override { return m_context.inner.application.ExeName(); }
    int Run(Form& mainForm) override {
        const HostFacts& facts = m_context.facts;
        // LAUNCHER_VERSION is joined to its neighbours as adjacent string literals, so it must
        // expand to one. A computer name that cannot be read shows as empty quotes.
        m_context.log.Write(
            "Start: program " + ExeName() + ", version " LAUNCHER_VERSION "; system " +
            facts.system + "; computer " +
            Quoted(m_context.inner.computerName.GetComputerNameA().value_or("")) +
            "; elevated: " + YesNo(facts.elevated) + "; " + std::to_string(facts.dpi) + " dpi");
        // The wrapper lives on this frame for the whole of the inner Run, so every click made
        // through it while the window runs is logged.
        LoggedForm form(mainForm, m_context.log);
        // If the window throws, the failure line is written and the exit line is not.
        const int code = LoggingFailure(m_context, "The window",
                                        [&] { return m_context.inner.application.Run(form); });
        m_context.log.Write("Exit, code " + std::to_string(code));
        return code;
    }

private:
    Context& m_context;
};

class LoggedClock final : public Clock {
public:
    explicit LoggedClock(Context& context) : m_context(context) {}
    // Lines before and after the wait let their two timestamps show how long it really took.
    void Sleep(unsigned milliseconds) override {
        const std::string wait = "Wait of " + std::to_string(milliseconds) + " ms";
        m_context.log.Write(wait + " begins");
        m_context.inner.clock.Sleep(milliseconds);
        m_context.log.Write(wait + " ended");
    }

private:
    Context& m_context;
};

class LoggedDatabase final : public DatabaseCommand {
public:
    explicit LoggedDatabase(Context& context) : m_context(context) {}
    void Execute(const std::string& connectionString, const std::string& commandText) override {
        SetupLog& log = m_context.log;
        try {
            // Registered before any line is written, so the password is masked also where it
            // appears outside Password=, such as in the statement text.
            log.AddSecret(ParseConnectionString(connectionString).password);
        } catch (const std::exception&) {
            // Malformed: the command itself says so; the mask of Password= still holds.
        }
        log.Write("Database command: connection " + MaskPasswords(connectionString));
        log.Write("Database command: statement " + commandText);
        DatabaseCommand& inner = m_context.inner.database;
        // Server messages are logged on both paths, and on error before the failure text, so the
        // log shows the server's words first.
        try {
            inner.Execute(connectionString, commandText);
        } catch (const std::exception& failure) {
            WriteServerMessages();
            log.Write(std::string("Database command failed: ") + failure.what());
            throw;
        }
        WriteServerMessages();
        log.Write("Database command done");
    }
    std::vector<std::string> ServerMessages() const override {
        return m_context.inner.database.ServerMessages();
    }

private:
    void WriteServerMessages() {
        for (const std::string& message : ServerMessages())
            m_context.log.Write("Server: " + message);
    }
    Context& m_context;
};

class LoggedFiles final : public FileSystem {
public:
    explicit LoggedFiles(Context& context) : m_context(context) {}
    void ChDir(const std::string& directory) override {
        const std::string what = "Current folder " + directory;
        // The inner ChDir runs first. Only when it returns is the tracked directory changed and
        // the line written, so a failure leaves currentDirectory as it was.
        LoggingFailure(m_context, what, [&] { m_context.inner.files.ChDir(directory); });
        // Resolved against the previous directory: from "C:\A", ChDir("B") makes it "C:\A\B".
        m_context.currentDirectory = FullPath(m_context, directory);
        m_context.log.Write(what);
    }
    CopyResult CopyFileFailIfExists(const std::string& source,
                                    const std::string& destination) override {
        const CopyResult result = m_context.inner.files.CopyFileFailIfExists(source, destination);
        // Indexed by the outcome's numeric value, so this order must match the enum's: copied,
        // exists, failed. The reason is appended in every case. Only the source is named in full;
        // the destination is logged as given.
        constexpr const char* outcomes[] = {"copied", "the destination exists, left as it is",
                                            "failed: "};
        m_context.log.Write("Copy " + FullPath(m_context, source) + " to " + destination + ": " +
                            outcomes[static_cast<int>(result.outcome)] + result.reason);
        return result;
    }

private:
    Context& m_context;
};

class LoggedLocalAddress final : public LocalAddress {
public:
    explicit LoggedLocalAddress(Context& context) : m_context(context) {}
    std::string LocalIP() override {
        // A failure is logged as "This computer's address failed: ..." and rethrown before any
        // address line.
        const std::string address = LoggingFailure(m_context, "This computer's address", [&] {
            return m_context.inner.localAddress.LocalIP();
        });
        m_context.log.Write("This computer's address: " + address);
        return address;
    }

private:
    Context& m_context;
};

class LoggedBoxes final : public MessageBoxes {
public:
    explicit LoggedBoxes(Context& context) : m_context(context) {}
    void ShowMessage(const std::string& text) override {
        m_context.log.Write("Box: " + text);
        m_context.inner.boxes.ShowMessage(text);
    }
    bool AskYesNo(const std::string& text) override {
        // The question and the answer are separate lines, so the gap between their stamps shows
        // how long the answer took.
        m_context.log.Write("Question: " + text);
        const bool yes = m_context.inner.boxes.AskYesNo(text);
        m_context.log.Write(std::string("Answer: ") + (yes ? "Yes" : "No"));
        return yes;
    }
    void ShowError(const std::string& text) override {
        m_context.log.Write("Error box: " + text);
        m_context.inner.boxes.ShowError(text);
    }

private:
    Context& m_context;
};

class LoggedProcesses final : public Processes {
public:
    explicit LoggedProcesses(Context& context) : m_context(context) {}
    void WinExec(const std::string& fileName) override {
        // The line names both the resolved path and the command line exactly as passed. "started"
        // is written only after the inner call returns.
        const std::string what =
            "Program " + FullPath(m_context, fileName) + ", command line " + Quoted(fileName);
        LoggingFailure(m_context, what, [&] { m_context.inner.processes.WinExec(fileName); });
        m_context.log.Write(what + ": started");
    }

private:
    Context& m_context;
};

class LoggedProfiles final : public ProfileStore {
public:
    explicit LoggedProfiles(Context& context) : m_context(context) {}
    bool DeleteKey(const std::string& file, const std::string& section,
                   const std::string& key) override {
        // The value is read before and after the change, so the log shows what the key held on
        // both sides.
        const auto before = ReadString(file, section, key);
        const bool written = m_context.inner.profiles.DeleteKey(file, section, key);
        Changed(file, section, key, before, written);
        return written;
    }
    bool EraseSection(const std::string& file, const std::string& section) override {
        const bool written = m_context.inner.profiles.EraseSection(file, section);
        // Only the outcome is logged, without the section's former contents.
        m_context.log.Write("Profile " + file + ": section [" + section + "] " +
                            (written ? "erased" : "could not be erased"));
        return written;
    }
    bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override {
        const auto before = ReadString(file, section, key);
        const bool written = m_context.inner.profiles.WriteString(file, section, key, value);
        Changed(file, section, key, before, written);
        return written;
    }
    std::optional<std::string> ReadString(const std::string& file, const std::string& section,
                                          const std::string& key) override {
        return m_context.inner.profiles.ReadString(file, section, key);
    }

private:
    // A failed write logs one line and skips the second read. Otherwise, with key Server going
    // from A to absent, the line ends "before: Server=A; after: (none)".
    void Changed(const std::string& file, const std::string& section, const std::string& key,
                 const std::optional<std::string>& before, bool written) {
        const std::string line = "Profile " + file + ": [" + section + "] " + key;
        if (!written)
            return m_context.log.Write(line + " could not be written");
        const auto after = ReadString(file, section, key);
        auto text = [&](const std::optional<std::string>& value) {
            return value ? key + "=" + *value : std::string("(none)");
        };
        m_context.log.Write(line + " before: " + text(before) + "; after: " + text(after));
    }
    Context& m_context;
};

class LoggedShell final : public Shell {
public:
    explicit LoggedShell(Context& context) : m_context(context) {}
    void OpenDocument(const std::string& document) override {
        // Logged before the inner call, so an open that fails still leaves its line.
        m_context.log.Write("Document opened: " + FullPath(m_context, document));
        m_context.inner.shell.OpenDocument(document);
    }

private:
    Context& m_context;
};

class LoggedAdapters final : public Adapters {
public:
    explicit LoggedAdapters(Context& context) : m_context(context) {}
    std::vector<AdapterAddress> IPv4Addresses() override {
        const auto addresses = m_context.inner.adapters.IPv4Addresses();
        // An empty list gets one line covering both readings: no such adapter, or adapters that
        // could not be read.
        if (addresses.empty())
            m_context.log.Write(
                "Adapters: none with an IPv4 address but loopback, or none could be read");
        for (const AdapterAddress& address : addresses)
            m_context.log.Write("Adapter " + Quoted(address.adapter) + ": " + address.address +
                                (address.dhcp ? ", given by DHCP" : ", fixed"));
        return addresses;
    }

private:
    Context& m_context;
};

class LoggedFirewall final : public Firewall {
public:
    explicit LoggedFirewall(Context& context) : m_context(context) {}
    FirewallResult LetLocalSubnetReach(const std::string& instance) override {
        // A thrown failure is logged as "Firewall failed: ..." and rethrown; only returned
        // outcomes get the full line.
        const FirewallResult result = LoggingFailure(m_context, "Firewall", [&] {
            return m_context.inner.firewall.LetLocalSubnetReach(instance);
        });
        // Indexed by the outcome's numeric value, so this order must follow the enum's. The detail
        // is shown in parentheses only when it is non-empty.
        constexpr const char* outcomes[] = {"opened", "off", "absent", "refused", "not needed"};
        m_context.log.Write("Firewall for the local subnet to instance " + Quoted(instance) + ": " +
                            outcomes[static_cast<int>(result.outcome)] + ", TCP port " +
                            std::to_string(result.tcpPort) +
                            (result.detail.empty() ? "" : " (" + result.detail + ")"));
        return result;
    }

private:
    Context& m_context;
};

class LoggedProbe final : public ServerProbe {
public:
    explicit LoggedProbe(Context& context) : m_context(context) {}
    // Each rung runs the inner check as an argument, and Rung logs its result. An exception from
    // the inner check leaves no line.
    RungResult AskBrowser(const std::string& address, const std::string& instance) override {
        return Rung("browser at " + address + " for instance " + Quoted(instance),
                    m_context.inner.probe.AskBrowser(address, instance));
    }
    RungResult Connect(const std::string& address, std::uint16_t port) override {
        return Rung("TCP connection to " + address + " port " + std::to_string(port),
                    m_context.inner.probe.Connect(address, port));
    }
    RungResult PreLogin(const std::string& address, std::uint16_t port) override {
        return Rung("pre-login at " + address + " port " + std::to_string(port),
                    m_context.inner.probe.PreLogin(address, port));
    }
    RungResult Resolve(const std::string& name, const std::string& address) override {
        return Rung("name " + Quoted(name) + " to " + address,
                    m_context.inner.probe.Resolve(name, address));
    }

private:
    // Builds one line per rung, adding the port only when it is non-zero and the detail only when
    // it is non-empty, e.g. "Connection check, TCP connection to host port 1433: passed, port
    // 1433".
    RungResult Rung(const std::string& what, const RungResult& result) {
        std::string line = "Connection check, " + what + (result.passed ? ": passed" : ": failed");
        if (result.port != 0)
            line += ", port " + std::to_string(result.port);
        if (!result.detail.empty())
            line += " (" + result.detail + ")";
        m_context.log.Write(line);
        return result;
    }
    Context& m_context;
};

} // namespace

// Owns the shared context and every decorator. Members are built in declaration order, so the
// context exists before any decorator takes a reference to it, and components comes last, after
// all it refers to.
struct LoggedPlatform::Parts {
    Parts(Platform& inner, SetupLog& log, HostFacts facts)
        : context{inner, log, std::move(facts), {}}, application(context), clock(context),
          database(context), files(context), localAddress(context), boxes(context),
          processes(context), profiles(context), shell(context), adapters(context),
          firewall(context), probe(context), components{application, clock,     inner.computerName,
                                                        database,    files,     localAddress,
                                                        boxes,       processes, profiles,
                                                        shell,       adapters,  firewall,
                                                        probe,       log} {}

    Context context;
    LoggedApplication application;
    LoggedClock clock;
    LoggedDatabase database;
    LoggedFiles files;
    LoggedLocalAddress localAddress;
    LoggedBoxes boxes;
    LoggedProcesses processes;
    LoggedProfiles profiles;
    LoggedShell shell;
    LoggedAdapters adapters;
    LoggedFirewall firewall;
    LoggedProbe probe;
    // The Platform handed to the launcher: the decorators, the inner computer name unchanged and
    // the log itself. They are given by position, in the order Platform declares its members.
    Platform components;
};

// Parts lives on the heap at a fixed address, because the decorators refer to its context and
// components refers to the decorators; copying is deleted for the same reason.
LoggedPlatform::LoggedPlatform(Platform& inner, SetupLog& log, HostFacts facts)
    : m_parts(std::make_unique<Parts>(inner, log, std::move(facts))) {}

// Defaulted here, where Parts is complete, since unique_ptr must see the full type to delete it.
LoggedPlatform::~LoggedPlatform() = default;

Platform& LoggedPlatform::Components() {
    return m_parts->components;
}

} // namespace platform
