#pragma once

#include <cstdint>

#include "engine/audio/SoundCue.h"
#include "engine/core/Array.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/NameId.h"
#include "engine/core/Random.h"
#include "engine/core/RefPointer.h"
#include "engine/core/ScheduledObject.h"
#include "engine/core/String.h"
#include "engine/core/Vector2d.h"
#include "engine/core/Vector3d.h"
#include "engine/platform/InputEvents.h"
#include "engine/scene/NodeClass.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/VertexTypes.h"
#include "game/config/Award.h"
#include "game/config/LevelConfig.h"
#include "game/config/MoneyComponent.h"
#include "game/config/ObjectConfigurations.h"
#include "game/level/ArrivalQueue.h"
#include "game/level/ClientCarrier.h"
#include "game/level/MiniGameDirector.h"
#include "game/level/MoneyLedger.h"
#include "game/level/ObjectLink.h"
#include "game/level/WalkGrid.h"
#include "game/level/WalkGridEditor.h"

class CEventControlClicked;
class CEventSceneSwitchFinished;
class CEventSceneSwitchStarted;
class GClientDragEvent;
class GClientLeaveEvent;
class GClientNode;
class GClientSpeedUpEvent;
class GClientStateEvent;
class GDropTargetEvent;
class GHeroNode;
class LocationStateEvent;
class GLocationNode;
class GMagnetMovableNode;
class GPauseGenerationEvent;
class GStaffNode;
class StaffEvent;
class IRenderDriver;
class TemplateCollectionNode;
class UpgradeCatalog;

// Whether the level is played, or the shop only shows it (its tick then does nothing).
enum class LevelMode : int32_t { Played, Shown };

// The play field of one level: the root of the level's scene file, shown by the gameplay screen
// and the shop. It binds the named children of its file, gives its locations their upgrades,
// colours and places, runs the level clock every 20 ms on the clock of the scene that shows it,
// closes the level when its time is up and reports when it is over. It keeps the level's money
// in six components, counted up on display toward what was earned, and the level's
// configuration, the object configuration its objects share and the walk grid on which its
// characters find their paths.
//
// Events for the screen around it travel to its parent: the level-closed event (4098) and the
// delayed ones at once, the others queued with the scene manager.
class GGameLevelScene : public NodeClass<GGameLevelScene, SceneNode>,
                        public CScheduledObject,
                        private GArrivalQueue::Level,
                        private GClientCarrier::Level {
public:
    static constexpr uint32_t kTypeId = 1141;
    static constexpr const char16_t* kTypeName = u"GGameLevelScene";
    static constexpr uint32_t kTickMs = 20;
    // 0 neutral, 1 to 5 the client colours.
    static constexpr int32_t kColorCount = 6;

    // Reads the mini-games' configurations again, through the file system of the key's
    // content manager; without one they stay as they are.
    GGameLevelScene(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager);

    // Copies only whether the missing parts of its file were reported, so that loading a level
    // and handing out its copies reports them once.
    void cloneMembers(const BaseNode& source, SceneManager* sceneManager) override;
    // The clients' and staff's events; see GameLevelSceneEvents.cpp.
    static const EventMap& getEventMap();

    // Binds the named children; see the binding in GameLevelSceneSetUp.cpp.
    void OnLoaded() override;
    void focusDefaultChild() override {}

    // Each keeps a reference to the new record and drops the one it had.
    void setLevelConfig(GLevelConfig* config);
    void setObjectConfigurations(ObjectConfigurations* configs);
    GLevelConfig* getLevelConfig() const override { return m_levelConfig.get(); }
    ObjectConfigurations* getObjectConfigurations() const override { return m_objectConfigs.get(); }

    // Sets the default grid, then reads folder + "wgrid.bin" (the folder ends in "/") through
    // the file system of the content manager that loaded the level. False when the file does
    // not open, or is refused; the default grid then stays.
    bool loadWalkGrid(const CStringW& folder);
    // Writes "assets/levels/setting<SettingIndex>/wgrid.bin" below the folder the program
    // started in (contentBasePath), whose "assets" the content mounts: into a new file first,
    // which then replaces the old one, so that a failure never leaves half a grid. A failure
    // is logged and answers false.
    bool saveWalkGrid();
    WalkGrid& getWalkGrid() { return m_walkGrid; }

    // Play.

    // Also moves the tick onto the clock of the scene that shows the level.
    void setMode(LevelMode mode);
    LevelMode getMode() const { return m_mode; }
    // Back to the start of the day, keeping the upgrades. False marks a restart, after which
    // the gameplay screen shows no briefing. A credit still waiting is paid after the reset.
    void reset(bool fresh);
    // Stops the day's clock and closing; credits and the money display go on.
    void setClientGenerationPaused(bool paused) { m_paused = paused; }
    // Also while a mini-game is open over the level: the day and its clients wait for it.
    bool isPaused() const { return m_paused || m_miniGames.isOpen(); }
    bool OnUpdate(uint32_t elapsedMs) override;
    // Delivers the event to the parent once the delay has passed (in the first tick for 0 or
    // less). False, keeping the first delay, when the same event waits already.
    bool postEventDelayed(CEvent& event, int32_t delayMs);

    bool isClosed() const { return m_day.closed; }
    // Nobody is left to serve, nothing to clean and the hero carries no garbage away: a closed
    // day may end.
    bool isEmpty() const;
    bool isFinishedPosted() const { return m_finishedPosted; }
    // The screen ended the level, perhaps before the day was over: from now on it counts as
    // finished and posts no finished event of its own, until the next reset.
    void onLevelFinished() { m_finishedPosted = true; }
    bool isRestarted() const { return m_restarted; }
    int32_t getElapsedMs() const { return m_day.elapsedMs; }
    int32_t getClosingClockMs() const { return m_closingClockMs; }
    int32_t getServedClients() const { return m_day.servedClients; }
    int32_t getLostClients() const { return m_day.lostClients; }
    float getHeartsTotal() const { return m_day.heartsTotal; }
    // The day's own values, as a saved level keeps them.
    struct Day {
        bool closed = false;
        int32_t servedClients = 0;
        int32_t lostClients = 0;
        float heartsTotal = 0;
        int32_t elapsedMs = 0;
    };
    const Day& getDay() const { return m_day; }
    void restoreDay(const Day& day) { m_day = day; }

    // Set-up from the shop's purchases.

    // Locations, staff, then the environment.
    void applyUpgrades(const UpgradeCatalog* catalog, bool preview);
    // Each location takes its slot's current upgrade as template and configuration (hidden and
    // disabled without one) and its colour from the level's location types. While the level
    // is played, the third drinks machine and the third sandwich machine take over the places
    // of their older ones.
    void applyLocationUpgrades(const UpgradeCatalog* catalog);
    // The current upgrades of the slots "Up1" to "Up6" name states of the background's children.
    void applyEnvironmentUpgrades(const UpgradeCatalog* catalog);
    // The bought dance pads take the middle places of the layout for their number, and the walk
    // grid is stamped again with the regions of every location.
    void layoutDancePads();
    // The hero from the slot "Hero", the masseur and the fitness trainer from theirs (the shop's
    // preview shows a slot's next upgrade while it has none); without a catalogue those that
    // the level's configuration names. Each replaces the one there was, and all take their
    // templates.
    void setupStaff(const UpgradeCatalog* catalog, bool preview);
    // The empty name is "Hero1". A missing configuration or template, or one of another kind,
    // makes none; the old one is gone all the same.
    void createHero(CNameId name);
    // Only at a place that no client takes.
    void createMasseur(CNameId name);
    void createFitnessTrainer(CNameId name);
    GHeroNode* getHero() const override;
    const CArray<GObjectRef<GStaffNode>>& getStaff() const { return m_staff; }

    // Work for the hero and the staff.

    // A client waiting for service goes to the first staff member that can serve it there;
    // otherwise, when allowed, the hero fetches the item it wants or comes to its location.
    // False when nobody is sent.
    bool serveClient(GClientNode& client, bool allowHero) override;
    // The hero's task at the location by what the location is: recharge, fetch, serve the
    // client nearest to the pointer, or deliver. False when there is nothing to do there.
    bool sendHeroToLocation(GLocationNode& location) override;

    // Money.

    // The level's money: its six components, delayed credits, rank and chain bonus.
    GMoneyLedger& getMoneyLedger() { return m_ledger; }
    const GMoneyLedger& getMoneyLedger() const { return m_ledger; }
    // Progress toward an award; one it earns is told to the screen (4107).
    void reportAward(GAward award, int32_t progress);

    // Queries of the level's objects.

    // The client colours; any other index gives one of the six at random.
    static CColor getColorValue(int32_t color);
    const CArray<CRefPointer<GLocationNode>>& getLocations() const override { return m_locations; }
    // The first location that offers the resource.
    GLocationNode* findLocationOffering(const GResourceConfig& resource) const;
    // The first location whose configuration provides the resource, when the resource it is
    // made from is offered somewhere.
    GLocationNode* findLocationProducing(const GResourceConfig& resource) const;
    // The character of that name among the level's characters, when it is a client.
    GClientNode* findClient(CNameId name) const;
    // The hero when it has that name, else the first staff member with it.
    GStaffNode* findStaff(CNameId name) const;
    // The appear locations of that name, or all for the empty name.
    CArray<GLocationNode*> getAppearLocations(CNameId name) const;
    const CArray<CRefPointer<GLocationNode>>& getQueueSlots() const override {
        return m_queueSlots;
    }
    BaseNode* getBackground() const { return m_background.get(); }
    // The node the characters are children of; none in a level without one.
    BaseNode* getCharacters() const override { return m_charactersNode.get(); }
    BaseNode* getEffectsHolder() const { return m_effectsHolder.get(); }
    // Plays through the engine's sound player; none without one.
    CRefPointer<SoundCue> playCue(CNameId name, bool exclusive) const override;
    CRandom& getRandom() const { return *m_random; }

    // The queue of arriving clients (ArrivalQueue.h).
    GArrivalQueue& getArrivalQueue() { return m_arrivals; }
    const GArrivalQueue& getArrivalQueue() const { return m_arrivals; }
    // A running tutorial holds the level: clients lose no hearts, no mini-game opens and the
    // arrival queue lets in only what the tutorial arms. Its script stands for it; the level
    // keeps it alive meanwhile, never reading it. A tutorial without a script holds nothing.
    void holdForTutorial(CRefCounted* script);
    // The tutorial of the script lets the level go; a hold another took since stays.
    void releaseTutorial(const CRefCounted* script);
    // The running tutorial lets the level go: the day runs on by itself.
    void releaseTutorial() { m_tutorial.reset(); }
    bool hasTutorial() const override { return bool(m_tutorial); }
    // The saddest client at a location (drawn among equals) gains the hearts; one of the
    // location's orbiting hearts flies to its heart icon. False when no client has room.
    bool giveBoomboxHeart(GLocationNode* location, float hearts);
    // The queue's clients and the saddest client gain the hearts. True.
    bool queueBoxAction(GLocationNode* location, float hearts);
    // A heart taken out of an orbiting swarm flies on a magnet in the effects holder to the
    // client's heart icon, launched with the velocity; the client's icons keep their look until
    // it arrives. None without a heart or an effects holder.
    GMagnetMovableNode* flyHeart(const CRefPointer<BaseNode>& heart, GClientNode& client,
                                 BaseNode& icon, CVector2d launch);
    // Objects bought in the shop, introduced one by one at the start; a masseur and its table
    // count as one, the masseur.
    void queueNewlyOpened(CNameId name);
    // The first and off the list; the empty name when none is left.
    CNameId popQueuedLocation();

    // The player's mouse (GameLevelSceneInput.cpp): while the level is played it reads the
    // mouse before its children and its carrier (ClientCarrier.h) picks up, carries and drops
    // the clients.

    bool sendToChildren(int32_t mode, CEvent& event) override;
    // A click on a location or a client, for the carrier while the level is played and the
    // walk-grid editor is off.
    bool OnButtonPressed(CEventControlClicked& event);
    GClientCarrier& getCarrier() { return m_carrier; }
    const GClientCarrier& getCarrier() const { return m_carrier; }
    bool OnSceneSwitch(CEventSceneSwitchStarted& event);
    // Back from a mini-game: its client gets its hearts, then the clients that arrived
    // meanwhile act.
    bool OnSceneSwitchDone(CEventSceneSwitchFinished& event);
    // Draws, opens and rewards the level's mini-games.
    GMiniGameDirector& getMiniGames() { return m_miniGames; }
    const GMiniGameDirector& getMiniGames() const { return m_miniGames; }
    // The level is the scene its manager shows.
    bool isCurrentScene() const override;

    // The wish list of a client that comes with these orders: under the root one group per
    // wave of the orders' resources, waves in ascending order, one leaf per order with its
    // enabled items, then the leaf "CheckOut". Orders of resources without a configuration are
    // left out; without any other the root stays empty. The caller owns the one reference.
    CRefPointer<GClientWishList> buildWishList(const CArray<GClientOrder>& orders) const override;

    // The walk-grid editor of the developer mode (WalkGridEditor.h), which the level hands its
    // keys, mouse and drawing. While it is on, the mouse picks no client up and gives the hero
    // no work.

    bool OnKeyUp(CEventInputKeyUp& event) override;
    GWalkGridEditor& getEditor() { return m_editor; }
    // With the editor on, the level is one more entry, which draws the overlays over the rest.
    void collectDrawables(RenderList& list) override;
    void render(IRenderDriver* driver, const CRect* clip) override;
    // The screen point in the level's frame.
    CVector3d toLevel(int32_t x, int32_t y) const override;
    // The location under the mouse.
    GLocationNode* locationAt(const CEventInputMousePosition& event) const override;

protected:
    ~GGameLevelScene() override = default;

private:
    void bindClient(GClientNode& client, bool plays) override;
    bool isCarried(const GClientNode& client) const override;
    bool isOnField(const GLocationNode& location) const override;
    const CVector3d& fieldSize() const override { return getBounds(); }
    CEngine* fieldEngine() const override;
    bool deliverOwn(CEvent& event) override;
    bool isConfigured() const override { return bool(m_objectConfigs); }
    void onQueueLeft() override { m_arrivals.shift(false); }
    void offerMiniGame(GClientNode& client, GResourceConfig* resource) override;
    void paySwapBonus(const CVector3d& position) override;
    // The level's hooks of the carrier's events.
    bool onClientDrag(GClientDragEvent& event);
    bool onDropTarget(GDropTargetEvent& event);
    bool onLocationState(LocationStateEvent& event);

    struct DelayedEvent {
        CRefPointer<CEvent> event;
        int32_t remainingMs;
    };

    bool onPauseGeneration(GPauseGenerationEvent& event);
    bool onClientState(GClientStateEvent& event);
    bool onClientSpeedUp(GClientSpeedUpEvent& event);
    bool onClientLeave(GClientLeaveEvent& event);
    bool onStaffEvent(StaffEvent& event);
    // Served when it leaves with hearts, else lost.
    void countLeavingClient(const GClientNode& client);

    // A staff member of a kind from its configuration and template, named and placed.
    GStaffNode* hireStaff(CNameId name, uint32_t kind, const char* nodeName);
    // Out of the level, no location keeping a link to it.
    void dismiss(GStaffNode* member);

    void bindAppearLocations(BaseNode* holder);
    void bindLocations(BaseNode* holder);
    void reportMissingParts();
    void moveTickToSceneClock();
    void deliverDelayedEvents(uint32_t elapsedMs);
    // The day's clock; true when the level may finish in this tick.
    bool runDay(uint32_t elapsedMs);
    void close();
    uint32_t realTimeMs() const;
    void flyBoomboxHeart(GLocationNode* location, GClientNode& client, float hearts);

    LevelMode m_mode = LevelMode::Played;
    bool m_paused = false;
    bool m_finishedPosted = false;
    bool m_restarted = false;
    bool m_missingPartsReported = false;
    Day m_day;
    GMoneyLedger m_ledger{*this};
    // Once no client waits to come, the rest of the day passes on this clock too, 100 times as
    // fast.
    int32_t m_closingClockMs = 0;
    WalkGrid m_walkGrid;
    CRefPointer<CRandom> m_random;
    CRefPointer<GLevelConfig> m_levelConfig;
    CRefPointer<ObjectConfigurations> m_objectConfigs;

    // The named children, held so that one that leaves the tree cannot leave them dangling.
    CArray<CRefPointer<GLocationNode>> m_queueSlots;
    CArray<CRefPointer<GLocationNode>> m_masseurPlaces;
    CRefPointer<GLocationNode> m_fitnessPlace;
    CRefPointer<GLocationNode> m_heroPlace;
    CRefPointer<BaseNode> m_appearLocations;
    CRefPointer<BaseNode> m_charactersNode;
    CRefPointer<BaseNode> m_locationsNode;
    CArray<CRefPointer<GLocationNode>> m_locations;
    CRefPointer<BaseNode> m_background;
    CRefPointer<BaseNode> m_sandwichArt;
    CRefPointer<BaseNode> m_envUpgradeButtons;
    CRefPointer<BaseNode> m_effectsHolder;

    CArray<DelayedEvent> m_delayedEvents;
    // Links only: the characters belong to "CharactersNode".
    GObjectRef<GHeroNode> m_hero;
    CArray<GObjectRef<GStaffNode>> m_staff;

    CRefPointer<CRefCounted> m_tutorial;
    GArrivalQueue m_arrivals{*this};
    CArray<CNameId> m_newlyOpened;

    GClientCarrier m_carrier{*this};
    GMiniGameDirector m_miniGames{*this};

    GWalkGridEditor m_editor{*this};
};
