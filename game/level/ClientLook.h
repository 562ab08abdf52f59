#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/NameId.h"
#include "engine/core/RefPointer.h"
#include "engine/core/String.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/BaseProgressBarNode.h"
#include "engine/scene/TextNode.h"

class CEventControlClicked;
class GClientWishList;
class GResourceConfig;
class IShownClient;
class TemplateCollectionNode;

// What the player sees of a client besides its animations: clones of the level's templates
// "ClientHearts" (heart icons "Full", "Medium", "Empty"), "Icons" (its wishes, the requested
// item and the service progress), "ActionPanel2"/"ActionPanel3" (a choice of resources) and, in
// the developer mode, "ClientName"; and the tint of its body. Any of them may be missing.
class GClientLook {
public:
    explicit GClientLook(IShownClient& client) : m_client(client) {}

    // Clones the hearts, the icons and (developer mode) the name label.
    void bind(TemplateCollectionNode* templates);
    void showName(const CStringW& name);
    // A label still blank takes the name, given after the client was made.
    void fillBlankName(const CStringW& name);

    void updateHeartIcons();
    // The first count icons show.
    void showHeartSlots(int32_t count);
    BaseNode* getHeartIcon(float hearts) const;
    // Frozen heart icons keep their look while a flying heart is under way.
    void setHeartsFrozen(bool frozen);
    void setKeepHeartsShown(bool keep) { m_keepHeartsShown = keep; }
    bool areHeartsFrozen() const { return m_heartsFrozen; }
    bool keepsHeartsShown() const { return m_keepHeartsShown; }

    // Quick: without loading the images again.
    void updateWishIcons(bool quick);
    // The icons take their look for play at the first location.
    void showInGame();

    void showActionPanel(bool show);
    static constexpr int32_t kNoButton = -1;
    static constexpr int32_t kOffPanel = -2;
    // The index of the panel's button clicked, kNoButton for another control of the panel and
    // kOffPanel for a control elsewhere.
    int32_t panelButtonOf(const CEventControlClicked& event) const;
    // The button that pays the bonus when chosen; -1 without a panel.
    int32_t getGlowButtonIndex() const { return m_glowButtonIndex; }
    void clearGlowButton() { m_glowButtonIndex = -1; }

    // The requested item's highlight; none plays the one that fits what is carried.
    void setItemHighlight(CNameId state);
    void updateItemHighlight(const CArray<CNameId>& carried);
    // A warned change of the requested item keeps its highlight until it changes.
    void warnItemChange();
    void clearItemWarning() { m_rotationWarned = false; }
    // Highlighted while the carried items hold a refreshment for a client with few hearts.
    void updateBodyTint(const CArray<CNameId>& carried);

    BaseNode* getHeartsNode() const { return m_heartsNode.get(); }
    BaseNode* getIconsNode() const { return m_iconsNode.get(); }
    BaseProgressBarNode* getProgressNode() const { return m_progressNode.get(); }
    BaseNode* getActionPanel() const { return m_actionPanel.get(); }
    TextNode* getNameLabel() const { return m_nameLabel.get(); }

private:
    CRefPointer<BaseNode> cloneTemplate(TemplateCollectionNode* templates, const char* name);
    bool isShownHovered() const;
    void showWishIcon(BaseNode& icon, GResourceConfig* resource, GClientWishList* leaf,
                      int32_t index, bool quick, bool item);

    IShownClient& m_client;
    CRefPointer<TextNode> m_nameLabel;
    CRefPointer<BaseNode> m_iconsNode;
    CRefPointer<BaseProgressBarNode> m_progressNode;
    CRefPointer<BaseNode> m_heartsNode;
    CRefPointer<BaseNode> m_actionPanel;
    bool m_heartsFrozen = false;
    bool m_keepHeartsShown = false;
    int32_t m_glowButtonIndex = -1;
    bool m_itemHighlightOn = false;
    bool m_rotationWarned = false;
};
