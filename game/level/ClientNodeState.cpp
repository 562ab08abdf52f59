#include <algorithm>

#include "engine/core/Logger.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/level/SavedLevelValues.h"
#include "game/level/StaffNode.h"

// A client in the saved level: its saved state, taken from it and restored into a client made
// afresh from its template.

namespace {

constexpr int32_t kStateCount = GClientNode::kStateAtCheckOut + 1;
constexpr int32_t kColorCount = GGameLevelScene::kColorCount;

// The first node, depth first, that names a resource and has a parent.
GClientWishList* firstNamedNode(GClientWishList& node) {
    for (const CRefPointer<GClientWishList>& child : node.getChildren()) {
        if (child->name != CNameId())
            return child.get();
        if (GClientWishList* found = firstNamedNode(*child))
            return found;
    }
    return nullptr;
}

} // namespace

GClientSavedState GClientNode::getSavedState() const {
    GClientSavedState saved;
    saved.name = getName();
    saved.type = m_clientConfig ? m_clientConfig->name : CNameId();
    saved.color = getColor();
    saved.state = m_clientState;
    saved.stateTime = m_clientStateTime;
    if (const GLocationNode* location = getLocation())
        saved.location = location->getName();
    if (const GStaffNode* staff = getStaff())
        saved.staff = staff->getName();
    saved.visitedLocationCount = m_visitedLocationCount;
    if (const GClientNode* leader = getParentLinker())
        saved.parentLinker = leader->getName();
    if (m_queuedClient != nullptr)
        saved.queuePlace = queuePlace();
    saved.wishList = m_wishList;
    saved.currentOrderIndex = m_currentOrderIndex;
    if (const GClientWishList* leaf = getChosenLeaf())
        saved.currentOrderTime = leaf->orderTime;
    saved.itemRequests = m_itemRequests;
    saved.currentItemRequest = m_currentItemRequest;
    saved.money = m_money;
    saved.hearts = m_hearts;
    saved.totalStaffServeTime = m_totalStaffServeTime;
    saved.totalSelfServeTime = m_totalSelfServeTime;
    saved.additionalStaffTime = m_additionalStaffTime;
    saved.servingSpeedMul = m_servingSpeedMul;
    return saved;
}

// The entry and the client within it whose record is this client's, searched in the level's
// queue; entry -1 when it is not there.
GClientSavedState::QueuePlace GClientNode::queuePlace() const {
    const GGameLevelScene* level = getLevel();
    if (level == nullptr)
        return {-1, 0};
    const CArray<GClientQueueEntry>& entries = level->getArrivalQueue().entries();
    for (uint32_t e = 0; e < entries.size(); ++e) {
        const CArray<GQueuedClient>& clients = entries[e].clients;
        for (uint32_t c = 0; c < clients.size(); ++c) {
            if (&clients[c] == m_queuedClient)
                return {int32_t(e), int32_t(c)};
        }
    }
    return {-1, 0};
}

void GClientNode::restoreSavedState(const GClientSavedState& saved) {
    const CRefPointer<GClientNode> self = CRefPointer<GClientNode>::share(this);
    setName(saved.name);
    restoreValues(saved);
    restoreLinks(saved);
    const int32_t stateTime = m_clientStateTime;
    setState(m_clientState);
    m_clientStateTime = stateTime;
    setVisible(true);
    setCanBeHit(true);
    m_look.showName(savedNameText(getName()));
    m_look.updateWishIcons(false);
    const GClientWishList* leaf = getChosenLeaf();
    GResourceConfig* resource = leaf != nullptr ? findResource(leaf->name) : nullptr;
    if ((m_clientState == kStateServedByStaff || m_clientState == kStateSelfServing) &&
        resource != nullptr)
        m_animations.playAction(*resource, 1.0f);
}

// Indices that point past their lists would be followed by play: they are refused.
void GClientNode::restoreValues(const GClientSavedState& saved) {
    if (saved.color && isSavedIndexIn(*saved.color, kColorCount, u"client colour"))
        setColor(*saved.color);
    if (isSavedIndexIn(saved.state, kStateCount, u"client state"))
        m_clientState = State(saved.state);
    m_clientStateTime = saved.stateTime;
    m_visitedLocationCount = saved.visitedLocationCount;
    if (saved.wishList) {
        m_wishList = saved.wishList;
        GClientWishList* named = firstNamedNode(*m_wishList);
        m_currentWish = named != nullptr ? named->getParent() : nullptr;
    }
    const int32_t orders = m_currentWish ? int32_t(m_currentWish->getChildren().size()) : 0;
    m_currentOrderIndex = saved.currentOrderIndex;
    if (m_currentOrderIndex != -1 && !isSavedIndexIn(m_currentOrderIndex, orders, u"order index"))
        m_currentOrderIndex = -1;
    if (GClientWishList* leaf = getChosenLeaf(); leaf != nullptr && saved.currentOrderTime)
        leaf->orderTime = *saved.currentOrderTime;
    m_itemRequests = saved.itemRequests;
    m_currentItemRequest = saved.currentItemRequest;
    if (m_currentItemRequest != -1 &&
        !isSavedIndexIn(m_currentItemRequest, int32_t(m_itemRequests.size()), u"item request"))
        m_currentItemRequest = -1;
    m_money = saved.money;
    if (saved.hearts)
        m_hearts = std::clamp(*saved.hearts, 0.0f, float(m_maxHearts));
    m_totalStaffServeTime = saved.totalStaffServeTime;
    m_totalSelfServeTime = saved.totalSelfServeTime;
    m_additionalStaffTime = saved.additionalStaffTime;
    m_servingSpeedMul = saved.servingSpeedMul;
}

// The staff member, the leader and the queue record by name and place; what finds nothing
// stays empty. The location's own element takes the client back.
void GClientNode::restoreLinks(const GClientSavedState& saved) {
    GGameLevelScene* level = getLevel();
    if (level == nullptr)
        return;
    if (saved.staff)
        m_staff = level->findStaff(*saved.staff);
    if (saved.parentLinker)
        linkRestoredLeader(level->findClient(*saved.parentLinker));
    const CArray<GClientQueueEntry>& entries = level->getArrivalQueue().entries();
    const uint32_t entry = saved.queuePlace ? uint32_t(saved.queuePlace->entry) : entries.size();
    const uint32_t client = saved.queuePlace ? uint32_t(saved.queuePlace->client) : 0;
    if (entry < entries.size() && client < entries[entry].clients.size())
        m_queuedClient = &entries[entry].clients[client];
}

// A link that would close a circle of clients, or take another client's place behind its
// leader, is refused: the group would never end, or leave a client half linked.
void GClientNode::linkRestoredLeader(GClientNode* leader) {
    if (leader == nullptr)
        return;
    bool circular = leader == this || isFollowerOf(leader);
    for (const GClientNode* up = leader->getParentLinker(); up != nullptr && !circular;
         up = up->getParentLinker())
        circular = up == this;
    if (circular || m_parentLinker || leader->getFollower() != nullptr) {
        CLogger::instance()->log(u"Saved level: the client " + savedNameText(getName()) +
                                     u" cannot follow " + savedNameText(leader->getName()),
                                 CLogger::LevelWarning);
        return;
    }
    leader->setFollower(this);
}

void GClientNode::linkRestoredLocation(GLocationNode& location) {
    m_location = &location;
    location.addClient(this);
    placeAtLocation();
}
