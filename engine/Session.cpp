/*
 * Drives one client connection's side of the TDS conversation: Handle checks each request's type
 * against the login state and sends it to PRELOGIN, login, SQL batch, RPC or Transaction Manager
 * handling. Each of these writes tokens into a TokenWriter, and Finish frames them into
 * TabularResult packets. The version and packet size that Login settles shape every later reply,
 * through Writer, Body and Finish. Batches and procedure calls both go through Run, which parses
 * the text and hands each statement to RunOne; there, settings, transactions and selected values
 * go to ConnectionState and everything else to CommandRunner. A false result from Run, RunOne or
 * Call means an attention cut a wait short, and the rest of the request is then skipped.
 */
#include "engine/Session.h"

#include "engine/Login7.h"
#include "engine/Prelogin.h"
#include "engine/SqlLexer.h"
#include "engine/Utf16.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine {
namespace {

constexpr std::uint8_t programVersion[4] = {15, 0, 0x07, 0xD0};
constexpr std::size_t minPacketSize = 512;
// Opens the feature acknowledgement list; Login writes it followed straight by featureTerminator,
// so no feature is accepted.
constexpr std::uint8_t featureExtAck = 0xAE;
// Statements one connection may hold prepared; a client that never unprepares is stopped
// there rather than growing without end.
constexpr std::size_t maxPrepared = 4096;
constexpr std::uint8_t featureTerminator = 0xFF;

// Transaction Manager request types.
constexpr std::uint16_t beginTransaction = 5;
constexpr std::uint16_t commitTransaction = 7;
constexpr std::uint16_t rollbackTransaction = 8;

// Compares login names ignoring ASCII case. The four-iterator std::equal also requires equal
// lengths, so "sa" matches "SA" but not "sa ". Passwords, by contrast, are compared exactly in
// Login.
bool SameLogin(const std::string& left, const std::string& right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// The parameter names a declaration such as "@P1 int, @P2 nvarchar(10)" introduces, in order.
std::vector<std::string> DeclaredNames(const SqlValue& declaration) {
    std::vector<std::string> names;
    // Only a character-string declaration yields names. A missing or non-text one (the callers
    // pass SqlValue{} when it is absent) gives an empty list, so Values then drops every
    // positional value.
    const auto* text = std::get_if<std::string>(&declaration);
    if (!text)
        return names;
    // The declaration is tokenized, not parsed: each @-token in it becomes a name, in order,
    // lowercased to match how Values keys named parameters. For example, "@P1 int, @P2
    // nvarchar(10)" gives {"@p1", "@p2"}. Text that fails to tokenize yields no names.
    const auto tokens = Tokenize(*text);
    if (const auto* list = std::get_if<std::vector<SqlToken>>(&tokens))
        for (const SqlToken& token : *list)
            if (token.kind == SqlToken::Kind::Variable)
                names.push_back(Lowercase(token.text));
    return names;
}

// The values after the fixed parameters of a call, by the names declared for them.
Parameters Values(const std::vector<RpcParameter>& given, std::size_t first,
                  const std::vector<std::string>& names) {
    Parameters values;
    // A named value is keyed by its own lowercased name. An unnamed one takes the declared name at
    // its position, counted from `first`, and is dropped once positions outrun the declarations.
    // Example with first = 2: parameters [stmt, decl "@a int, @b int", 5, @B = 7] give @a = 5 and
    // @b = 7.
    for (std::size_t i = first; i < given.size(); ++i) {
        const std::size_t position = i - first;
        if (!given[i].name.empty())
            values[Lowercase(given[i].name)] = given[i].value;
        else if (position < names.size())
            values[names[position]] = given[i].value;
    }
    return values;
}

// Whether a statement runs under SET FMTONLY: the SETs, and the queries, to describe their
// columns.
bool Describes(const Statement& statement) {
    // These are the only statements RunOne still runs while FMTONLY is on; every other statement
    // is answered with its DONE alone.
    return std::holds_alternative<SetStatement>(statement) ||
           std::holds_alternative<ListDatabasesStatement>(statement) ||
           std::holds_alternative<VersionStatement>(statement) ||
           std::holds_alternative<SelectValueStatement>(statement);
}

// Null when the call has fewer than index + 1 parameters, so callers can treat an absent parameter
// like one of the wrong type.
const RpcParameter* At(const RpcCall& call, std::size_t index) {
    return index < call.parameters.size() ? &call.parameters[index] : nullptr;
}

} // namespace

Session::Reply Session::Handle(const Message& request) {
    const auto type = static_cast<PacketType>(request.type);
    // An attention before login closes the connection without a reply. After login, the reply is a
    // lone DONE carrying doneAttention.
    if (type == PacketType::Attention) {
        if (!m_loggedIn)
            return {{}, true};
        // Whatever it interrupted has been answered in full by now; the acknowledgement comes
        // as a reply of its own, after which the client sends again.
        TokenWriter out = Writer();
        out.Done(doneAttention);
        return Finish(out);
    }
    // A message flagged ignored is answered like an attention and is never dispatched on its type.
    if (request.ignored) {
        // The client gave up sending it and waits for the acknowledgement.
        if (!m_loggedIn)
            return {{}, true};
        TokenWriter out = Writer();
        out.Done(doneAttention);
        return Finish(out);
    }
    switch (type) {
    case PacketType::Prelogin:
        // PRELOGIN is only accepted before the login. A late or malformed one hangs up; otherwise
        // the agreed encryption travels with the framed response.
        if (m_loggedIn)
            return Refuse("A PRELOGIN request arrived after the login.", true);
        {
            const auto requested = ParsePrelogin(request.payload);
            if (!requested)
                return Refuse("The PRELOGIN request is malformed.", true);
            const Encryption agreed = AgreeEncryption(*requested, m_settings.certificate);
            return {Frame(PacketType::TabularResult, PreloginResponse(agreed), m_packetSize,
                          m_processId),
                    false, agreed};
        }
    case PacketType::Login7:
        if (m_loggedIn)
            return Refuse("A second LOGIN7 request arrived on a logged-in connection.", true);
        return Login(request);
    case PacketType::SqlBatch:
    case PacketType::Rpc:
    case PacketType::TransactionManager: {
        // None of the three may come before login. They share one writer, so a reset's tokens come
        // before the request's own.
        if (!m_loggedIn)
            return Refuse("A request arrived before the login.", true);
        TokenWriter out = Writer();
        // A reset drops the connection's settings (keeping the transaction when asked), returns to
        // the login database and forgets every prepared statement. m_lastHandle is not reset, so
        // handles issued afterwards continue from the last number given out.
        if (request.reset) {
            m_state.Reset(request.keepTransaction, out);
            m_database = m_loginDatabase;
            m_prepared.clear();
            out.BinaryEnvChange(EnvChangeType::ResetConnection, 0, 0);
        }
        if (type == PacketType::SqlBatch)
            return Batch(request, out);
        if (type == PacketType::Rpc)
            return Rpc(request, out);
        return TransactionManager(request, out);
    }
    case PacketType::LegacyLogin:
        return Refuse("Logins of TDS 4.2 and 5.0 are not supported; TDS 7.1 or newer is.", true);
    default: {
        // The buffer holds "0x", the hex digits and the terminator, and snprintf bounds the text
        // to it. Only a connection that is not yet logged in is hung up.
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", request.type);
        // The framing is intact, so a logged-in connection stays usable.
        return Refuse(std::string("The packet type ") + hex + " is unknown.", !m_loggedIn);
    }
    }
}

// Every refusal is error 4002, with the shared protocol-error text plus the detail, followed by a
// DONE with the error bit. The caller's hangUp decides whether the connection survives.
Session::Reply Session::Refuse(const std::string& detail, bool hangUp) {
    TokenWriter out = Writer();
    out.Message({4002, 1, 16,
                 "The incoming tabular data stream (TDS) protocol stream is incorrect. " + detail});
    out.Done(doneError);
    Reply reply = Finish(out);
    reply.hangUp = hangUp;
    return reply;
}

Session::Reply Session::Login(const Message& request) {
    const auto login = ParseLogin7(request.payload);
    if (!login)
        return Refuse("The LOGIN7 request is malformed.", true);
    // The negotiated version fixes the token layout of every later reply through Writer() and
    // decides whether Body expects ALL_HEADERS.
    const auto version = NegotiateVersion(login->tdsVersion);
    if (!version) {
        m_version = TdsVersion::V7_1; // the message in the layout an old client reads
        return Refuse("The client's TDS version is not supported; TDS 7.1 or newer is.", true);
    }
    m_version = *version;
    TokenWriter out = Writer();

    // Every failed check ends with error 18456 naming the user, then a hang-up. For an unknown
    // database, message 4060 is written first, so the client receives both.
    auto refuse = [&] {
        out.Message({18456, 1, 14, "Login failed for user '" + login->userName + "'."});
        out.Done(doneError);
        Reply reply = Finish(out);
        reply.hangUp = true;
        return reply;
    };
    if (!SameLogin(login->userName, m_settings.login) || login->password != m_settings.password)
        return refuse();
    // An empty database in the login means master. The connection records the name FindDatabase
    // returns, not the one requested.
    const std::string requested = login->database.empty() ? "master" : login->database;
    const auto database = m_commands.FindDatabase(requested);
    if (!database) {
        out.Message({4060, 1, 11,
                     "Cannot open database \"" + requested +
                         "\" requested by the login. The login failed."});
        return refuse();
    }

    // A client asking for no particular size gets the default; others are held to what
    // TDS allows.
    const std::size_t packetSize =
        login->packetSize == 0
            ? defaultPacketSize
            : std::clamp<std::size_t>(login->packetSize, minPacketSize, maxPacketSize);
    // Both names are set because a connection reset returns to m_loginDatabase.
    m_database = m_loginDatabase = *database;
    // The login reply's tokens come in this order: database change, collation, language, LOGINACK,
    // packet size, the optional feature acknowledgement, then the final DONE.
    out.EnvChange(EnvChangeType::Database, m_database, "master");
    out.Message({5701, 2, 0, "Changed database context to '" + m_database + "'."});
    out.CollationChange();
    out.EnvChange(EnvChangeType::Language, "us_english", "");
    out.Message({5703, 1, 0, "Changed language setting to us_english."});
    out.LoginAck("Microsoft SQL Server", programVersion);
    out.EnvChange(EnvChangeType::PacketSize, std::to_string(packetSize),
                  std::to_string(m_packetSize));
    // The acknowledgement is written only when the client sent extensions and 7.4 was negotiated.
    if (login->extensions && m_version == TdsVersion::V7_4) {
        // None of the features a client may offer is taken up: an empty acknowledgement.
        Bytes ack = {featureExtAck, featureTerminator};
        out.Raw(ack);
    }
    out.Done(doneFinal);
    // The reply is framed before m_packetSize changes, so the login response still uses the old
    // size and the negotiated one applies from the next reply. Example: a client asking for 100 is
    // clamped to 512, which is announced above and used afterwards.
    Reply reply = Finish(out);
    m_packetSize = packetSize;
    m_loggedIn = true;
    return reply;
}

std::optional<std::span<const std::uint8_t>> Session::Body(const Message& request) const {
    std::span<const std::uint8_t> body(request.payload);
    // Before TDS 7.2 requests have no ALL_HEADERS, so the whole payload is the body.
    if (static_cast<std::uint32_t>(m_version) < static_cast<std::uint32_t>(TdsVersion::V7_2))
        return body;
    // ALL_HEADERS (transaction descriptor and the like) come first; its length counts itself.
    const auto length = ByteReader(body).U32Le();
    // A length shorter than its own four bytes, or longer than the payload, is malformed. Example:
    // a length of 22 in a 40-byte payload leaves the last 18 bytes as the body.
    if (!length || *length < 4 || *length > body.size())
        return std::nullopt;
    return body.subspan(*length);
}

Session::Reply Session::Batch(const Message& request, TokenWriter& out) {
    const auto text = Body(request);
    if (!text)
        return Refuse("The request's headers are longer than the request.", true);
    // The batch text is UTF-16LE on the wire and is converted before parsing. It runs with no
    // parameters and ends final. Run's result is not needed here, because an interrupted wait has
    // already written the final DONE.
    Run(Utf16LeToUtf8(*text), {}, DoneToken::Batch, false, out);
    return Finish(out);
}

bool Session::Run(const std::string& text, const Parameters& parameters, DoneToken token, bool more,
                  TokenWriter& out) {
    // A batch that fails to parse runs nothing: its error and one DONE with the error bit answer
    // it. True is returned because nothing was interrupted.
    const auto parsed = ParseBatch(text);
    if (const auto* error = std::get_if<ServerMessage>(&parsed)) {
        out.Message(*error);
        out.Done(static_cast<std::uint16_t>(doneError | (more ? doneMore : doneFinal)), 0, 0,
                 token);
        return true;
    }
    const auto& statements = std::get<std::vector<Statement>>(parsed);
    // An empty batch (only blanks, comments or semicolons) still needs one DONE so the client sees
    // the reply end.
    if (statements.empty())
        out.Done(more ? doneMore : doneFinal, 0, 0, token);
    // Only the last statement gets the final bit, and none does when `more` is set, because the
    // caller then writes its own closing DONE.
    for (std::size_t i = 0; i < statements.size(); ++i)
        if (!RunOne(statements[i], parameters, token, i + 1 == statements.size() && !more, out))
            return false;
    return true;
}

bool Session::RunOne(const Statement& statement, const Parameters& parameters, DoneToken token,
                     bool last, TokenWriter& out) {
    CommandRunner::Outcome outcome;
    // FMTONLY is read once, before the statement runs. A SET that turns it on or off is therefore
    // still treated by the value it had before.
    const bool formatOnly = m_state.FormatOnly();
    out.WithholdRows(formatOnly);
    if (formatOnly && !Describes(statement)) {
        // Not run: only its DONE answers it.
    } else if (const auto* wait = std::get_if<WaitForStatement>(&statement)) {
        // An interrupted wait ends the whole reply with a plain final DONE. Returning false
        // unwinds Run and Call, so nothing after it runs.
        if (!m_pause.Wait(std::chrono::milliseconds(wait->milliseconds))) {
            out.Done(doneFinal);
            return false;
        }
    } else if (const auto* set = std::get_if<SetStatement>(&statement)) {
        outcome = m_state.Set(*set, out);
    } else if (const auto* transaction = std::get_if<TransactionStatement>(&statement)) {
        outcome = m_state.Transaction(transaction->kind, out);
    } else if (const auto* select = std::get_if<SelectValueStatement>(&statement)) {
        outcome = m_state.Select(*select, parameters, out);
    } else if (std::holds_alternative<RestoreStatement>(statement) &&
               m_state.TransactionCount() > 0) {
        out.Message(
            {3021, 1, 16, "Cannot perform a backup or restore operation within a transaction."});
        out.Message({3013, 1, 16, "RESTORE DATABASE is terminating abnormally."});
        outcome = {doneError};
    } else {
        outcome = m_commands.Run(statement, m_database, out);
    }
    out.WithholdRows(false);
    // The DONE carries the outcome's status with doneCount cleared under NOCOUNT or FMTONLY, the
    // row count zeroed under FMTONLY, and the final or more bit by position.
    std::uint16_t status = outcome.status;
    if (formatOnly)
        outcome.rows = 0;
    if (m_state.NoCount() || formatOnly)
        status &= static_cast<std::uint16_t>(~doneCount);
    out.Done(static_cast<std::uint16_t>(status | (last ? doneFinal : doneMore)), outcome.command,
             outcome.rows, token);
    return true;
}

Session::Reply Session::Rpc(const Message& request, TokenWriter& out) {
    const auto body = Body(request);
    if (!body)
        return Refuse("The request's headers are longer than the request.", true);
    // An RPC body that fails to parse is answered with its error and a single procedure DONE, and
    // none of its calls run.
    const auto calls = ParseRpc(*body);
    if (const auto* error = std::get_if<ServerMessage>(&calls)) {
        out.Message(*error);
        out.Done(doneError, 0, 0, DoneToken::Procedure);
        return Finish(out);
    }
    const auto& list = std::get<std::vector<RpcCall>>(calls);
    // Each call but the last ends with doneMore. The loop stops at the first interrupted call,
    // whose wait has already ended the reply.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!Call(list[i], i + 1 < list.size(), out))
            break;
    return Finish(out);
}

bool Session::Call(const RpcCall& call, bool more, TokenWriter& out) {
    const std::uint16_t end = more ? doneMore : doneFinal;
    // Writes the error and a procedure DONE, then returns true: the call failed but was not
    // interrupted, so the request's next call still runs.
    auto fail = [&](const ServerMessage& message) {
        out.Message(message);
        out.Done(static_cast<std::uint16_t>(doneError | end), 0, 0, DoneToken::Procedure);
        return true;
    };
    // Returns the string parameter at `index`, or writes error 214 naming the parameter and
    // returns null. Callers then return true at once, since the call has already been closed.
    auto text = [&](std::size_t index, const char* name) -> const std::string* {
        const RpcParameter* parameter = At(call, index);
        const auto* value = parameter ? std::get_if<std::string>(&parameter->value) : nullptr;
        if (!value)
            fail({214, 2, 16,
                  std::string("Procedure expects parameter '") + name +
                      "' of type 'ntext/nchar/nvarchar'."});
        return value;
    };
    // Closes a call that succeeded: return status 0, the handle (for prepare calls) as an output
    // value under the first parameter's name, then a procedure DONE.
    auto finish = [&](std::optional<std::int32_t> handle) {
        out.ReturnStatus(0);
        if (handle)
            out.ReturnValue(0, call.parameters[0].name, *handle);
        out.Done(end, 0, 0, DoneToken::Procedure);
        return true;
    };
    // Stores a statement only after its text parses, so a handle never refers to text that fails
    // to parse. The declaration comes from parameter `declaration` and the text from `statement`.
    // Handles start at 1 and rise by one per prepare.
    auto prepare = [&](std::size_t declaration,
                       std::size_t statement) -> std::optional<std::int32_t> {
        const std::string* sql = text(statement, "@stmt");
        if (!sql)
            return std::nullopt;
        const auto parsed = ParseBatch(*sql);
        if (const auto* error = std::get_if<ServerMessage>(&parsed)) {
            fail(*error);
            return std::nullopt;
        }
        // Once maxPrepared entries are held, each further prepare gets error 701 and no handle
        // until the client unprepares.
        if (m_prepared.size() >= maxPrepared) {
            fail({701, 1, 19,
                  "There is insufficient system memory in resource pool 'default' to run this "
                  "query."});
            return std::nullopt;
        }
        const RpcParameter* declared = At(call, declaration);
        m_prepared[++m_lastHandle] = {*sql, DeclaredNames(declared ? declared->value : SqlValue{})};
        return m_lastHandle;
    };

    // A "sys." prefix is dropped, so sys.sp_executesql and sp_executesql are the same. The error
    // for an unknown procedure still quotes the name as called.
    const std::string name = call.name.starts_with("sys.") ? call.name.substr(4) : call.name;
    if (name == "sp_executesql") {
        const std::string* sql = text(0, "@statement");
        if (!sql)
            return true;
        const RpcParameter* declared = At(call, 1);
        const auto names = DeclaredNames(declared ? declared->value : SqlValue{});
        // The statements run with `more` set, so their DONEs are not final and finish writes the
        // call's closing DONE. Values start at index 2, after @statement and the declaration.
        if (!Run(*sql, Values(call.parameters, 2, names), DoneToken::InProcedure, true, out))
            return false;
        return finish(std::nullopt);
    }
    if (name == "sp_prepare" || name == "sp_prepexec") {
        // Parameter 0 must be an output parameter, because the new handle is returned through it.
        // The declaration and text are parameters 1 and 2.
        if (call.parameters.empty() || !call.parameters[0].output)
            return fail(
                {214, 2, 16, "Procedure expects parameter '@handle' of type 'int output'."});
        const auto handle = prepare(1, 2);
        if (!handle)
            return true;
        // sp_prepexec also runs what it just prepared, taking values from index 3 on, before it
        // returns the handle.
        if (name == "sp_prepexec") {
            const Prepared& prepared = m_prepared[*handle];
            if (!Run(prepared.text, Values(call.parameters, 3, prepared.parameterNames),
                     DoneToken::InProcedure, true, out))
                return false;
        }
        return finish(*handle);
    }
    if (name == "sp_execute" || name == "sp_unprepare") {
        const RpcParameter* handleParameter = At(call, 0);
        // The handle must be an integer parameter and is looked up after narrowing to 32 bits. A
        // missing, non-integer or unknown handle gets error 8179, quoting the number or "(null)".
        const auto* handle =
            handleParameter ? std::get_if<std::int64_t>(&handleParameter->value) : nullptr;
        const auto found =
            handle ? m_prepared.find(static_cast<std::int32_t>(*handle)) : m_prepared.end();
        if (found == m_prepared.end())
            return fail({8179, 5, 16,
                         "Could not find prepared statement with handle " +
                             (handle ? std::to_string(*handle) : std::string("(null)")) + "."});
        if (name == "sp_unprepare") {
            m_prepared.erase(found);
            return finish(std::nullopt);
        }
        // Values follow the handle, so they start at index 1.
        const Prepared prepared = found->second;
        if (!Run(prepared.text, Values(call.parameters, 1, prepared.parameterNames),
                 DoneToken::InProcedure, true, out))
            return false;
        return finish(std::nullopt);
    }
    return fail({2812, 62, 16, "Could not find stored procedure '" + call.name + "'."});
}

Session::Reply Session::TransactionManager(const Message& request, TokenWriter& out) {
    const auto body = Body(request);
    if (!body)
        return Refuse("The request's headers are longer than the request.", true);
    ByteReader in(*body);
    // A body too short for the type reads as nullopt and falls to the final branch, error 40517.
    const auto type = in.U16Le();
    CommandRunner::Outcome outcome;
    if (type == beginTransaction) {
        outcome = m_state.Transaction(TransactionStatement::Kind::Begin, out);
    } else if (type == commitTransaction || type == rollbackTransaction) {
        // The transaction's name only marks it; a new transaction may follow at once.
        const auto nameLength = in.U8();
        const bool beginAgain =
            nameLength && in.Take(2 * std::size_t{*nameLength}) && in.U8().value_or(0) != 0;
        outcome =
            m_state.Transaction(type == commitTransaction ? TransactionStatement::Kind::Commit
                                                          : TransactionStatement::Kind::Rollback,
                                out);
        if (beginAgain && outcome.status == 0)
            outcome = m_state.Transaction(TransactionStatement::Kind::Begin, out);
    } else {
        out.Message({40517, 1, 16,
                     "Keyword or statement option 'distributed transaction' is not supported in "
                     "this version of SQL Server."});
        outcome = {doneError};
    }
    // One DONE answers the request, carrying only the outcome's status.
    out.Done(outcome.status);
    return Finish(out);
}

// Frames every token written so far into TabularResult packets of the current packet size, tagged
// with this connection's process id. hangUp and startTls keep their defaults.
Session::Reply Session::Finish(TokenWriter& out) {
    return {Frame(PacketType::TabularResult, out.Take(), m_packetSize, m_processId)};
}

} // namespace engine
