#include "classic_menu/MainManager.h"

#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/runtime/Log.h"

void MainManager::FullLessonName(int val)
{
    engine::Log::Info("Val : " + std::to_string(val));
    if (const ChapterInfo* chapter = LessonCatalogue::FindChapter(GB::G_Theme, val))
    {
        GB::full_lesson_name = std::string(chapter->fullNameId);
        GB::vr_strChapter = std::string(chapter->contentFolder);
    }
}
