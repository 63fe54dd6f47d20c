#pragma once

#include "account/AccountClient.h"
#include "core/Profile.h"
#include "platform/runtime/Component.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the two completion objects of a lesson scene share (UnlockLesson in AR scenes,
// VRUnlockLesson in VR scenes): the lesson read from the scene's name when the scene starts, the
// progress that finishing it would record, and the recording itself.
//
// A lesson scene is named "AR" or "VR" followed by its three-digit lesson code: character 2 is the
// theme digit, 3 the chapter digit, 4 the lesson digit. A name too short to hold them reads as
// chapter 0, so that nothing is ever recorded from it.
class LessonCompletion : public engine::Component
{
public:
    // "pirate", "kingdom" or "animals".
    std::string theme;
    // The chapter digit, 0 when it is not a digit.
    int32_t chapter { 0 };
    // The lesson digit plus 2: the 1-based number of the lesson that follows the one played.
    int32_t lesson { 0 };
    // The progress finishing this lesson records; the other themes' pairs are the profile's.
    int32_t m_PirateChapter { 1 };
    int32_t m_PirateLesson { 1 };
    int32_t m_KindomChapter { 1 };
    int32_t m_KingdomLesson { 1 };
    int32_t m_AnimalsChapter { 1 };
    int32_t m_AnimalsLesson { 1 };
    // The active scene's name when the scene started.
    std::string sceneName;

    // Seconds between Complete and the menu scene: the scene's celebration fills them (a tap ends
    // it sooner); a scene without one waits them out.
    static constexpr double kReturnSeconds = 3;

    // Reads the lesson from `name` as the scene start does, with the other themes taken from
    // `selected`.
    void ReadSceneName(std::string_view name, const Profile& selected);
    // The selected profile with this lesson recorded for `themeName`, or nothing when an older
    // lesson was replayed. A lesson value above 5 moves the record to lesson 1 of the next chapter.
    // A theme name other than the three records the held values as they are.
    std::optional<Profile> Recorded(std::string_view themeName, const Profile& selected);

protected:
    void Start() override;

    // What both twins' UpdateLessonData do: nothing for an older lesson or while GB::isSkipLogin
    // is set; else SendProfile with the lesson recorded.
    void RecordFinishedLesson(const std::string& themeName);
    // Records `profile` as the selected one (and its entry in GB::G_Profiles), keeps its progress
    // on the device until the server confirms it, and sends it. OnProfileReply runs once the reply
    // came, unless the scene ended first. Without a signed-in account nothing is kept or sent.
    engine::Routine<> SendProfile(Profile profile);
    // What the twin does once the "updateProfile" reply came.
    virtual void OnProfileReply(const ActionOutcome& outcome) = 0;
    // Empties the lesson content, then once the celebration is over (after kReturnSeconds without
    // one) opens the menu on the theme's panel.
    engine::Routine<> ReturnToMenuLater();
    // Opens the menu on the current theme's lesson panel now, unless the celebration is running
    // (its end opens it).
    static void ReturnToMenu();

private:
    ActionOutcome m_reply;
};
