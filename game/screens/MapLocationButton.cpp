/*
 * Extends the engine button with a star sprite and an associated level index that is saved and
 * loaded as a property. bindStar finds the star in the applied template after each template
 * application or clone, and setStarType then refreshes the image from the stored type, so the type
 * outlives look changes. The star's visibility follows the enabled state.
 */
#include "game/screens/MapLocationButton.h"

#include "engine/core/NameId.h"
#include "engine/core/Properties.h"
#include "engine/io/ContentManager.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/ui/TemplateChild.h"
#include "engine/video/textures/AtlasTexture.h"

namespace {

// Any type without a listed image returns null, which clears the star image in setStarType.
const char16_t* starImageName(int32_t type) {
    switch (type) {
    case GMapLocationButton::STAR_GOLD:
        return u"scenes/images/Map/GoldStar.png";
    case GMapLocationButton::STAR_SILVER:
        return u"scenes/images/Map/SilverStar.png";
    case GMapLocationButton::STAR_BRONZE:
        return u"scenes/images/Map/BronzeStar.png";
    default:
        return nullptr;
    }
}

} // namespace

const PropertyTable& GMapLocationButton::classPropertyTable() {
    // The table is built once: the base button table plus the AssociatedLevelIndex field.
    static const PropertyTable table = extendPropertyTable(
        ButtonNode::classPropertyTable(),
        {fieldProperty<&GMapLocationButton::m_associatedLevelIndex>("AssociatedLevelIndex")});
    return table;
}

void GMapLocationButton::setCurrent(bool current) {
    // Both look names are built on the first call and reused afterwards.
    static const CNameId currentLook(CString("MapButtonCurrent"));
    static const CNameId ordinaryLook(CString("MapButton"));
    setTemplateName(current ? currentLook : ordinaryLook);
}

void GMapLocationButton::setStarType(int32_t type) {
    // The type is stored even when there is no star yet, so applyTemplate can apply it after
    // binding.
    m_starType = type;
    if (!m_star)
        return;
    const char16_t* name = starImageName(type);
    CContentManager* content = getContentManager();
    CRefPointer<CContent> image;
    // With no image name or no content manager, the image stays empty and the star is cleared.
    if (name != nullptr && content != nullptr)
        image = content->loadAtlasTexture(name, true);
    m_star->setImage(static_cast<CAtlasTexture*>(image.get()));
}

void GMapLocationButton::setEnabled(bool enabled) {
    ControlNode::setEnabled(enabled);
    if (m_star)
        m_star->setVisible(enabled);
}

void GMapLocationButton::bindStar() {
    m_star = holdTemplateChild<SpriteNode>(*this, "Star");
    // A look applied while the level is locked must not bring its star back.
    if (m_star)
        m_star->setVisible(isEnabled());
}

void GMapLocationButton::applyTemplate() {
    ButtonNode::applyTemplate();
    bindStar();
    setStarType(m_starType);
}

void GMapLocationButton::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    ButtonNode::cloneMembers(source, sceneManager);
    bindStar();
    // Fields are copied only from another map button; any other source leaves this button's own
    // values in place.
    if (!source.isKindOf(kTypeId))
        return;
    const auto& button = static_cast<const GMapLocationButton&>(source);
    m_associatedLevelIndex = button.m_associatedLevelIndex;
    m_starType = button.m_starType;
}

void GMapLocationButton::saveProperties(CProperties& properties) const {
    ButtonNode::saveProperties(properties);
    // An index of -1 is not written, so loading that data leaves the member unchanged.
    if (m_associatedLevelIndex != -1)
        properties.addInt("AssociatedLevelIndex", m_associatedLevelIndex);
}

void GMapLocationButton::loadProperties(const CProperties& properties) {
    ButtonNode::loadProperties(properties);
    loadPropertyIfPresent(properties, "AssociatedLevelIndex", m_associatedLevelIndex);
}
