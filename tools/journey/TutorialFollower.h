#pragma once

#include <cstdint>

class GGameLevelScene;
class GTutorialController;
class JourneyLog;
class ProgramScreens;

// Answers the tutorial hint on show as a player who reads it does: a click anywhere for a hint
// that waits for one, a click on the control or the list item it names, on the client it asks
// to pick up and on the place it asks to drop her on. A hint that waits for the game to move
// on is left to it. One answer a second at most, as a player reads first.
class TutorialFollower {
public:
    static constexpr uint32_t kReadingMs = 1000;
    // A hint current this long is stuck.
    static constexpr uint32_t kStuckMs = 90000;

    explicit TutorialFollower(ProgramScreens& screens);

    // Called once a frame with the running tutorial and the level it runs on (none on the map
    // and in the shop's own hints). False once the hint has been current too long: the fault
    // is in the log, and the caller skips the tutorial.
    bool step(GTutorialController& controller, GGameLevelScene* level, JourneyLog& log);
    // The hint on show waits for a control, as the shop's last one waits for Continue and the
    // map's for Play.
    static bool waitsForControl(const GTutorialController& controller);

private:
    // The answer to the hint; false when it asks for nothing the player can do.
    bool answer(GTutorialController& controller, GGameLevelScene* level);

    ProgramScreens& m_screens;
    const GTutorialController* m_controller = nullptr;
    int32_t m_hint = -1;
    uint32_t m_hintMs = 0;
    uint32_t m_sinceAnswerMs = 0;
};
