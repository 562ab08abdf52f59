/*
 * Reads the SkipCount attribute that every action shares, 0 when absent.
 */
#include "game/tutorial/TutorialAction.h"

#include "engine/io/XmlTextReader.h"

void GTutorialAction::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    (void)wishListOrders;
    setSkipCount(reader.getAttributeInt(u"SkipCount", 0));
}
