#pragma once

#include <string>

namespace testing_support {

// A browser's answer as it comes over UDP: the response type 0x05, the length of the text
// in two bytes, little-endian, then the text.
std::string BrowserResponse(const std::string& text);

} // namespace testing_support
