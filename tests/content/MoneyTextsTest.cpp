#include <cstdint>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "content/ContentFiles.h"
#include "engine/core/EngineServices.h"
#include "game/config/MoneyText.h"

using namespace content_files;

// Money as a player reads it, with the shipped dictionary: a loss has its minus before the
// dollar ("-$10", never "$-10") and thousands are grouped, in the fixed figures of the texts as
// in the figures the screens fill in.
namespace {

class MoneyTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CDictionary& dictionary = *CEngineServices::instance()->getDictionary();
        CRefPointer<IInputFile> file = archive.open("strings/Dictionary.xml");
        ASSERT_TRUE(file);
        CRefPointer<CXmlTextReader> reader(new CXmlTextReader(file.get()));
        ASSERT_TRUE(dictionary.readXml(reader.get()));
        // As the game reads it at its start.
        const CStringW delimiter = dictionary.expandKeys(u"%ThousandsDelimiter%");
        ASSERT_EQ(delimiter.length(), 1u);
        thousandsDelimiter = delimiter.c_str()[0];
    }

    const ContentArchive archive;
};

// Every screen's figure (the display, the results, the goals, the shop's prices) and every
// flying notice (over the room, over a purchase) is made by the two helpers; the texts' own
// amounts are grouped, with no sign after a dollar, and none fills an amount in after a dollar
// but "MoneyDollar", through the helpers.
TEST_F(MoneyTextsTest, MoneyReadsWithTheSignBeforeTheDollarAndTheThousandsGrouped) {
    struct Case {
        int32_t amount;
        const char* figure;
        const char* notice;
    };
    const Case cases[] = {
        {-10, "-$10", "-$10"},
        {-2250, "-$2,250", "-$2,250"},
        {0, "$0", "$0"},
        {1, "$1", "+ $1"},
        {999, "$999", "+ $999"},
        {12500, "$12,500", "+ $12,500"},
        {INT32_MAX, "$2,147,483,647", "+ $2,147,483,647"},
        {INT32_MIN, "-$2,147,483,648", "-$2,147,483,648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(narrow(formatMoneyText(c.amount)), c.figure) << c.amount;
        EXPECT_EQ(narrow(formatMoneyChangeText(c.amount)), c.notice) << c.amount;
    }

    const XmlDocument dictionary = archive.xml("strings/Dictionary.xml");
    ASSERT_EQ(dictionary.fault, "");
    const std::regex signAfter(R"(\$\s*[-+])");
    const std::regex ungrouped(R"(\$\s*\d{4})");
    const std::regex filledIn(R"(\$\s*#p)");
    int32_t money = 0;
    for (const XmlElement& entry : dictionary.root.children) {
        const std::string key = entry.attribute("n");
        const std::string& text = entry.text;
        money += text.find('$') != std::string::npos ? 1 : 0;
        EXPECT_FALSE(std::regex_search(text, signAfter)) << key << ": " << text;
        EXPECT_FALSE(std::regex_search(text, ungrouped)) << key << ": " << text;
        EXPECT_FALSE(key != "MoneyDollar" && std::regex_search(text, filledIn))
            << key << ": " << text;
    }
    EXPECT_GT(money, 6) << "the awards' amounts and the money marker";
}

} // namespace
