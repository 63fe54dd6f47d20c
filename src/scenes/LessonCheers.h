#pragma once

#include "core/Types.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Scene.h"

#include <string>
#include <vector>

// What a lesson scene answers the child with, besides its pages: the end-of-lesson celebration
// and the "try again" of a wrong answer, laid on the scene's canvas, and the texts of both roads'
// lesson scenes in the child's interface language.
namespace LessonCheers {

// The interface language a lesson scene speaks: the panel menu's own on the panel road, the
// classic menu's otherwise. Read when the scene is built (no lesson changes it).
LanguageType SceneLanguage(bool panelRoad);
// The interface text of `id` in `language`.
std::string Text(LanguageType language, const std::string& id);
// A common sound or picture of the lessons in `language` ("well_done", "try_again",
// "well_done_written"), as a resource path.
std::string CommonsPath(LanguageType language, const std::string& name);

// The celebration over everything else on `canvas` (last child), hidden until the lesson ends.
void AddCelebration(engine::Object& canvas, LanguageType language);
// The "try again" banner and its cue, for the scene's quizzes.
void AddTryAgain(engine::Object& canvas, LanguageType language);
// The banner that says which lesson a page of another lesson of the chapter belongs to, with the
// page's picture (from `pictureFolder`, the chapter's pages), for the AR lesson `lessonCode`.
void AddOtherLessonHint(engine::Object& canvas, LanguageType language, int lessonCode,
                        const std::string& pictureFolder);
// A VR scene's share of both: the cue without a banner (a viewer has no screen layer) and the
// celebration on a canvas the head carries, in front of the eyes wherever they look. A world
// canvas draws no text: the words are the book's written picture of them in `language`, with
// `withoutWords` in their place where that picture is missing; they are spoken as well.
// `headUp`, what the head carries in front of it (the word picture, the turn hint), is put away
// while the celebration shows.
void AddVRCheers(engine::Scene& scene, engine::Object& head, LanguageType language,
                 const engine::Sprite& withoutWords, const std::vector<engine::Object*>& headUp);

} // namespace LessonCheers
