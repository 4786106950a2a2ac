/*
 * Splits Transact-SQL text into tokens in one left-to-right pass. Blanks and both comment forms
 * are dropped. Quoted strings and bracketed names are read with a doubled closing character
 * undone, runs of word characters become words or, when they start with '@', variables, and every
 * other character stands alone as a symbol. Only an unclosed quote or block comment stops the
 * pass. Lowercase and SqlToken::Is supply the ASCII case folding that name and keyword comparisons
 * rely on.
 */
#include "engine/SqlLexer.h"

#include <cctype>
#include <cstring>

namespace engine {
namespace {

// '@' and '#' count as word characters, so @var, @@var and #temp each stay one token. Digits count
// too, so a number such as 42 is a Word.
bool IsWordCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of UTF-8 sequences count as letters, as identifiers may hold any letter.
    return std::isalnum(byte) || c == '_' || c == '#' || c == '$' || c == '@' || byte >= 0x80;
}

// Reads a quoted run starting after the opening character, where the closing character
// doubled stands for itself. Returns false when the batch ends first.
bool ReadQuoted(const std::string& batch, std::size_t& i, char close, std::string& text) {
    while (i < batch.size()) {
        if (batch[i] == close) {
            // A doubled closing character is one literal character: 'it''s' yields it's.
            if (i + 1 < batch.size() && batch[i + 1] == close) {
                text += close;
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        text += batch[i++];
    }
    return false;
}

} // namespace

std::string Lowercase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool SqlToken::Is(const char* keyword) const {
    if (kind != Kind::Word || text.size() != std::strlen(keyword))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(keyword[i])))
            return false;
    return true;
}

std::variant<std::vector<SqlToken>, SqlLexError> Tokenize(const std::string& batch) {
    std::vector<SqlToken> tokens;
    std::size_t i = 0;
    while (i < batch.size()) {
        const char c = batch[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (batch.compare(i, 2, "--") == 0) {
            while (i < batch.size() && batch[i] != '\n')
                ++i;
        } else if (batch.compare(i, 2, "/*") == 0) {
            const auto end = batch.find("*/", i + 2);
            if (end == std::string::npos)
                return SqlLexError{SqlLexError::Kind::UnclosedComment, ""};
            i = end + 2;
        } else if (c == '\'' ||
                   ((c == 'N' || c == 'n') && i + 1 < batch.size() && batch[i + 1] == '\'')) {
            // Skips the quote, or the N and the quote, so N'x' and 'x' both give the String x.
            i += c == '\'' ? 1 : 2;
            std::string text;
            if (!ReadQuoted(batch, i, '\'', text))
                return SqlLexError{SqlLexError::Kind::UnclosedQuote, text};
            tokens.push_back({SqlToken::Kind::String, text});
        } else if (c == '[') {
            ++i;
            std::string text;
            if (!ReadQuoted(batch, i, ']', text))
                return SqlLexError{SqlLexError::Kind::UnclosedQuote, text};
            tokens.push_back({SqlToken::Kind::Identifier, text});
        } else if (IsWordCharacter(c)) {
            const std::size_t start = i;
            while (i < batch.size() && IsWordCharacter(batch[i]))
                ++i;
            const std::string text = batch.substr(start, i - start);
            // A run starting with '@' is a Variable, @@version included. In "-5" the minus is a
            // separate Symbol ahead of the Word 5.
            tokens.push_back({c == '@' ? SqlToken::Kind::Variable : SqlToken::Kind::Word, text});
        } else {
            tokens.push_back({SqlToken::Kind::Symbol, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

} // namespace engine
