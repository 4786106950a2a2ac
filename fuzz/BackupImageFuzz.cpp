// The backup reader given any file: a file it accepts is exactly the writing of what it read,
// and what it writes it reads back whole, however the file is cut short.
#include "engine/BackupImage.h"

#include <cstdlib>
#include <iostream>

namespace {

using engine::BackupDefect;
using engine::BackupImage;
using engine::Bytes;

[[noreturn]] void Fail(const char* what) {
    std::cerr << "backup_image_fuzz: " << what << "\n";
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const auto decoded = engine::DecodeBackup(file);
    if (const auto* image = std::get_if<BackupImage>(&decoded)) {
        const Bytes again = engine::EncodeBackup(*image);
        if (!std::equal(again.begin(), again.end(), file.begin(), file.end()))
            Fail("an accepted file that is not the writing of what was read");
    }

    // The input as a database: a name of the first byte's length (at least one byte), then
    // the content.
    if (size < 2)
        return 0;
    const std::size_t nameSize = std::min<std::size_t>(1 + data[0] % 64, size - 1);
    const BackupImage image{std::string(data + 1, data + 1 + nameSize),
                            Bytes(data + 1 + nameSize, data + size)};
    const Bytes written = engine::EncodeBackup(image);
    const auto read = engine::DecodeBackup(written);
    const auto* back = std::get_if<BackupImage>(&read);
    if (!back || back->database != image.database || back->content != image.content)
        Fail("a written backup that does not read back whole");
    const std::size_t cut = data[0] % written.size();
    const auto truncated = engine::DecodeBackup(std::span(written).first(cut));
    if (!std::holds_alternative<BackupDefect>(truncated))
        Fail("a backup cut short that is read as whole");
    return 0;
}
