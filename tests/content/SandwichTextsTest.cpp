#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "content/ContentFiles.h"

using namespace content_files;

// The sandwich counter's rule as the shipped texts state it: the briefing, the tutorial and the
// panel say it in the same words, so that a player never wonders which one is right.
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A text that names a filling or a fruit speaks of the sandwich rule.
bool speaksOfPicks(const std::string& text) {
    const std::string low = lowered(text);
    return low.find("filling") != std::string::npos || low.find("fruit") != std::string::npos;
}

} // namespace

TEST(SandwichTextsTest, EveryTextOfTheFillingsStatesThePanelsRuleInItsWords) {
    const ContentArchive archive;
    const XmlDocument dictionary = archive.xml("strings/Dictionary.xml");
    ASSERT_EQ(dictionary.fault, "");
    std::map<std::string, std::string> texts;
    for (const XmlElement& entry : dictionary.root.children) {
        if (entry.name == "s")
            texts[entry.attribute("n")] = entry.text;
    }
    const std::string rule = texts["SandwichMachine_Picks"];
    ASSERT_FALSE(rule.empty());
    // Where a player first meets the counter: its level's briefing and its tutorial.
    for (const char* key : {"Briefing1.5", "TutorialSandwichMachine1"})
        EXPECT_TRUE(speaksOfPicks(texts[key])) << key << ": " << texts[key];
    for (const auto& [key, text] : texts) {
        if (!speaksOfPicks(text))
            continue;
        EXPECT_NE(text.find(rule), std::string::npos)
            << key << " says \"" << text << "\", not \"" << rule << "\"";
    }
}
