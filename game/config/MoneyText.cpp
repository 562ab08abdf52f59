#include "game/config/MoneyText.h"

#include "engine/core/EngineServices.h"
#include "engine/core/StringFunctions.h"
#include "engine/io/Dictionary.h"

char16_t thousandsDelimiter = u',';

CStringW formatMoneyText(int32_t amount) {
    // The magnitude's digits: the grouping's own minus is dropped rather than the amount
    // negated, as the int's lowest has no positive twin.
    CStringW digits = formatGroupedInt(amount, thousandsDelimiter);
    if (amount < 0)
        digits = CStringW(digits.c_str() + 1);
    const CStringW money = CEngineServices::instance()->getDictionary()->substituteParams(
        "MoneyDollar", digits, u"", u"", u"");
    return amount < 0 ? CStringW(u"-") + money : money;
}

CStringW formatMoneyChangeText(int32_t amount) {
    const CStringW money = formatMoneyText(amount);
    return amount >= 1 ? CStringW(u"+ ") + money : money;
}
