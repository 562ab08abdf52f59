/*
 * Drives a staff character through a queue of tasks, each a location, a target client's name and a
 * kind (fetch or serve). It walks to the first task's location; on arrival it serves a client
 * there or uses the location itself, and ending a task starts the next. While idle it plays random
 * stand animations, and once the queue runs out it walks home. Its hands hold items shown by
 * sprite icons under "CarriedIcons", and a progress pie shows a service under way. Clients call
 * back into it while it works, and freeing a hand sends a StaffEvent up the tree.
 */
#include "game/level/StaffNode.h"

#include <cmath>
#include <string_view>

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/io/ContentManager.h"
#include "engine/scene/SpriteNode.h"
#include "engine/video/textures/AtlasTexture.h"
#include "game/config/GameEvents.h"
#include "game/config/UpgradeLevel.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/widgets/SectorSpriteNode.h"

namespace {

// After each idle animation the next comes 8 to 12 seconds later.
constexpr int32_t kIdleMinMs = 8000;
constexpr int32_t kIdleMaxMs = 12000;

// The hero's carrying animations that face away, where the items show from behind.
const char* const kAwayAnimations[] = {"MoveRightUpLR", "MoveUpLR", "MoveLeftUpLR",
                                       "MoveRightUpR",  "MoveUpR",  "MoveLeftUpR",
                                       "MoveRightUpL",  "MoveUpL",  "MoveLeftUpL"};

// True when the location lists the resource; a null location offers nothing.
bool offers(const GLocationNode* location, CNameId resource) {
    for (uint32_t i = 0; location != nullptr && i < location->getResources().size(); ++i) {
        if (location->getResources()[i].name == resource)
            return true;
    }
    return false;
}

} // namespace

GStaffNode* asGStaffNode(BaseNode* node) {
    return node != nullptr && node->isKindOf(GStaffNode::kTypeId) ? static_cast<GStaffNode*>(node)
                                                                  : nullptr;
}

GStaffNode::GStaffNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

// Children are bound when loaded, and the hands are set up from the sprites found here.
void GStaffNode::OnLoaded() {
    GCharacterNode::OnLoaded();
    m_progressIcon = CRefPointer<BaseNode>::share(findChild(nameOf("ProgressIcon"), 1));
    // Hidden until setProgress shows a service under way.
    if (m_progressIcon)
        m_progressIcon->setVisible(false);
    m_icons.clear();
    m_carried.clear();
    if (const BaseNode* hands = findChild(nameOf("CarriedIcons"), 1)) {
        // One hand per sprite child; other children are skipped, so m_icons and m_carried always
        // have the same size, and two sprites give two empty hands.
        for (uint32_t i = 0; i < hands->getChildCount(); ++i) {
            if (!hands->getChild(i)->isKindOf(SpriteNode::kTypeId))
                continue;
            m_icons.append(CRefPointer<BaseNode>::share(hands->getChild(i)));
            m_carried.append(CNameId());
        }
    }
    BaseNode* sound = findChild(nameOf("Sound"), 1);
    // Kept only when the child really is a sound node.
    m_sound = sound != nullptr && sound->isKindOf(SoundNode::kTypeId)
                  ? CRefPointer<SoundNode>::share(static_cast<SoundNode*>(sound))
                  : nullptr;
}

void GStaffNode::setConfig(GStaffConfig* config) {
    m_config = CRefPointer<GStaffConfig>::share(config);
    // A null config keeps the current velocity.
    if (config != nullptr)
        setVelocity(config->velocity);
}

void GStaffNode::setLevel(GGameLevelScene* level) {
    GCharacterNode::setLevel(level);
    // Each new level starts idle, which plays the stand and walks home if that was asked, and the
    // icons are refreshed.
    setStaffState(kStateIdle);
    refreshCarriedIcons();
}

void GStaffNode::setShopMode(bool on, int32_t shopGroup, const GUpgradeItem* current,
                             const GUpgradeItem* next) {
    // The sound is hidden while the shop shows and shown again after.
    if (m_sound)
        m_sound->setVisible(!on);
    // A staff not yet bought is hidden in the shop. When a next upgrade has a type, the base shop
    // display makes it visible again, so the player sees where it goes.
    if (on && current != nullptr && current->type == CNameId()) {
        if (next == nullptr || next->type == CNameId()) {
            // Not bought and nothing to buy: out of the shop's way altogether.
            setVisible(false);
            setEnabled(false);
            setCanBeHit(false);
            setHoverTrack(false);
            return;
        }
        setVisible(false);
    }
    // Hover tracking is on only in the shop.
    setHoverTrack(on);
    GCharacterNode::setShopMode(on, shopGroup, current, next);
}

GLocationNode* GStaffNode::getLocation() const {
    return m_location.get();
}

void GStaffNode::setLocation(GLocationNode* location) {
    linkLocation(location, &GLocationNode::setStaff);
}

void GStaffNode::linkLocation(GLocationNode* location,
                              void (GLocationNode::*tell)(GCharacterNode*)) {
    // The same location changes nothing, so it is not told twice. The old location is told of null
    // before the new one is told of this staff, so no location keeps a staff that has moved on.
    if (location == getLocation())
        return;
    if (GLocationNode* old = getLocation())
        (old->*tell)(nullptr);
    m_location = location;
    if (location != nullptr)
        (location->*tell)(this);
}

bool GStaffNode::provides(CNameId resource) const {
    // Without a config nothing is provided.
    for (uint32_t i = 0; m_config && i < m_config->providedResources.size(); ++i) {
        if (m_config->providedResources[i].name == resource)
            return true;
    }
    return false;
}

bool GStaffNode::canServe(const GLocationNode& location) const {
    // A location with no clients cannot be served, whatever it offers.
    if (!location.hasClients())
        return false;
    for (const LocationResource& resource : location.getResources()) {
        if (provides(resource.name))
            return true;
    }
    return false;
}

// The tick

bool GStaffNode::OnUpdate(uint32_t elapsedMs) {
    // Held, because the base tick and the task calls below can release the staff.
    const CRefPointer<GStaffNode> self = CRefPointer<GStaffNode>::share(this);
    // A false from the base stops the tick and is passed on.
    if (!GCharacterNode::OnUpdate(elapsedMs))
        return false;
    m_stateTime += int32_t(elapsedMs);
    // The idle timer runs down only while the staff is idle and standing.
    if (m_state == kStateIdle && !isWalking()) {
        m_idleTimer -= int32_t(elapsedMs);
        if (m_idleTimer <= 0) {
            m_idleTimer =
                CEngineServices::instance()->getRandom()->nextIntInRange(kIdleMinMs, kIdleMaxMs);
            playIdleAnimation();
        }
    }
    if (m_state != kStateWorking)
        return true;
    GLocationNode* location = getLocation();
    if (location == nullptr) {
        setStaffState(kStateIdle);
        return true;
    }
    // True only when the location has clients and each is waiting or at checkout, or is not a
    // client. Then the work there is over. With one client waiting and one in service, the staff
    // keeps working.
    bool allWaiting = location->hasClients();
    for (const GObjectRef<GCharacterNode>& entry : location->getClients()) {
        const GClientNode* client = asGClientNode(entry.get());
        const int32_t state = client != nullptr ? client->getClientState() : -1;
        allWaiting = allWaiting && (client == nullptr || state == GClientNode::kStateWaiting ||
                                    state == GClientNode::kStateAtCheckOut);
    }
    if (allWaiting) {
        setStaffState(kStateIdle);
        startNextTask();
    }
    return true;
}

void GStaffNode::setStaffState(int32_t state) {
    m_state = state;
    // Going idle plays the stand. When the queue ran out it also walks home once, as m_goHome is
    // reset before walking.
    if (state == kStateIdle) {
        playStand();
        if (m_goHome) {
            m_goHome = false;
            walkHome();
        }
    }
    refreshCarriedIcons();
}

void GStaffNode::playStand() {
    const char* name = "Stand";
    // With two hands the stand shows what is carried: only the first hand full gives "StandR". Any
    // other number of hands plays "Stand".
    if (m_carried.size() == 2) {
        const bool first = m_carried[0] != CNameId();
        const bool second = m_carried[1] != CNameId();
        name = first && second ? "StandLR" : first ? "StandR" : second ? "StandL" : "Stand";
    }
    playAnimation(nameOf(name));
}

void GStaffNode::walkHome() {
    GGameLevelScene* level = getLevel();
    const std::string_view name = m_config ? m_config->name.toString().c_str() : "";
    const char* home = nullptr;
    // Home is chosen by what the config's name contains; a staff whose name holds neither word
    // stays where it is.
    if (name.find("Masseur") != std::string_view::npos)
        home = "Masseur";
    else if (name.find("Fitness") != std::string_view::npos)
        home = "Fitness";
    if (level == nullptr || home == nullptr)
        return;
    // The walk goes to the first appear location of that kind; with none, the staff stays.
    const CArray<GLocationNode*> places = level->getAppearLocations(nameOf(home));
    if (places.size() == 0)
        return;
    const CVector3d& from = getPosition();
    const CVector3d& to = places[0]->getPosition();
    walkTo({from.x, from.y}, {to.x, to.y}, false);
}

void GStaffNode::playIdleAnimation() {
    // Picks one of "Stand1" to "StandN": with a count of 3, nextMwc() % 3 + 1 lies in 1 to 3,
    // giving for example "Stand2". With no config or a count of 0 nothing plays.
    const int32_t count = m_config ? m_config->standAnimationsCount : 0;
    if (count == 0)
        return;
    CString name("Stand");
    name.append(int32_t(CEngineServices::instance()->getRandom()->nextMwc() % uint32_t(count)) + 1);
    playAnimation(CNameId(name));
}

void GStaffNode::onWalkStarted() {
    setStaffState(kStateWalking);
}

// Tasks

void GStaffNode::enqueueTask(GLocationNode* location, CNameId target, int32_t kind) {
    // The first task given while walking, for example home, cuts that walk short so the task's
    // walk can start at once.
    if (m_tasks.size() == 0 && m_state == kStateWalking) {
        abandonWalk();
        m_state = kStateIdle;
    }
    m_tasks.append(StaffTask{location, CNameId(), target, kind});
    optimiseTasks();
    onTaskDone(nullptr);
    // Only an idle staff starts at once; a working or walking one takes the task when its current
    // one ends.
    if (m_state == kStateIdle)
        startNextTask();
}

void GStaffNode::dropLastTask() {
    // The first task is never dropped, as it is the one under way.
    if (m_tasks.size() > 1)
        m_tasks.eraseAt(m_tasks.size() - 1);
}

void GStaffNode::clearTasks() {
    m_tasks = CArray<StaffTask>();
}

void GStaffNode::startNextTask() {
    // A task whose location has gone cannot be walked to.
    while (m_tasks.size() != 0 && m_tasks[0].location.get() == nullptr)
        m_tasks.eraseAt(0);
    if (m_tasks.size() == 0)
        return;
    GLocationNode* location = m_tasks[0].location.get();
    // A task is skipped when its location has a hero and the named client is past waiting for an
    // attendant, so that client is already served. Only the first task gets this test.
    const auto servedByHero = [](const StaffTask& task) {
        const GLocationNode* at = task.location.get();
        const GClientNode* client = at != nullptr && at->getHero() != nullptr
                                        ? asGClientNode(at->findClientByName(task.target))
                                        : nullptr;
        return client != nullptr &&
               client->getClientState() > GClientNode::kStateWaitingForAttendant;
    };
    if (servedByHero(m_tasks[0])) {
        m_tasks.eraseAt(0);
        if (m_tasks.size() == 0 || m_tasks[0].location.get() == nullptr)
            return;
        location = m_tasks[0].location.get();
    }
    // setLocation tells the locations. The walk ends at the location's position plus its staff
    // mount point: a location at (100, 50) with a mount of (10, -5) gives (110, 45).
    setLocation(location);
    const CVector3d& from = getPosition();
    const CVector3d& at = location->getPosition();
    const CVector2d mount = location->getStaffMountPoint();
    walkTo({from.x, from.y}, {at.x + mount.x, at.y + mount.y}, false);
}

void GStaffNode::onWalkFinished() {
    // Held, as serving and starting the next task can release the staff.
    const CRefPointer<GStaffNode> self = CRefPointer<GStaffNode>::share(this);
    bool handled = false;
    bool ran = false;
    bool working = false;
    GLocationNode* location = m_tasks.size() != 0 ? m_tasks[0].location.get() : nullptr;
    if (location != nullptr) {
        // Serving may send a client away, out of the location's list.
        CArray<GObjectRef<GClientNode>> candidates;
        const CNameId target = m_tasks[0].target;
        // The named client comes first, then every other client once. An empty target leaves the
        // clients in list order.
        if (GClientNode* named = asGClientNode(location->findClientByName(target)))
            candidates.append(named);
        for (const GObjectRef<GCharacterNode>& entry : location->getClients()) {
            GClientNode* client = asGClientNode(entry.get());
            if (client != nullptr && (target == CNameId() || client->getName() != target))
                candidates.append(client);
        }
        // Stops at the first client that takes something; working says whether that serving
        // started a service.
        for (uint32_t i = 0; i < candidates.size() && !handled; ++i) {
            if (GClientNode* client = candidates[i].get()) {
                ran = true;
                working = serveClient(*client, handled, true);
            }
        }
        // When no client takes anything, the staff uses the location itself.
        if (!handled) {
            ran = true;
            working = useLocation(handled);
        }
    }
    // When nothing at the location took the staff's work, the whole queue is dropped.
    if (!handled)
        clearTasks();
    // A service that started ends later through finishServing; anything else ends the task now.
    if (ran && !working)
        finishCurrentTask();
    refreshCarriedIcons();
}

void GStaffNode::finishCurrentTask() {
    if (m_tasks.size() != 0) {
        GLocationNode* location = m_tasks[0].location.get();
        m_tasks.eraseAt(0);
        // After the last task this sets m_goHome, so going idle just below walks the staff home.
        onTaskDone(location);
    }
    setStaffState(kStateIdle);
    startNextTask();
}

void GStaffNode::onTaskDone(GLocationNode*) {
    if (m_tasks.size() == 0)
        m_goHome = true;
}

// Both items are fetched before the two clients are served.
void GStaffNode::optimiseTasks() {
    // Only a queue of exactly four tasks (fetch, serve, fetch, serve) with both hands empty is
    // reordered. It becomes fetch, fetch, serve, serve when both fetches are at one location, or
    // both locations offer "Water" or both offer "Towel".
    if (m_tasks.size() != 4)
        return;
    for (CNameId item : m_carried) {
        if (item != CNameId())
            return;
    }
    const GLocationNode* first = m_tasks[0].location.get();
    const GLocationNode* third = m_tasks[2].location.get();
    const auto bothOffer = [first, third](const char* resource) {
        return offers(first, nameOf(resource)) && offers(third, nameOf(resource));
    };
    const bool together = first == third || bothOffer("Water") || bothOffer("Towel");
    if (together && m_tasks[0].kind == kTaskFetch && m_tasks[2].kind == kTaskFetch &&
        m_tasks[1].kind == kTaskServe && m_tasks[3].kind == kTaskServe) {
        const StaffTask serve = m_tasks[1];
        m_tasks[1] = m_tasks[2];
        m_tasks[2] = serve;
    }
}

// Clients

void GStaffNode::onClientResumed(GClientNode& client) {
    // Only a working staff serves a resumed client. No pending service is completed here, and a
    // client who takes nothing drops the queue.
    if (m_state != kStateWorking)
        return;
    bool handled = false;
    serveClient(client, handled, false);
    if (!handled)
        clearTasks();
}

void GStaffNode::showStand(GClientNode&) {
    if (m_state == kStateWorking)
        playAnimation(nameOf("Stand"));
}

void GStaffNode::finishServing(GClientNode& client) {
    if (m_state != kStateWorking)
        return;
    // Held, as ending the task can release the staff. The progress pie is hidden before the task
    // ends.
    const CRefPointer<GStaffNode> self = CRefPointer<GStaffNode>::share(this);
    setProgress(-1);
    onServingFinished(client);
    finishCurrentTask();
}

// Returns true only when a service starts, so the staff works; handled says whether the client
// took anything. It tries, in order, to give a speed-up item, to start a service, to hand over the
// requested item, to check out, and then to give any carried item.
bool GStaffNode::serveClient(GClientNode& client, bool& handled, bool completePending) {
    handled = false;
    // A leaving client takes nothing.
    if (client.getClientState() == GClientNode::kStateLeaving)
        return false;
    const CRefPointer<GClientNode> held = CRefPointer<GClientNode>::share(&client);
    handled = true;
    const CNameId wished = client.getWishedResourceName();
    // A finishing check-out or "SuperDance" animation is cleared so the client can be served now.
    if (client.isFinishingAnimation() &&
        (wished == nameOf("CheckOut") || wished == nameOf("SuperDance")))
        client.clearForcedAnimation();
    if (completePending)
        client.finishServiceByStaff();
    const ObjectConfigurations* configs = getConfigs();
    for (uint32_t hand = 0; hand < m_carried.size(); ++hand) {
        const GResourceConfig* item =
            configs != nullptr ? configs->getResourceConfig(m_carried[hand]) : nullptr;
        const int32_t state = client.getClientState();
        // Speed-up items go only to clients from waiting for an attendant up to an item coming.
        if (item == nullptr || !speedsServiceUp(item->clientBoostType) ||
            state < GClientNode::kStateWaitingForAttendant || state > GClientNode::kStateItemComing)
            continue;
        // The first item the client accepts ends this serving, and that hand is freed.
        if (client.giveItem(this, m_carried[hand])) {
            freeHand(hand);
            return false;
        }
    }
    const GResourceConfig* requested = client.getRequestedResource();
    const int32_t state = client.getClientState();
    // A service starts only when the client waits for an attendant, this staff is its staff or its
    // coming attendant, and the staff provides what it asked for.
    if (requested != nullptr && state == GClientNode::kStateWaitingForAttendant &&
        (client.getStaff() == this || client.getComingAttendant() == this) &&
        provides(requested->name)) {
        onStartServing(client, *requested);
        // The client's pending hearts boost is paid when the service starts.
        client.addHearts(client.getPendingHeartsBoost());
        client.onStaffArrived(this);
        setStaffState(kStateWorking);
        playAnimation(requested->actionAnimationName);
        return true;
    }
    // A carried item that matches the request goes to a client who wants it or expects it. A
    // client who still wants it is first told that this staff serves it.
    if (requested != nullptr &&
        (state == GClientNode::kStateWantsItem || state == GClientNode::kStateItemComing)) {
        for (uint32_t hand = 0; hand < m_carried.size(); ++hand) {
            if (m_carried[hand] != requested->name)
                continue;
            const CNameId item = m_carried[hand];
            if (state == GClientNode::kStateWantsItem)
                client.requestService(this);
            client.addHearts(0);
            client.giveItem(this, item);
            freeHand(hand);
            return false;
        }
    }
    // A staff that provides the requested resource checks out a client at checkout.
    if (requested != nullptr && state == GClientNode::kStateAtCheckOut &&
        provides(requested->name)) {
        client.checkOut();
        return false;
    }
    // As a last try, any carried item the client accepts is given.
    for (uint32_t hand = 0; hand < m_carried.size(); ++hand) {
        if (m_carried[hand] != CNameId() && client.giveItem(this, m_carried[hand])) {
            freeHand(hand);
            return false;
        }
    }
    // Nothing was given, so the client is left untouched.
    handled = false;
    return false;
}

void GStaffNode::onStartServing(GClientNode& client, const GResourceConfig& resource) {
    client.addHearts(0);
    SpriteNode* icon = nullptr;
    if (m_progressIcon) {
        BaseNode* child = m_progressIcon->findChild(nameOf("Icon"), 1);
        if (child != nullptr && child->isKindOf(SpriteNode::kTypeId))
            icon = static_cast<SpriteNode*>(child);
    }
    CContentManager* content = getContentManager();
    if (icon == nullptr || content == nullptr)
        return;
    // The icon is loaded from "levels/common/Icons/" plus the resource's icon name and ".png".
    const CRefPointer<CContent> image = content->loadAtlasTexture(
        u"levels/common/Icons/" + CStringW(resource.iconName.c_str()) + u".png", true);
    icon->setImage(static_cast<CAtlasTexture*>(image.get()));
}

void GStaffNode::setProgress(float fraction) {
    if (!m_progressIcon)
        return;
    // A negative fraction hides the progress icon.
    if (fraction < 0) {
        m_progressIcon->setVisible(false);
        return;
    }
    m_progressIcon->setVisible(true);
    BaseNode* pie = m_progressIcon->findChild(nameOf("ActionProgress1"), 1);
    if (pie == nullptr || !pie->isKindOf(GSectorSpriteNode::kTypeId))
        return;
    static_cast<GSectorSpriteNode*>(pie)->setAngle1(0);
    // The pie runs from 0 degrees to the fraction of 360, rounded to the nearest degree: 0.3 gives
    // floor(108.5) = 108.
    static_cast<GSectorSpriteNode*>(pie)->setAngle2(std::floor(fraction * 360 + 0.5f));
}

// Hands

bool GStaffNode::takeInHand(CNameId item) {
    // Fills the first empty hand; with every hand full it returns false and nothing changes.
    for (CNameId& hand : m_carried) {
        if (hand == CNameId()) {
            hand = item;
            refreshCarriedIcons();
            return true;
        }
    }
    return false;
}

bool GStaffNode::hasEmptyHand() const {
    for (const CNameId hand : m_carried) {
        if (hand == CNameId())
            return true;
    }
    return false;
}

void GStaffNode::freeHand(uint32_t hand) {
    // Every freed hand refreshes the icons and sends a StaffEvent to the staff and then its
    // parents.
    m_carried[hand] = CNameId();
    refreshCarriedIcons();
    sendStaffEvent();
}

void GStaffNode::sendStaffEvent() {
    const CRefPointer<CEvent> event(new StaffEvent);
    sendToParent(RouteSelfThenParents, *event);
}

void GStaffNode::refreshCarriedIcons() {
    const GLocationNode* location = getLocation();
    // While the staff works at a location with clients, the icons are left as they are.
    if (m_state == kStateWorking && location != nullptr && location->hasClients())
        return;
    bool away = false;
    // The staff faces away when its current animation is one of the carrying animations listed
    // above.
    for (const char* name : kAwayAnimations)
        away = away || getCurrentAnimation() == nameOf(name);
    const ObjectConfigurations* configs = getConfigs();
    for (uint32_t i = 0; i < m_icons.size(); ++i) {
        // An icon with no item, or an item with no config, shows no image.
        const CNameId item = i < m_carried.size() ? m_carried[i] : CNameId();
        const GResourceConfig* config =
            configs != nullptr && item != CNameId() ? configs->getResourceConfig(item) : nullptr;
        if (config == nullptr) {
            // Every entry is a sprite, as only sprites became icons when loaded.
            static_cast<SpriteNode*>(m_icons[i].get())->setImage(nullptr);
            continue;
        }
        CString state = config->iconName;
        // The icon state is the item's icon name plus "R" when facing away, else "N"; an icon name
        // "X" gives "XR" or "XN".
        state.append(away ? "R" : "N");
        m_icons[i]->setState(CNameId(state), nullptr, CNameId());
    }
}
