#pragma once

#include "platform/runtime/Component.h"

namespace engine {
class Object;
}

// A lesson scene's own way of ending, for scenes whose completion object is not UnlockLesson
// (the panel menu's exercise scenes): EndLesson hands the page to the first one when the scene
// has no UnlockLesson.
class LessonEndHandler : public engine::Component
{
public:
    virtual void EndLessonFrom(engine::Object& page) = 0;
};

// Ends an AR lesson from one of its pages (the last page found, or its quiz answered): the
// finished lesson is recorded for the scene's theme and the menu opens, through the scene's
// UnlockLesson. The page's own UnlockLesson is used when it has one, else the scene's first, else
// the scene's first LessonEndHandler; without any, an error line says that the lesson cannot end.
void EndLesson(engine::Object& page);
