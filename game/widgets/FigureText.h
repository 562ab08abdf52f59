#pragma once

#include "engine/core/String.h"

class TextNode;

// A figure (money, a count, a time) stays in its field, the bounds of its text node: drawn at
// its font's own size while its widest line fits the field's width, else just as much smaller
// as it must be. So the largest sum a figure can hold keeps clear of its label and neighbours.
void showFigure(TextNode* text, const CStringW& figure);
// Fits the text the node already shows.
void fitFigure(TextNode& text);
