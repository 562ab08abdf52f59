#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "game/level/GameLevelScene.h"

class GGameShopScene;
class JourneyLog;
class UpgradeCatalog;
struct GUpgradeItem;

// The act's money and purchases as the player sees them: what each day of the act booked, what
// each shop took and what it gave. The shop before a level must show what the act's earlier
// days earned less what their shops took (at their latest visits), with what those shops sold
// standing in the level; each purchase must take its price and make current, in its slot, an
// upgrade of that price that the level then has. Each shop's figures make a line.
class ShopLedger {
public:
    explicit ShopLedger(JourneyLog& log);

    // The day's money as its results booked it.
    void noteEarned(int32_t levelIndex, int32_t money);
    // The shop in front, before anything is bought there.
    void arrive(GGameShopScene& shop);
    // A purchase of an offer of that price made since the arrival or the last purchase, with
    // the money before and after it.
    void noteBought(int32_t price, int32_t moneyBefore, int32_t moneyAfter);
    // The shop left: its line is written.
    void leave();

    // A line a shop: "4.3: $26,050 earned in the act, $2,000 spent before, $24,050 shown; bought
    // Mirror1 for $1,750".
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    struct Purchase {
        CNameId slot;
        CNameId type;
    };
    // A level's shop at its latest visit: all the money it took and what it brought.
    struct Visit {
        int64_t spent = 0;
        std::vector<Purchase> bought;
    };

    std::map<CNameId, const GUpgradeItem*> currentItems() const;
    bool stands(CNameId slot, CNameId type) const;
    void fault(const std::string& what);

    JourneyLog& m_log;
    std::map<int32_t, int32_t> m_earned;
    std::map<int32_t, Visit> m_visits;
    int32_t m_levelIndex = 0;
    CRefPointer<GGameLevelScene> m_level;
    UpgradeCatalog* m_catalog = nullptr;
    std::map<CNameId, const GUpgradeItem*> m_before;
    std::string m_boughtHere;
    std::vector<std::string> m_lines;
};
