/*
 * Shows a string as glyph quads laid out inside the node's bounds, after expanding the dictionary
 * keys in it, and maps between caret positions and those quads. Settings that change where lines
 * break call layOut, which splits the shown text into lines and then builds the quads. The
 * alignment setters only rebuild the quads from the lines already split. Quads are built in node
 * space and drawn through the driver's quad batcher under a pixel-rounded world matrix, grouped by
 * font page. Each quad records its line and column, which the caret methods use.
 */
#include "engine/scene/TextNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/EngineServices.h"
#include "engine/core/Properties.h"
#include "engine/core/PropertyDataContent.h"
#include "engine/core/PropertyDataStrings.h"
#include "engine/io/Dictionary.h"
#include "engine/scene/NodeClipPlanes.h"
#include "engine/scene/PropertyBindings.h"
#include "engine/video/IRenderDriver.h"

namespace {

float roundToPixel(float value) {
    return std::floor(value + 0.5f);
}

bool isCentredOrJustified(int32_t align) {
    return align == TextNode::HALIGN_CENTRE || align == TextNode::HALIGN_JUSTIFY;
}

} // namespace

TextNode::TextNode(const CContentKey& key, BaseNode* parent, SceneManager* sceneManager)
    : NodeClass(key, parent, sceneManager) {
    // One material for all glyphs: blended by vertex alpha, bilinear filtered, unlit, and without
    // depth writes or tests. pageMaterial copies it for each font page. The single empty line
    // keeps m_lines non-empty, as every later split does too.
    m_material.type = MATERIAL_TRANS_ALPHACH_VERTEXALPHA;
    m_material.layerCount = 1;
    RenderMaterialLayer& layer = m_material.layers[0];
    layer.wrapMode = 3;
    layer.bilinearFilter = true;
    layer.trilinearFilter = false;
    layer.anisotropy = 0;
    m_material.smoothShading = false;
    m_material.lighting = false;
    m_material.depthWrite = false;
    m_material.depthTest = 0;
    m_lines.append(TextLine());
}

const PropertyTable& TextNode::classPropertyTable() {
    static const PropertyTable table = extendPropertyTable(
        BaseNode::classPropertyTable(),
        {
            accessorProperty<&TextNode::getKerning, &TextNode::setKerning>("Kerning"),
            accessorProperty<&TextNode::getFontScale, &TextNode::setFontScale>("FontScale"),
            accessorProperty<&TextNode::getTextHAlign, &TextNode::setTextHAlign>("TextHAlign"),
            accessorProperty<&TextNode::getTextVAlign, &TextNode::setTextVAlign>("TextVAlign"),
            accessorProperty<&TextNode::getWordWrap, &TextNode::setWordWrap>("WordWrap"),
            accessorProperty<&TextNode::getText, &TextNode::setText>("Text"),
            accessorProperty<&TextNode::getFont, &TextNode::setFont>("Font"),
        });
    return table;
}

// Settings

void TextNode::setText(const CStringW& text) {
    // An unchanged text skips the dictionary lookup and the layout.
    if (text == m_textKey)
        return;
    m_textKey = text;
    expandText();
    layOut();
}

void TextNode::setFont(CFontBase* font) {
    if (font == m_font.get())
        return;
    // The glyph quads point at materials for the old font's pages. They, the draw order and the
    // material cache are therefore dropped before the layout builds new ones.
    m_font = CRefPointer<CFontBase>::share(font);
    m_glyphQuads.clear();
    m_drawOrder.clear();
    m_pageMaterials.clear();
    layOut();
}

void TextNode::setKerning(const CVector2d& kerning) {
    m_kerning = kerning;
    layOut();
}

void TextNode::setFontScale(float scale) {
    m_fontScale = scale;
    layOut();
}

void TextNode::setWordWrap(bool wrap) {
    m_wordWrap = wrap;
    layOut();
}

// This calls buildGlyphQuads alone. The lines are kept as they were split, trimmed or not
// according to the alignment in force at that split.
void TextNode::setTextHAlign(int32_t align) {
    m_hAlign = align;
    buildGlyphQuads();
}

void TextNode::setTextVAlign(int32_t align) {
    m_vAlign = align;
    buildGlyphQuads();
}

// The shown text depends on the dictionary, so a change re-expands the key text and lays it out
// again.
bool TextNode::OnDictionaryChanged(CEvent&) {
    expandText();
    layOut();
    return false;
}

void TextNode::expandText() {
    // Without a dictionary, the text is shown as given.
    const CDictionary* dictionary = CEngineServices::instance()->getDictionary();
    m_shownText = dictionary != nullptr ? dictionary->expandKeys(m_textKey) : m_textKey;
}

// Layout

void TextNode::layOut() {
    splitLines();
    buildGlyphQuads();
}

void TextNode::splitLines() {
    TextSplitSettings settings;
    settings.font = m_font.get();
    settings.scale = m_fontScale;
    settings.spacing = m_kerning.x;
    // The bounds' width is the wrapping width. Trimming is on for centred and justified lines,
    // whose blanks would otherwise be counted in their placement.
    settings.width = getBounds().x;
    settings.wordWrap = m_wordWrap;
    settings.trim = isCentredOrJustified(m_hAlign);
    splitTextLines(m_shownText, settings, m_lines);
}

float TextNode::getScaledLineHeight() const {
    return m_font ? m_font->getLineHeight() * m_fontScale : 0;
}

// The distance from one line's top to the next: the font's line height plus its global vertical
// kerning plus the node's, all scaled. With no font, only the node's vertical kerning is left,
// unscaled.
float TextNode::getLineStep() const {
    if (!m_font)
        return m_kerning.y;
    return m_fontScale * (m_font->getLineHeight() + m_font->getGlobalKerning().y + m_kerning.y);
}

float TextNode::getLineTop(uint32_t line) const {
    const uint32_t count = m_lines.size();
    float offset = 0;
    if (m_vAlign == VALIGN_CENTRE || m_vAlign == VALIGN_BOTTOM) {
        const float block = getScaledLineHeight() + float(count - 1) * getLineStep();
        offset = getBounds().y - block;
        if (m_vAlign == VALIGN_CENTRE)
            offset /= 2;
    }
    return roundToPixel(line < count ? offset + float(line) * getLineStep() : offset);
}

// Left and justified lines start at 0. Centred and right lines start at the spare width, halved
// when centred; the line is measured with the node's kerning and scale. Example: bounds 200 and a
// 120-wide line give 40 centred and 80 right. A line out of range counts as zero width.
float TextNode::getLineLeft(uint32_t line) const {
    if (m_hAlign != HALIGN_CENTRE && m_hAlign != HALIGN_RIGHT)
        return 0;
    const float width = m_font && line < m_lines.size()
                            ? m_font->measureText(m_lines[line].text, m_kerning).x * m_fontScale
                            : 0;
    const float left = getBounds().x - width;
    return roundToPixel(m_hAlign == HALIGN_CENTRE ? left / 2 : left);
}

// Materials are cached by page, each a copy of m_material with the page as its texture. Every quad
// of one page shares the returned pointer, and that pointer is what the draw order sorts by.
const RenderMaterial* TextNode::pageMaterial(CImageTexture* page) {
    auto found = m_pageMaterials.find(page);
    if (found == m_pageMaterials.end()) {
        RenderMaterial material = m_material;
        material.layers[0].texture = page;
        m_pageMaterials.insert(page, material);
        found = m_pageMaterials.find(page);
    }
    return &found->value;
}

void TextNode::buildGlyphQuads() {
    // truncate keeps the storage. m_drawOrder holds pointers into m_glyphQuads, so the quads must
    // not move once the order is filled.
    m_glyphQuads.truncate(0);
    m_drawOrder.truncate(0);
    if (!m_font)
        return;
    // At most one quad a character: the buffers grow once and are kept for the next layouts.
    const uint32_t most = m_shownText.length();
    if (m_glyphQuads.allocated() < most) {
        m_glyphQuads.reallocate(most);
        m_drawOrder.reallocate(most);
    }
    // Lines are placed one step apart, starting from the first line's top, each at its own left
    // edge.
    float y = getLineTop(0);
    for (uint32_t line = 0; line < m_lines.size(); ++line) {
        buildLineQuads(line, getLineLeft(line), y);
        y += getLineStep();
    }
    // The order is filled only after every quad is appended, so no later append can move a quad
    // out from under its pointer.
    for (const TextGlyphQuad& quad : m_glyphQuads)
        m_drawOrder.append(&quad);
    // Quads of one page follow each other, so that each page is one run of the batch.
    std::stable_sort(m_drawOrder.begin(), m_drawOrder.end(),
                     [](const TextGlyphQuad* a, const TextGlyphQuad* b) {
                         // The stable sort keeps each page's quads in the order they were built.
                         return reinterpret_cast<uintptr_t>(a->quad.material) <
                                reinterpret_cast<uintptr_t>(b->quad.material);
                     });
}

// x starts at the line's left and y is the line's top. Each glyph's quad sits at x plus its scaled
// before offset. x then moves on by the glyph's width, after offset, spacing and any kerning pair
// with the next character, all scaled, plus a justification extra after a space.
void TextNode::buildLineQuads(uint32_t line, float x, float y) {
    const CFontBase& font = *m_font;
    const TextLine& entry = m_lines[line];
    const CStringW& text = entry.text;
    const float scale = m_fontScale;
    // A justified line, but the last and those ending at a line break, spreads over the bounds
    // through its spaces.
    CArray<float> extras;
    if (m_hAlign == HALIGN_JUSTIFY && line + 1 < m_lines.size() && !entry.hardBreak) {
        uint32_t spaces = 0;
        for (uint32_t i = 0; i < text.length(); ++i)
            spaces += text[i] == u' ' ? 1 : 0;
        // Measured as it is drawn, with the node's spacing.
        const float freeWidth = getBounds().x - font.measureText(text, m_kerning).x * scale;
        shareJustificationWidth(freeWidth, spaces, extras);
    }
    uint32_t nextExtra = 0;
    const CArray<CRefPointer<CAtlasTexture>>& pages = font.getPages();
    const float spacing = m_kerning.x + font.getGlobalKerning().x;
    const CColor color = getAbsoluteColor();
    for (uint32_t column = 0; column < text.length(); ++column) {
        const char16_t c = text[column];
        const CFontGlyph& glyph = font.getGlyph(c);
        const CAtlasTexture* page =
            uint32_t(glyph.page) < pages.size() ? pages[uint32_t(glyph.page)].get() : nullptr;
        CImageTexture* image = page != nullptr ? page->getPage() : nullptr;
        const IDriverTexture* texture = image != nullptr ? image->getTexture() : nullptr;
        // A glyph whose page index is out of range, or whose page has no driver texture, gets no
        // quad and does not move x.
        if (texture == nullptr)
            continue;
        // The page's size turns texel edges into texture coordinates.
        const CPixelSize size = texture->getSize();
        const float w = float(size.width);
        const float h = float(size.height);
        // Half a texel and half a pixel around the glyph keep its filtered edge.
        const float us[4] = {(glyph.x1 - 0.5f) / w, (glyph.x2 + 0.5f) / w, (glyph.x2 + 0.5f) / w,
                             (glyph.x1 - 0.5f) / w};
        const float vs[4] = {(glyph.y1 - 0.5f) / h, (glyph.y1 - 0.5f) / h, (glyph.y2 + 0.5f) / h,
                             (glyph.y2 + 0.5f) / h};
        x += scale * glyph.before.x;
        const float left = x - 0.5f;
        const float top = y + scale * glyph.before.y - 0.5f;
        const float right = x + scale * glyph.width + 0.5f;
        const float bottom = y + scale * glyph.before.y + scale * glyph.height + 0.5f;
        const float xs[4] = {left, right, right, left};
        const float ys[4] = {top, top, bottom, bottom};
        TextGlyphQuad quad;
        // line and column let the caret methods find this character; column indexes the line's
        // text after any trimming.
        quad.quad.material = pageMaterial(image);
        quad.line = line;
        quad.column = column;
        for (int corner = 0; corner < 4; ++corner) {
            CVertex& vertex = quad.quad.vertices[corner];
            vertex.position = CVector3d(xs[corner], ys[corner], 0);
            vertex.color = color;
            vertex.texCoord = CVector2d(us[corner], vs[corner]);
        }
        // The font's kerning pair for this character and the next one, if it has one.
        const int32_t* pair =
            column + 1 < text.length() ? font.findKerningPair(c, text[column + 1]) : nullptr;
        x += scale * (spacing + glyph.after.x + glyph.width + float(pair ? *pair : 0));
        // Extras are handed out one per space, in order. Once they run out, the remaining spaces
        // keep their natural width.
        if (c == u' ' && nextExtra < extras.size())
            x += extras[nextExtra++];
        m_glyphQuads.append(quad);
    }
}

// Drawing

void TextNode::collectDrawables(RenderList& list) {
    // The text joins the render list only with a font, a non-empty text and visible colour, and
    // always with sort key 0. Children are collected either way once prepareToDraw passes.
    if (!prepareToDraw())
        return;
    if (m_font && !m_textKey.isEmpty() && getAbsoluteColor().getAlpha() != 0)
        list.append({this, getAbsoluteMatrix()[14], 0});
    collectChildDrawables(list);
}

void TextNode::render(IRenderDriver* driver, const CRect* clip) {
    // Without a driver or a quad batcher, nothing is drawn.
    CQuadBatcher* batcher = driver != nullptr ? driver->getQuadBatcher() : nullptr;
    if (batcher == nullptr)
        return;
    // Quads batched earlier are drawn before the world matrix changes.
    batcher->flush();
    // Whole pixels keep the glyphs' texels on the screen's. The text lies flat as the sprites
    // do: its depth orders the drawing, and a Direct3D projection would clip a negative one.
    CMatrix4 world = getAbsoluteMatrix();
    world.set(12, roundToPixel(world[12]));
    world.set(13, roundToPixel(world[13]));
    world.set(14, 0);
    driver->setMatrix(TRANSFORM_WORLD, world);
    // The quads are in node space, so the clip rectangle's corners are taken into that space
    // through the inverse world matrix.
    if (clip != nullptr) {
        CMatrix4 inverse;
        // A singular world matrix has no inverse; an all-zero matrix is used in its place.
        if (!world.getInverse(inverse)) {
            for (int i = 0; i < 16; ++i)
                inverse.set(i, 0);
        }
        CVector3d topLeft(clip->left, clip->top, 0);
        CVector3d bottomRight(clip->right, clip->bottom, 0);
        inverse.transformPoint(topLeft);
        inverse.transformPoint(bottomRight);
        enableNodeClipPlanes(*driver, CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
    }
    for (const TextGlyphQuad* quad : m_drawOrder)
        batcher->addQuadVertices(quad->quad);
    // Flushing before the reset draws the glyphs under this node's matrix; the reset leaves
    // identity for whatever draws next.
    batcher->flush();
    driver->setMatrix(TRANSFORM_WORLD, CMatrix4::identity());
    if (clip != nullptr)
        disableNodeClipPlanes(*driver);
}

void TextNode::updateAbsoluteColor() {
    // The glyph vertices carry the colour, so each new absolute colour is copied into every quad.
    BaseNode::updateAbsoluteColor();
    for (TextGlyphQuad& quad : m_glyphQuads) {
        for (CVertex& vertex : quad.quad.vertices)
            vertex.color = getAbsoluteColor();
    }
}

bool TextNode::hitTest(const CVector3d& point) {
    // Hit testing ignores the glyphs: a visible node is hit wherever isPointInside accepts the
    // point.
    return isVisible() && isPointInside(point);
}

// Caret

CRect TextNode::getCharRect(uint32_t quadIndex) const {
    // Vertices 0 and 2 are a quad's top-left and bottom-right corners, padding included. An index
    // past the quads gives an empty rectangle at the first line's start.
    if (quadIndex < m_glyphQuads.size()) {
        const CVertex* vertices = m_glyphQuads[quadIndex].quad.vertices;
        return CRect(vertices[0].position.x, vertices[0].position.y, vertices[2].position.x,
                     vertices[2].position.y);
    }
    const float left = getLineLeft(0);
    const float top = getLineTop(0);
    return CRect(left, top, left, top);
}

CRect TextNode::getCaretPosition(int32_t line, int32_t column) const {
    for (uint32_t i = 0; i < m_glyphQuads.size(); ++i) {
        const TextGlyphQuad& quad = m_glyphQuads[i];
        if (int64_t(quad.line) == line && int64_t(quad.column) == column)
            return getCharRect(i);
    }
    const uint32_t shown = line >= 0 && uint32_t(line) < m_lines.size() ? uint32_t(line) : 0;
    const float left = getLineLeft(shown);
    const float top = getLineTop(shown);
    return CRect(left, top, left, top);
}

// Returns the caret's offset in the text, counting one character between lines for the break. line
// and column are set to the character before the caret, with column -1 at a line's start. With no
// font it returns -1 and leaves line and column unset.
int32_t TextNode::getCaretAtPoint(const CVector2d& point, int32_t& line, int32_t& column) const {
    if (!m_font)
        return -1;
    // The line under the point is found among the lines as they are drawn.
    if (!(point.y >= getLineTop(0))) {
        line = 0;
        column = -1;
        return -1;
    }
    const uint32_t last = m_lines.size() - 1;
    uint32_t found = 0;
    // The line is the last one whose top is at or above the point.
    while (found < last && getLineTop(found + 1) <= point.y)
        ++found;
    int32_t position = 0;
    for (uint32_t i = 0; i < found; ++i)
        position += int32_t(m_lines[i].text.length()) + 1;
    // Below the last line's bottom, the caret goes after its last character.
    if (found == last && point.y >= getLineTop(last) + getScaledLineHeight()) {
        const int32_t length = int32_t(m_lines[last].text.length());
        line = int32_t(last);
        column = length - 1;
        return position + length;
    }
    int32_t before = 0;
    // A line's quads run left to right in build order. The caret passes each glyph whose
    // horizontal middle lies left of the point. Example: middles at 5, 15 and 25 with the point at
    // 18 put the caret after column 1, giving column 1 and position + 2.
    for (const TextGlyphQuad& quad : m_glyphQuads) {
        if (quad.line != found)
            continue;
        const CVertex* vertices = quad.quad.vertices;
        if (!((vertices[0].position.x + vertices[1].position.x) / 2 < point.x))
            break;
        before = int32_t(quad.column) + 1;
    }
    line = int32_t(found);
    column = before - 1;
    return position + before;
}

// The line's start offset plus the column; a line out of range or a negative result gives -1.
int64_t TextNode::textIndexOf(int32_t line, int32_t column) const {
    if (line < 0 || uint32_t(line) >= m_lines.size())
        return -1;
    const int64_t index = int64_t(m_lines[uint32_t(line)].start) + column;
    return index >= 0 ? index : -1;
}

// An index equal to the text's length appends at the end. The key text is rebuilt around the
// character, then expanded and laid out again.
void TextNode::insertCharAt(char16_t character, int32_t line, int32_t column) {
    const int64_t index = textIndexOf(line, column);
    if (index < 0 || index > int64_t(m_textKey.length()))
        return;
    const char16_t inserted[2] = {character, 0};
    CStringW text = m_textKey.subString(0, uint32_t(index));
    text.append(inserted);
    text.append(m_textKey.subStringFrom(uint32_t(index)));
    m_textKey = text;
    expandText();
    layOut();
}

void TextNode::deleteCharAt(int32_t line, int32_t column) {
    const int64_t index = textIndexOf(line, column);
    const uint32_t length = m_textKey.length();
    if (index < 0 || index >= int64_t(length))
        return;
    const uint32_t at = uint32_t(index);
    // A CR LF pair is deleted together, so no half of a break is left behind.
    const uint32_t count =
        m_textKey[at] == u'\r' && at + 1 < length && m_textKey[at + 1] == u'\n' ? 2 : 1;
    CStringW text = m_textKey.subString(0, at);
    text.append(m_textKey.subStringFrom(at + count));
    m_textKey = text;
    expandText();
    layOut();
}

// Properties and copies

void TextNode::saveProperties(CProperties& properties) const {
    // Zero kerning, scale 1, left and top alignment, no wrap, no font and empty text are not
    // written.
    BaseNode::saveProperties(properties);
    if (m_kerning.x != 0 || m_kerning.y != 0)
        properties.addVector2d("Kerning", m_kerning);
    if (m_fontScale != 1)
        properties.addFloat("FontScale", m_fontScale);
    if (m_hAlign != HALIGN_LEFT)
        properties.addInt("TextHAlign", m_hAlign);
    if (m_vAlign != VALIGN_TOP)
        properties.addInt("TextVAlign", m_vAlign);
    if (m_wordWrap)
        properties.addBool("WordWrap", true);
    if (m_font)
        properties.add("Font", makeFontProperty(m_font.get()));
    if (!m_textKey.isEmpty())
        properties.addStringW("Text", m_textKey);
}

void TextNode::loadProperties(const CProperties& properties) {
    // Each present value goes through its setter, so the text may be laid out once per setting.
    // Font and text come last.
    BaseNode::loadProperties(properties);
    CVector2d kerning;
    if (loadPropertyIfPresent(properties, "Kerning", kerning))
        setKerning(kerning);
    float scale = 0;
    if (loadPropertyIfPresent(properties, "FontScale", scale))
        setFontScale(scale);
    int32_t align = 0;
    if (loadPropertyIfPresent(properties, "TextHAlign", align))
        setTextHAlign(align);
    if (loadPropertyIfPresent(properties, "TextVAlign", align))
        setTextVAlign(align);
    bool wrap = false;
    if (loadPropertyIfPresent(properties, "WordWrap", wrap))
        setWordWrap(wrap);
    CFontBase* font = nullptr;
    if (loadPropertyIfPresent(properties, "Font", font))
        setFont(font);
    CStringW text;
    if (loadPropertyIfPresent(properties, "Text", text))
        setText(text);
}

// The source's page materials are not copied. The quads that layOut rebuilds take fresh ones made
// from this node's own copy of the material. The shown text is copied as it is, without looking up
// the dictionary again.
void TextNode::cloneMembers(const BaseNode& source, SceneManager* sceneManager) {
    BaseNode::cloneMembers(source, sceneManager);
    if (!source.isKindOf(kTypeId))
        return;
    const auto& text = static_cast<const TextNode&>(source);
    m_kerning = text.m_kerning;
    m_fontScale = text.m_fontScale;
    m_hAlign = text.m_hAlign;
    m_vAlign = text.m_vAlign;
    m_wordWrap = text.m_wordWrap;
    m_material = text.m_material;
    m_textKey = text.m_textKey;
    m_shownText = text.m_shownText;
    m_font = text.m_font;
    m_pageMaterials.clear();
    layOut();
}
