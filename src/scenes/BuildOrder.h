#pragma once

#include "platform/runtime/SceneLoader.h"

// Registers the app's scenes in build order: the start scene first, the login scene next (the
// start scene moves to the scene after it in this order), then the scenes reached by name.
void RegisterAppScenes(engine::SceneLoader& scenes);
