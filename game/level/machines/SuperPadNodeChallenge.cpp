/*
 * Carries out the super pad's challenge: startChallenge draws a random sequence of arrow numbers,
 * showNextArrow lights the button of the first one and resets the timer, and each answer, from a
 * click or a time-out, is scored by showAnswer and then moved past by advance. The front of
 * m_sequence is the current arrow, and emptying it ends the challenge. At least one right answer
 * ends in advance by serving every client on the pad; none ends in endChallenge, which costs each
 * client up to one heart and sends it to the check-out. Both show the count of right answers on
 * the pad's children.
 */
#include <algorithm>

#include "engine/core/Logger.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameEvents.h"
#include "game/config/GameServices.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/machines/SuperPadNode.h"

// The super pad's challenge: the arrows drawn, lit one by one, answered by clicks or time-outs,
// and the clients served or sent on by the outcome.

namespace {

// Arrows for a client with no queue record, or one asking for fewer than one.
constexpr int32_t kDefaultArrows = 3;
// Exactly three right answers in a challenge that ends by serving count toward the award.
constexpr int32_t kThreeRight = 3;
// The answer slots' states by arrow number: up, right, down, left.
const char* const kArrowLetters[] = {"U", "R", "D", "L"};
// The size of kArrowLetters; an arrow number past it leaves a right answer's slot without a
// letter.
constexpr int32_t kArrowLetterCount = 4;

} // namespace

void GSuperPadNode::startChallenge(const GClientNode& client) {
    m_correctCount = 0;
    m_answerCount = 0;
    if (m_answers)
        m_answers->setChildrenState(nameOf("Q"), nullptr);
    setChildrenState(nameOf("MiniAppear"), nullptr);
    // The count is capped by the number of buttons. Example: 4 buttons and a client asking for 6
    // give 4 arrows; 2 buttons and the default 3 give 2. Both factors are at least 1, since
    // addClient starts a challenge only with buttons and arrowCount never returns less than 1.
    drawSequence(std::min(int32_t(m_padButtons.size()), arrowCount(client)));
    showNextArrow();
}

int32_t GSuperPadNode::arrowCount(const GClientNode& client) const {
    const GQueuedClient* queued = client.getQueuedClient();
    if (queued == nullptr)
        return kDefaultArrows;
    if (queued->superPadClicks >= 1)
        return queued->superPadClicks;
    // No arrow at all would leave the client on the pad for good.
    CStringW line(u"Super pad \"");
    line.append(CStringW(getName().toString().c_str()));
    line.append(u"\": the client \"");
    line.append(CStringW(client.getName().toString().c_str()));
    line.append(u"\" asks for ");
    line.append(queued->superPadClicks);
    line.append(u" arrows; it gets 3");
    CLogger::instance()->log(line, CLogger::LevelWarning);
    return kDefaultArrows;
}

// Each button at most twice, in any order.
void GSuperPadNode::drawSequence(int32_t count) {
    // Every button index goes in twice and each draw removes its entry, so the sequence is a
    // random pick without replacement. Example: 2 buttons give the pool 0, 0, 1, 1, from which 1,
    // 1 is a possible sequence.
    CArray<int32_t> pool;
    for (uint32_t i = 0; i < m_padButtons.size(); ++i) {
        pool.append(int32_t(i));
        pool.append(int32_t(i));
    }
    m_sequence.clear();
    // The level is used without a check; addClient makes sure it exists before a challenge starts.
    CRandom& random = getLevel()->getRandom();
    while (int32_t(m_sequence.size()) < count && pool.size() != 0) {
        const uint32_t index = random.next() % pool.size();
        m_sequence.append(pool[index]);
        pool.eraseAtUnordered(index);
    }
}

void GSuperPadNode::showNextArrow() {
    // The guard keeps m_sequence[0] valid, and buttons imply the panel exists, since they come
    // only from it.
    if (m_padButtons.size() == 0 || !isChallengeRunning())
        return;
    m_buttonsPanel->setVisible(true);
    for (uint32_t j = 0; j < m_padButtons.size(); ++j) {
        const bool lit = int32_t(j) == m_sequence[0];
        m_padButtons[j]->setChildrenState(nameOf(lit ? "MakeActive" : "MakeNormal"), nullptr);
        // Every button is enabled, lit or not, so clicking an unlit one scores as a wrong answer.
        m_padButtons[j]->setEnabled(true);
    }
    m_remainingTime = waitTime();
    for (GClientNode* client : clientsOnPad())
        client->setCanBeHit(false);
}

// Answers

bool GSuperPadNode::isAnswer(const BaseNode* node) const {
    // Only direct children of the panel count, and only while a challenge runs, so clicks after
    // the end go unhandled.
    return isChallengeRunning() && node != nullptr && m_buttonsPanel &&
           node->getParent() == m_buttonsPanel.get();
}

bool GSuperPadNode::isRightAnswer(const BaseNode* node) const {
    // Reads the current arrow without a check; callers reach it only after isAnswer has found a
    // challenge running.
    const int32_t arrow = m_sequence[0];
    return arrow < int32_t(m_padButtons.size()) && m_padButtons[uint32_t(arrow)].get() == node;
}

bool GSuperPadNode::OnAnswerStarted(CEventControlClickStarted& event) {
    const CRefPointer<GSuperPadNode> self = CRefPointer<GSuperPadNode>::share(this);
    // The level gets the event first; if it handles it, the pad neither scores nor advances.
    if (GGameLevelScene* level = getLevel(); level != nullptr && level->OnEvent(event))
        return true;
    if (!isAnswer(event.getNode()))
        return false;
    // Scoring at the press's start and moving on only when OnAnswerClicked sees the click complete
    // lets the slot's feedback show before the next arrow lights.
    showAnswer(isRightAnswer(event.getNode()));
    return true;
}

bool GSuperPadNode::OnAnswerClicked(CEventControlClicked& event) {
    const CRefPointer<GSuperPadNode> self = CRefPointer<GSuperPadNode>::share(this);
    if (GGameLevelScene* level = getLevel(); level != nullptr && level->OnEvent(event))
        return true;
    if (!isAnswer(event.getNode()))
        return false;
    advance();
    return true;
}

void GSuperPadNode::showAnswer(bool right) {
    const GGameLevelScene* level = getLevel();
    const int32_t arrow = m_sequence[0];
    // The slot is picked by the answer count, so the third answer goes to the third child of
    // "Answers"; answers past the last slot show nothing.
    BaseNode* slot = m_answers && m_answerCount < int32_t(m_answers->getChildCount())
                         ? m_answers->getChild(uint32_t(m_answerCount))
                         : nullptr;
    if (right) {
        ++m_correctCount;
        if (level != nullptr)
            level->playCue(nameOf("SuperPadButtonClicked"), false);
        if (slot != nullptr && arrow < kArrowLetterCount) {
            slot->setState(nameOf(kArrowLetters[arrow]), nullptr, CNameId());
            slot->setState(nameOf("Appear"), nullptr, CNameId());
        }
    } else {
        if (level != nullptr)
            level->playCue(nameOf("SuperPadFail"), false);
        if (slot != nullptr)
            slot->setState(nameOf("W"), nullptr, CNameId());
    }
    // Counted after the slot is chosen, so the next answer uses the next slot.
    ++m_answerCount;
}

// Outcomes

void GSuperPadNode::advance() {
    // Checked before erasing: the last arrow with no right answer so far fails the challenge.
    // Example: wrong, wrong, wrong ends here; wrong, right, wrong serves the clients with one
    // right.
    if (m_sequence.size() == 1 && m_correctCount == 0) {
        endChallenge();
        return;
    }
    m_sequence.eraseAt(0);
    if (isChallengeRunning()) {
        showNextArrow();
        return;
    }
    // Every client on the pad is served, including ones who joined mid-challenge.
    for (GClientNode* client : clientsOnPad())
        serve(*client);
    showOutcome();
    if (m_correctCount == kThreeRight)
        reportThreeRight();
}

void GSuperPadNode::serve(GClientNode& client) {
    const CRefPointer<GClientNode> keep = CRefPointer<GClientNode>::share(&client);
    // The hearts boost is added only when the client has a requested resource.
    if (const GResourceConfig* resource = client.getRequestedResource())
        client.addHearts(resource->heartsBoost);
    client.getAnimations().playMood(true, false);
    client.beginService(false, 1.0f);
    client.setCanBeHit(false);
}

void GSuperPadNode::endChallenge() {
    // Returning early keeps a call with no challenge running, as from clearClients, from playing
    // the outcome.
    if (!isChallengeRunning())
        return;
    m_sequence.clear();
    for (GClientNode* client : clientsOnPad()) {
        const CRefPointer<GClientNode> keep = CRefPointer<GClientNode>::share(client);
        client->getAnimations().playMood(false, false);
        // Never below none: a client left without hearts leaves as one that ran out of them.
        client->addHearts(-std::min(1.0f, client->getHearts()));
        client->skipToCheckOut();
        client->setCanBeHit(true);
    }
    showOutcome();
}

void GSuperPadNode::showOutcome() {
    // The state name is the count in decimal, so 2 right answers play "2".
    setChildrenState(CNameId(CString().append(m_correctCount)), nullptr);
    setChildrenState(nameOf("MiniDisappear"), nullptr);
}

void GSuperPadNode::reportThreeRight() {
    GAwardTracker* tracker = theGame != nullptr ? theGame->getAwardTracker() : nullptr;
    // The award event goes out only when reportProgress returns true; without a game or tracker
    // nothing is reported.
    if (tracker == nullptr || !tracker->reportProgress(GAward::SuperPad20, 1))
        return;
    const CRefPointer<CEvent> event(new GAwardEarnedEvent(GAward::SuperPad20));
    sendToParent(RouteSelfThenParents, *event);
}
