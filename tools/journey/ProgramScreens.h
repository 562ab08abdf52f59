#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Vector3d.h"
#include "engine/scene/SceneNode.h"

class CProfileParameters;
class GameHarness;
class LevelHarness;

// The player's eyes and hands on the program's screens: which screen is in front, the nodes
// below it by their path of names, and the mouse and keyboard of the game's window. Time moves
// in frames of 20 ms.
class ProgramScreens {
public:
    static constexpr uint32_t kFrameMs = 20;
    static constexpr uint32_t kWaitFrameMs = 100;

    explicit ProgramScreens(LevelHarness& harness);

    LevelHarness& harness() const { return m_harness; }
    GameHarness& game() const;
    // The active player, none before the first is made.
    CProfileParameters* player() const;

    SceneNode* current() const;
    // The type name of the screen in front, empty without one.
    std::string currentType() const;
    // The node below the root by its path of names, "Scene/Menu/NextButton"; none when one is
    // missing.
    static BaseNode* below(BaseNode* root, const std::string& path);
    BaseNode* find(const std::string& path) const { return below(current(), path); }

    // One frame of 20 ms, as the level harness plays a day. The scripted window layer's and
    // Direct3D runtime's call logs are cleared after each frame: nobody reads them, and a whole
    // game would grow them without end.
    void frame();
    // Runs the game that many milliseconds in frames of 100 ms, as a slow machine draws them:
    // the game updates in its own steps all the same, and the way between the days costs less.
    void wait(uint32_t ms);
    // Waits up to the time for a screen of the type to be in front.
    bool reach(const std::string& type, uint32_t ms);
    // The same past the logos of a start, each clicked away as it shows.
    bool reachPastLogos(const std::string& type, uint32_t ms);
    // The same in frames of 20 ms, so that it is in front no later than a frame after it came.
    bool reachInFrames(const std::string& type, uint32_t ms);
    // A click on the middle of the node, then a moment for the screen to answer; false, without
    // a click, when the path finds nothing or the node is hidden.
    bool click(const std::string& path);
    // The same click without the moment after it.
    bool press(const std::string& path);
    void clickNode(const BaseNode& node);
    void clickAt(const CVector3d& at);
    // The pointer rests there (the window layer's cursor too, which the shop asks).
    void pointTo(const CVector3d& at);
    void type(const std::u16string& text);

private:
    LevelHarness& m_harness;
};

// Whether the node and every node above it is shown.
bool isShown(const BaseNode& node);
