#pragma once

#include "core/Profile.h"
#include "core/Types.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollSnap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The classic main menu scene's manager: the theme choice, the chapter panels of each theme, the
// ready-lesson dialog and the launch of a lesson, logout and account deletion, the test-marker
// page and the sister-app panel.
//
// Every scene change it starts is checked first: a scene that is not in the build order, or whose
// background load cannot start, puts the menu back as it was before the start button and shows
// the notice "scene_load_failed" for a few seconds, so that the screen always answers.
class MainManager : public engine::Component
{
public:
    // --- Bound to the controls
    // Show the theme's lesson map (the layout shows it) and name its first chapter.
    void OnClick_Pirate_Theme();
    void Onclick_Kingdom_Theme();
    void OnClick_Animal_Theme();
    // Back from a lesson map to the themes.
    void Map_Back_btn();
    // A lesson button, with its lesson code: sets the chosen lesson and opens the ready-lesson dialog.
    void LessonButtonClick(int32_t LessonIndex);
    void BackReadyLessonDialogButtonClick();
    // Nothing until AR or VR is chosen; VR opens the sister-app panel; AR starts the lesson (its
    // tutorial first for the first lesson of a theme) and the content load.
    void StartLessonButtonClick();
    // The tutorial's play button: the lesson scene loads.
    void TutorialGotoScene();
    // Empties the profile list and the account keys, then opens the login scene. Behind the parental
    // gate when it is on.
    void Logout();
    // Removes the account keys and asks the server to delete the account; on "ok" opens the login
    // scene. Behind the parental gate when it is on.
    void DelUserAccount();
    // Opens the test-marker page, behind the parental gate when it is on.
    void OpenTestImgUrl();
    // The sister-app panel's continue button: closes it, and when start with VR opened it, starts
    // the VR lesson as start with AR starts the AR lesson.
    void CloseTalvoraWin();

    // --- Called from code
    // Sets GB.full_lesson_name and GB.vr_strChapter from the chapter at panel index `val` of
    // GB.G_Theme; an index the theme lacks changes neither.
    static void FullLessonName(int val);
    // Glides the theme's chapter view to GB.selectedPanelIdx, 0.2 s from now.
    void GotoSelectedPanel();
    engine::Routine<> GotoPirateLessonPanel(int val);
    engine::Routine<> GotoKingdomLessonPanel(int val);
    engine::Routine<> GotoAnimalLessonPanel(int val);
    // Loads SceneName in the background, activation held until it is ready; m_loadingBar shows
    // the progress.
    engine::Routine<> StartLoader();
    engine::Routine<> DelAccount(std::string email, std::string token);
    // Raises the listed profiles (and the selected one) to the progress that earlier lessons kept
    // on the device for this account; returns those that had a record.
    static std::vector<Profile> TakeKeptProgress();
    // Sends each profile; a confirmed one's record is forgotten, the others wait for the next visit.
    engine::Routine<> SendKeptProgress(std::vector<Profile> profiles);
    // Shows the notice of `textId` for kNoticeSeconds.
    void ShowNotice(std::string_view textId);
    // Whether the scene name is in the build order; if not, the notice and the menu restored.
    bool CanOpen(std::string_view sceneName);

    // --- Laid out by the scene
    engine::Ref<engine::Object> m_loading;
    engine::Ref<engine::Image> m_loadingBar;
    engine::Ref<engine::Object> m_LessonObj;
    engine::Ref<engine::Object> m_Profile_Sel;
    engine::Ref<engine::Object> m_Profile_Add;
    // Pirate, Kingdom, Animal.
    std::vector<engine::Ref<engine::Object>> m_themeObjs;
    engine::Ref<engine::Object> m_TalvoraWin;
    engine::Ref<engine::Object> ReadyLessonDialogObj;
    engine::Ref<engine::Label> LessonLabelTxt;
    engine::Ref<engine::Object> _AR_Tutorial;
    engine::Ref<engine::Object> _VR_Tutorial;
    engine::Ref<engine::ScrollSnap> m_PirateLessonScrollView;
    engine::Ref<engine::ScrollSnap> m_KingdomLessonScrollView;
    engine::Ref<engine::ScrollSnap> m_AnimalLessonScrollView;
    // The notice line over the menu and its box.
    engine::Ref<engine::Object> m_noticeObj;
    engine::Ref<engine::Label> m_noticeTxt;

    // --- State
    int32_t m_Lesson { 111 };
    std::shared_ptr<engine::SceneLoadOperation> oper;
    std::string SceneName;
    // Start with VR opened the sister-app panel: its continue button starts the VR lesson.
    bool m_vrStartPending { false };

    static constexpr double kPanelDelaySeconds = 0.2;
    static constexpr double kNoticeSeconds = 4;

protected:
    void Start() override;

private:
    void ChooseTheme(Theme theme);
    // Content load and the lesson scene of `prefix` + m_Lesson, the tutorial first for a first lesson.
    void StartLesson(std::string_view prefix);
    engine::Routine<> GotoLessonPanel(engine::Ref<engine::ScrollSnap> view, int val);
    void RestoreAfterFailedLoad();

    int m_noticeId { 0 };
};
