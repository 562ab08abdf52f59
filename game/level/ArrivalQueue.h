#pragma once

#include <cstdint>
#include <deque>

#include "engine/audio/SoundCue.h"
#include "engine/core/Array.h"
#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "game/config/LevelConfig.h"
#include "game/level/ObjectLink.h"

class BaseNode;
class GClientNode;
class GClientWishList;
class GLocationNode;
class ObjectConfigurations;
class TemplateCollectionNode;

// The level's script of arriving clients: a record for each entry of its queue, armed when the
// entry is ready and counted down until its clients enter at the front slot; the clients move
// along the slots toward the front, wear the colours the fewest wear, and gain hearts from the
// queue box. While a tutorial holds the level, armed entries come at once and client events
// arm nothing.
class GArrivalQueue {
public:
    // What the queue needs of its level.
    class Level {
    public:
        virtual GLevelConfig* getLevelConfig() const = 0;
        virtual ObjectConfigurations* getObjectConfigurations() const = 0;
        // The slots of the queue, the first at its front.
        virtual const CArray<CRefPointer<GLocationNode>>& getQueueSlots() const = 0;
        // Where the clients that enter go; none in a level without it.
        virtual BaseNode* getCharacters() const = 0;
        virtual CRefPointer<GClientWishList>
        buildWishList(const CArray<GClientOrder>& orders) const = 0;
        // The client belongs to the level: to check its wishes only, or to play in it.
        virtual void bindClient(GClientNode& client, bool plays) = 0;
        // The player carries the client: it takes a new slot but stays under the pointer.
        virtual bool isCarried(const GClientNode& client) const = 0;
        virtual CRefPointer<SoundCue> playCue(CNameId name, bool exclusive) const = 0;
        // A tutorial holds the level: it arms the entries itself.
        virtual bool hasTutorial() const = 0;

    protected:
        ~Level() = default;
    };

    // What became of one entry of the queue: its clients are made before the day starts; once
    // armed it counts down (ms) and then enters the queue's front. The clients that entered
    // are held weakly (none where one did not enter or has left).
    struct SpawnRecord {
        bool spawned = false;
        // -1 while not armed; below 0 once due.
        int32_t countdown = -1;
        CArray<GObjectRef<GClientNode>> enteredClients;
        CArray<CRefPointer<GClientNode>> createdClients;
        CArray<CNameId> clientNames;
    };

    // What readies an entry of the queue.
    struct Arming {
        // An entry that watches no client comes after the previous one has come.
        bool afterPrevious = false;
        // The watched client ends one of the entry's actions, rather than beginning one.
        bool endActions = false;
        // The action is the client's requested item, rather than its current wish.
        bool currentItem = false;
    };

    // Made and ended where the client's class is known whole.
    explicit GArrivalQueue(Level& level);
    ~GArrivalQueue();

    // One record for each entry, with its clients made from the collection's template of their
    // type; an entry whose type or template cannot make clients stays empty, with a warning.
    // The queue keeps its own copy of the entries, which arms the records and which the clients
    // read their queued data from, so a queue of a tutorial may go before its clients do.
    void spawnClients(CArray<GClientQueueEntry>& entries, TemplateCollectionNode* templates);
    // Arms the first entries from the start.
    void arm() { armFor(nullptr, {.afterPrevious = true}); }
    // Arms every entry that is ready: after the previous one has come (when asked), or when
    // the client it watches begins (or ends) one of its actions with the client's current wish
    // (or requested item), has left or never came.
    void armFor(GClientNode* client, Arming arming);
    // The record's clients enter at the slot: the first that enters stands on it and leads
    // the others. False when none entered or the record cannot be placed.
    bool placeClients(GLocationNode* front, uint32_t record);
    // Forward: every client after a gap moves a slot toward the front. Backward: the clients
    // before the first gap move a slot back, freeing the front.
    void shift(bool backward);
    // The level's tick: the clients close the gaps ahead of them.
    void closeGaps();
    // The level's tick: counts the armed records down and lets the due ones in; true while one
    // has yet to come.
    bool spawnDue(uint32_t elapsedMs);
    // A configured colour 1 to 5 as it is; otherwise one of the level's colours that the fewest
    // clients wear, drawn among equals.
    int32_t chooseColor(int32_t configured) const;
    // The client's place in the records is empty from now on.
    void forget(const GClientNode* client);
    const CArray<SpawnRecord>& getRecords() const { return m_records; }
    // The entries of the records: the last queue spawned, else the level file's. Earlier ones
    // stay, as their clients may still be in the level.
    const CArray<GClientQueueEntry>& entries() const;
    // Every queued client and its group, but those leaving, gains the hearts; the queue box
    // plays while the music is lowered. True.
    bool boostWaiting(float hearts);
    // The level's tick: the music comes back once the queue box has played.
    void restoreMusic();

    // The saved level: a record as the file holds it. It keeps no more names than its entry
    // has clients, and no client has entered until one of those names is relinked.
    void restoreRecord(uint32_t record, bool spawned, int32_t countdown, CArray<CNameId> names);
    // A restored client takes the place its name has in the records.
    void relinkClient(GClientNode& client);

private:
    bool isEntryReady(uint32_t record, GClientNode* client, Arming arming) const;
    GClientNode* slotClient(uint32_t slot) const;
    void moveAlong(GClientNode& client, uint32_t slot);

    Level& m_level;
    std::deque<CArray<GClientQueueEntry>> m_queues;
    CArray<SpawnRecord> m_records;
    CRefPointer<SoundCue> m_queueBoxSound;
};
