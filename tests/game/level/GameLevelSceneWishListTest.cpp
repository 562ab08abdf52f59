/*
 * Tests of how the level turns a client's orders into a wish list tree. The resources below sit in
 * waves 0, 1, 2 and -1; build parses a "Client" element of orders and hands them to buildWishList.
 * shape prints a tree on one line while checking each node's parent and kind, items prints a
 * leaf's additional items, and orders writes one order element per name. The cases check the
 * grouping by wave, the closing CheckOut leaf and the items a leaf carries.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/StringFunctions.h"
#include "game/config/ClientQueue.h"
#include "game/config/ConfigFixtures.h"
#include "game/level/GameLevelScene.h"

using namespace config_fixtures;

namespace {

// Resources of the waves 0, 1, 2 and -1; "Dance" brings its own "Water" item.
const char* const kResources =
    "<ObjectConfigurations>"
    "<Resource><Name Value='Dance'/><WaveIndex Value='0'/><AdditionalItems>"
    "<Item Name='Water' TimeRange='20;60'/><Item Name='Towel' TimeRange='90;30'/>"
    "</AdditionalItems></Resource>"
    "<Resource><Name Value='Stretch'/><WaveIndex Value='0'/></Resource>"
    "<Resource><Name Value='Fitness'/><WaveIndex Value='1'/></Resource>"
    "<Resource><Name Value='Pad'/><WaveIndex Value='1'/></Resource>"
    "<Resource><Name Value='Massage'/><WaveIndex Value='2'/></Resource>"
    "<Resource><Name Value='Sauna'/><WaveIndex Value='-1'/></Resource>"
    "</ObjectConfigurations>";

class WishListTest : public testing::Test {
protected:
    // The configurations are loaded and given to the level before any build, since the orders are
    // matched against these resources.
    WishListTest() {
        configs->load(*readerOver(kResources));
        level->setObjectConfigurations(configs.get());
    }

    // The wish list of a queued client written as a "Pair" client of a level file.
    CRefPointer<GClientWishList> build(const std::string& clientOrders) const {
        CRefPointer<CXmlTextReader> reader = readerOver("<Client>" + clientOrders + "</Client>");
        // The reader is moved onto the Client element first, so parseClientOrders reads the orders
        // inside it.
        moveToElement(*reader, u"Client");
        CRefPointer<GClientOrderList> orders(new GClientOrderList);
        parseClientOrders(*orders, *reader);
        // Only the list of orders goes to buildWishList; the order list object is released when
        // build returns.
        return level->buildWishList(orders->orders);
    }

    CRefPointer<ObjectConfigurations> configs{new ObjectConfigurations};
    CRefPointer<GGameLevelScene> level{new GGameLevelScene(CContentKey(), nullptr, nullptr)};
};

// The tree on one line: a group in parentheses, leaves by name; every node of kind 0 and linked
// to its parent.
std::string shape(const GClientWishList& node) {
    std::string out;
    for (const CRefPointer<GClientWishList>& child : node.getChildren()) {
        EXPECT_EQ(child->getParent(), &node);
        EXPECT_EQ(child->filterKind, 0);
        if (!out.empty())
            out += " ";
        // A node with children prints as a group in parentheses and a leaf as its name, e.g.
        // "(Stretch Dance) CheckOut".
        out += child->getChildren().size() > 0 ? "(" + shape(*child) + ")" : text(child->name);
    }
    return out;
}

std::string items(const GClientWishList& leaf) {
    std::string out;
    for (const GAdditionalItem& item : leaf.additionalItems) {
        // Each item prints as its name, m and its modifications joined, t and its range's two
        // ends, and p and its probability, e.g. "Juice m2;3 t40;70 p1.000000, ".
        out += text(item.name) + " m" + joinIntList(item.modifications).c_str() + " t" +
               std::to_string(item.timeRange.from) + ";" + std::to_string(item.timeRange.to) +
               " p" + std::to_string(item.probability) + ", ";
    }
    return out;
}

// One order per name of the blank-separated list.
std::string orders(const char* resources) {
    std::istringstream names(resources);
    std::string out;
    // Reading with >> skips any run of blanks, so "" gives no orders and "A  B" gives two.
    for (std::string name; names >> name;)
        out += "<Order Res='" + name + "'/>";
    return out;
}

TEST_F(WishListTest, GroupsOrdersByWaveAndClosesWithTheCheckOut) {
    struct Case {
        const char* orders;
        const char* shape;
    };
    // Groups come in wave order 0, 1, 2 and then -1, e.g. "Sauna Massage Dance" gives (Dance)
    // (Massage) (Sauna); within a group the orders keep their order, as "Stretch Dance" shows.
    // Unknown names are dropped, and a list with no known name gives an empty tree, without
    // CheckOut.
    const Case cases[] = {
        {"Massage Dance Fitness", "(Dance) (Fitness) (Massage) CheckOut"},
        {"Fitness Stretch Dance", "(Stretch Dance) (Fitness) CheckOut"},
        {"Fitness Pad Dance", "(Dance) (Fitness Pad) CheckOut"},
        {"Sauna", "(Sauna) CheckOut"},
        {"Sauna Massage Dance", "(Dance) (Massage) (Sauna) CheckOut"},
        {"Nowhere Fitness Nowhere", "(Fitness) CheckOut"},
        {"Nowhere", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const CRefPointer<GClientWishList> root = build(orders(c.orders));
        // The root has no parent, no name and kind 0 in every case, the empty ones included.
        EXPECT_EQ(root->getParent(), nullptr);
        EXPECT_EQ(root->name, CNameId());
        EXPECT_EQ(root->filterKind, 0);
        EXPECT_EQ(shape(*root), c.shape) << c.orders;
    }
}

TEST_F(WishListTest, LeavesCarryTheEnabledItemsWithTheirTimeRanges) {
    // Six items; the expected list below has five, without the one whose A is 0.
    const std::string danceItems = "<Item R='Water' A='1' D='1' T='1;2'/>"
                                   "<Item R='Towel' A='1' D='1'/>"
                                   "<Item R='Juice' A='1' D='1'/>"
                                   "<Item R='Juice' A='0' T='5;10'/>"
                                   "<Item R='Juice' RM='2;3' A='1' T='70;40'/>"
                                   "<Item R='Water' A='1' T='-1;-1'/>";
    const CRefPointer<GClientWishList> root =
        build("<Order Res='Dance'>" + danceItems + "</Order>");
    ASSERT_EQ(shape(*root), "(Dance) CheckOut");
    // Traced per item: the first Water shows the resource's 20;60, not its own 1;2; Towel shows
    // the resource's 90;30 as 30;90; the first Juice, which the resource lacks, shows 0;0; the
    // Juice with RM shows 2;3 and its 70;40 as 40;70; the last Water keeps -1;-1.
    const std::string expected = "Water m t20;60 p1.000000, "
                                 "Towel m t30;90 p1.000000, "
                                 "Juice m t0;0 p1.000000, "
                                 "Juice m2;3 t40;70 p1.000000, "
                                 "Water m t-1;-1 p1.000000, ";
    // The first child is the Dance group and its only child the Dance leaf.
    EXPECT_EQ(items(*root->getChildren()[0]->getChildren()[0]), expected)
        << "the resource's own range, ends low to high, 0 to 0 when the resource has no such "
           "item, the disabled item left out";
    // The second child is the CheckOut leaf, which carries no items.
    EXPECT_EQ(root->getChildren()[1]->additionalItems.size(), 0u);
}

} // namespace
