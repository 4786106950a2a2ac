/*
 * Frames a text as a browser's UDP answer. A 300-byte text gets length bytes 0x2C, then 0x01.
 */
#include "tests/support/BrowserDatagram.h"

namespace testing_support {

std::string BrowserResponse(const std::string& text) {
    return std::string{'\x05', static_cast<char>(text.size() & 0xFF),
                       static_cast<char>(text.size() >> 8)} +
           text;
}

} // namespace testing_support
