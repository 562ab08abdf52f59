/*
 * Implements how each tutorial trigger reacts while its hint is current. Each trigger builds a
 * static event map once, combining CEventReceiver's map with its own hooks, and OnEvent dispatches
 * through it. A hook returns true to keep the event from the game, and sets done when the awaited
 * click, drag, drop or state arrives. The state triggers can also become done in begin, from the
 * level's present state. Hooks compare node names against the lists read from the script; for
 * several triggers an empty list accepts any node.
 */
#include "engine/platform/InputEvents.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/ui/UiEvents.h"
#include "game/config/GameEvents.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/tutorial/TutorialActions.h"

// The triggers while their hint is current: what each waits for, and which of the events the
// controller offers it pass on to the game (false) and which are kept from it (true).

namespace {

// Linear search: an empty list holds nothing, so each caller decides for itself what an empty list
// means.
bool listed(const CArray<CNameId>& names, CNameId name) {
    for (const CNameId& entry : names) {
        if (entry == name)
            return true;
    }
    return false;
}

// The named children: none is the empty name, which no list holds.
CNameId nameIdOf(const BaseNode* node) {
    return node != nullptr ? node->getName() : CNameId();
}

bool listedNode(const CArray<CNameId>& names, const BaseNode* node) {
    // A null node is never listed.
    return node != nullptr && listed(names, node->getName());
}

} // namespace

void GTutorialActionTimed::update(uint32_t elapsedMs) {
    // Counts down only while time remains, and can go below zero: 50 left and an update of 80
    // leaves -30, after which it stops.
    if (remainingMs > 0)
        remainingMs -= int32_t(elapsedMs);
}

// A click anywhere

const EventMap& GTutorialActionMouseClick::getEventMap() {
    // One handler serves left mouse down, list item presses and control clicks.
    static const EventMapEntry own[] = {
        eventHook<&GTutorialActionMouseClick::onClick, CEventInputMouseLeftDown::Id>(),
        eventHook<&GTutorialActionMouseClick::onClick, CEventListItemPressed::Id>(),
        eventHook<&GTutorialActionMouseClick::onClick, CEventControlClicked::Id>(),
    };
    // Built on the first call and reused after that; the own entries are keyed by event id.
    static const EventMap map = buildEventMap(CEventReceiver::getEventMap(), own);
    return map;
}

bool GTutorialActionMouseClick::OnEvent(CEvent& event) {
    return dispatchThroughEventMap(getEventMap(), event);
}

bool GTutorialActionMouseClick::onClick(CEvent&) {
    // Any of these clicks completes the action and is itself kept from the game.
    clicked = true;
    return true;
}

// A named control

const EventMap& GTutorialActionControlPress::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GTutorialActionControlPress::onClickStarted>(),
        eventHook<&GTutorialActionControlPress::onClicked>(),
        eventHook<&GTutorialActionControlPress::onListItem>(),
    };
    static const EventMap map = buildEventMap(CEventReceiver::getEventMap(), own);
    return map;
}

bool GTutorialActionControlPress::OnEvent(CEvent& event) {
    return dispatchThroughEventMap(getEventMap(), event);
}

bool GTutorialActionControlPress::onClickStarted(CEventControlClickStarted& event) {
    // A press may only start on a listed control; any other is blocked before it begins.
    return !listedNode(names, event.getNode());
}

bool GTutorialActionControlPress::onClicked(CEventControlClicked& event) {
    // A click on an unlisted control is kept from the game. A listed one completes the action and
    // passes through, so the control still does its work.
    if (!listedNode(names, event.getNode()))
        return true;
    done = true;
    return false;
}

bool GTutorialActionControlPress::onListItem(CEventListItemPressed&) {
    // Every list item press is blocked while this trigger waits.
    return true;
}

// An item of a list

const EventMap& GTutorialActionListItemPress::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GTutorialActionListItemPress::onControlClick, CEventControlClickStarted::Id>(),
        eventHook<&GTutorialActionListItemPress::onControlClick, CEventControlClicked::Id>(),
        eventHook<&GTutorialActionListItemPress::onListItem>(),
        eventHook<&GTutorialActionListItemPress::onShopItem>(),
    };
    static const EventMap map = buildEventMap(CEventReceiver::getEventMap(), own);
    return map;
}

bool GTutorialActionListItemPress::OnEvent(CEvent& event) {
    return dispatchThroughEventMap(getEventMap(), event);
}

bool GTutorialActionListItemPress::onControlClick(CEvent&) {
    // Ordinary control presses and clicks are blocked, leaving only list items.
    return true;
}

bool GTutorialActionListItemPress::onListItem(CEventListItemPressed& event) {
    // Presses in other lists are kept from the game.
    if (nameIdOf(event.getNode()) != listName)
        return true;
    return pressItem(event.getItem());
}

bool GTutorialActionListItemPress::onShopItem(GShopListItemPressedEvent& event) {
    // The shop's item events carry an index but no node, and count only when the script names the
    // list "ItemsList".
    if (listName != nameOf("ItemsList"))
        return true;
    return pressItem(event.getIndex());
}

bool GTutorialActionListItemPress::pressItem(int32_t item) {
    // An empty Items list accepts any item. Example: with Items 2,5, pressing 5 sets done and lets
    // the press through, while pressing 3 is kept from the game.
    bool counts = items.size() == 0;
    for (const int32_t listedItem : items)
        counts = counts || listedItem == item;
    if (counts)
        done = true;
    return !counts;
}

// Picking a client up

const EventMap& GTutorialActionClientClick::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GTutorialActionClientClick::onDrag>(),
        eventHook<&GTutorialActionClientClick::onDrop>(),
        eventHook<&GTutorialActionClientClick::onClicked>(),
    };
    static const EventMap map = buildEventMap(CEventReceiver::getEventMap(), own);
    return map;
}

bool GTutorialActionClientClick::OnEvent(CEvent& event) {
    return dispatchThroughEventMap(getEventMap(), event);
}

bool GTutorialActionClientClick::onDrag(GClientDragEvent& event) {
    // The drag completes the action when the grabbed client's name is in Names or the client
    // stands at a location in Locations.
    const GClientNode* client = event.getGrabbed();
    const CNameId name = nameIdOf(client);
    // listed already fails on an empty list, so the size test only skips the search.
    if (names.size() != 0 && listed(names, name))
        done = true;
    if (!done && client != nullptr && listedNode(locations, client->getLocation()))
        done = true;
    // When done, the client's index in Names picks its skip count from NamesSkipCount. Example:
    // Names A,B with counts 1,3 and dragging B sets skip 3. A name outside the shorter list, or a
    // match made by location, keeps the SkipCount attribute.
    if (done && nameSkipCounts.size() != 0 && names.size() != 0) {
        for (uint32_t i = 0; i < names.size() && i < nameSkipCounts.size(); ++i) {
            if (names[i] == name) {
                setSkipCount(nameSkipCounts[i]);
                break;
            }
        }
    }
    // The drag passes to the game only when it completes the action; once done, later drags pass
    // too.
    return !done;
}

bool GTutorialActionClientClick::onDrop(GDropTargetEvent&) {
    // Drops are blocked entirely while this trigger waits.
    return true;
}

// Clicks that pick clients up when dropping by click: on a client, or on a location with the
// client standing there.
bool GTutorialActionClientClick::onClicked(CEventControlClicked& event) {
    BaseNode* node = event.getNode();
    if (node == nullptr)
        return true;
    CNameId name;
    const GLocationNode* location = nullptr;
    if (const GClientNode* client = asGClientNode(node)) {
        name = client->getName();
        location = client->getLocation();
    } else if (GLocationNode* at = asGLocationNode(node)) {
        location = at;
        // On a location, only the client in its first slot is considered.
        if (at->getClients().size() != 0)
            name = nameIdOf(at->getClients()[0].get());
    }
    // A click passes only when the client, or the location it refers to, is listed; it never sets
    // done.
    return !(listed(names, name) || listedNode(locations, location));
}

// Dropping on a location

const EventMap& GTutorialActionLocationClick::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GTutorialActionLocationClick::onDrag>(),
        eventHook<&GTutorialActionLocationClick::onDrop>(),
        eventHook<&GTutorialActionLocationClick::onClicked>(),
    };
    static const EventMap map = buildEventMap(CEventReceiver::getEventMap(), own);
    return map;
}

bool GTutorialActionLocationClick::OnEvent(CEvent& event) {
    return dispatchThroughEventMap(getEventMap(), event);
}

bool GTutorialActionLocationClick::onDrag(GClientDragEvent&) {
    // Every drag is kept from the game.
    return true;
}

bool GTutorialActionLocationClick::onDrop(GDropTargetEvent& event) {
    const GLocationNode* target = event.getTarget();
    // A drop on no location changes nothing, and is kept unless the action is already done.
    if (target == nullptr)
        return !done;
    // An empty Names accepts any location.
    done = names.size() == 0 || listed(names, target->getName());
    return !done;
}

bool GTutorialActionLocationClick::onClicked(CEventControlClicked& event) {
    // With an empty Names every click is kept; otherwise clicks on listed locations pass and all
    // others are kept.
    return names.size() == 0 || !listedNode(names, event.getNode());
}

// States reached

void GTutorialActionStateChanged::reached(CNameId name, int32_t newState) {
    // The new state must equal State, and a non-empty Names also requires the node's name, so an
    // empty Names accepts any node reaching that state.
    done = newState == state;
    if (done && names.size() != 0)
        done = listed(names, name);
}

bool GTutorialActionStateChanged::isNamedIn(CNameId name, int32_t current) const {
    // Unlike reached, an empty Names never matches here, so CheckCurrent with no names finds
    // nothing.
    return current == state && listed(names, name);
}

void GTutorialActionClientStateChanged::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    if (level == nullptr || !checkCurrent)
        return;
    // Clients are searched both at the appear locations, asked for with the empty name, and at
    // every location of the level.
    CArray<GLocationNode*> places = level->getAppearLocations(CNameId());
    for (const CRefPointer<GLocationNode>& location : level->getLocations())
        places.append(location.get());
    for (const GLocationNode* place : places) {
        for (const GObjectRef<GCharacterNode>& slot : place->getClients()) {
            const GClientNode* client = asGClientNode(slot.get());
            if (client != nullptr && isNamedIn(client->getName(), client->getClientState()))
                done = true;
        }
    }
}

const EventMap& GTutorialActionClientStateChanged::getEventMap() {
    static const EventMapEntry own[] = {eventHook<&GTutorialActionClientStateChanged::onState>()};
    static const EventMap map = buildEventMap(CEventReceiver::getEventMap(), own);
    return map;
}

bool GTutorialActionClientStateChanged::OnEvent(CEvent& event) {
    return dispatchThroughEventMap(getEventMap(), event);
}

bool GTutorialActionClientStateChanged::onState(GClientStateEvent& event) {
    // Once done it is no longer evaluated, so a later state cannot clear it; state events always
    // pass to the game.
    if (!done)
        reached(nameIdOf(event.getNode()), event.getNewState());
    return false;
}

void GTutorialActionLocationStateChanged::begin(GGameLevelScene* level) {
    GTutorialAction::begin(level);
    if (level == nullptr || !checkCurrent)
        return;
    for (const CRefPointer<GLocationNode>& location : level->getLocations()) {
        // CheckCurrent makes a location already in the awaited state count at once.
        if (isNamedIn(location->getName(), location->getState()))
            done = true;
    }
}

const EventMap& GTutorialActionLocationStateChanged::getEventMap() {
    static const EventMapEntry own[] = {eventHook<&GTutorialActionLocationStateChanged::onState>()};
    static const EventMap map = buildEventMap(CEventReceiver::getEventMap(), own);
    return map;
}

bool GTutorialActionLocationStateChanged::OnEvent(CEvent& event) {
    return dispatchThroughEventMap(getEventMap(), event);
}

bool GTutorialActionLocationStateChanged::onState(LocationStateEvent& event) {
    // Same rule as for clients: done is kept once set, and the event passes to the game.
    if (!done)
        reached(nameIdOf(event.getNode()), event.getNewState());
    return false;
}

// Taking a named client to a named location

const EventMap& GTutorialActionTransferClient::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GTutorialActionTransferClient::onDrag>(),
        eventHook<&GTutorialActionTransferClient::onDrop>(),
    };
    static const EventMap map = buildEventMap(CEventReceiver::getEventMap(), own);
    return map;
}

bool GTutorialActionTransferClient::OnEvent(CEvent& event) {
    return dispatchThroughEventMap(getEventMap(), event);
}

bool GTutorialActionTransferClient::onDrag(GClientDragEvent& event) {
    // Each drag starts the transfer over. picked is true only for a listed client, or for any
    // client when ClientNames is empty; a drag that picks nothing is kept from the game.
    picked = clientNames.size() == 0 || listed(clientNames, nameIdOf(event.getGrabbed()));
    return !picked;
}

// Dropped outside every location, the client goes back and the transfer starts over.
bool GTutorialActionTransferClient::onDrop(GDropTargetEvent& event) {
    const GLocationNode* target = event.getTarget();
    if (target == nullptr) {
        picked = false;
        return false;
    }
    // A drop without a valid pick passes without completing.
    if (!picked)
        return false;
    // An empty DstLocations accepts any location; a drop elsewhere is kept from the game.
    done = destinations.size() == 0 || listed(destinations, target->getName());
    return !done;
}
