/*
 * Keeps the setup log's temporary folder in memory. The host hands out MemoryLogFile objects that
 * append into its files map under their name. The files map, the taken set and the writable and
 * spaceLeft flags decide how each create and write turns out.
 */
#include "tests/support/MemoryLogHost.h"

#include <memory>
#include <sstream>

namespace testing_support {
namespace {

class MemoryLogFile : public platform::LogFile {
public:
    MemoryLogFile(MemoryLogHost& host, std::string name) : m_host(host), m_name(std::move(name)) {}
    bool Append(const std::string& bytes) override {
        // An append larger than the space left fails whole: with 10 bytes left, 12 bytes return
        // false and the 10 remain.
        if (m_host.spaceLeft && *m_host.spaceLeft < bytes.size())
            return false;
        if (m_host.spaceLeft)
            *m_host.spaceLeft -= bytes.size();
        m_host.files[m_name] += bytes;
        return true;
    }

private:
    MemoryLogHost& m_host;
    std::string m_name;
};

} // namespace

platform::CreatedLog MemoryLogHost::CreateInTemporaryFolder(const std::string& name) {
    platform::CreatedLog created;
    created.path = "/tmp/" + name;
    // A name already in files or in taken yields Taken with no file. When the folder is not
    // writable, outcome and file keep CreatedLog's defaults.
    if (files.count(name) != 0 || taken.count(name) != 0) {
        created.outcome = platform::CreateOutcome::Taken;
    } else if (writable) {
        created.outcome = platform::CreateOutcome::Created;
        created.file = std::make_unique<MemoryLogFile>(*this, name);
        // The empty entry makes a second create of the same name come back as Taken.
        files[name];
    }
    return created;
}

std::vector<std::string> MemoryLogHost::Lines() const {
    std::vector<std::string> lines;
    // Gives nothing unless exactly one file exists.
    if (files.size() != 1)
        return lines;
    std::istringstream text(files.begin()->second);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

} // namespace testing_support
