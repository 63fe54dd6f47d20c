/*
 * Runs the main menu as a set of panels with one current panel and a stack of the names of those
 * visited before. Awake subscribes to text loading, starts both languages, hides the panels and
 * opens the remembered panel or the splash. SwitchPanel records the panel it leaves, while the
 * return methods go back without recording it. Loading and connection notices can be stored as
 * flags that Update applies on a later frame. The label and text-table helpers are static, so the
 * lesson maps use them too.
 */
#include "panel_menu/MainMenuBehaviour.h"

#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Label.h"

#include <filesystem>

namespace {

constexpr const char* kLoginScreen = "LoginScreen";

void SetShown(const engine::Ref<engine::Object>& object, bool shown)
{
    if (engine::Object* o = object.Get())
    {
        o->SetActive(shown);
    }
}

} // namespace

bool MainMenuBehaviour::HasCameraSource()
{
    // A probe, when set, replaces the device scan entirely.
    if (cameraProbe)
    {
        return cameraProbe();
    }
    std::error_code error;
    // With the error_code overload, a /dev that cannot be opened gives an empty range, so the
    // answer is false rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error))
    {
        // Searching backwards from position 0 can match only at the start: "video0" counts,
        // "myvideo0" does not.
        if (entry.path().filename().string().rfind("video", 0) == 0)
        {
            return true;
        }
    }
    return false;
}

void MainMenuBehaviour::Awake()
{
    LanguageSelector& selector = LanguageSelector::Instance();
    engine::Ref<MainMenuBehaviour> self = SelfRef<MainMenuBehaviour>();
    // Subscribed before ChangeLanguage below, so that a load finishing at once is still heard. The
    // handler holds a Ref and checks it, since the menu may be gone when the event is raised.
    m_textLoaded = LanguageSelector::OnTextloaded.Add([self] {
        if (MainMenuBehaviour* menu = self.Get())
        {
            menu->OnlanguageChanged();
        }
    });
    engine::PreferenceStore& prefs = GB::Prefs();
    ChangeLanguage(prefs.HasKey(GB::Language) ? prefs.GetInt(GB::Language, selector._actualLanguage)
                                              : GetRuntime().GetApplication().SystemLanguageCode());
    ChangeLearningLanguage(prefs.GetInt("LearningLanguage", static_cast<int>(LanguageCode::English)));

    // Shown once so that the login panel's components wake with the scene.
    SetShown(LoginPanel, true);
    SetShown(LoginPanel, false);
    // Has to precede SwitchPanel, which hides nothing but the current panel. LoadingPanel is not
    // in the list and keeps its state.
    for (const auto* panel : { &SplashPanel, &CreateAccountPanel, &InternalLoginPanel, &ProfilSelectionPanel,
                               &ProfileCreationPanel, &ThemeSelectionPanel, &BigInformationPanel,
                               &ScanQRPanel, &ProfileReviewPanel })
    {
        SetShown(*panel, false);
    }

    const bool camera = HasCameraSource();
    SetShown(CameraNotice, !camera);
    if (!camera)
    {
        engine::Log::Warning(kNoCameraLine);
    }

    engine::Object* reopened = nullptr;
    if (LastPanel)
    {
        reopened = GetObject().FindChild(*LastPanel);
    }
    if (reopened != nullptr)
    {
        SwitchPanel(reopened);
    }
    else
    {
        SwitchPanel(SplashPanel.Get());
        // Makes the splash the root: ReturnToPreviousPanel does nothing from here until another
        // switch records a panel.
        previousPanels.clear();
    }
    // Good for one opening, whether or not a panel of that name was found.
    LastPanel.reset();
}

void MainMenuBehaviour::OnDestroy()
{
    // The event belongs to the class, not to this menu, so the handler would otherwise stay
    // registered after the menu is destroyed.
    m_textLoaded.Remove();
}

// Several requests made between two frames collapse into the last one, because each overwrites the
// stored status.
void MainMenuBehaviour::Update()
{
    if (needLoadingChange)
    {
        SetShown(LoadingPanel, newLoadingStatus);
        needLoadingChange = false;
    }
    if (needInfoChange)
    {
        SetShown(BigInformationPanel, newInfoStatus);
        needInfoChange = false;
    }
}

// Going from A to B to C leaves the history A, B. A name already on top is not pushed twice, and a
// null panel still records the one being left but shows nothing. Hiding comes before showing, so
// switching to the current panel leaves it visible.
void MainMenuBehaviour::SwitchPanel(engine::Object* newPanel)
{
    if (engine::Object* current = actualPanel.Get())
    {
        current->SetActive(false);
        if (previousPanels.empty() || previousPanels.back() != current->Name())
        {
            previousPanels.push_back(current->Name());
        }
    }
    actualPanel = newPanel != nullptr ? newPanel->SelfRef() : engine::Ref<engine::Object>();
    if (newPanel != nullptr)
    {
        newPanel->SetActive(true);
    }
}

void MainMenuBehaviour::ReturnToPreviousPanel()
{
    if (previousPanels.empty())
    {
        return;
    }
    // A copy, because pop_back destroys the stored string while the name is still needed for the
    // warning.
    const std::string name = previousPanels.back();
    engine::Object* found = FindPanel(name);
    // Popped even when the lookup failed, so the next call tries an older name instead of sticking
    // on this one.
    previousPanels.pop_back();
    // A name that no panel carries leaves the child where they are rather than on no panel.
    if (found == nullptr)
    {
        engine::Log::Warning("ReturnToPreviousPanel -> no panel is named " + name);
        return;
    }
    if (engine::Object* current = actualPanel.Get())
    {
        current->SetActive(false);
    }
    actualPanel = found->SelfRef();
    found->SetActive(true);
}

// Opens a panel without recording the one being left. With history A, B, C, `removeLastTrace` set
// and "B" asked for, C is dropped, then B matches the top and is popped, leaving A. Without a
// match, the current panel is just hidden and the remaining history stays.
void MainMenuBehaviour::ReturnToOrGoWithoutTrace(const std::string& lastPanel, bool removeLastTrace)
{
    if (removeLastTrace && !previousPanels.empty())
    {
        previousPanels.pop_back();
    }
    if (!previousPanels.empty() && previousPanels.back() == lastPanel)
    {
        ReturnToPreviousPanel();
    }
    else if (engine::Object* current = actualPanel.Get())
    {
        current->SetActive(false);
    }
    engine::Object* chosen = PanelByTableName(lastPanel);
    actualPanel = chosen != nullptr ? chosen->SelfRef() : engine::Ref<engine::Object>();
    if (chosen != nullptr)
    {
        chosen->SetActive(true);
    }
}

void MainMenuBehaviour::ReturnToLoginWithoutHistory()
{
    previousPanels.clear();
    // "LoginPanel" is not in the name table, so this relies on PanelByTableName falling back to
    // the login panel.
    ReturnToOrGoWithoutTrace("LoginPanel", false);
    previousPanels.clear();
}

// A direct child wins over a panel of the same name inside the login screen.
engine::Object* MainMenuBehaviour::FindPanel(std::string_view name) const
{
    if (engine::Object* direct = GetObject().FindChild(name))
    {
        return direct;
    }
    if (engine::Object* login = GetObject().FindChild(kLoginScreen))
    {
        return login->FindChild(name);
    }
    return nullptr;
}

// These names are fixed keys and need not equal the member's name: "BigInfoPanel" gives
// BigInformationPanel. An unknown name gives the login panel, not null.
engine::Object* MainMenuBehaviour::PanelByTableName(std::string_view name) const
{
    struct Entry
    {
        std::string_view name;
        const engine::Ref<engine::Object>* panel;
    };
    const Entry table[] = {
        { "ProfilSelection", &ProfilSelectionPanel },     { "BigInfoPanel", &BigInformationPanel },
        { "InternalLoginScreen", &InternalLoginPanel },   { "LoadScreen", &LoadingPanel },
        { "ThemeSelectionScreen", &ThemeSelectionPanel }, { "ScanQRPanel", &ScanQRPanel },
        { "ProfileCreation", &ProfileCreationPanel },     { "Splashscreen", &SplashPanel },
        { "CreateAccount", &CreateAccountPanel },
    };
    for (const Entry& entry : table)
    {
        if (entry.name == name)
        {
            return entry.panel->Get();
        }
    }
    return LoginPanel.Get();
}

void MainMenuBehaviour::ChangeLanguage(int selectedLanguageValue)
{
    const LanguageCode language = LanguageCodeOrEnglish(selectedLanguageValue);
    // There may be no routine to run; the language images below are updated either way.
    if (auto routine = LanguageSelector::Instance().ChangeLanguage(language))
    {
        StartRoutine(std::move(*routine));
    }
    SetShown(LanguageImage_English, language == LanguageCode::English);
    SetShown(LanguageImage_French, language == LanguageCode::French);
    SetShown(LanguageImage_Spanish, language == LanguageCode::Spanish);
}

void MainMenuBehaviour::ChangeLearningLanguage(int selectedLanguageValue)
{
    const LanguageCode language = LanguageCodeOrEnglish(selectedLanguageValue);
    StartRoutine(LessonLanguageManager::INSTANCE().loadLanguage(language));
    SetShown(InGameLanguageImage_English, language == LanguageCode::English);
    SetShown(InGameLanguageImage_French, language == LanguageCode::French);
    SetShown(InGameLanguageImage_Spanish, language == LanguageCode::Spanish);
}

void MainMenuBehaviour::OnlanguageChanged()
{
    FillLabelsFromTable(GetRuntime());
}

void MainMenuBehaviour::FillLabelsFromTable(engine::Runtime& runtime)
{
    const LanguageSelector& selector = LanguageSelector::Instance();
    // Inactive labels are included because most panels are hidden when the table arrives and would
    // otherwise open with old text. The object's name is the text's key.
    for (engine::Label* label : runtime.FindObjectsOfType<engine::Label>(engine::FindInactive::Include))
    {
        const std::string& name = label->GetObject().Name();
        if (name.find("EmptyAtLaunch") == std::string::npos)
        {
            label->SetText(selector.GetText(name));
        }
    }
}

engine::Routine<> MainMenuBehaviour::EnsureTextTable()
{
    LanguageSelector& selector = LanguageSelector::Instance();
    // Any filled table will do, so a caller that already has one goes on without loading again.
    if (!selector.actualLanguageData.empty())
    {
        co_return;
    }
    if (auto routine = selector.ChangeLanguage(LanguageCodeOrEnglish(selector._actualLanguage)))
    {
        co_await std::move(*routine);
    }
}

void MainMenuBehaviour::LoadingScreenManagement(const std::string&, bool isLoading)
{
    // Applied at once when the panel exists; otherwise the wish is kept for Update. The text
    // argument is ignored.
    if (engine::Object* loading = LoadingPanel.Get())
    {
        loading->SetActive(isLoading);
        return;
    }
    newLoadingStatus = isLoading;
    needLoadingChange = true;
}

void MainMenuBehaviour::ShowConnectionTrouble(bool isConnectionOk)
{
    // Inverted: a good connection hides the information panel, a bad one shows it, both at the
    // next Update.
    newInfoStatus = !isConnectionOk;
    needInfoChange = true;
}
