#pragma once

#include "platform/runtime/Component.h"

// The classic main menu scene's manager.
class MainManager : public engine::Component
{
public:
    // Sets GB.full_lesson_name and GB.vr_strChapter from the chapter at panel index `val` of
    // GB.G_Theme; an index the theme lacks changes neither.
    static void FullLessonName(int val);
};
