#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "io/DataReader.h"
#include "io/DataWriter.h"
#include "io/KeyedSettings.h"
#include "support/InFolder.h"

namespace zyt {
namespace {

TEST(KeyedSettings, ReadsKeysAndValues) {
    struct Case {
        const char* text;
        KeyedSettings expected;
    };
    // clang-format off
    const Case cases[] = {
        {"a=1\r\nb=two words\r\n", {{"a", "1"}, {"b", "two words"}}},
        {"a=1\nno setting here\n=x\nc=\n", {{"a", "1"}, {"c", ""}}},
        {"k=v=w", {{"k", "v=w"}}},  // the key ends at the first '='
        {"", {}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(parseKeyedSettings(c.text), c.expected) << c.text;
    // Keys with the separator or a line break inside come back whole.
    const KeyedSettings odd = {{escapeKey("a=b%c\nd"), "1"}};
    EXPECT_EQ(parseKeyedSettings(keyedSettingsText(odd)), odd);
    EXPECT_EQ(escapeKey("a=b%c\nd"), "a%3Db%25c%0Ad");
}

struct KeyedFileTest : test::InFolder {};

TEST_F(KeyedFileTest, UpdatesKeepOtherKeys) {
    updateKeyedSettings("zyt-keys.ini", {{"a", "1"}, {"b", "2"}});
    std::string text = test::readFile("zyt-keys.ini");
    EXPECT_EQ(text, "a=1\r\nb=2\r\n");
    // A key of a later version survives; nothing removes a key.
    std::ofstream("zyt-keys.ini", std::ios::app) << "later.key=x\r\n";
    updateKeyedSettings("zyt-keys.ini", {{"a", "3"}, {"b", std::nullopt}});
    EXPECT_EQ(test::readFile("zyt-keys.ini"), "a=3\r\nlater.key=x\r\n");
    // Nothing to change writes nothing.
    updateKeyedSettings("absent.ini", {{"gone", std::nullopt}});
    EXPECT_FALSE(test::exists("absent.ini"));
}

// The standard of a saved data file comes back when it is opened; a file
// without one, or files that disagree, leave it unknown.
TEST_F(KeyedFileTest, TheTimeStandardTravelsWithTheDataFile) {
    dir.write("night.dat", "2458203.3 1\r\n2458203.4 2\r\n");
    dir.write("other.dat", "2458203.35 5\r\n");
    CollectingReporter rep;
    auto s = std::make_unique<State>();
    ASSERT_TRUE(openCommand(*s, rep, {"night.dat"}));
    EXPECT_EQ(s->timing.standard, TimeStandard::Unknown);
    s->timing.standard = TimeStandard::BjdTdb;
    saveDataAs(*s, rep, std::string("bjd.dat"));
    EXPECT_EQ(test::readFile("zyt-keys.ini"), "timeStandard:bjd.dat=BJD_TDB\r\n");

    auto fresh = std::make_unique<State>();
    ASSERT_TRUE(openCommand(*fresh, rep, {"bjd.dat"}));
    EXPECT_EQ(fresh->timing.standard, TimeStandard::BjdTdb);
    ASSERT_TRUE(openCommand(*fresh, rep, {"night.dat"}));
    EXPECT_EQ(fresh->timing.standard, TimeStandard::Unknown);
    ASSERT_TRUE(openCommand(*fresh, rep, {"bjd.dat", "other.dat"}));
    EXPECT_EQ(fresh->timing.standard, TimeStandard::Unknown);

    // Saving times of no known standard drops what was stored for the name.
    saveDataAs(*fresh, rep, std::string("bjd.dat"));
    EXPECT_EQ(test::readFile("zyt-keys.ini"), "");
    EXPECT_TRUE(rep.messages.empty());
}

}  // namespace
}  // namespace zyt
