#pragma once

class CProfileManager;
class SceneManager;

// Tells the player once a run that progress cannot be saved, and why: the cause of the
// profiles' last failed save, in the game's warning box. The box waits for the main menu or a
// day's results, so that no day runs on behind it and no screen takes its button for its own
// question.
class GSaveFailureNotice {
public:
    // Shows the box over the menus' current screen when a save has failed, the box has not
    // been shown yet and that screen is one it may cover.
    void update(const CProfileManager& profiles, SceneManager& menus);

private:
    bool m_shown = false;
};
