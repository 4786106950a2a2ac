#pragma once

#include <filesystem>

namespace testing_support {

// Puts the process's current directory back, at the end of a scope, to where it was at its
// start: tests change it, and the next test must not start where the last one ended.
class CurrentDirectoryKept {
public:
    CurrentDirectoryKept() : m_directory(std::filesystem::current_path()) {}
    ~CurrentDirectoryKept() {
        std::error_code ignored; // a destructor must not throw; the directory was there
        std::filesystem::current_path(m_directory, ignored);
    }
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

private:
    std::filesystem::path m_directory;
};

} // namespace testing_support
