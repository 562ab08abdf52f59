/*
 * Plays the tutorial as a reading player would, one frame at a time. step is called each frame; it
 * restarts its two clocks whenever the controller or its current hint changes, logs a fault and
 * gives up once one hint lasts past kStuckMs, and otherwise calls answer no sooner than kReadingMs
 * after the last answer that acted. answer goes through the current hint's actions in order and
 * makes the first click that one of them allows, using ProgramScreens for screen controls and the
 * level harness for clients and locations. waitsForControl lets a caller tell whether the hint on
 * show waits for a control press.
 */
#include "tools/journey/TutorialFollower.h"

#include "engine/scene/SceneManager.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"
#include "game/tutorial/TutorialActions.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialHint.h"
#include "game/widgets/ShopListNode.h"
#include "headless/game/app/ScreenInput.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/journey/JourneyLog.h"
#include "tools/journey/ProgramScreens.h"

namespace {

// Where a click anywhere lands when neither tutorial window is shown.
const CVector3d kScreenMiddle(512, 384, 0);

// A hidden node counts as missing, so a control the player cannot see is never clicked.
BaseNode* shownNamed(BaseNode* root, CNameId name) {
    BaseNode* node = root != nullptr ? root->findChild(name, 0) : nullptr;
    return node != nullptr && isShown(*node) ? node : nullptr;
}

// A window counts only while it is attached to a parent and shown; the text window is tried before
// the icon window.
const BaseNode* shownWindow(const GTutorialController& controller) {
    for (const BaseNode* window : {controller.getTextWindow(), controller.getIconWindow()}) {
        if (window != nullptr && window->getParent() != nullptr && isShown(*window))
            return window;
    }
    return nullptr;
}

// The first name the level finds wins; a null level finds nobody.
GClientNode* clientNamed(GGameLevelScene* level, const CArray<CNameId>& names) {
    for (const CNameId name : names) {
        if (GClientNode* client = level != nullptr ? level->findClient(name) : nullptr)
            return client;
    }
    return nullptr;
}

} // namespace

TutorialFollower::TutorialFollower(ProgramScreens& screens) : m_screens(screens) {}

// False when there is no script or the hint index is outside it, as it is at -1 before any hint.
bool TutorialFollower::waitsForControl(const GTutorialController& controller) {
    const GTutorialScript* script = controller.getScript();
    const int32_t hint = controller.getCurrentHint();
    if (script == nullptr || hint < 0 || uint32_t(hint) >= script->getHintCount())
        return false;
    for (const CRefPointer<GTutorialAction>& action : script->getHints()[uint32_t(hint)]->actions) {
        if (dynamic_cast<const GTutorialActionControlPress*>(action.get()) != nullptr)
            return true;
    }
    return false;
}

bool TutorialFollower::step(GTutorialController& controller, GGameLevelScene* level,
                            JourneyLog& log) {
    // A new controller or hint restarts both clocks, so the stuck clock times this hint alone and
    // a new hint is read for a full kReadingMs before any answer.
    if (&controller != m_controller || controller.getCurrentHint() != m_hint) {
        m_controller = &controller;
        m_hint = controller.getCurrentHint();
        m_hintMs = 0;
        m_sinceAnswerMs = 0;
    }
    // Each call stands for one frame of kFrameMs.
    m_hintMs += ProgramScreens::kFrameMs;
    m_sinceAnswerMs += ProgramScreens::kFrameMs;
    // With kStuckMs at 90000 the fault reads "90 s", and the hint is named from 1. Clearing
    // m_controller makes any later call start both clocks afresh.
    if (m_hintMs > kStuckMs) {
        log.fault(m_screens.currentType(), "the tutorial stays on hint " +
                                               std::to_string(m_hint + 1) + " for " +
                                               std::to_string(kStuckMs / 1000) + " s");
        m_controller = nullptr;
        return false;
    }
    // The answer clock restarts only when an answer acted, so an answer that found nothing to do
    // is tried again on every later frame.
    if (m_sinceAnswerMs >= kReadingMs && answer(controller, level))
        m_sinceAnswerMs = 0;
    return true;
}

// Actions are tried in the hint's order; one that cannot act now falls through to the next, and
// the first click made ends the answer.
bool TutorialFollower::answer(GTutorialController& controller, GGameLevelScene* level) {
    const GTutorialScript* script = controller.getScript();
    if (script == nullptr || controller.getCurrentHint() < 0 ||
        uint32_t(controller.getCurrentHint()) >= script->getHintCount())
        return false;
    const GTutorialHint& hint = *script->getHints()[uint32_t(controller.getCurrentHint())];
    LevelHarness& hands = m_screens.harness();
    for (const CRefPointer<GTutorialAction>& action : hint.actions) {
        if (dynamic_cast<const GTutorialActionMouseClick*>(action.get()) != nullptr) {
            const BaseNode* window = shownWindow(controller);
            m_screens.clickAt(window != nullptr ? screen_input::centreOf(*window) : kScreenMiddle);
            return true;
        }
        if (const auto* press = dynamic_cast<const GTutorialActionControlPress*>(action.get())) {
            for (const CNameId name : press->names) {
                if (const BaseNode* control = shownNamed(m_screens.current(), name)) {
                    m_screens.clickNode(*control);
                    return true;
                }
            }
        }
        // The action's first item is clicked, or item 0 when it lists none; the list must be shown
        // and hold at least one item.
        if (const auto* list = dynamic_cast<const GTutorialActionListItemPress*>(action.get())) {
            auto* strip =
                dynamic_cast<GShopListNode*>(shownNamed(m_screens.current(), list->listName));
            if (strip != nullptr && strip->getItemCount() > 0) {
                const int32_t item = list->items.size() != 0 ? list->items[0] : 0;
                if (BaseNode* element = strip->getElement(strip->elementIndexOfItem(item))) {
                    m_screens.clickNode(*element);
                    return true;
                }
            }
        }
        // A client named outright comes first; failing that, the loop takes the first client at
        // each named location, so a later location with clients replaces an earlier one.
        if (const auto* pick = dynamic_cast<const GTutorialActionClientClick*>(action.get())) {
            GClientNode* client = clientNamed(level, pick->names);
            if (client == nullptr && level != nullptr) {
                for (const CNameId place : pick->locations) {
                    auto* location = asGLocationNode(level->findChild(place, 0));
                    if (location != nullptr && location->getClients().size() != 0)
                        client = asGClientNode(location->getClients()[0].get());
                }
            }
            // A client is only ever found when level is non-null, so level can be used here. No
            // pick-up is made while the carrier already holds a client.
            if (client != nullptr && level->getCarrier().getHeldClient() == nullptr) {
                hands.click(*client);
                return true;
            }
        }
        // A drop needs a client in hand; the first named location the level finds is clicked.
        if (const auto* drop = dynamic_cast<const GTutorialActionLocationClick*>(action.get())) {
            for (const CNameId name : drop->names) {
                BaseNode* location = level != nullptr ? level->findChild(name, 0) : nullptr;
                if (location != nullptr && level->getCarrier().getHeldClient() != nullptr) {
                    hands.click(*location);
                    return true;
                }
            }
        }
        // One click per answer: the client is picked up first, and the drop on the first
        // destination comes on a later answer, at least kReadingMs after.
        if (const auto* move = dynamic_cast<const GTutorialActionTransferClient*>(action.get())) {
            GClientNode* client = clientNamed(level, move->clientNames);
            BaseNode* target = level != nullptr && move->destinations.size() != 0
                                   ? level->findChild(move->destinations[0], 0)
                                   : nullptr;
            if (client != nullptr && target != nullptr) {
                if (level->getCarrier().getHeldClient() == nullptr)
                    hands.click(*client);
                else
                    hands.click(*target);
                return true;
            }
        }
    }
    // Nothing to do for the player, as when the hint waits for the game itself.
    return false;
}
