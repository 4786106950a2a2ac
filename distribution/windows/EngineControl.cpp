#include "distribution/windows/EngineControl.h"

#include "platform/ErrorText.h"
#include "platform/RegularFile.h"
#include "platform/win32/Handle.h"
#include "platform/win32/StopEvent.h"
#include "platform/win32/WideText.h"
#include "platform/win32loader/KernelFunction.h"

#include <windows.h>

#include <charconv>
#include <limits>
#include <stdexcept>
#include <vector>

namespace standin {
namespace {

using platform::win32::Handle;
using platform::win32::KernelFunction;
using platform::win32::Narrow;

constexpr DWORD pollMs = 100;
constexpr DWORD startTimeoutMs = 60'000;
constexpr DWORD stopTimeoutMs = 10'000;

[[noreturn]] void Fail(const char* call, const std::wstring& what) {
    throw std::runtime_error(platform::FailedCall(call, Narrow(what), platform::LastError()));
}

std::wstring Quoted(const std::wstring& path) {
    return L"\"" + path + L"\""; // a Windows path holds no quote and here never ends in '\'
}

bool HasContent(const std::wstring& file) {
    const auto content =
        platform::ReadRegularFile(Narrow(file), std::numeric_limits<std::size_t>::max());
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&content);
    return bytes != nullptr && !bytes->empty();
}

Handle OpenInheritable(const std::wstring& file, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle handle(::CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid())
        Fail("CreateFileW", file);
    return handle;
}

// The handle list of a new process (PROC_THREAD_ATTRIBUTE_HANDLE_LIST), looked up: Vista
// has these functions, XP does not.
struct HandleListFunctions {
    decltype(&::InitializeProcThreadAttributeList) initialize =
        KernelFunction<decltype(::InitializeProcThreadAttributeList)>(
            "InitializeProcThreadAttributeList");
    decltype(&::UpdateProcThreadAttribute) update =
        KernelFunction<decltype(::UpdateProcThreadAttribute)>("UpdateProcThreadAttribute");
    decltype(&::DeleteProcThreadAttributeList) remove =
        KernelFunction<decltype(::DeleteProcThreadAttributeList)>("DeleteProcThreadAttributeList");

    bool Present() const { return initialize != nullptr && update != nullptr && remove != nullptr; }
};

// Without a handle list, the handles a caller may have handed this program as inheritable
// are its standard ones (a caller's pipe, say): they are made not inheritable instead.
void KeepStandardHandlesFromChildren(HANDLE input, HANDLE output) {
    for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = ::GetStdHandle(which);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE && handle != input &&
            handle != output)
            ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
    }
}

// Started with only the given handles, never whatever else this program may have been
// handed as inheritable (a caller's pipe, say), which the engine would hold open for its
// whole life.
Handle CreateDetached(const std::wstring& program, std::wstring commandLine,
                      const std::wstring& folder, HANDLE input, HANDLE output) {
    static const HandleListFunctions handleList;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup.StartupInfo;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = output;
    // No console at all, so none flashes up; a group of its own, so that no Ctrl+C of the
    // caller's console reaches it.
    DWORD flags = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
    std::vector<char> storage;
    HANDLE inherited[] = {input, output};
    bool listed = true;
    if (handleList.Present()) {
        SIZE_T size = 0;
        handleList.initialize(nullptr, 1, 0, &size);
        storage.resize(size);
        startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
        if (!handleList.initialize(startup.lpAttributeList, 1, 0, &size))
            Fail("InitializeProcThreadAttributeList", program);
        listed = handleList.update(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                   inherited, sizeof inherited, nullptr, nullptr);
        startup.StartupInfo.cb = sizeof startup;
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    } else {
        KeepStandardHandlesFromChildren(input, output);
    }
    PROCESS_INFORMATION started{};
    const bool created =
        listed && ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                   flags, nullptr, folder.c_str(), &startup.StartupInfo, &started);
    const DWORD error = ::GetLastError();
    if (startup.lpAttributeList != nullptr)
        handleList.remove(startup.lpAttributeList);
    ::SetLastError(error);
    if (!created)
        Fail(listed ? "CreateProcessW" : "UpdateProcThreadAttribute", program);
    const Handle thread(started.hThread);
    return Handle(started.hProcess);
}

// The process whose number a pid file holds; none when the file cannot be read or the
// process has ended.
Handle OpenProcessOf(const std::wstring& pidFile) {
    const auto content = platform::ReadRegularFile(Narrow(pidFile), 32);
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&content);
    DWORD pid = 0;
    if (bytes == nullptr ||
        std::from_chars(reinterpret_cast<const char*>(bytes->data()),
                        reinterpret_cast<const char*>(bytes->data() + bytes->size()), pid)
                .ec != std::errc())
        return Handle(nullptr);
    return Handle(::OpenProcess(SYNCHRONIZE, FALSE, pid));
}

} // namespace

EngineControl::EngineControl(std::wstring instanceFolder)
    : m_folder(std::move(instanceFolder)),
      m_lock(::CreateMutexW(
          nullptr, FALSE, (platform::win32::StopEventName(File(L"data")) + L"-control").c_str())) {
    if (!m_lock.Valid())
        Fail("CreateMutexW", m_folder);
    // An abandoned lock is taken over: its holder ended, whatever it was doing.
    const DWORD waited = ::WaitForSingleObject(m_lock.Get(), startTimeoutMs + stopTimeoutMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        throw std::runtime_error("another program controls the engine in " + Narrow(m_folder) +
                                 " for too long");
}

std::wstring EngineControl::File(const wchar_t* name) const {
    return m_folder + L"\\" + name;
}

bool EngineControl::Running() const {
    const Handle event(
        ::OpenEventW(SYNCHRONIZE, FALSE, platform::win32::StopEventName(File(L"data")).c_str()));
    return event.Valid();
}

StartOutcome EngineControl::Start() const {
    if (Running())
        return StartOutcome::AlreadyRunning;
    const std::wstring portFile = File(L"engine.port");
    if (!::DeleteFileW(portFile.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        Fail("DeleteFileW", portFile);

    const Handle input(OpenInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING));
    const Handle log(OpenInheritable(File(L"engine.log"), FILE_APPEND_DATA, OPEN_ALWAYS));
    const std::wstring program = File(L"bin\\tdsengine.exe");
    // In its own folder, so that the folder it was started from can be moved or deleted. On
    // every address: the computer's name, which its clients connect to, is its network
    // address on Windows, not the loopback.
    const Handle engine(CreateDetached(
        program,
        Quoted(program) + L" --instance home --login sa --password tulip --data " +
            Quoted(File(L"data")) + L" --listen 0.0.0.0 --port 0 --browser-port 1434 --port-file " +
            Quoted(portFile) + L" --pid-file " + Quoted(File(L"engine.pid")),
        m_folder, input.Get(), log.Get()));

    // Ready once the port file is there: listening, and the browser answering.
    for (DWORD waited = 0; !HasContent(portFile); waited += pollMs) {
        if (::WaitForSingleObject(engine.Get(), pollMs) == WAIT_OBJECT_0) {
            DWORD code = 0;
            ::GetExitCodeProcess(engine.Get(), &code);
            throw std::runtime_error("the engine ended at its start with exit code " +
                                     std::to_string(code) + ": see " + Narrow(File(L"engine.log")));
        }
        if (waited >= startTimeoutMs) {
            ::TerminateProcess(engine.Get(), 1);
            throw std::runtime_error(
                "the engine was not ready within a minute and was ended: see " +
                Narrow(File(L"engine.log")));
        }
    }
    return StartOutcome::Started;
}

StopOutcome EngineControl::Stop() const {
    Handle engine(nullptr);
    {
        const Handle event(::OpenEventW(EVENT_MODIFY_STATE, FALSE,
                                        platform::win32::StopEventName(File(L"data")).c_str()));
        if (!event.Valid()) {
            if (::GetLastError() == ERROR_FILE_NOT_FOUND)
                return StopOutcome::NotRunning;
            Fail("OpenEventW", m_folder);
        }
        // Opened while the engine runs, so that the number is still its own.
        engine = OpenProcessOf(File(L"engine.pid"));
        if (!::SetEvent(event.Get()))
            Fail("SetEvent", m_folder);
    }
    const auto tooLong = [this] {
        return std::runtime_error("the engine in " + Narrow(m_folder) +
                                  " did not stop within 10 s: see " + Narrow(File(L"engine.log")));
    };
    // Its event goes as its process exits, but before the process has let go of all it
    // held, its program file among them: what comes next (a start, an uninstall) waits for
    // the process itself, when its number is known.
    if (engine.Valid() && ::WaitForSingleObject(engine.Get(), stopTimeoutMs) == WAIT_TIMEOUT)
        throw tooLong();
    for (DWORD waited = 0; Running(); waited += pollMs) {
        if (waited >= stopTimeoutMs)
            throw tooLong();
        ::Sleep(pollMs);
    }
    return StopOutcome::Stopped;
}

} // namespace standin
