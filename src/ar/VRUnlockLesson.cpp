#include "ar/VRUnlockLesson.h"

#include "core/GB.h"
#include "platform/runtime/Log.h"

void VRUnlockLesson::Complete()
{
    StartRoutine(ReturnToMenuLater());
}

void VRUnlockLesson::UpdateLessonData(const std::string& themeName)
{
    engine::Log::Info(themeName);
    if (themeName == "kingdom")
    {
        engine::Log::Info(std::to_string(m_KindomChapter) + ", " +
                          std::to_string(GB::G_SelectedProfile.kingdom_chapter));
    }
    RecordFinishedLesson(themeName);
}

void VRUnlockLesson::OnProfileReply(const ActionOutcome& /*outcome*/)
{
    // The VR flow leaves through Complete; the reply (logged by the client) changes nothing here.
}
