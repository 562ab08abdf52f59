#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "engine/scene/NodeClass.h"
#include "game/config/ClientConfig.h"
#include "game/config/ClientQueue.h"
#include "game/config/ClientWishList.h"
#include "game/config/ResourceConfig.h"
#include "game/level/CharacterNode.h"
#include "game/level/ClientAnimations.h"
#include "game/level/ClientLook.h"
#include "game/level/ClientNeighbourhood.h"
#include "game/level/ClientSavedState.h"
#include "game/level/ClientState.h"
#include "game/level/IClientNeighbour.h"
#include "game/level/IShownClient.h"
#include "game/level/ObjectLink.h"

class CEventControlClicked;
class CEventNodeChildrenStateStarted;
class GLocationNode;
class GStaffNode;
class TemplateCollectionNode;

// One customer of the club. It comes with a client type, the queue record it was spawned from
// and a wish tree: one group node per wave, leaves naming the resources it wants, closed by
// "CheckOut". It waits to be placed, is served at locations alone or with a staff member, asks
// for additional items, loses hearts while it waits and gains them when pleased, pays at the
// check-out and leaves, happy or angry.
//
// Its parts: its look (getLook: hearts, wish icons, action panel, tint) and its animations
// (getAnimations), what its neighbours do to it and it to them (getNeighbourhood), and its
// saved state (getSavedState). Each reads the client through a narrow face it implements.
//
// Its location, staff member, attendant and group members are weak links: they read none once
// the other object is gone. The level owns the client; the goodbye animation's end detaches it.
class GClientNode : public NodeClass<GClientNode, GCharacterNode>,
                    public IClientNeighbour,
                    public IShownClient {
public:
    static constexpr uint32_t kTypeId = 1148;
    static constexpr const char16_t* kTypeName = u"GClientNode";

    using State = GClientState::Value;
    using enum GClientState::Value;

    using ItemRequest = GClientSavedState::ItemRequest;

    GClientNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager);

    static const PropertyTable& classPropertyTable();
    static const EventMap& getEventMap();

    void cloneMembers(const BaseNode& source, SceneManager* sceneManager) override;
    // "StandAnimationsCount" only when it is not 0.
    void saveProperties(CProperties& properties) const override;
    void loadProperties(const CProperties& properties) override;
    void setLevel(GGameLevelScene* level) override;
    void setColor(int32_t color) override;
    void updateHoverState() override;
    bool OnChildrenStateFinished(CEventNodeChildrenStateFinished& event) override;
    // The saved level's client. Restored into a client made afresh from its template, after
    // the clients before it: a state or an index out of its table is refused.
    GClientSavedState getSavedState() const;
    void restoreSavedState(const GClientSavedState& saved);
    virtual bool OnChildrenStateStarted(CEventNodeChildrenStateStarted& event);
    virtual bool OnButtonPressed(CEventControlClicked& event);
    bool OnUpdate(uint32_t elapsedMs) override;

    // Set-up.

    // Binds the neighbourhood's ability children and clones the hearts, icons and (developer
    // mode) name label.
    void OnPostSceneNodeInit(TemplateCollectionNode* templates);
    // Hearts start at the type's InitialHearts.
    void setClientData(GClientConfig* config, const GQueuedClient* queued,
                       GClientWishList* wishList);
    // Null unlinks the whole chain of followers.
    void setFollower(GClientNode* follower);
    bool isFollowerOf(const GClientNode* client) const;
    // Where a pair drop puts it; while carried, where it would land.
    void setPairLocation(GLocationNode* location);
    GLocationNode* getPairLocation() const;
    // Each follower takes the wishes it shares with its head and stands beside its leader.
    void arrangeGroup();
    // Marks served every wish no location of the level offers; false when fewer than two
    // top-level wishes are left, the tree then emptied.
    bool pruneUnservableWishes();
    CArray<CNameId> getWishedResourceNames() const;
    // The head keeps only the wishes its whole group shares.
    void filterGroupWishes();
    // The player carries it, or the head of its group.
    bool isCarried() const;

    // States and wishes.

    void setState(State state);
    // Moves on to the first open wish; with none the client leaves.
    void nextWish();
    void moveToLocation(GLocationNode* location);
    // Starts the chosen wish with that resource (a choice of the action panel, button b).
    void startServing(CNameId resource, int32_t button);
    // A staff member or the hero is on the way to serve or to bring an item.
    void requestService(GCharacterNode* attendant);
    void onStaffArrived(GStaffNode* staff);
    GResourceConfig* getRequestedResource() const override;
    GResourceConfig* getRequestedItem() const override;
    GResourceConfig* getWishedResource() const;
    CNameId getWishedResourceName() const;
    bool canBeServedAt(const GLocationNode& location) const;
    bool isFinishingAnimation() const;
    void clearForcedAnimation();

    // Serving, hearts and payment.

    void beginService(bool force, float speed);
    bool checkItemRequest(int32_t progress, CNameId resource);
    void finishService(const GResourceConfig* resource, GClientWishList* leaf);
    // Ends the service that a speed-up item handed to the staff member.
    void finishServiceByStaff();
    void checkOut();
    // Marks served every wish before the check-out; at no hearts the wishes are dropped.
    void skipToCheckOut();
    // True when the client took the item.
    bool giveItem(GCharacterNode* giver, CNameId resource);
    void decreaseHearts(uint32_t elapsedMs, bool queueRates);
    void addHearts(float amount) override;
    bool hasRoomForHearts() const override { return m_hearts + 0.01f < float(m_maxHearts); }
    void updateItemRotation(uint32_t elapsedMs);

    // The heart icons show as many as it can hold.
    void setMaxHearts(int32_t count) override;

    // Place.

    void placeAtLocation();
    // A restored location takes the client back: linked and placed, nothing else happens.
    void linkRestoredLocation(GLocationNode& location);
    void placeAtClientPoint(const GLocationNode& location);

    State getClientState() const override { return m_clientState; }
    int32_t getClientStateTime() const override { return m_clientStateTime; }
    GLocationNode* getLocation() const override;
    GStaffNode* getStaff() const;
    GClientNode* getParentLinker() const { return m_parentLinker.get(); }
    GClientNode* getFollower() const { return m_follower.get(); }
    GCharacterNode* getComingAttendant() const { return m_comingAttendant.get(); }
    GClientConfig* getClientConfig() const override { return m_clientConfig.get(); }
    // The record it was spawned from; none for a client made without the queue.
    const GQueuedClient* getQueuedClient() const { return m_queuedClient; }
    GClientWishList* getWishList() const { return m_wishList.get(); }
    GClientWishList* getCurrentWish() const override { return m_currentWish; }
    // The chosen leaf of the current wish; none while none is chosen.
    GClientWishList* getChosenLeaf() const override;
    int32_t getCurrentOrderIndex() const { return m_currentOrderIndex; }
    const CArray<int32_t>& getOtherOptions() const override { return m_otherOptions; }
    const CArray<int32_t>& getGroupWishIndices() const override { return m_groupWishIndices; }
    const CArray<ItemRequest>& getItemRequests() const { return m_itemRequests; }
    int32_t getCurrentItemRequest() const { return m_currentItemRequest; }
    int32_t getVisitedLocationCount() const { return m_visitedLocationCount; }
    float getHearts() const override { return m_hearts; }
    int32_t getMaxHearts() const override { return m_maxHearts; }
    float getMoney() const { return m_money; }
    float getPendingHeartsBoost() const { return m_pendingHeartsBoost; }
    void setPendingHeartsBoost(float hearts) { m_pendingHeartsBoost = hearts; }
    int32_t getTotalStaffServeTime() const override { return m_totalStaffServeTime; }
    int32_t getTotalSelfServeTime() const override { return m_totalSelfServeTime; }
    float getServingSpeedMul() const { return m_servingSpeedMul; }
    bool isStaffCompleting() const { return m_staffCompletes; }
    // The player chooses on its action panel.
    bool isChoosing() const { return m_choiceMode; }
    int32_t getLifeTime() const override { return m_lifeTime; }
    int32_t getStandAnimationsCount() const { return m_standAnimationsCount; }
    void setStandAnimationsCount(int32_t count) { m_standAnimationsCount = count; }
    GClientNeighbourhood& getNeighbourhood() override { return m_neighbourhood; }
    GClientAnimations& getAnimations() override { return m_animations; }
    GClientLook& getLook() { return m_look; }
    const GClientLook& getLook() const { return m_look; }

protected:
    ~GClientNode() override = default;

private:
    // What its parts need of it.
    GObjectNode& getObject() override { return *this; }
    bool isLeaving() const override { return m_clientState == kStateLeaving; }
    CArray<IClientNeighbour*> getNeighbours() const override;
    const GLevelConfig* getLevelConfig() const override;
    void playCue(CNameId name, bool exclusive) const override;
    void onTalkChanged() override { m_look.updateWishIcons(false); }
    BaseNode* getHeartTarget(float hearts) const override;
    void catchHeart(const CRefPointer<BaseNode>& heart, BaseNode& icon, CVector2d launch) override;
    bool isFollower() const override { return bool(m_parentLinker); }
    bool isGroupedWithHead() const override;
    IShownClient* getShownFollower() const override { return getFollower(); }
    GResourceConfig* findResource(CNameId name) const override;

    GClientSavedState::QueuePlace queuePlace() const;
    void restoreValues(const GClientSavedState& saved);
    void restoreLinks(const GClientSavedState& saved);
    void linkRestoredLeader(GClientNode* leader);

    void pruneWishTree(GClientWishList& node);
    void releaseWishList();
    void leaveGroup();
    void buildItemRequests(const GResourceConfig& requested, const GClientWishList& leaf);
    void colorMatchBonus(GLocationNode& location);
    void snapHearts();
    void leaveAtNoHearts();
    void finishStaffPart();
    void tickServing(uint32_t elapsedMs);
    void tickWaiting(uint32_t elapsedMs);
    void tickPaused(uint32_t elapsedMs);
    bool deliverItem(CNameId resource, CArray<CNameId>& taken);
    CVector3d textPosition() const;
    // What the hero carries; nothing without a hero.
    CArray<CNameId> heroCarriedItems() const;
    bool isLocationHovered() const;

    State m_clientState = kStateNone;
    int32_t m_clientStateTime = 0;
    GObjectRef<GLocationNode> m_location;
    GObjectRef<GStaffNode> m_staff;
    int32_t m_visitedLocationCount = 0;
    GObjectRef<GClientNode> m_parentLinker;
    GObjectRef<GClientNode> m_follower;
    GObjectRef<GLocationNode> m_pairLocation;
    CArray<int32_t> m_groupWishIndices;
    CRefPointer<GClientConfig> m_clientConfig;
    // The level's configuration, which holds the record, outlives its clients.
    const GQueuedClient* m_queuedClient = nullptr;
    CRefPointer<GClientWishList> m_wishList;
    float m_money = 0;
    float m_hearts = 0;
    int32_t m_maxHearts = 5;
    float m_pendingHeartsBoost = 0;
    int32_t m_totalStaffServeTime = 0;
    int32_t m_totalSelfServeTime = 0;
    int32_t m_additionalStaffTime = 0;
    // A node of m_wishList.
    GClientWishList* m_currentWish = nullptr;
    int32_t m_currentOrderIndex = -1;
    CArray<int32_t> m_otherOptions;
    bool m_choiceMode = false;
    bool m_staffCompletes = false;
    GObjectRef<GCharacterNode> m_comingAttendant;
    CArray<ItemRequest> m_itemRequests;
    int32_t m_currentItemRequest = -1;
    int32_t m_rotationTimer = 0;
    bool m_requestAtStart = false;
    float m_servingSpeedMul = 1.0f;
    int32_t m_lifeTime = 0;
    int32_t m_standAnimationsCount = 0;
    GClientNeighbourhood m_neighbourhood{*this};
    GClientAnimations m_animations{*this};
    GClientLook m_look{*this};
};

// The node when it is a client, else none.
GClientNode* asGClientNode(BaseNode* node);
