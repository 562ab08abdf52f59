#pragma once

#include <cstdint>

#include "engine/core/RefPointer.h"
#include "game/config/ResourceConfig.h"
#include "game/level/ObjectLink.h"

class GClientNode;
class GGameLevelScene;
class SceneNode;

// The mini-games of one level. A client that begins a service, or is handed the item it asked
// for, may play the resource's game: drawn with the resource's "MiniGameProbability" on the
// level's generator, opened over the level at its next tick while the day and its clients stand
// still, and rewarded with the resource's hearts for a won or a lost game once it closes. None
// while a tutorial runs, in the first act, while the shop shows the level, or while another
// game is due or open.
class GMiniGameDirector {
public:
    // Made and ended where the client's and the scene's classes are known whole.
    explicit GMiniGameDirector(GGameLevelScene& level);
    ~GMiniGameDirector();

    void offer(GClientNode& client, GResourceConfig* resource);
    // The record of the games' configurations for the level's act; -1 in the first.
    int32_t getGameIndex() const;
    // The game on show over the level; none once it has closed.
    SceneNode* getGame() const { return m_play.scene.get(); }
    bool isOpen() const;
    // The level's tick opens the game that is due, rather than the client's step that drew it.
    void openDue();
    // The game's scene closed: its client gets the hearts of the outcome, unless it left
    // meanwhile.
    void reward(const SceneNode& game);
    // A game due or open goes without a reward.
    void drop();

private:
    // Due until its scene opens, then on show until it closes.
    struct Play {
        GObjectRef<GClientNode> client;
        CRefPointer<GResourceConfig> resource;
        CRefPointer<SceneNode> scene;
    };

    GGameLevelScene& m_level;
    Play m_play;
};
