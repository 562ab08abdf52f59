/*
 * Runs the ball mini-game: OnLoaded collects the ball buttons, start picks the right one at random
 * and sets the balls' pictures, and OnButtonPressed closes the game on the right ball or hides a
 * wrong one. m_correctBall links start to the click handler and stays null until start finds
 * balls.
 */
#include "game/minigames/MiniGameBallScene.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/io/ContentManager.h"
#include "engine/scene/SpriteNode.h"
#include "engine/ui/ButtonNode.h"
#include "engine/video/textures/AtlasTexture.h"
#include "game/config/ClientWishList.h"
#include "game/config/MiniGameConfigurations.h"

void GMiniGameBallScene::OnLoaded() {
    // Cleared first, so loading again does not add balls twice; children that are not ButtonNode
    // are skipped.
    m_balls.clear();
    m_correctBall = nullptr;
    const BaseNode* holder = childNamed(childNamed(this, "Scene"), "Balls");
    for (uint32_t i = 0; holder != nullptr && i < holder->getChildCount(); ++i) {
        BaseNode* child = holder->getChild(i);
        if (child->isKindOf(ButtonNode::kTypeId))
            m_balls.append(static_cast<ButtonNode*>(child));
    }
}

void GMiniGameBallScene::start(const StartParameters& parameters) {
    GMiniGameScene::start(parameters);
    if (m_balls.size() == 0)
        return;
    // Chosen before the configuration check, so there is a right ball even when the pictures stay
    // unchanged.
    const uint32_t correct = CEngineServices::instance()->getRandom()->nextMwc() % m_balls.size();
    m_correctBall = m_balls[correct];
    const GMiniGameBallConfig* config =
        GMiniGameConfigurations::shared().ball(parameters.configurationIndex);
    if (config == nullptr || config->imageFilenames.size() == 0)
        return;
    const GClientNode* client = getClient();
    const CString colour = getColorName(client != nullptr ? client->getColor() : 0);
    const CStringW right = config->correctImagePrefix + CStringW(colour.c_str()) + u".png";
    for (uint32_t i = 0; i < m_balls.size(); ++i) {
        const CArray<CStringW>& names = config->imageFilenames;
        // Example: 5 balls, 3 names and ball 1 right give balls 0, 2, 3 and 4 names 0, 2, 0 and 1.
        showPicture(*m_balls[i], i == correct ? right : names[i % names.size()]);
    }
}

void GMiniGameBallScene::showPicture(ButtonNode& ball, const CStringW& name) const {
    BaseNode* image = childNamed(&ball, "Image");
    CContentManager* content = getContentManager();
    // A ball without a sprite child "Image", or a scene without a content manager, keeps its
    // picture.
    if (image == nullptr || !image->isKindOf(SpriteNode::kTypeId) || content == nullptr)
        return;
    const CRefPointer<CContent> loaded = content->loadAtlasTexture(name, true);
    static_cast<SpriteNode*>(image)->setImage(static_cast<CAtlasTexture*>(loaded.get()));
}

bool GMiniGameBallScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    GMiniGameScene::OnSceneSwitch(event);
    // Handled only when the switch leads to this scene.
    return event.getTo() == this;
}

bool GMiniGameBallScene::OnButtonPressed(CEventControlClicked& event) {
    BaseNode* clicked = event.getNode();
    if (clicked == nullptr)
        return false;
    if (clicked == m_correctBall) {
        close();
        return true;
    }
    // Clicks on nodes that are not balls go unhandled.
    for (ButtonNode* ball : m_balls) {
        if (ball == clicked) {
            ball->setVisible(false);
            return true;
        }
    }
    return false;
}
