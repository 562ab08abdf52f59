#pragma once

#include "game/level/IMiniGameOpener.h"

// Opens the game of a resource over the level. Which game a resource plays follows from what
// the game is: the dance game's timing on the dance pads ("Dance"), the ball game's ball of
// the client's colour at the fitness places ("Fitness"), the roulette's spin on the massage
// table ("Massage"), and the drink game's cups with the drinks handed over ("Water", "Drink");
// a resource derived from another plays that one's game. Others play none.
//
// A game is won by the player who makes no mistake: the ball game without a wrong ball, the
// dance game and the roulette on a hit, the drink game on the best cup.
class GMiniGameOpener : public IMiniGameOpener {
public:
    static constexpr const char16_t* kBallScene = u"scenes/MiniGameBallScene.qscn";
    static constexpr const char16_t* kDanceScene = u"scenes/MiniGameDanceScene.qscn";
    static constexpr const char16_t* kDrinkScene = u"scenes/MiniGameDrinkScene.qscn";
    static constexpr const char16_t* kRoulScene = u"scenes/MiniGameRoulScene.qscn";

    // None for a resource without a game.
    static const char16_t* sceneOf(const GResourceConfig& resource);

    SceneNode* open(GGameLevelScene& level, const GResourceConfig& resource,
                    int32_t configurationIndex, GClientNode& client) override;
    bool isWon(const SceneNode& game) const override;
};
