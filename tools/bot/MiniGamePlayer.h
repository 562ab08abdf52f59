#pragma once

#include <cstdint>

#include "engine/core/RefPointer.h"
#include "engine/scene/SceneNode.h"
#include "tools/bot/BotActor.h"
#include "tools/bot/BotRandom.h"
#include "tools/bot/BotSettings.h"

class GMiniGameBallScene;
class GMiniGameDanceScene;
class GMiniGameDrinkScene;
class GMiniGameRoulScene;
class LevelHarness;

// Plays the mini-game open over the level by what its player sees, with a person's hand: the
// game is noticed a reaction time after it opens, and each button is clicked after the
// pointer's travel to it. The ball of the client's colour and the cup with the most coins are
// found by sight (a careless pick, drawn once a game, takes a wrong one). In the timed games the
// player aims at the moment the marker is in the middle of a block or the pointer in the middle
// of the green, at least a hand's lag ahead, and clicks off that moment by a person's spread.
class MiniGamePlayer {
public:
    MiniGamePlayer(LevelHarness& harness, const BotSettings& settings, BotRandom& random,
                   BotActor& hand);

    // One frame of the game on show.
    void tick(SceneNode& game);

private:
    void playBalls(GMiniGameBallScene& game);
    void playDance(GMiniGameDanceScene& game);
    void playRoulette(GMiniGameRoulScene& game);
    void playDrink(GMiniGameDrinkScene& game);
    // The pointer sets off for the node, and clicks it once there.
    void reachFor(BaseNode& node);
    // The click on the game, that many frames from now (at least the next), as aimed at
    // frames from now.
    void clickAt(SceneNode& game, double aimedFrames);
    uint32_t reactionFrames();
    uint32_t lagFrames();

    LevelHarness& m_harness;
    const BotSettings& m_settings;
    BotRandom& m_random;
    BotActor& m_hand;
    CRefPointer<SceneNode> m_game;
    bool m_slips = false;
    uint32_t m_wait = 0;
    // The node clicked once the wait is over; none while the player looks.
    CRefPointer<BaseNode> m_pending;
    // The roulette's pointer a frame ago, none at the start.
    int64_t m_lastAngle = -1;
};
