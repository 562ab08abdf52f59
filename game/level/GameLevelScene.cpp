/*
 * Runs a played level day by day. Each tick delivers delayed events, advances the day clock and
 * spawning, and closes the level when time runs out. Once the day is closed and empty and the
 * ledger has stopped counting, it posts a single finished event. It also clears level state
 * between plays, loads and saves the walk grid, finds locations, clients and staff among its
 * children, and draws the walk-grid editor's overlays. Switching mode toggles the edit controls
 * and moves the tick onto the owning scene's clock.
 */
#include "game/level/GameLevelScene.h"

#include <cstdint>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Logger.h"
#include "engine/core/Timer.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/VirtualFile.h"
#include "engine/scene/SceneManager.h"
#include "game/config/ContentBasePath.h"
#include "game/config/GameEvents.h"
#include "game/config/MiniGameConfigurations.h"
#include "game/level/ClientNode.h"
#include "game/level/HeroNode.h"
#include "game/level/LevelFiles.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"

namespace {

// Name used in reports when saving the walk grid fails.
constexpr const char16_t* kWalkGrid = u"walk grid";
// Block size of the in-memory file that the grid is saved into before it is written out.
constexpr uint32_t kMemoryBlockSize = 16384;

// Counters that a day never fills stop at their largest value rather than wrap.
int32_t addClamped(int32_t value, int64_t added) {
    // Done in 64 bits: INT32_MAX - 10 plus 100 gives INT32_MAX, while 30 minus 50 gives -20.
    const int64_t sum = int64_t(value) + added;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// Indexed by colour number; getColorValue picks a random entry for numbers outside the table.
constexpr uint32_t kColorValues[GGameLevelScene::kColorCount] = {
    0x00FFFFFF, 0xFF0068F5, 0xFFF50000, 0xFF22CD00, 0xFFC200EB, 0xFF00C4D0};

// Spawning slower than this is logged.
constexpr uint32_t kSlowSpawnMs = 50;

// The closing clock runs this many times as fast as the day's.
constexpr int64_t kClosingSpeed = 100;

// The walk-grid editor's overlays go over the rest of the level.
constexpr float kOverlayDepth = -100;

} // namespace

// Ticks every kTickMs.
GGameLevelScene::GGameLevelScene(const CContentKey& key, BaseNode* parent,
                                 SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager), m_random(new CRandom) {
    setInterval(kTickMs);
    // A level made without content, only to ask its class, leaves the tables alone.
    if (IVirtualFileSystem* files = levelFileSystem(*this))
        GMiniGameConfigurations::shared().loadFiles(files);
}

// Beyond the scene's members, only the missing-parts flag is copied, and only from another level.
void GGameLevelScene::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    SceneNode::cloneMembers(source, sceneManager);
    if (source.isKindOf(kTypeId))
        m_missingPartsReported = static_cast<const GGameLevelScene&>(source).m_missingPartsReported;
}

void GGameLevelScene::setLevelConfig(GLevelConfig* config) {
    m_levelConfig = CRefPointer<GLevelConfig>::share(config);
}

void GGameLevelScene::setObjectConfigurations(ObjectConfigurations* configs) {
    m_objectConfigs = CRefPointer<ObjectConfigurations>::share(configs);
}

bool GGameLevelScene::loadWalkGrid(const CStringW& folder) {
    // Starts from defaults. Returns false when there is no file system, no file or a failed load.
    m_walkGrid.setDefaults();
    IVirtualFileSystem* files = levelFileSystem(*this);
    const CRefPointer<IInputFile> file =
        files != nullptr ? files->openInputFile(folder + u"wgrid.bin") : nullptr;
    return file && m_walkGrid.load(*file);
}

bool GGameLevelScene::saveWalkGrid() {
    // The folder comes from the level's settingIndex, so a level without a config cannot be saved.
    if (!m_levelConfig)
        return failLevelSave(kWalkGrid, u"wgrid.bin",
                             u"the level has no configuration to name its setting");
    // Below the folder the program started in, where the content's "assets" folder is mounted.
    CStringW folder = contentBasePath() + u"assets/levels/setting";
    folder.append(m_levelConfig->settingIndex);
    const CRefPointer<CVirtualFile> memory(new CVirtualFile(u"wgrid.bin", kMemoryBlockSize));
    // The grid is saved into memory first, so a failed save writes nothing to the folder.
    if (!m_walkGrid.save(*memory))
        return failLevelSave(kWalkGrid, folder + u"/wgrid.bin", u"the grid cannot be written");
    return writeLevelFile(levelFileSystem(*this), folder, u"wgrid.bin", kWalkGrid, *memory);
}

void GGameLevelScene::setMode(LevelMode mode) {
    // Pair areas are built only on entering play. The sandwich art is hidden for play and never
    // shown again here.
    m_mode = mode;
    const bool played = mode == LevelMode::Played;
    if (played)
        m_carrier.buildPairAreas();
    if (m_envUpgradeButtons) {
        m_envUpgradeButtons->setVisible(!played);
        if (ControlNode* buttons = asControlNode(m_envUpgradeButtons.get()))
            buttons->setEnabled(!played);
    }
    // Characters are picked up by the level itself while it is played.
    for (uint32_t i = 0; m_charactersNode && i < m_charactersNode->getChildCount(); ++i)
        m_charactersNode->getChild(i)->setCanBeHit(!played);
    if (played && m_sandwichArt)
        m_sandwichArt->setVisible(false);
    moveTickToSceneClock();
}

void GGameLevelScene::moveTickToSceneClock() {
    // Without an owning scene the tick has no scheduler.
    SceneNode* owner = getScene();
    setScheduler(owner != nullptr ? owner->getClock() : nullptr);
}

void GGameLevelScene::reset(bool fresh) {
    // A reset that is not fresh marks the level as restarted.
    if (!fresh)
        m_restarted = true;
    for (const CRefPointer<GLocationNode>& location : m_locations) {
        location->clearClients();
        location->setHero(nullptr);
        location->setStaff(nullptr);
        location->clearRecharger();
        location->setColor(0);
    }
    for (const CRefPointer<GLocationNode>& slot : m_queueSlots)
        slot->clearClients();
    for (const CRefPointer<GLocationNode>& place : m_masseurPlaces)
        place->clearClients();
    if (m_charactersNode)
        m_charactersNode->removeAllChildren();
    m_hero = nullptr;
    m_staff.clear();
    m_day = Day();
    m_closingClockMs = 0;
    m_finishedPosted = false;
    m_ledger.clear();
    m_carrier.reset();
    m_miniGames.drop();
    if (m_background)
        m_background->setChildrenState(nameOf("Opened"), nullptr);
    if (m_effectsHolder)
        m_effectsHolder->removeAllChildren();
    // Pending delayed events are dropped, so none reaches a new day.
    m_delayedEvents.clear();
}

bool GGameLevelScene::postEventDelayed(CEvent& event, int32_t delayMs) {
    // The same event object is queued only once and a repeat returns false. The delay counts down
    // in deliverDelayedEvents.
    for (const DelayedEvent& waiting : m_delayedEvents) {
        if (waiting.event.get() == &event)
            return false;
    }
    m_delayedEvents.append(DelayedEvent{CRefPointer<CEvent>::share(&event), delayMs});
    return true;
}

bool GGameLevelScene::OnUpdate(uint32_t elapsedMs) {
    // Out of every scene, the level is done with: the clock lets go of it.
    if (getScene() == nullptr || m_mode != LevelMode::Played)
        return false;
    // Holds a shared reference to itself while events and cues run during the tick.
    const CRefPointer<GGameLevelScene> self = CRefPointer<GGameLevelScene>::share(this);
    deliverDelayedEvents(elapsedMs);
    // Whether the day may end exists only within this tick.
    bool finished = !isPaused() && runDay(elapsedMs);
    // Credit still due this tick holds the day open.
    if (m_ledger.creditDue(elapsedMs))
        finished = false;
    const bool moving = m_ledger.countUp(elapsedMs);
    // The finished event is posted once, after the ledger stops counting, until reset clears
    // m_finishedPosted. passed needs a config whose target money the total reaches.
    if (!moving && finished && !m_finishedPosted) {
        m_finishedPosted = true;
        const float total = m_ledger.getTotal();
        const bool passed = m_levelConfig && m_levelConfig->targetMoney <= total;
        const CRefPointer<CEvent> event(new GLevelFinishedEvent(passed));
        postEventToParent(RouteSelfThenParents, *event);
    }
    // These run on every played tick, paused or not.
    m_arrivals.restoreMusic();
    m_miniGames.openDue();
    return true;
}

// A due event is delivered while it is still in the list, where the screen may look for it;
// the last entry then takes its place.
void GGameLevelScene::deliverDelayedEvents(uint32_t elapsedMs) {
    for (uint32_t i = 0; i < m_delayedEvents.size();) {
        DelayedEvent& entry = m_delayedEvents[i];
        // A delay of 30 with 50 ms elapsed becomes -20, and the event is delivered on this tick.
        entry.remainingMs = addClamped(entry.remainingMs, -int64_t(elapsedMs));
        if (entry.remainingMs > 0) {
            ++i;
            continue;
        }
        // The local reference keeps the event alive after its entry is erased.
        const CRefPointer<CEvent> event = entry.event;
        // i does not advance: the slot now holds another entry, or the list may have changed.
        sendToParent(RouteSelfThenParents, *event);
        // The delivery may have changed the list; the entry is found again.
        for (uint32_t j = 0; j < m_delayedEvents.size(); ++j) {
            if (m_delayedEvents[j].event == event) {
                m_delayedEvents.eraseAtUnordered(j);
                break;
            }
        }
    }
}

bool GGameLevelScene::runDay(uint32_t elapsedMs) {
    // The DayStarted cue plays only on the first tick of a day.
    if (m_day.elapsedMs == 0)
        playCue(nameOf("DayStarted"), false);
    const bool wasClosed = m_day.closed;
    m_day.elapsedMs = addClamped(m_day.elapsedMs, elapsedMs);
    // A limit of 0, from no config or a level time of 0, closes the day as soon as nothing is
    // pending.
    const int64_t limit = m_levelConfig ? int64_t(m_levelConfig->levelTime) * 1000 : 0;
    if (limit > 0 && m_day.elapsedMs >= limit)
        m_day.closed = true;
    // A tutorial hold or a spawn this tick keeps the closing clock at 0.
    bool pending = hasTutorial();
    m_arrivals.closeGaps();
    // The spawn is timed in real time, and a spawn longer than kSlowSpawnMs is logged.
    const uint32_t spawnStart = realTimeMs();
    if (!m_day.closed && m_arrivals.spawnDue(elapsedMs))
        pending = true;
    const uint32_t spawnTime = realTimeMs() - spawnStart;
    if (spawnTime > kSlowSpawnMs)
        CLogger::instance()->log(u"GGameLevelScene::OnUpdate() time: " + CStringW(spawnTime),
                                 CLogger::LevelInformation);
    bool finished = false;
    // Example: with a limit of 60000, a day at 20000 and nothing pending, each 20 ms tick adds
    // 2000 to the closing clock. At the twentieth tick 20400 + 40000 reaches the limit.
    if (pending) {
        m_closingClockMs = 0;
    } else {
        // No client waits to come, so the rest of the day passes on the closing clock too.
        if (int64_t(m_day.elapsedMs) + m_closingClockMs < limit)
            m_closingClockMs = addClamped(m_closingClockMs, kClosingSpeed * elapsedMs);
        if (int64_t(m_day.elapsedMs) + m_closingClockMs >= limit || limit < 1) {
            m_day.closed = true;
            // finished can be true only on this branch, and only when the level has emptied.
            finished = isEmpty();
        }
    }
    // close runs once, on the tick the day becomes closed.
    if (m_day.closed && !wasClosed)
        close();
    return finished;
}

bool GGameLevelScene::isEmpty() const {
    // Garbage carried by the hero, a location with clients or dirt, or a queue slot with clients
    // keeps the level from being empty.
    const GHeroNode* hero = getHero();
    for (uint32_t i = 0; hero != nullptr && i < hero->getCarried().size(); ++i) {
        if (hero->getCarried()[i] == nameOf("Garbage"))
            return false;
    }
    for (const CRefPointer<GLocationNode>& location : m_locations) {
        if (location->hasClients() || location->isDirty())
            return false;
    }
    for (const CRefPointer<GLocationNode>& slot : m_queueSlots) {
        if (slot->hasClients())
            return false;
    }
    return true;
}

void GGameLevelScene::close() {
    // Plays the DayOver cue, switches the background to Closed and sends GLevelClosedEvent up the
    // parents.
    playCue(nameOf("DayOver"), false);
    if (m_background)
        m_background->setChildrenState(nameOf("Closed"), nullptr);
    const CRefPointer<CEvent> event(new GLevelClosedEvent);
    sendToParent(RouteSelfThenParents, *event);
}

uint32_t GGameLevelScene::realTimeMs() const {
    // Gives 0 without an engine or timer, so spawn time then reads 0.
    SceneManager* manager = getSceneManager();
    CEngine* engine = manager != nullptr ? manager->getEngine() : nullptr;
    return engine != nullptr && engine->getTimer() != nullptr ? engine->getTimer()->getRealTime()
                                                              : 0;
}

void GGameLevelScene::holdForTutorial(CRefCounted* script) {
    // Keeps a shared reference to the script; null is ignored.
    if (script != nullptr)
        m_tutorial = CRefPointer<CRefCounted>::share(script);
}

void GGameLevelScene::releaseTutorial(const CRefCounted* script) {
    // Releases the hold only for the script that holds it.
    if (script != nullptr && m_tutorial.get() == script)
        m_tutorial.reset();
}

void GGameLevelScene::bindClient(GClientNode& client, bool plays) {
    // Playing binds through the client's own setLevel; otherwise only the base object's setLevel
    // runs.
    if (plays)
        client.setLevel(this);
    else
        client.GObjectNode::setLevel(this);
}

bool GGameLevelScene::isCarried(const GClientNode& client) const {
    return &client == m_carrier.getHeldClient();
}

CColor GGameLevelScene::getColorValue(int32_t color) {
    // The unsigned cast also sends negative numbers to the random branch; without a random source,
    // entry 0 is used.
    if (uint32_t(color) < uint32_t(kColorCount))
        return CColor(kColorValues[color]);
    CRandom* random = CEngineServices::instance()->getRandom();
    return CColor(kColorValues[random != nullptr ? random->next() % kColorCount : 0]);
}

GLocationNode* GGameLevelScene::findLocationOffering(const GResourceConfig& resource) const {
    for (const CRefPointer<GLocationNode>& location : m_locations) {
        for (const LocationResource& offered : location->getResources()) {
            if (offered.name == resource.name)
                return location.get();
        }
    }
    return nullptr;
}

GLocationNode* GGameLevelScene::findLocationProducing(const GResourceConfig& resource) const {
    // A converted resource counts only when its source is offered at some location. Then the first
    // location whose config provides the resource is returned.
    if (resource.convertsFrom != CNameId()) {
        const GResourceConfig* source =
            m_objectConfigs ? m_objectConfigs->getResourceConfig(resource.convertsFrom) : nullptr;
        if (source == nullptr || findLocationOffering(*source) == nullptr)
            return nullptr;
    }
    for (const CRefPointer<GLocationNode>& location : m_locations) {
        const GLocationConfig* config = location->getConfig();
        for (uint32_t i = 0; config != nullptr && i < config->providedResources.size(); ++i) {
            if (config->providedResources[i].name == resource.name)
                return location.get();
        }
    }
    return nullptr;
}

GClientNode* GGameLevelScene::findClient(CNameId name) const {
    BaseNode* found = m_charactersNode ? m_charactersNode->findChild(name, 1) : nullptr;
    // Null when the child found is not a client.
    return asGClientNode(found);
}

GStaffNode* GGameLevelScene::findStaff(CNameId name) const {
    // The hero first, then the other staff in their order.
    for (const uint32_t kind : {GHeroNode::kTypeId, GStaffNode::kTypeId}) {
        for (uint32_t i = 0; m_charactersNode && i < m_charactersNode->getChildCount(); ++i) {
            BaseNode* character = m_charactersNode->getChild(i);
            if (character->isKindOf(kind) && character->getName() == name)
                return asGStaffNode(character);
        }
    }
    return nullptr;
}

CArray<GLocationNode*> GGameLevelScene::getAppearLocations(CNameId name) const {
    CArray<GLocationNode*> found;
    // An empty name returns every appear location.
    for (uint32_t i = 0; m_appearLocations && i < m_appearLocations->getChildCount(); ++i) {
        GLocationNode* location = asGLocationNode(m_appearLocations->getChild(i));
        if (location != nullptr && (name == CNameId() || location->getName() == name))
            found.append(location);
    }
    return found;
}

CRefPointer<SoundCue> GGameLevelScene::playCue(CNameId name, bool exclusive) const {
    SceneManager* manager = getSceneManager();
    CEngine* engine = manager != nullptr ? manager->getEngine() : nullptr;
    CSoundPlayer* player = engine != nullptr ? engine->getSoundPlayer() : nullptr;
    // Null when there is no scene manager, engine or sound player.
    return player != nullptr ? player->playCue(name, exclusive, 0) : nullptr;
}

void GGameLevelScene::collectDrawables(RenderList& list) {
    SceneNode::collectDrawables(list);
    // A clipped level is one entry already, which draws the editor's overlays too.
    if (isVisible() && !isChildrenClipped() && m_editor.isOn())
        list.append({this, kOverlayDepth, 0});
}

void GGameLevelScene::render(IRenderDriver* driver, const CRect* clip) {
    SceneNode::render(driver, clip);
    // The editor draws after the scene, so its overlays are on top.
    if (driver != nullptr)
        m_editor.draw(*driver);
}
