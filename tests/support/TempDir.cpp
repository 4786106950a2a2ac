/*
 * Manages a throwaway test directory. The constructor claims a newly created folder, Write and
 * Read move raw bytes in and out of it, and the destructor removes it. Before removing, the
 * destructor restores owner rights, so a test that locked entries down does not block the removal.
 */
#include "tests/support/TempDir.h"

#include "platform/Utf8Path.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testing_support {

// A random name, taken only when nothing has it yet: create_directory tells a new directory
// from an existing one, as mkdtemp does, which Windows lacks.
TempDir::TempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    // Up to 100 random names are tried, and construction throws only when every one was already
    // taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("launcher-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory in " + base.string());
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Owner rights are added to the root first and then to every entry beneath it, so that
    // remove_all can enter and delete everything. Every error is ignored, so the destructor never
    // throws.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& relative,
                                     const std::string& bytes) const {
    auto file = m_path / relative;
    // Parents are created as needed, so a relative path such as "a/b/c.txt" works in an empty
    // directory.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + platform::Utf8String(file));
    return file;
}

// A file that cannot be opened gives an empty string rather than an error.
std::string TempDir::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace testing_support
