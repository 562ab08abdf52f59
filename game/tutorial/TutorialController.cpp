/*
 * Drives a tutorial script on a screen. The constructor clones the hint windows from templates,
 * loadScript reads the script, start shows hint zero, and each OnUpdate steps the current hint's
 * actions and moves m_currentHint on when one is done. Showing a hint begins its actions on the
 * level, picks the icon window when the hint's picture loads and the text window otherwise, sends
 * the other window out with "NavFrom", and replaces the arrows. attachTo and detach keep the
 * controller in receivers' pre-receiver lists, recorded in m_attachedTo so the destructor can
 * leave them all.
 */
#include "game/tutorial/TutorialController.h"

#include "engine/io/Content.h"
#include "engine/io/ContentManager.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SpriteNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/scene/TextNode.h"
#include "engine/video/textures/AtlasTexture.h"
#include "game/config/GameServices.h"
#include "game/level/GameLevelScene.h"
#include "game/widgets/SceneChildren.h"

namespace {

// Over the screen's own content, under every screen opened over it: those stand from depth
// 200 up, so the pause menu, the options, the help, the pop-ups and the results hide the hint.
constexpr float kWindowDepth = 150;

// A node with no current state matches no state name, so a freshly cloned arrow or window is never
// taken for one that is leaving.
bool hasState(const BaseNode& node, CNameId state) {
    const NodeState* current = node.getCurrentState();
    return current != nullptr && current->getName() == state;
}

// Visible and not on its way out.
bool isUp(const BaseNode& node) {
    return node.isVisible() && !hasState(node, nameOf("NavFrom"));
}

// NavFrom is started only on a window that is up, so a hidden window or one already on its way out
// is not sent out again.
void leave(BaseNode* window) {
    if (window != nullptr && isUp(*window))
        window->setState(nameOf("NavFrom"), nullptr, CNameId());
}

// The queues of the script's actions take their wish lists from the level's configuration, or
// from the game's on the map.
const ObjectConfigurations* configurationsFor(const GGameLevelScene* level) {
    if (level != nullptr)
        return level->getObjectConfigurations();
    return theGame != nullptr ? theGame->getObjectConfigurations() : nullptr;
}

} // namespace

// The content manager is held by reference for the controller's whole life, so pictures can be
// loaded at any hint; the parent is kept as a plain pointer.
GTutorialController::GTutorialController(BaseNode* parent, TemplateCollectionNode* templates,
                                         CContentManager* contentManager)
    : m_contentManager(CRefPointer<CContentManager>::share(contentManager)), m_parent(parent) {
    setCategoryMask(kCategoryMask);
    // Without a parent or templates no window is built, m_textWindow stays empty, and so no script
    // is made.
    if (parent != nullptr && templates != nullptr)
        buildWindows(*templates);
    // With no script, loadScript reads nothing from the reader but still keeps the level.
    if (m_textWindow)
        m_script = CRefPointer<GTutorialScript>(new GTutorialScript);
}

// Leaving the pre-receiver lists first means no receiver can offer an event to a controller being
// destroyed; then the windows and the arrow container are taken out of the screen's node.
GTutorialController::~GTutorialController() {
    detach();
    removeFromParent(m_arrowContainer.get());
    removeFromParent(m_iconWindow.get());
    removeFromParent(m_textWindow.get());
}

void GTutorialController::buildWindows(TemplateCollectionNode& templates) {
    m_arrowContainer = CRefPointer<BaseNode>(new BaseNode(CContentKey(), m_parent, nullptr));
    // The arrow template is only kept, not placed in the scene; showArrows clones it for each
    // arrow, and without it hints show no arrows.
    m_arrowTemplate = CRefPointer<BaseNode>::share(templates.getTemplate(nameOf("TutorialArrow")));
    if (BaseNode* icon = templates.getTemplate(nameOf("TutorialIconWindow"))) {
        // The window starts hidden; its "Text" and "Icon" children may be missing, and the show
        // methods check these pointers for null before use.
        m_iconWindow = icon->clone(m_parent, nullptr);
        m_iconWindow->setVisible(false);
        m_iconWindowText = findChildOf<TextNode>(m_iconWindow.get(), "Text");
        m_icon = findChildOf<SpriteNode>(m_iconWindow.get(), "Icon");
    }
    if (BaseNode* text = templates.getTemplate(nameOf("TutorialWindow"))) {
        m_textWindow = text->clone(m_parent, nullptr);
        m_textWindow->setVisible(false);
        m_textWindowText = findChildOf<TextNode>(m_textWindow.get(), "Text");
        m_heroine = findChildOf(m_textWindow.get(), "Nelia");
        // The heroine stays hidden until a hint with a "NeliaPosition" shows the text window.
        if (m_heroine != nullptr)
            m_heroine->setVisible(false);
    }
}

// Null nodes and nodes without a parent are passed over, so the destructor can call this for
// windows that were never built.
void GTutorialController::removeFromParent(BaseNode* node) {
    if (node != nullptr && node->getParent() != nullptr)
        node->getParent()->removeChild(node);
}

void GTutorialController::loadScript(CXmlTextReader& reader, GGameLevelScene* level) {
    if (m_script)
        m_script->load(reader, configurationsFor(level));
    m_level = level;
}

void GTutorialController::start() {
    // Resetting the index lets start run a script again from its first hint.
    m_currentHint = 0;
    if (m_script && m_parent != nullptr)
        showCurrentHint();
}

bool GTutorialController::hasEnded() const {
    // The cast to unsigned makes a negative index count as ended as well.
    return !m_script || uint32_t(m_currentHint) >= m_script->getHintCount();
}

GTutorialHint* GTutorialController::currentHint() const {
    return hasEnded() ? nullptr : m_script->getHints()[uint32_t(m_currentHint)].get();
}

bool GTutorialController::OnUpdate(uint32_t elapsedMs) {
    // An action may end the tutorial's owner; the controller stays until the step is over.
    const CRefPointer<GTutorialController> self = CRefPointer<GTutorialController>::share(this);
    // Holding the hint keeps it and its actions alive through the loops below.
    const CRefPointer<GTutorialHint> hint = CRefPointer<GTutorialHint>::share(currentHint());
    if (!hint)
        return false;
    // Only the first done action counts; actions after it are not updated in this step.
    GTutorialAction* done = nullptr;
    for (const CRefPointer<GTutorialAction>& action : hint->actions) {
        action->update(elapsedMs);
        if (action->isDone()) {
            done = action.get();
            break;
        }
    }
    if (done == nullptr)
        return true;
    // A negative skip count counts as zero. Example: at hint 2 of 6 with skip count 1, next is 4;
    // with skip count 10, next is 13, clamped to 6, which ends the tutorial.
    const int64_t skip = done->getSkipCount() > 0 ? done->getSkipCount() : 0;
    // Every action of the finished hint is reset, so if that hint is reached again, as after
    // start, its actions wait afresh.
    for (const CRefPointer<GTutorialAction>& action : hint->actions)
        action->reset();
    // Past the last hint means the end; the index never runs beyond it.
    const int64_t next = int64_t(m_currentHint) + skip + 1;
    m_currentHint =
        int32_t(next < int64_t(m_script->getHintCount()) ? next : m_script->getHintCount());
    // Once ended this shows nothing, so the last hint's windows and arrows stay as they were.
    showCurrentHint();
    // True even on the step that ends the tutorial; only the following call returns false.
    return true;
}

bool GTutorialController::OnEvent(CEvent& event) {
    const CRefPointer<GTutorialHint> hint = CRefPointer<GTutorialHint>::share(currentHint());
    if (!hint)
        return false;
    if (event.isKindOf(CEventControlClicked::Id)) {
        const BaseNode* node = static_cast<CEventControlClicked&>(event).getNode();
        if (node != nullptr && (node->getName() == nameOf("SkipTutorialButton") ||
                                node->getName() == nameOf("MenuButton")))
            return false;
    }
    bool consumed = false;
    // Every action sees the event even after another consumed it, so several actions of one hint
    // can react to the same event.
    for (const CRefPointer<GTutorialAction>& action : hint->actions) {
        if (action->OnEvent(event))
            consumed = true;
    }
    // In guide-only mode the event always goes on to the screen, though the actions have still
    // seen it.
    return consumed && !m_guideOnly;
}

void GTutorialController::skip() {
    // Only the index moves; windows and arrows are left as they are.
    if (m_script)
        m_currentHint = int32_t(m_script->getHintCount());
}

void GTutorialController::showCurrentHint() {
    GTutorialHint* hint = currentHint();
    if (hint == nullptr)
        return;
    // Actions begin before anything is shown, on the level kept by loadScript, which is null on
    // the map.
    hint->beginActions(m_level);
    // A picture that loads decides for the icon window; otherwise, or when the hint names none,
    // the text window is used.
    if (showPicture(*hint)) {
        leave(m_textWindow.get());
        showWindow(m_iconWindow.get(), m_iconWindowText, nullptr, *hint);
    } else {
        leave(m_iconWindow.get());
        showWindow(m_textWindow.get(), m_textWindowText, m_heroine, *hint);
    }
    showArrows(*hint);
}

bool GTutorialController::showPicture(const GTutorialHint& hint) {
    // A hint without a picture names none; looking one up would only fail.
    if (hint.image.isEmpty() || !m_contentManager)
        return false;
    CStringW name(u"scenes/images/Tutorial/");
    name.append(hint.image.c_str());
    const CRefPointer<CContent> picture = m_contentManager->load(contentType("atex"), name, true);
    if (!picture)
        return false;
    // Without an "Icon" child the picture is loaded but not shown, and the icon window is still
    // chosen.
    if (m_icon != nullptr)
        m_icon->setImage(static_cast<CAtlasTexture*>(picture.get()));
    return true;
}

void GTutorialController::showWindow(BaseNode* window, TextNode* text, BaseNode* heroine,
                                     const GTutorialHint& hint) {
    if (window == nullptr)
        return;
    // A window that is on its way out counts as down, so a new hint with text sends it NavTo and
    // brings it back.
    const bool up = isUp(*window);
    const bool hasText = !hint.text.isEmpty();
    // An empty text sends a shown window out and leaves a hidden one alone.
    if (!hasText) {
        if (up)
            window->setState(nameOf("NavFrom"), nullptr, CNameId());
        return;
    }
    if (!up)
        window->setState(nameOf("NavTo"), nullptr, CNameId());
    if (text != nullptr)
        text->setText(hint.text);
    if (heroine != nullptr) {
        heroine->setVisible(hint.neliaShown);
        // The heroine is placed relative to the window, so her script position is taken minus the
        // window's. Example: window at (100, 50), heroine at (40, 50) gives (-60, 0).
        heroine->setPosition(hint.neliaPosition - hint.position);
    }
    // Only x and y come from the script; depth is always kWindowDepth.
    window->setPosition(CVector3d(hint.position.x, hint.position.y, kWindowDepth));
}

void GTutorialController::showArrows(const GTutorialHint& hint) {
    if (!m_arrowContainer)
        return;
    const CNameId disappear = nameOf("OnDisappear");
    // Old arrows are sent to OnDisappear instead of being removed, so they stay children of the
    // container; one already in that state is not restarted.
    for (uint32_t i = 0; i < m_arrowContainer->getChildCount(); ++i) {
        BaseNode* arrow = m_arrowContainer->getChild(i);
        if (!hasState(*arrow, disappear))
            arrow->setState(disappear, nullptr, CNameId());
    }
    // Without a template the old arrows still leave, but no new ones appear.
    if (!m_arrowTemplate)
        return;
    for (const GTutorialArrow& record : hint.arrows) {
        const CRefPointer<BaseNode> arrow = m_arrowTemplate->clone(m_arrowContainer.get(), nullptr);
        arrow->setVisible(true);
        arrow->setPosition(record.position);
        arrow->setRotation(record.rotation);
        arrow->setState(nameOf("OnAppear"), nullptr, CNameId());
    }
}

void GTutorialController::attachTo(CEventReceiver& receiver) {
    receiver.addPreReceiver(this);
    // detach erases every entry equal to this controller in each list, however many times it was
    // attached.
    m_attachedTo.append(&receiver);
}

void GTutorialController::detach() {
    for (CEventReceiver* receiver : m_attachedTo) {
        CArray<CEventReceiver*>& list = receiver->getPreReceivers();
        // Walking backwards keeps the indexes not yet visited valid after eraseAt.
        for (uint32_t i = list.size(); i-- > 0;) {
            if (list[i] == this)
                list.eraseAt(i);
        }
    }
    m_attachedTo.clear();
}
