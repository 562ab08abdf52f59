/*
 * Works out how clients placed next to one another affect each other and keeps that state on the
 * client being affected. On arrival, activateAbilities gets the neighbours from the level's
 * carrier. It settles ability blockers first, then applies place boosts, tecktonik hearts and
 * street-dancer serving multipliers. deactivateAbilities undoes each link from the side of the
 * client that is leaving. Each effect is stored on the receiving client as a list of the clients
 * causing it, with duplicates refused. The location's indicator is shown when a list gains its
 * first entry and hidden when it empties. Talk runs on its own path through applyTalkActions and
 * talkToNeighbours.
 */
#include <algorithm>

#include "engine/core/EngineServices.h"
#include "engine/core/PropertyDataScalars.h"
#include "engine/core/Random.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/ui/SpawnerNode.h"
#include "game/effects/HipHopHeartsNode.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

// What neighbouring clients do to one another: talk that stops or saddens the listeners,
// street dancers that speed them up, place boosts and tecktoniks that send hearts, and blockers
// that cancel the abilities next to them.

namespace {

// Z value given to both keys of the cloud's MoveTo animation, so the cloud keeps one depth while
// it moves.
constexpr float kCloudDepth = 10.0f;
// Hearts that a tecktonik shows flying and then adds to each neighbour it raises.
constexpr float kTecktonikHearts = 5.0f;
// Maximum set on a raised neighbour; a client already at this maximum counts as raised and is
// skipped, so it gets the gift only once.
constexpr int32_t kTecktonikMaxHearts = 6;
// A boost fires unless probability + tolerance is below the draw; with draws in [0, 1), a
// probability of 0.99 or more always fires, and 0.5 fires on any draw up to 0.51.
constexpr float kBoostTolerance = 0.01f;
// The cue plays only when the current factor is at most this: going from 1.0 to 1.5 plays it,
// going from 1.2 to 1.5 raises the factor silently.
constexpr float kStreetDancerCueLevel = 1.01f;

// Lets the list helpers handle plain reference lists and {client, value} entry lists alike.
GClientNode* linked(const GObjectRef<GClientNode>& entry) {
    return entry.get();
}

template <typename Entry>
GClientNode* linked(const Entry& entry) {
    return entry.client.get();
}

// Linear search by pointer identity; returns -1 when the client is not listed.
template <typename Entry>
int32_t indexOf(const CArray<Entry>& list, const GClientNode* client) {
    for (uint32_t i = 0; i < list.size(); ++i) {
        if (linked(list[i]) == client)
            return int32_t(i);
    }
    return -1;
}

// The last entry takes the removed one's place.
template <typename Entry>
void removeFrom(CArray<Entry>& list, const GClientNode* client) {
    // An unlisted client leaves the list unchanged.
    const int32_t index = indexOf(list, client);
    if (index >= 0)
        list.eraseAtUnordered(uint32_t(index));
}

// Returns none for an empty list; otherwise the first value replaces none, so a list holding only
// 0.8 yields 0.8 even when none is 1.0.
template <typename Entry>
float largestValue(const CArray<Entry>& list, float none) {
    float largest = none;
    for (uint32_t i = 0; i < list.size(); ++i)
        largest = i == 0 ? list[i].value : std::max(largest, list[i].value);
    return largest;
}

// A client without a config gives the empty name.
CNameId typeOf(const GClientNode& client) {
    const GClientConfig* config = client.getClientConfig();
    return config != nullptr ? config->name : CNameId();
}

bool canDiscard(const GClientNode& client) {
    const GClientConfig* config = client.getClientConfig();
    return config != nullptr && config->canDiscardNeighboursAbilities;
}

// A client without a config gives 1, which leaves serving speed unchanged.
float servingMulOf(const GClientNode& client) {
    const GClientConfig* config = client.getClientConfig();
    return config != nullptr ? config->neighboursServMul : 1.0f;
}

// First talk action aimed at the neighbour's type, or null when the config is null or has no
// match.
const GTalkAction* findTalkAction(const GClientConfig* config, CNameId neighbour) {
    for (uint32_t i = 0; config != nullptr && i < config->talkActions.size(); ++i) {
        if (config->talkActions[i].client == neighbour)
            return &config->talkActions[i];
    }
    return nullptr;
}

bool listsName(const CArray<CNameId>& names, CNameId name) {
    for (const CNameId listed : names) {
        if (listed == name)
            return true;
    }
    return false;
}

// Matches both ways: either client's type may be name1 while the other's appears in name2. The
// first matching table entry wins.
const GNextClientPlaceBoost* findPlaceBoost(const GLevelConfig* config, CNameId a, CNameId b) {
    const GLevelBonusTables* tables = config != nullptr ? config->bonusTables.get() : nullptr;
    for (uint32_t i = 0; tables != nullptr && i < tables->nextClientPlaceBoosts.size(); ++i) {
        const GNextClientPlaceBoost& boost = tables->nextClientPlaceBoosts[i];
        if ((boost.name1 == a && listsName(boost.name2, b)) ||
            (boost.name1 == b && listsName(boost.name2, a)))
            return &boost;
    }
    return nullptr;
}

// In [0, 1) from the engine's twister.
float drawChance() {
    return CEngineServices::instance()->getRandom()->nextFloatInRangeMt(0, 1);
}

// The cloud flies from the talker to the listener when its "MoveTo" opens with a key-frame
// action of two keys.
void aimCloud(const BaseNode& cloud, CVector3d from) {
    const NodeState* moveTo = cloud.findState(nameOf("MoveTo"));
    KeyFrame* frames = moveTo != nullptr ? asKeyFrame(moveTo->getAnimator(0)) : nullptr;
    if (frames == nullptr || frames->getKeys().size() != 2)
        return;
    CArray<KeyFrameKey>& keys = frames->getKeys();
    if (keys[0].values.size() == 0 || keys[1].values.size() == 0)
        return;
    // The start key is the talker's offset from the listener and the end key is the origin; the
    // cloud is a child of the listener, so it ends on the listener.
    keys[0].values[0] = makeVector3dProperty(CVector3d(from.x, from.y, kCloudDepth));
    keys[1].values[0] = makeVector3dProperty(CVector3d(0, 0, kCloudDepth));
}

} // namespace

// Talk

bool GClientNode::isType(const char* name) const {
    return typeOf(*this) == nameOf(name);
}

// Ability visuals are switched only at the location whose config is named DancePad1.
bool GClientNode::standsAtDancePad() const {
    const GLocationNode* location = getLocation();
    return location != nullptr && location->getConfig() != nullptr &&
           location->getConfig()->name == nameOf("DancePad1");
}

// A talksWaitTime of -1 disables talk. Otherwise the client must have spent that long in its
// current state, must not be talking already, and must have no blockers.
bool GClientNode::canStartTalk() const {
    const GLocationNode* location = getLocation();
    return m_clientConfig && m_clientConfig->talksWaitTime != -1 && location != nullptr &&
           location->getConfig() != nullptr && m_clientStateTime >= m_clientConfig->talksWaitTime &&
           !m_talking && m_abilityBlockers.size() == 0;
}

// Only the visuals depend on the dance pad; callers change m_talking whether or not the node
// changes.
void GClientNode::setAbilityState(BaseNode* node, const char* state) {
    if (node != nullptr && standsAtDancePad())
        node->setChildrenState(nameOf(state), nullptr);
}

void GClientNode::showWaverAbility() {
    m_talking = true;
    setAbilityState(m_waverAbilityNode.get(), "AbilityActive");
}

void GClientNode::hideWaverAbility() {
    m_talking = false;
    setAbilityState(m_waverAbilityNode.get(), "AbilityInactive");
}

void GClientNode::showAbilityBlocker() {
    setAbilityState(m_abilityBlockerNode.get(), "AbilityActive");
}

// A blocked client that tries to start just drops its talking flag and reaches no one. Stopping
// always runs, so links made earlier are undone.
void GClientNode::applyTalkActions(bool start) {
    if (start && m_abilityBlockers.size() != 0) {
        m_talking = false;
        return;
    }
    talkToNeighbours(start);
}

// For each neighbour that is not leaving, the talker's action for that neighbour's type decides
// the effect. It can stop the neighbour, register this client as a talker with seconds per heart,
// or both. reached is set only when starting, so the WaverAction cue plays only when a start
// reached someone.
void GClientNode::talkToNeighbours(bool start) {
    GGameLevelScene* level = getLevel();
    if (level == nullptr)
        return;
    // Holds a shared reference to itself while neighbours' methods run.
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    bool reached = false;
    for (GClientNode* neighbour : level->getCarrier().getNeighbourClients(*this)) {
        if (neighbour->getClientState() == kStateLeaving)
            continue;
        const GTalkAction* action = findTalkAction(m_clientConfig.get(), typeOf(*neighbour));
        if (action != nullptr && action->stop) {
            // Starting appends only when absent, so a repeated start from applyStreetDancers does
            // not list the talker twice.
            if (!start)
                removeFrom(neighbour->m_stoppers, this);
            else if (indexOf(neighbour->m_stoppers, this) < 0)
                neighbour->m_stoppers.append(this);
            reached = reached || start;
        }
        if (action != nullptr && action->secondsPerHeart != 0) {
            if (start)
                neighbour->addTalker(this, action->secondsPerHeart);
            else
                neighbour->removeTalker(this);
            reached = reached || start;
        }
        // Neighbours that have a stop or heart action never take the Cwalk branch.
        if (action != nullptr && (action->stop || action->secondsPerHeart != 0))
            continue;
        // The CwalkAction cue plays on both start and stop.
        if (neighbour->isType("Cwalk")) {
            playCue(nameOf("CwalkAction"), true);
            if (neighbour->m_cwalkAbilityNode)
                neighbour->m_cwalkAbilityNode->setChildrenState(
                    nameOf(start ? "AbilityActive" : "AbilityInactive"), nullptr);
        }
    }
    updateWishIcons(false);
    if (reached)
        playCue(nameOf("WaverAction"), true);
}

// Null and repeated talkers are ignored. Only the first talker brings the cloud and the Waver
// indicator. The rate kept is the largest: talkers with 3 and then 5 leave 5.
void GClientNode::addTalker(GClientNode* talker, float secondsPerHeart) {
    if (talker == nullptr || indexOf(m_talkers, talker) >= 0)
        return;
    m_talkers.append({talker, secondsPerHeart});
    m_talkSecondsPerHeart = std::max(m_talkSecondsPerHeart, secondsPerHeart);
    if (m_talkers.size() != 1)
        return;
    receiveCloudEffect(*talker);
    if (GLocationNode* location = getLocation())
        location->showIndicator(nameOf("Waver"));
}

// A list emptied meanwhile (the client moved on) also ends the cloud and the indicator.
void GClientNode::removeTalker(GClientNode* talker) {
    removeFrom(m_talkers, talker);
    // Recomputed from the talkers left, giving 0 when none remain.
    m_talkSecondsPerHeart = largestValue(m_talkers, 0.0f);
    if (m_talkers.size() != 0)
        return;
    if (m_cloudEffect)
        m_cloudEffect->setChildrenState(nameOf("SelfDestruct"), nullptr);
    // Released so that a later first talker can clone a fresh cloud, since receiveCloudEffect
    // returns early while one is held.
    m_cloudEffect = nullptr;
    if (GLocationNode* location = getLocation())
        location->hideIndicator(nameOf("Waver"));
}

void GClientNode::receiveCloudEffect(GClientNode& talker) {
    const BaseNode* model = talker.m_waverAbilityNode
                                ? talker.m_waverAbilityNode->findChild(nameOf("CloudEffect"), 1)
                                : nullptr;
    // A cloud still here stays the only one.
    if (model == nullptr || m_cloudEffect)
        return;
    // The clone's parent is the listener, which is why aimCloud uses offsets relative to it.
    const CRefPointer<BaseNode> cloud = model->clone(this, getSceneManager());
    const CVector3d& from = talker.getPosition();
    const CVector3d& to = getPosition();
    aimCloud(*cloud, CVector3d(from.x - to.x, from.y - to.y, 0));
    cloud->setState(nameOf("MoveTo"), nullptr, CNameId());
    // Turns on the talker's waver node directly, whether or not the talker stands at the dance
    // pad.
    talker.m_waverAbilityNode->setChildrenState(nameOf("AbilityActive"), nullptr);
    m_cloudEffect = cloud;
}

// Street dancers, senders and blockers

void GClientNode::addStreetDancer(GClientNode* dancer, float multiplier) {
    // Null and repeated dancers are ignored. The factor is only ever raised here; lowering happens
    // when a dancer is removed.
    if (dancer == nullptr || indexOf(m_streetDancers, dancer) >= 0)
        return;
    m_streetDancers.append({dancer, multiplier});
    if (multiplier > m_neighbourServingMul) {
        if (m_neighbourServingMul <= kStreetDancerCueLevel && multiplier > 1.0f)
            playCue(nameOf("StreetDancerAction"), true);
        m_neighbourServingMul = multiplier;
    }
    if (m_streetDancers.size() == 1) {
        if (GLocationNode* location = getLocation())
            location->showIndicator(nameOf("StreetDancer"));
    }
}

void GClientNode::removeStreetDancer(GClientNode* dancer) {
    removeFrom(m_streetDancers, dancer);
    // Falls back to 1.0 once no dancer is left.
    m_neighbourServingMul = largestValue(m_streetDancers, 1.0f);
    if (m_streetDancers.size() != 0)
        return;
    if (GLocationNode* location = getLocation())
        location->hideIndicator(nameOf("StreetDancer"));
}

// True only when the sender was newly listed.
bool GClientNode::addHipHop(GClientNode* sender) {
    return addSender(m_hipHopSenders, sender, "HipHop");
}

void GClientNode::removeHipHop(GClientNode* sender) {
    removeSender(m_hipHopSenders, sender, "HipHop");
}

bool GClientNode::addTecktonik(GClientNode* sender) {
    return addSender(m_tecktonikSenders, sender, "Tecktonik");
}

// The sixth heart stays.
void GClientNode::removeTecktonik(GClientNode* sender) {
    removeSender(m_tecktonikSenders, sender, "Tecktonik");
}

// The location shows the indicator while the list has senders.
bool GClientNode::addSender(CArray<GObjectRef<GClientNode>>& senders, GClientNode* sender,
                            const char* indicator) {
    // Returns false for a null or already listed sender.
    if (sender == nullptr || indexOf(senders, sender) >= 0)
        return false;
    senders.append(sender);
    GLocationNode* location = getLocation();
    if (senders.size() == 1 && location != nullptr)
        location->showIndicator(nameOf(indicator));
    return true;
}

void GClientNode::removeSender(CArray<GObjectRef<GClientNode>>& senders, GClientNode* sender,
                               const char* indicator) {
    removeFrom(senders, sender);
    GLocationNode* location = getLocation();
    if (senders.size() == 0 && location != nullptr)
        location->hideIndicator(nameOf(indicator));
}

// Returns true only for the first blocker, which is when abilities get deactivated. A later
// blocker is still listed but returns false, so activateAbilities treats it as not newly blocking.
bool GClientNode::addAbilityBlocker(GClientNode* blocker) {
    if (blocker == nullptr || indexOf(m_abilityBlockers, blocker) >= 0)
        return false;
    m_abilityBlockers.append(blocker);
    if (m_abilityBlockers.size() != 1)
        return false;
    deactivateAbilities();
    return true;
}

void GClientNode::removeAbilityBlocker(GClientNode* blocker) {
    removeFrom(m_abilityBlockers, blocker);
    // When the last blocker goes, a refresh restores street-dancer factors and restarts the
    // ability node.
    if (m_abilityBlockers.size() == 0)
        applyStreetDancers(true);
}

// Arrival and departure

void GClientNode::activateAbilities() {
    // Works only at the dance pad. Blockers are settled first because the place boosts, tecktonik
    // and street dancers below all check m_abilityBlockers.
    GGameLevelScene* level = getLevel();
    if (level == nullptr || !standsAtDancePad())
        return;
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    const CArray<GClientNode*> neighbours = level->getCarrier().getNeighbourClients(*this);
    bool blocking = false;
    // A discarding client tries to block every neighbour. Any other client is blocked by the first
    // discarding neighbour that newly blocks it, and the search stops there.
    if (canDiscard(*this)) {
        for (GClientNode* neighbour : neighbours) {
            if (neighbour->addAbilityBlocker(this)) {
                neighbour->showAbilityBlocker();
                blocking = true;
            }
        }
        // The arriving blocker shows its own blocker visual only when it newly blocked at least
        // one neighbour.
        if (blocking)
            showAbilityBlocker();
    } else {
        for (GClientNode* neighbour : neighbours) {
            if (canDiscard(*neighbour) && addAbilityBlocker(neighbour)) {
                neighbour->showAbilityBlocker();
                showAbilityBlocker();
                blocking = true;
                break;
            }
        }
    }
    if (blocking)
        playCue(nameOf("UrbanDancerAction"), true);
    applyPlaceBoosts(neighbours);
    applyTecktonik(neighbours);
    applyStreetDancers(false);
}

// Each neighbour gets its own draw. first is the client whose type is name1, and this client when
// both types match it. first gets hearts1 and second gets hearts2, but hearts2 only when second
// has room.
void GClientNode::applyPlaceBoosts(const CArray<GClientNode*>& neighbours) {
    bool sent = false;
    for (GClientNode* neighbour : neighbours) {
        // A blocked HipHop neighbour neither gives nor takes a place boost.
        if (neighbour->isType("HipHop") && neighbour->m_abilityBlockers.size() != 0)
            continue;
        const GNextClientPlaceBoost* boost =
            findPlaceBoost(getLevel()->getLevelConfig(), typeOf(*this), typeOf(*neighbour));
        // A probability of 0 never fires, even though the tolerance would let small draws through.
        if (boost == nullptr || boost->probability == 0 ||
            boost->probability + kBoostTolerance < drawChance())
            continue;
        GClientNode& first = typeOf(*this) == boost->name1 ? *this : *neighbour;
        GClientNode& second = &first == this ? *neighbour : *this;
        if (&first == this && boost->hearts1 > 0)
            addHearts(boost->hearts1);
        if (boost->hearts2 > 0 && second.hasRoomForHearts()) {
            // Sent before the hearts are added, because sendHearts picks the icon for the target's
            // hearts plus the amount.
            first.sendHearts(second, boost->hearts2);
            second.addHipHop(&first);
            second.addHearts(boost->hearts2);
            sent = true;
        }
        if (&first != this && boost->hearts1 > 0)
            first.addHearts(boost->hearts1);
    }
    if (sent)
        playCue(nameOf("HipHopAction"), true);
}

// The flying hearts only show the gift; the hearts themselves are added here.
void GClientNode::applyTecktonik(const CArray<GClientNode*>& neighbours) {
    // A client that is not a tecktonik takes the gift from the first unblocked tecktonik neighbour
    // only. A tecktonik gives to every neighbour that is not a tecktonik and not yet raised,
    // unless it is blocked itself.
    if (!isType("Tecktonik")) {
        if (m_maxHearts == kTecktonikMaxHearts)
            return;
        for (GClientNode* neighbour : neighbours) {
            if (neighbour->m_abilityBlockers.size() != 0 || !neighbour->isType("Tecktonik"))
                continue;
            // The maximum is raised before the hearts are added, and the flying hearts are sent
            // before that for the icon reason given in sendHearts.
            setMaxHearts(kTecktonikMaxHearts);
            neighbour->sendHearts(*this, kTecktonikHearts);
            addTecktonik(neighbour);
            addHearts(kTecktonikHearts);
            playCue(nameOf("TecktonikAction"), true);
            return;
        }
        return;
    }
    if (m_abilityBlockers.size() != 0)
        return;
    bool raised = false;
    for (GClientNode* neighbour : neighbours) {
        if (neighbour->isType("Tecktonik") || neighbour->m_maxHearts == kTecktonikMaxHearts)
            continue;
        neighbour->setMaxHearts(kTecktonikMaxHearts);
        sendHearts(*neighbour, kTecktonikHearts);
        neighbour->addTecktonik(this);
        neighbour->addHearts(kTecktonikHearts);
        raised = true;
    }
    if (raised)
        playCue(nameOf("TecktonikAction"), true);
}

// The factor starts from the street dancers still listed, so that a refresh after a blocker
// has gone keeps the boost of a neighbour that stayed.
void GClientNode::applyStreetDancers(bool refreshOnly) {
    // With refreshOnly, as after the last blocker leaves, talk and dancer pickup are skipped. A
    // dancer still pushes its factor onto its unblocked-for neighbours in both modes.
    GGameLevelScene* level = getLevel();
    if (level == nullptr)
        return;
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    m_neighbourServingMul = largestValue(m_streetDancers, 1.0f);
    const bool streetDancer = isType("StreetDancer");
    for (GClientNode* neighbour : level->getCarrier().getNeighbourClients(*this)) {
        // A talking neighbour re-runs its talk so it also reaches the newcomer; lists and talkers
        // refuse duplicates. A blocked one just stops talking.
        if (!refreshOnly && neighbour->m_talking) {
            if (neighbour->m_abilityBlockers.size() != 0)
                neighbour->m_talking = false;
            else
                neighbour->talkToNeighbours(true);
        }
        if (streetDancer) {
            if (m_abilityBlockers.size() == 0 && !neighbour->isType("StreetDancer"))
                neighbour->addStreetDancer(this, servingMulOf(*this));
        } else if (!refreshOnly && neighbour->getClientState() != kStateLeaving &&
                   neighbour->isType("StreetDancer") && neighbour->m_abilityBlockers.size() == 0) {
            addStreetDancer(neighbour, servingMulOf(*neighbour));
        }
    }
    // Abilities restart only when unblocked and standing at a configured location.
    if (m_abilityBlockers.size() == 0 && m_abilityNode && getLocation() != nullptr &&
        getLocation()->getConfig() != nullptr) {
        restartAbilitySpawners();
        m_abilityNode->setChildrenState(nameOf("AbilityActive"), nullptr);
    }
}

// Fresh clones start spawning anew; the walk goes over a copy, as the children change.
void GClientNode::restartAbilitySpawners() {
    BaseNode& ability = *m_abilityNode;
    // The references held in the copy keep each child alive while it is removed.
    CArray<CRefPointer<BaseNode>> children;
    for (uint32_t i = 0; i < ability.getChildCount(); ++i)
        children.append(CRefPointer<BaseNode>::share(ability.getChild(i)));
    for (const CRefPointer<BaseNode>& child : children) {
        if (!child->isKindOf(SpawnerNode::kTypeId))
            continue;
        // The clone goes under the ability node and the original spawner is removed.
        child->clone(&ability, getSceneManager());
        ability.removeChild(child.get());
    }
}

// Talk is stopped first so that neighbours drop this client as stopper and talker. Then this
// client is removed from neighbour lists by its own type, taking only one of street dancer,
// hip-hop or tecktonik. Its blocker links are removed too if it can discard. Without a level the
// neighbour list is empty.
void GClientNode::deactivateAbilities() {
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    if (m_clientConfig && m_clientConfig->talksWaitTime != -1 && m_talking) {
        hideWaverAbility();
        applyTalkActions(false);
    }
    GGameLevelScene* level = getLevel();
    const CArray<GClientNode*> neighbours =
        level != nullptr ? level->getCarrier().getNeighbourClients(*this) : CArray<GClientNode*>();
    for (GClientNode* neighbour : neighbours) {
        if (isType("StreetDancer"))
            neighbour->removeStreetDancer(this);
        else if (isType("HipHop"))
            neighbour->removeHipHop(this);
        else if (isType("Tecktonik"))
            neighbour->removeTecktonik(this);
        if (canDiscard(*this))
            neighbour->removeAbilityBlocker(this);
    }
    if (m_abilityNode && getLocation() != nullptr && getLocation()->getConfig() != nullptr)
        m_abilityNode->setChildrenState(nameOf("AbilityInactive"), nullptr);
}

// Puts every received list and factor back to neutral values; m_abilityBlockers is left as it is.
void GClientNode::clearNeighbourLists() {
    m_stoppers = {};
    m_talkers = {};
    m_streetDancers = {};
    m_hipHopSenders = {};
    m_tecktonikSenders = {};
    m_talkSecondsPerHeart = 0;
    m_neighbourServingMul = 1.0f;
}

// Hearts on the way

void GClientNode::sendHearts(GClientNode& target, float amount) {
    // Visual only: it takes the heart object nearest the target's x from this client's Hearts
    // child and flies it to the icon the target's hearts will reach. If any piece is missing it
    // does nothing.
    BaseNode* found = m_abilityNode ? m_abilityNode->findChild(nameOf("Hearts"), 1) : nullptr;
    BaseNode* icon = target.getHeartIcon(target.getHearts() + amount);
    GGameLevelScene* level = getLevel();
    if (found == nullptr || !found->isKindOf(GHipHopHeartsNode::kTypeId) || icon == nullptr ||
        level == nullptr || level->getEffectsHolder() == nullptr)
        return;
    CVector2d velocity;
    const CRefPointer<BaseNode> heart = static_cast<GHipHopHeartsNode*>(found)->detachNearestObject(
        target.getPosition().x, velocity);
    // The heart starts with an offset of (40, -80) toward a target on the right, or (-40, -80)
    // otherwise.
    const float side = target.getPosition().x > getPosition().x ? 40 : -40;
    level->flyHeart(heart, target, *icon, CVector2d(side, -80));
}
