#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Array.h"
#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "engine/core/String.h"
#include "engine/core/Vector2d.h"
#include "engine/scene/NodeEvents.h"
#include "engine/ui/RangeProperty.h"
#include "game/effects/EffectNode.h"
#include "game/effects/SwarmTemplate.h"

// Hearts circling their node: a swarm of clones of the template ObjTemplateID, as many as drawn
// from ObjectsCountRange, spread round from a drawn start angle. It starts at the first drawing
// pass with a known template; hiding the node takes the swarm away at its next tick. The level
// takes single hearts out of it to fly them to a client. The class built on it keeps its orbits
// in its Object (which holds its node by reference in a member "node") and gives:
//
//     void spawnObjects(uint32_t count, float startAngle);  // count objects round from there
//     void moveObject(Object& object, float seconds);       // a tick's step
//     static float leadingVelocity(const Object& object);   // degrees a second along its way
//     void replaceDetached(const Object& object);           // after one was taken out
//     void cloneOrbits(const Derived& source);              // the settings of its orbits
//
// It saves its properties itself, in its own table's order, with the two shared ones among them.
template <typename Derived, typename Object>
class GHeartSwarmNode : public GEffectNode<Derived> {
public:
    static constexpr uint32_t kIntervalMs = 30;

    using GEffectNode<Derived>::GEffectNode;

    void loadProperties(const CProperties& properties) override {
        BaseNode::loadProperties(properties);
        if (properties.indexOf("ObjTemplateID") >= 0)
            setObjectTemplate(getPropertyNameId(properties.get("ObjTemplateID").get()));
        loadFiniteIfPresent(properties, "ObjectsCountRange", m_objectsCountRange);
    }
    void cloneMembers(const BaseNode& source, SceneManager* sceneManager) override {
        BaseNode::cloneMembers(source, sceneManager);
        if (!source.isKindOf(Derived::kTypeId))
            return;
        const auto& other = static_cast<const Derived&>(source);
        m_objectsCountRange = other.m_objectsCountRange;
        setObjectTemplate(other.getObjectTemplate());
        self().cloneOrbits(other);
    }
    // Both find the template again, the second in the collection the event brings; neither
    // handles the event.
    bool OnSceneManagerAttached(CEventNodeAttached&) override {
        m_template.find(m_template.getName(), *this);
        return false;
    }
    bool OnTemplatesChanged(CEventNodeTemplatesChanged& event) override {
        m_template.findIn(m_template.getName(), event.getCollection());
        return false;
    }
    bool OnUpdate(uint32_t elapsedMs) override {
        if (!this->isVisible()) {
            releaseSwarm();
            return false;
        }
        const float seconds = elapsedSeconds(elapsedMs);
        for (Object& object : m_objects)
            self().moveObject(object, seconds);
        return true;
    }

    // Objects spawned from now on are clones of the template of that name.
    void setObjectTemplate(CNameId name) { m_template.find(name, *this); }
    CNameId getObjectTemplate() const { return m_template.getName(); }
    // Adds count objects from a drawn start angle; nothing without a template.
    void spawnObjects(uint32_t count) {
        if (m_template.getNode() != nullptr && count != 0)
            self().spawnObjects(count, float(engineRandom().nextMwc() % 360));
    }
    // Takes the object nearest to x (the lower one on a tie) out of the swarm and hands it over
    // as a plain node (no longer internal, so that a node it is moved to lists it), still under
    // this node; none from an empty swarm. The velocity is the heart's along its way, times 10;
    // (0, 0) when there is none.
    CRefPointer<BaseNode> detachNearestObject(float x, CVector2d& velocity) {
        velocity = CVector2d();
        const int32_t index = nearestObjectIndex(x);
        if (index < 0)
            return nullptr;
        const Object object = std::move(m_objects[uint32_t(index)]);
        m_objects.eraseAtUnordered(uint32_t(index));
        const CVector3d at = object.node->getPosition();
        velocity =
            CVector2d(-at.y, at.x) * (Derived::leadingVelocity(object) * kDegreesToRadians * 10);
        object.node->setInternal(false);
        self().replaceDetached(object);
        return object.node;
    }

    const CArray<Object>& getObjects() const { return m_objects; }

protected:
    ~GHeartSwarmNode() override = default;

    // The shared properties, each saved by the class where its own table puts it.
    void saveObjectTemplate(CProperties& properties) const {
        if (getObjectTemplate() != CNameId())
            properties.addStringW("ObjTemplateID",
                                  CStringW(getObjectTemplate().toString().c_str()));
    }
    void saveObjectsCountRange(CProperties& properties) const {
        saveVector2d(properties, "ObjectsCountRange", m_objectsCountRange, CVector2d());
    }

    // A new swarm; idle without a template.
    bool OnStart() override {
        if (m_template.getNode() == nullptr)
            return false;
        releaseSwarm();
        spawnObjects(GSwarmTemplate::drawCount(m_objectsCountRange));
        return true;
    }

    GSwarmTemplate m_template;
    CArray<Object> m_objects;
    CVector2d m_objectsCountRange;

private:
    Derived& self() { return static_cast<Derived&>(*this); }

    // Takes every object out of this node and forgets them.
    void releaseSwarm() {
        const CArray<Object> gone = std::move(m_objects);
        m_objects.clear();
        for (const Object& object : gone) {
            if (object.node->getParent() == this)
                object.node->setParent(nullptr);
        }
    }

    int32_t nearestObjectIndex(float x) const {
        int32_t nearest = -1;
        float nearestDistance = 0;
        for (uint32_t i = 0; i < m_objects.size(); ++i) {
            const float distance = std::fabs(m_objects[i].node->getPosition().x - x);
            if (nearest < 0 || distance < nearestDistance) {
                nearest = int32_t(i);
                nearestDistance = distance;
            }
        }
        return nearest;
    }
};
