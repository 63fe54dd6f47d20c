#include "ar/UnlockLesson.h"

#include "core/GB.h"
#include "platform/runtime/Log.h"

void UnlockLesson::Complete(engine::Object* /*g*/)
{
    engine::Log::Info("completed");
    StartRoutine(ReturnToMenuLater());
}

void UnlockLesson::UpdateLessonData(const std::string& themeName)
{
    RecordFinishedLesson(themeName);
}

void UnlockLesson::OnProfileReply(const ActionOutcome& /*outcome*/)
{
    // A refused or failed update returns all the same: the progress is kept on the device.
    ReturnToMenu();
}
