/*
 * Runs the super pad as a location: it binds the pad buttons, progress pie and display groups from
 * its template, admits clients, and drives the per-arrow timer from its update tick. addClient
 * decides whether an arrival starts a challenge, joins the running one, or goes on the release
 * list that OnUpdate serves on its next unpaused tick. The challenge steps share m_sequence, the
 * answer counts and m_remainingTime with this tick, and a non-empty m_sequence is what marks a
 * challenge as running.
 */
#include "game/level/machines/SuperPadNode.h"

#include <cmath>

#include "engine/scene/NodeEventHook.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"

namespace {

// The time per arrow in milliseconds when there is no level or level configuration.
constexpr int32_t kDefaultWaitMs = 5000;

template <typename Node>
CRefPointer<Node> held(Node* node) {
    return CRefPointer<Node>::share(node);
}

} // namespace

GSuperPadNode::GSuperPadNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

// The pad's two click hooks are added to the location's event map; the combined map is built once,
// on the first call, and reused.
const EventMap& GSuperPadNode::getEventMap() {
    static const EventMapEntry own[] = {
        eventHook<&GSuperPadNode::OnAnswerStarted>(),
        eventHook<&GSuperPadNode::OnAnswerClicked>(),
    };
    static const EventMap map = buildEventMap(GLocationNode::getEventMap(), own);
    return map;
}

void GSuperPadNode::applyTemplate() {
    // Every template reference is dropped first, so a pad without a scene manager or template root
    // is left with none rather than references into an earlier template.
    m_buttonsPanel = nullptr;
    m_padButtons.clear();
    m_progressPie = nullptr;
    m_answers = nullptr;
    m_lights = nullptr;
    m_pads = nullptr;
    if (getSceneManager() == nullptr)
        return;
    GLocationNode::applyTemplate();
    const ControlNode* root = getTemplateRoot();
    if (root == nullptr)
        return;
    m_buttonsPanel = held(root->findChild(nameOf("Buttons"), 1));
    if (m_buttonsPanel) {
        // Only ControlNode children become pad buttons, so an arrow number is a button's position
        // among the controls; the button list can be non-empty only when the panel exists.
        for (uint32_t i = 0; i < m_buttonsPanel->getChildCount(); ++i) {
            if (ControlNode* button = asControlNode(m_buttonsPanel->getChild(i)))
                m_padButtons.append(held(button));
        }
        BaseNode* pie = m_buttonsPanel->findChild(nameOf("Progress"), 1);
        // The pie is kept only when it is a GEllipseSectorNode; without it OnUpdate skips the
        // progress display.
        if (pie != nullptr && pie->isKindOf(GEllipseSectorNode::kTypeId))
            m_progressPie = held(static_cast<GEllipseSectorNode*>(pie));
    }
    m_answers = held(root->findChild(nameOf("Answers"), 1));
    m_lights = held(root->findChild(nameOf("Lights"), 1));
    m_pads = held(root->findChild(nameOf("Pads"), 1));
}

bool GSuperPadNode::sendToChildren(int32_t mode, CEvent& event) {
    if (GLocationNode::sendToChildren(mode, event))
        return true;
    // Held in a local reference so the panel stays referenced while it handles the event; it sees
    // only events the location's own children left unhandled.
    const CRefPointer<BaseNode> panel = m_buttonsPanel;
    return panel && panel->deliver(mode, event);
}

// Clients

CArray<GClientNode*> GSuperPadNode::clientsOnPad() const {
    // Characters that are not GClientNode are left out, so placement, spreading, the seat limit
    // and the challenge start count clients only.
    CArray<GClientNode*> found;
    for (const GObjectRef<GCharacterNode>& entry : getClients()) {
        if (GClientNode* client = asGClientNode(entry.get()))
            found.append(client);
    }
    return found;
}

void GSuperPadNode::addClient(GCharacterNode* client) {
    const CRefPointer<GSuperPadNode> self = CRefPointer<GSuperPadNode>::share(this);
    GLocationNode::addClient(client);
    // Taken after the base call, so the newcomer is already counted and a size of 1 means an empty
    // pad. Example: the first client makes 1 and starts a challenge; a second during it makes 2
    // with a challenge running, so it only joins; a second after the end makes 2 with none
    // running, so the last client in the list waits on the release list.
    const CArray<GClientNode*> clients = clientsOnPad();
    GClientNode* newcomer = asGClientNode(client);
    // Without buttons to light there is no challenge: the pad serves like any other.
    if (m_padButtons.size() != 0 && getLevel() != nullptr && newcomer != nullptr &&
        clients.size() <= 1) {
        startChallenge(*newcomer);
    } else if (clients.size() != 0 && !isChallengeRunning()) {
        m_releaseList.append(clients[clients.size() - 1]);
    }
    placeClients();
}

void GSuperPadNode::removeClient(GCharacterNode* client) {
    const CRefPointer<GSuperPadNode> self = CRefPointer<GSuperPadNode>::share(this);
    GLocationNode::removeClient(client);
    // With one client left, spread no longer shifts it, so it returns to the plain mount point.
    placeClients();
}

void GSuperPadNode::clearClients() {
    GLocationNode::clearClients();
    endChallenge();
}

void GSuperPadNode::placeClients() {
    for (GClientNode* client : clientsOnPad())
        client->placeAtLocation();
}

bool GSuperPadNode::canTakeClient() const {
    const GLocationConfig* config = getConfig();
    // Without a location configuration the pad takes nobody.
    return config != nullptr && int32_t(clientsOnPad().size()) < config->maxServingClients;
}

float GSuperPadNode::getMoneyFactor() const {
    // Example: 2 right out of 3 answers give about 0.667.
    return m_answerCount != 0 ? float(m_correctCount) / float(m_answerCount) : 1.0f;
}

CVector2d GSuperPadNode::getClientMountPoint(const GClientNode& client) const {
    return spread(GLocationNode::getClientMountPoint(client), client);
}

CVector2d GSuperPadNode::getActionClientMountPoint(const GClientNode& client) const {
    return spread(GLocationNode::getActionClientMountPoint(client), client);
}

CVector2d GSuperPadNode::spread(CVector2d point, const GClientNode& client) const {
    const CArray<GClientNode*> clients = clientsOnPad();
    // Example: with two clients and a base x of 100, the first gets 70 and the second 130.
    if (clients.size() > 1)
        point.x += clients[0] == &client ? -kClientShift : kClientShift;
    return point;
}

void GSuperPadNode::setState(State state) {
    GLocationNode::setState(state);
    const auto show = [](const CRefPointer<BaseNode>& node, const char* name) {
        if (node)
            node->setChildrenState(nameOf(name), nullptr);
    };
    // Other states leave the lights and pads as they were.
    if (state == kStateReady) {
        show(m_lights, "Idle");
        show(m_pads, "Off");
    } else if (state == kStateInAction) {
        show(m_lights, "Action");
        show(m_pads, "Action");
    }
}

// The tick

bool GSuperPadNode::OnUpdate(uint32_t elapsedMs) {
    if (getParent() == nullptr || getScene() == nullptr)
        return false;
    const GGameLevelScene* level = getLevel();
    // Returning here leaves the release list and m_remainingTime untouched, so paused time does
    // not count against an arrow.
    if (level != nullptr && level->isPaused())
        return true;
    const CRefPointer<GSuperPadNode> self = CRefPointer<GSuperPadNode>::share(this);
    // Copied and cleared before serving, so anything appended while serving waits for the next
    // tick instead of changing the array being walked; clients gone since they were queued are
    // skipped.
    const CArray<GObjectRef<GClientNode>> due = m_releaseList;
    m_releaseList.clear();
    for (const GObjectRef<GClientNode>& client : due) {
        if (client)
            serve(*client.get());
    }
    if (!GLocationNode::OnUpdate(elapsedMs))
        return false;
    if (!isChallengeRunning()) {
        makeDancedClientsClickable();
        return true;
    }
    m_remainingTime -= int32_t(elapsedMs);
    const int32_t wait = waitTime();
    if (m_progressPie && wait > 0) {
        // Example: a wait of 5000 with 3750 left is a spent share of 0.25, drawn as a sector from
        // 0 to 90 degrees, rounded to the nearest degree.
        const float spent = 1.0f - float(m_remainingTime) / float(wait);
        m_progressPie->setAngle1(0);
        m_progressPie->setAngle2(int32_t(std::floor(spent * 360.0f + 0.5f)));
    }
    // The whole wait spent is a wrong answer.
    if (m_remainingTime <= 0) {
        // The time-out scores like a wrong click and moves on at once.
        showAnswer(false);
        advance();
    }
    return true;
}

// The arrows over the clients are gone once they have danced: the player clicks them again for
// the check-out, the item or the next place.
void GSuperPadNode::makeDancedClientsClickable() {
    const GGameLevelScene* level = getLevel();
    for (GClientNode* client : clientsOnPad()) {
        // Clients self-serving, leaving, or held by the level's carrier are left as they are.
        if (!client->canBeHit() && client->getClientState() != GClientNode::kStateSelfServing &&
            client->getClientState() != GClientNode::kStateLeaving &&
            (level == nullptr || level->getCarrier().getHeldClient() != client))
            client->setCanBeHit(true);
    }
}

int32_t GSuperPadNode::waitTime() const {
    const GGameLevelScene* level = getLevel();
    const GLevelConfig* config = level != nullptr ? level->getLevelConfig() : nullptr;
    return config != nullptr ? config->superDanceClickWaitTime : kDefaultWaitMs;
}
