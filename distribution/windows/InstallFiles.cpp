/*
 * Copies source files to target paths in two passes, so an unreadable source throws before any
 * target is touched. Every source is first read into memory. Then each target's folder is created
 * and the target is replaced atomically, in list order; a failure there leaves earlier targets
 * already replaced.
 */
#include "distribution/windows/InstallFiles.h"

#include "platform/ErrorText.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFileAtomically.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <limits>
#include <shlobj.h>
#include <stdexcept>
#include <vector>

namespace standin {

using platform::FailedCall;
using platform::win32::Narrow;

// Missing parent folders are created too, and a folder that already exists counts as success.
void MakeFolder(const std::wstring& folder) {
    const int result = ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS)
        throw std::runtime_error(FailedCall("SHCreateDirectoryExW", Narrow(folder), result));
}

void InstallFiles(std::initializer_list<FileToInstall> files) {
    std::vector<std::vector<std::uint8_t>> contents;
    for (const FileToInstall& file : files) {
        const std::string source = Narrow(file.source);
        auto content = platform::ReadRegularFile(source, std::numeric_limits<std::size_t>::max());
        if (const auto* error = std::get_if<platform::FileError>(&content))
            throw std::runtime_error(FailedCall("ReadRegularFile", source, error->windowsCode));
        contents.push_back(std::get<std::vector<std::uint8_t>>(std::move(content)));
    }
    // Advances in step with the second loop, which walks the files in the same order as the first
    // loop.
    auto content = contents.begin();
    for (const FileToInstall& file : files) {
        MakeFolder(file.target.substr(0, file.target.find_last_of(L'\\')));
        const std::string target = Narrow(file.target);
        if (!platform::ReplaceFileAtomically(target, {platform::TextOf(*content++)}))
            throw std::runtime_error(
                FailedCall("ReplaceFileAtomically", target, platform::LastError()));
    }
}

} // namespace standin
