/*
 * Carries out RESTORE DATABASE from a backup file, the database list, the version query and USE.
 * Run dispatches on the statement's variant. Each handler writes its messages, columns or
 * environment changes to the TokenWriter and returns the DONE status, command and row count.
 * Restore maps the Windows disk path through the drive map, then reads and decodes the backup. It
 * refuses system databases and any existing database that holds another database's data. Otherwise
 * it stores the image in the data folder and reports page counts and throughput.
 */
#include "engine/Commands.h"

#include "engine/BackupDevice.h"
#include "platform/WindowsErrorCodes.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::uint16_t selectCommand = 0xC1;
constexpr std::size_t pageSize = 8192;
// The log of a freshly restored database: a couple of pages, as a small database has.
constexpr std::uint64_t logPages = 2;

// Every failed restore writes this after its own error, because the fail lambda writes both
// messages.
ServerMessage RestoreTerminated() {
    return {3013, 1, 16, "RESTORE DATABASE is terminating abnormally."};
}

// Compares lengths first, then each byte through tolower after an unsigned char cast, so bytes
// above 0x7F must match exactly.
bool SameName(const std::string& left, const std::string& right) {
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(left[i])) !=
            std::tolower(static_cast<unsigned char>(right[i])))
            return false;
    return true;
}

// Formats with three decimals for the restore summary: 1.5 gives "1.500".
std::string Fixed3(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

} // namespace

CommandRunner::Outcome CommandRunner::Run(const Statement& statement, std::string& database,
                                          TokenWriter& out) {
    if (const auto* restore = std::get_if<RestoreStatement>(&statement))
        return Restore(*restore, out);
    if (std::holds_alternative<ListDatabasesStatement>(statement))
        return ListDatabases(out);
    if (std::holds_alternative<VersionStatement>(statement))
        return Version(out);
    // Any statement not matched above must be a UseStatement; std::get throws bad_variant_access
    // for anything else.
    return Use(std::get<UseStatement>(statement), database, out);
}

std::optional<std::string> CommandRunner::FindDatabase(const std::string& name) const {
    // System names are checked first and return their own spelling, so "MASTER" yields "master"
    // without consulting the folder.
    for (const char* system : systemDatabases)
        if (SameName(name, system))
            return system;
    return m_data.Find(name);
}

CommandRunner::Outcome CommandRunner::Restore(const RestoreStatement& restore, TokenWriter& out) {
    const auto started = std::chrono::steady_clock::now();
    // Writes the specific error, then the terminating message, and returns a doneError outcome.
    auto fail = [&](ServerMessage message) {
        out.Message(message);
        out.Message(RestoreTerminated());
        return Outcome{doneError};
    };
    auto cannotOpen = [&](platform::FileError error) {
        return fail({3201, 2, 16,
                     "Cannot open backup device '" + restore.disk + "'. Operating system error " +
                         WindowsErrorText(error) + "."});
    };

    // A path on no mapped drive is what Windows reports for a missing drive: path not found.
    const auto hostPath = m_drives.HostPath(restore.disk);
    if (!hostPath)
        return cannotOpen({platform::errorPathNotFound});
    // A read yields either the file's bytes or a FileError, and every FileError is reported
    // through cannotOpen.
    const auto read = ReadBackupDevice(*hostPath);
    if (const auto* error = std::get_if<platform::FileError>(&read))
        return cannotOpen(*error);
    const auto decoded = DecodeBackup(std::get<Bytes>(read));
    // A file without the magic is reported as a malformed media family. A truncated, overlong or
    // checksum-failing one is reported as damage.
    if (const auto* defect = std::get_if<BackupDefect>(&decoded)) {
        if (*defect == BackupDefect::NotABackup)
            return fail(
                {3241, 0, 16,
                 "The media family on device '" + restore.disk +
                     "' is incorrectly formed. SQL Server cannot process this media family."});
        return fail({3189, 1, 16, "Damage to the backup set was detected."});
    }
    const BackupImage& backup = std::get<BackupImage>(decoded);

    // System names are checked only after the file decodes, so an unreadable or defective file is
    // reported first even when the target is master.
    for (const char* system : systemDatabases)
        if (SameName(restore.database, system))
            return fail({3108, 1, 16,
                         "The system database '" + std::string(system) +
                             "' cannot be restored on this server."});
    // Restoring over a database that holds another database's data would lose it.
    if (m_data.Find(restore.database) && !SameName(backup.database, restore.database))
        return fail({3154, 4, 16,
                     "The backup set holds a backup of a database other than the existing '" +
                         restore.database + "' database."});

    // Store throws runtime_error when the write fails, and the folder then keeps its previous
    // state. The error's text becomes part of the message.
    try {
        m_data.Store({restore.database, backup.content});
    } catch (const std::runtime_error& error) {
        return fail({3634, 1, 16,
                     "The operating system returned the error '" + std::string(error.what()) +
                         "' while attempting 'RestoreContainer' on '" + restore.database + "'."});
    }

    // Pages are rounded up, plus one. For 10000 bytes, (10000 + 8191) / 8192 = 2, plus 1 gives 3.
    // Empty content gives 1.
    const std::uint64_t dataPages = (backup.content.size() + pageSize - 1) / pageSize + 1;
    out.Message({4035, 1, 0,
                 "Processed " + std::to_string(dataPages) + " pages for database '" +
                     restore.database + "', file '" + restore.database + "' on file 1."});
    out.Message({4035, 1, 0,
                 "Processed " + std::to_string(logPages) + " pages for database '" +
                     restore.database + "', file '" + restore.database + "_log' on file 1."});
    // The time is at least a millisecond, so a very fast restore never divides by zero.
    const double seconds = std::max(
        0.001, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    // Five pages are 40960 bytes; over 0.001 s that is about 39.06 MB/sec.
    const double megabytesPerSecond =
        static_cast<double>((dataPages + logPages) * pageSize) / 1048576.0 / seconds;
    out.Message({3014, 1, 0,
                 "RESTORE DATABASE successfully processed " + std::to_string(dataPages + logPages) +
                     " pages in " + Fixed3(seconds) + " seconds (" + Fixed3(megabytesPerSecond) +
                     " MB/sec)."});
    return {};
}

CommandRunner::Outcome CommandRunner::ListDatabases(TokenWriter& out) const {
    // System databases come first in their fixed order, then the restored ones in the folder's
    // order of folded names.
    std::vector<std::string> names(std::begin(systemDatabases), std::end(systemDatabases));
    for (const std::string& name : m_data.Names())
        names.push_back(name);
    out.Columns({"name"}, 128);
    for (const std::string& name : names)
        out.Row({name});
    // The DONE row count covers every name listed, system ones included: four plus the restored
    // databases.
    return {doneCount, selectCommand, names.size()};
}

CommandRunner::Outcome CommandRunner::Version(TokenWriter& out) const {
    // Writes one unnamed column holding the version text, and DONE reports a single row.
    out.Columns({""}, 300);
    out.Row({m_versionText});
    return {doneCount, selectCommand, 1};
}

CommandRunner::Outcome CommandRunner::Use(const UseStatement& use, std::string& database,
                                          TokenWriter& out) const {
    const auto found = FindDatabase(use.database);
    // A missing database changes nothing: `database` keeps its value.
    if (!found) {
        out.Message({911, 1, 16,
                     "Database '" + use.database +
                         "' does not exist. Make sure that the name is entered correctly."});
        return {doneError};
    }
    // The change carries both the found name and the current one, so it must be written before the
    // assignment below. The stored spelling is used, so "USE MASTER" switches to "master".
    out.EnvChange(EnvChangeType::Database, *found, database);
    out.Message({5701, 1, 0, "Changed database context to '" + *found + "'."});
    database = *found;
    return {};
}

} // namespace engine
