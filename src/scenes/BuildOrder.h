#pragma once

#include "platform/SceneLoader.h"

// Registers the app's scenes in build order: the start scene first, the warning scene next (the
// start scene moves to the scene after it in this order), then the login and main menu scenes.
void RegisterAppScenes(engine::SceneLoader& scenes);
