#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentFiles.h"
#include "game/config/LevelNumbering.h"

using namespace content_files;

// The shipped level lists against the shipped records: nothing built is left out of the game,
// and no level asks for what it cannot give.
namespace {

const char kCommon[] = "levels/common/";
const char* const kLists[] = {"LevelConfigs.xml", "LevelConfigsEasy.xml"};
const char kTutorials[] = "levels/tutorials/";

std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream stream(text);
    for (std::string name; std::getline(stream, name, ';');) {
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

const XmlElement* childNamed(const XmlElement& element, const std::string& name) {
    for (const XmlElement& child : element.children) {
        if (child.name == name)
            return &child;
    }
    return nullptr;
}

std::string valueOf(const XmlElement& record, const std::string& field) {
    const XmlElement* child = childNamed(record, field);
    return child != nullptr ? child->attribute("Value") : std::string();
}

// One record file: each record by its "Name" value (or attribute, for wish lists).
std::map<std::string, XmlElement> records(const ContentArchive& archive, const char* file) {
    std::map<std::string, XmlElement> found;
    for (const XmlElement& record : archive.xml(std::string(kCommon) + file).root.children) {
        const std::string name =
            record.has("Name") ? record.attribute("Name") : valueOf(record, "Name");
        found[name] = record;
    }
    return found;
}

// What a client of one queue entry asks for: its services and the items asked during them.
struct Wish {
    std::string client;
    std::vector<std::string> services;
    std::vector<std::string> items;
};

struct Level {
    int index = 0;
    std::set<std::string> templates;
    std::set<std::string> places;
    bool staff[2] = {};
    bool written = false;
    bool armed = false;
    std::vector<Wish> wishes;
    // The first services of friends who come as two, who must be dropped side by side.
    std::vector<std::vector<std::string>> friends;
    // What a player meets there: its places with their objects, staff, client types, wish
    // lists, colours and ways of coming (in twos, as written pairs, armed by another).
    std::set<std::string> met;
};

class LevelPlanContentTest : public testing::Test {
protected:
    void SetUp() override {
        resources = records(archive, "ResourceConfigs.xml");
        locations = records(archive, "LocationConfigs.xml");
        clients = records(archive, "ClientConfigs.xml");
        wishLists = records(archive, "ClientWishListConfigs.xml");
    }

    std::vector<std::string> itemsOf(const std::string& resource) const {
        std::vector<std::string> items;
        auto found = resources.find(resource);
        if (found == resources.end())
            return items;
        if (const XmlElement* list = childNamed(found->second, "AdditionalItems")) {
            for (const XmlElement& item : list->children)
                items.push_back(item.attribute("Name"));
        }
        return items;
    }

    Wish fromWishList(const std::string& client, const std::string& list) const {
        Wish wish{client, {}, {}};
        auto found = wishLists.find(list);
        EXPECT_TRUE(found != wishLists.end()) << list;
        if (found == wishLists.end())
            return wish;
        forEachElement(found->second, [&](const XmlElement& node) {
            if (node.name == "Resource") {
                wish.services.push_back(node.attribute("Name"));
                for (const std::string& item : itemsOf(node.attribute("Name")))
                    wish.items.push_back(item);
            }
        });
        return wish;
    }

    Wish fromPair(const std::string& client, const XmlElement& friendOf) const {
        Wish wish{client, {}, {}};
        for (const XmlElement& order : friendOf.children) {
            wish.services.push_back(order.attribute("Res"));
            for (const XmlElement& item : order.children)
                wish.items.push_back(item.attribute("R"));
        }
        return wish;
    }

    // The services of one client of a queue entry: of that friend of a pair, or of that wish
    // list of a client entry.
    std::vector<std::string> servicesOf(const XmlElement& entry, size_t client) const {
        if (entry.name == "Pair") {
            return client < entry.children.size()
                       ? fromPair(entry.attribute("CI"), entry.children[client]).services
                       : std::vector<std::string>();
        }
        const std::vector<std::string> lists = splitNames(entry.attribute("WishLists"));
        return client < lists.size() ? fromWishList(entry.attribute("Name"), lists[client]).services
                                     : std::vector<std::string>();
    }

    std::vector<Level> levelsOf(const char* list) const {
        std::vector<Level> levels;
        for (const XmlElement& record : archive.xml(std::string(kCommon) + list).root.children) {
            if (record.name != "Level")
                continue;
            Level level;
            level.index = std::atoi(valueOf(record, "LevelIndex").c_str());
            level.staff[0] = !valueOf(record, "MasseurType").empty();
            level.staff[1] = !valueOf(record, "FitnessType").empty();
            for (const char* staff : {"MasseurType", "FitnessType"}) {
                if (!valueOf(record, staff).empty())
                    level.met.insert("staff " + valueOf(record, staff));
            }
            if (!valueOf(record, "NewClientName").empty())
                level.met.insert("client " + valueOf(record, "NewClientName"));
            level.met.insert(valueOf(record, "ColorsCount") + " colours");
            if (const XmlElement* types = childNamed(record, "LocationTypes")) {
                for (const XmlElement& type : types->children) {
                    level.templates.insert(type.attribute("Template"));
                    const std::string place =
                        type.attribute("Place") + "=" + type.attribute("Template");
                    level.places.insert(place);
                    level.met.insert("location " + place);
                }
            }
            const XmlElement* queue = childNamed(record, "ClientsQueue");
            for (const XmlElement& entry :
                 queue != nullptr ? queue->children : std::vector<XmlElement>()) {
                level.armed |= entry.has("RefClient") || entry.has("ARC");
                if (entry.has("RefClient") || entry.has("ARC"))
                    level.met.insert("clients armed by another");
                if (entry.name == "Pair") {
                    level.written = true;
                    level.met.insert("client " + entry.attribute("CI"));
                    for (const XmlElement& friendOf : entry.children) {
                        level.wishes.push_back(fromPair(entry.attribute("CI"), friendOf));
                        level.met.insert("written pairs of " + friendOf.attribute("Cl") +
                                         " clicks");
                    }
                } else {
                    level.met.insert("client " + entry.attribute("Name"));
                    std::vector<std::string> firsts;
                    for (const std::string& list : splitNames(entry.attribute("WishLists"))) {
                        level.met.insert("wish list " + list);
                        level.wishes.push_back(fromWishList(entry.attribute("Name"), list));
                        const std::vector<std::string>& services = level.wishes.back().services;
                        firsts.push_back(services.empty() ? "" : services[0]);
                    }
                    if (firsts.size() == 2) {
                        level.friends.push_back(firsts);
                        level.met.insert("friends in twos");
                    }
                }
            }
            levels.push_back(level);
        }
        return levels;
    }

    // The resources the level's locations give.
    std::set<std::string> provided(const Level& level) const {
        std::set<std::string> names;
        for (const std::string& type : level.templates) {
            auto found = locations.find(type);
            if (found == locations.end())
                continue;
            forEachElement(found->second, [&](const XmlElement& node) {
                if (node.name == "Resource")
                    names.insert(node.attribute("Name"));
            });
        }
        return names;
    }

    // Two places side by side give both services: the level builds the one kind of location
    // that gives them at two places or more.
    bool sideBySide(const Level& level, const std::vector<std::string>& services) const {
        std::map<std::string, int> placesOf;
        for (const std::string& place : level.places)
            ++placesOf[place.substr(place.find('=') + 1)];
        for (const auto& [type, count] : placesOf) {
            Level one;
            one.templates.insert(type);
            const std::set<std::string> given = provided(one);
            bool all = count >= 2;
            for (const std::string& service : services)
                all = all && given.count(service) != 0;
            if (all)
                return true;
        }
        return false;
    }

    bool dirties(const Level& level) const {
        for (const std::string& type : level.templates) {
            auto found = locations.find(type);
            if (found != locations.end() &&
                std::atof(valueOf(found->second, "DirtyProbability").c_str()) > 0)
                return true;
        }
        return false;
    }

    ContentArchive archive;
    std::map<std::string, XmlElement> resources;
    std::map<std::string, XmlElement> locations;
    std::map<std::string, XmlElement> clients;
    std::map<std::string, XmlElement> wishLists;
};

} // namespace

// Every location record, client type and resource, dirt, the action panel, chains, pairs and
// arming by another client occur in each difficulty's plan.
TEST_F(LevelPlanContentTest, EveryBuiltKindIsReachedByALevel) {
    for (const char* list : kLists) {
        std::set<std::string> built;
        std::set<std::string> came;
        std::set<std::string> reached;
        bool dirt = false;
        bool panel = false;
        bool written = false;
        bool armed = false;
        for (const Level& level : levelsOf(list)) {
            built.insert(level.templates.begin(), level.templates.end());
            for (const Wish& wish : level.wishes) {
                came.insert(wish.client);
                reached.insert(wish.services.begin(), wish.services.end());
                reached.insert(wish.items.begin(), wish.items.end());
                for (const std::string& service : wish.services) {
                    auto found = resources.find(service);
                    panel |= found != resources.end() &&
                             splitNames(valueOf(found->second, "SpecificResources")).size() >= 2;
                }
            }
            const std::set<std::string> given = provided(level);
            reached.insert(given.begin(), given.end());
            dirt |= dirties(level);
            written |= level.written;
            armed |= level.armed;
        }
        // The hero takes the garbage of a dirty place in his hand.
        if (dirt)
            reached.insert("Garbage");
        for (const auto& [name, record] : locations)
            EXPECT_TRUE(built.count(name)) << list << ": no level builds " << name;
        for (const auto& [name, record] : clients)
            EXPECT_TRUE(came.count(name)) << list << ": no " << name << " comes";
        for (const auto& [name, record] : resources)
            EXPECT_TRUE(reached.count(name) || name == "CheckOut") << list << ": " << name;
        EXPECT_TRUE(dirt && panel && written && armed) << list;
    }
}

// Each chain a level list pays for is one whose key really occurs: a check-out, garbage, or
// the chain type (or name) of an item some client asks for.
TEST_F(LevelPlanContentTest, ChainBonusesPayForKeysThatOccur) {
    std::set<std::string> keys = {"CheckOut", "Garbage"};
    for (const Level& level : levelsOf(kLists[0])) {
        for (const Wish& wish : level.wishes) {
            for (const std::string& item : wish.items) {
                auto found = resources.find(item);
                const std::string chain =
                    found != resources.end() ? valueOf(found->second, "ChainType") : "";
                keys.insert(chain.empty() ? item : chain);
            }
        }
    }
    for (const char* list : kLists) {
        const XmlDocument document = archive.xml(std::string(kCommon) + list);
        const XmlElement* chains = childNamed(document.root, "ChainBonuses");
        ASSERT_NE(chains, nullptr) << list;
        EXPECT_GE(chains->children.size(), 3u) << list;
        for (const XmlElement& chain : chains->children)
            EXPECT_TRUE(keys.count(chain.attribute("Name")))
                << list << " " << chain.attribute("Name");
    }
}

// A client asks only for services its level's locations give and its type has a time for;
// friends who come as two start where two places side by side serve them; a level whose
// locations get dirty has a trash can for the garbage, and services that need
// the masseur or the trainer come with them.
TEST_F(LevelPlanContentTest, EveryLevelCanFinish) {
    for (const char* list : kLists) {
        for (const Level& level : levelsOf(list)) {
            const std::string where = std::string(list) + " " + std::to_string(level.index);
            const std::set<std::string> given = provided(level);
            for (const Wish& wish : level.wishes) {
                auto client = clients.find(wish.client);
                ASSERT_TRUE(client != clients.end()) << where << " " << wish.client;
                std::set<std::string> timed;
                forEachElement(client->second, [&](const XmlElement& node) {
                    if (node.name == "Resource" && node.has("ServedBySelfTime"))
                        timed.insert(node.attribute("Name"));
                });
                for (const std::string& service : wish.services) {
                    EXPECT_TRUE(given.count(service)) << where << ": " << service;
                    EXPECT_TRUE(timed.count(service))
                        << where << ": " << wish.client << " " << service;
                }
            }
            for (const std::vector<std::string>& firsts : level.friends)
                EXPECT_TRUE(sideBySide(level, firsts))
                    << where << ": friends " << firsts[0] << " and " << firsts[1];
            EXPECT_TRUE(!dirties(level) || level.templates.count("TrashCan1")) << where;
            EXPECT_EQ(level.templates.count("MassageTable1") != 0, level.staff[0]) << where;
            EXPECT_EQ(level.templates.count("FitnessPlace1") != 0, level.staff[1]) << where;
        }
    }
}

// A client who comes once an earlier client has started or ended a service waits for a service
// that client asks for, and is not the last of its queue: the clients after it in the queue
// come only after it, and a service the watched client never has, or a friend of the day's
// last arrival, would keep them out of the day.
TEST_F(LevelPlanContentTest, EveryClientOfAQueueCanCome) {
    for (const char* list : kLists) {
        for (const XmlElement& record : archive.xml(std::string(kCommon) + list).root.children) {
            const XmlElement* queue = childNamed(record, "ClientsQueue");
            if (record.name != "Level" || queue == nullptr)
                continue;
            const std::string where = std::string(list) + " " + valueOf(record, "LevelIndex");
            const std::vector<XmlElement>& entries = queue->children;
            for (size_t i = 0; i < entries.size(); ++i) {
                const XmlElement& entry = entries[i];
                const bool pair = entry.name == "Pair";
                const std::string references = entry.attribute(pair ? "ARC" : "RefClient");
                if (references.empty())
                    continue;
                const std::string entryName = where + " entry " + std::to_string(i + 1);
                EXPECT_LT(i + 1, entries.size()) << entryName;
                std::vector<std::string> awaited =
                    splitNames(entry.attribute(pair ? "ARCSA" : "RefClientStartActions"));
                for (const std::string& name :
                     splitNames(entry.attribute(pair ? "ARCEA" : "RefClientEndActions")))
                    awaited.push_back(name);
                const size_t watched =
                    entry.attribute(pair ? "ARCP" : "RefClientInPair") == "2" ? 1 : 0;
                for (const std::string& reference : splitNames(references)) {
                    const size_t number = size_t(std::atoi(reference.c_str()));
                    ASSERT_TRUE(number >= 1 && number <= i)
                        << entryName << " waits for " << reference;
                    const std::vector<std::string> services =
                        servicesOf(entries[number - 1], watched);
                    bool done = false;
                    for (const std::string& name : awaited)
                        done = done ||
                               std::find(services.begin(), services.end(), name) != services.end();
                    EXPECT_TRUE(done)
                        << entryName << " waits for what entry " << number << " does not ask for";
                }
            }
        }
    }
}

// The shop opens an object's tutorial when the object comes for free at a level of the first
// setting that has a shop: every object tutorial shipped belongs to such an object, and every
// object that comes so has its tutorial.
TEST_F(LevelPlanContentTest, EveryObjectTutorialIsShownInTheFirstAct) {
    std::set<std::string> shipped;
    for (const std::string& name : archive.names()) {
        if (name.rfind(kTutorials, 0) != 0 || !endsWith(name, ".xml"))
            continue;
        const std::string script =
            name.substr(sizeof(kTutorials) - 1, name.size() - 4 - (sizeof(kTutorials) - 1));
        if (script.rfind("Level", 0) != 0 && script.rfind("ShopLevel", 0) != 0 &&
            script.rfind("MapLevel", 0) != 0)
            shipped.insert(script);
    }
    std::set<std::string> opened;
    std::set<std::string> before;
    for (const Level& level : levelsOf(kLists[0])) {
        if (GLevelNumbering::actOf(level.index) > 0)
            break;
        for (const std::string& place : level.places) {
            const std::string type = place.substr(place.find('=') + 1);
            if (level.index >= 3 && !before.count(place))
                opened.insert(type == "MassageTable1" ? "Masseur1" : type);
        }
        before.insert(level.places.begin(), level.places.end());
    }
    EXPECT_EQ(shipped, opened);
}

// From an act's tenth place the next level is the next act's first, so its eleventh is met only
// by a player who goes back to the map for it: everything is first met on the way through, the
// eleventh place only repeats what came before it, and no level's own tutorial is set there.
TEST_F(LevelPlanContentTest, EverythingIsIntroducedOnTheWayThroughTheActs) {
    for (const char* list : kLists) {
        std::set<std::string> taught;
        for (const Level& level : levelsOf(list)) {
            if (GLevelNumbering::isOnMainLine(level.index)) {
                taught.insert(level.met.begin(), level.met.end());
                continue;
            }
            for (const std::string& thing : level.met)
                EXPECT_TRUE(taught.count(thing))
                    << list << ": level " << level.index << " introduces " << thing;
        }
    }
    // The map's tutorial follows the level passed last, -1 before the first.
    for (const char* prefix : {"Level", "ShopLevel", "MapLevel"}) {
        const std::string start = std::string(kTutorials) + prefix;
        for (const std::string& name : archive.names()) {
            if (name.rfind(start, 0) != 0 || !endsWith(name, ".xml"))
                continue;
            const int level = std::atoi(name.c_str() + start.size());
            EXPECT_TRUE(GLevelNumbering::isOnMainLine(level) ||
                        (level == -1 && std::string(prefix) == "MapLevel"))
                << name;
        }
    }
}
