/*
 * Fills the briefing pop-up from the active profile's level and that level's configuration.
 * OnLoaded finds the title, description and the three goals' money texts once. Each forward
 * arrival then rewrites them through fill. The back button closes the pop-up through
 * closeOnBackButton.
 */
#include "game/screens/GameBriefingScene.h"

#include "engine/core/EngineServices.h"
#include "engine/core/MathHelpers.h"
#include "engine/io/Dictionary.h"
#include "engine/io/ProfileParameters.h"
#include "game/config/GameServices.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/MoneyText.h"
#include "game/screens/PopUpBackButton.h"
#include "game/widgets/FigureText.h"
#include "game/widgets/SceneChildren.h"

namespace {

// The goal node is found first, then its "Money" text.
TextNode* goalMoney(BaseNode* scene, const char* goal) {
    return findChildOf<TextNode>(findChildOf(scene, goal), "Money");
}

void showMoney(TextNode* text, float amount) {
    // The amount loses its fraction before being formatted, so 1499.9 is shown as 1499.
    showFigure(text, formatMoneyText(truncateToInt(amount)));
}

} // namespace

GGameBriefingScene::GGameBriefingScene(const CContentKey& key, BaseNode* parent,
                                       SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

void GGameBriefingScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    m_title = findChildOf<TextNode>(scene, "TitleText");
    m_description = findChildOf<TextNode>(scene, "DescText");
    m_bronzeMoney = goalMoney(scene, "BronzeGoal");
    m_silverMoney = goalMoney(scene, "SilverGoal");
    m_goldMoney = goalMoney(scene, "GoldGoal");
}

bool GGameBriefingScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    if (GBaseSceneNode::OnSceneSwitch(event))
        return true;
    // Only a forward arrival refills; any other arrival keeps the texts as they are.
    if (event.getTo() != this || event.getForward() != 1)
        return false;
    fill();
    return true;
}

void GGameBriefingScene::fill() {
    CProfileParameters* player = currentPlayer();
    // Read as the loading screen reads it, so the briefing is the level's that is played.
    const int32_t level = player != nullptr ? GLevelNumbering::levelIndexOf(*player) : 1;
    // The act is shown from 1: for an act of 0 and a place of 3 the number is "1.3".
    const CStringW number = CStringW()
                                .append(GLevelNumbering::actOf(level) + 1)
                                .append(u".")
                                .append(GLevelNumbering::placeOf(level));
    if (m_title != nullptr)
        m_title->setText(CEngineServices::instance()->getDictionary()->substituteParams(
            "Map_Level", number, u"", u"", u""));
    if (m_description != nullptr)
        m_description->setText(CStringW(u"%Briefing") + number + u"%");
    // Levels count from 1 and the list from 0; without a configuration the money texts keep what
    // they had.
    const GLevelConfig* config = theGame->getLevelList()->getLevel(level - 1);
    if (config == nullptr)
        return;
    showMoney(m_bronzeMoney, config->targetMoney);
    showMoney(m_silverMoney, config->targetExpertMoney);
    showMoney(m_goldMoney, config->targetMasterMoney);
}

bool GGameBriefingScene::OnButtonPressed(CEventControlClicked& event) {
    // The base hook always answers false, so closeOnBackButton decides every click.
    return GBaseSceneNode::OnButtonPressed(event) || closeOnBackButton(*this, event);
}
