// The whole setup walked through the launcher, for the Windows demo: prints every click, box
// and the buttons' states before and after, and saves a screenshot (BMP) after each box and
// step when given a folder for them.
//
//   windows-walk FOLDER [SCREENSHOTS]
//
// FOLDER holds launcher.exe. Exit 0 when the whole setup went through and the launcher ended
// with 0; otherwise 1, the last line saying where and why the walk failed; 2 on usage.
#include "tests/support/windows/Walker.h"

#include <iostream>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: windows-walk FOLDER [SCREENSHOTS]\n";
        return 2;
    }
    walk::Walker walker(std::cout, argc == 3 ? argv[2] : L"");
    const walk::WholeSetupSeen seen =
        walk::WalkWholeSetup(walker, argv[1], L"C:\\Program Files\\蔚檀");
    if (!seen.failure.empty()) {
        std::cout << seen.failure << '\n';
        return 1;
    }
    if (seen.exitCode != 0u) {
        std::cout << "The walk failed at " << walk::exitButton << ": the launcher ended with "
                  << *seen.exitCode << '\n';
        return 1;
    }
    return 0;
}
