#pragma once

#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/config/ClientQueue.h"
#include "game/config/ObjectConfigurations.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/IMiniGameOpener.h"
#include "game/level/LocationNode.h"
#include "headless/game/level/LevelHarness.h"

// A level of the harness as busy as it gets: every offer of the shop on sale by then bought,
// the queue full and a client at work on every place that takes one.
namespace busy_room {

inline CNameId named(const std::string& name) {
    return CNameId(CString(name.c_str()));
}

// As a player who bought every offer on sale by the level.
inline void buyEverything(LevelHarness& harness, int32_t levelIndex) {
    UpgradeCatalog& catalog = *harness.catalog();
    for (const GUpgradeLevel& offers : catalog.getLevels()) {
        if (offers.index > levelIndex)
            continue;
        for (const auto& group : offers.groups) {
            for (const GUpgradeItem& item : group)
                catalog.setCurrentByName(item.name, item.type);
        }
    }
    harness.level().applyUpgrades(&catalog, false);
    harness.level().layoutDancePads();
}

// The queue's clients as they come, until its last slot is taken.
inline void fillQueue(GGameLevelScene& level) {
    const CArray<CRefPointer<GLocationNode>>& slots = level.getQueueSlots();
    for (uint32_t i = 0; i < level.getArrivalQueue().getRecords().size(); ++i) {
        level.getArrivalQueue().shift(true);
        if (slots[0]->hasClients())
            return;
        level.getArrivalQueue().placeClients(slots[0].get(), i);
    }
}

// A client of the type wanting the service, dropped on the location as a player drops one.
inline void seat(LevelHarness& harness, GLocationNode& at, const char* type, const char* service,
                 const std::string& name) {
    GGameLevelScene& level = harness.level();
    TemplateCollectionNode* templates = harness.levelManager().getTemplateCollection();
    const CRefPointer<BaseNode> made =
        templates->getTemplate(named(type))
            ->clone(level.findChild(named("CharactersNode"), 1), nullptr);
    GClientNode* client = asGClientNode(made.get());
    client->setName(named(name));
    client->OnPostSceneNodeInit(templates);
    CArray<GClientOrder> orders;
    orders.append(GClientOrder{named(service), {}});
    client->setClientData(level.getObjectConfigurations()->getClientConfig(named(type)), nullptr,
                          level.buildWishList(orders).get());
    client->setLevel(&level);
    client->placeAtClientPoint(at);
    client->moveToLocation(&at);
    level.getCarrier().startClientAction(at, *client);
}

// As many clients as each place takes at once.
inline void seatEveryPlace(LevelHarness& harness) {
    struct Place {
        const char* templatePrefix;
        const char* type;
        const char* service;
        int clients;
    };
    const Place places[] = {{"DancePad", "Dancer", "Dance", 1},
                            {"SuperPad", "Dancer", "SuperDance", 2},
                            {"MassageTable", "Relaxer", "Massage", 1},
                            {"FitnessPlace", "Athlete", "Fitness", 1}};
    int32_t seated = 0;
    for (const CRefPointer<GLocationNode>& location : harness.level().getLocations()) {
        if (!location->isVisible())
            continue;
        const std::string kind = location->getTemplateName().toString().c_str();
        for (const Place& place : places) {
            for (int i = 0; kind.rfind(place.templatePrefix, 0) == 0 && i < place.clients; ++i)
                seat(harness, *location, place.type, place.service,
                     "Seated" + std::to_string(++seated));
        }
    }
}

// The level loaded, everything bought, the queue full, every place at work, and the staff
// given the frames to walk to their first client. No mini-game opens meanwhile: it would stop
// the level.
inline GGameLevelScene* loadBusy(LevelHarness& harness, int32_t levelIndex, int32_t difficulty,
                                 uint32_t settleFrames) {
    GGameLevelScene* level = harness.loadLevel(levelIndex, difficulty);
    if (level == nullptr)
        return nullptr;
    buyEverything(harness, levelIndex);
    fillQueue(*level);
    IMiniGameOpener* opener = miniGameOpener;
    miniGameOpener = nullptr;
    seatEveryPlace(harness);
    harness.advance(settleFrames);
    miniGameOpener = opener;
    return level;
}

// A point of the level's floor, in the lower half and away from its edges, where the pointer is
// over no place, no queue slot and nobody: where the player's pointer rests between clicks.
inline bool floorPoint(GGameLevelScene& level, CVector3d& point) {
    level.updateAbsoluteTransform();
    const auto taken = [&level](const CVector3d& at) {
        if (level.getCharacters()->findHitNode(at) != nullptr)
            return true;
        for (const auto* group : {&level.getLocations(), &level.getQueueSlots()}) {
            for (const CRefPointer<GLocationNode>& place : *group) {
                if (place->findHitNode(at) != nullptr)
                    return true;
            }
        }
        return false;
    };
    const CVector3d& size = level.getBounds();
    for (float y = size.y - 20; y > size.y / 2; y -= 8) {
        for (float x = 20; x < size.x - 20; x += 8) {
            point = CVector3d(x, y, 0);
            if (!taken(point))
                return true;
        }
    }
    return false;
}

} // namespace busy_room
