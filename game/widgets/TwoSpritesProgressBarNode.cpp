/*
 * Shows a bar's value with two internal sprites that the constructor makes and attaches to the bar
 * and the destructor detaches and releases. updateVisual turns the value into a 0..1 ratio, then
 * crops and places both sprites in pixels of the first image. The image setters, OnLoaded and
 * cloneMembers call it; loadProperties does not. Drawing, transform and colour updates run on the
 * base bar and then on both sprites.
 */
#include "game/widgets/TwoSpritesProgressBarNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Properties.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/scene/SpriteImage.h"

GTwoSpritesProgressBarNode::GTwoSpritesProgressBarNode(const CContentKey& key, BaseNode* parent,
                                                       SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager), m_first(makeSprite("_Texture1")),
      m_second(makeSprite("_Texture2")) {}

GTwoSpritesProgressBarNode::~GTwoSpritesProgressBarNode() {
    releaseSprite(m_first);
    releaseSprite(m_second);
}

SpriteNode* GTwoSpritesProgressBarNode::makeSprite(const char* name) {
    // Made with no key, parent or scene manager. Both axes crop, and place then sets bounds and
    // pivot point to choose the part of the image shown.
    CRefPointer<SpriteNode> sprite(new SpriteNode(CContentKey(), nullptr, nullptr));
    sprite->setName(CNameId(CString(name)));
    sprite->setInternal(true);
    sprite->setImageStretchX(SpriteNode::STRETCH_CROP);
    sprite->setImageStretchY(SpriteNode::STRETCH_CROP);
    // The attachment's reference is the bar's; the creation reference goes with `sprite`.
    sprite->setParent(this);
    return sprite.get();
}

void GTwoSpritesProgressBarNode::releaseSprite(SpriteNode* sprite) {
    sprite->setParent(nullptr);
    sprite->release();
}

const PropertyTable& GTwoSpritesProgressBarNode::classPropertyTable() {
    static const PropertyTable table = extendPropertyTable(
        BaseProgressBarNode::classPropertyTable(),
        {
            accessorProperty<&GTwoSpritesProgressBarNode::getAtlasTexture1,
                             &GTwoSpritesProgressBarNode::setAtlasTexture1>("AtlasTexture1"),
            accessorProperty<&GTwoSpritesProgressBarNode::getAtlasTexture2,
                             &GTwoSpritesProgressBarNode::setAtlasTexture2>("AtlasTexture2"),
        });
    return table;
}

void GTwoSpritesProgressBarNode::setAtlasTexture1(CAtlasTexture* texture) {
    m_first->setImage(texture);
    updateVisual();
}

void GTwoSpritesProgressBarNode::setAtlasTexture2(CAtlasTexture* texture) {
    m_second->setImage(texture);
    updateVisual();
}

// Placing the sprites

void GTwoSpritesProgressBarNode::place(SpriteNode& sprite, float x, float y, float width,
                                       float height, CVector2d pivot) {
    sprite.setPosition({x, y, sprite.getPosition().z});
    sprite.setBounds({width, height, sprite.getBounds().z});
    sprite.setImagePivotPoint(pivot);
}

void GTwoSpritesProgressBarNode::updateVisual() {
    const CAtlasTexture* image = m_first->getImage();
    // Sizes come from the first image only. Without it, or without its driver texture, the sprites
    // keep their last placement.
    const IDriverTexture* page = image != nullptr ? image->getDriverTexture() : nullptr;
    if (page == nullptr)
        return;
    const float range = getMaxValue() - getMinValue();
    // A zero or negative range gives 0. Example: min 0, max 200, value 50 gives 0.25.
    float ratio = range > 0 ? (getValue() - getMinValue()) / range : 0;
    // Values loaded from a file are not checked: the sprites stay within the image.
    ratio = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0;
    const CRect& rect = image->getRect();
    // The rect is a fraction of its page. Example: width 0.5 of a 1024-pixel page gives w = 512.
    const float w = (rect.right - rect.left) * float(page->getSize().width);
    const float h = (rect.bottom - rect.top) * float(page->getSize().height);
    const CVector3d& bounds = getBounds();
    // The bar's bounds, not the image's shape, choose the direction.
    if (bounds.y <= bounds.x) {
        // Horizontal: with w 200 and ratio 0.25, the second sprite shows x 0..50, and the first
        // starts at 50 with width 150 and pivot (50, 0).
        place(*m_first, w * ratio, 0, w * (1 - ratio), h, {w * ratio, 0});
        place(*m_second, 0, 0, w * ratio, h, {0, 0});
    } else {
        // Vertical: with h 100 and ratio 0.25, top is 75. The second sprite shows the bottom 25
        // pixels and the first the top 75.
        const float top = h * (1 - ratio);
        place(*m_second, 0, top, w, h * ratio, {0, top});
        place(*m_first, m_second->getPosition().x, 0, w, top, {0, 0});
    }
}

void GTwoSpritesProgressBarNode::OnLoaded() {
    // The base finishes loading before the sprites are placed from the loaded value.
    BaseProgressBarNode::OnLoaded();
    updateVisual();
}

// Drawing and transforms

void GTwoSpritesProgressBarNode::collectDrawables(RenderList& list) {
    // When prepareToDraw fails, neither the sprites nor the base bar collect anything.
    if (!prepareToDraw())
        return;
    m_first->collectDrawables(list);
    m_second->collectDrawables(list);
    BaseProgressBarNode::collectDrawables(list);
}

void GTwoSpritesProgressBarNode::updateAbsoluteTransform() {
    // The bar's own transform is updated before those of the sprites attached to it.
    BaseProgressBarNode::updateAbsoluteTransform();
    m_first->updateAbsoluteTransform();
    m_second->updateAbsoluteTransform();
}

void GTwoSpritesProgressBarNode::updateAbsoluteColor() {
    BaseProgressBarNode::updateAbsoluteColor();
    m_first->updateAbsoluteColor();
    m_second->updateAbsoluteColor();
}

// Copying and properties

void GTwoSpritesProgressBarNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    BaseProgressBarNode::cloneMembers(source, sceneManager);
    // From another kind of node the images stay as they were.
    if (!source.isKindOf(kTypeId))
        return;
    const auto& bar = static_cast<const GTwoSpritesProgressBarNode&>(source);
    // The images are read through the source's sprites and set on this bar's own sprites.
    m_first->setImage(bar.getAtlasTexture1());
    m_second->setImage(bar.getAtlasTexture2());
    updateVisual();
}

void GTwoSpritesProgressBarNode::saveProperties(CProperties& properties) const {
    BaseProgressBarNode::saveProperties(properties);
    // Only images that are set are written.
    if (CAtlasTexture* texture = getAtlasTexture1())
        properties.addAtlasTexture("AtlasTexture1", texture);
    if (CAtlasTexture* texture = getAtlasTexture2())
        properties.addAtlasTexture("AtlasTexture2", texture);
}

void GTwoSpritesProgressBarNode::loadProperties(const CProperties& properties) {
    BaseProgressBarNode::loadProperties(properties);
    // Sprites are not placed here; updateVisual runs from OnLoaded or a setter.
    CAtlasTexture* texture = nullptr;
    if (loadPropertyIfPresent(properties, "AtlasTexture1", texture))
        m_first->setImage(texture);
    if (loadPropertyIfPresent(properties, "AtlasTexture2", texture))
        m_second->setImage(texture);
}
