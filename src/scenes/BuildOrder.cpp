#include "scenes/BuildOrder.h"

#include "scenes/ARLessonScene.h"
#include "scenes/ARPreviewScene.h"
#include "scenes/LoginScene.h"
#include "scenes/MainScene.h"
#include "scenes/PanelMenuScene.h"
#include "scenes/StartScenes.h"

void RegisterAppScenes(engine::SceneLoader& scenes, MenuKind menu)
{
    scenes.Register("00-Start", BuildStartScene);
    // The start scene moves on to the next scene of this order: the classic road goes to sign-in,
    // the panel road to its menu scene.
    if (menu == MenuKind::Panel)
    {
        RegisterPanelScenes(scenes);
    }
    RegisterLoginScene(scenes);
    RegisterMainScene(scenes);
    // Reached by name only (it opens the main menu after its message), so it comes last.
    scenes.Register("01-Warning", BuildWarningScene);
    if (menu == MenuKind::Classic)
    {
        RegisterPanelScenes(scenes);
    }
    // The lessons the menus open by name: "AR" + code on the classic road, the bare code on the
    // panel road.
    ARLessonScene::RegisterAll(scenes);
    ARLessonScene::RegisterPanelLessons(scenes);
    scenes.Register("AR-Preview", BuildARPreviewScene);
}
