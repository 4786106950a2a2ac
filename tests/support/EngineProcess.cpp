/*
 * Runs the real engine binary as a child process for tests and tracks it by its pid. The
 * constructor fills in defaults: a data folder inside the object's work folder, and a browser port
 * found by binding a probe socket. When encryption is on, it also makes a certificate with
 * openssl, then calls Start. Start forks and execs the engine with its options and sends the
 * child's standard streams to the work folder's output file. It then polls until the engine writes
 * its TCP port into the port file, or until the engine exits. Stop signals and reaps the child,
 * after which Start may be called again, and the destructor stops an engine that is still running.
 */
#include "tests/support/EngineProcess.h"

#include "platform/posix/FileDescriptor.h"
#include "tests/support/RunCommand.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

// Bounds both the wait for the port file in Start and the wait after SIGTERM in Stop.
constexpr auto startTimeout = std::chrono::seconds(10);

// A UDP port nobody holds right now on the address; the engine binds it moments later.
std::uint16_t FreeUdpPort(const std::string& address) {
    // A colon marks an IPv6 literal and anything else is read as IPv4, so the caller must pass a
    // numeric address.
    const bool v6 = address.find(':') != std::string::npos;
    const platform::posix::FileDescriptor socket(
        ::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const int fd = socket.Get();
    if (fd < 0)
        throw std::runtime_error("socket failed");
    // The zero-filled storage asks for port 0, so the kernel picks a free port at bind and
    // getsockname reads it back.
    sockaddr_storage storage{};
    socklen_t length;
    if (v6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        ::inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr);
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        ::inet_pton(AF_INET, address.c_str(), &in4->sin_addr);
        length = sizeof(sockaddr_in);
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        throw std::runtime_error("cannot find a free UDP port on " + address);
    // ntohs turns the network-order port into a host number, for example the bytes 0x05 0x9A into
    // 1434.
    return ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
}

} // namespace

std::filesystem::path EngineProcess::BinaryPath() {
    // TDSENGINE_PATH is a macro defined outside this file; it names the binary every test runs.
    return TDSENGINE_PATH;
}

EngineProcess::EngineProcess(EngineProcessOptions options) : m_options(std::move(options)) {
    // An empty data folder becomes one inside this object's work folder, so it survives Stop and
    // Start for as long as the object lives.
    if (m_options.dataDirectory.empty())
        m_options.dataDirectory = m_work / "data";
    if (m_options.browserPort == 0)
        m_options.browserPort = FreeUdpPort(
            m_options.listenAddress == "computer-name" ? "127.0.0.1" : m_options.listenAddress);
    if (m_options.encryption) {
        // Key and certificate go into the work folder, where Start passes them on with
        // --certificate and --key. Stderr is merged so that a failure carries openssl's message.
        const auto made = RunCommand(
            "openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=localhost -keyout " +
            ShellQuoted(m_work / "key.pem") + " -out " + ShellQuoted(m_work / "certificate.pem") +
            " 2>&1");
        if (made.exitCode != 0)
            throw std::runtime_error("cannot make the engine's certificate: " + made.output);
    }
    // Returns only once the engine serves. A failed start throws from here, and since the
    // constructor did not finish, the destructor does not run.
    Start();
}

EngineProcess::~EngineProcess() {
    if (Running())
        Stop();
}

void EngineProcess::Start() {
    if (Running())
        throw std::logic_error("the engine is already running");
    const auto portFile = m_work / "port";
    // A port file left by an earlier run is removed first; otherwise the poll below would read the
    // old port at once.
    std::filesystem::remove(portFile);
    // The engine is given port 0 and reports the port it bound through --port-file; Port() returns
    // that reported value.
    std::vector<std::string> arguments = {
        BinaryPath().string(),
        "--instance",
        m_options.instance,
        "--login",
        m_options.login,
        "--password",
        m_options.password,
        "--data",
        m_options.dataDirectory.string(),
        "--listen",
        m_options.listenAddress,
        "--port",
        "0",
        "--browser-port",
        std::to_string(m_options.browserPort),
        "--port-file",
        portFile.string(),
        "--login-timeout",
        std::to_string(m_options.loginTimeoutSeconds),
    };
    if (m_options.encryption)
        arguments.insert(arguments.end(), {"--certificate", (m_work / "certificate.pem").string(),
                                           "--key", (m_work / "key.pem").string()});
    // argv and envp point into the strings of arguments and environment, which the child still
    // holds in its own copy at execve.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string output = (m_work / "output").string();
    // Built before fork: the child of a threaded test may only make async-signal-safe calls.
    std::vector<std::string> environment;
    // When driveC is set, inherited LAUNCHER_DRIVE_C entries are dropped and a single new one is
    // appended, so the engine sees exactly one.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (m_options.driveC.empty() || !std::string(*entry).starts_with("LAUNCHER_DRIVE_C="))
            environment.emplace_back(*entry);
    if (!m_options.driveC.empty())
        environment.push_back("LAUNCHER_DRIVE_C=" + m_options.driveC.string());
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    // -1 stands for no namespace. O_CLOEXEC keeps the descriptor out of the engine once execve
    // runs.
    platform::posix::FileDescriptor networkFile(
        m_options.network.empty() ? -1 : ::open(m_options.network.c_str(), O_RDONLY | O_CLOEXEC));
    const int network = networkFile.Get();
    if (!m_options.network.empty() && network < 0)
        throw std::runtime_error("cannot open the network " + m_options.network.string());
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        // The child joins the namespace before anything else, so the engine's sockets open there.
        // Exit code 126 marks a failed setns and 127 a failed execve; the parent sees either as an
        // early exit.
        if (network >= 0 && ::setns(network, CLONE_NEWNET) != 0)
            ::_exit(126);
        // If the output file cannot be opened, the child keeps the inherited standard streams.
        const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        // Soft and hard limits get the same value, so the engine cannot raise its own; 0 leaves
        // the inherited limit in place.
        const rlimit limit{m_options.descriptorLimit, m_options.descriptorLimit};
        if (m_options.descriptorLimit != 0)
            ::setrlimit(RLIMIT_NOFILE, &limit);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    // The parent's copy of the namespace descriptor is closed once the child has its own.
    if (networkFile.Valid())
        networkFile.Close();
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // A child that has already exited is reaped here. m_pid is reset so Running is false and
        // nothing later tries to stop it.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("the engine exited at start: " + Output());
        }
        // An empty read means the port is not written yet, and the loop tries again after 10 ms
        // until the deadline.
        const std::string port = TempDir::Read(portFile);
        if (!port.empty()) {
            m_port = static_cast<std::uint16_t>(std::stoi(port));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // On timeout the engine is stopped before the throw, so the child does not outlive the failed
    // start.
    Stop();
    throw std::runtime_error("the engine did not start within 10 seconds: " + Output());
}

int EngineProcess::Stop() {
    if (!Running())
        throw std::logic_error("the engine is not running");
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // An engine that does not stop in time is killed, so a hung engine fails its test
    // instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    // waitpid returns 0 while the child runs, and after the deadline SIGKILL is sent on each 5 ms
    // pass until the child is reaped. Any other return ends the loop, and on an error status keeps
    // its 0.
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            ::kill(m_pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The reset makes Running false, so a second Stop throws and the destructor skips it.
    m_pid = -1;
    return status;
}

std::string EngineProcess::Output() const {
    // Reads the file the child's stdout and stderr were sent to; the file grows while the engine
    // runs.
    return TempDir::Read(m_work / "output");
}

} // namespace testing_support
