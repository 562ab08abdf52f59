/*
 * Fills the engine's node factory with the game's scene and node classes, each keyed by its
 * kTypeName, so that content naming a type can be built by the matching creator. Two fixed tables
 * hold the name and creator pairs: a small startup set (the debug statistics, logos and intro
 * scenes) and the full game set. Both public functions walk their table through one template and
 * register the rows in table order. The game set is registered by GIntroScene's first loading
 * step, so the startup set, which holds that scene's type, must be in the factory before the intro
 * is created, and a game class can be created only after that step.
 */
#include "game/app/GameClassRegistration.h"

#include "engine/core/EngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "game/app/IntroScene.h"
#include "game/app/LogosScene.h"
#include "game/effects/BaloonNode.h"
#include "game/effects/BoomboxHeartsEffectNode.h"
#include "game/effects/BurstGravityNode.h"
#include "game/effects/CarNode.h"
#include "game/effects/CircularBirdNode.h"
#include "game/effects/CircularMovableNode.h"
#include "game/effects/ClientMoneyEffectNode.h"
#include "game/effects/HipHopHeartsNode.h"
#include "game/effects/JumpingRowNode.h"
#include "game/effects/MagnetMovableNode.h"
#include "game/effects/P2PMovableNode.h"
#include "game/effects/PathMovableNode.h"
#include "game/effects/PedestrianNode.h"
#include "game/effects/PlaneNode.h"
#include "game/effects/QueueBoxEffectNode.h"
#include "game/effects/ScooterNode.h"
#include "game/effects/SelfDestructNode.h"
#include "game/effects/SpeedUpNode.h"
#include "game/effects/SplineMovableNode.h"
#include "game/effects/WaveNode.h"
#include "game/level/CharacterNode.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/HeroNode.h"
#include "game/level/LocationNode.h"
#include "game/level/StaffNode.h"
#include "game/level/machines/ConverterNode.h"
#include "game/level/machines/DeviceNode.h"
#include "game/level/machines/DrinksMachineNode.h"
#include "game/level/machines/RecycleNode.h"
#include "game/level/machines/SandwichMachineNode.h"
#include "game/level/machines/SuperPadNode.h"
#include "game/minigames/MiniGameBallScene.h"
#include "game/minigames/MiniGameDanceScene.h"
#include "game/minigames/MiniGameDrinkScene.h"
#include "game/minigames/MiniGameRoulScene.h"
#include "game/screens/AwardUnlockedScene.h"
#include "game/screens/AwardsScene.h"
#include "game/screens/ComicsScene.h"
#include "game/screens/CreditsScene.h"
#include "game/screens/DebugStatsScene.h"
#include "game/screens/GameBriefingScene.h"
#include "game/screens/GameNewClientScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/HelpScene.h"
#include "game/screens/InGameMenuScene.h"
#include "game/screens/LevelCompletedScene.h"
#include "game/screens/LoadingLevelScene.h"
#include "game/screens/MainMenuScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "game/screens/OptionsScene.h"
#include "game/screens/SelectPlayerInputNameScene.h"
#include "game/screens/SelectPlayerScene.h"
#include "game/widgets/CounterTextNode.h"
#include "game/widgets/EllipseProgressBarNode.h"
#include "game/widgets/EllipseSectorNode.h"
#include "game/widgets/HintNode.h"
#include "game/widgets/SectorSpriteNode.h"
#include "game/widgets/ShopListNode.h"
#include "game/widgets/TwoSpritesProgressBarNode.h"

namespace {

// One row of a registration table: the name the factory is asked for and the function that builds
// that class.
struct GameClass {
    // The class's own kTypeName, the name content uses to ask the factory for this type; a row
    // whose name and creator come from different classes would build the wrong node under that
    // name.
    const char16_t* typeName;
    // A createNodeOf instance for the same class that supplies typeName in this row.
    CNodeFactory::NodeCreator create;
};

// The classes needed before GIntroScene's registration step has run: the debug statistics scene,
// the logos scene and the intro scene, which the logos scene opens by file.
const GameClass kStartupSceneClasses[] = {
    {GDebugStatsScene::kTypeName, &createNodeOf<GDebugStatsScene>},
    {GLogosScene::kTypeName, &createNodeOf<GLogosScene>},
    {GIntroScene::kTypeName, &createNodeOf<GIntroScene>},
};

// Each part of the game adds its classes at their place in the list.
const GameClass kGameClasses[] = {
    {GMainMenuScene::kTypeName, &createNodeOf<GMainMenuScene>},
    {GSelectPlayerScene::kTypeName, &createNodeOf<GSelectPlayerScene>},
    {GSelectPlayerInputNameScene::kTypeName, &createNodeOf<GSelectPlayerInputNameScene>},
    {GMapLocationButton::kTypeName, &createNodeOf<GMapLocationButton>},
    {GMapScene::kTypeName, &createNodeOf<GMapScene>},
    {GComicsScene::kTypeName, &createNodeOf<GComicsScene>},
    {GLoadingLevelScene::kTypeName, &createNodeOf<GLoadingLevelScene>},
    {GGameShopScene::kTypeName, &createNodeOf<GGameShopScene>},
    {GShopListNode::kTypeName, &createNodeOf<GShopListNode>},
    {GGamePlayScene::kTypeName, &createNodeOf<GGamePlayScene>},
    {GEllipseSectorNode::kTypeName, &createNodeOf<GEllipseSectorNode>},
    {EllipseProgressBarNode::kTypeName, &createNodeOf<EllipseProgressBarNode>},
    {GCounterTextNode::kTypeName, &createNodeOf<GCounterTextNode>},
    {GTwoSpritesProgressBarNode::kTypeName, &createNodeOf<GTwoSpritesProgressBarNode>},
    {GHintNode::kTypeName, &createNodeOf<GHintNode>},
    {GGameBriefingScene::kTypeName, &createNodeOf<GGameBriefingScene>},
    {GGameNewClientScene::kTypeName, &createNodeOf<GGameNewClientScene>},
    {GLevelCompletedScene::kTypeName, &createNodeOf<GLevelCompletedScene>},
    {GAwardsScene::kTypeName, &createNodeOf<GAwardsScene>},
    {GHelpScene::kTypeName, &createNodeOf<GHelpScene>},
    {GAwardUnlockedScene::kTypeName, &createNodeOf<GAwardUnlockedScene>},
    {GSectorSpriteNode::kTypeName, &createNodeOf<GSectorSpriteNode>},
    {GInGameMenuScene::kTypeName, &createNodeOf<GInGameMenuScene>},
    {GOptionsScene::kTypeName, &createNodeOf<GOptionsScene>},
    {GCreditsScene::kTypeName, &createNodeOf<GCreditsScene>},
    {GGameLevelScene::kTypeName, &createNodeOf<GGameLevelScene>},
    {GCharacterNode::kTypeName, &createNodeOf<GCharacterNode>},
    {GHeroNode::kTypeName, &createNodeOf<GHeroNode>},
    {GStaffNode::kTypeName, &createNodeOf<GStaffNode>},
    {GClientNode::kTypeName, &createNodeOf<GClientNode>},
    {GLocationNode::kTypeName, &createNodeOf<GLocationNode>},
    {GDeviceNode::kTypeName, &createNodeOf<GDeviceNode>},
    {GRecycleNode::kTypeName, &createNodeOf<GRecycleNode>},
    {GConverterNode::kTypeName, &createNodeOf<GConverterNode>},
    {GSuperPadNode::kTypeName, &createNodeOf<GSuperPadNode>},
    {GDrinksMachineNode::kTypeName, &createNodeOf<GDrinksMachineNode>},
    {GSandwichMachineNode::kTypeName, &createNodeOf<GSandwichMachineNode>},
    {GSelfDestructNode::kTypeName, &createNodeOf<GSelfDestructNode>},
    {GSplineMovableNode::kTypeName, &createNodeOf<GSplineMovableNode>},
    {GP2PMovableNode::kTypeName, &createNodeOf<GP2PMovableNode>},
    {GHipHopHeartsNode::kTypeName, &createNodeOf<GHipHopHeartsNode>},
    {GMagnetMovableNode::kTypeName, &createNodeOf<GMagnetMovableNode>},
    {GSpeedUpNode::kTypeName, &createNodeOf<GSpeedUpNode>},
    {GBoomboxHeartsEffectNode::kTypeName, &createNodeOf<GBoomboxHeartsEffectNode>},
    {GClientMoneyEffectNode::kTypeName, &createNodeOf<GClientMoneyEffectNode>},
    {GQueueBoxEffectNode::kTypeName, &createNodeOf<GQueueBoxEffectNode>},
    {GMiniGameBallScene::kTypeName, &createNodeOf<GMiniGameBallScene>},
    {GMiniGameDanceScene::kTypeName, &createNodeOf<GMiniGameDanceScene>},
    {GMiniGameRoulScene::kTypeName, &createNodeOf<GMiniGameRoulScene>},
    {GMiniGameDrinkScene::kTypeName, &createNodeOf<GMiniGameDrinkScene>},
    {GPathMovableNode::kTypeName, &createNodeOf<GPathMovableNode>},
    {GCircularBirdNode::kTypeName, &createNodeOf<GCircularBirdNode>},
    {GCircularMovableNode::kTypeName, &createNodeOf<GCircularMovableNode>},
    {GWaveNode::kTypeName, &createNodeOf<GWaveNode>},
    {GScooterNode::kTypeName, &createNodeOf<GScooterNode>},
    {GPlaneNode::kTypeName, &createNodeOf<GPlaneNode>},
    {GPedestrianNode::kTypeName, &createNodeOf<GPedestrianNode>},
    {GBaloonNode::kTypeName, &createNodeOf<GBaloonNode>},
    {GBurstGravityNode::kTypeName, &createNodeOf<GBurstGravityNode>},
    {GCarNode::kTypeName, &createNodeOf<GCarNode>},
    {GJumpingRowNode::kTypeName, &createNodeOf<GJumpingRowNode>},
};

// N is taken from the array's type, so each table is walked to its end with no separate count to
// keep in step when a row is added or removed.
template <size_t N>
void registerClasses(const GameClass (&classes)[N]) {
    // The factory comes from the engine services singleton and is dereferenced unchecked, so the
    // services must already hold a factory when either public function runs.
    CNodeFactory& factory = *CEngineServices::instance()->getNodeFactory();
    // Rows reach the factory in table order; across both tables each class appears in only one
    // row.
    for (const GameClass& gameClass : classes)
        factory.registerNodeType(gameClass.typeName, gameClass.create);
}

} // namespace

// Registers only the three startup classes; the game set stays out of the factory until
// registerGameClasses runs.
void registerStartupSceneClasses() {
    registerClasses(kStartupSceneClasses);
}

// Called by GIntroScene's first loading step (weight 5 of the intro's 280), before any later step
// loads atlases, sounds or collections.
void registerGameClasses() {
    registerClasses(kGameClasses);
}
