/*
 * Keeps the shop strip's offers as plain data and shows a window of them through a fixed row of
 * elements cloned from the template. The item setters change only the data. setTopItem,
 * setItemsCount and setStrings refill the elements through refreshElements, which maps element i
 * to item top + i, wrapped round the item count, and hands each pair to fillElement. applyTemplate
 * and cloneMembers bind the template; createElements then sizes the row from the list's width over
 * one element's width and lays it out. Loading reads the items before the top item, because the
 * top item is wrapped into the item count.
 */
#include "game/widgets/ShopListNode.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/core/MathHelpers.h"
#include "engine/core/Properties.h"
#include "engine/core/PropertyDataStrings.h"
#include "engine/core/Utf.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/scene/TextNode.h"
#include "game/widgets/FigureText.h"
#include "game/widgets/SceneChildren.h"

namespace {

constexpr uint32_t kIntervalMs = 30;

} // namespace

GShopListNode::GShopListNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    // The list is registered with a 30 ms interval. OnUpdate does nothing and keeps it scheduled,
    // and collectDrawables attaches it to the scene clock.
    setInterval(kIntervalMs);
    setFocusOnHover(true);
}

GShopListNode::~GShopListNode() = default;

const PropertyTable& GShopListNode::classPropertyTable() {
    // Built once: the control's table plus "TopItem" and "Strings". Both go through the accessors,
    // so setting "Strings" from a table resizes the items and refills the elements.
    static const PropertyTable table = extendPropertyTable(
        ControlNode::classPropertyTable(),
        {
            accessorProperty<&GShopListNode::getTopItem, &GShopListNode::setTopItem>("TopItem"),
            accessorProperty<&GShopListNode::getStrings, &GShopListNode::setStrings,
                             CListElements::StringsTraits>("Strings"),
        });
    return table;
}

// Items

ShopListItem* GShopListNode::item(int32_t index) {
    // The range check comes before the cast to unsigned. A negative or past-the-end index gives
    // nullptr, which each item setter treats as nothing to do.
    return index >= 0 && index < getItemCount() ? &m_items[uint32_t(index)] : nullptr;
}

const ShopListItem* GShopListNode::getItem(int32_t index) const {
    return index >= 0 && index < getItemCount() ? &m_items[uint32_t(index)] : nullptr;
}

void GShopListNode::setItemsCount(int32_t count) {
    // A negative count counts as 0: setItemsCount(-3) empties the list. Kept items keep all their
    // columns, templates and data.
    const uint32_t wanted = uint32_t(std::max(count, 0));
    while (m_items.size() < wanted)
        m_items.append(ShopListItem());
    if (m_items.size() > wanted)
        m_items.truncate(wanted);
    // Wraps the old top into the new count and refreshes. Example: top 5, count cut to 3 gives 5 %
    // 3 = 2.
    setTopItem(m_topItem);
}

void GShopListNode::setStrings(const CArray<CStringW>& strings) {
    // Resizing already refreshes with the old texts. The refresh after the loop shows the new
    // first texts; other columns of kept items are untouched.
    setItemsCount(int32_t(strings.size()));
    for (uint32_t i = 0; i < m_items.size(); ++i)
        setItemText(int32_t(i), 0, strings[i]);
    refreshElements();
}

CArray<CStringW> GShopListNode::getStrings() const {
    return CListElements::firstTexts(m_items);
}

void GShopListNode::setItemText(int32_t index, int32_t column, const CStringW& text) {
    if (ShopListItem* entry = item(index))
        CListElements::setColumn(entry->texts, column, text);
}

void GShopListNode::setItemImage(int32_t index, int32_t column, CAtlasTexture* image) {
    if (ShopListItem* entry = item(index))
        CListElements::setColumn(entry->images, column, CRefPointer<CAtlasTexture>::share(image));
}

void GShopListNode::setItemTemplate(int32_t index, CNameId name) {
    if (ShopListItem* entry = item(index))
        entry->templateName = name;
}

void GShopListNode::setItemEnabled(int32_t index, bool enabled) {
    if (ShopListItem* entry = item(index))
        entry->enabled = enabled;
}

void GShopListNode::setItemData(int32_t index, CRefCounted* data) {
    ShopListItem* entry = item(index);
    // Shares the object only when it differs from the one held, so passing the current data is a
    // no-op.
    if (entry != nullptr && entry->data.get() != data)
        entry->data = CRefPointer<CRefCounted>::share(data);
}

CRefCounted* GShopListNode::getItemData(int32_t index) const {
    const ShopListItem* entry = getItem(index);
    return entry != nullptr ? entry->data.get() : nullptr;
}

// The window

int32_t GShopListNode::wrapIndex(int32_t index) const {
    const int32_t count = getItemCount();
    if (count <= 0)
        return 0;
    // Every value lands in 0 .. count - 1, -count included.
    const int32_t wrapped = index % count;
    // C++ % keeps the dividend's sign. With 4 items, -1 % 4 = -1, plus 4 gives 3, so scrolling
    // back from item 0 reaches the last item.
    return wrapped < 0 ? wrapped + count : wrapped;
}

void GShopListNode::setTopItem(int32_t index) {
    m_topItem = wrapIndex(index);
    refreshElements();
}

int32_t GShopListNode::elementIndexOfItem(int32_t index) const {
    const int32_t count = getItemCount();
    if (index < 0 || index >= count)
        return -1;
    // Both index and top lie in 0..count-1, so one addition of count wraps the difference.
    // Example: 5 items, top 3, item 1 gives -2 + 5 = 3; it is shown only if there are more than 3
    // elements.
    int32_t element = index - m_topItem;
    if (element < 0)
        element += count;
    return element < int32_t(getElementCount()) ? element : -1;
}

// Elements

void GShopListNode::createElements() {
    const float width = getElementSize().x;
    // As many whole elements as fit the list's width, at least 1. Example: bounds 500, element
    // width 120 gives 4. A template of width 0 gives 1.
    const int32_t fit = width > 0 ? truncateToInt(getBounds().x / width) : 0;
    uint32_t count = uint32_t(std::max(fit, 1));
    if (count > kMaxElements) {
        CLogger::instance()->log(CStringW(u"GShopListNode \"") +
                                     utf8ToUtf16(getName().toString().c_str()) +
                                     CStringW(u"\": too many elements, 64 made"),
                                 CLogger::LevelWarning);
        count = kMaxElements;
    }
    m_elements.make(*this, count);
    layoutElements();
}

void GShopListNode::layoutElements() {
    const BaseNode* elementTemplate = m_elements.getTemplate();
    if (elementTemplate == nullptr)
        return;
    // Element i sits i element widths right of the template's own position, with the same y and z.
    // Example: template at (10, 0, 0), width 120 puts element 2 at (250, 0, 0).
    const CVector3d origin = elementTemplate->getPosition();
    const float width = getElementSize().x;
    for (int32_t i = 0; i < int32_t(getElementCount()); ++i)
        getElement(i)->setPosition(origin + CVector3d(float(i) * width, 0, 0));
}

void GShopListNode::fillElement(BaseNode& element, int32_t index) {
    ControlNode* control = asControlNode(&element);
    // The template name is copied before setTemplateName runs, since the items may change under
    // it. That is why index is checked again and the entry read afresh below.
    const CNameId look = m_items[uint32_t(index)].templateName;
    const bool restyled = control != nullptr && control->getTemplateName() != look;
    if (restyled)
        control->setTemplateName(look);
    // Applying a template runs the handlers of the new look, which may change the items.
    if (index >= getItemCount())
        return;
    const ShopListItem& entry = m_items[uint32_t(index)];
    m_elements.fillSlots(element, entry.texts, entry.images);
    // The strip's text is the offer's price: a figure, kept to its field.
    if (TextNode* price = findChildOf<TextNode>(&element, "Text"))
        fitFigure(*price);
    // A new look shows no condition until it is told.
    if (control != nullptr && (restyled || control->isEnabled() != entry.enabled))
        control->setEnabled(entry.enabled);
}

void GShopListNode::refreshElements() {
    // The held reference keeps the list alive to the end of the loop, whatever references the
    // element handlers drop; each element is held the same way.
    const CRefPointer<GShopListNode> self = CRefPointer<GShopListNode>::share(this);
    // Counts are read anew for each element: the handlers of what an element plays may change
    // the items or the elements.
    for (uint32_t i = 0; i < getElementCount(); ++i) {
        const CRefPointer<BaseNode> element = CRefPointer<BaseNode>::share(getElement(int32_t(i)));
        const int32_t count = getItemCount();
        // Elements past the item count are hidden. With 2 items and 4 elements, elements 2 and 3
        // hide, so no item shows twice.
        const bool shown = int32_t(i) < count;
        element->setVisible(shown);
        if (!shown)
            continue;
        // Here i < count and top < count, so one subtraction wraps. Example: 5 items, top 4,
        // element 2 gives 6 - 5 = 1.
        int32_t index = int32_t(i) + m_topItem;
        if (index >= count)
            index -= count;
        fillElement(*element, index);
    }
    layoutElements();
}

// Template

void GShopListNode::applyTemplate() {
    // Without a scene manager the template is not applied and no elements are made.
    if (getSceneManager() == nullptr)
        return;
    const CRefPointer<GShopListNode> self = CRefPointer<GShopListNode>::share(this);
    ControlNode::applyTemplate();
    // Binding comes first: createElements reads the element width from the bound template.
    m_elements.bind(*this);
    createElements();
    refreshElements();
}

// Drawing and transforms

void GShopListNode::collectDrawables(RenderList& list) {
    if (!isVisible())
        return;
    ControlNode::collectDrawables(list);
    // The elements are drawn after the control's own drawables.
    m_elements.collectDrawables(list);
    // Called on every collection, so the list follows the clock of whichever scene is drawing it.
    setScheduler(getSceneClock());
}

bool GShopListNode::hitTest(const CVector3d& point) {
    return ControlNode::hitTest(point) || m_elements.isHit(*this, point);
}

void GShopListNode::updateAbsoluteTransform() {
    ControlNode::updateAbsoluteTransform();
    m_elements.updateAbsoluteTransform();
}

void GShopListNode::updateAbsoluteColor() {
    ControlNode::updateAbsoluteColor();
    m_elements.updateAbsoluteColor();
}

// Copying and properties

void GShopListNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    ControlNode::cloneMembers(source, sceneManager);
    // Items and top are copied only from another shop list; from other kinds they stay as they
    // were.
    if (source.isKindOf(kTypeId)) {
        const auto& list = static_cast<const GShopListNode&>(source);
        m_topItem = list.m_topItem;
        m_items = list.m_items;
    }
    // The clone shows its items through elements of its own copy of the template.
    m_elements.bind(*this);
    // With no element template, nothing is made; a later applyTemplate makes the elements.
    if (m_elements.getTemplate() != nullptr) {
        createElements();
        refreshElements();
    }
}

void GShopListNode::saveProperties(CProperties& properties) const {
    ControlNode::saveProperties(properties);
    // Defaults are omitted. Only the first text of each item is saved, so images, templates,
    // enabled flags and data are not written.
    if (m_topItem != 0)
        properties.addInt("TopItem", m_topItem);
    if (m_items.size() != 0)
        properties.addStringArray("Strings", getStrings());
}

void GShopListNode::loadProperties(const CProperties& properties) {
    ControlNode::loadProperties(properties);
    // The items bound the window, so they come first.
    if (const int32_t strings = properties.indexOf("Strings"); strings >= 0)
        setStrings(getPropertyStringArray(properties.getValueAt(strings)));
    // Without "TopItem", the top left by setStrings (re-wrapped into the new count) stays.
    int32_t top = 0;
    if (loadPropertyIfPresent(properties, "TopItem", top))
        setTopItem(top);
}
