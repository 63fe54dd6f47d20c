#include "scenes/BuildOrder.h"

#include "scenes/StartScenes.h"

void RegisterAppScenes(engine::SceneLoader& scenes)
{
    scenes.Register("00-Start", BuildStartScene);
    scenes.Register("01-Warning", BuildWarningScene);
}
