/*
 * Handles the events the level scene receives from its clients, its staff and its controls.
 * getEventMap joins the level's handlers to the base scene's. Most client handlers re-arm the
 * client queue through m_arrivals, with flags that say which actions to match. They also refresh
 * the clients' item highlights against what the hero carries and keep the day's tally of served
 * and lost clients. Awards go through the game's award tracker and are announced upward only when
 * it reports them.
 */
#include <cmath>

#include "engine/scene/ControlEvents.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/SceneEvents.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameEvents.h"
#include "game/config/GameServices.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"

// What the level does with the events of its clients and staff, which climb the node tree to
// it.

namespace {

// Gives an empty list when the level has no hero, so callers can pass the result on without
// checking.
CArray<CNameId> heroCarried(const GGameLevelScene& level) {
    const GHeroNode* hero = level.getHero();
    return hero != nullptr ? hero->getCarried() : CArray<CNameId>();
}

} // namespace

const EventMap& GGameLevelScene::getEventMap() {
    // Built once, on the first call; buildEventMap merges these entries with the base scene's map.
    static const EventMapEntry own[] = {
        eventHook<&GGameLevelScene::onPauseGeneration>(),
        eventHook<&GGameLevelScene::onClientState>(),
        eventHook<&GGameLevelScene::onClientSpeedUp>(),
        eventHook<&GGameLevelScene::onClientLeave>(),
        eventHook<&GGameLevelScene::onStaffEvent>(),
        eventHook<&GGameLevelScene::onClientDrag>(),
        eventHook<&GGameLevelScene::onDropTarget>(),
        eventHook<&GGameLevelScene::onLocationState>(),
        eventHook<&GGameLevelScene::OnButtonPressed>(),
        eventHook<&GGameLevelScene::OnSceneSwitch>(),
        eventHook<&GGameLevelScene::OnSceneSwitchDone>(),
    };
    static const EventMap map = buildEventMap(SceneNode::getEventMap(), own);
    return map;
}

bool GGameLevelScene::onPauseGeneration(GPauseGenerationEvent& event) {
    // Any non-zero value pauses.
    m_paused = event.getPaused() != 0;
    return true;
}

bool GGameLevelScene::onClientState(GClientStateEvent& event) {
    GClientNode* client = event.getNode();
    if (client == nullptr)
        return true;
    // Holds a counted reference to the client for the rest of the handler.
    const CRefPointer<GClientNode> held = CRefPointer<GClientNode>::share(client);
    // Queue entries may wait for the client to begin a resource (entering 7 or leaving 1) or to
    // end one (leaving 8).
    const int32_t newState = event.getNewState();
    const int32_t oldState = event.getOldState();
    if (newState == GClientNode::kStateWantsItem) {
        // In a tutorial the queue is not re-armed here, but the highlight still updates.
        if (!hasTutorial())
            m_arrivals.armFor(client, {.currentItem = true});
        // The client now shows whether the hero already carries what it wants.
        client->getLook().updateItemHighlight(heroCarried(*this));
    } else if (oldState == GClientNode::kStateItemComing) {
        if (!hasTutorial())
            m_arrivals.armFor(client, {.endActions = true, .currentItem = true});
        // The client took the item it asked for.
        if (newState == GClientNode::kStateNone)
            m_miniGames.offer(*client, client->getRequestedItem());
    } else if (oldState == GClientNode::kStateWaiting) {
        if (!hasTutorial())
            m_arrivals.armFor(client, {});
    } else if (oldState == GClientNode::kStateChoosing &&
               newState == GClientNode::kStateWaitingForStart) {
        // The player chose on the client's action panel.
        serveClient(*client, true);
    }
    // A leaving client takes its abilities away from its neighbours.
    if (newState == GClientNode::kStateLeaving)
        client->getNeighbourhood().deactivateAbilities();
    return true;
}

bool GGameLevelScene::onClientSpeedUp(GClientSpeedUpEvent& event) {
    GClientNode* client = event.getClient();
    // During a tutorial, speed-ups are ignored.
    if (hasTutorial() || client == nullptr)
        return true;
    m_arrivals.armFor(client, {.endActions = true});
    // Only a client whose hearts equal the five-hearts mark counts toward the award.
    if (client->getHearts() == GAwardTracker::kFiveHearts)
        reportAward(GAward::FiveHearts30, 1);
    return true;
}

// The screen sees the leaving client too.
bool GGameLevelScene::onClientLeave(GClientLeaveEvent& event) {
    GClientNode* client = event.getClient();
    if (client != nullptr)
        countLeavingClient(*client);
    // The tutorial keeps its entries as they are.
    if (!hasTutorial()) {
        // The client's own entries are forgotten before the end-action entries are armed.
        m_arrivals.forget(client);
        m_arrivals.armFor(client, {.endActions = true});
    }
    // The money display is told to refresh; the event is routed through the scene itself first.
    const CRefPointer<CEvent> changed(new GMoneyChangedEvent);
    postEventToParent(RouteSelfThenParents, *changed);
    return false;
}

void GGameLevelScene::countLeavingClient(const GClientNode& client) {
    const float hearts = client.getHearts();
    // Any positive hearts count as served, and partial hearts round up: 2.3 hearts add 3 to the
    // total.
    if (hearts > 0) {
        ++m_day.servedClients;
        m_day.heartsTotal += std::ceil(hearts);
    } else {
        ++m_day.lostClients;
    }
}

// Clients show whether the hero now holds what they want.
bool GGameLevelScene::onStaffEvent(StaffEvent&) {
    const CArray<CNameId> carried = heroCarried(*this);
    // Stops at once when the level has no characters node.
    for (uint32_t i = 0; m_charactersNode && i < m_charactersNode->getChildCount(); ++i) {
        GClientNode* client = asGClientNode(m_charactersNode->getChild(i));
        const GLocationNode* location = client != nullptr ? client->getLocation() : nullptr;
        // Clients that are not standing at a configured location are skipped.
        if (location == nullptr || location->getConfig() == nullptr)
            continue;
        client->getLook().updateItemHighlight(carried);
        client->getLook().updateBodyTint(carried);
    }
    return true;
}

void GGameLevelScene::reportAward(GAward award, int32_t progress) {
    GAwardTracker* tracker = theGame != nullptr ? theGame->getAwardTracker() : nullptr;
    // GAwardEarnedEvent is raised only when reportProgress returns true.
    if (tracker == nullptr || !tracker->reportProgress(award, progress))
        return;
    const CRefPointer<CEvent> event(new GAwardEarnedEvent(award));
    sendToParent(RouteSelfThenParents, *event);
}
