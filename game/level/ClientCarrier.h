#pragma once

#include <cstdint>

#include "engine/audio/SoundCue.h"
#include "engine/core/Array.h"
#include "engine/core/ICursorControl.h"
#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "engine/core/Vector3d.h"

class BaseNode;
class CEngine;
class CEvent;
class CEventControlClicked;
class CEventInputMousePosition;
class GClientDragEvent;
class GClientNode;
class GDropTargetEvent;
class GHeroNode;
class GLocationNode;
class LocationStateEvent;
class GResourceConfig;

// The player's mouse on the play field: a waiting client is picked up with its group, carried
// under the pointer, previewed over single locations and pairs of neighbouring ones, and
// dropped on a location that offers what it wants, on two neighbouring locations at once, or
// in exchange for the client waiting there; a click elsewhere gives the hero work. It keeps
// where the pointer was last seen, since the engine reads the cursor only once a frame.
class GClientCarrier {
public:
    // What the carrier needs of its level.
    class Level {
    public:
        // Where the characters are; none in a level without it.
        virtual BaseNode* getCharacters() const = 0;
        virtual const CArray<CRefPointer<GLocationNode>>& getLocations() const = 0;
        // The location under the mouse; only locations of the play field can be a drop target.
        virtual GLocationNode* locationAt(const CEventInputMousePosition& event) const = 0;
        virtual bool isOnField(const GLocationNode& location) const = 0;
        // The window point in the level's frame, and the level's size in that frame.
        virtual CVector3d toLevel(int32_t x, int32_t y) const = 0;
        virtual const CVector3d& fieldSize() const = 0;
        virtual CEngine* fieldEngine() const = 0;
        // The level is the scene its manager shows.
        virtual bool isCurrentScene() const = 0;
        // The level's own drag and drop events go through the level, where a tutorial sees
        // them.
        virtual bool deliverOwn(CEvent& event) = 0;
        // Clients can be carried once the level has its configurations.
        virtual bool isConfigured() const = 0;
        virtual CRefPointer<SoundCue> playCue(CNameId name, bool exclusive) const = 0;
        virtual GHeroNode* getHero() const = 0;
        virtual bool serveClient(GClientNode& client, bool allowHero) = 0;
        virtual bool sendHeroToLocation(GLocationNode& location) = 0;
        // A client put on a location left a slot of the queue.
        virtual void onQueueLeft() = 0;
        virtual void offerMiniGame(GClientNode& client, GResourceConfig* resource) = 0;
        virtual void paySwapBonus(const CVector3d& position) = 0;

    protected:
        ~Level() = default;
    };

    // Two neighbouring locations and the rectangle that covers both, in the level's frame.
    struct PairArea {
        CRefPointer<GLocationNode> first;
        CRefPointer<GLocationNode> second;
        float minX;
        float minY;
        float maxX;
        float maxY;
    };

    // Made and ended where the client's and the location's classes are known whole.
    explicit GClientCarrier(Level& level);
    ~GClientCarrier();

    // Every mouse event the level receives is the pointer's place from then on.
    void notePointer(const CEventInputMousePosition& event);
    // The pointer in window pixels: where the last mouse event was, else the cursor's place.
    ICursorControl::Point pointer() const;
    // The pointer in the level's coordinates.
    CVector3d cursorPoint() const;
    // The mouse of a played level, after the tutorial's pre-receivers: a client's action panel
    // takes the press first, then the carrier's own pick-up, carry, drop and cancel.
    bool onMouse(int32_t mode, CEvent& event);
    // A click on a location or a client: a pick-up, a drop (dropping by click) or work for the
    // hero.
    bool onClick(CEventControlClicked& event);
    bool onClientDrag(GClientDragEvent& event);
    bool onDropTarget(GDropTargetEvent& event);
    // A location that is ready again may now take half of the carried pair.
    bool onLocationState(LocationStateEvent& event);
    // What a client does once put on a location. A client that starts by itself while a
    // mini-game is open over the level waits for it to close.
    void startClientAction(GLocationNode& location, GClientNode& client);
    // Back from a mini-game: the first client that waited for it acts.
    void actAfterMiniGame();
    void buildPairAreas();
    // The clients at the other location of every pair area that holds the client's location.
    CArray<GClientNode*> getNeighbourClients(const GClientNode& client) const;
    // The carried group's head, and the member the pointer took.
    GClientNode* getHeldClient() const { return m_heldClient.get(); }
    GClientNode* getGrabbedClient() const { return m_grabbedClient.get(); }
    const CArray<PairArea>& getPairAreas() const { return m_pairAreas; }
    int32_t getCurrentPairArea() const { return m_currentPairArea; }
    // A new day: nothing carried, nobody waiting to act.
    void reset();

private:
    static constexpr int32_t kNoCursor = -1000;

    bool onMouseLeftDown(const CEventInputMousePosition& event);
    bool onMouseMove(const CEventInputMousePosition& event);
    bool onMouseLeftUp(const CEventInputMousePosition& event);
    bool onMouseRightDown();
    bool deliverToActionPanel(int32_t mode, CEvent& event);
    bool deliverOwn(CEvent* event);
    // The client the level acts on when this one is hit: the head of its group.
    GClientNode* actingClient(GClientNode& hit) const;
    bool dragsViaClick() const;
    void serveAtOnce(GClientNode& client);
    void addPairArea(const char* first, const char* second);
    // The carried group's places over two neighbouring locations; false when it fits none.
    bool findPairPlacement(const CVector3d& point, GClientNode* (&members)[2],
                           GLocationNode* (&targets)[2]);
    bool previewPairPlacement(const CVector3d& point);
    // Marks the locations that can take the carried client and offer one of its wishes.
    void highlightDropTargets(bool on);
    // Marks the locations the carried group would land on; off ends every mark.
    void highlightChosenTargets(bool on);
    void placeSingle(GLocationNode& location, GClientNode& client);
    void placePair();
    bool swapWith(GLocationNode& location);
    void returnHeldClient();
    // The client stops being carried and can be hit again.
    void releaseHeldClient();

    Level& m_level;
    CRefPointer<GClientNode> m_heldClient;
    CRefPointer<GClientNode> m_grabbedClient;
    CVector3d m_dragOffset;
    // The pointer at the pick-up, until it first moves.
    int32_t m_lastCursorX = kNoCursor;
    int32_t m_lastCursorY = kNoCursor;
    CArray<PairArea> m_pairAreas;
    int32_t m_currentPairArea = -1;
    CArray<CRefPointer<GClientNode>> m_deferredClients;
    ICursorControl::Point m_pointer;
    bool m_pointerKnown = false;
};
