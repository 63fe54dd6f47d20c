#pragma once

#include "platform/runtime/SceneLoader.h"

// The two roads through the app: the classic login and main menu, or the panel menu.
enum class MenuKind
{
    Classic,
    Panel,
};

// Registers the app's scenes in build order: the start scene first, then the first scene of the
// chosen road (the start scene moves to the scene after it in this order), then the scenes reached
// by name.
void RegisterAppScenes(engine::SceneLoader& scenes, MenuKind menu = MenuKind::Classic);
