#pragma once

#include "ar/LessonCompletion.h"
#include "platform/runtime/Object.h"

#include <string>

// The completion object of an AR lesson scene. The scene's last page (or its quiz) calls
// UpdateLessonData with the scene's own theme and Complete together: whichever of the
// "updateProfile" reply and the 3 s pause comes first opens the menu and ends the lesson.
//
//   UnlockLesson* done = runtime.FindFirstObjectOfType<UnlockLesson>();
//   done->UpdateLessonData(done->theme);
//   done->Complete(&pageObject);
class UnlockLesson : public LessonCompletion
{
public:
    // Logs "completed", empties the lesson content and opens "03-Main" on the theme's panel 3 s
    // later. Records nothing. `g` is the calling page object; it is not used.
    void Complete(engine::Object* g = nullptr);
    // Records the finished lesson in the selected profile when it is not an older one and the user
    // did not skip sign-in, sends the profile, and on the reply opens "03-Main" at once (the
    // lesson content emptied). Nothing at all while GB::isSkipLogin is set.
    void UpdateLessonData(const std::string& themeName);

protected:
    void OnProfileReply(const ActionOutcome& outcome) override;
};
