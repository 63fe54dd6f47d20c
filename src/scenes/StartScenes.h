#pragma once

#include "platform/runtime/Scene.h"

// The scenes before the menus.
// "00-Start": the splash (SplashManager), with the app's name and a loading label.
void BuildStartScene(engine::Scene& scene);
// "01-Warning": the message for grown-ups (WarningManager), then the main menu.
void BuildWarningScene(engine::Scene& scene);
