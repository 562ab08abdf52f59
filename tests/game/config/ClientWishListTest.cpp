/*
 * Reads, writes and names client wish lists, which are trees of GClientWishList nodes, each with a
 * name, a filter kind, additional items and children. describe flattens a tree into one comparable
 * line. saved writes a tree through CXmlTextWriter into a UTF-16 virtual file, and readBack turns
 * that text into little-endian bytes and loads it again, so the two together check a full round
 * trip. Fixture lists come from ClientWishListConfigs.xml. Hand-made documents are used for
 * probabilities out of the float range and for nesting past kMaxDepth.
 */
#include "game/config/ClientWishList.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/StringFunctions.h"
#include "engine/io/VirtualFile.h"
#include "engine/io/XmlTextWriter.h"
#include "game/config/ConfigFixtures.h"
#include "game/config/ObjectConfigurations.h"

using namespace config_fixtures;

namespace {

// The whole tree on one line: name, kind, items and children.
std::string describe(const GClientWishList& node) {
    // The form is name/kind, then each item as {name m<modifications> t<from;to> p<probability>}.
    // For example, "Pad/0" is a named leaf of kind 0, and "/0" is an unnamed one.
    std::string out = text(node.name) + "/" + std::to_string(node.filterKind);
    for (const GAdditionalItem& item : node.additionalItems) {
        out += " {" + text(item.name) + " m" + joinIntList(item.modifications).c_str() + " t" +
               std::to_string(item.timeRange.from) + ";" + std::to_string(item.timeRange.to) +
               " p" + std::to_string(item.probability) + "}";
    }
    if (node.getChildren().size() > 0) {
        out += " [";
        // Every child, the last one included, is followed by a comma inside the brackets, which is
        // why the expected lines end in ",]".
        for (const CRefPointer<GClientWishList>& child : node.getChildren())
            out += describe(*child) + ",";
        out += "]";
    }
    return out;
}

std::u16string saved(const GClientWishList& list) {
    // The writer holds a shared reference to the file and goes out of scope in the inner block
    // before the file's length is taken and its contents are read.
    CRefPointer<CVirtualFile> file(new CVirtualFile(u"list.xml", 256));
    {
        CRefPointer<CXmlTextWriter> writer(
            new CXmlTextWriter(CRefPointer<IOutputFile>::share(file.get())));
        list.save(*writer);
    }
    // The file holds UTF-16 units, two bytes each, so 60 bytes give a 30-unit string.
    std::u16string out(size_t(file->getLength()) / 2, u'\0');
    file->seekTo(0, false);
    file->readBytes(out.data(), file->getLength());
    return out;
}

CRefPointer<GClientWishList> readBack(const std::u16string& written) {
    // FF FE marks the text as little-endian UTF-16. Each unit goes low byte first, so '<' (0x003C)
    // becomes 3C then 00, and readerOver can take the text as bytes.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : written) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    const CRefPointer<CXmlTextReader> reader = readerOver(bytes);
    moveToElement(*reader, u"ClientWishList");
    CRefPointer<GClientWishList> list(new GClientWishList(nullptr));
    list->load(*reader);
    return list;
}

CRefPointer<ObjectConfigurations> loadWishLists() {
    CRefPointer<ObjectConfigurations> configurations(new ObjectConfigurations);
    configurations->load(
        *fixtureFiles("content")->openXmlReader(u"levels/common/ClientWishListConfigs.xml"));
    return configurations;
}

TEST(ClientWishListTest, ReadsNestedWishesWithFiltersAndItems) {
    const CRefPointer<ObjectConfigurations> configurations = loadWishLists();
    const GClientWishList* workout = configurations->getWishList(name("Workout"));
    ASSERT_NE(workout, nullptr);
    // Workout has filter Any (1) and an item with no modifications. Its first child Fitness (Any2,
    // 3) holds Pad and Towel, and its second child is unnamed.
    EXPECT_EQ(describe(*workout), "Workout/1 {Juice m t300;0 p0.000000} "
                                  "[Fitness/3 [Pad/0,Towel/0 {Drink m1;2 t10;20 p0.500000},],/0,]");
    EXPECT_EQ(workout->getParent(), nullptr);
    EXPECT_EQ(workout->getChildren()[0]->getParent(), workout);
    EXPECT_EQ(describe(*configurations->getWishList(name("JustJuice"))), "JustJuice/0");
    EXPECT_EQ(describe(*configurations->getWishList(name("Thirsty"))), "Thirsty/0 [Juice/0,]")
        << "filter names are case-sensitive";
}

TEST(ClientWishListTest, WritesEachNodeAsAnElementDepthFirst) {
    const CRefPointer<ObjectConfigurations> configurations = loadWishLists();
    // Children are written before the node's own items. Each level adds one tab, and lines end in
    // CR LF. A node with an empty name and kind 0 writes no attributes. An item always writes all
    // four attributes, even with no modifications.
    EXPECT_EQ(saved(*configurations->getWishList(name("Workout"))),
              u"<ClientWishList Name=\"Workout\" Filter=\"Any\">\r\n"
              u"\t<Resource Name=\"Fitness\" Filter=\"Any2\">\r\n"
              u"\t\t<Resource Name=\"Pad\" />\r\n"
              u"\t\t<Resource Name=\"Towel\">\r\n"
              u"\t\t\t<AdditionalItems>\r\n"
              u"\t\t\t\t<I Name=\"Drink\" Modifications=\"1;2\" TimeRange=\"10;20\" "
              u"Probability=\"0.500000\" />\r\n"
              u"\t\t\t</AdditionalItems>\r\n"
              u"\t\t</Resource>\r\n"
              u"\t</Resource>\r\n"
              u"\t<Resource />\r\n"
              u"\t<AdditionalItems>\r\n"
              u"\t\t<I Name=\"Juice\" Modifications=\"\" TimeRange=\"300;0\" "
              u"Probability=\"0.000000\" />\r\n"
              u"\t</AdditionalItems>\r\n"
              u"</ClientWishList>\r\n");
    EXPECT_EQ(saved(*configurations->getWishList(name("JustJuice"))),
              u"<ClientWishList Name=\"JustJuice\" />\r\n");
}

// A client's list as the level builds it: unnamed root and groups, every filter kind, items
// with and without modifications.
TEST(ClientWishListTest, ReadsBackWhatItWrote) {
    CRefPointer<GClientWishList> root(new GClientWishList(nullptr));
    // Five groups, one per filter kind 0 to 4. Odd kinds get the modifications {kind, -7}, the
    // time range is {-kind, 1000 * kind}, and the probabilities are 0, 0.25, 0.5, 0.75 and then
    // 1.0.
    for (int32_t kind = 0; kind < 5; ++kind) {
        CRefPointer<GClientWishList> group(new GClientWishList(root.get()));
        group->filterKind = kind;
        CRefPointer<GClientWishList> leaf(new GClientWishList(group.get()));
        leaf->name = name(("Wish" + std::to_string(kind)).c_str());
        GAdditionalItem item;
        item.name = name("Towel");
        if (kind % 2 == 1) {
            item.modifications.append(kind);
            item.modifications.append(-7);
        }
        item.timeRange = {-kind, 1000 * kind};
        item.probability = kind == 4 ? 1.0f : 0.25f * float(kind);
        leaf->additionalItems.append(item);
        group->appendChild(leaf);
        root->appendChild(group);
    }
    // An unnamed root with a named child that has no items and no children of its own.
    CRefPointer<GClientWishList> checkOut(new GClientWishList(root.get()));
    checkOut->name = name("CheckOut");
    root->appendChild(checkOut);

    const std::u16string written = saved(*root);
    EXPECT_NE(written.find(u"Probability=\"1.000000\""), std::u16string::npos);
    const CRefPointer<GClientWishList> copy = readBack(written);
    EXPECT_EQ(describe(*copy), describe(*root));
    // Writing the copy must give the same text, not only the same description.
    EXPECT_EQ(saved(*copy), written);
}

// A probability too large for a float reads as 0, as text that is no number does, and what is
// written then reads back the same; the largest floats stay what they are.
TEST(ClientWishListTest, AProbabilityTooLargeForAFloatReadsAsZeroAndRoundTrips) {
    struct Case {
        const char* text;
        float value;
    };
    // 1e39 is beyond the largest float, about 3.4e38, so it reads as 0, while 3e38 and -3e38 keep
    // their values.
    const Case cases[] = {
        {"1e39", 0.0f},
        {"-1e39", 0.0f},
        {"3e38", 3e38f},
        {"-3e38", -3e38f},
        {"2222222222222222222222222222222222222222", 0.0f},
    };
    for (const Case& c : cases) {
        const CRefPointer<CXmlTextReader> reader =
            readerOver(std::string("<ClientWishList><AdditionalItems><I Name=\"Towel\" "
                                   "Probability=\"") +
                       c.text + "\"/></AdditionalItems></ClientWishList>");
        moveToElement(*reader, u"ClientWishList");
        CRefPointer<GClientWishList> list(new GClientWishList(nullptr));
        list->load(*reader);
        ASSERT_EQ(list->additionalItems.size(), 1u) << c.text;
        EXPECT_EQ(list->additionalItems[0].probability, c.value) << c.text;
        const std::u16string written = saved(*list);
        const CRefPointer<GClientWishList> copy = readBack(written);
        EXPECT_EQ(copy->additionalItems[0].probability, c.value) << c.text;
        EXPECT_EQ(saved(*copy), written) << c.text;
    }
}

TEST(ClientWishListTest, NamesFilterKindsAndColors) {
    struct Kind {
        const char16_t* text;
        int32_t kind;
    };
    // The list is spelled "Sequental", so "Sequential", lower-case "any", "Any4" and the empty
    // name all fall back to kind 0.
    const Kind kinds[] = {{u"Sequental", 0}, {u"Any", 1},  {u"Any1", 2},
                          {u"Any2", 3},      {u"Any3", 4}, {u"any", 0},
                          {u"Any4", 0},      {u"", 0},     {u"Sequential", 0}};
    for (const Kind& k : kinds)
        EXPECT_EQ(getWishFilterKind(k.text), k.kind);
    EXPECT_EQ(getWishFilterName(3), u"Any2");
    EXPECT_EQ(getWishFilterName(0), u"Sequental");
    EXPECT_TRUE(getWishFilterName(5).isEmpty());
    EXPECT_TRUE(getWishFilterName(-1).isEmpty());

    const char* const colors[] = {"Neutral", "Blue", "Red", "Green", "Magenta", "Yellow"};
    for (int32_t index = 0; index < 6; ++index)
        EXPECT_STREQ(getColorName(index).c_str(), colors[index]);
    EXPECT_TRUE(getColorName(6).isEmpty());
    EXPECT_TRUE(getColorName(-1).isEmpty());
}

// Nodes past the depth limit are dropped with their content; the rest of the list still reads.
TEST(ClientWishListTest, DeepNestingIsCutAtTheDepthLimit) {
    // Each level adds an item, so the test can also check that the items of every kept level were
    // read.
    const int depth = 100000;
    std::string document = "<ClientWishList Name=\"Deep\">";
    for (int i = 0; i < depth; ++i)
        document += "<Resource Name=\"Down\"><AdditionalItems><I Name=\"X\"/></AdditionalItems>";
    for (int i = 0; i < depth; ++i)
        document += "</Resource>";
    document += "<Resource Name=\"After\"/></ClientWishList><Resource Name=\"Outside\"/>";
    const CRefPointer<CXmlTextReader> reader = readerOver(document);
    moveToElement(*reader, u"ClientWishList");
    CRefPointer<GClientWishList> list(new GClientWishList(nullptr));
    list->load(*reader);

    // The dropped levels end without disturbing their parent, so "After" still arrives as the
    // root's second child.
    ASSERT_EQ(list->getChildren().size(), 2u);
    EXPECT_EQ(text(list->getChildren()[1]->name), "After");
    int32_t levels = 0;
    for (const GClientWishList* node = list.get(); node->getChildren().size() > 0;
         node = node->getChildren()[0].get()) {
        ++levels;
        EXPECT_EQ(node->getChildren()[0]->additionalItems.size(), 1u);
    }
    EXPECT_EQ(levels, GClientWishList::kMaxDepth);
    // Loading must stop at the list's end tag, so the reader's next node is the "Outside" element
    // that follows it.
    ASSERT_TRUE(reader->readNext());
    EXPECT_EQ(reader->nodeName(), u"Resource") << "the reader stops at the list's end tag";
    EXPECT_FALSE(saved(*list).empty());
}

} // namespace
