#pragma once

#include <cstdint>

#include "engine/core/RefPointer.h"
#include "engine/scene/SceneNode.h"
#include "tools/bot/BotRandom.h"
#include "tools/bot/BotSettings.h"

class GMiniGameBallScene;
class GMiniGameDanceScene;
class GMiniGameDrinkScene;
class GMiniGameRoulScene;
class LevelHarness;

// Plays the mini-game open over the level by what its player sees: the ball of the client's
// colour, the block passing under the marker, the pointer over the green sector, the cup with
// the most coins. A game's first frames are the player's reaction; a slip, drawn once a game,
// loses it.
class MiniGamePlayer {
public:
    MiniGamePlayer(LevelHarness& harness, const BotSettings& settings, BotRandom& random);

    // One frame of the game on show.
    void tick(SceneNode& game);

private:
    void playBalls(GMiniGameBallScene& game);
    void playDance(GMiniGameDanceScene& game);
    void playRoulette(GMiniGameRoulScene& game);
    void playDrink(GMiniGameDrinkScene& game);
    void click(BaseNode& node);

    LevelHarness& m_harness;
    const BotSettings& m_settings;
    BotRandom& m_random;
    CRefPointer<SceneNode> m_game;
    bool m_slips = false;
    uint32_t m_wait = 0;
    bool m_clicked = false;
    // Frames the good player's hand lags behind what it sees in the timed games.
    uint32_t m_lag = 0;
    uint32_t m_seenForFrames = 0;
    // The roulette's pointer a frame ago, none at the start.
    int64_t m_lastAngle = -1;
};
