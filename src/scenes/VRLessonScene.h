#pragma once

#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneLoader.h"

#include <string_view>

// Registers "VR" + code for every lesson of the catalogue, each built from its description
// ("Lessons/VR<code>") and the lesson content loaded before the scene.
void RegisterVRLessonScenes(engine::SceneLoader& scenes);

// Lays out the VR lesson of a code: the child stands in the theme's setting with the gaze rig;
// a start button, then one step at a time (see LevelManager), and the way back to the menu.
// A description that cannot be read still gives a scene from which Escape returns.
void BuildVRLessonScene(engine::Scene& scene, std::string_view code);
