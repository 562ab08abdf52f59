/*
 * Builds the hero and the masseur and fitness staff members, taking their types from an upgrade
 * catalog when one is given and from the level configuration otherwise. It then hands the cloned
 * nodes an attach event so they can resolve their templates. Each create call first dismisses the
 * member holding that slot's node name, then hires a fresh clone through hireStaff, which looks up
 * the staff configuration and template and clones it under the characters node. dismiss unlinks a
 * member from every location slot and from m_staff before detaching it. serveClient and
 * sendHeroToLocation then queue serve, fetch or recharge tasks on the staff and the hero.
 */
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"

// The level's hero and staff: made from the shop's purchases or the level's configuration, and
// sent to work by the level.

namespace {

// The upgrade of a staff slot that the level shows: the bought one, or in the shop's preview
// the next one while none is bought. False when there is none to show.
bool shownStaffUpgrade(const UpgradeCatalog& catalog, const char* slot, bool preview,
                       CNameId& shown) {
    const GUpgradeItem* current = nullptr;
    const GUpgradeItem* next = nullptr;
    // When the catalog does not know the slot, nothing is shown and the caller creates no member.
    if (!catalog.getCurrentAndNext(nameOf(slot), current, next))
        return false;
    // Only the preview, and only while the current upgrade has the empty type (nothing bought),
    // shows the next one; e.g. a preview with nothing bought and a next upgrade of type X shows X.
    // Outside the preview the current type is passed on even when it is empty.
    if (preview && current->type == CNameId()) {
        if (next == nullptr)
            return false;
        shown = next->type;
        return true;
    }
    shown = current->type;
    return true;
}

// Logged at warning level only; the caller then returns no member, and the level runs without it.
void warnStaff(CNameId name, const char16_t* reason) {
    CLogger::instance()->log(u"The level makes no staff member \"" +
                                 CStringW(name.toString().c_str()) + u"\": " + reason,
                             CLogger::LevelWarning);
}

} // namespace

// Null until createHero succeeds, and null again after a createHero whose hire failed.
GHeroNode* GGameLevelScene::getHero() const {
    return m_hero.get();
}

// The catalog wins over the level configuration. With a catalog the hero is the bought one, with
// no preview rule, and the two other slots follow shownStaffUpgrade. With neither, no member is
// recreated, and the existing ones are only sent the attach event again.
void GGameLevelScene::setupStaff(const UpgradeCatalog* catalog, bool preview) {
    if (catalog != nullptr) {
        const GUpgradeItem* current = nullptr;
        const GUpgradeItem* next = nullptr;
        // If the catalog has no Hero slot, the old hero stays, since createHero, which dismisses
        // it, is not called.
        if (catalog->getCurrentAndNext(nameOf("Hero"), current, next))
            createHero(current->type);
        CNameId shown;
        if (shownStaffUpgrade(*catalog, "Masseur", preview, shown))
            createMasseur(shown);
        if (shownStaffUpgrade(*catalog, "Fitness", preview, shown))
            createFitnessTrainer(shown);
    } else if (m_levelConfig) {
        // The configured types are used as they stand; an empty hero type falls back to Hero1 in
        // createHero.
        createHero(m_levelConfig->heroType);
        createMasseur(m_levelConfig->masseurType);
        createFitnessTrainer(m_levelConfig->fitnessType);
    }
    // Cloned at run time, they take their templates once they know the scene manager.
    CArray<CRefPointer<GStaffNode>> members;
    // Strong references keep each member alive while the event is handled.
    if (GHeroNode* hero = getHero())
        members.append(CRefPointer<GStaffNode>::share(hero));
    for (const GObjectRef<GStaffNode>& member : m_staff) {
        if (member)
            members.append(CRefPointer<GStaffNode>::share(member.get()));
    }
    const CRefPointer<CEvent> attached(new CEventNodeAttached(getSceneManager()));
    for (const CRefPointer<GStaffNode>& member : members) {
        // When OnEvent answers false, the event is sent again along the member's subtree, the
        // member first, so its children receive it too.
        if (!member->OnEvent(*attached))
            member->sendToChildren(RouteSelfThenChildren, *attached);
    }
}

void GGameLevelScene::createHero(CNameId name) {
    // The old hero is detached and forgotten before the hire, so a failed hire leaves the level
    // with no hero rather than the old one.
    dismiss(getHero());
    m_hero = nullptr;
    GStaffNode* hero =
        hireStaff(name == CNameId() ? nameOf("Hero1") : name, GHeroNode::kTypeId, "Hero");
    if (hero == nullptr)
        return;
    m_hero = asGHeroNode(hero);
    if (m_heroPlace) {
        // Only x and y of the place's 3D position are used; without a hero place the clone is not
        // moved.
        const CVector3d& at = m_heroPlace->getPosition();
        hero->placeAt({at.x, at.y});
    }
}

void GGameLevelScene::createMasseur(CNameId name) {
    // The member under the node name Masseur is removed first, so repeated calls replace the
    // masseur rather than add one.
    dismiss(findStaff(nameOf("Masseur")));
    GLocationNode* place = nullptr;
    // The first place without clients is taken; e.g. with places A (busy) and B (free) the masseur
    // goes to B. With every place busy none is hired, even though the old one was already
    // dismissed.
    for (uint32_t i = 0; place == nullptr && i < m_masseurPlaces.size(); ++i) {
        if (!m_masseurPlaces[i]->hasClients())
            place = m_masseurPlaces[i].get();
    }
    if (place == nullptr)
        return;
    GStaffNode* masseur = hireStaff(name, GStaffNode::kTypeId, "Masseur");
    if (masseur == nullptr)
        return;
    masseur->setLocation(place);
    const CVector3d& at = place->getPosition();
    masseur->placeAt({at.x, at.y});
    // Only members that found a place enter m_staff, and serveClient tries them in this order.
    m_staff.append(masseur);
}

void GGameLevelScene::createFitnessTrainer(CNameId name) {
    dismiss(findStaff(nameOf("Fitness")));
    // The trainer is hired only while the fitness place exists and has no clients; otherwise the
    // slot stays empty.
    if (!m_fitnessPlace || m_fitnessPlace->hasClients())
        return;
    GStaffNode* trainer = hireStaff(name, GStaffNode::kTypeId, "Fitness");
    if (trainer == nullptr)
        return;
    trainer->setLocation(m_fitnessPlace.get());
    const CVector3d& at = m_fitnessPlace->getPosition();
    trainer->placeAt({at.x, at.y});
    m_staff.append(trainer);
}

// Returns the new member named after the slot and linked to its configuration and this level, or
// null. No warning is logged for an empty name or a missing characters node.
GStaffNode* GGameLevelScene::hireStaff(CNameId name, uint32_t kind, const char* nodeName) {
    // Without object configurations every name counts as having no record.
    GStaffConfig* config = m_objectConfigs ? m_objectConfigs->getStaffConfig(name) : nullptr;
    if (config == nullptr) {
        // A level without such staff names none; only a name without a record is a fault.
        if (name != CNameId())
            warnStaff(name, u"it has no configuration");
        return nullptr;
    }
    const TemplateCollectionNode* templates =
        getSceneManager() != nullptr ? getSceneManager()->getTemplateCollection() : nullptr;
    const BaseNode* model =
        templates != nullptr ? templates->getTemplate(config->templateName) : nullptr;
    // The template must be of the requested kind, e.g. a GHeroNode for the hero, so that the later
    // downcasts hold.
    if (model == nullptr || !model->isKindOf(kind)) {
        warnStaff(name, model == nullptr ? u"its template is missing"
                                         : u"its template is of another kind");
        return nullptr;
    }
    if (!m_charactersNode)
        return nullptr;
    const CRefPointer<BaseNode> made = model->clone(m_charactersNode.get(), getSceneManager());
    GStaffNode* member = asGStaffNode(made.get());
    member->setName(nameOf(nodeName));
    member->setVisible(true);
    // The member is linked to its staff record and to this level before any task can be queued on
    // it.
    member->setConfig(config);
    member->setLevel(this);
    return member;
}

void GGameLevelScene::dismiss(GStaffNode* member) {
    // Null is ignored, so callers can pass the results of getHero or findStaff directly.
    if (member == nullptr)
        return;
    // A strong reference holds the member until the function ends, since removeChild at the end
    // may drop its other references.
    const CRefPointer<GStaffNode> held = CRefPointer<GStaffNode>::share(member);
    // A location can name the member as its hero or as its staff; both links are cleared so no
    // location keeps pointing at the detached node.
    const auto forget = [member](GLocationNode& location) {
        if (location.getHero() == member)
            location.setHero(nullptr);
        if (location.getStaff() == member)
            location.setStaff(nullptr);
    };
    for (const CRefPointer<GLocationNode>& location : m_locations)
        forget(*location);
    for (const CRefPointer<GLocationNode>& place : m_masseurPlaces)
        forget(*place);
    for (const CRefPointer<GLocationNode>& place : {m_fitnessPlace, m_heroPlace}) {
        if (place)
            forget(*place);
    }
    // The index only advances when nothing was erased; empty references are pruned in the same
    // pass.
    for (uint32_t i = 0; i < m_staff.size();) {
        if (m_staff[i].get() == member || !m_staff[i])
            m_staff.eraseAt(i);
        else
            ++i;
    }
    // A member without a parent is only unlinked.
    if (BaseNode* parent = member->getParent())
        parent->removeChild(member);
}

// Work

bool GGameLevelScene::serveClient(GClientNode& client, bool allowHero) {
    const GResourceConfig* requested = client.getRequestedResource();
    GLocationNode* location = client.getLocation();
    const int32_t state = client.getClientState();
    // Staff come first: a client waiting for start at a location goes to the first member in
    // m_staff that can serve that location, which gets a serve task naming the client.
    if (state == GClientNode::kStateWaitingForStart && location != nullptr) {
        for (const GObjectRef<GStaffNode>& entry : m_staff) {
            GStaffNode* member = entry.get();
            if (member == nullptr || !member->canServe(*location))
                continue;
            // The requested resource's hearts boost is staged on the client before service is
            // requested.
            if (requested != nullptr)
                client.setPendingHeartsBoost(requested->heartsBoost);
            client.requestService(member);
            member->enqueueTask(location, client.getName(), GStaffNode::kTaskServe);
            return true;
        }
    }
    GHeroNode* hero = getHero();
    // The hero is tried only when no staff member took the client and the caller allows it.
    if (hero == nullptr || !allowHero)
        return false;
    // A client wanting a client item, with the hero's hands empty, gets two tasks in order: fetch
    // at a location offering that resource, then serve at the client's location. With no such
    // location the call fails, without falling back to the plain visit below.
    if (requested != nullptr && requested->itemType == GResourceItemType::ClientItem &&
        state == GClientNode::kStateWantsItem && hero->hasEmptyHand()) {
        GLocationNode* source = findLocationOffering(*requested);
        if (source == nullptr)
            return false;
        client.requestService(hero);
        hero->enqueueTask(source, CNameId(), GStaffNode::kTaskFetch);
        hero->enqueueTask(location, client.getName(), GStaffNode::kTaskServe);
        return true;
    }
    // Otherwise the hero is sent to the client's location to do whatever that location needs.
    return location != nullptr && sendHeroToLocation(*location);
}

bool GGameLevelScene::sendHeroToLocation(GLocationNode& location) {
    GHeroNode* hero = getHero();
    if (hero == nullptr)
        return false;
    // The target starts as the location's chosen resource and is replaced by the client's name
    // only for a serve task.
    CNameId target = location.getChosenResource();
    int32_t kind = -1;
    const ObjectConfigurations* configs = m_objectConfigs.get();
    bool fetches = false;
    // The location counts as fetching when any of its resources has a special item type; without
    // configurations none does.
    for (uint32_t i = 0; configs != nullptr && i < location.getResources().size(); ++i) {
        const GResourceConfig* resource =
            configs->getResourceConfig(location.getResources()[i].name);
        fetches = fetches || (resource != nullptr && isSpecialItemType(resource->itemType));
    }
    GClientNode* client = location.hasClients()
                              ? asGClientNode(location.findNearestClient(m_carrier.cursorPoint()))
                              : nullptr;
    // Tasks are chosen in priority order: recharge when the location needs it, fetch when it holds
    // special items, recharge when it merely can, then serve the nearest client. E.g. a location
    // that needs recharge and also holds special items gets a recharge.
    if (location.getState() == GLocationNode::kStateNeedsRecharge) {
        kind = GStaffNode::kTaskRecharge;
    } else if (fetches) {
        kind = GStaffNode::kTaskFetch;
    } else if (location.canRecharge()) {
        kind = GStaffNode::kTaskRecharge;
    } else if (client != nullptr) {
        // A client still waiting for start is marked as served by the hero; a leaving client gets
        // no task.
        if (client->getClientState() == GClientNode::kStateWaitingForStart)
            client->requestService(hero);
        if (client->getClientState() != GClientNode::kStateLeaving) {
            target = client->getName();
            kind = GStaffNode::kTaskServe;
        }
    }
    // With no task chosen, the hero only comes to drop something. The location must accept garbage
    // or one of the non-empty items the hero carries; otherwise nothing is queued and the call
    // answers false.
    if (kind < 0) {
        bool accepts = location.acceptsItem(nameOf("Garbage"));
        for (const CNameId item : hero->getCarried())
            accepts = accepts || (item != CNameId() && location.acceptsItem(item));
        if (!accepts)
            return false;
        kind = GStaffNode::kTaskFetch;
    }
    hero->enqueueTask(&location, target, kind);
    return true;
}
