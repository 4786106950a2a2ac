#pragma once

#include "engine/Commands.h"
#include "engine/Statement.h"
#include "engine/Tokens.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace engine {

// The values of a request's parameters by name ("@p1"), in lower case.
using Parameters = std::map<std::string, SqlValue>;

// What one connection has set and begun: its options and its transaction. Statements and
// Transaction Manager requests change it alike; each change a client must know of is
// written as the server reports it.
class ConnectionState {
public:
    // BEGIN TRANSACTION nests as deep as @@TRANCOUNT, an int, can count; tests lower the
    // limit to reach it.
    explicit ConnectionState(std::uint16_t processId,
                             int maxDepth = std::numeric_limits<int>::max())
        : m_processId(processId), m_maxDepth(maxDepth) {}

    bool NoCount() const { return m_noCount; }
    // SET FMTONLY: queries describe their columns and send no rows; nothing else runs.
    bool FormatOnly() const { return m_formatOnly; }
    int TransactionCount() const { return m_depth; }

    CommandRunner::Outcome Set(const SetStatement& set, TokenWriter& out);
    CommandRunner::Outcome Transaction(TransactionStatement::Kind kind, TokenWriter& out);
    CommandRunner::Outcome Select(const SelectValueStatement& select, const Parameters& parameters,
                                  TokenWriter& out) const;
    // Back to the options of a new connection; the transaction is rolled back unless kept.
    void Reset(bool keepTransaction, TokenWriter& out);

private:
    void Begin(TokenWriter& out);
    void End(EnvChangeType type, TokenWriter& out);

    std::uint16_t m_processId;
    int m_maxDepth;
    bool m_noCount = false;
    bool m_formatOnly = false;
    int m_depth = 0;
    std::uint64_t m_transaction = 0; // the open transaction's descriptor; 0: none
    std::uint64_t m_lastTransaction = 0;
};

} // namespace engine
