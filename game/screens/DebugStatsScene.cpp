/*
 * Builds a frame-rate and step-time readout in code and rewrites it on every tick. Each arrival
 * replaces the text node, made by the node factory, and loads its font through the content
 * manager. Each tick composes the text from the video driver's frame rate and theGame's last
 * update time.
 */
#include "game/screens/DebugStatsScene.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineServices.h"
#include "engine/io/ContentManager.h"
#include "engine/scene/NodeFactory.h"
#include "engine/video/IRenderDriver.h"
#include "engine/video/textures/FontBase.h"
#include "game/config/GameServices.h"

GDebugStatsScene::GDebugStatsScene(const CContentKey& key, BaseNode* parent,
                                   SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    // An interval of 0 replaces the base's 30 ms.
    setInterval(0);
}

bool GDebugStatsScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    if (GBaseSceneNode::OnSceneSwitch(event))
        return true;
    if (event.getTo() != this)
        return false;
    createStatsText();
    return true;
}

bool GDebugStatsScene::OnUpdate(uint32_t elapsedMs) {
    GBaseSceneNode::OnUpdate(elapsedMs);
    updateStatsText();
    return true;
}

void GDebugStatsScene::createStatsText() {
    // The old node is removed and released before a new one is made.
    if (m_statsText) {
        removeChild(m_statsText.get());
        m_statsText.reset();
    }
    const CRefPointer<BaseNode> node =
        CEngineServices::instance()->getNodeFactory()->createNode(u"TextNode", CContentKey());
    // If the factory fails or makes another kind, there is no text node and updateStatsText
    // returns early.
    if (!node || !node->isKindOf(TextNode::kTypeId))
        return;
    m_statsText = CRefPointer<TextNode>::share(static_cast<TextNode*>(node.get()));
    appendChild(m_statsText.get());
    m_statsText->setPivotPoint(CVector2d(0, 0));
    m_statsText->setPosition(CVector3d(0, 0, 0));
    m_statsText->setText(u"0");
    CContentManager* content = getContentManager();
    // Without a content manager the text is shown without a font being set.
    if (content == nullptr)
        return;
    const CRefPointer<CContent> font =
        content->load(contentType("font"), u"scenes/fonts/arial18.qfnt", true);
    if (font)
        m_statsText->setFont(static_cast<CFontBase*>(font.get()));
}

void GDebugStatsScene::updateStatsText() {
    CEngine* engine = getEngine();
    IRenderDriver* driver = engine != nullptr ? engine->getVideoDriver() : nullptr;
    if (!m_statsText || driver == nullptr)
        return;
    const uint32_t stepMs = theGame->getLastUpdateMs();
    m_text = u"fps: ";
    m_text.append(int(driver->getFrameRate()));
    m_text.append(u"\nms:");
    // Pads the step to three characters: 7 gives "  7", 42 gives " 42", 150 gives "150"; 1000 and
    // above grow wider.
    if (stepMs < 100)
        m_text.append(u" ");
    if (stepMs < 10)
        m_text.append(u" ");
    m_text.append(unsigned(stepMs));
    m_statsText->setText(m_text);
}
