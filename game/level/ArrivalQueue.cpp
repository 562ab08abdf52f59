/*
 * Runs the level's client arrivals from a queue of entries. spawnClients must come first: it
 * copies the entries, makes one SpawnRecord per entry and clones that entry's clients. armFor
 * gives ready records a countdown, spawnDue ticks those countdowns and frees the front slot, and
 * placeClients moves the due record's clients in and arms what follows. shift and closeGaps move
 * waiting clients between slots. restoreRecord and relinkClient rebuild the records from a saved
 * level.
 */
#include "game/level/ArrivalQueue.h"

#include <utility>

#include "engine/core/Logger.h"
#include "engine/scene/NodeEvents.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/ui/RangeDraw.h"
#include "game/config/GameServices.h"
#include "game/config/ObjectConfigurations.h"
#include "game/effects/EffectMath.h"
#include "game/level/ClientNode.h"
#include "game/level/LocationNode.h"

namespace {

// The entry index is shown counted from 1, so entry 0 is logged as 1.
void warn(uint32_t entry, const CStringW& what) {
    CStringW line(u"Client queue entry ");
    line.append(int32_t(entry + 1));
    CLogger::instance()->log(line + u": " + what, CLogger::LevelWarning);
}

// The template of the entry's client type, when it is a client; none (with a warning) else.
BaseNode* clientTemplate(const GClientConfig* config, const TemplateCollectionNode* templates,
                         uint32_t entry, CNameId type) {
    // A null result makes spawnClients clone no clients for the entry, so its record stays empty.
    if (config == nullptr) {
        warn(entry,
             u"the client type \"" + CStringW(type.toString().c_str()) + u"\" is not configured");
        return nullptr;
    }
    BaseNode* found = templates != nullptr ? templates->getTemplate(config->templateName) : nullptr;
    // A template that is missing or not of the client kind also yields null.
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

// Client colours run from 1 to 5; chooseColor's tally array is sized so these values index it
// directly.
constexpr int32_t kFirstClientColor = 1;
constexpr int32_t kLastClientColor = 5;

} // namespace

GArrivalQueue::GArrivalQueue(Level& level) : m_level(level) {}

GArrivalQueue::~GArrivalQueue() = default;

// The static empty array keeps the returned reference valid when there is neither a spawned queue
// nor a level config.
const CArray<GClientQueueEntry>& GArrivalQueue::entries() const {
    static const CArray<GClientQueueEntry> none;
    if (!m_queues.empty())
        return m_queues.back();
    const GLevelConfig* config = m_level.getLevelConfig();
    return config != nullptr ? config->clientsQueue : none;
}

void GArrivalQueue::spawnClients(CArray<GClientQueueEntry>& queue,
                                 TemplateCollectionNode* templates) {
    // push_back on a std::deque leaves the elements already in it where they are, so the &queued
    // pointers handed to earlier queues' clients stay valid.
    m_queues.push_back(queue);
    CArray<GClientQueueEntry>& entries = m_queues.back();
    // The records of any earlier queue are dropped; there is one fresh record per entry, index for
    // index.
    m_records.clear();
    for (uint32_t i = 0; i < entries.size(); ++i)
        m_records.append(SpawnRecord());
    for (uint32_t i = 0; i < entries.size(); ++i) {
        GClientQueueEntry& entry = entries[i];
        // An entry without clients keeps an empty record; placeClients then only marks it spawned
        // and arms the next one.
        if (entry.clients.size() == 0)
            continue;
        ObjectConfigurations* configs = m_level.getObjectConfigurations();
        GClientConfig* config =
            configs != nullptr ? configs->getClientConfig(entry.clientType) : nullptr;
        const BaseNode* made = clientTemplate(config, templates, i, entry.clientType);
        for (uint32_t j = 0; made != nullptr && j < entry.clients.size(); ++j) {
            GQueuedClient& queued = entry.clients[j];
            const CRefPointer<BaseNode> clone = made->clone(nullptr, nullptr);
            // The template passed the client kind check, so the cast result is used without a null
            // check.
            GClientNode* client = asGClientNode(clone.get());
            client->setName(clientName(i, j, entry.clients.size()));
            client->setVisible(true);
            // A clone of the collection gets its control template only when told.
            client->sendToChildren(CEventReceiver::RouteSelfThenChildren,
                                   *CRefPointer<CEvent>(new CEventNodeTemplatesChanged(templates)));
            client->OnPostSceneNodeInit(templates);
            const CRefPointer<GClientWishList> wishList = m_level.buildWishList(
                queued.orders ? queued.orders->orders : CArray<GClientOrder>());
            // config is non-null here, since made is only non-null when a config was found.
            if (queued.superPadHeartsFromType)
                queued.superPadHearts = config->superPadMinHearts;
            if (queued.superPadClicksFromType)
                queued.superPadClicks = config->superPadClicks;
            client->setClientData(config, &queued, wishList.get());
            // createdClients holds the strong reference until the client enters; clientNames at
            // index j matches client j.
            m_records[i].createdClients.append(CRefPointer<GClientNode>::share(client));
            m_records[i].clientNames.append(client->getName());
        }
    }
}

void GArrivalQueue::armFor(GClientNode* client, Arming arming) {
    // Records are indexed only up to the shorter of the records and the entries.
    if (m_level.getLevelConfig() == nullptr)
        return;
    const CArray<GClientQueueEntry>& entries = this->entries();
    for (uint32_t j = 0; j < m_records.size() && j < entries.size(); ++j) {
        SpawnRecord& record = m_records[j];
        // A record that has spawned, or already has a countdown of 0 or more, is armed at most
        // once.
        if (record.spawned || record.countdown >= 0 || !isEntryReady(j, client, arming))
            continue;
        // A negative time in the file would never count down.
        record.countdown = m_level.hasTutorial() || entries[j].time < 0 ? 0 : entries[j].time;
    }
}

// Expects record to index both the entries and, with no references and record > 0, m_records.
bool GArrivalQueue::isEntryReady(uint32_t record, GClientNode* client, Arming arming) const {
    const CArray<GClientQueueEntry>& entries = this->entries();
    const GClientQueueEntry& entry = entries[record];
    if (entry.referencedEntries.size() == 0)
        return arming.afterPrevious && (record == 0 || m_records[record - 1].spawned);
    // watchedClient 2 selects the second client of the referenced entry; any other value selects
    // the first.
    const uint32_t watched = entry.watchedClient == 2 ? 1 : 0;
    for (const int32_t reference : entry.referencedEntries) {
        // References come from the level's file; those before the first entry name none.
        if (reference < 1)
            continue;
        // References count from 1, so reference 3 reads record 2; a referenced entry that has not
        // spawned cannot ready this one.
        const uint32_t k = uint32_t(reference) - 1;
        if (k >= entries.size() || k >= m_records.size() || !m_records[k].spawned)
            continue;
        const CArray<GObjectRef<GClientNode>>& entered = m_records[k].enteredClients;
        // A watched client that never entered (for example index 1 of a one-client group) readies
        // the entry.
        if (watched >= entered.size())
            return true;
        const GClientNode* x = entered[watched].get();
        // A watched client that was forgotten or nulled counts as gone and readies the entry.
        if (x == nullptr || m_level.hasTutorial())
            return true;
        if (x != client)
            continue;
        // Only the watched client itself can ready the entry, and only through its wished resource
        // or requested item, by name or unmodified name.
        const CArray<CNameId>& actions = arming.endActions ? entry.endActions : entry.startActions;
        const GResourceConfig* resource =
            arming.currentItem ? client->getRequestedItem() : client->getWishedResource();
        if (resource != nullptr &&
            (contains(actions, resource->name) || contains(actions, resource->unmodifiedResource)))
            return true;
    }
    return false;
}

bool GArrivalQueue::spawnDue(uint32_t elapsedMs) {
    // pending turns true for any unspawned record, including one that was never armed.
    bool pending = false;
    for (uint32_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].spawned)
            continue;
        pending = true;
        if (m_records[i].countdown < 0)
            continue;
        m_records[i].countdown = countDown(m_records[i].countdown, elapsedMs);
        if (m_records[i].countdown >= 0)
            continue;
        const CArray<CRefPointer<GLocationNode>>& slots = m_level.getQueueSlots();
        // With two or more slots the clients are first pushed back, so the front slot is free if
        // any slot had a gap.
        if (slots.size() >= 2)
            shift(true);
        GLocationNode* front = slots.size() != 0 ? slots[0].get() : nullptr;
        // With no slot or an occupied front, the countdown stays at 0, so the record remains armed
        // and is tried again on a later tick.
        if (front == nullptr || front->hasClients()) {
            m_records[i].countdown = 0;
            continue;
        }
        // When no client entered, a forward shift brings back the clients the backward shift had
        // moved.
        if (!placeClients(front, i))
            shift(false);
    }
    return pending;
}

bool GArrivalQueue::placeClients(GLocationNode* front, uint32_t index) {
    BaseNode* characters = m_level.getCharacters();
    if (m_level.getLevelConfig() == nullptr || m_level.getObjectConfigurations() == nullptr ||
        characters == nullptr || front == nullptr || index >= m_records.size() ||
        m_records[index].spawned)
        return false;
    SpawnRecord& record = m_records[index];
    // Marked spawned before anything is armed, so armFor skips this record and the next entry's
    // "previous has come" check passes.
    record.spawned = true;
    if (record.createdClients.size() == 0) {
        // In a tutorial the tutorial arms entries itself, so an empty record arms nothing.
        if (!m_level.hasTutorial())
            arm();
        return false;
    }
    const CArray<GClientQueueEntry>& entries = this->entries();
    GClientNode* head = nullptr;
    GClientNode* last = nullptr;
    for (uint32_t i = 0; i < record.createdClients.size(); ++i) {
        GClientNode* client = record.createdClients[i].get();
        // Bound to the level only, for the check of its wishes; it starts when it enters.
        m_level.bindClient(*client, false);
        // A client that cannot be served never enters. It is appended for a moment so an entry
        // watching it sees it end its action, then set to null so it counts as gone, which keeps
        // enteredClients aligned with clientNames.
        if (!client->pruneUnservableWishes()) {
            record.enteredClients.append(client);
            armFor(client, {.endActions = true});
            record.enteredClients[record.enteredClients.size() - 1] = nullptr;
            continue;
        }
        client->setParent(characters);
        const bool configured = index < entries.size() && i < entries[index].clients.size();
        // Colour 0 (or a client beyond the configured list) lets chooseColor choose.
        client->setColor(chooseColor(configured ? entries[index].clients[i].color : 0));
        m_level.bindClient(*client, true);
        // The first that enters leads the group, also when an earlier one did not enter.
        if (head == nullptr) {
            client->moveToLocation(front);
            client->placeAtClientPoint(*front);
            head = client;
        } else {
            // Each later client follows the one before it, forming a chain from head.
            client->getNeighbourhood().deactivateAbilities();
            last->setFollower(client);
        }
        last = client;
        record.enteredClients.append(client);
    }
    if (head != nullptr)
        head->arrangeGroup();
    if (!m_level.hasTutorial() || head == nullptr)
        armFor(head, {.afterPrevious = true});
    if (head == nullptr)
        return false;
    // The arrival cue plays only when at least one client entered.
    m_level.playCue(nameOf("NewClient"), false);
    return true;
}

GClientNode* GArrivalQueue::slotClient(uint32_t slot) const {
    // slot must be below the number of queue slots; only the first client of a slot is returned.
    const CArray<GObjectRef<GCharacterNode>>& clients = m_level.getQueueSlots()[slot]->getClients();
    return clients.size() != 0 ? asGClientNode(clients[0].get()) : nullptr;
}

void GArrivalQueue::closeGaps() {
    const uint32_t slots = m_level.getQueueSlots().size();
    // At most one forward shift per call, made when an empty slot is followed by an occupied one.
    for (uint32_t i = 0; slots >= 2 && i + 1 < slots; ++i) {
        if (slotClient(i) == nullptr && slotClient(i + 1) != nullptr) {
            shift(false);
            return;
        }
    }
}

// A carried client takes its new slot but stays under the pointer; it returns there.
void GArrivalQueue::moveAlong(GClientNode& client, uint32_t slot) {
    GLocationNode& place = *m_level.getQueueSlots()[slot];
    client.moveToLocation(&place);
    if (m_level.isCarried(client))
        return;
    client.placeAtClientPoint(place);
    client.arrangeGroup();
}

void GArrivalQueue::shift(bool backward) {
    const uint32_t slots = m_level.getQueueSlots().size();
    if (!backward) {
        // A single pass from the front: each client whose slot ahead is empty steps one slot
        // forward.
        for (uint32_t i = 0; i + 1 < slots; ++i) {
            GClientNode* client = slotClient(i + 1);
            if (slotClient(i) != nullptr || client == nullptr)
                continue;
            moveAlong(*client, i);
        }
        return;
    }
    uint32_t gap = 0;
    // gap is the first empty slot. When every slot is full nothing moves, and a gap at 0 moves
    // nothing.
    while (gap < slots && slotClient(gap) != nullptr)
        ++gap;
    if (gap == slots)
        return;
    // Walks from the gap back to the front. For example, [A, B, empty, C] gives gap 2: B moves to
    // 2, then A to 1, leaving the front empty.
    for (uint32_t k = gap; k >= 1; --k) {
        GClientNode* client = slotClient(k - 1);
        if (slotClient(k) != nullptr || client == nullptr)
            continue;
        moveAlong(*client, k);
    }
}

int32_t GArrivalQueue::chooseColor(int32_t configured) const {
    if (configured >= kFirstClientColor && configured <= kLastClientColor)
        return configured;
    int32_t worn[kLastClientColor + 1] = {};
    const BaseNode* characters = m_level.getCharacters();
    // Counts how many characters wear each valid colour.
    for (uint32_t i = 0; characters != nullptr && i < characters->getChildCount(); ++i) {
        const GClientNode* client = asGClientNode(characters->getChild(i));
        if (client != nullptr && client->getColor() >= kFirstClientColor &&
            client->getColor() <= kLastClientColor)
            ++worn[client->getColor()];
    }
    const GLevelConfig* config = m_level.getLevelConfig();
    // Without a level config two colours are used.
    const int32_t count = config != nullptr ? config->colorsCount : 2;
    CArray<int32_t> fewest;
    // Keeps every colour tied for the fewest wearers. For example, with counts 2, 1, 1 over three
    // colours, colours 2 and 3 remain and one is drawn at random.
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

void GArrivalQueue::forget(const GClientNode* client) {
    // Only the first matching reference is cleared; an entry watching that place then treats its
    // client as gone.
    for (SpawnRecord& record : m_records) {
        for (GObjectRef<GClientNode>& entered : record.enteredClients) {
            if (entered.get() == client) {
                entered = nullptr;
                return;
            }
        }
    }
}

bool GArrivalQueue::boostWaiting(float hearts) {
    for (const CRefPointer<GLocationNode>& slot : m_level.getQueueSlots()) {
        // Each slot's clients and each of their followers get the hearts, except clients that are
        // leaving.
        for (const GObjectRef<GCharacterNode>& waiting : slot->getClients()) {
            for (GClientNode* client = asGClientNode(waiting.get()); client != nullptr;
                 client = client->getFollower()) {
                if (client->getClientState() == GClientNode::kStateLeaving)
                    continue;
                client->addHearts(hearts);
                client->getAnimations().playHappyMusic();
            }
        }
    }
    // The cue is kept so restoreMusic can tell when it has finished.
    m_queueBoxSound = m_level.playCue(nameOf("QueueBoxAction"), true);
    if (theGame != nullptr)
        theGame->duckMusic(false);
    return true;
}

void GArrivalQueue::restoreMusic() {
    // Until the stored cue's state reads 0 nothing changes. Then duckMusic(true) runs once and the
    // cue is dropped, so later ticks return at once.
    if (!m_queueBoxSound || m_queueBoxSound->getState() != 0)
        return;
    if (theGame != nullptr)
        theGame->duckMusic(true);
    m_queueBoxSound = nullptr;
}

void GArrivalQueue::restoreRecord(uint32_t index, bool spawned, int32_t countdown,
                                  CArray<CNameId> names) {
    // An index outside the records is ignored.
    if (index >= m_records.size())
        return;
    SpawnRecord& record = m_records[index];
    const CArray<GClientQueueEntry>& entries = this->entries();
    const uint32_t places = index < entries.size() ? entries[index].clients.size() : 0;
    record.spawned = spawned;
    record.countdown = countdown;
    record.clientNames = std::move(names);
    // Names beyond the entry's client count are dropped; for example, three names for a two-client
    // entry keep the first two.
    while (record.clientNames.size() > places)
        record.clientNames.eraseAt(record.clientNames.size() - 1);
    // One null place per kept name, so each entered client stays gone until relinkClient finds its
    // name.
    record.enteredClients = CArray<GObjectRef<GClientNode>>();
    for (uint32_t i = 0; i < record.clientNames.size(); ++i)
        record.enteredClients.append(nullptr);
}

void GArrivalQueue::relinkClient(GClientNode& client) {
    // An unnamed client matches no place.
    if (client.getName() == CNameId())
        return;
    for (SpawnRecord& record : m_records) {
        for (uint32_t j = 0; j < record.clientNames.size(); ++j) {
            if (record.clientNames[j] == client.getName()) {
                // Only the first place with a matching name is filled; enteredClients is grown
                // with nulls when it is shorter than that place's index.
                while (record.enteredClients.size() <= j)
                    record.enteredClients.append(nullptr);
                record.enteredClients[j] = &client;
                return;
            }
        }
    }
}
