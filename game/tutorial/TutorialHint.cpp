/*
 * Reads a hint's child elements into its fields and builds the actions and arrows of its "Actions"
 * and "Arrows" children. Each action is made from its "Type" by createTutorialAction and then
 * loads the rest of its own element, using the wish-list budget shared across the whole script. An
 * unknown type is logged with the file's name and left out.
 */
#include "game/tutorial/TutorialHint.h"

#include "engine/core/Logger.h"
#include "engine/io/XmlTextReader.h"
#include "game/config/ConfigValues.h"
#include "game/tutorial/TutorialActions.h"

namespace {

CVector3d readVectorValue(const CXmlTextReader& reader, const char16_t* name) {
    return CVector3d::fromText(reader.getAttribute(name).c_str());
}

// A content author needs to know which file asks for what.
void warnUnknownType(const CXmlTextReader& reader, const CStringW& type) {
    CStringW message(u"Tutorial ");
    message.append(reader.fileName().isEmpty() ? CStringW(u"(unnamed)") : reader.fileName());
    message.append(u" names an unknown action type: ");
    message.append(type);
    CLogger::instance()->log(message, CLogger::LevelWarning);
}

} // namespace

void GTutorialHint::load(CXmlTextReader& reader, GWishListOrders& wishListOrders) {
    // Elements other than these six names are passed over without a warning.
    readElementsUntilEnd(reader, u"Hint", [&] {
        const CStringW& name = reader.nodeName();
        if (name == u"Position") {
            position = readVectorValue(reader, kValueAttribute);
        } else if (name == u"NeliaPosition") {
            // Any "NeliaPosition" element turns the heroine on; a hint without one keeps her
            // hidden.
            neliaShown = true;
            neliaPosition = readVectorValue(reader, kValueAttribute);
        } else if (name == u"Text") {
            text = reader.getAttribute(kValueAttribute);
        } else if (name == u"Image") {
            image = readNarrowAttribute(reader, kValueAttribute);
        } else if (name == u"Actions") {
            parseTutorialActions(*this, reader, wishListOrders);
        } else if (name == u"Arrows") {
            parseTutorialArrows(*this, reader);
        }
    });
}

void GTutorialHint::beginActions(GGameLevelScene* level) {
    for (const CRefPointer<GTutorialAction>& action : actions)
        action->begin(level);
}

void parseTutorialActions(GTutorialHint& hint, CXmlTextReader& reader,
                          GWishListOrders& wishListOrders) {
    readElementsUntilEnd(reader, u"Actions", [&] {
        // Only "Action" elements count; anything else inside "Actions" is ignored.
        if (reader.nodeName() != u"Action")
            return;
        const CStringW& type = reader.getAttribute(u"Type");
        CRefPointer<GTutorialAction> action = createTutorialAction(type);
        if (!action) {
            warnUnknownType(reader, type);
            return;
        }
        // Actions are appended in script order, which is the order OnUpdate checks them in.
        action->load(reader, wishListOrders);
        hint.actions.append(std::move(action));
    });
}

void parseTutorialArrows(GTutorialHint& hint, CXmlTextReader& reader) {
    readElementsUntilEnd(reader, u"Arrows", [&] {
        if (reader.nodeName() != u"Arrow")
            return;
        GTutorialArrow arrow;
        arrow.position = readVectorValue(reader, u"Position");
        // A missing "Rotation" gives 0; the angle goes into the third component only.
        arrow.rotation = CVector3d(0, 0, readFloatAttribute(reader, u"Rotation", 0));
        hint.arrows.append(arrow);
    });
}
