/*
 * Turns a start name into either a plain scene load or a lesson opening. For a lesson name of the
 * catalogue it fills the shared GB choices first, then starts a routine that loads the content and
 * opens the scene once that load has finished.
 */
#include "scenes/FirstScene.h"

#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "core/Types.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Runtime.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// The lesson of "AR113" or "VR110"; none for any other name.
std::optional<LessonCode> LessonOf(std::string_view sceneName)
{
    // Exactly five characters leave three after the prefix, so "AR-Preview" drops out here and
    // opens as a plain scene.
    if (sceneName.size() != 5 || !(sceneName.starts_with("AR") || sceneName.starts_with("VR")))
    {
        return std::nullopt;
    }
    int code = 0;
    std::string_view digits = sceneName.substr(2);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // from_chars stops at the first non-digit without an error: "AR11x" reads 11, and only the end
    // check rejects it.
    if (error != std::errc {} || end != digits.data() + digits.size())
    {
        return std::nullopt;
    }
    return LessonCode::FromCatalogue(code);
}

// The strings are taken by value because the routine outlives the caller's temporaries; runtime is
// a reference and must outlive the routine.
engine::Routine<> LoadThenOpen(engine::Runtime& runtime, std::string theme, std::string chapter, int exercise,
                               std::string sceneName)
{
    co_await LessonLanguageManager::INSTANCE().LoadExercices(std::move(theme), std::move(chapter), exercise);
    runtime.Scenes().LoadScene(sceneName);
}

} // namespace

void OpenFirstScene(engine::Runtime& runtime, const std::string& sceneName)
{
    const std::optional<LessonCode> code = LessonOf(sceneName);
    const ChapterInfo* chapter = code ? code->Chapter() : nullptr;
    if (chapter == nullptr)
    {
        runtime.Scenes().LoadScene(sceneName);
        return;
    }
    // What the lesson button and the ready-lesson dialog choose.
    GB::G_Theme = code->GetTheme();
    GB::selectedPanelIdx = code->ChapterDigit() - 1;
    GB::full_lesson_name = std::string(chapter->fullNameId);
    GB::vr_strChapter = std::string(chapter->contentFolder);
    GB::vr_lesson = code->LessonDigit();
    GB::isVRMode = sceneName.starts_with("VR");
    engine::Log::Info("Opening " + sceneName + " with its content");
    runtime.Routines().Start(
        LoadThenOpen(runtime, std::string(NameOf(GB::G_Theme)), *GB::vr_strChapter, GB::vr_lesson, sceneName),
        nullptr);
}
