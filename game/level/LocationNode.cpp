/*
 * Runs a serving location through its states: ready, in action, an optional action animation,
 * waiting for a recharge, the recharger's part of the recharge, the location's own part, and ready
 * again. setState records the new state and restarts the state clock. When the state changes, it
 * also sends a LocationStateEvent up the tree; it then re-applies the children's states through
 * enterState. Each tick, OnUpdate moves the clock forward, ends action animations and drives the
 * recharge, whose two parts startRecharge sizes from the share still missing. Resources and state
 * are reset only by setLevel, and only once setConfig has given the location a configuration.
 */
#include "game/level/LocationNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/core/Properties.h"
#include "engine/core/Random.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/scene/SceneNode.h"
#include "game/config/GameEvents.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/StaffNode.h"

namespace {

// Longer than any day lasts; two such times, the staff's and the location's, add up within an
// int.
constexpr int32_t kMaxConfiguredMs = 1000000000;

// A configured time below 0 reads 0, and one past the largest as the largest.
int32_t configuredTime(int32_t ms) {
    // For example, -5 reads 0 and 2000000000 reads 1000000000.
    return std::clamp(ms, 0, kMaxConfiguredMs);
}

// The part of a configured time that the missing share asks for, to the nearest millisecond;
// at least 1 ms for a time above 0.
int32_t shareOf(int32_t ms, float missing) {
    // Rounds half up: 3000 ms with 0.25 missing gives 750 ms.
    const float scaled = std::floor(float(ms) * missing + 0.5f);
    // The negated test also takes a NaN share here. Example: 1000 ms with 0.0004 missing scales to
    // 0, so the answer is 1 ms.
    if (!(scaled >= 1.0f))
        return ms > 0 ? 1 : 0;
    // The cap keeps the conversion back to int within range.
    return scaled < float(kMaxConfiguredMs) ? int32_t(scaled) : kMaxConfiguredMs;
}

// A maximum of 0 or below marks an unlimited resource, whose amount is never counted down.
bool isLimited(const LocationResource& resource) {
    return resource.maxAmount > 0;
}

// A client without a configuration looks up its mount points under the empty name.
CNameId typeOf(const GClientNode& client) {
    const GClientConfig* config = client.getClientConfig();
    return config != nullptr ? config->name : CNameId();
}

} // namespace

GLocationNode::GLocationNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

GLocationNode* asGLocationNode(BaseNode* node) {
    // A checked downcast: any other kind of node, or none, answers nullptr.
    return node != nullptr && node->isKindOf(GLocationNode::kTypeId)
               ? static_cast<GLocationNode*>(node)
               : nullptr;
}

const PropertyTable& GLocationNode::classPropertyTable() {
    // Built once, on the first call, and shared by every location.
    static const PropertyTable table =
        extendPropertyTable(ControlNode::classPropertyTable(),
                            {fieldProperty<&GLocationNode::m_levelProperty>("Level")});
    return table;
}

void GLocationNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    GObjectNode::cloneMembers(source, sceneManager);
    // The level property is copied only from another location; any other source keeps this node's
    // value.
    if (source.isKindOf(kTypeId))
        m_levelProperty = static_cast<const GLocationNode&>(source).m_levelProperty;
}

void GLocationNode::saveProperties(CProperties& properties) const {
    GObjectNode::saveProperties(properties);
    // 0 is not written, so a loaded node without "Level" keeps the value it already had.
    if (m_levelProperty != 0)
        properties.addInt("Level", m_levelProperty);
}

void GLocationNode::loadProperties(const CProperties& properties) {
    GObjectNode::loadProperties(properties);
    loadPropertyIfPresent(properties, "Level", m_levelProperty);
}

void GLocationNode::setConfig(GLocationConfig* config) {
    m_config = CRefPointer<GLocationConfig>::share(config);
}

void GLocationNode::setLevel(GGameLevelScene* level) {
    GObjectNode::setLevel(level);
    if (!m_config)
        return;
    m_resources.clear();
    // Ready is entered before the resources are known, so the event goes out first and a
    // starting-empty location moves on to NeedsRecharge after it.
    setState(kStateReady);
    bool startsEmpty = false;
    for (const LocationResource& resource : m_config->providedResources) {
        m_resources.append(resource);
        // An unlimited resource never makes the location wait for a recharge.
        startsEmpty = startsEmpty || (isLimited(resource) && resource.amount == 0);
    }
    showRechargeEnded();
    if (startsEmpty) {
        setState(kStateNeedsRecharge);
        // With no recharger time configured, the location recharges itself at once, with no
        // recharger.
        if (configuredTime(m_config->staffRechargeTime) == 0)
            startRecharge(nullptr);
    }
    if (m_capacityIcons && m_resources.size() != 0 && isLimited(m_resources[0])) {
        // A maximum of 3 gives the icons the state "MaxCapacity3".
        m_capacityIcons->setChildrenState(
            CNameId(CString("MaxCapacity").append(m_resources[0].maxAmount)), nullptr);
    }
    // Forces the next call to set the capacity states even when the amount is unchanged.
    m_shownCapacity = kNoCapacityShown;
    updateCapacityDisplay();
    SceneNode* owner = getScene();
    setScheduler(owner != nullptr ? owner->getClock() : nullptr);
}

void GLocationNode::setState(State state) {
    // Holds a reference so the node outlives whatever the event's handlers do before enterState
    // runs.
    const CRefPointer<GLocationNode> self = CRefPointer<GLocationNode>::share(this);
    const State old = m_state;
    m_state = state;
    // The clock restarts even when the state stays the same; the recharge and animation times are
    // measured from here.
    m_stateTime = 0;
    if (state != old) {
        const CRefPointer<LocationStateEvent> event(new LocationStateEvent(this, state, old));
        sendToParent(RouteSelfThenParents, *event);
    }
    // Runs even without a change, applying the children's states again.
    enterState(old);
}

void GLocationNode::enterState(int32_t old) {
    switch (m_state) {
    case kStateReady:
        // Dirt is cleared only by a recharge that ends through the location's own part.
        if (old == kStateSelfRecharge)
            m_dirty = false;
        setChildrenState(nameOf("StopAction"), nullptr);
        if (m_colorNode)
            m_colorNode->setChildrenState(nameOf("StopAction"), nullptr);
        break;
    case kStateNeedsRecharge:
        setChildrenState(nameOf(m_dirty ? "Dirty" : "WantRecharge"), nullptr);
        updateRechargeProgress();
        break;
    case kStateStaffRecharge:
        setChildrenState(nameOf("StopAction"), nullptr);
        if (m_colorNode)
            m_colorNode->setChildrenState(nameOf("StopAction"), nullptr);
        showRecharging();
        updateRechargeProgress();
        break;
    default:
        break;
    }
}

void GLocationNode::showRecharging() {
    setChildrenState(nameOf("Recharging"), nullptr);
}

void GLocationNode::showRechargeEnded() {
    setChildrenState(nameOf("RechargeEnded"), nullptr);
}

void GLocationNode::addClient(GCharacterNode* client) {
    // Entries are compared by pointer, so adding the same client twice has no effect.
    for (const GObjectRef<GCharacterNode>& present : m_clients) {
        if (present.get() == client)
            return;
    }
    m_clients.append(client);
    // The badge appears from a streak of two clients of one colour.
    if (m_colorMatchIndicator && m_colorMatchCount >= 2)
        showIndicator(nameOf("ColorMatch"));
}

void GLocationNode::removeClient(GCharacterNode* client) {
    for (uint32_t i = 0; i < m_clients.size(); ++i) {
        // Only the first matching entry goes; once the list is empty, clearClients runs its
        // follow-up.
        if (m_clients[i].get() == client) {
            m_clients.eraseAt(i);
            break;
        }
    }
    if (m_clients.size() == 0)
        clearClients();
}

// The streak goes on with the location's colour, but its badge stands over the client: it goes
// with her and comes back when the next client of the colour arrives.
void GLocationNode::clearClients() {
    m_clients.clear();
    if (m_colorMatchIndicator && m_colorMatchIndicator->isVisible())
        hideIndicator(nameOf("ColorMatch"));
    // While clients are being swapped, a dirty location stays ready.
    if (m_state == kStateReady && isDirty() && !m_swapping)
        setState(kStateNeedsRecharge);
}

bool GLocationNode::hasClients() const {
    for (const GObjectRef<GCharacterNode>& client : m_clients) {
        // An entry whose client has gone reads empty and does not count.
        if (client)
            return true;
    }
    return false;
}

bool GLocationNode::canTakeClient() const {
    // Counts list entries, so even an entry whose client has gone keeps the location from taking
    // another.
    return m_clients.size() == 0 && m_state == kStateReady && isEnabled();
}

GCharacterNode* GLocationNode::findClientByName(CNameId name) const {
    for (const GObjectRef<GCharacterNode>& client : m_clients) {
        if (client && client->getName() == name)
            return client.get();
    }
    return nullptr;
}

GCharacterNode* GLocationNode::findNearestClient(const CVector3d& point) const {
    GCharacterNode* nearest = nullptr;
    float best = 1e9f;
    for (const GObjectRef<GCharacterNode>& client : m_clients) {
        if (!client)
            continue;
        const CVector3d& at = client->getPosition();
        const float dx = at.x - point.x;
        const float dy = at.y - point.y;
        // point.z adds the same amount for every client, so only x and y decide. A tie keeps the
        // earlier client.
        const float distance = dx * dx + dy * dy + point.z * point.z;
        if (nearest == nullptr || distance < best) {
            nearest = client.get();
            best = distance;
        }
    }
    return nearest;
}

CVector2d GLocationNode::getHeroMountPoint() const {
    return m_config ? m_config->heroMountPoint : CVector2d();
}

CVector2d GLocationNode::getStaffMountPoint() const {
    return m_config ? m_config->staffMountPoint : CVector2d();
}

CVector2d GLocationNode::getClientMountPoint(CNameId clientType) const {
    return m_config ? m_config->lookupClientPointA(clientType) : CVector2d();
}

CVector2d GLocationNode::getActionClientMountPoint(CNameId clientType) const {
    return m_config ? m_config->lookupClientPointB(clientType) : CVector2d();
}

CVector2d GLocationNode::getClientMountPoint(const GClientNode& client) const {
    return getClientMountPoint(typeOf(client));
}

CVector2d GLocationNode::getActionClientMountPoint(const GClientNode& client) const {
    return getActionClientMountPoint(typeOf(client));
}

float GLocationNode::getActionClientDepth(CNameId clientType) const {
    return m_config ? m_config->lookupClientValue(clientType) : 0;
}

void GLocationNode::startAction(CNameId) {
    // Only a ready location starts. The children show "Action" before the state event goes out.
    if (m_state != kStateReady)
        return;
    setChildrenState(nameOf("Action"), nullptr);
    if (m_colorNode)
        m_colorNode->setChildrenState(nameOf("Action"), nullptr);
    setState(kStateInAction);
    if (m_config)
        playConfiguredCue(m_config->actionCue, false);
}

void GLocationNode::finishAction(CNameId resource) {
    if (m_state != kStateInAction)
        return;
    const GResourceConfig* config =
        getConfigs() != nullptr ? getConfigs()->getResourceConfig(resource) : nullptr;
    // Example: an animation time of 400 ms holds the location in ActionAnimation until OnUpdate
    // sees 400 ms have passed, then it uses the resource.
    if (config != nullptr && config->actionAnimationTime > 0) {
        m_actionResource = resource;
        m_actionTime = config->actionAnimationTime;
        setState(kStateActionAnimation);
        return;
    }
    consumeResource(resource);
}

void GLocationNode::consumeResource(CNameId resource) {
    bool exhausted = false;
    for (LocationResource& entry : m_resources) {
        // Each limited entry of that name loses one unit; unlimited ones are untouched. Example:
        // 1.4 becomes 0.4, which is not exhausted.
        if (entry.name != resource || !isLimited(entry))
            continue;
        entry.amount -= 1.0f;
        if (entry.amount <= 0) {
            entry.amount = 0;
            exhausted = true;
        }
    }
    updateCapacityDisplay();
    if (!exhausted) {
        setState(kStateReady);
        return;
    }
    setState(kStateNeedsRecharge);
    // A converter's product comes only from an item handed in, never by itself.
    if (m_config && configuredTime(m_config->staffRechargeTime) == 0 && !convertsItems())
        startRecharge(nullptr);
}

bool GLocationNode::canRecharge() const {
    // A ready location with any limited resource below its maximum may also be recharged.
    if (m_state == kStateNeedsRecharge)
        return true;
    if (m_state == kStateStaffRecharge || m_state == kStateSelfRecharge)
        return false;
    for (const LocationResource& resource : m_resources) {
        if (isLimited(resource) && resource.amount < float(resource.maxAmount))
            return true;
    }
    return false;
}

float GLocationNode::missingShare() const {
    for (const LocationResource& resource : m_resources) {
        // Example: amount 1 of maximum 4 gives a missing share of 0.75.
        if (isLimited(resource) && resource.amount < float(resource.maxAmount))
            return 1.0f - resource.amount / float(resource.maxAmount);
    }
    return 1.0f;
}

bool GLocationNode::startRecharge(GCharacterNode* recharger) {
    if (!canRecharge())
        return false;
    // May be null, when the location recharges by itself.
    m_recharger = recharger;
    const float missing = missingShare();
    // Example: recharger 2000 ms and own part 6000 ms, with 0.75 missing, give 1500 ms and 4500
    // ms.
    m_staffRechargeTime =
        m_config ? shareOf(configuredTime(m_config->staffRechargeTime), missing) : 0;
    m_selfRechargeTime =
        m_config ? shareOf(configuredTime(m_config->selfRechargeTime), missing) : 0;
    // Even a recharger part of 0 ms passes through this state; the next tick moves on to the
    // location's own part.
    setState(kStateStaffRecharge);
    if (m_config)
        playConfiguredCue(m_config->rechargingCue, true);
    return true;
}

void GLocationNode::recharge() {
    for (LocationResource& resource : m_resources) {
        if (isLimited(resource))
            resource.amount = float(resource.maxAmount);
    }
    // Fills at once, with no cue; dirt stays unless the old state was the location's own recharge.
    setState(kStateReady);
    updateCapacityDisplay();
    updateRechargeProgress();
}

bool GLocationNode::convertsItems() const {
    const ObjectConfigurations* configs = getConfigs();
    if (!m_config || configs == nullptr)
        return false;
    for (const LocationResource& resource : m_config->providedResources) {
        const GResourceConfig* config = configs->getResourceConfig(resource.name);
        // A resource counts as converted when its configuration names a source.
        if (config != nullptr && config->convertsFrom != CNameId())
            return true;
    }
    return false;
}

void GLocationNode::rollDirt() {
    if (m_state != kStateReady || m_swapping || !m_config || m_config->dirtyProbability <= 0)
        return;
    CRandom* random = CEngineServices::instance()->getRandom();
    if (random == nullptr)
        return;
    // Dividing by 2^32 maps any 32-bit value into [0, 1). Each roll also overwrites earlier dirt,
    // so a clean roll clears it.
    const float chance = float(double(random->next()) * (1.0 / 4294967296.0));
    m_dirty = m_config->dirtyProbability > chance;
}

bool GLocationNode::OnUpdate(uint32_t elapsedMs) {
    if (getParent() == nullptr || getScene() == nullptr)
        return false;
    const GGameLevelScene* level = getLevel();
    // Stays on the clock, but the state time does not advance.
    if (level != nullptr && level->isPaused())
        return true;
    GObjectNode::OnUpdate(elapsedMs);
    m_stateTime += int32_t(elapsedMs);
    if (m_indicatorLayoutDelay > 0) {
        m_indicatorLayoutDelay -= int32_t(elapsedMs);
        // Reaching 0 exactly counts too, or the icons would wait for ever.
        if (m_indicatorLayoutDelay <= 0) {
            // -1 marks that no layout is waiting.
            m_indicatorLayoutDelay = -1;
            layoutIndicators();
        }
    }
    // At most one of these runs per tick.
    if (m_state == kStateActionAnimation && m_stateTime >= m_actionTime)
        consumeResource(m_actionResource);
    else if (m_state == kStateStaffRecharge || m_state == kStateSelfRecharge)
        runRecharge(elapsedMs);
    return true;
}

void GLocationNode::runRecharge(uint32_t elapsedMs) {
    // The state time keeps running across both parts, because the switch below bypasses setState.
    // The own part therefore ends at the sum, e.g. 1500 + 4500 = 6000 ms.
    if (m_state == kStateStaffRecharge && m_stateTime >= m_staffRechargeTime) {
        // The staff member takes the dirt away and is free again.
        const CRefPointer<GStaffNode> recharger =
            CRefPointer<GStaffNode>::share(asGStaffNode(m_recharger.get()));
        m_recharger = nullptr;
        if (recharger)
            recharger->collectGarbage(*this);
        // The location's own part goes on on the same clock, without telling anyone.
        m_state = kStateSelfRecharge;
    } else if (m_state == kStateSelfRecharge &&
               m_stateTime >= m_staffRechargeTime + m_selfRechargeTime) {
        finishRecharge();
    } else {
        // Filling happens only on ticks where no boundary was passed.
        fillResources(elapsedMs);
    }
    updateCapacityDisplay();
    updateRechargeProgress();
}

// At the speed of a whole recharge, whatever share of it this one is.
void GLocationNode::fillResources(uint32_t elapsedMs) {
    const int32_t total = m_config ? configuredTime(m_config->staffRechargeTime) +
                                         configuredTime(m_config->selfRechargeTime)
                                   : 0;
    // Example: 8000 ms in total, 100 ms elapsed and a maximum of 4 add 0.05 per tick. A 0.75 share
    // over 6000 ms thus fills 3 units.
    const float rate = total > 0 ? float(elapsedMs) / float(total) : 1.0f;
    for (LocationResource& resource : m_resources) {
        if (!isLimited(resource) || resource.amount >= float(resource.maxAmount))
            continue;
        const float filled = resource.amount + rate * float(resource.maxAmount);
        resource.amount = filled < float(resource.maxAmount) ? filled : float(resource.maxAmount);
    }
}

void GLocationNode::finishRecharge() {
    // Sets every limited resource to its maximum, whatever filling has reached.
    for (LocationResource& resource : m_resources) {
        if (isLimited(resource))
            resource.amount = float(resource.maxAmount);
    }
    showRechargeEnded();
    updateCapacityDisplay();
    if (m_config)
        playConfiguredCue(m_config->rechargedCue, true);
    // Entered from the location's own recharge, so enterState clears the dirt.
    setState(kStateReady);
}

void GLocationNode::setColor(int32_t color) {
    const int32_t old = getColor();
    // The previous colour is read before the base class stores the new one. Example: 2, 2, 2 gives
    // streaks 1, 2, 3; colour 0 always gives 1.
    m_colorMatchCount = color == old && color != 0 ? m_colorMatchCount + 1 : 1;
    GObjectNode::setColor(color);
    showColor(old);
    if (m_colorMatchIndicator)
        showColorMatch();
}

void GLocationNode::playConfiguredCue(CNameId cue, bool exclusive) const {
    // Without a level, no cue is played.
    if (GGameLevelScene* level = getLevel())
        level->playCue(cue, exclusive);
}
