#pragma once

#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneLoader.h"

// The panel menu's scenes: "MainMenuScene", the three lesson maps and the exercise scenes named by
// their bare codes.
void BuildPanelMenuScene(engine::Scene& scene);
void RegisterPanelScenes(engine::SceneLoader& scenes);
