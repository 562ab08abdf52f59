/*
 * showFigure sets the text. fitFigure measures the shown text with the node's font and kerning and
 * shrinks the font scale to fit the bounds' width.
 */
#include "game/widgets/FigureText.h"

#include "engine/scene/TextNode.h"
#include "engine/video/textures/FontBase.h"

void showFigure(TextNode* text, const CStringW& figure) {
    if (text == nullptr)
        return;
    text->setText(figure);
    fitFigure(*text);
}

void fitFigure(TextNode& text) {
    const CFontBase* font = text.getFont();
    const float field = text.getBounds().x;
    const float width =
        font != nullptr ? font->measureText(text.getShownText(), text.getKerning()).x : 0;
    // Example: a field of 80 and a width of 100 give 0.8. Without a font, or with a zero field,
    // the scale stays 1.
    const float scale = width > field && field > 0 ? field / width : 1.0f;
    if (scale != text.getFontScale())
        text.setFontScale(scale);
}
