#pragma once

#include "core/Types.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The panel menu's controller ("MainMenuScene"): every screen is a panel, exactly one is current,
// the names of the panels left behind are kept on a stack. The stack and the panel to reopen
// (LastPanel) are process-wide, so a trip to a lesson map and back lands on the panel the child
// left. It also applies the interface and learning languages, checks for a camera and shows the
// loading and connection-trouble overlays.
//
// Panels are found by their object names: each must be a direct child of the controller's object,
// or of its "LoginScreen" child.
class MainMenuBehaviour : public engine::Component
{
public:
    // --- Navigation
    // Hides the current panel, pushes its name (unless it is already on top), shows `newPanel`.
    void SwitchPanel(engine::Object* newPanel);
    // Back to the panel named on top of the stack; nothing with an empty stack.
    void ReturnToPreviousPanel();
    // Goes to a panel by name without pushing the current one; a name outside the panel table
    // opens the login panel.
    void ReturnToOrGoWithoutTrace(const std::string& LastPanel, bool removeLastTrace);
    void SwitchToCreateAccountPanel() { SwitchPanel(CreateAccountPanel.Get()); }
    void SwitchToInternalLoginPanel() { SwitchPanel(InternalLoginPanel.Get()); }
    void SwitchToProfilSelectionPanel() { SwitchPanel(ProfilSelectionPanel.Get()); }
    void SwitchToProfilSelectionPanelWithoutTrace() { ReturnToOrGoWithoutTrace("ProfilSelection", false); }
    void SwitchToProfilCreationPanel() { SwitchPanel(ProfileCreationPanel.Get()); }
    void SwitchToThemeSelectionPanel() { SwitchPanel(ThemeSelectionPanel.Get()); }
    // Where the splash leads.
    void SwitchToLoginPanel() { SwitchPanel(LoginPanel.Get()); }
    void SwitchToProfileReviewPanel() { SwitchPanel(ProfileReviewPanel.Get()); }
    // The login panel with nothing to go back to (after signing out).
    void ReturnToLoginWithoutHistory();

    // --- Languages: codes other than English, French and Spanish mean English.
    void ChangeLanguage(int selectedLanguageValue);
    void ChangeLearningLanguage(int selectedLanguageValue);
    // Every label of the scene, inactive ones too, gets the table text whose id is its object name,
    // except labels whose names contain "EmptyAtLaunch".
    void OnlanguageChanged();
    // The same refill for any scene (the lesson maps run it when they start).
    static void FillLabelsFromTable(engine::Runtime& runtime);
    // Loads the table of the current interface language when none is loaded yet (a scene entered
    // without the menu before it); ends at once otherwise.
    static engine::Routine<> EnsureTextTable();

    // --- Overlays
    // Shows or hides the loading overlay now (or on the next frame when that fails).
    void LoadingScreenManagement(const std::string& informationStatus, bool isLoading);
    // Shows the connection-trouble overlay (false) or hides it (true), on the next frame.
    void ShowConnectionTrouble(bool isConnectionOk);

    // The current panel; null before waking.
    engine::Object* ActualPanel() const { return actualPanel.Get(); }

    // --- Process-wide
    static inline std::optional<std::string> LastPanel;
    static inline std::vector<std::string> previousPanels;
    // Whether a camera can feed the AR lessons; replaced by tests. Without one the lessons use the
    // virtual camera and the menu says so once.
    static inline std::function<bool()> cameraProbe;
    static bool HasCameraSource();

    // --- Laid out by the scene
    float transistionTime { 0.1f };
    float FreezingTime { 6 };
    float readingTime { 3 };
    engine::Ref<engine::Object> LoginPanel, SplashPanel, CreateAccountPanel, InternalLoginPanel,
        ProfilSelectionPanel, ProfileCreationPanel, ProfileReviewPanel, ThemeSelectionPanel, LoadingPanel,
        BigInformationPanel, ScanQRPanel;
    engine::Ref<engine::Object> LanguageImage_English, LanguageImage_French, LanguageImage_Spanish;
    engine::Ref<engine::Object> InGameLanguageImage_English, InGameLanguageImage_French,
        InGameLanguageImage_Spanish;
    // The notice shown when no camera is there; optional.
    engine::Ref<engine::Object> CameraNotice;
    engine::Ref<engine::Object> dialog;

    bool needLoadingChange { false };
    bool newLoadingStatus { false };
    bool needInfoChange { false };
    bool newInfoStatus { false };

    static constexpr const char* kNoCameraLine = "No camera found: the AR lessons use the virtual camera";

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Object* FindPanel(std::string_view name) const;
    engine::Object* PanelByTableName(std::string_view name) const;

    engine::Ref<engine::Object> actualPanel;
    engine::Subscription m_textLoaded;
};
