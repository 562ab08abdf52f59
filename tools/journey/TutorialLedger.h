#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RefPointer.h"
#include "game/tutorial/TutorialController.h"

class CProfileParameters;
class JourneyLog;

// What a player saw of the tutorials against what the profile says was shown. Each visit of a
// screen (the map, the shop, a level) counts the tutorials whose window came on screen and the
// "ShownTutorial" keys the game set meanwhile; a key set for a tutorial nobody saw, or a
// tutorial shown again, is a fault.
class TutorialLedger {
public:
    // A visit starts: the keys set so far are known.
    void beginVisit(const CProfileParameters* player);
    // A running tutorial, looked at each frame: counted once its window is on screen.
    void look(GTutorialController* controller);
    // The visit ends: its tutorials on screen must match the keys it set, plus the tutorials
    // that set no key (a level's own).
    void endVisit(const CProfileParameters* player, int32_t keylessTutorials,
                  const std::string& screen, JourneyLog& log);
    // The keys set on the whole way, by their names without "ShownTutorial".
    const std::set<std::string>& shownNames() const { return m_shownNames; }
    // The tutorials seen on screen on the whole way.
    int32_t seenCount() const { return m_seenCount; }

    static std::set<std::string> shownKeys(const CProfileParameters* player);

private:
    std::set<std::string> m_keysBefore;
    std::vector<CRefPointer<GTutorialController>> m_seen;
    std::set<std::string> m_shownNames;
    int32_t m_seenCount = 0;
};
