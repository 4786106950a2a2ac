#include "platform/posix/CodePage936.h"

#include "platform/ErrorText.h"
#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"

#include <cerrno>
#include <iconv.h>

namespace platform::posix {
namespace {

// glibc's CP936 is Windows' code page 936 (GBK with the euro sign at 0x80). No //TRANSLIT:
// a character it cannot hold must fail, not turn into '?'.
constexpr const char* codePage936 = "CP936";

class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {
        if (m_handle == reinterpret_cast<iconv_t>(-1))
            throw Exception(messages::NoCodePage936Converter(FailedCall("iconv_open", "", errno)));
    }
    ~Converter() { iconv_close(m_handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t Handle() const { return m_handle; }

private:
    iconv_t m_handle;
};

// Converts the whole text, or nothing when any of it cannot be converted. Either way at most
// three bytes come out for each that goes in (code page 936's euro sign, 0x80, is three in
// UTF-8).
std::optional<std::string> Converted(const char* to, const char* from, std::string_view text) {
    Converter converter(to, from);
    std::string result(3 * text.size(), '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* out = result.data();
    std::size_t outLeft = result.size();
    if (iconv(converter.Handle(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    result.resize(result.size() - outLeft);
    return result;
}

} // namespace

std::optional<std::string> ToCodePage936(std::string_view utf8) {
    return Converted(codePage936, "UTF-8", utf8);
}

std::optional<std::string> FromCodePage936(std::string_view bytes) {
    return Converted("UTF-8", codePage936, bytes);
}

} // namespace platform::posix
