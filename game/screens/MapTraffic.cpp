/*
 * Spawns the map's ambient movers in four groups. Each group has a parent node taken from the
 * background by bind, a path set read by loadPaths, and a millisecond countdown that update
 * decrements. When a countdown goes below zero, spawnNext routes to the group's spawner. The
 * spawner first draws the next countdown, then clones a template from the scene manager's
 * collection into the parent and starts it on a path. The kGroupSources table, indexed by EGroup,
 * supplies each group's parent name, paths file and mover kind to bind, loadPaths and clear, while
 * placeInitialPedestrians and clear act on the same groups outside the timers.
 */
#include "game/screens/MapTraffic.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/ScheduledObject.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/ui/RangeDraw.h"
#include "game/effects/CarNode.h"
#include "game/effects/PathMovableNode.h"

namespace {

// One row of fixed setup per group; the row's position in kGroupSources is its EGroup value.
struct GroupSource {
    const char* parentName;
    const char16_t* pathsFile;
    // The kind of the group's movers.
    uint32_t moverKind;
};

// Sized by GROUP_COUNT and listed in EGroup order, so m_groups[g] and kGroupSources[g] always
// describe the same group.
const GroupSource kGroupSources[GMapTraffic::GROUP_COUNT] = {
    {"Sea", u"scenes/MapScooterPaths.xml", GPathMovableNode::kTypeId},
    {"Birds", u"scenes/MapPlanePaths.xml", GPathMovableNode::kTypeId},
    {"Human", u"scenes/MapHumanPaths.xml", GPathMovableNode::kTypeId},
    {"Cars", u"scenes/MapCarPaths.xml", GCarNode::kTypeId},
};

// A coin flip from the engine generator, used to pick a path's direction.
bool evenDraw() {
    return engineRandom().nextMwc() % 2 == 0;
}

// "Human1" to "Human6", drawn.
CNameId drawPedestrianTemplate() {
    static const CNameId names[] = {nameOf("Human1"), nameOf("Human2"), nameOf("Human3"),
                                    nameOf("Human4"), nameOf("Human5"), nameOf("Human6")};
    // The index runs from 0 to 5, one per entry of the six-name array.
    return names[engineRandom().nextMwc() % 6];
}

} // namespace

GMapTraffic::GMapTraffic() = default;

void GMapTraffic::bind(BaseNode* bg) {
    for (uint32_t group = 0; group < GROUP_COUNT; ++group) {
        // Only direct children are searched (depth 1); a missing child leaves the group's parent
        // null, and update then skips that group.
        m_groups[group].parent =
            bg != nullptr ? bg->findChild(nameOf(kGroupSources[group].parentName), 1) : nullptr;
    }
}

void GMapTraffic::loadPaths(IVirtualFileSystem& files) {
    for (uint32_t group = 0; group < GROUP_COUNT; ++group)
        m_groups[group].paths->loadFile(files, kGroupSources[group].pathsFile);
}

void GMapTraffic::update(uint32_t elapsedMs) {
    for (uint32_t group = 0; group < GROUP_COUNT; ++group) {
        Group& traffic = m_groups[group];
        // Skipping here keeps spawn and drawPath from running with a null parent or an empty set,
        // where drawPath's modulo would be by zero.
        if (traffic.parent == nullptr || traffic.paths->getPathCount() == 0)
            continue;
        // A long pause (a dragged window) must not wrap the timer round to a late spawn.
        const int64_t left = int64_t(traffic.countdown) - int64_t(elapsedMs);
        // With 5 ms left and 4000000000 ms elapsed, the difference is clamped to -1 and the group
        // spawns, instead of being cast to an int32 that could come out positive.
        traffic.countdown = int32_t(std::max<int64_t>(left, -1));
        // A countdown of 0 with elapsedMs 0 stays 0 and spawns nothing; any later elapsed time
        // makes it negative.
        if (traffic.countdown < 0)
            spawnNext(EGroup(group));
    }
}

void GMapTraffic::spawnNext(EGroup group) {
    switch (group) {
    case GROUP_SCOOTERS:
        return spawnScooter();
    case GROUP_PLANE:
        return spawnPlane();
    case GROUP_PEDESTRIANS:
        return spawnPedestrian();
    default:
        // Any value past the three named groups, in practice GROUP_CARS, spawns a car.
        return spawnCar();
    }
}

BaseNode* GMapTraffic::spawn(EGroup group, CNameId templateName, uint32_t kind) const {
    BaseNode* parent = m_groups[group].parent;
    // Requires a non-null parent; every caller checks it first.
    SceneManager* manager = parent->getSceneManager();
    TemplateCollectionNode* templates =
        manager != nullptr ? manager->getTemplateCollection() : nullptr;
    BaseNode* model = templates != nullptr ? templates->getTemplate(templateName) : nullptr;
    // The kind check is what makes the callers' static_casts to the mover classes valid.
    if (model == nullptr || !model->isKindOf(kind))
        return nullptr;
    // The parent holds the only reference to the copy.
    const CRefPointer<BaseNode> copy = model->clone(parent, nullptr);
    copy->setVisible(true);
    // The raw pointer stays valid after copy goes out of scope because the parent keeps its
    // reference.
    return copy.get();
}

GPath* GMapTraffic::drawPath(EGroup group) const {
    const GPathSet& paths = *m_groups[group].paths;
    // The group's set must not be empty; with 7 paths, a draw of 23 gives path 2.
    return paths.getPath(engineRandom().nextMwc() % paths.getPathCount());
}

void GMapTraffic::spawnScooter() {
    static const CNameId reversed = nameOf("MapScooter1");
    static const CNameId onward = nameOf("MapScooter2");
    const bool reverse = evenDraw();
    // The next countdown is drawn before spawning, so a missing template still waits 10 to 20
    // seconds instead of being retried on every update.
    m_groups[GROUP_SCOOTERS].countdown = engineRandom().nextIntInRange(10000, 20000);
    BaseNode* scooter =
        spawn(GROUP_SCOOTERS, reverse ? reversed : onward, GPathMovableNode::kTypeId);
    // Every scooter runs path 0; reverse both picks the template and runs that path backward.
    if (scooter != nullptr)
        static_cast<GPathMovableNode*>(scooter)->startPath(
            m_groups[GROUP_SCOOTERS].paths->getPath(0), -1, reverse, false);
}

void GMapTraffic::spawnPlane() {
    static const CNameId plane = nameOf("MapAirplane");
    // Planes come 30 to 40 seconds apart and run path 0 forward only.
    m_groups[GROUP_PLANE].countdown = engineRandom().nextIntInRange(30000, 40000);
    BaseNode* mover = spawn(GROUP_PLANE, plane, GPathMovableNode::kTypeId);
    if (mover != nullptr)
        static_cast<GPathMovableNode*>(mover)->startPath(m_groups[GROUP_PLANE].paths->getPath(0),
                                                         -1, false, false);
}

void GMapTraffic::spawnPedestrian() {
    // Every random draw for this pedestrian happens before spawn, so the generator advances the
    // same way whether or not the template exists.
    m_groups[GROUP_PEDESTRIANS].countdown = engineRandom().nextIntInRange(700, 2000);
    const bool reverse = evenDraw();
    const CNameId templateName = drawPedestrianTemplate();
    GPath* path = drawPath(GROUP_PEDESTRIANS);
    const float speed = engineRandom().nextFloatInRange(5.f, 15.f);
    BaseNode* mover = spawn(GROUP_PEDESTRIANS, templateName, GPathMovableNode::kTypeId);
    if (mover == nullptr)
        return;
    auto* pedestrian = static_cast<GPathMovableNode*>(mover);
    pedestrian->setSpeed(speed);
    pedestrian->startPath(path, -1, reverse, false);
}

void GMapTraffic::spawnCar() {
    static const CNameId names[] = {nameOf("MapCar1"), nameOf("MapCar2"), nameOf("MapCar3")};
    m_groups[GROUP_CARS].countdown = engineRandom().nextIntInRange(10000, 12000);
    engineRandom().nextMwc();
    // Index 0 to 2 over the three car templates.
    const CNameId templateName = names[engineRandom().nextMwc() % 3];
    GPath* path = drawPath(GROUP_CARS);
    const float speed = engineRandom().nextFloatInRange(80.f, 120.f);
    BaseNode* mover = spawn(GROUP_CARS, templateName, GCarNode::kTypeId);
    if (mover == nullptr)
        return;
    auto* car = static_cast<GCarNode*>(mover);
    car->setSpeed(speed);
    // Cars start with only the path; unlike the other movers they are given no direction.
    car->startPath(path);
}

void GMapTraffic::clear() {
    for (uint32_t group = 0; group < GROUP_COUNT; ++group) {
        // Resetting to 0 means the next update with elapsed time spawns one mover of each group at
        // once.
        m_groups[group].countdown = 0;
        BaseNode* parent = m_groups[group].parent;
        // Walks the children from the last one down, so removing one never shifts an index still
        // to be visited.
        for (uint32_t i = parent != nullptr ? parent->getChildCount() : 0; i-- > 0;) {
            BaseNode* mover = parent->getChild(i);
            // Only nodes of the group's mover kind are removed, so scenery of another kind under
            // the same parent stays.
            if (!mover->isKindOf(kGroupSources[group].moverKind))
                continue;
            // The scene's clock holds a mover that walks too.
            if (auto* walking = dynamic_cast<CScheduledObject*>(mover))
                walking->setScheduler(nullptr);
            parent->removeChild(mover);
        }
    }
}

void GMapTraffic::placeInitialPedestrians() {
    // Without streets or paths there is nowhere to place anyone.
    if (m_groups[GROUP_PEDESTRIANS].parent == nullptr ||
        m_groups[GROUP_PEDESTRIANS].paths->getPathCount() == 0)
        return;
    // These pedestrians draw no countdown, so the pedestrian timer is left as it was.
    for (int32_t i = 0; i < kInitialPedestrians; ++i) {
        const bool reverse = evenDraw();
        const CNameId templateName = drawPedestrianTemplate();
        GPath* path = drawPath(GROUP_PEDESTRIANS);
        auto* pedestrian = static_cast<GPathMovableNode*>(
            spawn(GROUP_PEDESTRIANS, templateName, GPathMovableNode::kTypeId));
        if (pedestrian != nullptr) {
            // The unit draw times 10 plus 5: a draw of 0.3 gives a speed of 8.
            pedestrian->setSpeed(engineRandom().nextUnitFloat() * 10 + 5);
            pedestrian->startPath(path, -1, reverse, false);
        }
        // Drawn even when no pedestrian was made, so each loop step takes the same draws; a draw
        // of 0.5 gives an advance of 52500 ms.
        const uint32_t spread = uint32_t(engineRandom().nextUnitFloat() * 95000 + 5000);
        if (pedestrian != nullptr)
            pedestrian->advance(spread);
    }
}
