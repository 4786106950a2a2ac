/*
 * Applies the per-connection statements: SET options, transaction control, single-value SELECTs
 * and a reset. A depth counter counts nested BEGINs. Only the outermost BEGIN opens a transaction
 * descriptor, and the final COMMIT or any ROLLBACK closes it; each of these reports a binary
 * environment change. Descriptors come from a counter that only grows, so one connection never
 * reuses a descriptor. Select resolves @@trancount, @@spid or a request parameter before writing
 * one column and one row.
 */
#include "engine/ConnectionState.h"

#include "engine/SqlLexer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

constexpr std::uint16_t selectCommand = 0xC1;

} // namespace

CommandRunner::Outcome ConnectionState::Set(const SetStatement& set, TokenWriter& out) {
    // Options must not be empty, since front() is read unchecked. Only the first option is tested
    // for LANGUAGE.
    const std::string& option = set.options.front();
    if (option == "LANGUAGE") {
        // Every message here is in English; another language would be a promise not kept.
        const std::string language = Lowercase(set.value);
        // The value is compared lower-cased, so "US_English" passes. The environment change names
        // us_english whichever accepted spelling was given.
        if (language != "us_english" && language != "english") {
            out.Message({40517, 1, 16,
                         "Keyword or statement option 'LANGUAGE " + set.value +
                             "' is not supported in this version of SQL Server."});
            return {doneError};
        }
        out.EnvChange(EnvChangeType::Language, "us_english", "us_english");
        out.Message({5703, 1, 0, "Changed language setting to us_english."});
        return {};
    }
    // Each listed NOCOUNT or FMTONLY takes the same value, so "SET NOCOUNT, FMTONLY ON" sets both.
    // Any value other than exactly "ON" turns the flag off.
    for (const std::string& each : set.options)
        if (each == "NOCOUNT")
            m_noCount = set.value == "ON";
        else if (each == "FMTONLY")
            m_formatOnly = set.value == "ON";
    // The other options change nothing the statements here could show.
    return {};
}

CommandRunner::Outcome ConnectionState::Transaction(TransactionStatement::Kind kind,
                                                    TokenWriter& out) {
    switch (kind) {
    case TransactionStatement::Kind::Begin:
        // With the default limit of int's maximum, the check runs before the increment, so m_depth
        // cannot overflow.
        if (m_depth == m_maxDepth) {
            // No number of its own is documented for this; 50000 marks a message without one.
            out.Message({50000, 1, 16,
                         "BEGIN TRANSACTION cannot nest more than " + std::to_string(m_maxDepth) +
                             " transactions deep: commit or roll back first."});
            return {doneError};
        }
        // The post-increment means only the step from 0 to 1 opens a transaction; nested BEGINs
        // only deepen the count.
        if (m_depth++ == 0)
            Begin(out);
        return {};
    case TransactionStatement::Kind::Commit:
        if (m_depth == 0) {
            out.Message({3902, 1, 16,
                         "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."});
            return {doneError};
        }
        // Inner COMMITs only lower the count; the one that reaches 0 ends the transaction.
        if (--m_depth == 0)
            End(EnvChangeType::CommitTransaction, out);
        return {};
    case TransactionStatement::Kind::Rollback:
        if (m_depth == 0) {
            out.Message(
                {3903, 1, 16,
                 "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."});
            return {doneError};
        }
        m_depth = 0; // a rollback ends every nesting level at once
        End(EnvChangeType::RollbackTransaction, out);
        return {};
    }
    return {};
}

CommandRunner::Outcome ConnectionState::Select(const SelectValueStatement& select,
                                               const Parameters& parameters,
                                               TokenWriter& out) const {
    // The literal value is used unless a variable is named. Names are lower-cased before lookup,
    // matching the lower-case keys of Parameters.
    SqlValue value = select.value;
    if (!select.variable.empty()) {
        const std::string name = Lowercase(select.variable);
        if (name == "@@trancount") {
            // After two BEGINs, for example, SELECT @@trancount gives 2.
            value = std::int64_t{m_depth};
        } else if (name == "@@spid") {
            value = std::int64_t{m_processId};
        } else if (const auto found = parameters.find(name); found != parameters.end()) {
            value = found->second;
        } else {
            out.Message(
                {137, 2, 15, "Must declare the scalar variable \"" + select.variable + "\"."});
            return {doneError};
        }
    }
    out.ValueColumn(select.column, value);
    out.ValueRow(value);
    return {doneCount, selectCommand, 1};
}

// Both flags go back to off. A transaction still open and not kept is rolled back, with its
// environment change.
void ConnectionState::Reset(bool keepTransaction, TokenWriter& out) {
    m_noCount = false;
    m_formatOnly = false;
    if (!keepTransaction && m_depth > 0) {
        m_depth = 0;
        End(EnvChangeType::RollbackTransaction, out);
    }
}

void ConnectionState::Begin(TokenWriter& out) {
    // The pre-increment starts descriptors at 1, so 0 stays free to mean "none".
    m_transaction = ++m_lastTransaction;
    out.BinaryEnvChange(EnvChangeType::BeginTransaction, m_transaction, 0);
}

void ConnectionState::End(EnvChangeType type, TokenWriter& out) {
    // The closing change carries the ended descriptor, and the descriptor is then cleared to 0.
    out.BinaryEnvChange(type, 0, m_transaction);
    m_transaction = 0;
}

} // namespace engine
