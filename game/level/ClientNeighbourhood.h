#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/RefPointer.h"
#include "engine/scene/BaseNode.h"
#include "game/level/ObjectLink.h"

class GObjectNode;
class IClientNeighbour;
class TemplateCollectionNode;

// What neighbouring clients do to one another: talk that stops or saddens the listeners, street
// dancers that speed them up, place boosts and tecktoniks that send hearts, and blockers that
// cancel the abilities next to them. Neighbours are the clients at the other locations of the
// level's pair areas; the arrival effects work only at locations configured as "DancePad1".
//
// Each client owns one. Its abilities show on the client's children "Ability", "WaverAbility",
// "AbilityBlocker" and "CWalkAbility", any of which may be missing; its neighbours are weak
// links that read none once the other client is gone.
class GClientNeighbourhood {
public:
    explicit GClientNeighbourhood(IClientNeighbour& client) : m_client(client) {}

    // Binds the ability children and tells them the level's templates.
    void bindAbilities(TemplateCollectionNode* templates);

    // The talk starts once the client has waited its type's time at a location, unless it
    // talks already or a blocker stands next to it.
    void talkWhenDue();
    // Start: this client's talk reaches its neighbours (nothing while it is blocked); stop
    // withdraws it.
    void applyTalkActions(bool start);
    // A talking client falls silent and withdraws its talk.
    void stopTalking();
    // The arrival effects on a pad: blockers, place boosts, tecktonik and street dancers.
    void activateAbilities();
    void deactivateAbilities();
    // The client leaves its location: its abilities end, and a c-walk's sign goes out.
    void leaveLocation();
    // What the neighbours gave is forgotten at a new location.
    void clearGifts();
    // One of this client's orbiting "Hearts" flies to the target's heart icon; the caller adds
    // the hearts.
    void sendHearts(IClientNeighbour& target, float amount);

    bool isTalking() const { return m_talking; }
    float getTalkSecondsPerHeart() const { return m_talkSecondsPerHeart; }
    // The neighbour's factor on the serving progress; 1 without one.
    float getNeighbourServingMul() const { return m_neighbourServingMul; }
    void setNeighbourServingMul(float mul) { m_neighbourServingMul = mul; }
    uint32_t getStopperCount() const { return m_stoppers.size(); }
    uint32_t getAbilityBlockerCount() const { return m_abilityBlockers.size(); }
    uint32_t getHipHopSenderCount() const { return m_hipHopSenders.size(); }
    uint32_t getTecktonikSenderCount() const { return m_tecktonikSenders.size(); }
    BaseNode* getCloudEffect() const { return m_cloudEffect.get(); }

private:
    // A weak link on a neighbour.
    struct Link {
        GObjectRef<GObjectNode> object;
        IClientNeighbour* client;
        IClientNeighbour* get() const { return object ? client : nullptr; }
    };
    // A neighbour's value: its talk's seconds per heart or its serving factor.
    struct Valued {
        Link link;
        float value;
        IClientNeighbour* get() const { return link.get(); }
    };

    static Link linkTo(IClientNeighbour& client);
    bool isType(const char* name) const;
    bool standsAtDancePad() const;
    bool canStartTalk() const;
    void talkToNeighbours(bool start);
    void setAbilityState(BaseNode* node, const char* state);
    void showWaverAbility();
    void hideWaverAbility();
    void showAbilityBlocker();
    // Each neighbour is listed once; the largest value of the list applies.
    void addTalker(IClientNeighbour& talker, float secondsPerHeart);
    void removeTalker(IClientNeighbour& talker);
    // A cloud flies from the talker to this client, unless one is here already.
    void receiveCloudEffect(IClientNeighbour& talker);
    void addStreetDancer(IClientNeighbour& dancer, float multiplier);
    void removeStreetDancer(IClientNeighbour& dancer);
    // False when the sender was listed already. The location shows the indicator while the
    // list has senders.
    bool addSender(CArray<Link>& senders, IClientNeighbour& sender, const char* indicator);
    void removeSender(CArray<Link>& senders, IClientNeighbour& sender, const char* indicator);
    // True for the first blocker, which ends this client's abilities.
    bool addAbilityBlocker(IClientNeighbour& blocker);
    void removeAbilityBlocker(IClientNeighbour& blocker);
    void applyPlaceBoosts(const CArray<IClientNeighbour*>& neighbours);
    void applyTecktonik(const CArray<IClientNeighbour*>& neighbours);
    void applyStreetDancers(bool refreshOnly);
    void restartAbilitySpawners();

    IClientNeighbour& m_client;
    CRefPointer<BaseNode> m_abilityNode;
    CRefPointer<BaseNode> m_waverAbilityNode;
    CRefPointer<BaseNode> m_abilityBlockerNode;
    CRefPointer<BaseNode> m_cwalkAbilityNode;
    // Fed by the talk of neighbouring clients.
    bool m_talking = false;
    CArray<Link> m_stoppers;
    CArray<Valued> m_talkers;
    CArray<Valued> m_streetDancers;
    CArray<Link> m_abilityBlockers;
    CArray<Link> m_hipHopSenders;
    CArray<Link> m_tecktonikSenders;
    float m_talkSecondsPerHeart = 0;
    float m_neighbourServingMul = 1.0f;
    CRefPointer<BaseNode> m_cloudEffect;
};
