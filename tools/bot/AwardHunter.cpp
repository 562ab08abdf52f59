#include "tools/bot/AwardHunter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/String.h"
#include "game/config/ClientWishList.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

namespace {

// A chain this long is worth a short wait of the clients asking for items.
constexpr int32_t kChainWorthKeeping = 2;
// How long a client asking for an item may wait for each link of the chain, and the hearts it
// must keep meanwhile.
constexpr int32_t kItemWaitMsPerLink = 5000;
constexpr float kHeartsToWaitForItem = 2.0f;
// A client who would end a place's colour run waits while it has more hearts than this; a
// longer run is worth a longer wait.
constexpr float kHeartsToWaitForColour = 4.5f;
constexpr float kHeartsPerRunLength = 0.5f;
constexpr float kFewestHeartsToWait = 3.0f;
// A client waiting on a place also blocks it, so it waits only while this happy and while no
// client in the queue with fewer hearts than the second could take the place.
constexpr float kHeartsToWaitOnPlace = 3.5f;
constexpr float kHeartsQueueWaits = 3.5f;
// A client waits on its place for a swap only while this happy, and for a service about to end.
constexpr float kHeartsToWaitForSwap = 3.0f;
constexpr float kSwapWaitMs = 10000.0f;

bool offers(const GLocationNode& location, CNameId name) {
    for (const LocationResource& resource : location.getResources()) {
        if (name != CNameId() && resource.name == name)
            return true;
    }
    return false;
}

// Whether the client, once its present service is done, wants one the location offers: one
// of the other open parts of its wish, whose icons show when the client is pointed at. What it
// wishes after that the screen does not show.
bool wantsNextAt(const GClientNode& client, const GLocationNode& location) {
    const GClientWishList* current = client.getCurrentWish();
    const GClientWishList* chosen = client.getChosenLeaf();
    if (current == nullptr)
        return false;
    for (const CRefPointer<GClientWishList>& leaf : current->getChildren()) {
        if (leaf.get() != chosen && leaf->name != CNameId() && offers(location, leaf->name))
            return true;
    }
    return false;
}

// The time left of the client's service as a player reckons it: the progress pie shown over a
// client pointed at, read to an eighth, against the time the service has run.
float serviceLeftMs(const GClientNode& client, const GClientWishList& leaf) {
    const float total = float(client.getTotalStaffServeTime() + client.getTotalSelfServeTime());
    if (total <= 0 || leaf.orderTime <= 0)
        return total;
    const float eighths = std::max(1.0f, std::floor(leaf.orderTime / total * 8.0f));
    return leaf.orderTime * (8.0f - eighths) / eighths;
}

} // namespace

AwardHunter::AwardHunter(GGameLevelScene& level) : m_level(level) {}

float AwardHunter::heartsShown(const GClientNode& client) {
    const float hearts = client.getHearts();
    const float full = std::floor(hearts + 0.5f);
    return std::ceil(hearts - 0.001f) > full ? full + 0.5f : full;
}

bool AwardHunter::waitsOnPlace(const GClientNode& client) const {
    const GLocationNode* at = client.getLocation();
    if (at == nullptr || at->getConfig() == nullptr ||
        client.getClientState() != GClientNode::kStateWaiting ||
        client.getParentLinker() != nullptr || client.getFollower() != nullptr)
        return false;
    const auto& slots = m_level.getQueueSlots();
    return std::none_of(slots.begin(), slots.end(),
                        [at](const auto& slot) { return slot.get() == at; });
}

BotAction AwardHunter::swapWaiting(const std::vector<GClientNode*>& clients) const {
    for (GClientNode* held : clients) {
        if (!waitsOnPlace(*held))
            continue;
        for (GClientNode* other : clients) {
            GLocationNode* target = other->getLocation();
            if (other == held || !waitsOnPlace(*other) || target == held->getLocation() ||
                !held->canBeServedAt(*target) || !other->canBeServedAt(*held->getLocation()))
                continue;
            return BotAction::move(held, target, "swap two clients");
        }
    }
    return {};
}

bool AwardHunter::keepsChain(const std::vector<GClientNode*>& clients) const {
    if (m_level.getMoneyLedger().getChainType() != CNameId(CString("CheckOut")) ||
        m_level.getMoneyLedger().getChainSize() < kChainWorthKeeping)
        return false;
    // Only a client still being served can check out next.
    const bool more = std::any_of(clients.begin(), clients.end(), [](const GClientNode* client) {
        const int32_t state = client->getClientState();
        return state >= GClientNode::kStateWaitingForStart && state <= GClientNode::kStatePaused;
    });
    if (!more)
        return false;
    for (const GClientNode* client : clients) {
        const int32_t state = client->getClientState();
        if ((state == GClientNode::kStateWantsItem || state == GClientNode::kStateItemComing) &&
            (client->getClientStateTime() >
                 kItemWaitMsPerLink * m_level.getMoneyLedger().getChainSize() ||
             heartsShown(*client) < kHeartsToWaitForItem))
            return false;
    }
    return true;
}

float AwardHunter::colourRunScore(const GClientNode& client, const GLocationNode& location) const {
    const int32_t colour = location.getColor();
    const int32_t run = location.getColorMatchCount();
    if (colour != 0 && colour == client.getColor())
        return 10.0f + 3.0f * float(run);
    const float hearts = heartsShown(client);
    const bool canWait =
        hearts >= std::max(kFewestHeartsToWait,
                           kHeartsToWaitForColour - kHeartsPerRunLength * float(run)) &&
        (!waitsOnPlace(client) ||
         (hearts >= kHeartsToWaitOnPlace && !isWantedFromQueue(*client.getLocation())));
    // Not while the queue overflows with friends who came together, and only for a run that
    // a client in the queue can go on with.
    const bool roomy = queueLength() <= int32_t(m_level.getQueueSlots().size());
    if (run >= 1 && canWait && roomy && canContinueRun(location))
        return kKeepsRun;
    return run >= 2 ? -2.0f * float(run) : 0.0f;
}

int32_t AwardHunter::queueLength() const {
    int32_t waiting = 0;
    for (const CRefPointer<GLocationNode>& slot : m_level.getQueueSlots())
        waiting += int32_t(slot->getClients().size());
    return waiting;
}

bool AwardHunter::awaitsSwap(const GClientNode& client,
                             const std::vector<GClientNode*>& clients) const {
    const GLocationNode* at = client.getLocation();
    if (!waitsOnPlace(client) || heartsShown(client) < kHeartsToWaitForSwap)
        return false;
    for (const GClientNode* other : clients) {
        const GLocationNode* there = other->getLocation();
        const int32_t state = other->getClientState();
        const GClientWishList* leaf = other->getChosenLeaf();
        if (other == &client || there == nullptr || there == at || leaf == nullptr ||
            (state != GClientNode::kStateSelfServing &&
             state != GClientNode::kStateServedByStaff) ||
            !client.canBeServedAt(*there))
            continue;
        if (wantsNextAt(*other, *at) && serviceLeftMs(*other, *leaf) < kSwapWaitMs)
            return true;
    }
    return false;
}

bool AwardHunter::canContinueRun(const GLocationNode& location) const {
    for (const CRefPointer<GLocationNode>& slot : m_level.getQueueSlots()) {
        for (const GObjectRef<GCharacterNode>& entry : slot->getClients()) {
            const GClientNode* queued = asGClientNode(entry.get());
            if (queued != nullptr && queued->getColor() == location.getColor() &&
                queued->canBeServedAt(location))
                return true;
        }
    }
    return false;
}

bool AwardHunter::isWantedFromQueue(const GLocationNode& location) const {
    for (const CRefPointer<GLocationNode>& slot : m_level.getQueueSlots()) {
        for (const GObjectRef<GCharacterNode>& entry : slot->getClients()) {
            const GClientNode* queued = asGClientNode(entry.get());
            if (queued != nullptr && heartsShown(*queued) < kHeartsQueueWaits &&
                queued->canBeServedAt(location))
                return true;
        }
    }
    return false;
}
