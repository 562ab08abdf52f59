#include "game/app/SaveFailureNotice.h"

#include "engine/core/Array.h"
#include "engine/core/EngineServices.h"
#include "engine/core/NameId.h"
#include "engine/io/Dictionary.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/config/SceneKinds.h"
#include "game/screens/BaseSceneNode.h"
#include "game/screens/MainMenuScene.h"

void GSaveFailureNotice::update(const CProfileManager& profiles, SceneManager& menus) {
    const CStringW& cause = profiles.getSaveFailure();
    if (m_shown || cause.isEmpty())
        return;
    SceneNode* screen = menus.getCurrentScene();
    if (screen == nullptr || !(screen->isKindOf(GMainMenuScene::kTypeId) ||
                               screen->isKindOf(GSceneKinds::kLevelCompleted)))
        return;
    // Until its arrival is handled and it has shown, the screen may yet open another over
    // itself (the main menu the players' list when there is no player).
    if (static_cast<GBaseSceneNode*>(screen)->getShownTime() == 0)
        return;
    CArray<CStringW> buttons;
    buttons.append(u"%OkBtn%");
    const CStringW body = CEngineServices::instance()->getDictionary()->substituteParams(
        "Notice_CannotSave", cause, CStringW(), CStringW(), CStringW());
    m_shown = screen->showMessageBox(CNameId(CString("MessageBox1Button")), buttons, u"%Warning%",
                                     body) != nullptr;
}
