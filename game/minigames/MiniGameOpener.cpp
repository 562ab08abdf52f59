/*
 * Maps a resource to the scene file of its mini-game, opens that scene over the level, and later
 * judges whether the closed game was won. open uses sceneOf for the lookup, loads the file through
 * the level's content manager, checks that the node is a mini-game, opens it, and only then calls
 * start with the configuration index and client. isWon reads the result the game stored, with
 * special rules for the ball and drink games.
 */
#include "game/minigames/MiniGameOpener.h"

#include "engine/core/NameId.h"
#include "engine/io/Content.h"
#include "engine/io/ContentManager.h"
#include "engine/ui/ButtonNode.h"
#include "game/config/ResourceConfig.h"
#include "game/level/GameLevelScene.h"
#include "game/minigames/MiniGameBallScene.h"
#include "game/minigames/MiniGameDrinkScene.h"

namespace {

struct ResourceGame {
    const char* resource;
    const char16_t* scene;
};

// Searched in order by name; "Water" and "Drink" share the drink scene.
const ResourceGame kGames[] = {
    {"Dance", GMiniGameOpener::kDanceScene},  {"Fitness", GMiniGameOpener::kBallScene},
    {"Massage", GMiniGameOpener::kRoulScene}, {"Water", GMiniGameOpener::kDrinkScene},
    {"Drink", GMiniGameOpener::kDrinkScene},
};

// A ball that is no longer visible counts as a wrong one taken.
bool hasWrongBallTaken(const GMiniGameBallScene& game) {
    for (const ButtonNode* ball : game.getBalls()) {
        if (!ball->isVisible())
            return true;
    }
    return false;
}

} // namespace

const char16_t* GMiniGameOpener::sceneOf(const GResourceConfig& resource) {
    // A derived resource is matched by the resource it came from whenever that name is set.
    const CNameId name =
        resource.unmodifiedResource != CNameId() ? resource.unmodifiedResource : resource.name;
    for (const ResourceGame& game : kGames) {
        if (name == CNameId(CString(game.resource)))
            return game.scene;
    }
    return nullptr;
}

SceneNode* GMiniGameOpener::open(GGameLevelScene& level, const GResourceConfig& resource,
                                 int32_t configurationIndex, GClientNode& client) {
    const char16_t* file = sceneOf(resource);
    CContentManager* content = level.getContentManager();
    if (file == nullptr || content == nullptr)
        return nullptr;
    const CRefPointer<CContent> loaded = content->load(contentType("snod"), file, true);
    auto* node = static_cast<BaseNode*>(loaded.get());
    // Anything loaded that is not a mini-game is not opened; nullptr tells the caller that no game
    // started.
    if (node == nullptr || !node->isKindOf(GMiniGameScene::kTypeId))
        return nullptr;
    auto* game = static_cast<GMiniGameScene*>(node);
    // The level stays on show beneath the game.
    if (!level.openScene(game, true, CNameId(CString("NavFrom")), CNameId(CString("NavTo"))))
        return nullptr;
    // start is called only once the scene has opened, so a refused open leaves the game unstarted.
    game->start({configurationIndex, &client});
    return game;
}

bool GMiniGameOpener::isWon(const SceneNode& game) const {
    if (!game.isKindOf(GMiniGameScene::kTypeId))
        return false;
    const auto& played = static_cast<const GMiniGameScene&>(game);
    if (game.isKindOf(GMiniGameBallScene::kTypeId))
        return !hasWrongBallTaken(static_cast<const GMiniGameBallScene&>(game));
    // The drink game and the roulette share a type id, so isKindOf cannot tell them apart and a
    // dynamic_cast is used; the drink game is won only by choosing the cup worth m_count, for
    // example 4 of 4.
    if (const auto* drink = dynamic_cast<const GMiniGameDrinkScene*>(&game))
        return played.getResult() == 1 && played.getChosenValue() == drink->getCount();
    return played.getResult() == 1;
}
