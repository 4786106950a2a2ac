/*
 * Runs the engine from the command line in one of two modes: writing a backup image from a content
 * file, or serving an instance until a stop request arrives. Serving reads the computer name, may
 * replace the listen addresses with that name's addresses, builds the engine, then publishes its
 * pid and bound port in files. Those files are written atomically and removed only after the
 * engine is destroyed, so a watcher never sees them while they are half written or stale.
 */
#include "engine/BackupDevice.h"
#include "engine/BackupImage.h"
#include "engine/Engine.h"
#include "engine/Listening.h"
#include "engine/Options.h"
#include "platform/ErrorText.h"
#include "platform/HostComputerName.h"
#include "platform/HostDrives.h"
#include "platform/HostProcess.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFileAtomically.h"
#include "platform/Sockets.h"
#include "platform/Utf8Path.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

// Readers polling for the file, and a build interrupted while making it, never see it
// half written.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    // Paths go to the platform call as UTF-8, and any failure becomes an exception that main
    // reports as exit code 1.
    const std::string utf8 = platform::Utf8String(path);
    if (!platform::ReplaceFileAtomically(utf8, {bytes}))
        throw std::runtime_error(
            platform::FailedCall("ReplaceFileAtomically", utf8, platform::LastError()));
}

int MakeBackup(const engine::MakeBackupOptions& options) {
    // No larger than the engine reads a backup.
    const auto read =
        platform::ReadRegularFile(platform::Utf8String(options.content), engine::maxBackupSize);
    // Any result other than Bytes, such as a read error or a file over the size limit, is
    // reported, and no output file is written.
    const auto* content = std::get_if<engine::Bytes>(&read);
    if (content == nullptr) {
        std::cerr << "tdsengine: cannot read " << options.content << "\n";
        return 1;
    }
    const engine::Bytes backup = engine::EncodeBackup({options.database, *content});
    WriteWholeFile(options.output, {reinterpret_cast<const char*>(backup.data()), backup.size()});
    return 0;
}

int Serve(engine::ServeOptions options) {
    platform::HoldStopRequests(options.config.dataDirectory);
    // A connection is a descriptor: the engine holds as many as the system lets it.
    platform::RaiseDescriptorLimit();

    const std::optional<std::string> computerName = platform::HostComputerName();
    if (!computerName)
        throw std::runtime_error("this computer has no name: set COMPUTERNAME");
    options.config.computerName = *computerName;
    if (options.listenUnderComputerName)
        options.config.listenAddresses = engine::ComputerNameAddresses(
            *computerName, platform::ResolveComputerName(*computerName));
    auto server = std::make_unique<engine::Engine>(options.config, platform::HostDriveMap());
    // Addresses that could not be bound are reported here, but the engine still runs on the rest.
    for (const std::string& skipped : server->Skipped())
        std::cerr << "tdsengine: not listening on " << skipped << std::endl;
    if (!options.pidFile.empty())
        WriteWholeFile(options.pidFile, std::to_string(platform::CurrentProcessId()) + "\n");
    // Written after the engine is built, so the file holds the port actually bound, including one
    // chosen freely when none was fixed.
    if (!options.portFile.empty())
        WriteWholeFile(options.portFile, std::to_string(server->Port()) + "\n");
    std::string addresses;
    for (const std::string& address : server->Addresses())
        addresses += (addresses.empty() ? "" : ", ") + address;
    std::cerr << "tdsengine: instance " << options.config.computerName << "\\"
              << options.config.instance << " listening on " << addresses << " tcp "
              << server->Port() << ", browser udp " << server->BrowserPort() << std::endl;

    platform::WaitForStopRequest();
    // Ports closed before the files go: whoever waits for the pid file to vanish may start
    // the next engine on the same ports at once.
    server.reset();
    // Removal failures are ignored, including when no pid or port file was asked for and the path
    // is empty.
    std::error_code ignored;
    std::filesystem::remove(options.portFile, ignored);
    std::filesystem::remove(options.pidFile, ignored);
    std::cerr << "tdsengine: stopped" << std::endl;
    return 0;
}

} // namespace

// Exit codes: 2 for a usage error, 1 for a failure, 0 for success.
int main(int argc, char** argv) {
    const auto parsed = engine::ParseOptions(platform::CommandLineArguments(argc, argv));
    if (const auto* error = std::get_if<engine::UsageError>(&parsed)) {
        std::cerr << "tdsengine: " << error->message << "\n"
                  << "usage: tdsengine --instance NAME --login NAME --password TEXT --data DIR "
                     "[--listen ADDRESS|computer-name]\n"
                     "                 [--port N] [--browser-port N] [--port-file FILE] "
                     "[--pid-file FILE]\n"
                     "                 [--login-timeout SECONDS] [--certificate PEM --key PEM]\n"
                     "       tdsengine --make-backup FILE --database NAME --content FILE\n";
        return 2;
    }
    try {
        if (const auto* backup = std::get_if<engine::MakeBackupOptions>(&parsed))
            return MakeBackup(*backup);
        return Serve(std::get<engine::ServeOptions>(parsed));
    } catch (const std::exception& error) {
        std::cerr << "tdsengine: " << error.what() << std::endl;
        return 1;
    }
}
