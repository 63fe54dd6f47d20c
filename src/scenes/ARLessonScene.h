#pragma once

#include "ar/LessonDescription.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneLoader.h"

#include <functional>
#include <string>

// The AR lesson scenes, built from the lesson descriptions under the resource store's "Lessons/":
// the camera picture behind everything, one object per page target named by its page ("0" to
// "11") carrying its detector and the content that stands on the page, the page audio, the view
// mode and the lesson's completion object. An author changes a lesson by changing its description.
//
//   ARLessonScene::RegisterAll(runtime.Scenes());           // "AR110" ... "AR334", UnlockLesson
//   ARLessonScene::RegisterPanelLessons(runtime.Scenes());  // "110" ... "334", the panel's star
namespace ARLessonScene {

// Adds the completion object the pages end the lesson through, on the scene's root "Lesson".
using AddCompletion = std::function<void(engine::Object& lessonRoot)>;

// The classic road's completion: UnlockLesson, back to "03-Main".
void AddUnlockLesson(engine::Object& lessonRoot);

// Builds the lesson of `code` into `scene`. A description that is missing or does not read
// leaves a scene with the camera picture, an error line naming the fault, and the way back to
// the menu, so that the child is never stuck.
void Build(engine::Scene& scene, const std::string& code, const AddCompletion& addCompletion);

// Builds the lesson from a description already read (tests, tools).
void Build(engine::Scene& scene, const LessonDescription& lesson, const AddCompletion& addCompletion);

// Registers "AR" + code for every lesson of the catalogue, with UnlockLesson.
void RegisterAll(engine::SceneLoader& scenes);

// The panel road's completion: PanelLessonCompletion, a star and back to the lesson map.
void AddPanelCompletion(engine::Object& lessonRoot);

// Registers the bare code of every lesson of the catalogue, with the panel road's completion.
void RegisterPanelLessons(engine::SceneLoader& scenes);

} // namespace ARLessonScene
