/*
 * Checks the template collection node. It indexes its children by name when OnLoaded runs. It
 * applies a named template to another node by replacing that node's children and states. Loading
 * its scene file twice gives one shared object. Children added after a load are found only once
 * OnLoaded runs again.
 */
#include "engine/scene/TemplateCollectionNode.h"

#include <gtest/gtest.h>

#include "engine/scene/NodeState.h"
#include "headless/scene/SceneFileFixtures.h"
#include "tests/scene/SceneTestNodes.h"

namespace {

TEST(TemplateCollectionTest, TemplatesAreFoundByNameAndTheFirstOfANameWins) {
    const CRefPointer<TemplateCollectionNode> templates(
        new TemplateCollectionNode(CContentKey(), nullptr, nullptr));
    const CRefPointer<LoggingNode> first = makeNode("Panel", templates.get());
    // A second child with the same name is added, yet the lookup keeps returning the first one.
    makeNode("Panel", templates.get());
    templates->OnLoaded();
    EXPECT_EQ(templates->getTemplate(nameId("Panel")), first.get());

    const CRefPointer<LoggingNode> late = makeNode("Late", templates.get());
    // The new child is not found until OnLoaded runs again.
    EXPECT_EQ(templates->getTemplate(nameId("Late")), nullptr);
    templates->OnLoaded();
    EXPECT_EQ(templates->getTemplate(nameId("Late")), late.get());
    EXPECT_EQ(templates->getTemplate(nameId("Panel")), first.get());
}

TEST(TemplateCollectionTest, ApplyingReplacesChildrenAndStatesAndEntersTheNodesDefaultState) {
    const CRefPointer<TemplateCollectionNode> templates(
        new TemplateCollectionNode(CContentKey(), nullptr, nullptr));
    const CRefPointer<LoggingNode> pattern = makeNode("Card", templates.get());
    makeNode("face", pattern.get());
    CRefPointer<NodeState> shown(new NodeState(nameId("Shown")));
    pattern->addState(shown.get());
    // The template's own default state is Other, but the checks below show the target keeps its
    // own default, Shown, and enters it.
    pattern->setDefaultState(nameId("Other"));
    templates->OnLoaded();

    const CRefPointer<LoggingNode> node = makeNode("node");
    makeNode("old", node.get());
    node->setDefaultState(nameId("Shown"));
    EXPECT_TRUE(templates->applyTemplate(nameId("Card"), node.get()));
    // Applying twice still leaves a single child, so each application removes the node's earlier
    // children, the old one and the previous copy alike.
    EXPECT_TRUE(templates->applyTemplate(nameId("Card"), node.get()));
    ASSERT_EQ(node->getChildCount(), 1u);
    EXPECT_EQ(node->getChild(0)->getName(), nameId("face"));
    ASSERT_NE(node->findState(nameId("Shown")), nullptr);
    // The node receives its own copy of the state, not the template's object.
    EXPECT_NE(node->findState(nameId("Shown")), shown.get());
    EXPECT_EQ(node->getCurrentState(), node->findState(nameId("Shown")));
    EXPECT_EQ(node->getDefaultState(), nameId("Shown"));

    // An unknown name returns false but still clears the node's children.
    EXPECT_FALSE(templates->applyTemplate(nameId("Missing"), node.get()));
    EXPECT_EQ(node->getChildCount(), 0u);
    templates->applyTemplate(nameId("Card"), node.get());
    // An empty name counts as success and strips the children, the states and the current state.
    EXPECT_TRUE(templates->applyTemplate(CNameId(), node.get()));
    EXPECT_EQ(node->getChildCount(), 0u);
    EXPECT_EQ(node->getStates().size(), 0u);
    EXPECT_EQ(node->getCurrentState(), nullptr);
}

TEST(TemplateCollectionTest, ACollectionFileLoadedTwiceIsOneSharedObject) {
    SceneFiles scenes;
    scenes.files->add(u"templates.qscn",
                      "<SceneNode Type=\"TemplateCollectionNode\"><SceneNode Type=\"BaseNode\">"
                      "<Properties><string Name=\"Name\" Value=\"Box\"/></Properties></SceneNode>"
                      "</SceneNode>");
    const CRefPointer<BaseNode> first = scenes.load(u"templates.qscn");
    const CRefPointer<BaseNode> second = scenes.load(u"templates.qscn");
    ASSERT_TRUE(first);
    // The second load returns the very object of the first.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(static_cast<TemplateCollectionNode&>(*first).getTemplate(nameId("Box")), nullptr);
}

} // namespace
