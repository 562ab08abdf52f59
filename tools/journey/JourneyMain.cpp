#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/bot/BotCommandLine.h"
#include "tools/journey/Journey.h"
#include "tools/journey/JourneyCommandLine.h"

// A new player's whole way through the game on each difficulty asked for, as the program runs
// it; prints each fault found and the figures, and ends with 1 when there was a fault. Standard
// output carries the journey's own lines alone: what the game writes there goes to the error
// stream.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (BotCommandLine::asksForHelp(arguments)) {
        std::fputs(journeyUsage(), stdout);
        return 0;
    }
    std::string error;
    const std::optional<JourneySettings> settings = parseJourneyCommandLine(arguments, error);
    if (!settings) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), journeyUsage());
        return 2;
    }
    std::fflush(stdout);
    FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    if (out == nullptr || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("velmora-journey");
        return 2;
    }
    // No sound card is needed to play.
    setenv("ALSOFT_DRIVERS", "null", 0);
    JourneyFigures figures;
    for (const int32_t difficulty : settings->difficulties) {
        Journey journey(*settings, difficulty);
        journey.run(figures);
        for (const JourneyLog::Fault& fault : journey.log().faults())
            std::fprintf(out, "fault: %s [%s]: %s\n", fault.step.c_str(), fault.screen.c_str(),
                         fault.what.c_str());
        std::fflush(out);
    }
    for (const std::string& shop : figures.shops)
        std::fprintf(out, "shop %s\n", shop.c_str());
    std::fprintf(out,
                 "journey: %.0f s, %d levels, %d days by the bot, %d purchases, %d mini-games in "
                 "the program (%d in the harness on %d of the same days), %d faults\n",
                 figures.seconds, figures.levels, figures.botDays, figures.purchases,
                 figures.miniGames, figures.harnessMiniGames, figures.comparedDays, figures.faults);
    std::fclose(out);
    return figures.faults == 0 ? 0 : 1;
}
