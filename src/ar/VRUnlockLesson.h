#pragma once

#include "ar/LessonCompletion.h"

#include <string>

// The completion object of a VR lesson scene, the twin of UnlockLesson: the VR flow's last step
// calls UpdateLessonData with the scene's own theme and Complete. Only Complete leaves the scene.
// It lives here, not in vr/, beside UnlockLesson and the LessonCompletion base whose reply handling
// both share; vr/ includes ar/, never the other way.
//
//   VRUnlockLesson* done = runtime.FindFirstObjectOfType<VRUnlockLesson>();
//   done->UpdateLessonData(done->theme);
//   done->Complete();
class VRUnlockLesson : public LessonCompletion
{
public:
    // Empties the lesson content and opens "03-Main" on the theme's panel 3 s later. Records nothing.
    void Complete();
    // As UnlockLesson's, logging the theme name first (and, for "kingdom", the held chapter and the
    // profile's); the reply changes nothing in the scene.
    void UpdateLessonData(const std::string& themeName);

protected:
    void OnProfileReply(const ActionOutcome& outcome) override;
};
