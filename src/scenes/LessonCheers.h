#pragma once

#include "core/Types.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Scene.h"

#include <string>

// What a lesson scene answers the child with, besides its pages: the end-of-lesson celebration
// and the "try again" of a wrong answer, laid on the scene's canvas, and the texts of both roads'
// lesson scenes in the child's interface language.
namespace LessonCheers {

// The interface language a lesson scene speaks: the panel menu's own on the panel road, the
// classic menu's otherwise. Read when the scene is built (no lesson changes it).
LanguageType SceneLanguage(bool panelRoad);
// The interface text of `id` in `language`.
std::string Text(LanguageType language, const std::string& id);
// A common sound of the lessons in `language` ("well_done", "try_again"), as a resource path.
std::string CommonsVoice(LanguageType language, const std::string& name);

// The celebration over everything else on `canvas` (last child), hidden until the lesson ends.
void AddCelebration(engine::Object& canvas, LanguageType language);
// The "try again" banner and its cue, for the scene's quizzes.
void AddTryAgain(engine::Object& canvas, LanguageType language);
// A VR scene's share of both: the cue without a banner (a viewer has no screen layer) and the
// celebration on a canvas the head carries, in front of the eyes wherever they look. A world
// canvas draws no text: `centre`, a picture, stands in the middle where the words would be, and
// the words are spoken.
void AddVRCheers(engine::Scene& scene, engine::Object& head, LanguageType language,
                 const engine::Sprite& centre);

} // namespace LessonCheers
