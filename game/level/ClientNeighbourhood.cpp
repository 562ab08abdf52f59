/*
 * Keeps each client's record of what its neighbours do to it, and pushes this client's own effects
 * into the neighbours' records. Every effect is paired bookkeeping: the acting client calls the
 * other's GClientNeighbourhood (reached through of()), which appends a weak Link to one of its
 * lists, checked by indexOf so each neighbour is listed once, and shows a location indicator on
 * the first entry. Removal erases the link and hides the indicator once the list is empty.
 * activateAbilities runs blockers, place boosts, tecktonik and street dancers in that order, and
 * deactivateAbilities withdraws this client's entries from every neighbour.
 */
#include "game/level/ClientNeighbourhood.h"

#include <algorithm>

#include "engine/core/EngineServices.h"
#include "engine/core/PropertyDataScalars.h"
#include "engine/core/Random.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/NodeState.h"
#include "engine/ui/SpawnerNode.h"
#include "game/config/ClientConfig.h"
#include "game/config/LevelConfig.h"
#include "game/effects/HipHopHeartsNode.h"
#include "game/level/IClientNeighbour.h"
#include "game/level/LocationNode.h"
#include "game/level/ObjectNode.h"

namespace {

// The z given to both keys of the cloud's flight, whatever the talker's and listener's own depths.
constexpr float kCloudDepth = 10.0f;
// The hearts a tecktonik gives. The receiver's maximum becomes kTecktonikMaxHearts, and a maximum
// already at that value marks a client as raised, so it gets no second gift.
constexpr float kTecktonikHearts = 5.0f;
constexpr int32_t kTecktonikMaxHearts = 6;
constexpr float kBoostTolerance = 0.01f;
// The cue plays only while the current factor is at most this level, so the first raise above the
// neutral 1 plays it; a later raise from 1.5 to 2 is silent.
constexpr float kStreetDancerCueLevel = 1.01f;

// Compares each entry's get(), which reads none once the neighbour's object is gone, so such an
// entry never matches a live client. Returns -1 when the client isn't listed.
template <typename Entry>
int32_t indexOf(const CArray<Entry>& list, const IClientNeighbour* client) {
    for (uint32_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == client)
            return int32_t(i);
    }
    return -1;
}

// The last entry takes the removed one's place.
template <typename Entry>
void removeFrom(CArray<Entry>& list, const IClientNeighbour* client) {
    // Nothing changes when the client isn't listed.
    const int32_t index = indexOf(list, client);
    if (index >= 0)
        list.eraseAtUnordered(uint32_t(index));
}

// Returns none for an empty list; otherwise the first entry replaces none, so a list holding only
// 0.5 yields 0.5 even when none is 1. Values 2 and 3 yield 3.
template <typename Entry>
float largestValue(const CArray<Entry>& list, float none) {
    float largest = none;
    for (uint32_t i = 0; i < list.size(); ++i)
        largest = i == 0 ? list[i].value : std::max(largest, list[i].value);
    return largest;
}

// A client without a config gets the empty name, which matches no named type.
CNameId typeOf(const IClientNeighbour& client) {
    const GClientConfig* config = client.getClientConfig();
    return config != nullptr ? config->name : CNameId();
}

bool isOfType(const IClientNeighbour& client, const char* name) {
    return typeOf(client) == nameOf(name);
}

// Without a config a client can't discard, has a factor of 1 and doesn't talk; a talksWaitTime of
// -1 marks a non-talker.
bool canDiscard(const IClientNeighbour& client) {
    const GClientConfig* config = client.getClientConfig();
    return config != nullptr && config->canDiscardNeighboursAbilities;
}

float servingMulOf(const IClientNeighbour& client) {
    const GClientConfig* config = client.getClientConfig();
    return config != nullptr ? config->neighboursServMul : 1.0f;
}

bool talks(const IClientNeighbour& client) {
    const GClientConfig* config = client.getClientConfig();
    return config != nullptr && config->talksWaitTime != -1;
}

// A location without a config doesn't count as a place to stand.
bool standsAtConfiguredLocation(const IClientNeighbour& client) {
    const GLocationNode* location = client.getLocation();
    return location != nullptr && location->getConfig() != nullptr;
}

// The first talk action of the given config that names the neighbour's type; none for no config or
// no match.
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

// A boost matches the pair in either order: with name1 A and name2 {B, C}, the pair (C, A) matches
// through the second test. The first matching boost wins; no level config or no tables gives none.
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
    // Nothing changes unless "MoveTo" starts with key frames of exactly two keys, each holding a
    // value. The start key takes the talker's offset from the listener, and the end key the
    // origin.
    const NodeState* moveTo = cloud.findState(nameOf("MoveTo"));
    KeyFrame* frames = moveTo != nullptr ? asKeyFrame(moveTo->getAnimator(0)) : nullptr;
    if (frames == nullptr || frames->getKeys().size() != 2)
        return;
    CArray<KeyFrameKey>& keys = frames->getKeys();
    if (keys[0].values.size() == 0 || keys[1].values.size() == 0)
        return;
    keys[0].values[0] = makeVector3dProperty(CVector3d(from.x, from.y, kCloudDepth));
    keys[1].values[0] = makeVector3dProperty(CVector3d(0, 0, kCloudDepth));
}

// Talks, blockers and boosts reach neighbours that may let go of the client meanwhile.
CRefPointer<GObjectNode> keepAlive(IClientNeighbour& client) {
    // Shares a strong reference on the client's own object, held for the length of the calling
    // method.
    return CRefPointer<GObjectNode>::share(&client.getObject());
}

GClientNeighbourhood& of(IClientNeighbour& client) {
    return client.getNeighbourhood();
}

} // namespace

// Pairs the weak object reference with the raw interface pointer; the link's get() gives the
// client only while the object lives.
GClientNeighbourhood::Link GClientNeighbourhood::linkTo(IClientNeighbour& client) {
    return Link{&client.getObject(), &client};
}

// The two arrays run in parallel: names[i] fills abilities[i]. A missing child leaves its pointer
// empty and gets no templates event; a later call replaces the nodes bound before.
void GClientNeighbourhood::bindAbilities(TemplateCollectionNode* templates) {
    CRefPointer<BaseNode>* abilities[] = {&m_abilityNode, &m_waverAbilityNode,
                                          &m_abilityBlockerNode, &m_cwalkAbilityNode};
    const char* const names[] = {"Ability", "WaverAbility", "AbilityBlocker", "CWalkAbility"};
    for (uint32_t i = 0; i < 4; ++i) {
        *abilities[i] =
            CRefPointer<BaseNode>::share(m_client.getObject().findChild(nameOf(names[i]), 1));
        if (*abilities[i])
            (*abilities[i])
                ->OnEvent(*CRefPointer<CEvent>(new CEventNodeTemplatesChanged(templates)));
    }
}

// Talk

bool GClientNeighbourhood::isType(const char* name) const {
    return isOfType(m_client, name);
}

// Only a configured location named "DancePad1" counts.
bool GClientNeighbourhood::standsAtDancePad() const {
    const GLocationNode* location = m_client.getLocation();
    return location != nullptr && location->getConfig() != nullptr &&
           location->getConfig()->name == nameOf("DancePad1");
}

// talks() is false without a config, so the config is non-null by the time talksWaitTime is read.
// With a wait of 3 seconds, a client 2.5 seconds into its state doesn't start yet.
bool GClientNeighbourhood::canStartTalk() const {
    const GClientConfig* config = m_client.getClientConfig();
    return talks(m_client) && standsAtConfiguredLocation(m_client) &&
           m_client.getClientStateTime() >= config->talksWaitTime && !m_talking &&
           m_abilityBlockers.size() == 0;
}

// The m_talking test in canStartTalk makes repeated calls start the talk only once.
void GClientNeighbourhood::talkWhenDue() {
    if (!canStartTalk())
        return;
    showWaverAbility();
    talkToNeighbours(true);
}

// The stop path of applyTalkActions never returns early, so the talk is always withdrawn here.
void GClientNeighbourhood::stopTalking() {
    if (!talks(m_client) || !m_talking)
        return;
    hideWaverAbility();
    applyTalkActions(false);
}

// The state changes only on a dance pad and only when the node exists; callers set m_talking
// whatever happens here.
void GClientNeighbourhood::setAbilityState(BaseNode* node, const char* state) {
    if (node != nullptr && standsAtDancePad())
        node->setChildrenState(nameOf(state), nullptr);
}

void GClientNeighbourhood::showWaverAbility() {
    m_talking = true;
    setAbilityState(m_waverAbilityNode.get(), "AbilityActive");
}

void GClientNeighbourhood::hideWaverAbility() {
    m_talking = false;
    setAbilityState(m_waverAbilityNode.get(), "AbilityInactive");
}

void GClientNeighbourhood::showAbilityBlocker() {
    setAbilityState(m_abilityBlockerNode.get(), "AbilityActive");
}

// A blocked start clears the flag without reaching any neighbour; canStartTalk then keeps the talk
// from restarting while a blocker remains.
void GClientNeighbourhood::applyTalkActions(bool start) {
    if (start && m_abilityBlockers.size() != 0) {
        m_talking = false;
        return;
    }
    talkToNeighbours(start);
}

// For each neighbour that isn't leaving, this client's talk action for the neighbour's type
// decides the effect: a stop action lists this client among the neighbour's stoppers, and seconds
// per heart list it as a talker. Only a start sets reached, so the waver cue plays once after the
// loop and never on a stop.
void GClientNeighbourhood::talkToNeighbours(bool start) {
    const CRefPointer<GObjectNode> self = keepAlive(m_client);
    bool reached = false;
    for (IClientNeighbour* neighbour : m_client.getNeighbours()) {
        if (neighbour->isLeaving())
            continue;
        GClientNeighbourhood& other = of(*neighbour);
        const GTalkAction* action = findTalkAction(m_client.getClientConfig(), typeOf(*neighbour));
        if (action != nullptr && action->stop) {
            if (!start)
                removeFrom(other.m_stoppers, &m_client);
            else if (indexOf(other.m_stoppers, &m_client) < 0)
                other.m_stoppers.append(linkTo(m_client));
            reached = reached || start;
        }
        if (action != nullptr && action->secondsPerHeart != 0) {
            if (start)
                other.addTalker(m_client, action->secondsPerHeart);
            else
                other.removeTalker(m_client);
            reached = reached || start;
        }
        // A neighbour reached by a stop or a talker action gets no c-walk handling.
        if (action != nullptr && (action->stop || action->secondsPerHeart != 0))
            continue;
        // A c-walk neighbour without such an action plays the cue on both start and stop, and its
        // c-walk sign follows the talk.
        if (isOfType(*neighbour, "Cwalk")) {
            m_client.playCue(nameOf("CwalkAction"), true);
            if (other.m_cwalkAbilityNode)
                other.m_cwalkAbilityNode->setChildrenState(
                    nameOf(start ? "AbilityActive" : "AbilityInactive"), nullptr);
        }
    }
    // Called whether or not any neighbour was reached.
    m_client.onTalkChanged();
    if (reached)
        m_client.playCue(nameOf("WaverAction"), true);
}

// A repeated talker is ignored, its value unchanged. With talkers of 2 and 4 seconds per heart the
// value is 4; removing the 4 brings it back to 2. Only the first talker brings the cloud and the
// indicator.
void GClientNeighbourhood::addTalker(IClientNeighbour& talker, float secondsPerHeart) {
    if (indexOf(m_talkers, &talker) >= 0)
        return;
    m_talkers.append({linkTo(talker), secondsPerHeart});
    m_talkSecondsPerHeart = std::max(m_talkSecondsPerHeart, secondsPerHeart);
    if (m_talkers.size() != 1)
        return;
    receiveCloudEffect(talker);
    if (GLocationNode* location = m_client.getLocation())
        location->showIndicator(nameOf("Waver"));
}

// A list emptied meanwhile (the client moved on) also ends the cloud and the indicator.
void GClientNeighbourhood::removeTalker(IClientNeighbour& talker) {
    // Recomputed from the talkers left, with 0 when none remain.
    removeFrom(m_talkers, &talker);
    m_talkSecondsPerHeart = largestValue(m_talkers, 0.0f);
    if (m_talkers.size() != 0)
        return;
    // The cloud is told to self-destruct before this client lets go of it.
    if (m_cloudEffect)
        m_cloudEffect->setChildrenState(nameOf("SelfDestruct"), nullptr);
    m_cloudEffect = nullptr;
    if (GLocationNode* location = m_client.getLocation())
        location->hideIndicator(nameOf("Waver"));
}

// The cloud's model comes from the talker's waver node, not from this client's, and its clone is
// made with the listener as its first argument. The offset passed to aimCloud is the talker's
// position less the listener's in x and y, so a talker 100 units to the left starts the cloud at x
// -100.
void GClientNeighbourhood::receiveCloudEffect(IClientNeighbour& talker) {
    const CRefPointer<BaseNode>& waver = of(talker).m_waverAbilityNode;
    const BaseNode* model = waver ? waver->findChild(nameOf("CloudEffect"), 1) : nullptr;
    // A cloud still here stays the only one.
    if (model == nullptr || m_cloudEffect)
        return;
    GObjectNode& listener = m_client.getObject();
    const CRefPointer<BaseNode> cloud = model->clone(&listener, listener.getSceneManager());
    const CVector3d& from = talker.getObject().getPosition();
    const CVector3d& to = listener.getPosition();
    aimCloud(*cloud, CVector3d(from.x - to.x, from.y - to.y, 0));
    cloud->setState(nameOf("MoveTo"), nullptr, CNameId());
    // The talker's waver node goes active, not this client's.
    waver->setChildrenState(nameOf("AbilityActive"), nullptr);
    m_cloudEffect = cloud;
}

// Street dancers, senders and blockers

void GClientNeighbourhood::addStreetDancer(IClientNeighbour& dancer, float multiplier) {
    // Later calls don't change the value of a dancer already listed.
    if (indexOf(m_streetDancers, &dancer) >= 0)
        return;
    m_streetDancers.append({linkTo(dancer), multiplier});
    // A multiplier at or below the current factor is listed but leaves the factor as it is. From
    // the neutral 1, a 1.5 dancer plays the cue and sets 1.5; a second dancer at 2 sets 2
    // silently.
    if (multiplier > m_neighbourServingMul) {
        if (m_neighbourServingMul <= kStreetDancerCueLevel && multiplier > 1.0f)
            m_client.playCue(nameOf("StreetDancerAction"), true);
        m_neighbourServingMul = multiplier;
    }
    if (m_streetDancers.size() == 1) {
        if (GLocationNode* location = m_client.getLocation())
            location->showIndicator(nameOf("StreetDancer"));
    }
}

void GClientNeighbourhood::removeStreetDancer(IClientNeighbour& dancer) {
    removeFrom(m_streetDancers, &dancer);
    // Recomputed from the dancers left, with 1 when none remain.
    m_neighbourServingMul = largestValue(m_streetDancers, 1.0f);
    if (m_streetDancers.size() != 0)
        return;
    if (GLocationNode* location = m_client.getLocation())
        location->hideIndicator(nameOf("StreetDancer"));
}

// Serves both the hip-hop and the tecktonik lists, each with its own indicator name.
bool GClientNeighbourhood::addSender(CArray<Link>& senders, IClientNeighbour& sender,
                                     const char* indicator) {
    if (indexOf(senders, &sender) >= 0)
        return false;
    senders.append(linkTo(sender));
    GLocationNode* location = m_client.getLocation();
    if (senders.size() == 1 && location != nullptr)
        location->showIndicator(nameOf(indicator));
    return true;
}

// A tecktonik's sixth heart stays when it goes.
void GClientNeighbourhood::removeSender(CArray<Link>& senders, IClientNeighbour& sender,
                                        const char* indicator) {
    // The indicator stays while other senders remain listed.
    removeFrom(senders, &sender);
    GLocationNode* location = m_client.getLocation();
    if (senders.size() == 0 && location != nullptr)
        location->hideIndicator(nameOf(indicator));
}

// A blocker added after the first is listed but returns false, so only the first deactivates this
// client's abilities.
bool GClientNeighbourhood::addAbilityBlocker(IClientNeighbour& blocker) {
    if (indexOf(m_abilityBlockers, &blocker) >= 0)
        return false;
    m_abilityBlockers.append(linkTo(blocker));
    if (m_abilityBlockers.size() != 1)
        return false;
    deactivateAbilities();
    return true;
}

// Once the last blocker goes, a refresh restarts this client's ability and, for a street dancer,
// lists it again with its neighbours; neither talks nor neighbouring dancers are gathered again.
void GClientNeighbourhood::removeAbilityBlocker(IClientNeighbour& blocker) {
    removeFrom(m_abilityBlockers, &blocker);
    if (m_abilityBlockers.size() == 0)
        applyStreetDancers(true);
}

// Arrival and departure

void GClientNeighbourhood::activateAbilities() {
    // The blockers come first so that the three steps after them see the new blocker counts. A
    // discarding client blocks each neighbour for which it is the first blocker; any other client
    // takes only the first discarding neighbour that is new to it as a blocker and stops there.
    if (!standsAtDancePad())
        return;
    const CRefPointer<GObjectNode> self = keepAlive(m_client);
    // One copy of the neighbours serves all three steps below.
    const CArray<IClientNeighbour*> neighbours = m_client.getNeighbours();
    bool blocking = false;
    if (canDiscard(m_client)) {
        for (IClientNeighbour* neighbour : neighbours) {
            if (of(*neighbour).addAbilityBlocker(m_client)) {
                of(*neighbour).showAbilityBlocker();
                blocking = true;
            }
        }
        if (blocking)
            showAbilityBlocker();
    } else {
        for (IClientNeighbour* neighbour : neighbours) {
            if (canDiscard(*neighbour) && addAbilityBlocker(*neighbour)) {
                of(*neighbour).showAbilityBlocker();
                showAbilityBlocker();
                blocking = true;
                break;
            }
        }
    }
    if (blocking)
        m_client.playCue(nameOf("UrbanDancerAction"), true);
    applyPlaceBoosts(neighbours);
    applyTecktonik(neighbours);
    applyStreetDancers(false);
}

// Each neighbour draws on its own. Blocked hip-hop neighbours are skipped. A probability of 0 is
// skipped outright, as the tolerance would otherwise let draws below 0.01 pass.
void GClientNeighbourhood::applyPlaceBoosts(const CArray<IClientNeighbour*>& neighbours) {
    bool sent = false;
    for (IClientNeighbour* neighbour : neighbours) {
        if (isOfType(*neighbour, "HipHop") && of(*neighbour).m_abilityBlockers.size() != 0)
            continue;
        const GNextClientPlaceBoost* boost =
            findPlaceBoost(m_client.getLevelConfig(), typeOf(m_client), typeOf(*neighbour));
        if (boost == nullptr || boost->probability == 0 ||
            boost->probability + kBoostTolerance < drawChance())
            continue;
        // The side whose type is name1 gets hearts1; the other side gets hearts2, shown as a
        // flying heart and listed as a hip-hop sender, but only when it has room for them.
        IClientNeighbour& first = typeOf(m_client) == boost->name1 ? m_client : *neighbour;
        IClientNeighbour& second = &first == &m_client ? *neighbour : m_client;
        if (&first == &m_client && boost->hearts1 > 0)
            m_client.addHearts(boost->hearts1);
        if (boost->hearts2 > 0 && second.hasRoomForHearts()) {
            // The flight comes before addHearts because sendHearts looks up the icon for the count
            // after the gift.
            of(first).sendHearts(second, boost->hearts2);
            of(second).addSender(of(second).m_hipHopSenders, first, "HipHop");
            second.addHearts(boost->hearts2);
            sent = true;
        }
        if (&first != &m_client && boost->hearts1 > 0)
            first.addHearts(boost->hearts1);
    }
    if (sent)
        m_client.playCue(nameOf("HipHopAction"), true);
}

// The flying hearts only show the gift; the hearts themselves are added here.
void GClientNeighbourhood::applyTecktonik(const CArray<IClientNeighbour*>& neighbours) {
    // A non-tecktonik client already at the raised maximum gets nothing; otherwise the first
    // unblocked tecktonik neighbour raises it, sends the flight, lists itself as sender and adds
    // the hearts, and the loop ends there. A tecktonik that isn't blocked raises every
    // non-tecktonik neighbour not already raised.
    if (!isType("Tecktonik")) {
        if (m_client.getMaxHearts() == kTecktonikMaxHearts)
            return;
        for (IClientNeighbour* neighbour : neighbours) {
            if (of(*neighbour).m_abilityBlockers.size() != 0 || !isOfType(*neighbour, "Tecktonik"))
                continue;
            m_client.setMaxHearts(kTecktonikMaxHearts);
            of(*neighbour).sendHearts(m_client, kTecktonikHearts);
            addSender(m_tecktonikSenders, *neighbour, "Tecktonik");
            m_client.addHearts(kTecktonikHearts);
            m_client.playCue(nameOf("TecktonikAction"), true);
            return;
        }
        return;
    }
    if (m_abilityBlockers.size() != 0)
        return;
    bool raised = false;
    for (IClientNeighbour* neighbour : neighbours) {
        if (isOfType(*neighbour, "Tecktonik") || neighbour->getMaxHearts() == kTecktonikMaxHearts)
            continue;
        neighbour->setMaxHearts(kTecktonikMaxHearts);
        sendHearts(*neighbour, kTecktonikHearts);
        of(*neighbour).addSender(of(*neighbour).m_tecktonikSenders, m_client, "Tecktonik");
        neighbour->addHearts(kTecktonikHearts);
        raised = true;
    }
    if (raised)
        m_client.playCue(nameOf("TecktonikAction"), true);
}

// The factor starts from the street dancers still listed, so that a refresh after a blocker
// has gone keeps the boost of a neighbour that stayed.
void GClientNeighbourhood::applyStreetDancers(bool refreshOnly) {
    const CRefPointer<GObjectNode> self = keepAlive(m_client);
    // The factor is reset here, before any dancer below can raise it.
    m_neighbourServingMul = largestValue(m_streetDancers, 1.0f);
    const bool streetDancer = isType("StreetDancer");
    for (IClientNeighbour* neighbour : m_client.getNeighbours()) {
        GClientNeighbourhood& other = of(*neighbour);
        // On arrival a talking neighbour either falls silent, when it is blocked, or talks again
        // so that its talk reaches this client too; the duplicate tests keep its other listeners
        // from being listed twice.
        if (!refreshOnly && other.m_talking) {
            if (other.m_abilityBlockers.size() != 0)
                other.m_talking = false;
            else
                other.talkToNeighbours(true);
        }
        // An unblocked street dancer gives its factor to every neighbour that isn't a street
        // dancer, in both modes. Any other client takes unblocked street dancer neighbours only on
        // arrival.
        if (streetDancer) {
            if (m_abilityBlockers.size() == 0 && !isOfType(*neighbour, "StreetDancer"))
                other.addStreetDancer(m_client, servingMulOf(m_client));
        } else if (!refreshOnly && !neighbour->isLeaving() &&
                   isOfType(*neighbour, "StreetDancer") && other.m_abilityBlockers.size() == 0) {
            addStreetDancer(*neighbour, servingMulOf(*neighbour));
        }
    }
    // The ability restarts and goes active only when nothing blocks this client and it stands at a
    // configured location.
    if (m_abilityBlockers.size() == 0 && m_abilityNode && standsAtConfiguredLocation(m_client)) {
        restartAbilitySpawners();
        m_abilityNode->setChildrenState(nameOf("AbilityActive"), nullptr);
    }
}

// Fresh clones start spawning anew; the walk goes over a copy, as the children change.
void GClientNeighbourhood::restartAbilitySpawners() {
    // Each spawner child is cloned into the ability node and the original removed; the copied list
    // keeps the originals referenced while the loop runs. Children of other kinds are left alone.
    BaseNode& ability = *m_abilityNode;
    CArray<CRefPointer<BaseNode>> children;
    for (uint32_t i = 0; i < ability.getChildCount(); ++i)
        children.append(CRefPointer<BaseNode>::share(ability.getChild(i)));
    for (const CRefPointer<BaseNode>& child : children) {
        if (!child->isKindOf(SpawnerNode::kTypeId))
            continue;
        child->clone(&ability, m_client.getObject().getSceneManager());
        ability.removeChild(child.get());
    }
}

void GClientNeighbourhood::deactivateAbilities() {
    // Talks are withdrawn first. The chain by type removes this client's one kind of entry from
    // each neighbour, and a discarding client also lifts its block, which may restart that
    // neighbour's ability through removeAbilityBlocker.
    const CRefPointer<GObjectNode> self = keepAlive(m_client);
    stopTalking();
    for (IClientNeighbour* neighbour : m_client.getNeighbours()) {
        GClientNeighbourhood& other = of(*neighbour);
        if (isType("StreetDancer"))
            other.removeStreetDancer(m_client);
        else if (isType("HipHop"))
            other.removeSender(other.m_hipHopSenders, m_client, "HipHop");
        else if (isType("Tecktonik"))
            other.removeSender(other.m_tecktonikSenders, m_client, "Tecktonik");
        if (canDiscard(m_client))
            other.removeAbilityBlocker(m_client);
    }
    if (m_abilityNode && standsAtConfiguredLocation(m_client))
        m_abilityNode->setChildrenState(nameOf("AbilityInactive"), nullptr);
}

void GClientNeighbourhood::leaveLocation() {
    deactivateAbilities();
    if (m_cwalkAbilityNode)
        m_cwalkAbilityNode->setChildrenState(nameOf("AbilityInactive"), nullptr);
}

// Blockers, the talk flag and the cloud are kept; the lists of talkers, dancers and senders and
// their values are reset.
void GClientNeighbourhood::clearGifts() {
    m_stoppers = {};
    m_talkers = {};
    m_streetDancers = {};
    m_hipHopSenders = {};
    m_tecktonikSenders = {};
    m_talkSecondsPerHeart = 0;
    m_neighbourServingMul = 1.0f;
}

// Hearts on the way

void GClientNeighbourhood::sendHearts(IClientNeighbour& target, float amount) {
    // Nothing flies without a "Hearts" child of the hip-hop hearts kind or without an icon; the
    // caller adds the hearts all the same.
    BaseNode* found = m_abilityNode ? m_abilityNode->findChild(nameOf("Hearts"), 1) : nullptr;
    // The icon is the one for the target's count after the gift: a target at 2 receiving 5 gets
    // the icon for 7.
    BaseNode* icon = target.getHeartTarget(target.getHearts() + amount);
    if (found == nullptr || !found->isKindOf(GHipHopHeartsNode::kTypeId) || icon == nullptr)
        return;
    const float targetX = target.getObject().getPosition().x;
    CVector2d velocity;
    const CRefPointer<BaseNode> heart =
        static_cast<GHipHopHeartsNode*>(found)->detachNearestObject(targetX, velocity);
    // The heart leaves sideways toward the target, at 40 with a target at x 300 and this client at
    // x 200, and at -80 on y.
    const float side = targetX > m_client.getObject().getPosition().x ? 40 : -40;
    target.catchHeart(heart, *icon, CVector2d(side, -80));
}
