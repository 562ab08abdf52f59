#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Properties.h"
#include "engine/core/PropertyData.h"
#include "engine/core/Utf.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/ui/UiRegistration.h"
#include "game/app/GameClassRegistration.h"
#include "tests/scene/PropertyKeys.h"

// Every node class the factory makes, the engine's and the game's, saves its properties in the
// order of its property table, after the base node's properties in the base node's own saved
// order: a class that takes properties over from a shared parent must not move them.
namespace {

class SavedPropertyOrderTest : public ::testing::Test {
protected:
    SavedPropertyOrderTest() {
        registerUiLibrary();
        CEngineServices::destroyInstance();
        registerStartupSceneClasses();
        registerGameClasses();
    }
    ~SavedPropertyOrderTest() override { CEngineServices::destroyInstance(); }
};

CRefPointer<BaseNode> create(const CStringW& typeName) {
    return CEngineServices::instance()->getNodeFactory()->createNode(typeName, CContentKey());
}

std::vector<std::string> saved(const BaseNode& node) {
    const CRefPointer<CProperties> properties(new CProperties());
    node.saveProperties(*properties);
    return keysOf(*properties);
}

// A table entry with a value that makes its class save one key more than a new node does.
struct SavedEntry {
    int32_t index;
    CRefPointer<CPropertyData> value;
    std::string key;
};

// Each entry's current value read again from the first of these texts that makes a new node of
// the class save exactly one key more, one that is not another entry's (a list's item count
// saves its items); entries none of them changes are left out.
std::vector<SavedEntry> savedEntries(const CStringW& typeName) {
    const char* const texts[] = {"3;5;2;4", "FF336699", "1", "-1", "0", "true", "false", "Heart"};
    const std::vector<std::string> plain = saved(*create(typeName));
    std::vector<SavedEntry> entries;
    const int32_t count = int32_t(create(typeName)->getPropertyTable().size());
    for (int32_t index = 0; index < count; ++index) {
        for (const char* text : texts) {
            const CRefPointer<BaseNode> node = create(typeName);
            const CRefPointer<CPropertyData> current = node->getPropertyByIndex(index);
            if (!current)
                break;
            const CRefPointer<CPropertyData> value = current->clone();
            value->fromString(text);
            if (value->equals(current.get()))
                continue;
            node->setPropertyByIndex(index, value);
            std::vector<std::string> added;
            for (const std::string& key : saved(*node)) {
                if (std::find(plain.begin(), plain.end(), key) == plain.end())
                    added.push_back(key);
            }
            const int32_t named =
                added.size() == 1 ? node->findProperty(added.front().c_str()) : -1;
            if (added.size() == 1 && (named < 0 || named == index)) {
                entries.push_back({index, value, added.front()});
                break;
            }
        }
    }
    return entries;
}

// Classes whose own properties the game's rules save in another order than their table's.
const std::map<std::string, std::vector<std::string>> kOwnSavedOrders = {
    {"GBurstGravityNode",
     {"Accel1StartTimeRange", "Accel1EndTimeRange", "Accel2StartTimeRange", "Accel2EndTimeRange",
      "VelocityRange", "VelocityAngleRange", "RadiusRange", "Accel1Range", "Accel2XRange",
      "Accel2YRange", "DisappearTime", "LifeTime"}},
    {"GSpeedUpNode",
     {"VelocityRange", "TargetAngleRange", "StartAngleRange", "AppearTime", "MovingTime",
      "DisappearTime"}},
};

TEST_F(SavedPropertyOrderTest, EveryNodeClassSavesInItsTableOrder) {
    // The base node's keys rank by its own saved order, before any class's own.
    const CRefPointer<BaseNode> base = create(u"BaseNode");
    for (const SavedEntry& entry : savedEntries(u"BaseNode"))
        base->setPropertyByIndex(entry.index, entry.value);
    std::map<std::string, uint32_t> rankInBase;
    for (const std::string& key : saved(*base))
        rankInBase.emplace(key, uint32_t(rankInBase.size()));
    const uint32_t baseCount = BaseNode::classPropertyTable().size();

    for (const CStringW& typeName :
         CEngineServices::instance()->getNodeFactory()->nodeTypeNames()) {
        const std::string name = utf16ToUtf8(typeName.c_str()).c_str();
        const auto own = kOwnSavedOrders.find(name);
        const auto rankOf = [&](const SavedEntry& entry) {
            const auto inBase = rankInBase.find(entry.key);
            if (uint32_t(entry.index) < baseCount && inBase != rankInBase.end())
                return inBase->second;
            if (own == kOwnSavedOrders.end())
                return baseCount + uint32_t(entry.index);
            const std::vector<std::string>& order = own->second;
            return baseCount +
                   uint32_t(std::find(order.begin(), order.end(), entry.key) - order.begin());
        };
        std::map<std::string, uint32_t> rank;
        const CRefPointer<BaseNode> node = create(typeName);
        for (const SavedEntry& entry : savedEntries(typeName)) {
            node->setPropertyByIndex(entry.index, entry.value);
            rank.emplace(entry.key, rankOf(entry));
        }
        std::vector<std::string> keys;
        for (const std::string& key : saved(*node)) {
            if (rank.count(key) != 0)
                keys.push_back(key);
        }
        std::vector<std::string> expected = keys;
        std::stable_sort(
            expected.begin(), expected.end(),
            [&](const std::string& a, const std::string& b) { return rank.at(a) < rank.at(b); });
        EXPECT_EQ(keys, expected) << name;
    }
}

} // namespace
