/*
 * Runs the main menu from the choice of a theme to the loading of a lesson scene, along with
 * notices, signing out, account deletion and the sending of kept progress. A lesson tap fills
 * m_Lesson and the GB fields, StartLesson builds SceneName from them, and StartLoader loads that
 * scene, either at once or after a tutorial. The theme and panel live in GB, so Start can reopen
 * the same map when the menu is entered again. Work that outlasts a wait or a parental check keeps
 * references or copies.
 */
#include "classic_menu/MainManager.h"

#include "account/AccountClient.h"
#include "classic_menu/ParentalGate.h"
#include "classic_menu/UnlockManager.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "core/PendingProgress.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace {

void SetShown(const engine::Ref<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get())
    {
        target->SetActive(shown);
    }
}

bool IsFirstLessonOfTheme(int32_t code)
{
    // The digits are theme, chapter and lesson, with chapters from 1 and lessons from 0, so 210 is
    // theme 2, chapter 1, first lesson.
    return code == 110 || code == 210 || code == 310;
}

} // namespace

void MainManager::Start()
{
    GB::StopXR();
    SetShown(m_loading, false);
    SetShown(ReadyLessonDialogObj, false);
    m_Lesson = 111;
    SetShown(_AR_Tutorial, false);
    SetShown(_VR_Tutorial, false);
    SetShown(m_noticeObj, false);
    // The flag is used up here: it hides the two profile objects once for each time it is set.
    if (GB::isSkipLogin)
    {
        SetShown(m_Profile_Sel, false);
        SetShown(m_Profile_Add, false);
        GB::isSkipLogin = false;
    }
    // TakeKeptProgress is an argument, so it has finished before the sending starts and before the
    // locks below read the selected profile; they open on the raised progress without waiting for
    // the server.
    StartRoutine(SendKeptProgress(TakeKeptProgress()));
    // The maps start locked: the selected profile's progress opens them, also when the menu is
    // entered again from a lesson, so that the lesson just finished shows its tick.
    if (UnlockManager* locks =
            GetRuntime().FindFirstObjectOfType<UnlockManager>(engine::FindInactive::Include))
    {
        locks->ApplySelectedProfile();
    }
    if (GB::isThemeSelect)
    {
        SetShown(m_LessonObj, true);
        const auto theme = static_cast<size_t>(GB::G_Theme);
        // The map list is filled from outside, so a theme without an entry is passed over instead
        // of indexing past the end.
        if (theme < m_themeObjs.size())
        {
            SetShown(m_themeObjs[theme], true);
        }
        SetShown(m_Profile_Sel, false);
        SetShown(m_Profile_Add, false);
        GotoSelectedPanel();
    }
    else
    {
        SetShown(m_LessonObj, false);
    }
    if (!GB::isShowingTalvoraWin)
    {
        SetShown(m_TalvoraWin, true);
        GB::isShowingTalvoraWin = true;
    }
}

void MainManager::FullLessonName(int val)
{
    // A fixed log line: spelled as the log has always had it, which its readers match.
    engine::Log::Info("Val : " + std::to_string(val));
    // `val` counts chapters from 0. When none is found, the names of the earlier choice stay in
    // GB.
    if (const ChapterInfo* chapter = LessonCatalogue::FindChapter(GB::G_Theme, val))
    {
        GB::full_lesson_name = std::string(chapter->fullNameId);
        GB::vr_strChapter = std::string(chapter->contentFolder);
    }
}

void MainManager::ChooseTheme(Theme theme)
{
    GB::G_Theme = theme;
    FullLessonName(0);
    GB::isThemeSelect = true;
}

void MainManager::OnClick_Pirate_Theme()
{
    ChooseTheme(Theme::Pirate);
}

void MainManager::Onclick_Kingdom_Theme()
{
    ChooseTheme(Theme::Kingdom);
}

void MainManager::OnClick_Animal_Theme()
{
    ChooseTheme(Theme::Animal);
}

void MainManager::Map_Back_btn()
{
    SetShown(m_LessonObj, false);
    // Every map is hidden, so there is no need to know which one was open.
    for (const auto& map : m_themeObjs)
    {
        SetShown(map, false);
    }
    GB::isThemeSelect = false;
}

void MainManager::LessonButtonClick(int32_t LessonIndex)
{
    const LessonCode code(LessonIndex);
    // For code 123 the lesson digit is 3, the panel index 1 and the title ends in 4, because
    // panels and lesson digits count from 0 but the title counts from 1.
    GB::vr_lesson = code.LessonDigit();
    const int chapter = code.ChapterDigit();
    engine::Log::Info(std::to_string(chapter));
    GB::selectedPanelIdx = chapter - 1;
    // The chapter is looked up under GB::G_Theme, not under the code's own theme digit, so the
    // theme must have been chosen before a lesson is tapped.
    FullLessonName(chapter - 1);
    m_Lesson = LessonIndex;
    if (engine::Label* title = LessonLabelTxt.Get())
    {
        const std::string chapterName =
            GB::full_lesson_name ? GB::GetContentFromId(*GB::full_lesson_name) : "";
        title->SetText(chapterName + " - " + GB::GetContentFromId("lesson") +
                       std::to_string(GB::vr_lesson + 1));
    }
    SetShown(ReadyLessonDialogObj, true);
}

void MainManager::BackReadyLessonDialogButtonClick()
{
    SetShown(ReadyLessonDialogObj, false);
}

void MainManager::StartLessonButtonClick()
{
    if (!GB::isEnterMode)
    {
        return;
    }
    if (GB::isVRMode)
    {
        SetShown(m_TalvoraWin, true);
        // The VR start stops here and goes on in CloseTalvoraWin, once the window is closed.
        m_vrStartPending = true;
        return;
    }
    StartLesson("AR");
}

void MainManager::CloseTalvoraWin()
{
    SetShown(m_TalvoraWin, false);
    // Start opens the same window too, so only the pending flag tells that a lesson waits behind
    // it. It is cleared first, so that closing the window another time does not start the lesson
    // again.
    if (m_vrStartPending)
    {
        m_vrStartPending = false;
        StartLesson("VR");
    }
}

void MainManager::StartLesson(std::string_view prefix)
{
    // Kept in a member because StartLoader reads it later, possibly only after the tutorial: "AR"
    // and 120 give "AR120".
    SceneName = std::string(prefix) + std::to_string(m_Lesson);
    engine::Log::Info("scene name : " + SceneName);
    // Checked before a tutorial is shown, so the child does not go through one for a scene that
    // cannot open; CanOpen itself restores the menu and shows the notice.
    if (!CanOpen(SceneName))
    {
        return;
    }
    SetShown(ReadyLessonDialogObj, false);
    // A theme's first lesson shows its tutorial and loads nothing yet: TutorialGotoScene starts
    // the loader later. Other lessons load straight away.
    if (IsFirstLessonOfTheme(m_Lesson))
    {
        const bool vr = prefix == "VR";
        SetShown(_AR_Tutorial, !vr);
        SetShown(_VR_Tutorial, vr);
    }
    else
    {
        SetShown(m_loading, true);
        StartRoutine(StartLoader());
    }
    SetShown(m_LessonObj, false);
    const std::string theme(NameOf(GB::G_Theme));
    const std::string chapter = GB::vr_strChapter.value_or("");
    StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices(theme, chapter, GB::vr_lesson));
    engine::Log::Info(theme + "," + chapter + "," + std::to_string(GB::vr_lesson));
}

void MainManager::TutorialGotoScene()
{
    SetShown(m_loading, true);
    StartRoutine(StartLoader());
}

engine::Routine<> MainManager::StartLoader()
{
    oper = GetRuntime().Scenes().LoadSceneAsync(SceneName);
    if (!oper)
    {
        RestoreAfterFailedLoad();
        co_return;
    }
    // Holds the new scene back until the bar has been filled.
    oper->SetAllowSceneActivation(false);
    while (!oper->IsDone())
    {
        co_await engine::EndOfFrame();
        if (engine::Image* bar = m_loadingBar.Get())
        {
            // Progress counts as complete at 0.9 while activation is held, so it is scaled to fill
            // the bar: 0.45 shows as half. The loop leaves at the same mark instead of waiting for
            // IsDone.
            bar->SetFillAmount(std::min(oper->Progress() / 0.9f, 1.0f));
        }
        if (oper->Progress() >= 0.9f)
        {
            break;
        }
    }
    // One more frame lets the full bar be drawn before the scene changes.
    co_await engine::EndOfFrame();
    oper->SetAllowSceneActivation(true);
    co_await engine::NextFrame();
}

bool MainManager::CanOpen(std::string_view sceneName)
{
    if (GetRuntime().Scenes().BuildIndexOf(sceneName) >= 0)
    {
        return true;
    }
    engine::Log::Error("Scene '" + std::string(sceneName) + "' is not in the build order");
    RestoreAfterFailedLoad();
    return false;
}

void MainManager::RestoreAfterFailedLoad()
{
    SetShown(m_loading, false);
    SetShown(_AR_Tutorial, false);
    SetShown(_VR_Tutorial, false);
    SetShown(ReadyLessonDialogObj, false);
    // A load that fails after a tutorial finds the lesson map hidden, so it is shown again for
    // another choice.
    SetShown(m_LessonObj, true);
    ShowNotice("scene_load_failed");
}

void MainManager::ShowNotice(std::string_view textId)
{
    if (engine::Label* label = m_noticeTxt.Get())
    {
        label->SetText(GB::GetContentFromId(std::string(textId)));
    }
    SetShown(m_noticeObj, true);
    // Only the latest notice takes the box down.
    const int id = ++m_noticeId;
    // If notice 2 comes while notice 1 is up, the first timer finds 1 against 2 and does nothing,
    // so the second stays for its full time.
    Invoke(
        [this, id] {
            if (id == m_noticeId)
            {
                SetShown(m_noticeObj, false);
            }
        },
        kNoticeSeconds);
}

void MainManager::GotoSelectedPanel()
{
    switch (GB::G_Theme)
    {
    case Theme::Pirate:
        StartRoutine(GotoPirateLessonPanel(GB::selectedPanelIdx));
        break;
    case Theme::Kingdom:
        StartRoutine(GotoKingdomLessonPanel(GB::selectedPanelIdx));
        break;
    case Theme::Animal:
        StartRoutine(GotoAnimalLessonPanel(GB::selectedPanelIdx));
        break;
    }
}

engine::Routine<> MainManager::GotoLessonPanel(engine::Ref<engine::ScrollSnap> view, int val)
{
    // The view may be destroyed during the wait, so it is held as a reference and looked up only
    // afterwards.
    co_await engine::WaitForSeconds(kPanelDelaySeconds);
    if (engine::ScrollSnap* target = view.Get())
    {
        // No lesson chosen yet in this run (-1): the first chapter.
        target->GoToScreen(val);
    }
}

engine::Routine<> MainManager::GotoPirateLessonPanel(int val)
{
    return GotoLessonPanel(m_PirateLessonScrollView, val);
}

engine::Routine<> MainManager::GotoKingdomLessonPanel(int val)
{
    return GotoLessonPanel(m_KingdomLessonScrollView, val);
}

engine::Routine<> MainManager::GotoAnimalLessonPanel(int val)
{
    return GotoLessonPanel(m_AnimalLessonScrollView, val);
}

void MainManager::Logout()
{
    // The callback holds a reference instead of `this`, and does nothing if the menu has gone by
    // the time it runs.
    ParentalGate::Guard(GetRuntime(), [self = SelfRef<MainManager>()] {
        MainManager* menu = self.Get();
        if (menu == nullptr)
        {
            return;
        }
        GB::G_Profiles.clear();
        // The next account must not play on with this one's child.
        GB::G_SelectedProfile = Profile(Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1);
        AccountClient::SignOut();
        menu->GetRuntime().Scenes().LoadScene(SceneNames::kLogin);
    });
}

void MainManager::DelUserAccount()
{
    ParentalGate::Guard(GetRuntime(), [self = SelfRef<MainManager>()] {
        MainManager* menu = self.Get();
        if (menu == nullptr)
        {
            return;
        }
        const std::string email = AccountClient::AccountEmail();
        const std::string token = AccountClient::SessionToken();
        menu->StartRoutine(menu->DelAccount(email, token));
    });
}

// The strings are taken by value so that the coroutine owns them across its wait; the caller's
// locals are gone by then.
engine::Routine<> MainManager::DelAccount(std::string email, std::string token)
{
    const ActionOutcome outcome = co_await AccountClient::DelUser(email, token);
    if (!outcome.IsSuccess())
    {
        // The account is still there: so are its sign-in and its profiles, and the parent is told.
        engine::Log::Warning("The account was not deleted");
        ShowNotice("del_account_failed");
        co_return;
    }
    // Forgotten only once the server has deleted it: a refused deletion loses nothing.
    AccountClient::ForgetStoredAccount();
    GB::G_Profiles.clear();
    GB::G_SelectedProfile = Profile(Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1);
    GetRuntime().Scenes().LoadScene(SceneNames::kLogin);
}

void MainManager::OpenTestImgUrl()
{
    // The callback uses no member, so it captures nothing and needs no check that the menu still
    // exists.
    ParentalGate::Guard(GetRuntime(),
                        [] { engine::Runtime::Current().GetApplication().OpenURL(GB::G_TestImageURL); });
}

std::vector<Profile> MainManager::TakeKeptProgress()
{
    std::vector<Profile> raised;
    const std::string email = AccountClient::AccountEmail();
    // Kept progress is filed under the account's email, so without one there is nothing to look
    // up.
    if (email.empty())
    {
        return raised;
    }
    // Taken by reference, so that RaiseTo changes the stored profile itself; only the raised ones
    // are copied out for sending.
    for (Profile& entry : GB::G_Profiles)
    {
        if (!PendingProgress::RaiseTo(email, entry))
        {
            continue;
        }
        // The selected profile is a separate copy, matched by its character. Without this it would
        // keep the older progress, and the lesson locks would follow that.
        if (GB::G_SelectedProfile.profile_char == entry.profile_char)
        {
            GB::G_SelectedProfile = entry;
        }
        raised.push_back(entry);
    }
    return raised;
}

engine::Routine<> MainManager::SendKeptProgress(std::vector<Profile> profiles)
{
    // Read once before the first wait, so all the entries are cleared under the same account.
    const std::string email = AccountClient::AccountEmail();
    for (const Profile& profile : profiles)
    {
        engine::Log::Info("Sending the kept progress of " + NameOf(profile.profile_char));
        // Profiles go out one after another, and a failed one does not stop the rest.
        const ActionOutcome outcome = co_await AccountClient::UpdateProfile(profile);
        if (outcome.IsSuccess())
        {
            // Cleared only after a successful reply; progress that failed to send stays kept, and
            // the next start of the menu can try it again.
            PendingProgress::Clear(email, profile.profile_char);
        }
    }
}
