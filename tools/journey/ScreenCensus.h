#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class BaseNode;
class JourneyLog;
class ProgramScreens;

// Counts what screens hold. Each arrival at a screen counts the nodes of its tree, which must
// stay within what its first visits held however often the player comes back. A probe leaves
// the screen in front and enters it again a few times, counting after each return the screen's
// nodes and the program's live objects: what one visit starts must end when it is left, so
// the counts after the last return stay within those after the first.
class ScreenCensus {
public:
    // How the player leaves the screen and how it comes back: each false when the way is lost
    // (with the fault told).
    struct Way {
        std::string name;
        std::function<bool()> leave;
        std::function<bool()> back;
    };

    // The screen in front, arrived at a moment ago; the group names visits that hold alike (a
    // screen in one act of the game).
    void arrive(ProgramScreens& screens, const std::string& group, JourneyLog& log);
    // Leaves the screen in front and comes back that many times; false when the way was lost.
    bool probe(ProgramScreens& screens, const Way& way, int32_t returns, JourneyLog& log);

    static int64_t countNodes(const BaseNode& root);

private:
    struct Visits {
        int32_t count = 0;
        // The most nodes the first visits held.
        int64_t bound = 0;
    };

    std::map<std::string, Visits> m_visits;
};
