#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/NameId.h"
#include "tools/bot/BotAction.h"
#include "tools/bot/BotRandom.h"
#include "tools/bot/BotSettings.h"

class GClientNode;
class GGameLevelScene;
class GHeroNode;
class GLocationNode;
class GResourceConfig;
class GSuperPadNode;
class LevelHarness;

// Chooses what the player does next in the level on show, by what a player sees: the lit
// arrow of the super pad, a client's action panel, clients at the check-out, clients asking
// for an item, machines and dirty places waiting for the hero, and the clients waiting to be
// placed. The most urgent comes first; none when there is nothing to do.
class BotPlanner {
public:
    BotPlanner(LevelHarness& harness, const BotSettings& settings, BotRandom& random);

    // What the screen asks for now; it draws nothing, so it may be asked every frame.
    BotAction next();
    // The action as the player then does it: a slip drawn, an arrow noted as answered.
    void commit(BotAction& action);

private:
    BotAction answerSuperPad();
    BotAction answerActionPanel();
    BotAction checkOut();
    BotAction serveItems();
    BotAction procure(GClientNode& client, const GResourceConfig& item);
    BotAction fetchFrom(GLocationNode& source, const GResourceConfig& item);
    BotAction tendLocations();
    BotAction throwAwayUnwanted();
    BotAction startWaiting();
    // The strong player's: two waiting clients swapped, a long chain of check-outs kept.
    BotAction swapClients();
    bool keepsChain() const;
    BotAction placeClient();
    BotAction placePair(GClientNode& head);

    GGameLevelScene& level() const;
    GHeroNode* hero() const;
    // The clients of the level, in the order they stand among the characters.
    std::vector<GClientNode*> clients() const;
    // The waiting heads of groups in the queue, front first.
    std::vector<GClientNode*> queuedClients() const;
    // Locations bought for this level.
    std::vector<GLocationNode*> locations() const;
    bool heroHasRoom() const;
    bool heroCarries(CNameId item) const;
    bool heroHasTaskFor(CNameId target) const;
    bool heroHasTaskAt(const GLocationNode& location) const;
    bool isWanted(CNameId item) const;
    float placementScore(const GClientNode& client, const GLocationNode& location) const;
    float distanceTo(const GClientNode& client, const GLocationNode& location) const;

    LevelHarness& m_harness;
    const BotSettings& m_settings;
    BotRandom& m_random;
    // The super pad arrow answered last: the pad and how many arrows were left.
    const GSuperPadNode* m_answeredPad = nullptr;
    uint32_t m_answeredLeft = 0;
};
