/*
 * Tests the property reflection of scene nodes. It covers lookup by exact name in an ordered
 * table, setting by index with values of the wrong type, saving only what differs from the
 * defaults, and loading that set back. It also covers how a class derived through NodeClass
 * extends its parent's property table and event map. The helpers look a property up by name and
 * then work by index, the same path the tests exercise directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Properties.h"
#include "engine/core/PropertyDataScalars.h"
#include "engine/core/PropertyDataStrings.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeClass.h"
#include "engine/scene/NodeEventHook.h"
#include "engine/scene/PropertyBindings.h"
#include "tests/scene/PropertyKeys.h"
#include "tests/scene/SceneTestNodes.h"

namespace {

// An ASSERT inside a void helper returns only from the helper. The calling test still fails but
// keeps running.
void setByName(BaseNode& node, const char* name, CRefPointer<CPropertyData> value) {
    const int32_t index = node.findProperty(name);
    ASSERT_GE(index, 0) << name;
    node.setPropertyByIndex(index, value);
}

std::string textOf(const BaseNode& node, const char* name) {
    // Reads the stored value back as text through the same index lookup.
    return node.getPropertyByIndex(node.findProperty(name))->toString().c_str();
}

TEST(NodeReflectionTest, PropertiesAreFoundByTheirExactText) {
    const CRefPointer<LoggingNode> node = makeNode("node");
    const std::vector<const char*> names = {
        "Name",       "Visible",   "Position",     "Rotation",        "Scale",   "Bounds",
        "PivotPoint", "TintColor", "DefaultState", "ChildrenClipped", "CanBeHit"};
    // Exactly eleven entries, and each name's index equals its place in this list.
    ASSERT_EQ(node->getPropertyTable().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(node->findProperty(names[i]), int32_t(i)) << names[i];
    // Lookup is case-sensitive and does not match prefixes.
    EXPECT_EQ(node->findProperty("position"), -1);
    EXPECT_EQ(node->findProperty("Pos"), -1);
    // Out-of-range indices give null when read and are ignored when written; the flag stays at its
    // default.
    EXPECT_EQ(node->getPropertyByIndex(-1), nullptr);
    node->setPropertyByIndex(99, makeBoolProperty(false)); // ignored
    EXPECT_TRUE(node->isVisible());
}

TEST(NodeReflectionTest, ValuesOfAnotherTypeBecomeZeroAndNamesTakeAnyText) {
    const CRefPointer<LoggingNode> node = makeNode("node");
    // An int given to a vector property leaves a zero vector. The transform is still marked dirty.
    setByName(*node, "Scale", makeIntProperty(3));
    EXPECT_EQ(node->getScale(), CVector3d(0, 0, 0));
    EXPECT_TRUE(node->isTransformDirty());
    // The string "true" is not parsed: a bool property given a string becomes false.
    setByName(*node, "Visible", makeStringProperty("true"));
    EXPECT_FALSE(node->isVisible());
    // A null value also zeroes the colour instead of leaving the old one.
    setByName(*node, "TintColor", nullptr);
    EXPECT_EQ(node->getTintColor().value, 0u);

    // Name takes the text of any value: int 42 becomes the name "42".
    setByName(*node, "Name", makeIntProperty(42));
    EXPECT_EQ(node->getName(), nameId("42"));
    setByName(*node, "DefaultState", makeVector2dProperty({1, 2}));
    // A vector2d is stored as its text, with six decimals and ';' between the parts.
    EXPECT_EQ(textOf(*node, "DefaultState"), "1.000000;2.000000");
    // Null clears the name to the empty CNameId.
    setByName(*node, "Name", nullptr);
    EXPECT_EQ(node->getName(), CNameId());

    setByName(*node, "Name", makeStringProperty("Hero"));
    const CRefPointer<CPropertyData> name = node->getPropertyByIndex(node->findProperty("Name"));
    // Whatever type was given, Name is read back as a string property.
    EXPECT_EQ(name->getTypeId(), CPropertyDataString::kTypeId);
    EXPECT_EQ(std::string(name->toString().c_str()), "Hero");
}

TEST(NodeReflectionTest, SavingWritesOnlyWhatDiffersFromTheDefaults) {
    // No name and no parent, so every property starts at its default.
    const CRefPointer<LoggingNode> fresh(new LoggingNode(CContentKey(), nullptr, nullptr));
    CRefPointer<CProperties> saved(new CProperties());
    fresh->saveProperties(*saved);
    // A node left at its defaults writes no keys at all.
    EXPECT_EQ(saved->getCount(), 0);

    // Differences of 0.0000005 from the default position and scale count as no change and are not
    // saved.
    fresh->setPosition({0.0000005f, 0, 0});
    fresh->setScale({1.0000005f, 1, 1});
    fresh->saveProperties(*saved);
    EXPECT_EQ(saved->getCount(), 0);

    const CRefPointer<LoggingNode> node = makeNode("Hero");
    node->setPosition({1, 2, 3});
    node->setRotation({0, 0, 45});
    node->setScale({2, 2, 1});
    node->setBounds({10, 20, 0});
    node->setPivotPoint({0.5f, 0});
    node->setTintColor(CColor(0x80FFFFFFu));
    node->setVisible(false);
    node->setDefaultState(nameId("Idle"));
    node->setChildrenClipped(true);
    node->setCanBeHit(false);
    node->saveProperties(*saved);
    // Saved keys come out in this fixed order, not in table order: Visible follows TintColor here,
    // although it is second in the table.
    EXPECT_EQ(keysOf(*saved),
              (std::vector<std::string>{"Name", "Position", "Rotation", "Scale", "Bounds",
                                        "PivotPoint", "TintColor", "Visible", "DefaultState",
                                        "ChildrenClipped", "CanBeHit"}));

    // Loaded into a fresh node, the set gives back the same values.
    const CRefPointer<LoggingNode> copy(new LoggingNode(CContentKey(), nullptr, nullptr));
    // Loading the saved set into a default node and saving again must give equal values under the
    // same names.
    copy->loadProperties(*saved);
    CRefPointer<CProperties> again(new CProperties());
    copy->saveProperties(*again);
    ASSERT_EQ(again->getCount(), saved->getCount());
    for (int32_t i = 0; i < saved->getCount(); ++i)
        EXPECT_TRUE(again->getValueAt(i)->equals(saved->getValueAt(i).get()))
            << saved->getNameAt(i).c_str();
    EXPECT_EQ(copy->getDefaultState(), nameId("Idle"));
    // DefaultState is only stored on load; current state stays null until a state is entered.
    EXPECT_EQ(copy->getCurrentState(), nullptr); // stored, not entered
}

TEST(NodeReflectionTest, LoadingLeavesAbsentKeysAlone) {
    const CRefPointer<LoggingNode> node = makeNode("Keep");
    node->setBounds({1, 2, 3});
    CRefPointer<CProperties> properties(new CProperties());
    // Scale is given an int, so, as with setting by index, it becomes a zero vector.
    properties->addInt("Scale", 5);
    properties->addBool("Visible", false);
    node->loadProperties(*properties);
    EXPECT_EQ(node->getName(), nameId("Keep"));
    // Keys missing from the set, such as Name and Bounds, keep the values set before loading.
    EXPECT_EQ(node->getBounds(), CVector3d(1, 2, 3));
    EXPECT_EQ(node->getScale(), CVector3d(0, 0, 0));
    EXPECT_FALSE(node->isVisible());
}

// Answers 73 with a hook of its own and adds a property.
class MappedNode : public NodeClass<MappedNode, LoggingNode> {
public:
    // The test expects isKindOf to accept 901 and 0 for this class, and to refuse 5.
    static constexpr uint32_t kTypeId = 901;
    static constexpr const char16_t* kTypeName = u"MappedNode";

    using NodeClass::NodeClass;

    // Built once on first call. The base table's eleven entries come first, so Level lands at
    // index 11.
    static const PropertyTable& classPropertyTable() {
        static const PropertyTable table = extendPropertyTable(
            BaseNode::classPropertyTable(), {fieldProperty<&MappedNode::level>("Level")});
        return table;
    }
    static const EventMap& getEventMap() {
        // The hook is bound by method pointer; the event type it handles comes from the method's
        // parameter.
        static const EventMapEntry own[] = {eventHook<&MappedNode::onFinished>()};
        // Own entries are laid over the base map, so inherited events still reach the base hooks.
        static const EventMap map = buildEventMap(BaseNode::getEventMap(), own);
        return map;
    }

    bool onFinished(CEventNodeStateFinished&) {
        ++finishedSeen;
        // Returning true reports the event as handled, which is what OnEvent then returns.
        return true;
    }

    int32_t level = 0;
    int finishedSeen = 0;
};

TEST(NodeReflectionTest, ADerivedClassExtendsTheTableAndItsMapOverridesItsParents) {
    const CRefPointer<MappedNode> node = makeNode<MappedNode>("mapped");
    // Level follows CanBeHit, which keeps its base index of 10.
    EXPECT_EQ(node->findProperty("Level"), 11);
    EXPECT_EQ(node->findProperty("CanBeHit"), 10);
    // Writing by index reaches the plain member through fieldProperty.
    node->setPropertyByIndex(11, makeIntProperty(7));
    EXPECT_EQ(node->level, 7);
    EXPECT_TRUE(node->isKindOf(901));
    EXPECT_TRUE(node->isKindOf(0));
    EXPECT_FALSE(node->isKindOf(5));

    const CRefPointer<CEvent> finished(new CEventNodeStateFinished(nullptr, CNameId(), false));
    EXPECT_TRUE(node->OnEvent(*finished));
    EXPECT_EQ(node->finishedSeen, 1);
    // Inherited entries still reach the base hooks, which leave these events unhandled.
    const CRefPointer<CEvent> childFinished(new CEventNodeChildStateFinished(nullptr, CNameId()));
    EXPECT_FALSE(node->OnEvent(*childFinished));
    const CRefPointer<CEvent> unknown(new CEventNode());
    // An event type with no entry in either map is reported as unhandled.
    EXPECT_FALSE(node->OnEvent(*unknown));
}

} // namespace
