#pragma once

#include <cstdint>

class GClientNode;
class GGameLevelScene;
class GResourceConfig;
class SceneNode;

// How the level opens a mini-game: the games' scenes live in a room above the level, which
// registers one opener as miniGameOpener for the program's run.
class IMiniGameOpener {
public:
    // The resource's game opened over the level and started for the client with the
    // configuration index; none when the resource has no game or its scene does not open.
    virtual SceneNode* open(GGameLevelScene& level, const GResourceConfig& resource,
                            int32_t configurationIndex, GClientNode& client) = 0;
    // Whether the player won the game, once it has closed.
    virtual bool isWon(const SceneNode& game) const = 0;

protected:
    ~IMiniGameOpener() = default;
};

// None while no room has registered one: the level then opens no mini-game.
extern IMiniGameOpener* miniGameOpener;
