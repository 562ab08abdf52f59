/*
 * Holds at most one mini-game play of the level and moves it from due, to open, to rewarded. offer
 * records a client and resource after a random draw, openDue at the level's tick asks the opener
 * for a scene, and reward pays the client once that scene closes; drop or any failed step empties
 * the play. m_play is the state these share: a resource without a scene means the game is due, and
 * a scene means it was opened.
 */
#include "game/level/MiniGameDirector.h"

#include <utility>

#include "engine/scene/SceneNode.h"
#include "game/config/LevelNumbering.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/IMiniGameOpener.h"

GMiniGameDirector::GMiniGameDirector(GGameLevelScene& level) : m_level(level) {}

GMiniGameDirector::~GMiniGameDirector() = default;

void GMiniGameDirector::drop() {
    m_play = Play();
}

int32_t GMiniGameDirector::getGameIndex() const {
    const GLevelConfig* config = m_level.getLevelConfig();
    if (config == nullptr || config->levelIndex < 1)
        return -1;
    // The first act teaches the club; each later act plays the next record of the games.
    return GLevelNumbering::actOf(config->levelIndex) - 1;
}

void GMiniGameDirector::offer(GClientNode& client, GResourceConfig* resource) {
    const bool due = m_play.resource && !m_play.scene;
    // Nothing is drawn unless every guard passes; the draw scales next() by 2 to the power -32, so
    // with a probability of 0.25 the game plays only when next() is below 2 to the power 30.
    if (resource == nullptr || resource->miniGameProbability <= 0 || miniGameOpener == nullptr ||
        due || isOpen() || m_level.hasTutorial() || m_level.getMode() != LevelMode::Played ||
        getGameIndex() < 0)
        return;
    // In [0, 1): a probability of 1 always plays.
    if (double(m_level.getRandom().next()) * 0x1p-32 >= double(resource->miniGameProbability))
        return;
    m_play.client = &client;
    m_play.resource = CRefPointer<GResourceConfig>::share(resource);
}

void GMiniGameDirector::openDue() {
    if (!m_play.resource || m_play.scene)
        return;
    GClientNode* client = m_play.client.get();
    SceneNode* game = nullptr;
    if (client != nullptr && client->getParent() != nullptr &&
        client->getClientState() != GClientNode::kStateLeaving && !m_level.isFinishedPosted() &&
        m_level.isCurrentScene() && miniGameOpener != nullptr)
        game = miniGameOpener->open(m_level, *m_play.resource, getGameIndex(), *client);
    // A client gone or leaving, a finished or hidden level, a missing opener or no scene from it
    // each empty the play without a cue.
    if (game == nullptr) {
        m_play = Play();
        return;
    }
    m_play.scene = CRefPointer<SceneNode>::share(game);
    m_level.playCue(nameOf("MiniGameOpen"), false);
}

bool GMiniGameDirector::isOpen() const {
    return m_play.scene && m_play.scene->getParent() != nullptr;
}

void GMiniGameDirector::reward(const SceneNode& game) {
    if (m_play.scene.get() != &game)
        return;
    // The play is taken out and emptied before any check, so even a game whose client has left
    // leaves no play behind.
    const Play play = std::move(m_play);
    m_play = Play();
    GClientNode* client = play.client.get();
    if (client == nullptr || client->getParent() == nullptr ||
        client->getClientState() == GClientNode::kStateLeaving || miniGameOpener == nullptr)
        return;
    const bool won = miniGameOpener->isWon(game);
    m_level.playCue(nameOf(won ? "MiniGameWon" : "MiniGameLost"), false);
    // A won game pays the resource's miniGameHeartsBoost, and a lost one its
    // miniGameHeartsBoostFail.
    client->addHearts(won ? play.resource->miniGameHeartsBoost
                          : play.resource->miniGameHeartsBoostFail);
}
