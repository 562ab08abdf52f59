#include "game/widgets/HintNode.h"

#include "game/widgets/SceneChildren.h"

void GHintNode::OnLoaded() {
    BaseNode::OnLoaded();
    m_title = findChildOf<TextNode>(this, "Title");
    m_text = findChildOf<TextNode>(this, "Text");
    m_arrow = findChildOf(this, "Arrow");
    m_arrowLeft = findChildOf(this, "ArrowL");
    m_arrowRight = findChildOf(this, "ArrowR");
    setVisible(false);
}
