#pragma once

#include <cstdint>

#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "engine/core/Vector2d.h"
#include "engine/scene/BaseNode.h"

class TemplateCollectionNode;

// What the orbiting hearts share: the template their objects are cloned from, found by name in
// a template collection, and the size of a swarm.
class GSwarmTemplate {
public:
    // A range in a scene file could ask for millions of clones.
    static constexpr uint32_t kMaxObjects = 256;

    // Stores the name and finds it in the collection of the owner's scene manager; none when
    // either is missing.
    void find(CNameId name, const BaseNode& owner);
    // Stores the name and finds it in that collection (none for none).
    void findIn(CNameId name, const TemplateCollectionNode* collection);
    CNameId getName() const { return m_name; }
    BaseNode* getNode() const { return m_node.get(); }

    // An object: a visible clone of the template under the owner, not written with the scene.
    CRefPointer<BaseNode> cloneUnder(BaseNode& owner) const;

    // A count drawn between the range's ends (truncated, either may be the larger, both
    // included); a negative one is 0.
    static uint32_t drawCount(CVector2d range);
    // The count held at kMaxObjects; the first time a node is held back it says so in the log.
    uint32_t capped(uint32_t count, const BaseNode& owner);

private:
    CNameId m_name;
    CRefPointer<BaseNode> m_node;
    bool m_warned = false;
};
