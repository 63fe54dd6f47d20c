/*
 * Finds the object that can finish the current lesson, searching the page first and then the whole
 * scene, and has it record the lesson and complete it.
 */
#include "ar/LessonEnd.h"

#include "ar/UnlockLesson.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

void EndLesson(engine::Object& page)
{
    UnlockLesson* unlock = page.GetComponent<UnlockLesson>();
    if (unlock == nullptr)
    {
        unlock = page.GetRuntime().FindFirstObjectOfType<UnlockLesson>();
    }
    if (unlock == nullptr)
    {
        if (auto* handler = page.GetRuntime().FindFirstObjectOfType<LessonEndHandler>())
        {
            handler->EndLessonFrom(page);
            return;
        }
        engine::Log::Error("The lesson cannot end: no UnlockLesson in the scene (page '" + page.Name() +
                           "')");
        return;
    }
    // The theme comes from the completion object itself, and the recording is requested before
    // Complete is called.
    unlock->UpdateLessonData(unlock->theme);
    unlock->Complete(&page);
}
