/*
 * Checks the setup log through an in-memory host. Lines written before Open go nowhere; Open names
 * the file after the title and the start time, and each Write adds one stamped line. The other
 * tests cover the byte-order mark and line ending the host asks for, numbered names on a clash,
 * running without a file, counting lost lines, the size limit, and masking of passwords and given
 * secrets.
 */
#include "platform/log/SetupLog.h"
#include "tests/support/MemoryLogHost.h"

#include <gtest/gtest.h>

using platform::SetupLog;
using testing_support::MemoryLogHost;

namespace {

// Every line written in these tests carries this same stamp, so expected file contents can be
// spelled out exactly.
const std::string stamp = "2026-12-13 21:40:05.123 ";
const std::string fileName = "安装程序 2026-12-13 21-40-05.log";

TEST(SetupLog, WritesAStampedLineForEachEventIntoAFileNamedAfterTitleDateAndTime) {
    MemoryLogHost host;
    SetupLog log(host, {});
    log.Write("before the title: nowhere");
    log.Open("安装程序");
    log.Write("第一件事");
    // Breaks inside one event become " | ", so each event stays on a single line.
    log.Write("two\r\nlines");
    EXPECT_EQ(log.Path(), "/tmp/" + fileName);
    EXPECT_EQ(host.files[fileName], stamp + "第一件事\n" + stamp + "two | lines\n");
}

// Notepad on old Windows shows UTF-8 only after a byte-order mark, and lines only with CRLF.
TEST(SetupLog, BeginsWithAByteOrderMarkWhereTheHostWantsOne) {
    MemoryLogHost host;
    SetupLog log(host, {true, "\r\n"});
    log.Open("安装程序");
    log.Write("中文");
    EXPECT_EQ(host.files[fileName], "\xEF\xBB\xBF" + stamp + "中文\r\n");
}

TEST(SetupLog, NumbersTheNameWhenRunsStartInTheSameSecond) {
    MemoryLogHost host;
    // Both the plain name and "(2)" are taken, so the log moves on to "(3)" and still creates only
    // one file.
    host.taken = {fileName, "安装程序 2026-12-13 21-40-05 (2).log"};
    SetupLog log(host, {});
    log.Open("安装程序");
    log.Write("third");
    EXPECT_EQ(log.Path(), "/tmp/安装程序 2026-12-13 21-40-05 (3).log");
    EXPECT_EQ(host.files.size(), 1u);
}

TEST(SetupLog, WithoutAWritableFolderGoesOnWithoutAFile) {
    MemoryLogHost host;
    host.writable = false;
    SetupLog log(host, {});
    log.Open("安装程序");
    log.Write("lost");
    EXPECT_EQ(log.Path(), "");
    EXPECT_TRUE(host.files.empty());
}

// A full disk loses lines; the next one written says how many.
TEST(SetupLog, SaysOnceInTheNextLineWrittenThatLinesWereLost) {
    MemoryLogHost host;
    SetupLog log(host, {});
    log.Open("t");
    // With no space left, both writes fail; reset removes the limit again.
    host.spaceLeft = 0;
    log.Write("lost 1");
    log.Write("lost 2");
    host.spaceLeft.reset();
    log.Write("kept 1");
    log.Write("kept 2");
    // The loss is reported once, with its count, as its own line before the first line that fits;
    // the line after it carries no note.
    EXPECT_EQ(host.Lines(),
              (std::vector<std::string>{stamp + "2 line(s) of this log could not be written.",
                                        stamp + "kept 1", stamp + "kept 2"}));
}

TEST(SetupLog, StaysUnderItsLimitAndSaysSoInItsLastLine) {
    MemoryLogHost host;
    SetupLog log(host, {});
    log.Open("t");
    for (int press = 0; press < 5000; ++press)
        log.Write("Pressed BitBtn2 “第一步” " + std::to_string(press));
    const std::string& text = host.files.begin()->second;
    EXPECT_LE(text.size(), SetupLog::sizeLimit);
    EXPECT_GT(text.size(), SetupLog::sizeLimit - 200);
    EXPECT_EQ(host.Lines().back(), stamp + "The log stops here: it has reached its limit of 64 KB, "
                                           "and later events are not written.");
}

struct MaskCase {
    const char* name;
    std::string text;
    std::string masked;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.name;
}

class MaskPasswords : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskPasswords, ReplacesEveryPasswordValue) {
    EXPECT_EQ(platform::MaskPasswords(GetParam().text), GetParam().masked);
}

// Values end at ';' or a newline unless they are quoted or braced; a doubled quote or brace stays
// inside the value, and blanks around '=' are kept. Text with no password key followed by '=' is
// left alone.
INSTANTIATE_TEST_SUITE_P(
    SetupLog, MaskPasswords,
    testing::Values(MaskCase{"OleDbPassword", "Provider=SQLOLEDB.1;Password=tulip;User ID=sa",
                             "Provider=SQLOLEDB.1;Password=***;User ID=sa"},
                    MaskCase{"OdbcPwd", "UID=sa;PWD=tulip", "UID=sa;PWD=***"},
                    MaskCase{"DoubleQuotedValue", "password = \"tu;lip\" ;User ID=sa",
                             "password = *** ;User ID=sa"},
                    MaskCase{"SingleQuotedWithDoubledQuote", "Pwd='it''s;x';x=1", "Pwd=***;x=1"},
                    MaskCase{"BracedValue", "PWD={a}}b;c};x", "PWD=***;x"},
                    MaskCase{"UpperCaseBeforeANewLine", "PASSWORD=tulip\nnext line",
                             "PASSWORD=***\nnext line"},
                    MaskCase{"NoPassword", "no password here; Passwords differ",
                             "no password here; Passwords differ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetupLog, ShowsNoSecretItWasToldOf) {
    MemoryLogHost host;
    SetupLog log(host, {});
    log.Open("t");
    // Every occurrence of the secret in later lines is masked, alongside the value after
    // Password=.
    log.AddSecret("tulip");
    log.Write("Login failed for tulip and tulip; Password=other");
    EXPECT_EQ(host.Lines(),
              std::vector<std::string>{stamp + "Login failed for *** and ***; Password=***"});
}

} // namespace
