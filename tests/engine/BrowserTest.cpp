/*
 * Checks BrowserAnswer for the instance "home". A request naming it in any letter case, with or
 * without a trailing zero, gets the full response built from its server, version and port, as does
 * a lone 0x02 or 0x03 byte. Anything else gets no answer.
 */
#include "engine/Browser.h"

#include "tests/support/BrowserDatagram.h"

#include <gtest/gtest.h>

namespace {

using engine::BrowserAnswer;
using engine::Bytes;

const engine::BrowserInstance home{"VM", "home", "15.0.2000.5", 50123};

Bytes Request(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(Browser, AnswersForItsInstanceInAnyCase) {
    const std::string data =
        "ServerName;VM;InstanceName;home;IsClustered;No;Version;15.0.2000.5;tcp;50123;;";
    const Bytes expected = Request(testing_support::BrowserResponse(data));
    for (const std::string& request :
         {std::string("\x04home\0", 6), std::string("\x04HoMe\0", 6), std::string("\x04home"),
          std::string("\x02"), std::string("\x03")})
        EXPECT_EQ(expected, BrowserAnswer(Request(request), home)) << request;
}

TEST(Browser, StaysSilentForAnythingElse) {
    // Empty input, another name, an empty name, a cut name and an unknown leading byte all get no
    // answer.
    for (const std::string& request :
         {std::string(""), std::string("\x04other\0", 7), std::string("\x04\0", 2),
          std::string("\x04hom"), std::string("\x0F\x01home\0", 7)})
        EXPECT_FALSE(BrowserAnswer(Request(request), home)) << request;
}

} // namespace
