/*
 * Carries out the command actions when their hint begins. Each one first records the level through
 * the base begin. Then, given a level, it acts on the level's arrival queue, a location, client
 * generation, the random generator or clients.
 */
#include "engine/scene/SceneManager.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/tutorial/TutorialActions.h"

// The commands act on the level as their hint is shown; without a level (the map) they do
// nothing.

namespace {

// Linear search of the level's locations by name. It gives null when nothing matches, so a
// misnamed location makes the command do nothing.
GLocationNode* findLocation(const GGameLevelScene& level, CNameId name) {
    for (const CRefPointer<GLocationNode>& location : level.getLocations()) {
        if (location->getName() == name)
            return location.get();
    }
    return nullptr;
}

} // namespace

void GTutorialActionNextClient::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    if (level == nullptr)
        return;
    // AllowNext also calls releaseTutorial, before the arrival queue is armed either way.
    if (allowNext)
        level->releaseTutorial();
    level->getArrivalQueue().arm();
}

void GTutorialActionEnableLocation::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    if (GLocationNode* location = level != nullptr ? findLocation(*level, locationName) : nullptr)
        location->setEnabled(enable);
}

void GTutorialActionInsertClientsQueue::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    if (level == nullptr)
        return;
    const SceneManager* manager = level->getSceneManager();
    // The queue read from the script is spawned with the scene manager's template collection, or
    // with null when the level has no manager.
    level->getArrivalQueue().spawnClients(
        clientsQueue, manager != nullptr ? manager->getTemplateCollection() : nullptr);
}

void GTutorialActionPauseGenerate::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    // Generation is paused here and again on every update, so anything that unpauses it in between
    // is overridden until reset turns it back on.
    if (level != nullptr)
        level->setClientGenerationPaused(true);
}

void GTutorialActionPauseGenerate::update(uint32_t) {
    if (m_level != nullptr)
        m_level->setClientGenerationPaused(true);
}

void GTutorialActionPauseGenerate::reset() {
    if (m_level != nullptr)
        m_level->setClientGenerationPaused(false);
}

void GTutorialActionSetRandom::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    // The script's Seed is stored signed and used as unsigned.
    if (level != nullptr)
        level->getRandom().seed(uint32_t(seed));
}

// A client named twice gets the item twice. The clients are gathered first: an item may send a
// client on, out of its location's slots.
void GTutorialActionGiveItem::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    if (level == nullptr)
        return;
    CArray<CRefPointer<GClientNode>> receivers;
    for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
        for (const GObjectRef<GCharacterNode>& slot : location->getClients()) {
            GClientNode* client = asGClientNode(slot.get());
            for (uint32_t i = 0; client != nullptr && i < names.size(); ++i) {
                if (names[i] == client->getName())
                    receivers.append(CRefPointer<GClientNode>::share(client));
            }
        }
    }
    for (const CRefPointer<GClientNode>& client : receivers)
        client->giveItem(nullptr, item);
}

void GTutorialActionChargeLocation::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    // Recharges the named location; does nothing when no location has that name.
    if (GLocationNode* location = level != nullptr ? findLocation(*level, locationName) : nullptr)
        location->recharge();
}
