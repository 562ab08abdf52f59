#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "headless/game/level/LevelHarness.h"
#include "tools/bot/BotCommandLine.h"
#include "tools/bot/LevelBot.h"

namespace {

// Prints the day's report; false when the level did not load.
bool playDay(LevelHarness& harness, const BotSettings& settings, int32_t level, int32_t difficulty,
             FILE* reports) {
    LevelBot bot(harness, settings);
    const std::optional<DayReport> day = bot.playDay(level, difficulty);
    if (!day) {
        std::fprintf(stderr, "velmora-bot: level %d (difficulty %d) did not load\n", level,
                     difficulty);
        return false;
    }
    std::fprintf(reports, "%s\n", day->toJson().c_str());
    std::fflush(reports);
    return true;
}

} // namespace

// Plays the asked days in one started game and prints each day's report as a line of JSON.
// Standard output carries the reports alone: whatever else the game writes there goes to the
// error stream.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (BotCommandLine::asksForHelp(arguments)) {
        std::fputs(BotCommandLine::usage(), stdout);
        return 0;
    }
    std::string error;
    const std::optional<BotCommandLine> line = BotCommandLine::parse(arguments, error);
    if (!line) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), BotCommandLine::usage());
        return 2;
    }
    std::fflush(stdout);
    FILE* reports = fdopen(dup(STDOUT_FILENO), "w");
    if (reports == nullptr || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("velmora-bot");
        return 2;
    }
    // No sound card is needed to play.
    setenv("ALSOFT_DRIVERS", "null", 0);
    LevelHarness harness;
    if (!harness.start()) {
        const std::string& problem = harness.game.folderProblem();
        std::fprintf(stderr, "velmora-bot: the game did not start%s%s\n",
                     problem.empty() ? "" : ": ", problem.c_str());
        return 1;
    }
    int status = 0;
    for (const int32_t level : line->levels) {
        for (const int32_t difficulty : line->difficulties) {
            for (const BotStrength strength : line->strengths) {
                for (const BotPolicy policy : line->policiesOf(strength)) {
                    for (const uint32_t seed : line->seeds) {
                        const BotSettings settings{strength, seed, line->log, line->inLevelScreen,
                                                   policy};
                        if (!playDay(harness, settings, level, difficulty, reports))
                            status = 1;
                    }
                }
            }
        }
    }
    harness.stop();
    std::fclose(reports);
    return status;
}
