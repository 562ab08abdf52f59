/*
 * Builds tutorial actions by type name and reads each type's attributes from its "Action" element.
 * createTutorialAction looks the type up in a fixed table of factory functions. Every load except
 * PauseGenerate's calls the base load first, so SkipCount is read. It then fills the fields that
 * the trigger and command code compare against or act on. Numbers missing from the script take the
 * defaults given to getAttributeInt.
 */
#include "game/tutorial/TutorialActions.h"

#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"
#include "game/config/LevelsConfiguration.h"

namespace {

// A flag of a script is its integer form, set only when that is 1.
bool readScriptFlag(const CXmlTextReader& reader, const char16_t* name) {
    // For example, a value of 2 reads as false, the same as a missing attribute.
    return reader.getAttributeInt(name, 0) == 1;
}

template <typename Action>
CRefPointer<GTutorialAction> make() {
    return CRefPointer<GTutorialAction>(new Action);
}

struct ActionType {
    const char16_t* type;
    CRefPointer<GTutorialAction> (*create)();
};

// Type names must match exactly; the first matching entry wins.
const ActionType kActionTypes[] = {
    {u"Timed", make<GTutorialActionTimed>},
    {u"MouseClick", make<GTutorialActionMouseClick>},
    {u"ControlPress", make<GTutorialActionControlPress>},
    {u"ListItemPress", make<GTutorialActionListItemPress>},
    {u"ClientClick", make<GTutorialActionClientClick>},
    {u"LocationClick", make<GTutorialActionLocationClick>},
    {u"ClientStateChanged", make<GTutorialActionClientStateChanged>},
    {u"LocationStateChanged", make<GTutorialActionLocationStateChanged>},
    {u"TransferClient", make<GTutorialActionTransferClient>},
    {u"NextClient", make<GTutorialActionNextClient>},
    {u"EnableLocation", make<GTutorialActionEnableLocation>},
    {u"InsertClientsQueue", make<GTutorialActionInsertClientsQueue>},
    {u"PauseGenerate", make<GTutorialActionPauseGenerate>},
    {u"SetRandom", make<GTutorialActionSetRandom>},
    {u"GiveItem", make<GTutorialActionGiveItem>},
    {u"ChargeLocation", make<GTutorialActionChargeLocation>},
};

} // namespace

CRefPointer<GTutorialAction> createTutorialAction(const CStringW& type) {
    for (const ActionType& entry : kActionTypes) {
        if (type == entry.type)
            return entry.create();
    }
    // An unknown type gives a null pointer to the caller.
    return nullptr;
}

void GTutorialActionTimed::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    // The countdown that update decreases, in milliseconds; 0 when absent.
    remainingMs = reader.getAttributeInt(u"Time", 0);
}

void GTutorialActionControlPress::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    names = readNameListAttribute(reader, u"Names");
}

void GTutorialActionListItemPress::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    listName = readNameAttribute(reader, u"Name");
    // Item indices, compared with a list item's index or a shop item's index; empty means any.
    items = readIntListAttribute(reader, u"Items");
}

void GTutorialActionClientClick::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    names = readNameListAttribute(reader, u"Names");
    // NamesSkipCount lines up with Names by index.
    nameSkipCounts = readIntListAttribute(reader, u"NamesSkipCount");
    locations = readNameListAttribute(reader, u"Locations");
}

void GTutorialActionLocationClick::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    names = readNameListAttribute(reader, u"Names");
}

void GTutorialActionStateChanged::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    names = readNameListAttribute(reader, u"Names");
    state = reader.getAttributeInt(u"State", 0);
    // CheckCurrent is true only for the exact text "true", unlike the 0/1 flags of the other
    // actions.
    checkCurrent = reader.getAttribute(u"CheckCurrent") == u"true";
}

void GTutorialActionTransferClient::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    clientNames = readNameListAttribute(reader, u"ClientNames");
    // An empty DstLocations accepts any drop target.
    destinations = readNameListAttribute(reader, u"DstLocations");
}

void GTutorialActionNextClient::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    allowNext = readScriptFlag(reader, u"AllowNext");
}

void GTutorialActionEnableLocation::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    locationName = readNameAttribute(reader, u"Name");
    enable = readScriptFlag(reader, u"Enable");
}

// The queue is written inside the action, so the action ends at its own end tag; several
// "ClientsQueue" elements leave the last one's entries.
void GTutorialActionInsertClientsQueue::load(CXmlTextReader& reader,
                                             GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    readElementsUntilEnd(reader, u"Action", [&] {
        if (reader.nodeName() == u"ClientsQueue")
            LevelsConfiguration::parseClientsQueue(clientsQueue, reader, wishListOrders);
    });
}

// Reads nothing, not even SkipCount, which therefore stays 0.
void GTutorialActionPauseGenerate::load(CXmlTextReader&, GWishListOrders&) {}

void GTutorialActionSetRandom::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    // A missing Seed falls back to this fixed default rather than to 0.
    seed = reader.getAttributeInt(u"Seed", 134645756);
}

void GTutorialActionGiveItem::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    names = readNameListAttribute(reader, u"Names");
    // One item name, given to every client listed in Names.
    item = readNameAttribute(reader, u"Item");
}

void GTutorialActionChargeLocation::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    GTutorialAction::load(reader, wishListOrders);
    // This action reads its location from "Location", while EnableLocation reads it from "Name".
    locationName = readNameAttribute(reader, u"Location");
}
