/*
 * Lets the player take a waiting client, alone or with her follower, carry her over the field and
 * drop her on a location, where she is placed, swapped with a waiting client there, or sent back,
 * or land a pair of clients on two neighbouring places. Mouse handlers turn presses and clicks
 * into GClientDragEvent and GDropTargetEvent objects sent through the level, and onClientDrag and
 * onDropTarget act on them: onClientDrag sets m_heldClient and m_grabbedClient and disables the
 * characters layer, and each drop path in onDropTarget re-enables it and ends in
 * releaseHeldClient. While a client is held, onMouseMove previews where she would land and
 * highlights the locations offering what she wishes. buildPairAreas has to run once the level's
 * locations exist, since pair placement and getNeighbourClients read the areas it builds. A client
 * whose automatic start comes while the level is not the current scene waits in m_deferredClients
 * for actAfterMiniGame.
 */
#include "game/level/ClientCarrier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Matrix4.h"
#include "engine/io/ProfileManager.h"
#include "engine/platform/InputEvents.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/ControlNode.h"
#include "game/config/GameEvents.h"
#include "game/level/ClientNode.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"

namespace {

// Followers stand this far behind their head.
const CVector3d kFollowerCorrection(25, 14, 0);
// Added to the target location's position to place the swap bonus in swapWith.
const CVector3d kSwapEffectOffset(-5, -140, 0);
// A carried client hangs this far below the pointer.
const CVector3d kDragOffset(0, 60, 0);
// Without dropping by click, a press that moves less than this is a click.
constexpr int32_t kDragThreshold = 5;

// Names of the two locations of each pair area; a pair whose two locations are not both in the
// level yields no area.
const char* const kPairAreas[][2] = {
    {"DancePad1", "DancePad2"},         {"DancePad2", "DancePad3"},
    {"DancePad3", "DancePad4"},         {"DancePad4", "DancePad5"},
    {"DancePad5", "DancePad6"},         {"FitnessPlace1", "FitnessPlace2"},
    {"MassageTable1", "MassageTable2"},
};

// Ignores z and takes no root, as it only serves to compare distances.
float squaredDistance(const CVector3d& a, const CVector3d& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The first of the location's clients in that state nearest to the point.
GClientNode* nearestInState(const GLocationNode& location, const CVector3d& point, int32_t state) {
    // The comparison is strict, so of two clients at the same distance the earlier one in the list
    // stays.
    GClientNode* best = nullptr;
    float bestDistance = 0;
    for (const GObjectRef<GCharacterNode>& entry : location.getClients()) {
        GClientNode* client = asGClientNode(entry.get());
        if (client == nullptr || client->getClientState() != state)
            continue;
        const float distance = squaredDistance(client->getPosition(), point);
        if (best == nullptr || distance < bestDistance) {
            best = client;
            bestDistance = distance;
        }
    }
    return best;
}

bool fits(const GClientNode& client, const GLocationNode& location) {
    return location.canTakeClient() && client.canBeServedAt(location);
}

// Some member of the group led by the client wishes nothing the location offers.
bool unwantedAt(const GClientNode& head, const GLocationNode& location) {
    for (const GClientNode* member = &head; member != nullptr; member = member->getFollower()) {
        if (!member->canBeServedAt(location))
            return true;
    }
    return false;
}

// The location's own "ClickArea", else its template's, which lives under the template root.
const BaseNode* clickArea(const GLocationNode& location) {
    const CNameId name = nameOf("ClickArea");
    if (const BaseNode* own = location.findChild(name, 0))
        return own;
    const ControlNode* root = location.getTemplateRoot();
    return root != nullptr ? root->findChild(name, 0) : nullptr;
}

// A corner of the location's clickable rectangle, in its parent's frame.
void clickRectangle(const GLocationNode& location, CVector3d& low, CVector3d& high) {
    const CVector3d& at = location.getPosition();
    if (const BaseNode* area = clickArea(location)) {
        low = at + area->getPosition();
        high = low + area->getBounds();
        return;
    }
    // Without a click area the rectangle spans the bounds on each side: position (100, 200) with
    // bounds (30, 40) gives (70, 160) to (130, 240).
    low = at - location.getBounds();
    high = at + location.getBounds();
}

// The client whose body the window point is on. Of those whose quad it hits, the one whose
// figure stands nearest, so that a neighbour's quad reaching over her does not take her click;
// of two as near, the one drawn in front.
GClientNode* clientAt(const BaseNode& characters, const CVector3d& point) {
    GClientNode* best = nullptr;
    float bestDistance = 0;
    float bestDepth = 0;
    for (uint32_t i = 0; i < characters.getChildCount(); ++i) {
        GClientNode* client = asGClientNode(characters.getChild(i));
        if (client == nullptr || client->findHitNode(point) == nullptr)
            continue;
        const CMatrix4& at = client->getAbsoluteMatrix();
        // Only the horizontal distance counts: with the pointer at x 300 and figures at 280 and
        // 330, the first wins, 20 against 30.
        const float distance = std::abs(point.x - at[12]);
        if (best == nullptr || distance < bestDistance ||
            (distance == bestDistance && at[14] > bestDepth)) {
            best = client;
            bestDistance = distance;
            bestDepth = at[14];
        }
    }
    return best;
}

} // namespace

GClientCarrier::GClientCarrier(Level& level) : m_level(level) {}

GClientCarrier::~GClientCarrier() = default;

void GClientCarrier::reset() {
    m_heldClient = nullptr;
    m_grabbedClient = nullptr;
    m_deferredClients.clear();
}

void GClientCarrier::notePointer(const CEventInputMousePosition& event) {
    // A remembered pointer takes precedence over the engine's cursor in pointer().
    m_pointer = ICursorControl::Point{event.getX(), event.getY()};
    m_pointerKnown = true;
}

CVector3d GClientCarrier::cursorPoint() const {
    const ICursorControl::Point at = pointer();
    return m_level.toLevel(at.x, at.y);
}

bool GClientCarrier::onMouse(int32_t mode, CEvent& event) {
    // An action panel under the pointer gets left presses and releases before any client handling.
    if (deliverToActionPanel(mode, event))
        return true;
    switch (event.getTypeId()) {
    case CEventInputMouseMove::Id:
        return onMouseMove(static_cast<CEventInputMousePosition&>(event));
    case CEventInputMouseLeftDown::Id:
        return onMouseLeftDown(static_cast<CEventInputMousePosition&>(event));
    case CEventInputMouseLeftUp::Id:
        return onMouseLeftUp(static_cast<CEventInputMousePosition&>(event));
    case CEventInputMouseRightDown::Id:
        return onMouseRightDown();
    default:
        return false;
    }
}

// Routing

bool GClientCarrier::deliverOwn(CEvent* event) {
    const CRefPointer<CEvent> held(event);
    return m_level.deliverOwn(*held);
}

ICursorControl::Point GClientCarrier::pointer() const {
    // Without a remembered position it asks the engine's cursor, and falls back to a default point
    // when neither engine nor cursor exists.
    if (m_pointerKnown)
        return m_pointer;
    const CEngine* engine = m_level.fieldEngine();
    const ICursorControl* cursor = engine != nullptr ? engine->getCursorControl() : nullptr;
    return cursor != nullptr ? cursor->getPosition() : ICursorControl::Point{};
}

bool GClientCarrier::dragsViaClick() const {
    const CEngine* engine = m_level.fieldEngine();
    CProfileManager* profiles = engine != nullptr ? engine->getProfileManager() : nullptr;
    const CProfileParameters* player = profiles != nullptr ? profiles->getActiveProfile() : nullptr;
    // Without an engine, profile manager or active profile, the click mode applies.
    return player == nullptr || player->getBool("DragViaClick");
}

GClientNode* GClientCarrier::actingClient(GClientNode& hit) const {
    // Of the children listed before the hit one, the last that follows it becomes the acting
    // client: with children A, B (a follower of C) and C, a hit on C gives B; with none, the hit
    // client acts.
    GClientNode* acting = &hit;
    const BaseNode* characters = m_level.getCharacters();
    for (uint32_t i = 0; characters != nullptr && i < characters->getChildCount(); ++i) {
        BaseNode* child = characters->getChild(i);
        if (child == &hit)
            break;
        GClientNode* client = asGClientNode(child);
        if (client != nullptr && client->isFollowerOf(&hit))
            acting = client;
    }
    return acting;
}

bool GClientCarrier::deliverToActionPanel(int32_t mode, CEvent& event) {
    const BaseNode* characters = m_level.getCharacters();
    // Only left presses and releases are offered to the panels, and only while nothing is carried.
    if (characters == nullptr || m_heldClient ||
        (!event.isKindOf(CEventInputMouseLeftDown::Id) &&
         !event.isKindOf(CEventInputMouseLeftUp::Id)))
        return false;
    const ICursorControl::Point at = pointer();
    const CVector3d point(float(at.x), float(at.y), 0);
    // Children are tried from the last to the first; the first panel hit takes the event.
    for (uint32_t i = characters->getChildCount(); i > 0; --i) {
        const GClientNode* client = asGClientNode(characters->getChild(i - 1));
        BaseNode* panel = client != nullptr ? client->getLook().getActionPanel() : nullptr;
        if (panel != nullptr && panel->findHitNode(point) != nullptr) {
            // The shared reference keeps the panel alive while it handles the event.
            const CRefPointer<BaseNode> held = CRefPointer<BaseNode>::share(panel);
            return panel->deliver(mode, event);
        }
    }
    return false;
}

// Picking up

bool GClientCarrier::onMouseLeftDown(const CEventInputMousePosition& event) {
    BaseNode* characters = m_level.getCharacters();
    if (m_heldClient || characters == nullptr)
        return false;
    const CVector3d point(float(event.getX()), float(event.getY()), 0);
    GClientNode* hit = clientAt(*characters, point);
    // Only a waiting client is taken up by a press; the acting client found for her is carried.
    if (hit != nullptr && hit->getClientState() == GClientNode::kStateWaiting) {
        deliverOwn(new GClientDragEvent(hit, actingClient(*hit), 0));
        return true;
    }
    // A click on a busy client is its own: another client waiting on its place is not taken.
    if (hit != nullptr)
        return false;
    // A press on no client takes the waiting client nearest the pointer at the location under it,
    // as both the grabbed and the acting client.
    const GLocationNode* location = m_level.locationAt(event);
    GClientNode* waiting =
        location != nullptr ? nearestInState(*location, m_level.toLevel(event.getX(), event.getY()),
                                             GClientNode::kStateWaiting)
                            : nullptr;
    if (waiting == nullptr)
        return false;
    deliverOwn(new GClientDragEvent(waiting, waiting, 0));
    return true;
}

bool GClientCarrier::onClick(CEventControlClicked& event) {
    BaseNode* node = event.getNode();
    GLocationNode* location = asGLocationNode(node);
    // While a client is carried, a click drops her only in click mode, on the clicked location or
    // on nothing when the node is not a location.
    if (m_heldClient)
        return dragsViaClick() && deliverOwn(new GDropTargetEvent(location, false));
    if (location != nullptr) {
        // A click on a location takes its client nearest the cursor; with none, the drop event
        // with nothing held sends the hero there.
        GClientNode* client = asGClientNode(location->findNearestClient(cursorPoint()));
        if (client != nullptr)
            return deliverOwn(new GClientDragEvent(client, client, 1));
        return deliverOwn(new GDropTargetEvent(location, false));
    }
    if (GClientNode* client = asGClientNode(node))
        return deliverOwn(new GClientDragEvent(client, actingClient(*client), 1));
    return false;
}

bool GClientCarrier::onClientDrag(GClientDragEvent& event) {
    GClientNode* client = event.getActing();
    // Nothing happens on an unconfigured level or for a client without a location.
    if (!m_level.isConfigured() || client == nullptr || client->getLocation() == nullptr)
        return false;
    const CRefPointer<GClientNode> held = CRefPointer<GClientNode>::share(client);
    m_level.playCue(nameOf("ClientClick"), false);
    const int32_t state = client->getClientState();
    // A client waiting to start who is still choosing, or whose location keeps waiting clients,
    // takes the click with nothing more.
    if (state == GClientNode::kStateWaitingForStart &&
        (client->isChoosing() || client->getLocation()->keepsWaitingClients()))
        return true;
    // Any state other than waiting is a request for service, not a pick-up.
    if (state != GClientNode::kStateWaiting) {
        serveAtOnce(*client);
        return true;
    }
    m_grabbedClient = CRefPointer<GClientNode>::share(event.getGrabbed());
    m_heldClient = held;
    const ICursorControl::Point at = pointer();
    // The pick-up point is kept so that onMouseMove can ignore small moves in press mode.
    m_lastCursorX = at.x;
    m_lastCursorY = at.y;
    m_dragOffset = kDragOffset;
    client->getAnimations().setGroupHover(false);
    client->setCanBeHit(false);
    client->setEnabled(false);
    if (ControlNode* characters = asControlNode(m_level.getCharacters()))
        characters->setEnabled(false);
    // In click mode no press and drag follows, so the client is moved under the pointer at once.
    if (dragsViaClick()) {
        const CRefPointer<CEventInputMouseMove> move(new CEventInputMouseMove(at.x, at.y));
        onMouseMove(*move);
    }
    return true;
}

// A client at a location that serves itself starts at once; else the staff or the hero come.
void GClientCarrier::serveAtOnce(GClientNode& client) {
    const GResourceConfig* requested = client.getRequestedResource();
    const GClientConfig* type = client.getClientConfig();
    if (requested != nullptr && type != nullptr &&
        client.getClientState() == GClientNode::kStateWaitingForStart) {
        const auto timing = type->resourceTimings.find(requested->name);
        // A requested resource whose staff time is 0 serves itself: the hearts are added and the
        // service begins here.
        if (timing != type->resourceTimings.end() && timing->value.servedByStaffTime == 0) {
            client.addHearts(requested->heartsBoost);
            client.beginService(false, 1.0f);
            return;
        }
    }
    // Otherwise the boost waits on the client while the level sends someone to serve her.
    client.setPendingHeartsBoost(requested != nullptr ? requested->heartsBoost : 0);
    m_level.serveClient(client, true);
}

// Carrying

bool GClientCarrier::onMouseMove(const CEventInputMousePosition& event) {
    if (!m_level.isCurrentScene() || !m_heldClient)
        return false;
    const CRefPointer<GClientNode> held = m_heldClient;
    // In click mode no move is filtered, as no distance is below 0; in press mode a pick-up at
    // (100, 100) ignores a move to (103, 104) and follows one to (106, 100).
    const int32_t threshold = dragsViaClick() ? 0 : kDragThreshold;
    const CVector3d point = m_level.toLevel(event.getX(), event.getY());
    const CVector3d& bounds = m_level.fieldSize();
    // Pointer points off the field leave the client where she was.
    if (point.x < 0 || point.y < 0 || point.x >= bounds.x || point.y >= bounds.y)
        return false;
    if (m_lastCursorX != kNoCursor && std::abs(event.getX() - m_lastCursorX) < threshold &&
        std::abs(event.getY() - m_lastCursorY) < threshold)
        return false;
    GLocationNode* location = m_level.locationAt(event);
    // A single client over a location that fits her is shown on its client point.
    if (location != nullptr && held->getFollower() == nullptr && fits(*held, *location)) {
        held->placeAtClientPoint(*location);
        held->setPairLocation(location);
        highlightDropTargets(true);
        highlightChosenTargets(true);
    } else if (held->getFollower() != nullptr && previewPairPlacement(point)) {
        held->filterGroupWishes();
        highlightDropTargets(true);
        highlightChosenTargets(true);
    } else {
        // Otherwise the client hangs below the pointer: at (400, 300) she goes to (400, 360), or
        // to (375, 346) when the carried client is not the grabbed one, with z 1000 for the
        // default offset.
        CVector3d at = point + m_dragOffset;
        if (held.get() != m_grabbedClient.get())
            at = at - kFollowerCorrection;
        held->setPosition(CVector3d(at.x, at.y, m_dragOffset.z + 1000));
        held->arrangeGroup();
        held->setPairLocation(nullptr);
        highlightDropTargets(false);
        highlightDropTargets(true);
    }
    // After the first accepted move nothing is filtered any more, and returnHeldClient treats the
    // drop as a moved one.
    m_lastCursorX = kNoCursor;
    return false;
}

// Pairs

void GClientCarrier::buildPairAreas() {
    m_pairAreas.clear();
    // -1 stands for no area being current.
    m_currentPairArea = -1;
    for (const auto& pair : kPairAreas)
        addPairArea(pair[0], pair[1]);
}

void GClientCarrier::addPairArea(const char* first, const char* second) {
    GLocationNode* a = nullptr;
    GLocationNode* b = nullptr;
    for (const CRefPointer<GLocationNode>& location : m_level.getLocations()) {
        if (location->getName() == nameOf(first))
            a = location.get();
        else if (location->getName() == nameOf(second))
            b = location.get();
    }
    if (a == nullptr || b == nullptr)
        return;
    CVector3d lowA;
    CVector3d highA;
    CVector3d lowB;
    CVector3d highB;
    clickRectangle(*a, lowA, highA);
    clickRectangle(*b, lowB, highB);
    // The area is the rectangle around both click rectangles: (0, 0) to (50, 40) and (60, 0) to
    // (110, 40) give (0, 0) to (110, 40).
    m_pairAreas.append(PairArea{CRefPointer<GLocationNode>::share(a),
                                CRefPointer<GLocationNode>::share(b), std::min(lowA.x, lowB.x),
                                std::min(lowA.y, lowB.y), std::max(highA.x, highB.x),
                                std::max(highA.y, highB.y)});
}

bool GClientCarrier::findPairPlacement(const CVector3d& point, GClientNode* (&members)[2],
                                       GLocationNode* (&targets)[2]) {
    GClientNode* head = m_heldClient.get();
    GClientNode* follower = head != nullptr ? head->getFollower() : nullptr;
    // Only groups of exactly two take a pair placement.
    if (follower == nullptr || follower->getFollower() != nullptr)
        return false;
    // Cleared first, so that a failed search leaves neither member with a pair location.
    head->setPairLocation(nullptr);
    follower->setPairLocation(nullptr);
    const auto inside = [&point](const PairArea& area) {
        return point.x >= area.minX && point.x <= area.maxX && point.y >= area.minY &&
               point.y <= area.maxY;
    };
    // While the pointer stays inside the current area it is kept without a new capacity check;
    // fits below still checks both places.
    const bool keep = m_currentPairArea >= 0 && uint32_t(m_currentPairArea) < m_pairAreas.size() &&
                      inside(m_pairAreas[uint32_t(m_currentPairArea)]);
    if (!keep) {
        m_currentPairArea = -1;
        for (uint32_t i = 0; i < m_pairAreas.size(); ++i) {
            const PairArea& area = m_pairAreas[i];
            if (inside(area) && area.first->canTakeClient() && area.second->canTakeClient()) {
                m_currentPairArea = int32_t(i);
                break;
            }
        }
        if (m_currentPairArea < 0)
            return false;
    }
    const PairArea& area = m_pairAreas[uint32_t(m_currentPairArea)];
    // The head takes the location whose position is nearer the pointer and the follower the other,
    // before the swap below.
    const bool firstNearer = squaredDistance(point, area.first->getPosition()) <
                             squaredDistance(point, area.second->getPosition());
    GLocationNode* near = firstNearer ? area.first.get() : area.second.get();
    GLocationNode* far = firstNearer ? area.second.get() : area.first.get();
    // A place that does not fit drops the current area, so the next move searches again.
    if (!fits(*head, *near) || !fits(*follower, *far)) {
        m_currentPairArea = -1;
        return false;
    }
    // The member the pointer took lands on the nearer one.
    if (head != m_grabbedClient.get())
        std::swap(near, far);
    head->setPairLocation(near);
    follower->setPairLocation(far);
    members[0] = head;
    members[1] = follower;
    targets[0] = near;
    targets[1] = far;
    return true;
}

bool GClientCarrier::previewPairPlacement(const CVector3d& point) {
    GClientNode* members[2] = {};
    GLocationNode* targets[2] = {};
    if (!findPairPlacement(point, members, targets))
        return false;
    for (uint32_t i = 0; i < 2; ++i)
        members[i]->placeAtClientPoint(*targets[i]);
    return true;
}

bool GClientCarrier::onLocationState(LocationStateEvent& event) {
    GLocationNode* location = event.getNode();
    // When a dirty location becomes ready while a group is carried, the pair preview is redone at
    // the cursor; the result is false on every path.
    if (event.getNewState() != GLocationNode::kStateReady || !m_heldClient || location == nullptr ||
        !location->isDirty() || m_heldClient->getFollower() == nullptr)
        return false;
    if (!previewPairPlacement(cursorPoint()))
        return false;
    m_heldClient->filterGroupWishes();
    highlightDropTargets(true);
    highlightChosenTargets(true);
    return false;
}

CArray<GClientNode*> GClientCarrier::getNeighbourClients(const GClientNode& client) const {
    CArray<GClientNode*> found;
    const GLocationNode* location = client.getLocation();
    for (const PairArea& area : m_pairAreas) {
        // The client's location may belong to several areas; the clients of the other location in
        // each are collected.
        const GLocationNode* other = area.first.get() == location    ? area.second.get()
                                     : area.second.get() == location ? area.first.get()
                                                                     : nullptr;
        for (uint32_t i = 0;
             location != nullptr && other != nullptr && i < other->getClients().size(); ++i) {
            if (GClientNode* neighbour = asGClientNode(other->getClients()[i].get()))
                found.append(neighbour);
        }
    }
    return found;
}

// Dropping

bool GClientCarrier::onMouseLeftUp(const CEventInputMousePosition& event) {
    // Only in press mode does a release drop; click mode drops through onClick.
    if (!m_heldClient || dragsViaClick())
        return false;
    deliverOwn(new GDropTargetEvent(m_level.locationAt(event), false));
    return true;
}

bool GClientCarrier::onMouseRightDown() {
    if (m_heldClient && dragsViaClick()) {
        // A right click in click mode cancels the carry with no target.
        deliverOwn(new GDropTargetEvent(nullptr, true));
        return true;
    }
    // Otherwise the hero's last task is dropped, and the event is not taken.
    if (GHeroNode* hero = m_level.getHero())
        hero->dropLastTask();
    return false;
}

bool GClientCarrier::onDropTarget(GDropTargetEvent& event) {
    const CRefPointer<GLocationNode> location =
        CRefPointer<GLocationNode>::share(event.getTarget());
    if (location)
        m_level.playCue(nameOf("LocationClick"), true);
    // With nothing carried a location sends the hero there; without a location the event is just
    // taken.
    if (!m_heldClient)
        return !location || m_level.sendHeroToLocation(*location);
    const CRefPointer<GClientNode> held = m_heldClient;
    if (ControlNode* characters = asControlNode(m_level.getCharacters()))
        characters->setEnabled(true);
    highlightDropTargets(false);
    // The drop tries in order a single fitting place, a previewed pair placement unless cancelled,
    // and a swap; failing all, the client goes back, with a refusal shown at a new location where
    // some member wishes nothing it offers.
    if (location && held->getFollower() == nullptr && fits(*held, *location))
        placeSingle(*location, *held);
    else if (!event.isCancel() && held->getFollower() != nullptr && held->getPairLocation())
        placePair();
    else if (!location || !location->hasClients() || !swapWith(*location)) {
        if (location && location.get() != held->getLocation() && unwantedAt(*held, *location))
            location->showRefusal();
        returnHeldClient();
    }
    return true;
}

void GClientCarrier::releaseHeldClient() {
    // Undoes what onClientDrag set on the client and lets go of her.
    m_heldClient->setCanBeHit(true);
    m_heldClient->setEnabled(true);
    m_heldClient = nullptr;
}

void GClientCarrier::placeSingle(GLocationNode& location, GClientNode& client) {
    // The location takes the client's colour before she is placed on it.
    location.setColor(client.getColor());
    client.placeAtClientPoint(location);
    client.moveToLocation(&location);
    client.addHearts(0);
    client.getAnimations().setGroupHover(true);
    releaseHeldClient();
    m_level.onQueueLeft();
    startClientAction(location, client);
}

void GClientCarrier::placePair() {
    // The members and their places are gathered before the group is split, since afterwards the
    // chain from the head ends at the head.
    CArray<CRefPointer<GClientNode>> members;
    CArray<CRefPointer<GLocationNode>> targets;
    for (GClientNode* member = m_heldClient.get(); member != nullptr;
         member = member->getFollower()) {
        members.append(CRefPointer<GClientNode>::share(member));
        targets.append(CRefPointer<GLocationNode>::share(member->getPairLocation()));
        member->getAnimations().setGroupHover(true);
    }
    m_heldClient->setFollower(nullptr);
    m_heldClient->filterGroupWishes();
    releaseHeldClient();
    for (uint32_t i = 0; i < members.size(); ++i) {
        GClientNode& member = *members[i];
        GLocationNode* target = targets[i].get();
        // A member without a pair location is not placed.
        if (target == nullptr)
            continue;
        target->setColor(member.getColor());
        member.placeAtClientPoint(*target);
        member.moveToLocation(target);
        member.addHearts(0);
        member.setPairLocation(nullptr);
        startClientAction(*target, member);
    }
    m_level.onQueueLeft();
}

bool GClientCarrier::swapWith(GLocationNode& location) {
    GClientNode* held = m_heldClient.get();
    const CRefPointer<GLocationNode> from = CRefPointer<GLocationNode>::share(held->getLocation());
    const CRefPointer<GClientNode> other = CRefPointer<GClientNode>::share(
        nearestInState(location, cursorPoint(), GClientNode::kStateWaiting));
    // A client taken again from this very location would swap with itself.
    if (!other || other.get() == held || !from || !other->canBeServedAt(*from) ||
        !held->canBeServedAt(location))
        return false;
    // releaseHeldClient clears m_heldClient, so this reference keeps the carried client for
    // startClientAction.
    const CRefPointer<GClientNode> keep = m_heldClient;
    // Both locations are flagged as swapping while both clients leave and enter them.
    location.setSwapping(true);
    from->setSwapping(true);
    // Both clients leave their locations before either is placed at the other.
    held->moveToLocation(nullptr);
    other->moveToLocation(nullptr);
    held->addHearts(0);
    other->addHearts(0);
    location.setColor(held->getColor());
    held->placeAtClientPoint(location);
    held->moveToLocation(&location);
    releaseHeldClient();
    from->setColor(other->getColor());
    other->placeAtClientPoint(*from);
    other->moveToLocation(from.get());
    location.setSwapping(false);
    from->setSwapping(false);
    startClientAction(location, *keep);
    startClientAction(*from, *other);
    m_level.paySwapBonus(location.getPosition() + kSwapEffectOffset);
    return true;
}

// Back where it stood; a press and release that never moved is a click on its location.
void GClientCarrier::returnHeldClient() {
    const CRefPointer<GClientNode> held = m_heldClient;
    const CRefPointer<GLocationNode> location =
        CRefPointer<GLocationNode>::share(held->getLocation());
    if (location) {
        held->placeAtClientPoint(*location);
        held->arrangeGroup();
    }
    releaseHeldClient();
    // The hero goes only when no move was accepted since the pick-up, that is for a plain click.
    if (location && m_lastCursorX != kNoCursor && m_level.isOnField(*location))
        m_level.sendHeroToLocation(*location);
}

void GClientCarrier::startClientAction(GLocationNode& location, GClientNode& client) {
    const CRefPointer<GClientNode> held = CRefPointer<GClientNode>::share(&client);
    // The client's neighbourhood abilities and the mini-game offer come before her service starts.
    client.getNeighbourhood().activateAbilities();
    m_level.offerMiniGame(client, client.getWishedResource());
    const GLocationConfig* config = location.getConfig();
    // Only a client waiting to start at a location with automatic activation starts by herself;
    // every other one is served by the level.
    if (client.getClientState() != GClientNode::kStateWaitingForStart || config == nullptr ||
        !config->autoActivation) {
        m_level.serveClient(client, false);
        return;
    }
    // On the current scene she is treated as if clicked; otherwise she waits for actAfterMiniGame.
    if (m_level.isCurrentScene()) {
        const CRefPointer<GClientDragEvent> drag(new GClientDragEvent(&client, &client, 1));
        onClientDrag(*drag);
        return;
    }
    m_deferredClients.append(held);
}

// Highlights

void GClientCarrier::highlightDropTargets(bool on) {
    if (!m_heldClient)
        return;
    const CArray<CNameId> wishes = m_heldClient->getWishedResourceNames();
    for (const CRefPointer<GLocationNode>& location : m_level.getLocations()) {
        if (!location->canTakeClient())
            continue;
        bool offered = false;
        // A location is highlighted when any of its resources matches any of the carried client's
        // wishes.
        for (const LocationResource& resource : location->getResources()) {
            for (const CNameId wish : wishes)
                offered = offered || resource.name == wish;
        }
        if (offered)
            location->setDraggingHighlight(on);
    }
}

void GClientCarrier::highlightChosenTargets(bool on) {
    // Turning off clears the dragging highlights only; placed highlights are not changed here.
    if (!on) {
        highlightDropTargets(false);
        return;
    }
    for (GClientNode* member = m_heldClient.get(); member != nullptr;
         member = member->getFollower()) {
        if (GLocationNode* target = member->getPairLocation())
            target->setPlacedHighlight(true);
    }
}

// Mini-games

void GClientCarrier::actAfterMiniGame() {
    // One deferred client per call, the oldest first.
    if (m_deferredClients.size() == 0)
        return;
    const CRefPointer<GClientNode> client = m_deferredClients[0];
    m_deferredClients.eraseAt(0);
    const int32_t state = client->getClientState();
    // Gone from the level meanwhile, only this list still holds it.
    const bool inLevel = client->getParent() != nullptr;
    // The client acts only while still in the level and waiting to start or wanting an item.
    if (inLevel &&
        (state == GClientNode::kStateWaitingForStart || state == GClientNode::kStateWantsItem)) {
        const CRefPointer<GClientDragEvent> drag(
            new GClientDragEvent(client.get(), client.get(), 1));
        onClientDrag(*drag);
    }
}
