/*
 * Loads the level list from the XML file that the profile's difficulty selects. The load method
 * walks the document once. The root element's attributes give the swap bonus and click wait that
 * each later Level copies. Each Level record becomes a GLevelConfig with its clients queue. The
 * chain and place-boost tables fill one GLevelBonusTables object that all levels share.
 */
#include "game/config/LevelsConfiguration.h"

#include "engine/core/Properties.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"
#include "game/config/WishListOrders.h"

namespace {

// Targets given in the wrong order are raised, never lowered; colours are kept to 2 to 5.
void settleLevel(GLevelConfig& level) {
    // Worked example: targets 500, expert 400 and master 0 become 500, 501 and 502. The master
    // target is checked against the already raised expert target. Equal targets stay as they are.
    if (level.targetExpertMoney < level.targetMoney)
        level.targetExpertMoney = level.targetMoney + 1;
    if (level.targetMasterMoney < level.targetExpertMoney)
        level.targetMasterMoney = level.targetExpertMoney + 1;
    if (level.colorsCount < 2)
        level.colorsCount = 2;
    else if (level.colorsCount > 5)
        level.colorsCount = 5;
}

} // namespace

LevelsConfiguration::LevelsConfiguration() : m_bonusTables(new GLevelBonusTables) {}

CStringW LevelsConfiguration::fileName(const CProperties& profile) {
    // Any nonzero "PlayerDifficulty" picks the easy file, and 0 picks the standard one.
    const bool easy = profile.getInt("PlayerDifficulty") != 0;
    return CStringW(easy ? u"levels/common/LevelConfigsEasy.xml"
                         : u"levels/common/LevelConfigs.xml");
}

bool LevelsConfiguration::loadFile(IVirtualFileSystem& fileSystem, const CProperties& profile,
                                   const ObjectConfigurations* configurations) {
    const CRefPointer<CXmlTextReader> reader = fileSystem.openXmlReader(fileName(profile));
    // A file that can't be opened leaves the list unchanged and returns false. Once the file is
    // opened, the result is true whatever it holds.
    if (!reader)
        return false;
    load(*reader, configurations);
    return true;
}

void LevelsConfiguration::load(CXmlTextReader& reader, const ObjectConfigurations* configurations) {
    // One orders object serves every Level's clients queue in this load.
    GWishListOrders wishListOrders(configurations, kMaxQueueOrders);
    // Levels are appended and never cleared here, so loading twice without clear keeps both sets.
    while (reader.readNext()) {
        if (isEndElement(reader, u"LevelsConfiguration"))
            return;
        if (reader.nodeKind() != CXmlTextReader::kElement)
            continue;
        const CStringW& name = reader.nodeName();
        if (name == u"LevelsConfiguration") {
            // These values reach only Levels read after the root element. A missing SwapBonus
            // gives 10, and a missing SuperDanceClickWaitTime gives 5000.
            m_swapBonus = readFloatAttribute(reader, u"SwapBonus", 10.0f);
            m_superDanceClickWaitTime = reader.getAttributeInt(u"SuperDanceClickWaitTime", 5000);
        } else if (name == u"Level") {
            // parseLevel consumes the record up to its end tag, so this loop never sees the
            // record's inner elements.
            CRefPointer<GLevelConfig> level = parseLevel(reader, wishListOrders);
            level->swapBonus = m_swapBonus;
            level->superDanceClickWaitTime = m_superDanceClickWaitTime;
            // The tables are shared, not copied, so chains or boosts read after this Level still
            // appear in its tables.
            level->bonusTables = m_bonusTables;
            m_levels.append(std::move(level));
        } else if (name == u"ChainBonuses") {
            parseChainBonuses(reader);
        } else if (name == u"NextClientPlaceBoosts") {
            parseNextClientPlaceBoosts(reader);
        }
    }
}

void LevelsConfiguration::clear() {
    m_levels.clear();
    // A new object is made instead of emptying the old one, so levels held elsewhere keep the
    // tables they were read with.
    m_bonusTables = CRefPointer<GLevelBonusTables>(new GLevelBonusTables);
}

void LevelsConfiguration::parseClientsQueue(CArray<GClientQueueEntry>& entries,
                                            CXmlTextReader& reader,
                                            const ObjectConfigurations* configurations) {
    GWishListOrders wishListOrders(configurations, kMaxQueueOrders);
    parseClientsQueue(entries, reader, wishListOrders);
}

void LevelsConfiguration::parseClientsQueue(CArray<GClientQueueEntry>& entries,
                                            CXmlTextReader& reader,
                                            GWishListOrders& wishListOrders) {
    // The entries are emptied first, so a second ClientsQueue in one Level replaces the first.
    entries.clear();
    readElementsUntilEnd(reader, u"ClientsQueue", [&] {
        // Elements named neither Client nor Pair are passed over.
        const bool isClient = reader.nodeName() == u"Client";
        if (!isClient && reader.nodeName() != u"Pair")
            return;
        GClientQueueEntry entry;
        if (isClient)
            readWishListEntry(reader, entry, wishListOrders);
        else
            readPairEntry(reader, entry);
        entries.append(std::move(entry));
    });
}

GLevelConfig* LevelsConfiguration::getLevel(int32_t position) const {
    // The position counts from 0 in load order and is unrelated to LevelIndex. An out-of-range
    // position gives null.
    return position >= 0 && uint32_t(position) < m_levels.size() ? m_levels[position].get()
                                                                 : nullptr;
}

CRefPointer<GLevelConfig> LevelsConfiguration::parseLevel(CXmlTextReader& reader,
                                                          GWishListOrders& wishListOrders) {
    // When a field element has no Value attribute, it reads as 0, except SettingIndex (1) and
    // ColorsCount (2). A ClientHappinessDecreaseMul without Value therefore gives 0, not the
    // default of 1.
    static const GConfigField<GLevelConfig> fields[] = {
        {u"LevelIndex", [](auto& c, auto& r) { c.levelIndex = readIntValue(r); }},
        {u"SettingIndex", [](auto& c, auto& r) { c.settingIndex = readIntValue(r, 1); }},
        {u"ColorsCount", [](auto& c, auto& r) { c.colorsCount = readIntValue(r, 2); }},
        {u"LevelTime", [](auto& c, auto& r) { c.levelTime = readIntValue(r); }},
        {u"TargetMoney", [](auto& c, auto& r) { c.targetMoney = readFloatValue(r); }},
        {u"TargetExpertMoney", [](auto& c, auto& r) { c.targetExpertMoney = readFloatValue(r); }},
        {u"TargetMasterMoney", [](auto& c, auto& r) { c.targetMasterMoney = readFloatValue(r); }},
        {u"TargetHearts", [](auto& c, auto& r) { c.targetHearts = readIntValue(r); }},
        {u"TargetExpertHearts", [](auto& c, auto& r) { c.targetExpertHearts = readIntValue(r); }},
        {u"HeroType", [](auto& c, auto& r) { c.heroType = readNameValue(r); }},
        {u"MasseurType", [](auto& c, auto& r) { c.masseurType = readNameValue(r); }},
        {u"FitnessType", [](auto& c, auto& r) { c.fitnessType = readNameValue(r); }},
        {u"NewClientName", [](auto& c, auto& r) { c.newClientName = readNameValue(r); }},
        {u"ClientHappinessDecreaseMul",
         [](auto& c, auto& r) { c.clientHappinessDecreaseMul = readFloatValue(r); }},
        {u"LocationTypes", [](auto& c, auto& r) { c.parseLocationTypes(r); }},
        {u"Upgrades",
         [](auto& c, auto& r) { c.upgrades = readNameListAttribute(r, kValueAttribute); }},
    };
    CRefPointer<GLevelConfig> level(new GLevelConfig);
    readElementsUntilEnd(reader, u"Level", [&] {
        // ClientsQueue is handled outside the table because it needs this load's shared wish-list
        // orders, which a plain function pointer can't carry.
        if (reader.nodeName() == u"ClientsQueue")
            parseClientsQueue(level->clientsQueue, reader, wishListOrders);
        else
            readConfigField(reader, *level, fields);
    });
    // Targets are settled only after all fields are read, since they may appear in any order.
    settleLevel(*level);
    return level;
}

// A later chain of the same name replaces the earlier one.
void LevelsConfiguration::parseChainBonuses(CXmlTextReader& reader) {
    readElementsUntilEnd(reader, u"ChainBonuses", [&] {
        if (reader.nodeName() != u"Chain")
            return;
        GChainBonus bonus;
        bonus.name = readNameAttribute(reader, u"Name");
        bonus.text = readNarrowAttribute(reader, u"Text");
        bonus.money = readFloatAttribute(reader, u"Money", 0);
        // A Chain without a Name is keyed under the empty name, so such Chains replace one
        // another.
        m_bonusTables->chainBonuses[bonus.name] = bonus;
    });
}

void LevelsConfiguration::parseNextClientPlaceBoosts(CXmlTextReader& reader) {
    readElementsUntilEnd(reader, u"NextClientPlaceBoosts", [&] {
        if (reader.nodeName() != u"Client")
            return;
        GNextClientPlaceBoost boost;
        boost.name1 = readNameAttribute(reader, u"Name1");
        boost.name2 = readNameListAttribute(reader, u"Name2");
        boost.hearts1 = readFloatAttribute(reader, u"Hearts1", 0);
        boost.hearts2 = readFloatAttribute(reader, u"Hearts2", 0);
        boost.probability = readFloatAttribute(reader, u"Probability", 0);
        // Boosts are kept in file order, duplicates included. Name2 may list several names
        // separated by ';'.
        m_bonusTables->nextClientPlaceBoosts.append(boost);
    });
}
