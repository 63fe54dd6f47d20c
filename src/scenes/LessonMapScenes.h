#pragma once

#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneLoader.h"

// The three lesson maps ("PirateMap", "KingdomMap", "AnimalMap") and the stand-in exercise scenes
// named by bare codes ("110" ... "334"), until the AR lessons take that role.
void BuildPirateMap(engine::Scene& scene);
void BuildKingdomMap(engine::Scene& scene);
void BuildAnimalMap(engine::Scene& scene);
// A bare-code exercise scene: the exercise's first page, a button that finishes it (one star
// more) and one back to the map.
void BuildPanelExerciseScene(engine::Scene& scene);
void RegisterLessonMapScenes(engine::SceneLoader& scenes);
