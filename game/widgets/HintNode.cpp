#include "game/widgets/HintNode.h"

#include "game/widgets/SceneChildren.h"

namespace {

// A smaller step would not be seen; below the floor a text is no longer read at a glance.
constexpr float kScaleStep = 0.05f;
constexpr float kSmallestScale = 0.5f;

// Every glyph drawn lies in the box (the node's bounds), give or take the pixel that frames it.
bool fitsBox(const TextNode& text) {
    const CVector3d& box = text.getBounds();
    for (const TextGlyphQuad& glyph : text.getGlyphQuads()) {
        for (const CVertex& corner : glyph.quad.vertices) {
            const CVector3d& at = corner.position;
            if (at.x < -1 || at.y < -1 || at.x > box.x + 1 || at.y > box.y + 1)
                return false;
        }
    }
    return true;
}

void fitText(TextNode* text, const CStringW& shown) {
    if (text == nullptr)
        return;
    text->setFontScale(1);
    text->setText(shown);
    for (float scale = 1 - kScaleStep; !fitsBox(*text) && scale >= kSmallestScale;
         scale -= kScaleStep)
        text->setFontScale(scale);
}

} // namespace

void GHintNode::OnLoaded() {
    BaseNode::OnLoaded();
    m_title = findChildOf<TextNode>(this, "Title");
    m_text = findChildOf<TextNode>(this, "Text");
    m_arrow = findChildOf(this, "Arrow");
    m_arrowLeft = findChildOf(this, "ArrowL");
    m_arrowRight = findChildOf(this, "ArrowR");
    setVisible(false);
}

void GHintNode::setTexts(const CStringW& title, const CStringW& text) {
    fitText(m_title, title);
    fitText(m_text, text);
}
