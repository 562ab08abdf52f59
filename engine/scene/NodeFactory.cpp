/*
 * Keeps two name-keyed tables of creator functions, one for node types and one for state action
 * types, and builds an object by looking its type name up in the matching table. The constructor
 * fills both tables with the engine's own types before anyone else can register. The create calls
 * return an empty pointer for an unknown name.
 */
#include "engine/scene/NodeFactory.h"

#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NineGridSpriteNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SetProps.h"
#include "engine/scene/SetStates.h"
#include "engine/scene/SpriteNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/scene/TextNode.h"

// The engine's node types of this library; the controls and the particle nodes are registered
// by the library that holds them.
CNodeFactory::CNodeFactory() {
    registerNodeType(u"BaseNode", &createNodeOf<BaseNode>);
    registerNodeType(u"TemplateCollectionNode", &createNodeOf<TemplateCollectionNode>);
    registerNodeType(u"SpriteNode", &createNodeOf<SpriteNode>);
    registerNodeType(u"NineGridSpriteNode", &createNodeOf<NineGridSpriteNode>);
    registerNodeType(u"TextNode", &createNodeOf<TextNode>);
    registerNodeType(u"ControlNode", &createNodeOf<ControlNode>);
    registerNodeType(u"SceneNode", &createNodeOf<SceneNode>);
    registerActionType(u"KeyFrame", &createActionOf<KeyFrame>);
    registerActionType(u"SetProps", &createActionOf<SetProps>);
    registerActionType(u"SetStates", &createActionOf<SetStates>);
}

// A null creator is dropped here, so a lookup never finds an entry it cannot call.
void CNodeFactory::registerNodeType(const CStringW& typeName, NodeCreator creator) {
    if (creator != nullptr)
        m_nodeTypes.insert(typeName, creator);
}

void CNodeFactory::registerActionType(const CStringW& actionName, ActionCreator creator) {
    if (creator != nullptr)
        m_actionTypes.insert(actionName, creator);
}

// The creator gives a node with no parent and no scene manager (createNodeOf passes nulls), so the
// caller must attach it before it takes part in a scene.
CRefPointer<BaseNode> CNodeFactory::createNode(const CStringW& typeName,
                                               const CContentKey& key) const {
    const auto found = m_nodeTypes.find(typeName);
    return found != m_nodeTypes.end() ? found->value(key) : CRefPointer<BaseNode>();
}

CRefPointer<Base> CNodeFactory::createAction(const CStringW& actionName) const {
    const auto found = m_actionTypes.find(actionName);
    return found != m_actionTypes.end() ? found->value() : CRefPointer<Base>();
}

// The order follows the map's own iteration over its keys.
CArray<CStringW> CNodeFactory::nodeTypeNames() const {
    CArray<CStringW> names;
    for (const auto& entry : m_nodeTypes)
        names.append(entry.key);
    return names;
}
