// The connection string parser given any text after a password of its own: it either gives
// settings whose data source reads the same again, or raises the launcher's Exception, whose
// message never quotes the password.
#include "platform/rules/ConnectionString.h"
#include "platform/rules/Exception.h"

#include <cstdlib>
#include <iostream>

namespace {

const std::string secret = "\x01secret\x02";

[[noreturn]] void Fail(const char* what) {
    std::cerr << "connection_string_fuzz: " << what << "\n";
    std::abort();
}

bool Same(const platform::DataSource& left, const platform::DataSource& right) {
    return left.host == right.host && left.instance == right.instance && left.port == right.port &&
           left.text == right.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto settings =
            platform::ParseConnectionString("Password=\"" + secret + "\";" + text);
        const platform::DataSource& source = settings.dataSource;
        if (source.host.empty() || source.port == 0)
            Fail("a data source without a computer, or port 0");
        if (!Same(platform::ParseDataSource(source.text), source))
            Fail("a data source that reads differently from its own text");
    } catch (const platform::Exception& error) {
        // The input may hold the same bytes; then the message may quote them from there.
        if (std::string_view(error.what()).find(secret) != std::string_view::npos &&
            text.find(secret) == std::string::npos)
            Fail("a message that quotes the password");
    }
    return 0;
}
