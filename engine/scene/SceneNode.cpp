/*
 * Gives a scene root its part in scene changes by checking each request to open a scene, go back
 * or show a message box and handing it to the scene manager the node belongs to, which runs the
 * transition. Back navigation picks its target here with findOnChain along the previous-scene
 * links before the manager sees it. A state finished by the scene's children that the control
 * leaves unhandled goes up towards the manager as the transition step. stopChildrenState and
 * finishPendingClicks let a transition be cut short or a leaving scene's clicks be sent first.
 */
#include "engine/scene/SceneNode.h"

#include "engine/io/ContentManager.h"
#include "engine/scene/SceneManager.h"

namespace {

// A click's handler may change the tree: each node is held while it is visited. The scenes of
// a manager inside the scene (a level in its screen) come and go on their own.
void finishClicksUnder(BaseNode& node) {
    if (node.isKindOf(SceneManager::kTypeId))
        return;
    const CRefPointer<BaseNode> held = CRefPointer<BaseNode>::share(&node);
    if (ControlNode* control = asControlNode(&node)) {
        control->finishPendingClick();
        // The template's copy is searched as well, since its controls are not among the node's own
        // children.
        if (ControlNode* root = control->getTemplateRoot())
            finishClicksUnder(*root);
    }
    // The child count is read again on every pass, so children a click handler adds or removes are
    // followed as they stand.
    for (uint32_t i = 0; i < node.getChildCount(); ++i)
        finishClicksUnder(*node.getChild(i));
}

} // namespace

SceneNode::SceneNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {}

void SceneNode::setPreviousScene(SceneNode* scene) {
    if (scene != m_previousScene.get())
        m_previousScene = CRefPointer<SceneNode>::share(scene);
}

void SceneNode::finishPendingClicks() {
    finishClicksUnder(*this);
}

void SceneNode::stopChildrenState(CNameId name) {
    // Held so that a reported stop whose handler closes the scene cannot destroy it while its
    // children are still being walked.
    const CRefPointer<SceneNode> self = CRefPointer<SceneNode>::share(this);
    if (ControlNode* root = getTemplateRoot()) {
        for (uint32_t i = 0; i < root->getChildCount(); ++i)
            root->getChild(i)->stopState(name, true);
    }
    for (uint32_t i = 0; i < getChildCount(); ++i)
        getChild(i)->stopState(name, true);
}

bool SceneNode::OnChildrenStateFinished(CEventNodeChildrenStateFinished& event) {
    return ControlNode::OnChildrenStateFinished(event) || sendToParent(RouteSelfThenParents, event);
}

bool SceneNode::openScene(SceneNode* scene, bool keepVisible, CNameId leaveState,
                          CNameId enterState) {
    SceneManager* manager = getSceneManager();
    if (scene == nullptr || manager == nullptr || manager->isLeaving(this))
        return false;
    // The switch leaves the manager's current scene, which need not be this scene.
    return manager->switchScene(manager->getCurrentScene(), scene, leaveState, enterState,
                                keepVisible);
}

SceneNode* SceneNode::openSceneFile(const CStringW& fileName, bool keepVisible, CNameId leaveState,
                                    CNameId enterState) {
    CContentManager* content = getContentManager();
    const SceneManager* manager = getSceneManager();
    if (fileName.isEmpty() || content == nullptr || manager == nullptr || manager->isLeaving(this))
        return nullptr;
    const CRefPointer<CContent> loaded = content->load(contentType("snod"), fileName, true);
    if (!loaded)
        return nullptr;
    BaseNode* node = static_cast<BaseNode*>(loaded.get());
    if (!node->isKindOf(kTypeId))
        return nullptr;
    auto* scene = static_cast<SceneNode*>(node);
    return openScene(scene, keepVisible, leaveState, enterState) ? scene : nullptr;
}

bool SceneNode::navigateBack(int32_t steps, CNameId leaveState, CNameId enterState) {
    SceneManager* manager = getSceneManager();
    if (manager == nullptr)
        return false;
    int32_t left = steps;
    // The predicate tests left before lowering it: steps 0 (or less) gives the previous scene,
    // steps 2 skips two and gives the third on the chain; a chain too short gives none, passed on
    // as is.
    SceneNode* target = findOnChain(m_previousScene.get(), [&](SceneNode*) { return left-- <= 0; });
    return manager->navigateBack(this, target, leaveState, enterState);
}

bool SceneNode::navigateBackToType(uint32_t typeId, CNameId leaveState, CNameId enterState) {
    SceneManager* manager = getSceneManager();
    // Matches getTypeId exactly, so a subclass of the type asked for is passed over; unlike
    // navigateBack, no target means no call.
    SceneNode* target = findOnChain(m_previousScene.get(),
                                    [&](SceneNode* scene) { return scene->getTypeId() == typeId; });
    if (manager == nullptr || target == nullptr)
        return false;
    return manager->navigateBack(this, target, leaveState, enterState);
}

MessageBoxBaseNode* SceneNode::showMessageBox(CNameId templateName,
                                              const CArray<CStringW>& buttonTexts,
                                              const CStringW& title, const CStringW& body) {
    SceneManager* manager = getSceneManager();
    return manager != nullptr
               ? manager->showMessageBox(this, templateName, buttonTexts, title, body)
               : nullptr;
}
