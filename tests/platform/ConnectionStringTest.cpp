/*
 * Checks ParseConnectionString on the launcher's key=value connection strings. One parameterised
 * suite compares the user, password, catalog and the data source's host, instance and port that it
 * returns. Another suite checks the exact message of the platform::Exception thrown for each
 * malformed string. Each case carries a name that gtest uses both to print the parameter and to
 * name the test.
 */
#include "platform/rules/ConnectionString.h"

#include "platform/rules/Exception.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::ParseConnectionString;

// One expected parse: an empty text means the setting comes out empty.
struct Parsed {
    const char* name;
    const char* connectionString;
    const char* user;
    const char* password;
    const char* catalog;
    const char* host;
    const char* instance;
    // The parsed port is compared through value_or(0), so 0 stands for a data source given without
    // a port.
    int port; // 0: none
};

// Without this overload, gtest would print the structure as raw bytes; the name alone identifies
// the case.
void PrintTo(const Parsed& c, std::ostream* out) {
    *out << c.name;
}

class ConnectionStringParses : public testing::TestWithParam<Parsed> {};

// All six settings are checked on every case, so a case also proves that the settings it leaves
// out come out empty.
TEST_P(ConnectionStringParses, GivesTheSettings) {
    const Parsed& expected = GetParam();
    const auto settings = ParseConnectionString(expected.connectionString);
    EXPECT_EQ(settings.user, expected.user);
    EXPECT_EQ(settings.password, expected.password);
    EXPECT_EQ(settings.catalog, expected.catalog);
    EXPECT_EQ(settings.dataSource.host, expected.host);
    EXPECT_EQ(settings.dataSource.instance, expected.instance);
    EXPECT_EQ(settings.dataSource.port.value_or(0), expected.port);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringParses,
    testing::Values(
        // The launcher's own string.
        Parsed{"TheLaunchersOwn",
               "Provider=SQLOLEDB.1;Password=tulip;Persist Security Info=True;User ID=sa;"
               "Initial Catalog=master;Data Source=ZABO-PC\\home",
               "sa", "tulip", "master", "ZABO-PC", "home", 0},
        // Any order, any case, blanks around keys and values, empty entries.
        Parsed{"AnyOrderCaseAndBlanks",
               " data source = 127.0.0.1,1433 ;; USER id=sa ; pASSWORD =  tu lip ;", "sa", "tu lip",
               "", "127.0.0.1", "", 1433},
        // Quoted values keep ';', '=' and blanks; the quote is doubled inside.
        Parsed{"QuotedValuesKeepTheirSigns",
               "User ID=sa;Password=\"a;b=\"\"c\"\"\";Data Source=' srv ''x'", "sa", "a;b=\"c\"",
               "", "srv 'x", "", 0},
        Parsed{"AnEmptyQuotedPassword", "User ID=sa;Password='';Data Source=host", "sa", "", "",
               "host", "", 0},
        // The last of repeated keys wins.
        Parsed{"TheLastOfRepeatedKeys", "User ID=a;User ID=b;Data Source=h", "b", "", "", "h", "",
               0},
        // A port given with an instance goes straight to the port.
        Parsed{"APortBesideAnInstance", "User ID=sa;Data Source=h\\inst,1500", "sa", "", "", "h",
               "inst", 1500}),
    [](const auto& info) { return std::string(info.param.name); });

// One rejected string with the whole message its exception must carry.
struct Malformed {
    const char* name;
    const char* connectionString;
    const char* message;
};

void PrintTo(const Malformed& c, std::ostream* out) {
    *out << c.name;
}

class ConnectionStringRejects : public testing::TestWithParam<Malformed> {};

// The call must throw: returning normally fails the case, and an exception of another type escapes
// the catch and fails it too.
TEST_P(ConnectionStringRejects, SaysWhatIsWrong) {
    try {
        ParseConnectionString(GetParam().connectionString);
        FAIL() << "accepted";
    } catch (const platform::Exception& error) {
        // Messages are compared byte for byte as UTF-8 text.
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// A message about a bad entry names it by its position or by its key, never by its value. In
// "Password=se;cret" the stray "cret" is reported as entry 3, so no part of the password reaches
// the message. The ports 0, 65536 and "14x" all get the same range message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringRejects,
    testing::Values(
        // The computer name is empty when its query failed: the data source names nobody.
        Malformed{"NoComputerBeforeTheInstance", "User ID=sa;Data Source=\\home",
                  "数据源“\\home”无效：没有指明计算机"},
        Malformed{"AnEmptyDataSource", "User ID=sa;Data Source=", "数据源“”无效：没有指明计算机"},
        Malformed{"NoInstanceAfterTheBackslash", "User ID=sa;Data Source=host\\",
                  "数据源“host\\”无效：“\\”之后没有实例名"},
        Malformed{"PortZero", "User ID=sa;Data Source=host,0",
                  "数据源“host,0”无效：端口必须是 1 到 65535 之间的数字"},
        Malformed{"PortNotANumber", "User ID=sa;Data Source=host,14x",
                  "数据源“host,14x”无效：端口必须是 1 到 65535 之间的数字"},
        Malformed{"PortAboveTheRange", "User ID=sa;Data Source=host,65536",
                  "数据源“host,65536”无效：端口必须是 1 到 65535 之间的数字"},
        Malformed{"NoDataSource", "User ID=sa", "连接字符串无效：缺少 Data Source"},
        Malformed{"NoUserId", "Data Source=h", "连接字符串无效：缺少 User ID"},
        // A password is never repeated in a message.
        Malformed{"AnEntryWithoutEquals", "User ID=sa;Password=se;cret;Data Source=h",
                  "连接字符串无效：第 3 项没有“=”"},
        Malformed{"AnEntryWithoutKey", "User ID=sa;=x;Data Source=h",
                  "连接字符串无效：第 2 项没有键名"},
        Malformed{"AnUnclosedQuote", "User ID=sa;Password='secret;Data Source=h",
                  "连接字符串无效：“Password”的值缺少结束引号"},
        Malformed{"TextAfterTheClosingQuote", "User ID=sa;Password='se'cret;Data Source=h",
                  "连接字符串无效：“Password”的值在结束引号之后还有文字"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
