/*
 * Implements the client character: its saved property, its place in a chain of followers, its wish
 * tree and the states that lead it from waiting through service to leaving. In the wish tree, the
 * current wish is the parent of the first leaf that names a resource, and m_currentOrderIndex
 * picks the child being served. nextWish chooses the wish; moveToLocation matches it against the
 * location's resources and calls startServing, which sets the serve times and the next state;
 * requestService and onStaffArrived then move it on. Hearts and icons go to m_look, neighbour
 * effects to m_neighbourhood and animations to m_animations.
 */
#include "game/level/ClientNode.h"

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Properties.h"
#include "engine/core/Timer.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/scene/SceneManager.h"
#include "game/config/GameEvents.h"
#include "game/config/GameServices.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"

namespace {

// Gives 0 without a scene manager, engine or timer, so the init timing below then reads 0.
uint32_t engineMilliseconds(const BaseNode& node) {
    SceneManager* manager = node.getSceneManager();
    CEngine* engine = manager != nullptr ? manager->getEngine() : nullptr;
    return engine != nullptr && engine->getTimer() != nullptr ? engine->getTimer()->getRealTime()
                                                              : 0;
}

// The first node below, depth first in child order, that has a parent and a resource.
GClientWishList* firstOpenLeaf(GClientWishList& node) {
    for (const CRefPointer<GClientWishList>& child : node.getChildren()) {
        // A named child is returned before its own children are searched; an unnamed one is
        // searched in turn.
        if (child->name != CNameId())
            return child.get();
        if (GClientWishList* found = firstOpenLeaf(*child))
            return found;
    }
    return nullptr;
}

// The first such node whose resource is neither the empty name nor the one given.
GClientWishList* firstOtherWish(GClientWishList& node, CNameId other) {
    for (const CRefPointer<GClientWishList>& child : node.getChildren()) {
        if (child->name != CNameId() && child->name != other)
            return child.get();
        if (GClientWishList* found = firstOtherWish(*child, other))
            return found;
    }
    return nullptr;
}

// "AbstractDance" and "AbstractFitness" stand for "Dance" and "Fitness" when groups compare.
CNameId groupName(CNameId name) {
    if (name == nameOf("AbstractDance"))
        return nameOf("Dance");
    if (name == nameOf("AbstractFitness"))
        return nameOf("Fitness");
    return name;
}

// The static empty array lets callers loop over a null wish's children without a test of their
// own.
const CArray<CRefPointer<GClientWishList>>& childrenOf(const GClientWishList* node) {
    static const CArray<CRefPointer<GClientWishList>> none;
    return node != nullptr ? node->getChildren() : none;
}

// Only the wish's direct named leaves count, compared through groupName: a leaf "AbstractDance"
// matches a wanted "Dance".
bool wishesInGroup(const GClientWishList* wish, CNameId name) {
    for (uint32_t i = 0; wish != nullptr && i < wish->getChildren().size(); ++i) {
        const CNameId leaf = wish->getChildren()[i]->name;
        if (leaf != CNameId() && groupName(leaf) == groupName(name))
            return true;
    }
    return false;
}

// Children are handled before their parent is tested. A named leaf that no location of the level
// offers loses its name, except the kept one; pruneWishTree then removes the nameless leaves.
void markServedUnless(GClientWishList& node, CNameId keep, const GGameLevelScene& level) {
    for (const CRefPointer<GClientWishList>& child : node.getChildren()) {
        markServedUnless(*child, keep, level);
        if (child->getChildren().size() != 0 || child->name == CNameId() || child->name == keep)
            continue;
        bool offered = false;
        for (const CRefPointer<GLocationNode>& location : level.getLocations()) {
            for (const LocationResource& resource : location->getResources())
                offered = offered || resource.name == child->name;
        }
        if (!offered)
            child->name = CNameId();
    }
}

} // namespace

// Gives none for a null node or a node of another kind.
GClientNode* asGClientNode(BaseNode* node) {
    return node != nullptr && node->isKindOf(GClientNode::kTypeId) ? static_cast<GClientNode*>(node)
                                                                   : nullptr;
}

GClientNode::GClientNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

const PropertyTable& GClientNode::classPropertyTable() {
    // The base table extended by the one property, built on first use.
    static const PropertyTable table = extendPropertyTable(
        GCharacterNode::classPropertyTable(),
        {accessorProperty<&GClientNode::getStandAnimationsCount,
                          &GClientNode::setStandAnimationsCount>("StandAnimationsCount")});
    return table;
}

const EventMap& GClientNode::getEventMap() {
    // The two hooks of this class are added to the base map, built once.
    static const EventMapEntry own[] = {
        eventHook<&GClientNode::OnChildrenStateStarted>(),
        eventHook<&GClientNode::OnButtonPressed>(),
    };
    static const EventMap map = buildEventMap(GCharacterNode::getEventMap(), own);
    return map;
}

void GClientNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    GCharacterNode::cloneMembers(source, sceneManager);
    // Only a client source has a count to copy; any other source leaves this one's count
    // unchanged.
    if (source.isKindOf(kTypeId))
        m_standAnimationsCount = static_cast<const GClientNode&>(source).m_standAnimationsCount;
}

void GClientNode::saveProperties(CProperties& properties) const {
    GCharacterNode::saveProperties(properties);
    // A count of 0 isn't saved, so loading without the key keeps the member's current value.
    if (m_standAnimationsCount != 0)
        properties.addInt("StandAnimationsCount", m_standAnimationsCount);
}

void GClientNode::loadProperties(const CProperties& properties) {
    GCharacterNode::loadProperties(properties);
    const int32_t index = properties.indexOf("StandAnimationsCount");
    if (index >= 0)
        m_standAnimationsCount = PropertyTraits<int32_t>::read(properties.getValueAt(index).get());
}

// Set-up

void GClientNode::OnPostSceneNodeInit(TemplateCollectionNode* templates) {
    // The self reference keeps the node alive through the binding; the time spent is logged when
    // it passes 10 milliseconds.
    const uint32_t started = engineMilliseconds(*this);
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    m_neighbourhood.bindAbilities(templates);
    m_look.bind(templates);
    // These hold until setClientData sets the config's initial hearts; the maximum of 5 stays
    // until a tecktonik raises it.
    m_hearts = 0;
    setMaxHearts(5);
    const uint32_t spent = engineMilliseconds(*this) - started;
    if (spent > 10)
        CLogger::instance()->log(u"GClientNode::OnPostSceneNodeInit() time: " + CStringW(spent),
                                 CLogger::LevelInformation);
}

// The config and wish tree are shared, the queue record held only as a pointer. The current wish
// is cleared here, and a new one is chosen by setLevel.
void GClientNode::setClientData(GClientConfig* config, const GQueuedClient* queued,
                                GClientWishList* wishList) {
    m_clientConfig = CRefPointer<GClientConfig>::share(config);
    m_queuedClient = queued;
    m_wishList = CRefPointer<GClientWishList>::share(wishList);
    m_currentWish = nullptr;
    m_hearts = config != nullptr ? config->initialHearts : 0;
}

void GClientNode::setLevel(GGameLevelScene* level) {
    GCharacterNode::setLevel(level);
    // The first wish is chosen only when the client data came before the level.
    if (m_clientConfig)
        nextWish();
}

void GClientNode::setFollower(GClientNode* follower) {
    // Passing none detaches the whole chain behind this client: each follower loses both its
    // leader and its own follower.
    if (follower == nullptr) {
        for (GClientNode* next = m_follower.get(); next != nullptr;) {
            GClientNode* after = next->m_follower.get();
            next->m_parentLinker = nullptr;
            next->m_follower = nullptr;
            next = after;
        }
    }
    m_follower = follower;
    if (follower != nullptr)
        follower->m_parentLinker = this;
}

// True when the client stands anywhere in the chain behind this one; this client itself isn't
// counted.
bool GClientNode::isFollowerOf(const GClientNode* client) const {
    for (const GClientNode* next = m_follower.get(); next != nullptr; next = next->getFollower()) {
        if (next == client)
            return true;
    }
    return false;
}

// The follower becomes the head and takes the leaver's place; a leader forgets its follower.
void GClientNode::leaveGroup() {
    if (GClientNode* leader = getParentLinker())
        leader->m_follower = nullptr;
    m_parentLinker = nullptr;
    const CRefPointer<GClientNode> follower = CRefPointer<GClientNode>::share(getFollower());
    m_follower = nullptr;
    if (!follower)
        return;
    follower->m_parentLinker = nullptr;
    GLocationNode* location = getLocation();
    // The follower takes the place only when this client has a location and the follower has none;
    // this client leaves it first, so the location is free for the follower.
    if (location == nullptr || follower->getLocation() != nullptr)
        return;
    moveToLocation(nullptr);
    follower->moveToLocation(location);
    follower->placeAtLocation();
}

void GClientNode::setPairLocation(GLocationNode* location) {
    m_pairLocation = location;
}

GLocationNode* GClientNode::getPairLocation() const {
    return m_pairLocation.get();
}

// Each member stands 25 right, 14 along y and 10 along z from its direct leader, so the third
// member of a group ends at 50, 28 and 20 from the head. Going down the chain, each leader is
// placed before its follower reads its position.
void GClientNode::arrangeGroup() {
    filterGroupWishes();
    for (GClientNode* member = m_follower.get(); member != nullptr;
         member = member->getFollower()) {
        member->filterGroupWishes();
        const CVector3d& leader = member->getParentLinker()->getPosition();
        member->setPosition({leader.x + 25, leader.y + 14, leader.z + 10});
    }
}

// True when the held client is this one or any leader up its chain, so carrying the head carries
// the whole group.
bool GClientNode::isCarried() const {
    const GGameLevelScene* level = getLevel();
    const GClientNode* held = level != nullptr ? level->getCarrier().getHeldClient() : nullptr;
    for (const GClientNode* client = this; held != nullptr && client != nullptr;
         client = client->getParentLinker()) {
        if (client == held)
            return true;
    }
    return false;
}

// Only the head of a group without a pair location keeps indices; every other client ends with an
// empty list and so lists all its named leaves. A leaf is kept when each follower's current wish
// holds a leaf of its group: head leaves Dance and Spa against a follower's AbstractDance keep
// only Dance.
void GClientNode::filterGroupWishes() {
    m_groupWishIndices.clear();
    if (!m_follower || m_pairLocation)
        return;
    const auto& leaves = childrenOf(m_currentWish);
    for (uint32_t i = 0; i < leaves.size(); ++i) {
        bool shared = leaves[i]->name != CNameId();
        for (GClientNode* member = m_follower.get(); shared && member != nullptr;
             member = member->getFollower())
            shared = wishesInGroup(member->m_currentWish, leaves[i]->name);
        if (shared)
            m_groupWishIndices.append(int32_t(i));
    }
    for (GClientNode* member = this; member != nullptr; member = member->getFollower()) {
        member->m_look.updateWishIcons(true);
        member->m_look.updateHeartIcons();
    }
}

// Leaves the level doesn't offer are cleared and pruned, "CheckOut" always kept. The tree stays
// only with at least two top-level children; otherwise it is released and false returned.
bool GClientNode::pruneUnservableWishes() {
    if (!m_wishList || getLevel() == nullptr)
        return false;
    markServedUnless(*m_wishList, nameOf("CheckOut"), *getLevel());
    pruneWishTree(*m_wishList);
    if (m_wishList->getChildren().size() >= 2)
        return true;
    releaseWishList();
    return false;
}

CArray<CNameId> GClientNode::getWishedResourceNames() const {
    CArray<CNameId> names;
    if (m_currentWish == nullptr)
        return names;
    const auto& leaves = m_currentWish->getChildren();
    // Without group indices every named leaf of the current wish is listed, in child order.
    if (m_groupWishIndices.size() == 0) {
        for (const CRefPointer<GClientWishList>& leaf : leaves) {
            if (leaf->name != CNameId())
                names.append(leaf->name);
        }
        return names;
    }
    for (int32_t index : m_groupWishIndices)
        names.append(leaves[uint32_t(index)]->name);
    return names;
}

// Post-order: an unnamed node that has lost all its children is removed by its own parent in turn.
// The index advances only when the child stays.
void GClientNode::pruneWishTree(GClientWishList& node) {
    for (uint32_t i = 0; i < node.getChildren().size();) {
        GClientWishList& child = *node.getChildren()[i];
        pruneWishTree(child);
        if (child.getChildren().size() == 0 && child.name == CNameId())
            node.removeChildAt(i);
        else
            ++i;
    }
}

// The tree goes at once; the wish that pointed into it with it.
void GClientNode::releaseWishList() {
    m_currentWish = nullptr;
    m_currentOrderIndex = -1;
    m_otherOptions.clear();
    m_wishList = nullptr;
}

// States and wishes

void GClientNode::setState(State state) {
    // The self reference keeps the node alive while the event runs.
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    const State old = m_clientState;
    m_clientState = state;
    // The state time restarts even when the state is unchanged; the event goes out only on a
    // change.
    m_clientStateTime = 0;
    if (state != old) {
        const CRefPointer<CEvent> event(new GClientStateEvent(this, state, old));
        sendToParent(RouteSelfThenParents, *event);
    }
    switch (state) {
    case kStateWaiting:
    case kStateAtCheckOut:
        m_animations.playStand();
        break;
    case kStateWantsItem:
        m_animations.playWantItem();
        break;
    case kStateLeaving:
        setCanBeHit(false);
        m_animations.playGoodbye();
        break;
    default:
        break;
    }
    if (state == kStateWaiting || state == kStateWaitingForStart || state == kStateWantsItem ||
        state == kStateAtCheckOut)
        m_animations.armIdleTimer();
    // Every state change withdraws the client's talk and refreshes its heart icons.
    m_neighbourhood.stopTalking();
    m_look.updateHeartIcons();
}

void GClientNode::nextWish() {
    if (!m_clientConfig)
        return;
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    State state = kStateWaiting;
    // Each pass prunes the tree and takes the first open leaf's parent as the wish. The loop ends
    // when a wish holds or none is left, in which case the client finishes with its staff, leaves
    // its group, tells the level and leaves.
    for (;;) {
        if (m_wishList)
            pruneWishTree(*m_wishList);
        GClientWishList* leaf = m_wishList ? firstOpenLeaf(*m_wishList) : nullptr;
        m_currentWish = leaf != nullptr ? leaf->getParent() : nullptr;
        m_currentOrderIndex = -1;
        m_otherOptions.clear();
        m_totalStaffServeTime = 0;
        m_totalSelfServeTime = 0;
        m_staffCompletes = false;
        if (m_currentWish == nullptr) {
            finishStaffPart();
            leaveGroup();
            if (GGameLevelScene* level = getLevel()) {
                const CRefPointer<CEvent> event(new GClientLeaveEvent(this));
                level->OnEvent(*event);
            }
            setState(kStateLeaving);
            m_look.updateWishIcons(false);
            return;
        }
        // A wish of one leaf is chosen at once. With more leaves no choice is made yet, so
        // getRequestedResource finds no leaf and the tests below apply only to single-leaf wishes.
        if (m_currentWish->getChildren().size() == 1)
            m_currentOrderIndex = 0;
        const GResourceConfig* requested = getRequestedResource();
        if (requested != nullptr && requested->itemType == GResourceItemType::CheckOut) {
            state = kStateAtCheckOut;
            break;
        }
        // A client without a queue record needs no hearts for it.
        const float minimum = m_queuedClient != nullptr ? m_queuedClient->superPadHearts : 0;
        // With 3 hearts needed, a client at 2.995 passes (3 is below 3.005), but one at 2.9
        // doesn't: the leaf is cleared and the next wish tried.
        if (requested != nullptr && requested->name == nameOf("SuperDance") &&
            minimum > m_hearts + 0.01f) {
            getChosenLeaf()->name = CNameId();
            continue;
        }
        state = kStateWaiting;
        break;
    }
    setState(state);
    GLocationNode* location = getLocation();
    // A client already at a location that can serve the new wish re-enters it, so the resource
    // matching runs again.
    if (location != nullptr && canBeServedAt(*location) && location->canTakeClient())
        moveToLocation(location);
    m_look.updateWishIcons(false);
}

void GClientNode::moveToLocation(GLocationNode* location) {
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    // The neighbourhood withdraws while the client is still listed at the old location; the empty
    // name hides the old location's indicators. Re-entering the same location skips the move but
    // redoes the matching.
    if (location != getLocation()) {
        m_neighbourhood.leaveLocation();
        if (GLocationNode* old = getLocation()) {
            old->hideIndicator(CNameId());
            old->removeClient(this);
        }
        m_location = location;
        if (location != nullptr)
            location->addClient(this);
    }
    if (location == nullptr)
        return;
    if (location->getConfig() != nullptr) {
        // The first configured location shows the client in the game.
        ++m_visitedLocationCount;
        if (m_visitedLocationCount == 1)
            m_look.showInGame();
    }
    m_look.updateBodyTint(heroCarriedItems());
    if (location->getConfig() != nullptr)
        colorMatchBonus(*location);
    m_staffCompletes = false;
    m_currentOrderIndex = -1;
    m_otherOptions.clear();
    const auto& leaves = childrenOf(m_currentWish);
    // The location's resources are tried in their order, and the first one any leaf names wins:
    // resources [Spa, Dance] against leaves [Dance, Spa] choose Spa, index 1.
    for (uint32_t r = 0; r < location->getResources().size() && m_currentOrderIndex < 0; ++r) {
        for (uint32_t i = 0; i < leaves.size(); ++i) {
            if (leaves[i]->name == location->getResources()[r].name) {
                m_currentOrderIndex = int32_t(i);
                break;
            }
        }
    }
    // No match returns here, before the gifts are cleared.
    if (m_currentOrderIndex < 0)
        return;
    for (uint32_t i = 0; i < leaves.size(); ++i) {
        if (int32_t(i) != m_currentOrderIndex && leaves[i]->name != CNameId())
            m_otherOptions.append(int32_t(i));
    }
    const GResourceConfig* requested = getRequestedResource();
    // A resource with specific resources is a choice; with two or more, the panel opens and the
    // client waits in the choosing state.
    m_choiceMode = requested != nullptr && requested->specificResources.size() != 0;
    m_additionalStaffTime = 0;
    if (m_choiceMode && requested->specificResources.size() == 1) {
        // One entry is no choice: there is no panel to pick it from.
        startServing(requested->specificResources[0], -1);
    } else if (m_choiceMode) {
        m_look.showActionPanel(true);
        setState(kStateChoosing);
    } else {
        startServing(leaves[uint32_t(m_currentOrderIndex)]->name, -1);
    }
    // The gifts are cleared after the service has started.
    m_neighbourhood.clearGifts();
    m_look.updateWishIcons(false);
}

void GClientNode::startServing(CNameId resource, int32_t button) {
    m_totalStaffServeTime = 0;
    m_totalSelfServeTime = 0;
    GClientWishList* leaf = getChosenLeaf();
    if (leaf == nullptr)
        return;
    // The leaf takes the chosen resource's name. When it changed, the timings are first looked up
    // under the old name, then the new.
    const CNameId old = leaf->name;
    const bool changed = old != resource;
    leaf->name = resource;
    m_itemRequests.clear();
    m_servingSpeedMul = 1.0f;
    m_currentItemRequest = -1;
    m_requestAtStart = false;
    m_choiceMode = false;
    const GResourceConfig* requested = getRequestedResource();
    // Without a resource or a timing the leaf keeps its new name and the requests stay cleared,
    // but the state is unchanged.
    if (requested == nullptr)
        return;
    const auto& timings = m_clientConfig->resourceTimings;
    auto timing = changed ? timings.find(old) : timings.end();
    if (timing == timings.end())
        timing = timings.find(leaf->name);
    if (timing == timings.end())
        return;
    if (changed) {
        m_additionalStaffTime = requested->miniGameServedByStaffTime;
        // Pressing the glowing button earns the full boost, any other button the fail boost.
        m_pendingHeartsBoost = button == m_look.getGlowButtonIndex()
                                   ? requested->miniGameHeartsBoost
                                   : requested->miniGameHeartsBoostFail;
        m_look.clearGlowButton();
    }
    m_totalStaffServeTime = timing->value.servedByStaffTime;
    m_totalSelfServeTime = timing->value.servedBySelfTime;
    bool dueAtOnce = false;
    // An item request with time -1 is due at once.
    if (m_totalSelfServeTime > 0) {
        buildItemRequests(*requested, *leaf);
        for (const ItemRequest& request : m_itemRequests)
            dueAtOnce = dueAtOnce || request.time == -1;
    }
    GLocationNode* location = getLocation();
    // At a location that doesn't keep clients waiting, a service without staff time adds the
    // hearts and starts at once, and an item due at once is checked right away; every other case
    // waits for its start.
    if (location != nullptr && !location->keepsWaitingClients()) {
        if (m_totalStaffServeTime == 0) {
            addHearts(requested->heartsBoost);
            beginService(false, 1.0f);
            return;
        }
        if (dueAtOnce) {
            if (checkItemRequest(-1, CNameId()))
                m_requestAtStart = true;
            return;
        }
    }
    setState(kStateWaitingForStart);
}

void GClientNode::requestService(GCharacterNode* attendant) {
    // A null attendant keeps the one already on its way.
    if (attendant != nullptr)
        m_comingAttendant = attendant;
    // Only these two states move on; the icons are refreshed in every case.
    if (m_clientState == kStateWaitingForStart) {
        m_choiceMode = false;
        setState(kStateWaitingForAttendant);
    } else if (m_clientState == kStateWantsItem) {
        m_choiceMode = false;
        setState(kStateItemComing);
    }
    m_look.updateWishIcons(false);
}

void GClientNode::onStaffArrived(GStaffNode* staff) {
    // The coming attendant is cleared in any state; the rest happens only while waiting for an
    // attendant, where a pending mini-game boost is dropped.
    m_comingAttendant = nullptr;
    if (m_clientState == kStateWaitingForAttendant) {
        m_pendingHeartsBoost = 0;
        m_staff = staff;
        setState(kStateServedByStaff);
        if (const GResourceConfig* requested = getRequestedResource()) {
            m_animations.playAction(*requested, 1.0f);
            if (GLocationNode* location = getLocation())
                location->startAction(requested->name);
        }
    }
    m_look.updateWishIcons(false);
}

GClientWishList* GClientNode::getChosenLeaf() const {
    // None with no wish, with no choice yet (index -1) or with an index past the children left.
    if (m_currentWish == nullptr || m_currentOrderIndex < 0 ||
        uint32_t(m_currentOrderIndex) >= m_currentWish->getChildren().size())
        return nullptr;
    return m_currentWish->getChildren()[uint32_t(m_currentOrderIndex)].get();
}

GResourceConfig* GClientNode::findResource(CNameId name) const {
    const ObjectConfigurations* configs = getConfigs();
    // An empty name gives none without asking the configs.
    return configs != nullptr && name != CNameId() ? configs->getResourceConfig(name) : nullptr;
}

GResourceConfig* GClientNode::getRequestedItem() const {
    if (m_currentItemRequest < 0 || uint32_t(m_currentItemRequest) >= m_itemRequests.size())
        return nullptr;
    return findResource(m_itemRequests[uint32_t(m_currentItemRequest)].resource);
}

GResourceConfig* GClientNode::getWishedResource() const {
    const GClientWishList* leaf = getChosenLeaf();
    return leaf != nullptr ? findResource(leaf->name) : nullptr;
}

GResourceConfig* GClientNode::getRequestedResource() const {
    // An active item request comes before the wish's leaf.
    if (m_currentItemRequest >= 0 && uint32_t(m_currentItemRequest) < m_itemRequests.size())
        return getRequestedItem();
    return getWishedResource();
}

CNameId GClientNode::getWishedResourceName() const {
    const GClientWishList* leaf = getChosenLeaf();
    const CNameId chosen = leaf != nullptr ? leaf->name : CNameId();
    // Gives the first named leaf anywhere in the tree other than the chosen one, and the chosen
    // name when there is none: leaves Dance, chosen, and Spa give Spa.
    const GClientWishList* other = m_wishList ? firstOtherWish(*m_wishList, chosen) : nullptr;
    return other != nullptr ? other->name : chosen;
}

// True when any leaf of the current wish names any resource of the location; false without a wish.
bool GClientNode::canBeServedAt(const GLocationNode& location) const {
    for (uint32_t i = 0; m_currentWish != nullptr && i < m_currentWish->getChildren().size(); ++i) {
        for (const LocationResource& resource : location.getResources()) {
            if (resource.name == m_currentWish->getChildren()[i]->name)
                return true;
        }
    }
    return false;
}

bool GClientNode::isFinishingAnimation() const {
    const GClientWishList* leaf = getChosenLeaf();
    // With an order time of 5 against 3 seconds of staff and 4 of self service, this gives false;
    // otherwise it follows the forced animation.
    if (leaf != nullptr && leaf->orderTime < float(m_totalStaffServeTime + m_totalSelfServeTime))
        return false;
    return m_animations.getForcedAnimation() != CNameId();
}

void GClientNode::clearForcedAnimation() {
    m_animations.clearForced();
    // The update of 0 applies the change at once without advancing time.
    OnUpdate(0);
}

GLocationNode* GClientNode::getLocation() const {
    return m_location.get();
}

GStaffNode* GClientNode::getStaff() const {
    return m_staff.get();
}

void GClientNode::finishStaffPart() {
    // The staff is told before the link to it is dropped.
    if (GStaffNode* staff = getStaff())
        staff->finishServing(*this);
    m_staff = nullptr;
}

CArray<CNameId> GClientNode::heroCarriedItems() const {
    const GGameLevelScene* level = getLevel();
    const GHeroNode* hero = level != nullptr ? level->getHero() : nullptr;
    // Empty without a level or a hero.
    return hero != nullptr ? hero->getCarried() : CArray<CNameId>();
}

// What its parts need of it

void GClientNode::playCue(CNameId name, bool exclusive) const {
    // An empty name or no level plays nothing.
    if (GGameLevelScene* level = getLevel(); level != nullptr && name != CNameId())
        level->playCue(name, exclusive);
}

CArray<IClientNeighbour*> GClientNode::getNeighbours() const {
    CArray<IClientNeighbour*> neighbours;
    if (const GGameLevelScene* level = getLevel()) {
        // The carrier's neighbour clients are copied as interface pointers; empty without a level.
        for (GClientNode* neighbour : level->getCarrier().getNeighbourClients(*this))
            neighbours.append(neighbour);
    }
    return neighbours;
}

const GLevelConfig* GClientNode::getLevelConfig() const {
    const GGameLevelScene* level = getLevel();
    return level != nullptr ? level->getLevelConfig() : nullptr;
}

BaseNode* GClientNode::getHeartTarget(float hearts) const {
    const GGameLevelScene* level = getLevel();
    // None without the level's effects holder; otherwise the look gives the icon for that count.
    if (level == nullptr || level->getEffectsHolder() == nullptr)
        return nullptr;
    return m_look.getHeartIcon(hearts);
}

void GClientNode::catchHeart(const CRefPointer<BaseNode>& heart, BaseNode& icon, CVector2d launch) {
    // The level flies the heart; nothing happens without a level.
    if (GGameLevelScene* level = getLevel())
        level->flyHeart(heart, *this, icon, launch);
}
