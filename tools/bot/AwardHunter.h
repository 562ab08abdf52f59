#pragma once

#include <cstdint>
#include <vector>

#include "tools/bot/BotAction.h"

class GClientNode;
class GGameLevelScene;
class GLocationNode;

// The strong player's eye for the bonuses that ask for a plan, by what the screen shows: two
// clients waiting on each other's places are swapped, a long chain of check-outs is not broken for
// an item that can wait, and a place's colour run is kept going.
class AwardHunter {
public:
    // A placement scored this low waits: it would end a colour run and the client can wait.
    static constexpr float kKeepsRun = -1000.0f;

    explicit AwardHunter(GGameLevelScene& level);

    // The client's hearts as its icons show them: whole hearts and a half.
    static float heartsShown(const GClientNode& client);

    // A client waiting on a place picked up and dropped on the place of another waiting client,
    // when each can be served where the other stands; none when no two fit.
    BotAction swapWaiting(const std::vector<GClientNode*>& clients) const;
    // True while the client, waiting on a place, had better wait there for a client soon done
    // where it is served next and who then wants this place: the two are swapped.
    bool awaitsSwap(const GClientNode& client, const std::vector<GClientNode*>& clients) const;
    // True while handing an item over or cleaning would end a long chain of check-outs and the
    // clients asking for items can still wait.
    bool keepsChain(const std::vector<GClientNode*>& clients) const;
    // What placing the client there adds to or takes from the place's colour run.
    float colourRunScore(const GClientNode& client, const GLocationNode& location) const;
    // The colour keeper's: a client goes only on a place of her colour, or of none, and waits
    // for one while she can; a place of another colour takes her only when she is about to
    // leave or no place of her colour serves what she wishes.
    float colourKeepingScore(const GClientNode& client, const GLocationNode& location) const;

private:
    bool waitsOnPlace(const GClientNode& client) const;
    int32_t queueLength() const;
    // Some client in the queue has the place's colour and could be served there.
    bool canContinueRun(const GLocationNode& location) const;
    // Some client in the queue, no longer happy to wait, could be served there.
    bool isWantedFromQueue(const GLocationNode& location) const;
    // Some place of the client's colour serves what she wishes, free or not.
    bool hasPlaceOfColour(const GClientNode& client) const;

    GGameLevelScene& m_level;
};
