/*
 * Runs a tutorial script against the harness's level. start finishes any previous tutorial, then
 * builds a controller over the screen's Scene node and the screens' templates, loads the script
 * and attaches the controller to the screen and the level. It also has the level hold for the
 * script. step advances the controller and records each new valid hint index in shownHints, and
 * finish detaches it and releases the level's hold. startText and startFile only build an XML
 * reader for start.
 */
#include "tests/game/level/LevelTutorialOwner.h"

#include "engine/io/ContentManager.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/MemoryBlockFile.h"
#include "engine/io/XmlTextReader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/tutorial/TutorialScript.h"
#include "headless/game/level/LevelHarness.h"

namespace {

// The screens' templates, as the intro gives them to the first scene manager.
TemplateCollectionNode* screenTemplates(LevelHarness& harness) {
    // The template collection is loaded on first use and set on the scene manager, and later calls
    // reuse it. If the loaded node is missing or of another kind, the result is null.
    SceneManager* screens = harness.game.application().getSceneManager();
    if (screens->getTemplateCollection() == nullptr) {
        const CRefPointer<CContent> loaded =
            harness.content().load(contentType("snod"), u"scenes/TemplateCollection.qscn", true);
        auto* node = static_cast<BaseNode*>(loaded.get());
        if (node != nullptr && node->isKindOf(TemplateCollectionNode::kTypeId))
            screens->setTemplateCollection(static_cast<TemplateCollectionNode*>(node));
    }
    return screens->getTemplateCollection();
}

} // namespace

bool LevelTutorialOwner::start(CXmlTextReader& reader) {
    finish();
    BaseNode* scene = m_harness.screen().findChild(nameOf("Scene"), 1);
    m_controller = CRefPointer<GTutorialController>(
        new GTutorialController(scene, screenTemplates(m_harness), &m_harness.content()));
    // A controller without a script is dropped, so step and finish then do nothing and start
    // reports false.
    if (m_controller->getScript() == nullptr) {
        m_controller = nullptr;
        return false;
    }
    GGameLevelScene& level = m_harness.level();
    m_controller->loadScript(reader, &level);
    m_controller->attachTo(m_harness.screen());
    m_controller->attachTo(level);
    level.holdForTutorial(m_controller->getScript());
    m_controller->start();
    // The list restarts with the first hint, so it holds only the current run's hints.
    shownHints.assign(1, m_controller->getCurrentHint());
    return true;
}

bool LevelTutorialOwner::startText(const std::string& script) {
    // The copy gives the memory file a writable buffer, which must stay alive until start has read
    // it.
    std::string text = script;
    const CRefPointer<CMemoryBlockFile> file(new CMemoryBlockFile(
        reinterpret_cast<uint8_t*>(text.data()), int32_t(text.size()), u"Test.xml", false));
    const CRefPointer<CXmlTextReader> reader(new CXmlTextReader(file.get()));
    return start(*reader);
}

bool LevelTutorialOwner::startFile(const char16_t* name) {
    const CRefPointer<CXmlTextReader> reader =
        m_harness.game.engine().getFileSystem()->openXmlReader(name);
    // A reader that fails to open gives false without calling start.
    return reader && start(*reader);
}

void LevelTutorialOwner::step(uint32_t elapsedMs) {
    if (!m_controller)
        return;
    // A false result from OnUpdate ends the tutorial, so the owner finishes itself.
    if (!m_controller->OnUpdate(elapsedMs)) {
        finish();
        return;
    }
    const int32_t hint = m_controller->getCurrentHint();
    // Only a changed hint below the script's hint count is recorded; for example, -1 turns into
    // 4294967295 as uint32_t and is skipped.
    if (hint != shownHints.back() && uint32_t(hint) < m_controller->getScript()->getHintCount())
        shownHints.push_back(hint);
}

void LevelTutorialOwner::finish() {
    if (!m_controller)
        return;
    m_controller->detach();
    m_harness.level().releaseTutorial(m_controller->getScript());
    m_controller = nullptr;
}

GTutorialAction* LevelTutorialOwner::firstAction(uint32_t index) const {
    // Needs a successful start, and reads the action at index from the script's first hint.
    return m_controller->getScript()->getHints()[0]->actions[index].get();
}
