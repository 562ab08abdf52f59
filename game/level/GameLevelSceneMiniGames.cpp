/*
 * Decides when a client's served resource leads to a mini-game, and rewards the outcome.
 * offerMiniGame only records a pending play in m_miniGame. openDueMiniGame opens that play later
 * and stores the opened scene, and rewardMiniGame clears the record and adds hearts to the client.
 * A play whose client is gone, or that fails to open, is dropped.
 */
#include "game/config/LevelNumbering.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/IMiniGameOpener.h"

int32_t GGameLevelScene::getMiniGameIndex() const {
    // Returns -1, meaning no mini-game, when the level has no config or no positive index.
    if (!m_levelConfig || m_levelConfig->levelIndex < 1)
        return -1;
    // The first act teaches the club; each later act plays the next record of the games.
    return GLevelNumbering::actOf(m_levelConfig->levelIndex) - 1;
}

void GGameLevelScene::offerMiniGame(GClientNode& client, GResourceConfig* resource) {
    // A play that is already waiting to open blocks any new offer.
    const bool due = m_miniGame.resource && !m_miniGame.scene;
    if (resource == nullptr || resource->miniGameProbability <= 0 || miniGameOpener == nullptr ||
        due || isMiniGameOpen() || m_tutorial || m_passiveMode != 0 || getMiniGameIndex() < 0)
        return;
    // In [0, 1): a probability of 1 always plays.
    if (double(m_random->next()) * 0x1p-32 >= double(resource->miniGameProbability))
        return;
    // Only the offer is stored; nothing opens until openDueMiniGame runs. Example: with a
    // probability of 0.25, the offer is made when the draw falls below 0.25.
    m_miniGame.client = &client;
    m_miniGame.resource = CRefPointer<GResourceConfig>::share(resource);
}

// Opened from the level's own tick rather than from the client's step that drew it.
void GGameLevelScene::openDueMiniGame() {
    if (!m_miniGame.resource || m_miniGame.scene)
        return;
    GClientNode* client = m_miniGame.client.get();
    SceneNode* game = nullptr;
    if (client != nullptr && client->getParent() != nullptr &&
        client->getClientState() != GClientNode::kStateLeaving && !m_finishedPosted &&
        isCurrentScene() && miniGameOpener != nullptr)
        game = miniGameOpener->open(*this, *m_miniGame.resource, getMiniGameIndex(), *client);
    if (game == nullptr) {
        // A play that can't open is dropped entirely, so a later client can be offered one.
        m_miniGame = MiniGamePlay();
        return;
    }
    m_miniGame.scene = CRefPointer<SceneNode>::share(game);
    playCue(nameOf("MiniGameOpen"), false);
}

bool GGameLevelScene::isMiniGameOpen() const {
    // A scene that has been detached from its parent no longer counts as open.
    return m_miniGame.scene && m_miniGame.scene->getParent() != nullptr;
}

void GGameLevelScene::rewardMiniGame(const SceneNode& game) {
    if (m_miniGame.scene.get() != &game)
        return;
    // The record is cleared before the reward, so a repeated call for the same scene finds no
    // match.
    const MiniGamePlay play = std::move(m_miniGame);
    m_miniGame = MiniGamePlay();
    GClientNode* client = play.client.get();
    if (client == nullptr || client->getParent() == nullptr ||
        client->getClientState() == GClientNode::kStateLeaving || miniGameOpener == nullptr)
        return;
    const bool won = miniGameOpener->isWon(game);
    playCue(nameOf(won ? "MiniGameWon" : "MiniGameLost"), false);
    // A won game adds the resource's boost, and a lost one adds its fail boost.
    client->addHearts(won ? play.resource->miniGameHeartsBoost
                          : play.resource->miniGameHeartsBoostFail);
}
