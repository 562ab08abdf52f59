/*
 * Runs the level's arriving clients. spawnQueuedClients clones every client of each queue entry up
 * front and keeps one SpawnRecord per entry. armClientQueueFor and isEntryReady give an entry a
 * countdown once its trigger is met: either the previous entry has spawned, or a watched client of
 * a referenced entry has reached a listed action. spawnDueClients counts down and hands expired
 * entries to placeQueuedClient, which seats the group at the front slot, slot 0, after shifting
 * the queue back. The file also picks client colours, runs the queue box and boombox effects and
 * keeps the list of newly opened locations.
 */
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/ui/RangeDraw.h"
#include "game/config/GameServices.h"
#include "game/effects/BoomboxHeartsEffectNode.h"
#include "game/effects/EffectMath.h"
#include "game/effects/MagnetMovableNode.h"
#include "game/level/ClientMagnetReceiver.h"
#include "game/level/ClientNode.h"
#include "game/level/GameLevelScene.h"
#include "game/level/LocationNode.h"

// The level's script of arriving clients: the records of its queue entries, their arming and
// countdowns, the clients entering at the front of the queue and moving along it, the colours
// they wear, and what the queue box and the boombox do for them.

namespace {

// Log messages number entries from 1, matching clientName.
void warn(uint32_t entry, const CStringW& what) {
    CStringW line(u"Client queue entry ");
    line.append(int32_t(entry + 1));
    CLogger::instance()->log(line + u": " + what, CLogger::LevelWarning);
}

// The template of the entry's client type, when it is a client; none (with a warning) else.
BaseNode* clientTemplate(const GClientConfig* config, const TemplateCollectionNode* templates,
                         uint32_t entry, CNameId type) {
    if (config == nullptr) {
        warn(entry,
             u"the client type \"" + CStringW(type.toString().c_str()) + u"\" is not configured");
        return nullptr;
    }
    // A missing collection or template is reported the same way as a template of the wrong kind.
    BaseNode* found = templates != nullptr ? templates->getTemplate(config->templateName) : nullptr;
    if (found == nullptr || !found->isKindOf(GClientNode::kTypeId)) {
        warn(entry, u"the template \"" + CStringW(config->templateName.toString().c_str()) +
                        u"\" is not a client");
        return nullptr;
    }
    return found;
}

// "3" for the only client of entry 3, "3_2" for the second of a group.
CNameId clientName(uint32_t entry, uint32_t client, uint32_t count) {
    CString name;
    name.append(int32_t(entry + 1));
    if (count > 1)
        name.append("_").append(int32_t(client + 1));
    return CNameId(name);
}

bool contains(const CArray<CNameId>& names, CNameId name) {
    for (const CNameId& listed : names) {
        if (listed == name)
            return true;
    }
    return false;
}

constexpr int32_t kFirstClientColor = 1;
constexpr int32_t kLastClientColor = 5;
constexpr float kNoHeartsYet = 100000;

} // namespace

const CArray<GClientQueueEntry>& GGameLevelScene::queueEntries() const {
    // Returned when there is neither a pushed queue nor a level config.
    static const CArray<GClientQueueEntry> none;
    // The queue pushed by spawnQueuedClients takes precedence over the level config's own list.
    if (!m_queues.empty())
        return m_queues.back();
    return m_levelConfig ? m_levelConfig->clientsQueue : none;
}

void GGameLevelScene::spawnQueuedClients(CArray<GClientQueueEntry>& queue,
                                         TemplateCollectionNode* templates) {
    // Pushed before the records are rebuilt, so that from here on queueEntries and m_spawnRecords
    // index the same list.
    m_queues.push_back(queue);
    CArray<GClientQueueEntry>& entries = m_queues.back();
    // The previous records are dropped; each call starts again with one default record per entry.
    m_spawnRecords.clear();
    for (uint32_t i = 0; i < entries.size(); ++i)
        m_spawnRecords.append(SpawnRecord());
    for (uint32_t i = 0; i < entries.size(); ++i) {
        GClientQueueEntry& entry = entries[i];
        // An empty entry keeps a record with no clients; placeQueuedClient later marks it spawned
        // and re-arms the queue.
        if (entry.clients.size() == 0)
            continue;
        GClientConfig* config =
            m_objectConfigs ? m_objectConfigs->getClientConfig(entry.clientType) : nullptr;
        // A null result leaves the entry without clients, and the loop condition checks for that.
        const BaseNode* made = clientTemplate(config, templates, i, entry.clientType);
        for (uint32_t j = 0; made != nullptr && j < entry.clients.size(); ++j) {
            GQueuedClient& queued = entry.clients[j];
            const CRefPointer<BaseNode> clone = made->clone(nullptr, nullptr);
            // The template passed the client kind check in clientTemplate, so the clone is treated
            // as a client.
            GClientNode* client = asGClientNode(clone.get());
            client->setName(clientName(i, j, entry.clients.size()));
            client->setVisible(true);
            // A clone of the collection gets its control template only when told.
            client->sendToChildren(RouteSelfThenChildren,
                                   *CRefPointer<CEvent>(new CEventNodeTemplatesChanged(templates)));
            client->OnPostSceneNodeInit(templates);
            const CRefPointer<GClientWishList> wishList =
                buildWishList(queued.orders ? queued.orders->orders : CArray<GClientOrder>());
            // config is non-null here, because clientTemplate returns null without it.
            if (queued.superPadHeartsFromType)
                queued.superPadHearts = config->superPadMinHearts;
            if (queued.superPadClicksFromType)
                queued.superPadClicks = config->superPadClicks;
            // The client receives the address of its queued record inside m_queues.
            client->setClientData(config, &queued, wishList.get());
            // createdClients holds the clone until the client enters, and clientNames keeps its
            // name alongside it.
            m_spawnRecords[i].createdClients.append(CRefPointer<GClientNode>::share(client));
            m_spawnRecords[i].clientNames.append(client->getName());
        }
    }
}

void GGameLevelScene::armClientQueueFor(GClientNode* client, QueueArming arming) {
    if (!m_levelConfig)
        return;
    const CArray<GClientQueueEntry>& entries = queueEntries();
    for (uint32_t j = 0; j < m_spawnRecords.size() && j < entries.size(); ++j) {
        SpawnRecord& record = m_spawnRecords[j];
        // Skips records that have spawned or are already counting down; a countdown of zero or
        // more marks an armed entry.
        if (record.spawned || record.countdown >= 0 || !isEntryReady(j, client, arming))
            continue;
        // A negative time in the file would never count down.
        record.countdown = m_tutorialQueueMode || entries[j].time < 0 ? 0 : entries[j].time;
    }
}

bool GGameLevelScene::isEntryReady(uint32_t record, GClientNode* client, QueueArming arming) const {
    const CArray<GClientQueueEntry>& entries = queueEntries();
    const GClientQueueEntry& entry = entries[record];
    // An entry with no references arms only on afterPrevious, and only when it is the first entry
    // or its predecessor has spawned.
    if (entry.referencedEntries.size() == 0)
        return arming.afterPrevious && (record == 0 || m_spawnRecords[record - 1].spawned);
    // A watchedClient of 2 watches the second client that entered from a referenced entry; any
    // other value watches the first.
    const uint32_t watched = entry.watchedClient == 2 ? 1 : 0;
    for (const int32_t reference : entry.referencedEntries) {
        // References come from the level's file; those before the first entry name none.
        if (reference < 1)
            continue;
        const uint32_t k = uint32_t(reference) - 1;
        if (k >= entries.size() || k >= m_spawnRecords.size() || !m_spawnRecords[k].spawned)
            continue;
        const CArray<GObjectRef<GClientNode>>& entered = m_spawnRecords[k].enteredClients;
        // The referenced entry had no client at that position, so this entry is ready. Example:
        // references {3} with watchedClient 2 arm at once if entry 3 brought only one client.
        if (watched >= entered.size())
            return true;
        const GClientNode* x = entered[watched].get();
        // A slot emptied by forgetEnteredClient, or by a client that never entered, also counts as
        // ready, and so does any slot in tutorial queue mode.
        if (x == nullptr || m_tutorialQueueMode)
            return true;
        // Only the watched client's own events can trigger the entry.
        if (x != client)
            continue;
        // endActions picks the end-action list over the start-action list, and currentItem picks
        // the requested item over the wished resource; a match on either the resource's name or
        // its unmodified resource arms the entry.
        const CArray<CNameId>& actions = arming.endActions ? entry.endActions : entry.startActions;
        const GResourceConfig* resource =
            arming.currentItem ? client->getRequestedItem() : client->getWishedResource();
        if (resource != nullptr &&
            (contains(actions, resource->name) || contains(actions, resource->unmodifiedResource)))
            return true;
    }
    return false;
}

bool GGameLevelScene::spawnDueClients(uint32_t elapsedMs) {
    // Stays true while any record has not spawned, including records not yet armed.
    bool pending = false;
    for (uint32_t i = 0; i < m_spawnRecords.size(); ++i) {
        if (m_spawnRecords[i].spawned)
            continue;
        pending = true;
        if (m_spawnRecords[i].countdown < 0)
            continue;
        // The entry is due once the countdown drops below zero.
        m_spawnRecords[i].countdown = countDown(m_spawnRecords[i].countdown, elapsedMs);
        if (m_spawnRecords[i].countdown >= 0)
            continue;
        // With at least two slots, the clients ahead of the first empty slot step back one slot to
        // free the front.
        if (m_queueSlots.size() >= 2)
            shiftQueue(true);
        GLocationNode* front = m_queueSlots.size() != 0 ? m_queueSlots[0].get() : nullptr;
        if (front == nullptr || front->hasClients()) {
            // A blocked front keeps the entry armed at zero, so it is tried again on a later call.
            m_spawnRecords[i].countdown = 0;
            continue;
        }
        // When no client entered, a forward shift closes gaps instead.
        if (!placeQueuedClient(front, i))
            shiftQueue(false);
    }
    return pending;
}

bool GGameLevelScene::placeQueuedClient(GLocationNode* front, uint32_t index) {
    if (!m_levelConfig || !m_objectConfigs || !m_charactersNode || front == nullptr ||
        index >= m_spawnRecords.size() || m_spawnRecords[index].spawned)
        return false;
    SpawnRecord& record = m_spawnRecords[index];
    // Marked spawned before anything can fail, so a record is never placed twice.
    record.spawned = true;
    if (record.createdClients.size() == 0) {
        // An entry with no clients counts as spawned at once and re-arms the queue, except in
        // tutorial queue mode.
        if (!m_tutorialQueueMode)
            armClientQueue();
        return false;
    }
    const CArray<GClientQueueEntry>& entries = queueEntries();
    GClientNode* head = nullptr;
    GClientNode* last = nullptr;
    for (uint32_t i = 0; i < record.createdClients.size(); ++i) {
        GClientNode* client = record.createdClients[i].get();
        // Bound to the level only, for the check of its wishes; it starts when it enters.
        client->GObjectNode::setLevel(this);
        // A client with no servable wish is recorded just long enough to arm the entries waiting
        // on its end actions, and then its slot is nulled. Keeping the slot preserves the
        // positions that watchedClient refers to.
        if (!client->pruneUnservableWishes()) {
            record.enteredClients.append(client);
            armClientQueueFor(client, {.endActions = true});
            record.enteredClients[record.enteredClients.size() - 1] = nullptr;
            continue;
        }
        client->setParent(m_charactersNode.get());
        // An entry may have fewer configured clients than created ones; those clients get colour
        // 0, which chooseClientColor replaces.
        const bool configured = index < entries.size() && i < entries[index].clients.size();
        client->setColor(chooseClientColor(configured ? entries[index].clients[i].color : 0));
        client->setLevel(this);
        // The first that enters leads the group, also when an earlier one did not enter.
        if (head == nullptr) {
            client->moveToLocation(front);
            client->placeAtClientPoint(*front);
            head = client;
        } else {
            // Each follower trails the client before it, with its abilities turned off.
            client->getNeighbourhood().deactivateAbilities();
            last->setFollower(client);
        }
        last = client;
        record.enteredClients.append(client);
    }
    if (head != nullptr)
        head->arrangeGroup();
    // In tutorial queue mode the next entry is armed here only when nobody entered.
    if (!m_tutorialQueueMode || head == nullptr)
        armClientQueueFor(head, {.afterPrevious = true});
    if (head == nullptr)
        return false;
    playCue(nameOf("NewClient"), false);
    return true;
}

GClientNode* GGameLevelScene::slotClient(uint32_t slot) const {
    // Looks only at the slot's first client; slot must be below m_queueSlots.size().
    const CArray<GObjectRef<GCharacterNode>>& clients = m_queueSlots[slot]->getClients();
    return clients.size() != 0 ? asGClientNode(clients[0].get()) : nullptr;
}

bool GGameLevelScene::hasQueueGap() const {
    for (uint32_t i = 0; i + 1 < m_queueSlots.size(); ++i) {
        // Example: slots [A, empty, B] have a gap, but [A, B, empty] do not.
        if (slotClient(i) == nullptr && slotClient(i + 1) != nullptr)
            return true;
    }
    return false;
}

// A carried client takes its new slot but stays under the pointer; it returns there.
void GGameLevelScene::moveAlongQueue(GClientNode& client, uint32_t slot) {
    client.moveToLocation(m_queueSlots[slot].get());
    if (&client == m_heldClient.get())
        return;
    client.placeAtClientPoint(*m_queueSlots[slot]);
    client.arrangeGroup();
}

void GGameLevelScene::shiftQueue(bool backward) {
    if (!backward) {
        // A single pass moves each client into an empty slot just ahead of it. Example: [empty,
        // empty, A] becomes [empty, A, empty], so closing a wider gap takes several calls.
        for (uint32_t i = 0; i + 1 < m_queueSlots.size(); ++i) {
            GClientNode* client = slotClient(i + 1);
            if (slotClient(i) != nullptr || client == nullptr)
                continue;
            moveAlongQueue(*client, i);
        }
        return;
    }
    uint32_t gap = 0;
    while (gap < m_queueSlots.size() && slotClient(gap) != nullptr)
        ++gap;
    // A full queue cannot shift back.
    if (gap == m_queueSlots.size())
        return;
    // Walks from the first gap back to slot 1, moving each client into the empty slot behind it;
    // [A, B, empty, C] becomes [empty, A, B, C].
    for (uint32_t k = gap; k >= 1; --k) {
        GClientNode* client = slotClient(k - 1);
        if (slotClient(k) != nullptr || client == nullptr)
            continue;
        moveAlongQueue(*client, k);
    }
}

int32_t GGameLevelScene::chooseClientColor(int32_t configured) const {
    // Colours 1 to 5 given in the file are kept as they are.
    if (configured >= kFirstClientColor && configured <= kLastClientColor)
        return configured;
    // Indexed by colour, so index 0 stays unused.
    int32_t worn[kLastClientColor + 1] = {};
    for (uint32_t i = 0; m_charactersNode && i < m_charactersNode->getChildCount(); ++i) {
        const GClientNode* client = asGClientNode(m_charactersNode->getChild(i));
        if (client != nullptr && client->getColor() >= kFirstClientColor &&
            client->getColor() <= kLastClientColor)
            ++worn[client->getColor()];
    }
    // A level without a config offers two colours.
    const int32_t count = m_levelConfig ? m_levelConfig->colorsCount : 2;
    CArray<int32_t> fewest;
    // Keeps every colour that shares the lowest count. Example: three colours worn 2, 0 and 0
    // times leave colours 2 and 3, and one of them is drawn at random.
    for (int32_t color = kFirstClientColor; color <= count && color <= kLastClientColor; ++color) {
        if (fewest.size() != 0 && worn[color] > worn[fewest[0]])
            continue;
        if (fewest.size() != 0 && worn[color] < worn[fewest[0]])
            fewest.clear();
        fewest.append(color);
    }
    if (fewest.size() == 1)
        return fewest[0];
    return fewest[engineRandom().nextMwc() % fewest.size()];
}

void GGameLevelScene::setTutorial(CRefCounted* script) {
    m_tutorial = CRefPointer<CRefCounted>::share(script);
}

void GGameLevelScene::forgetEnteredClient(const GClientNode* client) {
    // The first match is nulled in place rather than removed, so the later clients keep their
    // positions in enteredClients.
    for (SpawnRecord& record : m_spawnRecords) {
        for (GObjectRef<GClientNode>& entered : record.enteredClients) {
            if (entered.get() == client) {
                entered = nullptr;
                return;
            }
        }
    }
}

bool GGameLevelScene::boostQueuedClients(GLocationNode*, float hearts) {
    for (const CRefPointer<GLocationNode>& slot : m_queueSlots) {
        for (const GObjectRef<GCharacterNode>& waiting : slot->getClients()) {
            // Followers hang off the slot's client, so the whole group is boosted.
            for (GClientNode* client = asGClientNode(waiting.get()); client != nullptr;
                 client = client->getFollower()) {
                if (client->getClientState() == GClientNode::kStateLeaving)
                    continue;
                client->addHearts(hearts);
                client->getAnimations().playHappyMusic();
            }
        }
    }
    // The cue is kept so that restoreMusicAfterQueueBox can tell when it ends.
    m_queueBoxSound = playCue(nameOf("QueueBoxAction"), true);
    if (theGame != nullptr)
        theGame->duckMusic(false);
    return true;
}

void GGameLevelScene::restoreMusicAfterQueueBox() {
    // Polled: nothing changes until the cue's state reads 0; after that the music is restored and
    // the cue is forgotten.
    if (!m_queueBoxSound || m_queueBoxSound->getState() != 0)
        return;
    if (theGame != nullptr)
        theGame->duckMusic(true);
    m_queueBoxSound = nullptr;
}

bool GGameLevelScene::giveBoomboxHeart(GLocationNode* location, float hearts) {
    float best = kNoHeartsYet;
    CArray<GClientNode*> saddest;
    for (const CRefPointer<GLocationNode>& place : m_locations) {
        for (const GObjectRef<GCharacterNode>& at : place->getClients()) {
            GClientNode* client = asGClientNode(at.get());
            if (client == nullptr || client->getClientState() == GClientNode::kStateLeaving)
                continue;
            const float own = client->getHearts();
            // A client needs at least 0.499 hearts of room to set a new minimum, and hearts within
            // 0.01 of the minimum join the tie.
            if (own < best && float(client->getMaxHearts()) - own >= 0.499f) {
                best = own;
                saddest.clear();
                saddest.append(client);
            } else if (std::fabs(own - best) < 0.01f) {
                saddest.append(client);
            }
        }
    }
    if (saddest.size() == 0)
        return false;
    GClientNode* chosen = saddest[engineRandom().next() % saddest.size()];
    playCue(nameOf("BoomboxAction"), false);
    // Set up before addHearts, because the icon lookup adds the gift to the client's current
    // hearts.
    flyBoomboxHeart(location, *chosen, hearts);
    chosen->addHearts(hearts);
    return true;
}

// One of the location's orbiting hearts flies to the client's icon for its new hearts; the
// client's icons keep their look until it arrives.
void GGameLevelScene::flyBoomboxHeart(GLocationNode* location, GClientNode& client, float hearts) {
    const ControlNode* root = location != nullptr ? location->getTemplateRoot() : nullptr;
    BaseNode* found = root != nullptr ? root->findChild(nameOf("Hearts"), 1) : nullptr;
    BaseNode* icon = client.getLook().getHeartIcon(client.getHearts() + hearts);
    if (found == nullptr || !found->isKindOf(GBoomboxHeartsEffectNode::kTypeId) ||
        icon == nullptr || !m_effectsHolder)
        return;
    CVector2d velocity;
    const CRefPointer<BaseNode> heart =
        static_cast<GBoomboxHeartsEffectNode*>(found)->detachNearestObject(client.getPosition().x,
                                                                           velocity);
    // The heart is launched sideways, toward the client's side of the scene.
    const float side = client.getPosition().x > getPosition().x ? 40 : -40;
    if (GMagnetMovableNode* magnet = flyHeart(heart, client, *icon, CVector2d(side, -400)))
        magnet->setPullAcceleration(800);
}

GMagnetMovableNode* GGameLevelScene::flyHeart(const CRefPointer<BaseNode>& heart,
                                              GClientNode& client, BaseNode& icon,
                                              CVector2d launch) {
    if (!heart || !m_effectsHolder)
        return nullptr;
    heart->updateAbsoluteTransform();
    const CMatrix4& matrix = heart->getAbsoluteMatrix();
    // The heart's screen position is the translation held in entries 12 and 13 of its absolute
    // matrix.
    CVector3d start(matrix[12], matrix[13], 0);
    if (theGame != nullptr)
        start = theGame->screenToScene(start);
    const CRefPointer<GMagnetMovableNode> magnet(
        new GMagnetMovableNode(CContentKey(), m_effectsHolder.get(), nullptr));
    magnet->setPosition(CVector3d(start.x, start.y, 0));
    // The heart is reparented to the magnet at its origin, so the magnet carries it.
    heart->setParent(magnet.get());
    heart->setPosition(CVector3d());
    const CVector3d& bounds = heart->getBounds();
    magnet->setBounds(bounds);
    magnet->setPivotPoint(CVector2d(bounds.x / 2, bounds.y / 2));
    magnet->setTarget(&icon, clientMagnetReceiver(&client));
    magnet->setVelocity(launch);
    heart->setState(nameOf("Delivering"), nullptr, CNameId());
    heart->setChildrenState(nameOf("Delivering"), nullptr);
    client.getLook().setHeartsFrozen(true);
    client.getLook().setKeepHeartsShown(true);
    client.getLook().updateHeartIcons();
    return magnet.get();
}

bool GGameLevelScene::queueBoxAction(GLocationNode* location, float hearts) {
    // The queue's clients are boosted first, and then one boombox heart flies.
    boostQueuedClients(location, hearts);
    giveBoomboxHeart(location, hearts);
    return true;
}

void GGameLevelScene::queueNewlyOpened(CNameId name) {
    const CNameId masseur = nameOf("Masseur1");
    const CNameId table = nameOf("MassageTable1");
    for (CNameId& queued : m_newlyOpened) {
        // A name that is already queued is ignored, and so is MassageTable1 once Masseur1 is
        // queued.
        if (queued == name || (name == table && queued == masseur))
            return;
        // Masseur1 takes over the place of a queued MassageTable1 instead of being added after it.
        if (name == masseur && queued == table) {
            queued = masseur;
            return;
        }
    }
    m_newlyOpened.append(name);
}

CNameId GGameLevelScene::popQueuedLocation() {
    if (m_newlyOpened.size() == 0)
        return CNameId();
    // First in, first out; an empty list yields an empty name.
    const CNameId first = m_newlyOpened[0];
    m_newlyOpened.eraseAt(0);
    return first;
}
