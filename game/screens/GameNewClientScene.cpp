/*
 * Shows the client type that setClient is given. OnLoaded finds the texts and the "ClientNode"
 * place once. setClient then sets text keys derived from the client's name, a patience word, and a
 * figure cloned from the level manager's templates. OnUpdate plays the figure's "Stand1" on a
 * fixed timer. The back button closes the pop-up through closeOnBackButton.
 */
#include "game/screens/GameNewClientScene.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/config/ClientConfig.h"
#include "game/config/GameServices.h"
#include "game/level/ClientNode.h"
#include "game/screens/PopUpBackButton.h"
#include "game/widgets/SceneChildren.h"

namespace {

// "%" + key + "%": a text key that the text node looks up.
CStringW textKey(const CStringW& key) {
    // For a key "Chef_D" the text is "%Chef_D%".
    return CStringW(u"%") + key + u"%";
}

void setKey(TextNode* text, const CStringW& key) {
    if (text != nullptr)
        text->setText(textKey(key));
}

} // namespace

GGameNewClientScene::GGameNewClientScene(const CContentKey& key, BaseNode* parent,
                                         SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

void GGameNewClientScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    m_name = findChildOf<TextNode>(scene, "NameText");
    m_description = findChildOf<TextNode>(scene, "DescText");
    m_patience = findChildOf<TextNode>(scene, "PatientText");
    m_features = findChildOf<TextNode>(scene, "FeaturesText");
    m_clientPlace = findChildOf(scene, "ClientNode");
}

void GGameNewClientScene::setClient(const GClientConfig* config) {
    if (config == nullptr)
        return;
    // The name is the prefix of all three keys: "Chef" gives "%Chef%", "%Chef_D%" and "%Chef_F%".
    const CStringW name(config->name.toString().c_str());
    setKey(m_name, name);
    setKey(m_description, name + u"_D");
    setKey(m_features, name + u"_F");
    showPatience(config->patienceLevel);
    showPreview(*config);
}

void GGameNewClientScene::showPatience(int32_t level) {
    if (m_patience == nullptr)
        return;
    // Below 0 is "Impatient", 0 is "Moderate" and above 0 is "Patient"; the same word is the key's
    // suffix and the state's name.
    const char16_t* state = level < 0 ? u"Impatient" : level == 0 ? u"Moderate" : u"Patient";
    m_patience->setText(textKey(CStringW(u"NewClient_") + state));
    m_patience->setState(CNameId(CString(state)), nullptr, CNameId());
}

// The figure comes from the level's templates, which the loading screen has read.
void GGameNewClientScene::showPreview(const GClientConfig& config) {
    SceneManager* levelManager = theGame->getLevelSceneManager();
    const TemplateCollectionNode* templates =
        levelManager != nullptr ? levelManager->getTemplateCollection() : nullptr;
    // Any missing place, manager or template collection leaves the pop-up without a figure.
    if (m_clientPlace == nullptr || getSceneManager() == nullptr ||
        getSceneManager()->getTemplateCollection() == nullptr || templates == nullptr)
        return;
    const BaseNode* model = templates->getTemplate(config.templateName);
    if (model == nullptr || !model->isKindOf(GClientNode::kTypeId))
        return;
    // The clone goes under the place and into this pop-up's manager, not the level's.
    m_preview = model->clone(m_clientPlace, getSceneManager());
    m_preview->setChildrenState(nameOf("Stand"), nullptr);
    const CVector3d& place = m_clientPlace->getBounds();
    // Placed at half the place's x extent and at its full y extent.
    m_preview->setPosition(CVector3d(place.x / 2, place.y, 0));
    static_cast<GClientNode*>(m_preview.get())
        ->setColor(CEngineServices::instance()->getRandom()->nextIntInRange(1, 5));
    // The timer starts full, so the first tick plays "Stand1" at once.
    m_standTimerMs = kStandEveryMs;
}

bool GGameNewClientScene::OnUpdate(uint32_t elapsedMs) {
    GBaseSceneNode::OnUpdate(elapsedMs);
    // The timer runs with or without a figure; only the state change needs one.
    m_standTimerMs += float(elapsedMs);
    if (m_standTimerMs >= kStandEveryMs) {
        if (m_preview)
            m_preview->setChildrenState(nameOf("Stand1"), nullptr);
        // Reset to 0 and not by the excess, so a tick landing at 5020 ms starts the next wait from
        // there.
        m_standTimerMs = 0;
    }
    return true;
}

bool GGameNewClientScene::OnButtonPressed(CEventControlClicked& event) {
    return GBaseSceneNode::OnButtonPressed(event) || closeOnBackButton(*this, event);
}
