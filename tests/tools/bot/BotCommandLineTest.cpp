/*
 * Checks BotCommandLine::parse against two tables of argument lists. Accepted lists must yield the
 * expected seeds, strengths and Strong policies. Rejected lists must yield no result and exactly
 * the expected error text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/bot/BotCommandLine.h"

// The bot's command line: the days it asks for, and the reason when it makes no sense.
namespace {

// Clears the error string before parsing, so each check sees only the message this parse wrote.
std::optional<BotCommandLine> parsed(const std::vector<std::string>& arguments,
                                     std::string& error) {
    error.clear();
    return BotCommandLine::parse(arguments, error);
}

TEST(BotCommandLineTest, PlaysTheListedSeedsStrengthsAndPolicies) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<uint32_t> seeds;
        std::vector<BotStrength> strengths;
        std::vector<BotPolicy> policies;
    };
    // Empty arguments give the defaults: seed 1, Good, Hunter. "--seeds 3" counts seeds from 1,
    // giving 1, 2 and 3. With "--seeds 2 --seed-list 7" the list wins, giving just 7.
    const Case cases[] = {
        {{}, {1}, {BotStrength::Good}, {BotPolicy::Hunter}},
        {{"--seeds", "3"}, {1, 2, 3}, {BotStrength::Good}, {BotPolicy::Hunter}},
        {{"--seed-list", "101,202"}, {101, 202}, {BotStrength::Good}, {BotPolicy::Hunter}},
        {{"--seeds", "2", "--seed-list", "7"}, {7}, {BotStrength::Good}, {BotPolicy::Hunter}},
        {{"--strength", "both"},
         {1},
         {BotStrength::Good, BotStrength::Strong},
         {BotPolicy::Hunter}},
        {{"--strength", "newcomer,strong", "--policy", "colour,speed"},
         {1},
         {BotStrength::Newcomer, BotStrength::Strong},
         {BotPolicy::Colour, BotPolicy::Speed}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<BotCommandLine> line = parsed(c.arguments, error);
        ASSERT_TRUE(line.has_value()) << error;
        EXPECT_EQ(line->seeds, c.seeds);
        EXPECT_EQ(line->strengths, c.strengths);
        // The listed policies are expected for Strong, while Good stays at exactly one policy even
        // when two are listed.
        EXPECT_EQ(line->policiesOf(BotStrength::Strong), c.policies);
        EXPECT_EQ(line->policiesOf(BotStrength::Good).size(), 1u);
    }
}

TEST(BotCommandLineTest, SaysWhatItDoesNotTake) {
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    };
    // Every seed-list item must be a nonzero number, so an empty item, a trailing comma, 0 or "x"
    // is rejected. "--seed" is not taken as a short form of "--seeds".
    const Case cases[] = {
        {{"--seed"}, "unknown option: --seed"},
        {{"--frobnicate", "2"}, "unknown option: --frobnicate"},
        {{"--seed-list"}, "missing value: --seed-list"},
        {{"--seed-list", "101,,202"}, "bad value: --seed-list 101,,202"},
        {{"--seed-list", "101,"}, "bad value: --seed-list 101,"},
        {{"--seed-list", "0"}, "bad value: --seed-list 0"},
        {{"--seed-list", "1,x"}, "bad value: --seed-list 1,x"},
        {{"--strength", "good,expert"}, "bad value: --strength good,expert"},
        {{"--policy", "greedy"}, "bad value: --policy greedy"},
        {{"--level", "44"}, "bad value: --level 44"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The expected message also labels a failure of this check.
        EXPECT_FALSE(parsed(c.arguments, error).has_value()) << c.said;
        EXPECT_EQ(error, c.said);
    }
}

} // namespace
