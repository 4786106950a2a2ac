/*
 * Writes TDS reply tokens into one byte buffer, laid out for the negotiated version. Text goes out
 * as UTF-16LE, preceded by a count of code units: one byte for short names, two bytes for longer
 * text. Each text is cut to a limit without splitting a surrogate pair. From version 7.2, user
 * types, message line numbers and DONE row counts use wider fields. Columns and ValueColumn record
 * the column width, which Row and ValueRow then use to cut values, so a column token must come
 * before its rows.
 */
#include "engine/Tokens.h"

#include "engine/Utf16.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// The first byte of each token, which tells the client how to read what follows.
enum TokenType : std::uint8_t {
    colMetadata = 0x81,
    error = 0xAA,
    info = 0xAB,
    loginAck = 0xAD,
    row = 0xD1,
    envChange = 0xE3,
    returnStatus = 0x79,
    returnValue = 0xAC,
};

constexpr std::uint16_t nvarcharType = 0xE7;
constexpr std::uint8_t intNType = 0x26;

// The bytes of an integer column: int when the value fits, bigint otherwise.
std::uint8_t IntegerSize(std::int64_t value) {
    // For example, 2147483647 fits in 4 bytes, while 2147483648 or -2147483649 needs 8.
    return value >= std::numeric_limits<std::int32_t>::min() &&
                   value <= std::numeric_limits<std::int32_t>::max()
               ? 4
               : 8;
}

// UTF-16 of a text cut to at most maxUnits code units, never inside a surrogate pair.
Bytes Utf16Limited(const std::string& text, std::size_t maxUnits) {
    Bytes units = Utf8ToUtf16Le(text);
    // The limit is in code units, and each unit is two bytes. With maxUnits 255 and 300 units, the
    // text is cut to 510 bytes. If unit 255 is then a high surrogate, it is dropped as well,
    // leaving 254 units.
    if (units.size() > 2 * maxUnits) {
        units.resize(2 * maxUnits);
        const std::uint16_t last =
            static_cast<std::uint16_t>(units[units.size() - 2] | (units.back() << 8));
        if (last >= 0xD800 && last <= 0xDBFF)
            units.resize(units.size() - 2);
    }
    return units;
}

void BVarchar(ByteWriter& out, const std::string& text) {
    const Bytes units = Utf16Limited(text, 255);
    // The length byte counts code units, not bytes; the 255-unit limit keeps that count within one
    // byte.
    out.U8(static_cast<std::uint8_t>(units.size() / 2));
    out.Append(units);
}

void UsVarchar(ByteWriter& out, const std::string& text, std::size_t maxUnits) {
    const Bytes units = Utf16Limited(text, maxUnits);
    // A two-byte count of code units, so callers keep maxUnits at or below 65535.
    out.U16Le(static_cast<std::uint16_t>(units.size() / 2));
    out.Append(units);
}

// Writes a token whose body follows a two-byte length.
template <typename Body> void LengthPrefixed(ByteWriter& out, std::uint8_t token, Body body) {
    // The body is written to its own writer first so that its size is known. The length field
    // counts only the body, not the token byte or the length field itself.
    ByteWriter inner;
    body(inner);
    out.U8(token);
    out.U16Le(static_cast<std::uint16_t>(inner.Size()));
    out.Append(inner.Data());
}

} // namespace

std::optional<TdsVersion> NegotiateVersion(std::uint32_t requested) {
    // The list runs from newest to oldest, and the second loop relies on that order. For example,
    // 0x730C0003 is below V7_4 and matches none exactly, so the first version it exceeds is
    // returned: V7_3B. Anything at or below 0x71000000 returns nothing.
    constexpr TdsVersion known[] = {TdsVersion::V7_4, TdsVersion::V7_3B, TdsVersion::V7_3A,
                                    TdsVersion::V7_2, TdsVersion::V7_1};
    if (requested >= static_cast<std::uint32_t>(TdsVersion::V7_4))
        return TdsVersion::V7_4;
    for (TdsVersion version : known)
        if (requested == static_cast<std::uint32_t>(version))
            return version;
    // Unknown minor numbers between known versions: answer with the next older one.
    for (TdsVersion version : known)
        if (requested > static_cast<std::uint32_t>(version))
            return version;
    return std::nullopt;
}

void TokenWriter::EnvChange(EnvChangeType type, const std::string& newValue,
                            const std::string& oldValue) {
    LengthPrefixed(m_out, envChange, [&](ByteWriter& body) {
        body.U8(static_cast<std::uint8_t>(type));
        BVarchar(body, newValue);
        BVarchar(body, oldValue);
    });
}

void TokenWriter::BinaryEnvChange(EnvChangeType type, std::uint64_t newValue,
                                  std::uint64_t oldValue) {
    LengthPrefixed(m_out, envChange, [&](ByteWriter& body) {
        body.U8(static_cast<std::uint8_t>(type));
        // Each descriptor has a length byte of 0 or 8, followed by 8 bytes only when it is not
        // zero, so zero goes out as an empty value.
        for (const std::uint64_t value : {newValue, oldValue}) {
            body.U8(value == 0 ? 0 : 8);
            if (value != 0)
                body.U64Le(value);
        }
    });
}

void TokenWriter::CollationChange() {
    LengthPrefixed(m_out, envChange, [&](ByteWriter& body) {
        // The new value is the 5-byte collation and the old value is empty.
        body.U8(static_cast<std::uint8_t>(EnvChangeType::Collation));
        body.U8(sizeof serverCollation);
        body.Append(serverCollation);
        body.U8(0);
    });
}

void TokenWriter::Message(const ServerMessage& message) {
    // The body holds the message number, state and severity, the text, the server name, an empty
    // procedure name, and line number 1. The line number takes 4 bytes from 7.2 on and 2 bytes
    // before that.
    LengthPrefixed(m_out, message.severity > 10 ? error : info, [&](ByteWriter& body) {
        body.U32Le(static_cast<std::uint32_t>(message.number));
        body.U8(message.state);
        body.U8(message.severity);
        // Longer texts would not fit the token's two-byte length with the rest.
        UsVarchar(body, message.text, 4000);
        BVarchar(body, m_serverName);
        BVarchar(body, "");
        if (AtLeast72())
            body.U32Le(1);
        else
            body.U16Le(1);
    });
}

void TokenWriter::LoginAck(const std::string& programName,
                           const std::uint8_t (&programVersion)[4]) {
    LengthPrefixed(m_out, loginAck, [&](ByteWriter& body) {
        body.U8(1); // the interface: Transact-SQL
        // Written big-endian, the order in which LOGINACK states the version numbers.
        body.U32Be(static_cast<std::uint32_t>(m_version));
        BVarchar(body, programName);
        body.Append(programVersion);
    });
}

void TokenWriter::Done(std::uint16_t status, std::uint16_t command, std::uint64_t rows,
                       DoneToken token) {
    // A DONE token has no length field: its size is fixed by the version alone, with an 8-byte row
    // count from 7.2 on and a 4-byte count before.
    m_out.U8(static_cast<std::uint8_t>(token));
    m_out.U16Le(status);
    m_out.U16Le(command);
    if (AtLeast72())
        m_out.U64Le(rows);
    else
        m_out.U32Le(static_cast<std::uint32_t>(rows));
}

void TokenWriter::Columns(const std::vector<std::string>& names, std::uint16_t maxCharacters) {
    // Remembered so that Row cuts each value to the same width that the metadata announces.
    m_columnCharacters = maxCharacters;
    m_out.U8(colMetadata);
    m_out.U16Le(static_cast<std::uint16_t>(names.size()));
    for (const std::string& name : names) {
        // A user type of 0, as wide as the version requires.
        if (AtLeast72())
            m_out.U32Le(0);
        else
            m_out.U16Le(0);
        m_out.U16Le(0x0000); // flags: not nullable, read-only
        m_out.U8(static_cast<std::uint8_t>(nvarcharType));
        // The maximum length is in bytes, so 128 characters are announced as 256.
        m_out.U16Le(static_cast<std::uint16_t>(2 * maxCharacters));
        m_out.Append(serverCollation);
        BVarchar(m_out, name);
    }
}

void TokenWriter::Row(const std::vector<std::string>& values) {
    if (m_rowsWithheld)
        return;
    m_out.U8(row);
    // Each value gets a two-byte byte length. For example, a 12-character value in a 10-character
    // column is cut to 10 units, with length 20.
    for (const std::string& value : values) {
        const Bytes units = Utf16Limited(value, m_columnCharacters);
        m_out.U16Le(static_cast<std::uint16_t>(units.size()));
        m_out.Append(units);
    }
}

} // namespace engine

namespace engine {

void TokenWriter::ReturnStatus(std::int32_t status) {
    m_out.U8(returnStatus);
    m_out.U32Le(static_cast<std::uint32_t>(status));
}

// The token holds the ordinal, the name, and status 0x01. Then come the user type, the flags, and
// INTN with a maximum size of 4. Last are the actual size of 4 and the value.
void TokenWriter::ReturnValue(std::uint16_t ordinal, const std::string& name, std::int32_t value) {
    m_out.U8(returnValue);
    m_out.U16Le(ordinal);
    BVarchar(m_out, name);
    m_out.U8(0x01); // an output parameter
    if (AtLeast72())
        m_out.U32Le(0);
    else
        m_out.U16Le(0);
    m_out.U16Le(0x0001); // flags: nullable
    m_out.U8(intNType);
    m_out.U8(4);
    m_out.U8(4);
    m_out.U32Le(static_cast<std::uint32_t>(value));
}

void TokenWriter::ValueColumn(const std::string& name, const SqlValue& value) {
    m_out.U8(colMetadata);
    m_out.U16Le(1);
    if (AtLeast72())
        m_out.U32Le(0);
    else
        m_out.U16Le(0);
    if (const auto* text = std::get_if<std::string>(&value)) {
        m_out.U16Le(0x0000);
        m_out.U8(static_cast<std::uint8_t>(nvarcharType));
        // The width is the UTF-8 byte count, clamped to 1 through 4000. A UTF-8 byte count is
        // never smaller than the number of UTF-16 units, so text up to 4000 units is not cut. For
        // example, "héllo" is 6 bytes, giving 6 characters, announced as 12 bytes. An empty text
        // gets a width of 1.
        m_columnCharacters =
            static_cast<std::uint16_t>(std::clamp<std::size_t>(text->size(), 1, 4000));
        m_out.U16Le(static_cast<std::uint16_t>(2 * m_columnCharacters));
        m_out.Append(serverCollation);
    } else {
        const auto* integer = std::get_if<std::int64_t>(&value);
        // An integer is a non-nullable INTN of 4 or 8 bytes, chosen by IntegerSize. NULL is a
        // nullable INTN of 4 bytes.
        m_out.U16Le(integer ? 0x0000 : 0x0001);
        m_out.U8(intNType);
        m_out.U8(integer ? IntegerSize(*integer) : 4);
    }
    BVarchar(m_out, name);
}

void TokenWriter::ValueRow(const SqlValue& value) {
    if (m_rowsWithheld)
        return;
    m_out.U8(row);
    // Text must follow a ValueColumn for the same value, so that m_columnCharacters matches the
    // announced width.
    if (const auto* text = std::get_if<std::string>(&value)) {
        const Bytes units = Utf16Limited(*text, m_columnCharacters);
        m_out.U16Le(static_cast<std::uint16_t>(units.size()));
        m_out.Append(units);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        const std::uint8_t size = IntegerSize(*integer);
        m_out.U8(size);
        if (size == 4)
            m_out.U32Le(static_cast<std::uint32_t>(*integer));
        else
            m_out.U64Le(static_cast<std::uint64_t>(*integer));
    } else {
        // A zero length in an INTN row is how NULL is sent.
        m_out.U8(0);
    }
}

} // namespace engine
