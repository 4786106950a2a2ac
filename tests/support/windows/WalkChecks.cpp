/*
 * Helpers for the Windows walk tests. Transcript echoes stream output to the console and keeps a
 * copy for checks, and LinesMatch compares kept lines against star patterns. StartProcess starts
 * command lines, with optional redirected output and retries, and RunToEnd waits on what it
 * starts. RunSql runs one statement over ODBC, and TempFolder claims a scratch folder.
 */
#include "tests/support/windows/WalkChecks.h"

#include "tests/support/windows/Walker.h"

#include "platform/win32/Handle.h"

#include <sql.h>
#include <sqlext.h>

#include <iostream>
#include <utility>

namespace walk {

// Buffer never sets a put area, so every character written reaches overflow or xsputn below.
Transcript::Transcript() : std::ostream(&m_buffer) {}

// Each single character is kept and echoed. The console is flushed at each newline so that a
// hanging walk still shows its last whole line; eof writes nothing.
int Transcript::Buffer::overflow(int c) {
    if (c != traits_type::eof()) {
        kept.put(static_cast<char>(c));
        std::cout.put(static_cast<char>(c));
        if (c == '\n')
            std::cout.flush();
    }
    return c;
}

// A block is kept, echoed and flushed at once, whatever it holds, and its whole size is reported
// as written.
std::streamsize Transcript::Buffer::xsputn(const char* text, std::streamsize size) {
    kept.write(text, size);
    std::cout.write(text, size).flush();
    return size;
}

// Splits at '\n': a last line without a newline is still returned, a trailing newline adds no
// empty line, and '\r' stays in its line.
std::vector<std::string> Transcript::Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

namespace {

// Only the first star splits the pattern. The rest is matched recursively against each suffix from
// the star's position on, so later stars are handled the same way. Example "a*c" against "abc":
// the prefix "a" matches, then "c" fails on "bc" and matches "c".
bool Matches(std::string_view pattern, std::string_view text) {
    const auto star = pattern.find('*');
    if (star == std::string_view::npos)
        return pattern == text;
    if (text.substr(0, star) != pattern.substr(0, star))
        return false;
    const std::string_view rest = pattern.substr(star + 1);
    // Starting at star lets the star take nothing. Going up to text.size() lets it take all the
    // rest, so "a*" matches both "a" and "abc".
    for (std::size_t from = star; from <= text.size(); ++from)
        if (Matches(rest, text.substr(from)))
            return true;
    return false;
}

} // namespace

testing::AssertionResult LinesMatch(const std::vector<std::string>& actual,
                                    const std::vector<std::string>& expected) {
    for (std::size_t i = 0; i < actual.size() || i < expected.size(); ++i) {
        const std::string got = i < actual.size() ? actual[i] : "(no line)";
        const std::string wanted = i < expected.size() ? expected[i] : "(no line)";
        if (i >= actual.size() || i >= expected.size() || !Matches(wanted, got))
            return testing::AssertionFailure()
                   << "line " << i + 1 << ": expected '" << wanted << "', got '" << got << "'";
    }
    return testing::AssertionSuccess();
}

std::wstring HostPath(std::string_view unixPath) {
    // "/tmp/a" becomes L"Z:\tmp\a".
    std::wstring path = L"Z:" + Widen(unixPath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

std::string CodePage936(std::string_view utf8) {
    const std::wstring wide = Widen(utf8);
    // The first call only measures the converted size, and the second fills a buffer of exactly
    // that size. Empty input or a failed call gives 0 and so an empty string.
    const int size = ::WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                          nullptr, nullptr);
    return bytes;
}

std::filesystem::path OnlyFolderWithTheLauncher(const std::filesystem::path& unpacked) {
    std::vector<std::filesystem::path> top;
    std::error_code error;
    // A folder that cannot be listed leaves top empty, so the result is empty rather than an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(unpacked, error))
        top.push_back(entry.path());
    // A lone entry that is a file fails too, since no "launcher.exe" lies below it.
    if (top.size() != 1 || !std::filesystem::is_regular_file(top.front() / "launcher.exe"))
        return {};
    return top.front();
}

platform::win32::Handle StartProcess(std::wstring commandLine, const std::wstring& folder,
                                     const std::wstring& output) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Whether this file is Valid is also passed to CreateProcessW as the inherit flag, so handles
    // are inherited only when output is redirected.
    platform::win32::Handle file(INVALID_HANDLE_VALUE);
    if (!output.empty()) {
        // Shared for writing: Wine's console host of a console program run a moment ago may
        // still hold the file it inherited after the program has ended, and would keep the
        // next run from it.
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        file = platform::win32::Handle(::CreateFileW(
            output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Not run at all rather than run with its words lost.
        if (!file.Valid()) {
            const DWORD error = ::GetLastError();
            ADD_FAILURE() << "cannot write " << Narrow(output) << ": error " << error;
            return platform::win32::Handle(nullptr);
        }
        // With this flag the three handles below count. A null input gives the child nothing to
        // read, and output and errors share the one file, interleaved.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = startup.hStdError = file.Get();
    }
    // In a CI run Wine once failed to start cmd in the middle of a series of runs, which
    // never happened here: each failed start is told with its error and tried again.
    constexpr int tries = 3;
    for (int attempt = 1;; ++attempt) {
        PROCESS_INFORMATION started{};
        // commandLine is taken by value because CreateProcessW may write into the buffer it is
        // given.
        if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, file.Valid(),
                             CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &started)) {
            // Only the process handle goes to the caller; the thread handle is held just in this
            // scope.
            const platform::win32::Handle thread(started.hThread);
            return platform::win32::Handle(started.hProcess);
        }
        const DWORD error = ::GetLastError();
        // The third failure fails the test and gives a null handle. The earlier ones are logged
        // and retried after 200 ms, so at most 400 ms is spent waiting.
        if (attempt == tries) {
            ADD_FAILURE() << "cannot start " << Narrow(commandLine) << ": error " << error << ", "
                          << tries << " times";
            return platform::win32::Handle(nullptr);
        }
        std::cerr << "could not start " << Narrow(commandLine) << ": error " << error
                  << "; trying again\n";
        ::Sleep(200);
    }
}

std::optional<DWORD> RunToEnd(std::wstring commandLine, const std::wstring& folder, DWORD limitMs,
                              const std::wstring& output) {
    // A null or unusable handle means the start already failed the test, so the failure is not
    // reported twice.
    const platform::win32::Handle process = StartProcess(std::move(commandLine), folder, output);
    if (!process.Valid())
        return std::nullopt;
    std::optional<DWORD> code;
    // Anything but WAIT_OBJECT_0 takes the else branch: a timeout, and also a failed wait.
    if (::WaitForSingleObject(process.Get(), limitMs) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process.Get(), &exitCode);
        code = exitCode;
    } else {
        ADD_FAILURE() << "did not end within " << limitMs << " ms";
        ::TerminateProcess(process.Get(), 1);
    }
    return code;
}

namespace {

// Reads diagnostic records numbered from 1 until a read no longer succeeds, so a handle with no
// records gives an empty list. The state holds the 5-character SQLSTATE and its terminator. Each
// text is capped at 1024 wide characters.
std::vector<std::string> Messages(SQLSMALLINT type, SQLHANDLE handle) {
    std::vector<std::string> messages;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLWCHAR text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                ::SQLGetDiagRecW(type, handle, record, state, &native, text, 1024, &length)))
            return messages;
        messages.push_back(Narrow(reinterpret_cast<const wchar_t*>(text)));
    }
}

} // namespace

// Handles are allocated in the order environment, connection, statement, and freed in reverse. The
// statement handle and the disconnect happen only after a successful connect.
SqlResult RunSql(const std::wstring& server, const std::wstring& statement) {
    SqlResult result;
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    ::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    ::SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                    0);
    ::SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    ::SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);
    std::wstring text = L"DRIVER={SQL Server};SERVER=" + server + L";UID=sa;PWD=tulip";
    result.connected = SQL_SUCCEEDED(
        ::SQLDriverConnectW(connection, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS,
                            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    if (!result.connected) {
        // On a failed connect the messages come from the connection; otherwise they come from the
        // statement, informational ones from a successful run included.
        result.messages = Messages(SQL_HANDLE_DBC, connection);
    } else {
        SQLHSTMT handle = SQL_NULL_HSTMT;
        ::SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle);
        std::wstring query = statement;
        result.ran = SQL_SUCCEEDED(
            ::SQLExecDirectW(handle, reinterpret_cast<SQLWCHAR*>(query.data()), SQL_NTS));
        result.messages = Messages(SQL_HANDLE_STMT, handle);
        SQLSMALLINT columns = 0;
        // A statement with no result set has 0 columns, so nothing is fetched and rows stays
        // empty.
        if (result.ran && SQL_SUCCEEDED(::SQLNumResultCols(handle, &columns)) && columns > 0)
            while (SQL_SUCCEEDED(::SQLFetch(handle))) {
                // Only column 1 is read, as narrow text into 256 bytes, so a longer value is cut
                // to 255 characters.
                char value[256] = {};
                SQLLEN length = 0;
                ::SQLGetData(handle, 1, SQL_C_CHAR, value, sizeof value, &length);
                result.rows.emplace_back(value);
            }
        ::SQLFreeHandle(SQL_HANDLE_STMT, handle);
        ::SQLDisconnect(connection);
    }
    ::SQLFreeHandle(SQL_HANDLE_DBC, connection);
    ::SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return result;
}

TempFolder::TempFolder() {
    const auto base = std::filesystem::temp_directory_path();
    // Names count up from the tick count at construction until create_directory makes a new
    // folder. There is no limit on attempts, and an error from create_directory throws
    // filesystem_error.
    for (unsigned attempt = ::GetTickCount();; ++attempt) {
        const auto candidate = base / ("launcher-walk-" + std::to_string(attempt));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
}

TempFolder::~TempFolder() {
    // Errors are ignored so destruction never throws. Unlike TempDir, no permissions are restored
    // first.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace walk
