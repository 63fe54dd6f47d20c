#pragma once

#include "core/AppSettings.h"
#include "core/Profile.h"
#include "core/Types.h"
#include "platform/runtime/Routine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AppleSignInService;
class PreferenceStore;
class CredentialStore;
} // namespace engine

// The process-wide app state, used only through its static members. Nothing here is saved by
// itself: what outlives the process goes to the preference store under the key names below.
class GB
{
public:
    GB() = delete;

    // --- Configured addresses (from AppSettings at start-up)
    static inline std::string G_BasicURL { AppSettings {}.basicUrl };
    static inline std::string G_TestImageURL { AppSettings {}.testImageUrl };
    static inline std::string G_SisterAppStoreURL { AppSettings {}.sisterAppStoreUrl };
    static inline std::string G_ExtraCAFile;
    static inline bool G_ParentalGate { true };

    // --- Preference key names
    static inline std::string G_fname { "FirstName" };
    static inline std::string G_lastname { "LastName" };
    // The key of the account's e-mail and the prefix of every profile key. A social sign-in
    // replaces it with the signed-in address for the rest of the run.
    static inline std::string G_Email { "Email" };
    // Kept in the credential storage under this name, never in the preference store.
    static inline std::string G_Password { "Password" };
    // The session token of the last sign-in, kept beside the password.
    static inline std::string G_SessionToken { "SessionToken" };
    static inline std::string AppleUserIdKey { "AppleUserId" };
    static inline std::string G_AppleEmail { "AppleEmail" };
    static inline std::string G_AppleName { "AppleName" };
    static inline std::string Language { "Language" };

    static inline std::shared_ptr<engine::AppleSignInService> AppleSignInService;

    // --- Account progress last received from the server ("Royaute" is the Kingdom theme)
    static inline int32_t G_curPirateChapter { 1 };
    static inline int32_t G_curPirateLesson { 1 };
    static inline int32_t G_curRoyauteChapter { 1 };
    static inline int32_t G_curRoyauteLesson { 1 };
    static inline int32_t G_curAnimalsChapter { 1 };
    static inline int32_t G_curAnimalsLesson { 1 };

    // --- Choices carried between scenes
    // Restored at start-up from the language screen's stored choice (RestoreInterfaceLanguage).
    static inline LanguageType G_Lang { LanguageType::English };
    static inline bool isVRMode { false };
    static inline bool isEnterMode { false };
    static inline Theme G_Theme { Theme::Pirate };
    static inline bool isThemeSelect { false };
    static inline bool isSkipLogin { false };
    // Text id of the chosen chapter's full name; no value until a chapter is chosen.
    static inline std::optional<std::string> full_lesson_name;
    // Content folder of the chosen chapter; no value until a chapter is chosen.
    static inline std::optional<std::string> vr_strChapter;
    static inline int32_t vr_lesson { 0 };
    static inline int32_t selectedPanelIdx { -1 };
    static inline std::vector<Profile> G_Profiles;
    static inline constexpr int32_t G_Profile_Count { 6 };
    static inline Profile G_SelectedProfile { Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1 };
    static inline bool isSocialLogin { false };
    static inline bool isShowingTalvoraWin { false };

    // --- Operations
    // Puts every field back to its start value (a new process, for tests).
    static void ResetForNewRun();
    // Takes the configured addresses.
    static void ApplySettings(const AppSettings& settings);
    // One log line: funcName + " -> " + message.
    static void DebugLog(const std::string& funcName, const std::string& message);
    // G_Lang from the text stored under Language: "English", "Espanol" or "French"; any other
    // value, or none, keeps English.
    static void RestoreInterfaceLanguage();
    // Stops the XR subsystems, then deinitialises the active loader.
    static void StopXR();
    // Initialises the XR loader and waits for it; logs "Initializing XR Failed." as an error when
    // no loader is active afterwards, else starts the subsystems.
    static engine::Routine<> StartXR();

    // The expansion-file check that follows a skipped or successful sign-in: on Android with the
    // data path in an expansion file (".obb"), the next scene of the build order; else "03-Main".
    // False, with an error line, when that scene is not in the build order: nothing changes, and
    // the caller gives the screen back.
    [[nodiscard]] static bool LoadSceneAfterLogin();

    // --- Local profile store: nine keys per slot, prefix G_Email + slot name + suffix.
    static void SaveProfile(const Profile& profile);
    static void SaveProfileData(Profile_Character character, int32_t sprite, const std::string& name,
                                bool added, int32_t pirateChapter, int32_t pirateLesson,
                                int32_t kingdomChapter, int32_t kingdomLesson, int32_t animalChapter,
                                int32_t animalLesson);
    static Profile GetProfileData(Profile_Character character);
    static void RemoveProfilesFromLocal(const Profile& profile);
    // Exact, case-sensitive comparison with the names in G_Profiles.
    static bool IsNameContainInProiles(const std::string& name);
    // Removes every key of the preference store.
    static void ProfileInit();

    // The text of `id` in G_Lang (see InterfaceTexts); throws when there is none.
    static std::string GetContentFromId(const std::string& id);

    // The key of one of a slot's nine values, e.g. "EmailMermaid_name".
    static std::string ProfileKey(Profile_Character character, std::string_view suffix);

    // The runtime's stores; throw when the runtime has none (a wiring fault of the caller).
    static engine::PreferenceStore& Prefs();
    static engine::CredentialStore& Credentials();
};
