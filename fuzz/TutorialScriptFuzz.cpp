// Reads an arbitrary document as object configuration and then twice as a tutorial script, so
// that the queues of its actions can name wish lists of its own and a reload replaces what the
// first reading made; then walks every hint. Then plays it as the in-level screen does: the
// document's records join those of a level built in memory (FuzzLevel.h), whose tutorial
// controller runs the script on the level's events and clicks for a few seconds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/RefPointer.h"
#include "fuzz/ConfigFuzzTarget.h"
#include "fuzz/FuzzLevel.h"
#include "game/config/ObjectConfigurations.h"
#include "game/tutorial/TutorialActions.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialScript.h"

namespace {

constexpr uint32_t kPlayedMs = 3000;

uint32_t visitHints(const GTutorialScript& script) {
    uint32_t checksum = script.getForcedItemsForClients().size();
    for (const CRefPointer<GTutorialHint>& hint : script.getHints()) {
        checksum += hint->text.length() + hint->image.length() + hint->arrows.size();
        for (const CRefPointer<GTutorialAction>& action : hint->actions) {
            checksum += uint32_t(action->getSkipCount());
            const auto* queue =
                dynamic_cast<const GTutorialActionInsertClientsQueue*>(action.get());
            if (queue == nullptr)
                continue;
            for (const GClientQueueEntry& entry : queue->clientsQueue) {
                for (const GQueuedClient& client : entry.clients)
                    checksum += client.orders->orders.size();
            }
        }
    }
    return checksum;
}

// The windows the controller shows its hints in, as the screens' templates give them.
std::string screenTemplates() {
    using fuzz_level::node;
    return "<SceneNode Type=\"TemplateCollectionNode\">" +
           node("BaseNode", "TutorialWindow",
                node("TextNode", "Text") + node("BaseNode", "Nelia")) +
           node("BaseNode", "TutorialIconWindow",
                node("TextNode", "Text") + node("SpriteNode", "Icon")) +
           node("BaseNode", "TutorialArrow") + "</SceneNode>";
}

// The in-level screen's part: the controller under its "Scene", a pre-receiver of the screen
// and of the level, the level in its tutorial queue mode holding the script, until the end.
void play(CMemoryBlockFile& file) {
    fuzz_level::FuzzLevel fixture;
    fixture.addConfigs(*readConfigDocument(file));
    fixture.start(fixture.fixtureConfig(), false);
    SceneNode& screen = fixture.screen();
    const CRefPointer<BaseNode> templates =
        fixture.loadScene(u"screenTemplates.qscn", screenTemplates());
    GGameLevelScene& level = fixture.level();
    CRefPointer<GTutorialController> controller(
        new GTutorialController(screen.findChild(CNameId(CString("Scene")), 1),
                                static_cast<TemplateCollectionNode*>(templates.get()), nullptr));
    controller->loadScript(*readConfigDocument(file), &level);
    controller->attachTo(screen);
    controller->attachTo(level);
    level.holdForTutorial(controller->getScript());
    controller->start();
    const auto finish = [&] {
        controller->detach();
        level.releaseTutorial(controller->getScript());
        controller = nullptr;
    };
    fixture.play(kPlayedMs, [&](uint32_t elapsedMs) {
        if (controller && !controller->OnUpdate(elapsedMs))
            finish();
    });
    if (controller)
        finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CRefPointer<CMemoryBlockFile> file = openConfigDocument(data, size);
    if (!file)
        return 0;
    CRefPointer<ObjectConfigurations> objects(new ObjectConfigurations);
    objects->load(*readConfigDocument(*file));
    CRefPointer<GTutorialScript> script(new GTutorialScript);
    script->load(*readConfigDocument(*file), objects.get());
    script->load(*readConfigDocument(*file), objects.get());
    volatile uint32_t sink = visitHints(*script);
    (void)sink;
    play(*file);
    return 0;
}
