// Writes each fuzz target's seed corpus, one file per seed in <folder>/<target>/, from the
// tests' fixtures: the engine tests' requests, the profile edit cases, host files and the
// real backup.
//   fuzz_seeds <folder> <zabo.bak>
#include "engine/BackupImage.h"
#include "engine/Browser.h"
#include "engine/Prelogin.h"
#include "engine/Utf16.h"
#include "platform/rules/network/PreLogin.h"
#include "tests/engine/RawTdsClient.h"
#include "tests/engine/RequestSeeds.h"
#include "tests/platform/ProfileCases.h"
#include "tests/support/BrowserDatagram.h"
#include "tests/support/TdsPackets.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Bytes;
using engine::PacketType;
using testing_support::Join;

class Corpus {
public:
    explicit Corpus(const std::filesystem::path& folder) : m_folder(folder) {
        std::filesystem::create_directories(m_folder);
    }
    void Add(const std::string& bytes) {
        std::ofstream out(m_folder / std::to_string(++m_count), std::ios::binary);
        out << bytes;
        if (!out.flush())
            throw std::runtime_error("cannot write a seed in " + m_folder.string());
    }
    void Add(const Bytes& bytes) { Add(std::string(bytes.begin(), bytes.end())); }

private:
    std::filesystem::path m_folder;
    int m_count = 0;
};

Bytes Framed(PacketType type, const Bytes& payload, std::uint8_t status = 0) {
    Bytes bytes = engine::Frame(type, payload, 512);
    bytes[1] |= status; // the first packet's status carries the reset flags
    return bytes;
}

// Client connections: PRELOGIN and LOGIN7, then each request the engine tests send, and a
// few sequences of them.
void SessionSeeds(Corpus corpus) {
    const auto requests = testing_support::RequestSeeds();
    const Bytes login =
        Join({Framed(requests[0].type, requests[0].payload),
              Framed(PacketType::Login7, testing_support::Login7Payload("sa", "tulip"))});
    corpus.Add(login);
    for (const auto& request : requests)
        corpus.Add(Join({login, Framed(request.type, request.payload)}));
    const auto batch = [](const char* sql, std::uint8_t status = 0) {
        return Framed(PacketType::SqlBatch, testing_support::BatchPayload(sql), status);
    };
    const Bytes begin = Framed(PacketType::TransactionManager, [] {
        Bytes tm = testing_support::BatchPayload("");
        tm.insert(tm.end(), {5, 0, 0, 0});
        return tm;
    }());
    corpus.Add(Join({login, batch("RESTORE DATABASE zabo FROM DISK = 'C:\\zabo.bak'"),
                     batch("USE zabo SELECT DB_NAME()")}));
    // The last three: sp_prepexec, sp_executesql, sp_execute of handle 1; then sp_unprepare.
    const auto& prepexec = requests[requests.size() - 3];
    const auto& execute = requests.back();
    corpus.Add(
        Join({login, Framed(prepexec.type, prepexec.payload), Framed(execute.type, execute.payload),
              Framed(PacketType::Rpc,
                     testing_support::RpcPayload(15, {0, 0, 0x26, 4, 4, 1, 0, 0, 0}))}));
    corpus.Add(Join({login, begin, batch("SELECT @@TRANCOUNT", 0x10), batch("SELECT 1", 0x08),
                     Framed(PacketType::Attention, {})}));
    corpus.Add(Join(
        {login, batch("SET FMTONLY ON SELECT name FROM sys.databases"), batch("SELECT 1", 0x02)}));
    // TDS 7.1: no ALL_HEADERS before a batch's text.
    Bytes login71 = testing_support::Login7Payload("sa", "tulip");
    login71[4] = 0x01;
    login71[7] = 0x71;
    corpus.Add(Join({Framed(PacketType::Login7, login71),
                     Framed(PacketType::SqlBatch, engine::Utf8ToUtf16Le("SELECT @@VERSION"))}));
}

void BrowserRequestSeeds(Corpus corpus) {
    for (const std::string& request :
         {std::string("\x02"), std::string("\x03"), std::string("\x04home", 6),
          std::string("\x04HOME"), std::string("\x04other", 7), std::string("\x01")})
        corpus.Add(request);
}

void BrowserResponseSeeds(Corpus corpus) {
    corpus.Add(*engine::BrowserAnswer(std::vector<std::uint8_t>{0x02},
                                      {"VM", "home", "15.0.2000.5", 50123}));
    const std::string two = "ServerName;A;InstanceName;one;tcp;1433;;ServerName;A;InstanceName;"
                            "two;IsClustered;No;np;\\\\A\\pipe\\sql;;";
    corpus.Add(testing_support::BrowserResponse(two));
}

// The engine's answers to a pre-login, and the request itself, which is no answer.
void PreLoginAnswerSeeds(Corpus corpus) {
    for (const engine::Encryption encryption :
         {engine::Encryption::Off, engine::Encryption::NotSupported})
        corpus.Add(Framed(PacketType::TabularResult, engine::PreloginResponse(encryption)));
    corpus.Add(platform::prelogin::Request());
}

void ConnectionStringSeeds(Corpus corpus) {
    for (const char* text :
         {"Provider=SQLOLEDB.1;Password=tulip;Persist Security Info=True;User ID=sa;"
          "Initial Catalog=master;Data Source=ZABO-PC\\home",
          " data source = 127.0.0.1,1433 ;; USER id=sa ; pASSWORD =  tu lip ;",
          "User ID=sa;Password=\"a;b=\"\"c\"\"\";Data Source=' srv ''x'",
          "User ID=sa;Data Source=h\\inst,1500", "User ID=sa;Data Source=h,70000"})
        corpus.Add(std::string(text));
}

// Each edit case of the profile tests, in the target's layout: the edit and encoding, the
// section, key and value with their lengths, the file after its mark.
void ProfileTextSeeds(Corpus corpus) {
    using namespace profile_cases;
    for (const Case& edit : cases) {
        const int encoding = edit.before.starts_with(leMark)   ? 1
                             : edit.before.starts_with(beMark) ? 2
                                                               : 0;
        std::string input(1, static_cast<char>(static_cast<int>(edit.op) + 3 * encoding));
        for (const std::string& field : {edit.section, edit.key, ValueFor(edit.before)})
            input += static_cast<char>(field.size()) + field;
        input += edit.before.substr(encoding == 0 ? 0 : 2);
        corpus.Add(input);
    }
}

// What clients the engine has no room for send: a PRELOGIN, then a LOGIN7; and a batch.
void RefusalReplySeeds(Corpus corpus) {
    const auto requests = testing_support::RequestSeeds();
    const Bytes prelogin = Framed(requests[0].type, requests[0].payload);
    const Bytes login = Framed(PacketType::Login7, testing_support::Login7Payload("sa", "tulip"));
    corpus.Add(prelogin);
    corpus.Add(Join({prelogin, login}));
    corpus.Add(Framed(PacketType::SqlBatch, testing_support::BatchPayload("SELECT 1")));
}

// Host files for the name "setupbox", after the byte choosing ports: as Debian's installer
// writes them, with a stale line, with IPv6 and comments, and without the name.
void ListeningSeeds(Corpus corpus) {
    const std::pair<char, const char*> seeds[] = {
        {0, "127.0.0.1\tlocalhost\n127.0.1.1\tsetupbox\n"},
        {1, "127.0.0.1 localhost\n127.0.1.1 setupbox\n192.0.2.7 setupbox\n"},
        {6, "192.0.2.7 SetupBox # stale\n::1 localhost setupbox\n127.0.0.1 setupbox\n"},
        {2, "127.0.0.1 localhost\n"},
    };
    for (const auto& [choice, hosts] : seeds)
        corpus.Add(choice + std::string(hosts));
}

void BackupImageSeeds(Corpus corpus, const std::filesystem::path& zabo) {
    std::ifstream in(zabo, std::ios::binary);
    const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (real.empty())
        throw std::runtime_error("cannot read " + zabo.string());
    corpus.Add(real);
    corpus.Add(engine::EncodeBackup({"x", {}}));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds <folder> <zabo.bak>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        SessionSeeds(Corpus(folder / "session_fuzz"));
        BrowserRequestSeeds(Corpus(folder / "browser_request_fuzz"));
        BrowserResponseSeeds(Corpus(folder / "browser_response_fuzz"));
        ConnectionStringSeeds(Corpus(folder / "connection_string_fuzz"));
        PreLoginAnswerSeeds(Corpus(folder / "prelogin_answer_fuzz"));
        ProfileTextSeeds(Corpus(folder / "profile_text_fuzz"));
        BackupImageSeeds(Corpus(folder / "backup_image_fuzz"), argv[2]);
        RefusalReplySeeds(Corpus(folder / "refusal_reply_fuzz"));
        ListeningSeeds(Corpus(folder / "listening_fuzz"));
    } catch (const std::exception& error) {
        std::cerr << "fuzz_seeds: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
