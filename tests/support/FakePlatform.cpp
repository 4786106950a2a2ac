/*
 * Implements FakePlatform's components as small fakes that share their owner's public fields. Each
 * fake reads its scripted answer from the owner and appends a text line to the owner's journal, so
 * a test can check the order of every request. Fakes holds one object per platform interface, and
 * each derives from Part for the back reference and the Log helper. The constructor builds Fakes
 * first, then the Platform from those objects and the public setup log. For that reason m_fakes
 * must be declared before m_components, and the fakes must live as long as it.
 */
#include "tests/support/FakePlatform.h"

#include "platform/rules/Messages.h"

#include <memory>

namespace testing_support {

using namespace platform;

struct FakePlatform::Fakes {
    // Every fake gets the same owner; the fakes keep no state of their own apart from the
    // application's title.
    explicit Fakes(FakePlatform& owner)
        : application(owner), clock(owner), computerName(owner), database(owner), files(owner),
          localAddress(owner), boxes(owner), processes(owner), profiles(owner), shell(owner),
          adapters(owner), firewall(owner), probe(owner) {}

    struct Part {
        FakePlatform& fake;
        // Appends to the owner's journal, the single ordered record all fakes share.
        void Log(const std::string& entry) const { fake.journal.push_back(entry); }
    };

    struct FakeApplication : Application, Part {
        explicit FakeApplication(FakePlatform& f) : Part{f} {}
        std::string title;
        void SetTitle(const std::string& text) override { title = text; }
        const std::string& Title() const override { return title; }
        std::string ExeName() const override { return fake.exeName; }
        // Replays the scripted clicks in order, as if the operator pressed them during the message
        // loop, then ends with the scripted exit code; with no clicks it returns at once.
        int Run(Form& form) override {
            for (const std::string& control : fake.clicks)
                form.Click(control);
            return fake.exitCode;
        }
    } application;

    struct FakeClock : Clock, Part {
        explicit FakeClock(FakePlatform& f) : Part{f} {}
        // No real wait happens. Sleep(90000) logs "sleep 90000" and adds 90000 to
        // elapsedMilliseconds, so tests can check timeouts instantly.
        void Sleep(unsigned milliseconds) override {
            Log("sleep " + std::to_string(milliseconds));
            fake.elapsedMilliseconds += milliseconds;
        }
    } clock;

    struct FakeComputerName : ComputerName, Part {
        explicit FakeComputerName(FakePlatform& f) : Part{f} {}
        // An empty optional is passed through, so tests can model a host whose name cannot be
        // read.
        std::optional<std::string> GetComputerNameA() override { return fake.computerName; }
    } computerName;

    struct FakeDatabase : DatabaseCommand, Part {
        explicit FakeDatabase(FakePlatform& f) : Part{f} {}
        // The call is logged before the scripted error is thrown, so the journal shows the attempt
        // even when it fails.
        void Execute(const std::string& connection, const std::string& text) override {
            Log("execute " + connection + " | " + text);
            if (fake.databaseError)
                throw Exception(*fake.databaseError);
        }
        std::vector<std::string> ServerMessages() const override { return fake.serverMessages; }
    } database;

    struct FakeFiles : FileSystem, Part {
        explicit FakeFiles(FakePlatform& f) : Part{f} {}
        // The entry is logged, then an EInOutError carrying the scripted code is thrown when the
        // directory is listed in chdirFailures.
        void ChDir(const std::string& directory) override {
            Log("chdir " + directory);
            if (auto failure = fake.chdirFailures.find(directory);
                failure != fake.chdirFailures.end())
                throw EInOutError(failure->second);
        }
        // The copy is only logged; the scripted copyResult is returned for every pair of paths.
        CopyResult CopyFileFailIfExists(const std::string& from, const std::string& to) override {
            Log("copy " + from + " -> " + to);
            return fake.copyResult;
        }
    } files;

    struct FakeLocalAddress : LocalAddress, Part {
        explicit FakeLocalAddress(FakePlatform& f) : Part{f} {}
        // Nothing is logged here; a scripted error, when present, wins over localIP.
        std::string LocalIP() override {
            if (fake.localIPError)
                throw Exception(*fake.localIPError);
            return fake.localIP;
        }
    } localAddress;

    struct FakeBoxes : MessageBoxes, Part {
        explicit FakeBoxes(FakePlatform& f) : Part{f} {}
        // Each box kind gets its own prefix, so "message ", "question " and "error " entries can
        // be told apart in the journal.
        void ShowMessage(const std::string& text) override { Show("message " + text); }
        bool AskYesNo(const std::string& text) override {
            Show("question " + text);
            // Every question gets the same scripted answer.
            return fake.answerYes;
        }
        void ShowError(const std::string& text) override { Show("error " + text); }
        // onBox runs after logging, so a handler that inspects the journal already finds this box
        // there.
        void Show(const std::string& entry) const {
            Log(entry);
            if (fake.onBox)
                fake.onBox(entry);
        }
    } boxes;

    struct FakeProcesses : Processes, Part {
        explicit FakeProcesses(FakePlatform& f) : Part{f} {}
        void WinExec(const std::string& fileName) override {
            Log("exec " + fileName);
            // A program listed in startFailures throws after being logged, with the message
            // messages::CannotStart builds from the file name and the scripted reason.
            if (auto failure = fake.startFailures.find(fileName);
                failure != fake.startFailures.end())
                throw Exception(messages::CannotStart(fileName, failure->second));
        }
    } processes;

    struct FakeProfiles : ProfileStore, Part {
        explicit FakeProfiles(FakePlatform& f) : Part{f} {}
        bool DeleteKey(const std::string& file, const std::string& section,
                       const std::string& key) override {
            // When the profile is not writable, nothing is logged or erased and false is returned.
            if (!Write("ini delete " + file + " [" + section + "] " + key))
                return false;
            fake.profileValues.erase(file + "|" + section + "|" + key);
            return true;
        }
        bool EraseSection(const std::string& file, const std::string& section) override {
            return Write("ini erase " + file + " [" + section + "]");
        }
        bool WriteString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& value) override {
            if (!Write("ini write " + file + " [" + section + "] " + key + "=" + value))
                return false;
            // Values are stored under "file|section|key", for example "setup.ini|Paths|Data", so
            // ReadString can return what a test wrote earlier.
            fake.profileValues[file + "|" + section + "|" + key] = value;
            return true;
        }
        std::optional<std::string> ReadString(const std::string& file, const std::string& section,
                                              const std::string& key) override {
            // Reading ignores profileWritable and logs nothing.
            const auto found = fake.profileValues.find(file + "|" + section + "|" + key);
            if (found == fake.profileValues.end())
                return std::nullopt;
            return found->second;
        }
        bool Write(const std::string& entry) const {
            // This is the shared gate for the three writing calls: a refused write leaves no
            // journal entry.
            if (!fake.profileWritable)
                return false;
            Log(entry);
            return true;
        }
    } profiles;

    struct FakeShell : Shell, Part {
        explicit FakeShell(FakePlatform& f) : Part{f} {}
        void OpenDocument(const std::string& document) override { Log("open " + document); }
    } shell;

    struct FakeAdapters : Adapters, Part {
        explicit FakeAdapters(FakePlatform& f) : Part{f} {}
        // Returns the scripted adapter list unchanged, which by default is one adapter at
        // 192.0.2.10.
        std::vector<AdapterAddress> IPv4Addresses() override { return fake.adapterAddresses; }
    } adapters;

    struct FakeFirewall : Firewall, Part {
        explicit FakeFirewall(FakePlatform& f) : Part{f} {}
        // Logs the instance asked for and returns the scripted firewallResult.
        FirewallResult LetLocalSubnetReach(const std::string& instance) override {
            Log("firewall " + instance);
            return fake.firewallResult;
        }
    } firewall;

    struct FakeProbe : ServerProbe, Part {
        explicit FakeProbe(FakePlatform& f) : Part{f} {}
        RungResult AskBrowser(const std::string& address, const std::string& instance) override {
            // The browser's default answer passes and gives port 1433, unlike the other rungs,
            // whose default port is 0.
            return Rung("browser " + address + " " + instance, {true, {}, 1433});
        }
        RungResult Connect(const std::string& address, std::uint16_t port) override {
            return Rung("connect " + address + " " + std::to_string(port));
        }
        RungResult PreLogin(const std::string& address, std::uint16_t port) override {
            return Rung("prelogin " + address + " " + std::to_string(port));
        }
        RungResult Resolve(const std::string& name, const std::string& address) override {
            return Rung("resolve " + name + " " + address);
        }
        // Logs "probe <rung> <arguments>" and gives what was scripted for the rung's name.
        RungResult Rung(const std::string& asked, RungResult passing = {true, {}, 0}) const {
            Log("probe " + asked);
            const auto scripted = fake.rungResults.find(asked.substr(0, asked.find(' ')));
            return scripted != fake.rungResults.end() ? scripted->second : passing;
        }
    } probe;
};

// The fakes are built first because the Platform is handed the objects inside them. log is
// constructed earlier still, as a public member declared before the private ones.
FakePlatform::FakePlatform()
    : m_fakes(std::make_shared<Fakes>(*this)), m_components{
                                                   m_fakes->application,  m_fakes->clock,
                                                   m_fakes->computerName, m_fakes->database,
                                                   m_fakes->files,        m_fakes->localAddress,
                                                   m_fakes->boxes,        m_fakes->processes,
                                                   m_fakes->profiles,     m_fakes->shell,
                                                   m_fakes->adapters,     m_fakes->firewall,
                                                   m_fakes->probe,        log} {
    // The setup log is opened under "launcher" before any test reaches the components.
    log.Open("launcher");
}

} // namespace testing_support
