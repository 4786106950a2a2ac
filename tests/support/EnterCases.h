#pragma once

#include <string>
#include <vector>

// What Enter clicks in the launcher's window, one table for every view: the focused button or
// link, otherwise the default button (BitBtn1, the exit) while it is enabled. Each view delivers
// the key to the control named as focused, or to the window when none is.
struct EnterCase {
    const char* title;
    const char* focus; // nullptr: no control has the focus
    bool exitEnabled;
    std::vector<std::string> clicks;
};

inline const std::vector<EnterCase> enterCases = {
    {"no focus", nullptr, true, {"BitBtn1"}},
    {"exit disabled", nullptr, false, {}},
    {"exit focused", "BitBtn1", true, {"BitBtn1"}},
    {"other button focused", "BitBtn5", true, {"BitBtn5"}},
    {"other button focused, exit disabled", "BitBtn5", false, {"BitBtn5"}},
    {"edit focused", "Edit9", true, {"BitBtn1"}},
    {"link focused", "Label3", true, {"Label3"}},
    {"link focused, exit disabled", "Label3", false, {"Label3"}},
};
