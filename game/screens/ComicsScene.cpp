/*
 * Runs a comic as a small state machine over the node tree. Parts and text boxes are shown by
 * setting visibility and the states "OnAppear" and "OnDisappear", and each step waits for the
 * nodes to report that such a state has finished. A pre-receiver on "Parts" and on the current
 * part's "Bg" relays those reports to onPartFinished and onTextBoxFinished. Those two move on
 * through advanceText, finishPart and showNextPart. m_partAppearing and m_partDisappearing mark a
 * part transition under way. m_partIndex and m_textIndex step by one from -1, and an index past
 * the end means the part, or the whole comic, is over.
 */
#include "game/screens/ComicsScene.h"

#include "engine/io/ProfileManager.h"
#include "engine/platform/InputEvents.h"
#include "engine/ui/ControlKeys.h"
#include "game/widgets/SceneChildren.h"

namespace {

// Compares name ids; the node must not be null.
bool isNamed(const BaseNode* node, const char* name) {
    return node->getName() == nameOf(name);
}

// Only these four names count as text boxes; other children of "Bg" are left alone.
bool isTextBox(const BaseNode* node) {
    return isNamed(node, "TextBg") || isNamed(node, "TextBgShowAtStart") ||
           isNamed(node, "TextBgNoWait") || isNamed(node, "TextBgNoDisappear");
}

} // namespace

// Hands the comic the state reports that its parts and text boxes send to their parents, and
// nothing else: input passing those nodes is not the comic's own.
class GComicsScene::StateReports : public CEventReceiver {
public:
    // The comic is held by a plain pointer, which the comic's destructor clears with forgetComic,
    // so a report that arrives afterwards is dropped.
    explicit StateReports(GComicsScene& comic) : m_comic(&comic) {}

    void forgetComic() { m_comic = nullptr; }

    bool OnEvent(CEvent& event) override {
        if (m_comic == nullptr)
            return false;
        // A reference is held for the call, since a handler can go on into showNextPart and change
        // the tree.
        const CRefPointer<GComicsScene> comic = CRefPointer<GComicsScene>::share(m_comic);
        if (event.getTypeId() == CEventNodeChildrenStateFinished::Id) {
            const auto& report = static_cast<CEventNodeChildrenStateFinished&>(event);
            comic->onPartFinished(report.getNode(), report.getStateName());
        } else if (event.getTypeId() == CEventNodeChildStateFinished::Id) {
            const auto& report = static_cast<CEventNodeChildStateFinished&>(event);
            comic->onTextBoxFinished(report.getNode(), report.getStateName());
        }
        // False in every case, so the report still goes on to the node's own handling.
        return false;
    }

private:
    GComicsScene* m_comic;
};

GComicsScene::GComicsScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager), m_reports(new StateReports(*this)) {}

GComicsScene::~GComicsScene() {
    // The receiver forgets the comic before it is detached from "Bg" and from "Parts".
    m_reports->forgetComic();
    stopListeningToBg();
    if (m_partsNode)
        m_partsNode->getPreReceivers().eraseValue(m_reports.get());
}

void GComicsScene::OnLoaded() {
    BaseNode* scene = findChildOf(this, "Scene");
    m_darkBg = findChildOf(scene, "DarkBg");
    m_nextButton = findChildOf(scene, "NextButton");
    m_replayButton = findChildOf(scene, "ReplayButton");
    // Replay stays hidden until the last part has gone.
    if (m_replayButton != nullptr)
        m_replayButton->setVisible(false);
    BaseNode* parts = findChildOf(scene, "Parts");
    // Without "Parts", m_parts stays empty and no part index is valid, so the first showNextPart
    // shows Replay at once.
    if (parts == nullptr)
        return;
    m_partsNode = CRefPointer<BaseNode>::share(parts);
    parts->addPreReceiver(m_reports.get());
    // Every part starts hidden; m_parts keeps the child order, which is the order of showing.
    for (uint32_t i = 0; i < parts->getChildCount(); ++i) {
        m_parts.append(parts->getChild(i));
        parts->getChild(i)->setVisible(false);
    }
}

bool GComicsScene::OnSceneSwitch(CEventSceneSwitchStarted& event) {
    if (GBaseSceneNode::OnSceneSwitch(event))
        return true;
    if (event.getTo() != this)
        return false;
    playCue("ComicsMusic");
    return true;
}

bool GComicsScene::OnSceneSwitchDone(CEventSceneSwitchFinished& event) {
    if (GBaseSceneNode::OnSceneSwitchDone(event))
        return true;
    if (event.getTo() != this)
        return false;
    // A low byte of 1 sets the index to -1, which showNextPart takes to 0, the first part; any
    // other value goes on from the part after the current one, so from index 2 it shows part 3.
    if ((event.getFlags() & 0xFF) == 1)
        m_partIndex = -1;
    showNextPart();
    return true;
}

void GComicsScene::stopListeningToBg() {
    if (m_listenedBg)
        m_listenedBg->getPreReceivers().eraseValue(m_reports.get());
    m_listenedBg.reset();
}

void GComicsScene::showNextPart() {
    // The previous part's "Bg" stops reporting first, so its boxes cannot move the new part on.
    stopListeningToBg();
    ++m_partIndex;
    // Past the last part: Replay comes in, and the index stays past the end, so later clicks reach
    // advanceText and change nothing.
    if (!isPartIndex(m_partIndex)) {
        if (m_replayButton != nullptr) {
            m_replayButton->setVisible(true);
            m_replayButton->setState(nameOf("OnAppear"), nullptr, CNameId());
        }
        return;
    }
    BaseNode* part = m_parts[uint32_t(m_partIndex)];
    // Boxes are collected in the child order of "Bg".
    m_texts.clear();
    if (BaseNode* bg = findChildOf(part, "Bg")) {
        m_listenedBg = CRefPointer<BaseNode>::share(bg);
        bg->addPreReceiver(m_reports.get());
        for (uint32_t i = 0; i < bg->getChildCount(); ++i) {
            if (isTextBox(bg->getChild(i)))
                m_texts.append(bg->getChild(i));
        }
    }
    for (BaseNode* box : m_texts) {
        if (!isNamed(box, "TextBgShowAtStart"))
            box->setVisible(false);
    }
    // With -1, the first advanceText after the part has come in shows box 0. With 0, the
    // shown-at-start box already counts as current, so that same call sends it out and shows box
    // 1.
    m_textIndex = m_texts.size() != 0 && isNamed(m_texts[0], "TextBgShowAtStart") ? 0 : -1;
    // Clicks do not advance the text until the part's "OnAppear" report clears this.
    m_partAppearing = true;
    part->setVisible(true);
    part->setChildrenState(nameOf("OnAppear"), nullptr);
    playCue("ComicsText");
}

void GComicsScene::advanceText() {
    if (!isPartIndex(m_partIndex))
        return;
    if (isTextIndex(m_textIndex)) {
        BaseNode* box = m_texts[uint32_t(m_textIndex)];
        if (!isNamed(box, "TextBgNoDisappear"))
            box->setState(nameOf("OnDisappear"), nullptr, CNameId());
    }
    ++m_textIndex;
    // Past the last box the part ends; a part with no boxes ends on its first call (-1 becomes 0,
    // which is not below a size of 0).
    if (m_textIndex >= int32_t(m_texts.size())) {
        finishPart();
        return;
    }
    BaseNode* box = m_texts[uint32_t(m_textIndex)];
    box->setVisible(true);
    box->setState(nameOf("OnAppear"), nullptr, CNameId());
    playCue("ComicsText");
}

// The dark background comes up when the first part goes and leaves with the last, which
// brings the parts before it back (a comic of one part only darkens).
void GComicsScene::finishPart() {
    // Reached from advanceText and from onTextBoxFinished; the flag makes a second call while the
    // part is going out do nothing.
    if (!isPartIndex(m_partIndex) || m_partDisappearing)
        return;
    const int32_t finished = m_partIndex;
    for (BaseNode* box : m_texts) {
        // "TextBgNoDisappear" boxes stay visible after their part has gone.
        if (!isNamed(box, "TextBgNoDisappear"))
            box->setVisible(false);
    }
    m_partDisappearing = true;
    m_parts[uint32_t(finished)]->setChildrenState(nameOf("OnDisappear"), nullptr);
    // Without "DarkBg" the dark background is left alone and earlier parts are not brought back.
    if (m_darkBg == nullptr)
        return;
    const int32_t last = int32_t(m_parts.size()) - 1;
    if (finished == 0) {
        m_darkBg->setState(nameOf("OnAppear"), nullptr, CNameId());
    } else if (finished == last) {
        m_darkBg->setState(nameOf("OnDisappear"), nullptr, CNameId());
        for (int32_t i = 0; i < last; ++i) {
            // Earlier parts have their running states stopped before they are set to "Unhide".
            m_parts[uint32_t(i)]->stopChildrenStates(false);
            m_parts[uint32_t(i)]->setChildrenState(nameOf("Unhide"), nullptr);
        }
    }
}

void GComicsScene::onPartFinished(const BaseNode* part, CNameId state) {
    // Reports from any other part, or after the comic has ended, are ignored.
    if (!isPartIndex(m_partIndex) || part != m_parts[uint32_t(m_partIndex)])
        return;
    // Each flag is cleared on its first report, so a repeated report does nothing.
    if (state == nameOf("OnAppear") && m_partAppearing) {
        m_partAppearing = false;
        advanceText();
    } else if (state == nameOf("OnDisappear") && m_partDisappearing) {
        m_partDisappearing = false;
        showNextPart();
    }
}

// A box that does not wait makes way once it has come in; the last box gone ends the part.
void GComicsScene::onTextBoxFinished(const BaseNode* box, CNameId state) {
    if (isTextIndex(m_textIndex) && box == m_texts[uint32_t(m_textIndex)]) {
        if (state == nameOf("OnAppear") &&
            (isNamed(box, "TextBgNoWait") || isNamed(box, "TextBgNoDisappear")))
            advanceText();
        return;
    }
    // The index is already past the end here, so this handles the last box's own disappearance.
    if (m_texts.size() != 0 && m_textIndex >= int32_t(m_texts.size()) &&
        box == m_texts[m_texts.size() - 1] && state == nameOf("OnDisappear"))
        finishPart();
}

bool GComicsScene::OnButtonPressed(CEventControlClicked& event) {
    if (GBaseSceneNode::OnButtonPressed(event))
        return true;
    const BaseNode* control = event.getNode();
    // Next and Replay act even while a part moves; any other click advances the text only between
    // part transitions.
    if (control != nullptr && control == m_nextButton)
        leave();
    else if (control != nullptr && control == m_replayButton)
        replay();
    else if (!m_partAppearing && !m_partDisappearing)
        advanceText();
    // True even when the click changed nothing.
    return true;
}

void GComicsScene::replay() {
    m_replayButton->setVisible(false);
    for (BaseNode* part : m_parts)
        part->setVisible(false);
    // The dark background is left in its state; only the parts are hidden and restarted from the
    // first.
    m_partIndex = -1;
    showNextPart();
}

// A player who has unlocked no level yet goes on into the first level, which loads in place of
// the comic.
void GComicsScene::leave() {
    CProfileParameters* player = currentPlayer();
    // No profile, or any unlocked level above 0: back where the comic came from.
    if (player == nullptr || player->getInt("MaxUnlockedLevelIndex") > 0) {
        navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackTo"));
        return;
    }
    // Sets level 1 in the profile for the loading screen to read.
    player->setInt("LevelIndex", 1);
    openSceneFile(u"scenes/LoadingLevelScene.qscn", false, nameOf("NavFrom"), nameOf("NavTo"));
}

bool GComicsScene::OnKeyUp(CEventInputKeyUp& event) {
    if (GBaseSceneNode::OnKeyUp(event))
        return true;
    // Other keys go on to other receivers.
    if (event.getVirtualKey() != kKeyEscape)
        return false;
    navigateBack(0, nameOf("NavBackFrom"), nameOf("NavBackTo"));
    return true;
}
