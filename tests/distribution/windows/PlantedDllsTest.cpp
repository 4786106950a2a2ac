// A DLL planted beside every program of the Windows distribution, under the name of each DLL
// that the program or the system DLLs it calls load and that is not a known DLL: Wine is told
// to prefer a DLL beside the program for those names, as Windows does. The walk runs the whole
// setup (the launcher, MSSQL.exe, the engine and its control program, start.bat, zabo.exe,
// step three over ODBC), then opens the help document; no planted DLL may load. The engine's
// programs are planted where MSSQL.exe installs them. On the private host, as the whole-setup
// walk.
#include "tests/support/windows/WalkChecks.h"
#include "tests/support/windows/Walker.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;
using namespace walk;

namespace {

std::vector<std::string> Split(const std::string& names) {
    std::vector<std::string> split;
    std::istringstream in(names);
    for (std::string name; std::getline(in, name, ',');)
        split.push_back(name);
    return split;
}

// The planted DLLs that a program loaded: each leaves "<its path>.loaded".
std::vector<std::string> PlantedLoaded(const std::vector<fs::path>& folders) {
    std::vector<std::string> loaded;
    for (const fs::path& folder : folders) {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            if (entry.path().extension() == ".loaded")
                loaded.push_back(Narrow(entry.path().wstring()));
    }
    return loaded;
}

TEST(WindowsDistribution, NoDllPlantedBesideAProgramLoads) {
    char host[8] = {};
    if (::GetEnvironmentVariableA("LAUNCHER_PRIVATE_HOST", host, sizeof host) == 0)
        GTEST_SKIP() << "walks run on the private host of on-private-host.sh";
    TempFolder work;
    const fs::path dist = work.Path() / "dist";
    fs::copy(HostPath(DIST_WINDOWS), dist, fs::copy_options::recursive);
    const std::vector<fs::path> folders = {
        dist, dist / "engine", fs::path(L"C:\\Program Files\\Database Engine\\home\\bin")};
    const std::vector<std::string> names = Split(PLANTED_DLLS);
    for (const fs::path& folder : folders) {
        fs::create_directories(folder);
        for (const std::string& name : names)
            fs::copy_file(HostPath(PLANTED_DLL), folder / Widen(name + ".dll"));
    }
    // Wine's loader reads the override from the Unix environment a program starts with, which
    // a Windows program cannot change for those it starts: the test's command sets it.
    wchar_t overrides[1024] = {};
    ::GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides, 1024);
    ASSERT_NE(std::wstring(overrides).find(Widen(PLANTED_DLLS) + L"=n,b"), std::wstring::npos)
        << "WINEDLLOVERRIDES is " << Narrow(overrides);
    // It reaches the programs started from here: a copy of this program beside a planted
    // odbc32, which it imports, loads that one.
    {
        TempFolder control;
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        fs::copy_file(self, control.Path() / "copy.exe");
        fs::copy_file(HostPath(PLANTED_DLL), control.Path() / "odbc32.dll");
        RunToEnd(L"\"" + (control.Path() / "copy.exe").wstring() + L"\" --gtest_list_tests",
                 control.Path().wstring());
        ASSERT_TRUE(fs::exists(control.Path() / "odbc32.dll.loaded"))
            << "a planted DLL is not preferred: the walk would show nothing";
    }

    // A planted DLL, which exports nothing, may be what made a program fail: the loaded ones
    // are named before the walk's failure.
    Transcript out;
    {
        Walker walker(out);
        const WholeSetupSeen seen =
            WalkWholeSetup(walker, dist.wstring(), L"C:\\Program Files\\蔚檀");
        ASSERT_EQ(PlantedLoaded(folders), std::vector<std::string>{});
        ASSERT_EQ(seen.failure, "");
        EXPECT_EQ(seen.exitCode, 0u);
    }

    // The help link: the shell opens the document, and the launcher still answers.
    Walker walker(out);
    ASSERT_TRUE(walker.Start(dist.wstring()));
    const bool opened = walker.OpenHelp(dist.wstring());
    ASSERT_EQ(PlantedLoaded(folders), std::vector<std::string>{});
    ASSERT_TRUE(opened);
    EXPECT_TRUE(walker.Settle(10s)) << "the launcher does not answer after the help link";
    EXPECT_EQ(walker.Exit(), 0u);
    EXPECT_EQ(PlantedLoaded(folders), std::vector<std::string>{});
}

} // namespace
