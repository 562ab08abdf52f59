/*
 * Checks that control scenes survive a load and a save. A fixture written as the writer writes it
 * comes back identical, and properties left at their defaults are left out of the saved text,
 * except a sound node's Play.
 */
#include <gtest/gtest.h>

#include <string>

#include "headless/scene/SceneXmlFixtures.h"
#include "tests/ui/ControlSceneFixture.h"

namespace {

// The writer's UTF-16 text as plain text, without the byte-order mark and carriage returns.
std::string savedText(const BaseNode& node) {
    XmlCapture capture;
    capture.writer().writeHeader();
    node.saveToXml(capture.writer());
    std::string plain;
    // Each UTF-16 unit becomes one char, and units past ASCII turn into '?', so the comparison is
    // exact only for ASCII text.
    for (const char16_t unit : capture.text()) {
        if (unit != u'\r' && unit != 0xFEFF)
            plain += unit < 0x80 ? char(unit) : '?';
    }
    return plain;
}

// "RoundTrip.qscn" holds every control with properties that differ from their defaults, as
// the writer writes them: loading it and saving the tree again gives the same text.
TEST_F(ControlSceneTest, EveryControlSavesWhatItLoaded) {
    const CRefPointer<BaseNode> tree = scenes.load(u"RoundTrip.qscn");
    ASSERT_TRUE(tree);
    std::string expected;
    // The fixture is read raw, and its carriage returns are dropped as savedText drops them, so
    // line endings on disk don't matter.
    for (const char c : readUiFixture("RoundTrip.qscn")) {
        if (c != '\r')
            expected += c;
    }
    EXPECT_EQ(savedText(*tree), expected);
}

TEST_F(ControlSceneTest, DefaultsAreNotWrittenButASoundNodesPlayIs) {
    scenes.files->add(u"defaults.qscn", R"(<SceneNode Type="SceneNode">
<SceneNode Type="CheckBoxNode"><Properties><bool Name="IsChecked" Value="false"/></Properties>
</SceneNode>
<SceneNode Type="EditNode"><Properties><int Name="MaxTextLength" Value="-1"/></Properties>
</SceneNode>
<SceneNode Type="SliderNode"><Properties><float Name="Value" Value="50"/></Properties>
</SceneNode>
<SceneNode Type="SoundNode"><Properties><bool Name="Play" Value="false"/></Properties>
</SceneNode>
<SceneNode Type="ButtonNode"><Properties><stringw Name="Text" Value=""/></Properties>
</SceneNode>
<SceneNode Type="ListNode"><Properties><int Name="ItemsCount" Value="2"/>
<stringwArray Name="Strings"><stringw Value="a"/><stringw Value="b"/></stringwArray>
</Properties></SceneNode>
<SceneNode Type="TabSceneNode"><Properties><int Name="ActiveTabIndex" Value="-1"/>
</Properties></SceneNode>
</SceneNode>)");
    const std::string saved = savedText(*scenes.load(u"defaults.qscn"));
    // "Value" and "Text" are searched with their quotes so they match only a Name attribute, not
    // the Value= attribute that every property element has.
    for (const char* name :
         {"IsChecked", "MaxTextLength", "\"Value\"", "\"Text\"", "ItemsCount", "ActiveTabIndex"})
        EXPECT_EQ(saved.find(name), std::string::npos) << name;
    EXPECT_NE(saved.find("<bool Name=\"Play\" Value=\"false\" />"), std::string::npos);
}

} // namespace
