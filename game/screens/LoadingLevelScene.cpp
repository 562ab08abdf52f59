/*
 * Loads a level in steps run from the screen's update: at most one step each time the step clock
 * passes kStepGapMs, with each step's weight added to the progress that the bar eases toward.
 * OnSceneSwitch picks the full table on a forward arrival or the shorter restart table on a
 * return, and resets the counters. The steps hand results on through shared members.
 * loadConfigurations sets m_config, loadTemplateCollection and loadLevelScene set m_templates and
 * m_level, the shop or in-level step sets m_nextScreen, and openLevel consumes it. A restart
 * reuses m_level and m_templates from the last full run.
 */
#include "game/screens/LoadingLevelScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/io/ContentManager.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileParameters.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/IRenderDriver.h"
#include "game/config/GameServices.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/ObjectConfigurations.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/GameShopScene.h"
#include "game/widgets/SceneChildren.h"

namespace {

const char16_t* const kShopSceneFile = u"scenes/GameShopScene.qscn";
// Also named in the failure openLevel logs when no next screen was prepared.
const char16_t* const kGamePlaySceneFile = u"scenes/GamePlayScene.qscn";

// Textures made while it is on let their source images go once uploaded.
void releaseSourceImages(CEngine* engine, bool on) {
    // Nothing happens without an engine or a video driver.
    if (IRenderDriver* driver = engine != nullptr ? engine->getVideoDriver() : nullptr)
        driver->setTextureOption(TEXTURE_RELEASE_SOURCE_IMAGE, on);
}

} // namespace

// The weights sum to 65, so after the last step the fill covers 65 of the bar's 100 parts.
const GLoadingLevelScene::LoadingStep GLoadingLevelScene::kFullLoadingSteps[] = {
    {&GLoadingLevelScene::loadConfigurations, 5},
    {&GLoadingLevelScene::loadSettingAtlas, 10},
    {&GLoadingLevelScene::loadTemplateCollection, 10},
    {&GLoadingLevelScene::loadLevelScene, 10},
    {&GLoadingLevelScene::prepareShopScene, 10},
    {&GLoadingLevelScene::prepareGamePlayScene, 10},
    {&GLoadingLevelScene::openLevel, 10},
};

// Skips the atlas, templates, level scene and shop, reusing what the last full run loaded; the
// weights sum to 90.
const GLoadingLevelScene::LoadingStep GLoadingLevelScene::kRestartLoadingSteps[] = {
    {&GLoadingLevelScene::loadConfigurations, 30},
    {&GLoadingLevelScene::prepareGamePlayScene, 30},
    {&GLoadingLevelScene::openLevel, 30},
};

GLoadingLevelScene::GLoadingLevelScene(const CContentKey& key, BaseNode* parent,
                                       SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

GLoadingLevelScene::~GLoadingLevelScene() = default;

// Without the bar or its fill, updateDisplay still advances the shown progress but sets no bounds.
void GLoadingLevelScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    BaseNode* progress = findChildOf(scene, "Progress");
    m_progress = CRefPointer<BaseNode>::share(progress);
    m_fill = CRefPointer<BaseNode>::share(findChildOf(progress, "Fill"));
    updateDisplay();
}

bool GLoadingLevelScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    if (GBaseSceneNode::OnSceneSwitch(event))
        return true;
    if (event.getTo() != this)
        return false;
    if (event.getForward() != 0) {
        m_steps = kFullLoadingSteps;
        m_stepCount = std::size(kFullLoadingSteps);
    } else {
        m_steps = kRestartLoadingSteps;
        m_stepCount = std::size(kRestartLoadingSteps);
    }
    // Only the counters start over, so the bar and step clock begin empty; m_config, m_level,
    // m_templates and the atlases are kept for a restart.
    m_progressDone = 0;
    m_shownProgress = 0;
    m_nextStep = 0;
    m_elapsedSinceStep = 0;
    updateDisplay();
    return true;
}

// At most one step a tick: a long step only delays the next tick.
bool GLoadingLevelScene::OnUpdate(uint32_t elapsedMs) {
    GBaseSceneNode::OnUpdate(elapsedMs);
    m_elapsedSinceStep += elapsedMs;
    // Example: with 16 ms frames the clock reaches 112 on the seventh frame, the first past 100,
    // so a step runs and the clock restarts at 0, dropping the 12 ms over.
    if (m_elapsedSinceStep > kStepGapMs) {
        m_elapsedSinceStep = 0;
        // Once every step has run, only the display moves here.
        if (m_nextStep < m_stepCount) {
            // Keeps this screen referenced for the step's length, since a step may open another
            // screen.
            const CRefPointer<BaseNode> self = CRefPointer<BaseNode>::share(this);
            const LoadingStep& step = m_steps[m_nextStep];
            // m_nextStep is not advanced, so the step number that fail logged is this one; the
            // display is not updated on this path.
            if (!(this->*step.operation)()) {
                navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackTo"));
                return false;
            }
            ++m_nextStep;
            m_progressDone += step.weight;
        }
    }
    updateDisplay();
    return true;
}

// The fill covers the shown share of the bar's width, in steps of 8 units.
void GLoadingLevelScene::updateDisplay() {
    // Moves toward the weight done by at most kProgressScale a call, never past it.
    m_shownProgress = std::min(m_shownProgress + kProgressScale, m_progressDone);
    if (!m_progress || !m_fill)
        return;
    const CVector3d& bar = m_progress->getBounds();
    const CVector3d& fill = m_fill->getBounds();
    // Example: shown 35 on a 300-wide bar gives 105 × 0.125 = 13.125, plus 0.5 floored to 13,
    // times 8 = 104, the nearest multiple of 8.
    const float width = std::floor(m_shownProgress / kProgressScale * bar.x * 0.125f + 0.5f) * 8;
    m_fill->setBounds(CVector3d(width, fill.y, fill.z));
    m_fill->updateAbsoluteTransform();
}

bool GLoadingLevelScene::loadConfigurations() {
    CProfileParameters* player = currentPlayer();
    if (player == nullptr)
        return fail(u"the profile", u"has no player");
    // Both sets are cleared first, so a restart reads the files afresh rather than adding to the
    // last run's.
    IVirtualFileSystem& files = *getEngine()->getFileSystem();
    ObjectConfigurations& objects = *theGame->getObjectConfigurations();
    objects.clear();
    objects.loadFiles(files);
    LevelsConfiguration& levels = *theGame->getLevelList();
    levels.clear();
    levels.loadFile(files, *player, &objects);
    // A restart replays the level held, though a first completion has already moved
    // "LevelIndex" on to the next one. The profile is a file the player may edit: it is read
    // into the levels in play, as the map shows it.
    const int32_t levelIndex =
        restarting() && m_config ? m_config->levelIndex : GLevelNumbering::levelIndexOf(*player);
    // getLevel takes a zero-based position, so level 1 is entry 0.
    m_config = CRefPointer<GLevelConfig>::share(levels.getLevel(levelIndex - 1));
    if (!m_config)
        return fail(LevelsConfiguration::fileName(*player),
                    CStringW(u"has no level ").append(levelIndex));
    // Stored in the record, where a restart and the shop check in prepareShopScene read it.
    m_config->levelIndex = levelIndex;
    UpgradeCatalog* catalog = theGame->getUpgradeCatalog(m_config->settingIndex);
    // A setting without an upgrade catalog loads with no purchases applied and still succeeds.
    if (catalog == nullptr)
        return true;
    catalog->loadFile(files, m_config->settingIndex, *player);
    // A first visit starts from what the previous level's shop left, a restart from what this
    // level's own shop left.
    const bool ownPurchases = restarting() || GLevelNumbering::isFirstOfAct(levelIndex);
    // Example: a first visit to level 7 applies "Level6", while restarting it applies "Level7".
    catalog->applyLevel(
        levelIndex, CString("Level").append(ownPurchases ? levelIndex : levelIndex - 1), player);
    return true;
}

bool GLoadingLevelScene::loadSettingAtlas() {
    // Example: setting 2 loads "atlases/Setting2.xml".
    const CStringW file = CStringW(u"atlases/Setting").append(m_config->settingIndex) + u".xml";
    releaseSourceImages(getEngine(), true);
    CRefPointer<CContent> atlases =
        theGame->getContentManager()->load(contentType("atxc"), file, true);
    releaseSourceImages(getEngine(), false);
    // A missing atlas does not fail the step; what loaded is held for the screen's lifetime.
    if (atlases)
        m_atlasCollections.append(std::move(atlases));
    return true;
}

bool GLoadingLevelScene::loadTemplateCollection() {
    releaseSourceImages(getEngine(), true);
    const CRefPointer<BaseNode> loaded =
        loadNodeOfKind(settingFile(u"TemplateCollection.qscn"), TemplateCollectionNode::kTypeId,
                       u"a template collection");
    releaseSourceImages(getEngine(), false);
    if (!loaded)
        return false;
    m_templates = CRefPointer<TemplateCollectionNode>::share(
        static_cast<TemplateCollectionNode*>(loaded.get()));
    // The level's scene manager holds the templates, and prepareLevel reads them back to spawn
    // clients.
    if (SceneManager* levelManager = theGame->getLevelSceneManager())
        levelManager->setTemplateCollection(m_templates.get());
    return true;
}

bool GLoadingLevelScene::loadLevelScene() {
    const CStringW file = settingFile(u"Level.qscn");
    if (theGame->getLevelSceneManager() == nullptr)
        return fail(file, u"has no scene manager to open in");
    releaseSourceImages(getEngine(), true);
    const CRefPointer<BaseNode> loaded = loadNodeOfKind(file, GGameLevelScene::kTypeId, u"a level");
    releaseSourceImages(getEngine(), false);
    if (!loaded)
        return false;
    m_level = CRefPointer<GGameLevelScene>::share(static_cast<GGameLevelScene*>(loaded.get()));
    // settingFile(u"") gives the setting's folder, such as "levels/setting2/".
    m_level->loadWalkGrid(settingFile(u""));
    m_level->setClientGenerationPaused(true);
    return true;
}

// The shop comes before every level from the third on but the first of each act.
bool GLoadingLevelScene::prepareShopScene() {
    // Example: levels 1 and 2 and each act's first level go straight on, leaving m_nextScreen
    // empty for prepareGamePlayScene.
    if (m_config->levelIndex < 3 || GLevelNumbering::isFirstOfAct(m_config->levelIndex))
        return true;
    const CRefPointer<BaseNode> loaded =
        loadNodeOfKind(kShopSceneFile, GGameShopScene::kTypeId, u"a shop");
    if (!loaded)
        return false;
    // Runs in only one of this step and prepareGamePlayScene, whichever prepares the next screen.
    prepareLevel();
    auto* shop = static_cast<GGameShopScene*>(loaded.get());
    shop->setLevel(m_level.get(), theGame->getUpgradeCatalog(m_config->settingIndex));
    m_nextScreen = CRefPointer<GBaseSceneNode>::share(shop);
    return true;
}

bool GLoadingLevelScene::prepareGamePlayScene() {
    // A shop prepared in the step before is kept, so the shop opens next instead of the in-level
    // screen.
    if (m_nextScreen)
        return true;
    const CRefPointer<BaseNode> loaded =
        loadNodeOfKind(kGamePlaySceneFile, GGamePlayScene::kTypeId, u"an in-level screen");
    if (!loaded)
        return false;
    prepareLevel();
    m_nextScreen = CRefPointer<GBaseSceneNode>::share(static_cast<GBaseSceneNode*>(loaded.get()));
    return true;
}

void GLoadingLevelScene::prepareLevel() {
    SceneManager* levelManager = theGame->getLevelSceneManager();
    // Relies on m_level from loadLevelScene, in this run or in the full run before a restart, and
    // on the level manager that step required.
    m_level->setLevelConfig(m_config.get());
    m_level->setObjectConfigurations(theGame->getObjectConfigurations());
    m_level->getArrivalQueue().spawnClients(m_config->clientsQueue,
                                            levelManager->getTemplateCollection());
}

bool GLoadingLevelScene::openLevel() {
    if (!m_nextScreen)
        return fail(kGamePlaySceneFile, u"was not prepared");
    // The level opens in its own manager first; a restart then resets the reused level.
    theGame->getLevelSceneManager()->openScene(m_level.get(), CNameId());
    if (restarting())
        m_level->reset(false);
    // Moving out empties m_nextScreen, so a restart's prepareGamePlayScene loads a fresh screen.
    const CRefPointer<GBaseSceneNode> next = std::move(m_nextScreen);
    // Only the in-level screen gets the level here; the shop got it in prepareShopScene.
    if (next->isKindOf(GGamePlayScene::kTypeId))
        static_cast<GGamePlayScene*>(next.get())
            ->setLevel(m_level.get(), theGame->getUpgradeCatalog(m_config->settingIndex));
    openScene(next.get(), false, nameOf("NavFrom"), nameOf("NavTo"));
    return true;
}

CStringW GLoadingLevelScene::settingFile(const char16_t* file) const {
    // Example: setting 3 and "Level.qscn" give "levels/setting3/Level.qscn".
    return CStringW(u"levels/setting").append(m_config->settingIndex) + u"/" + file;
}

CRefPointer<BaseNode> GLoadingLevelScene::loadNodeOfKind(const CStringW& file, uint32_t kind,
                                                         const char16_t* kindName) {
    const CRefPointer<CContent> loaded =
        theGame->getContentManager()->load(contentType("snod"), file, true);
    auto* node = static_cast<BaseNode*>(loaded.get());
    if (node == nullptr) {
        fail(file, u"did not load");
        return nullptr;
    }
    // The loaded content is used as a node only after this check of its kind.
    if (!node->isKindOf(kind)) {
        fail(file, CStringW(u"is not ") + kindName);
        return nullptr;
    }
    return CRefPointer<BaseNode>::share(node);
}

bool GLoadingLevelScene::fail(const CStringW& file, const CStringW& what) const {
    // Example: a failure while m_nextStep is 3 logs "Level loading step 4: " followed by the file
    // and the reason.
    CLogger::instance()->log(CStringW(u"Level loading step ").append(m_nextStep + 1) + u": " +
                                 file + u" " + what,
                             CLogger::LevelWarning);
    // Always false, so a step can return fail(...) directly.
    return false;
}
