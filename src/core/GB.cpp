/*
 * Keeps the app-wide state in static fields and moves profile values to the preference store, one
 * key per value, while the password and session token sit in the credential store. Both stores are
 * fetched from the current runtime at each use, so one that has them must be running first.
 * Profile keys start with the present value of G_Email, so a slot is found again only under the
 * prefix it was saved with. Failed profile writes and deletions are logged, not returned to the
 * caller.
 */
#include "core/GB.h"

#include "core/InterfaceTexts.h"
#include "core/LessonCatalogue.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/xr/XRManagement.h"

#include <stdexcept>

namespace {

// The nine suffixes, in the order they are written and removed.
constexpr std::string_view kName = "_name";
constexpr std::string_view kSprite = "_sprite";
constexpr std::string_view kIsAdd = "_isadd";
constexpr std::string_view kPChapter = "_pChapter";
constexpr std::string_view kPLesson = "_pLesson";
constexpr std::string_view kKChapter = "_kChapter";
constexpr std::string_view kKLesson = "_kLesson";
constexpr std::string_view kAChapter = "_aChapter";
constexpr std::string_view kALesson = "_aLesson";
// RemoveProfilesFromLocal walks this table, so a suffix that SaveProfileData writes must also
// stand here, or its key outlives the removed profile. Renaming a suffix makes values stored under
// the old key unreachable.
constexpr std::string_view kSuffixes[] = { kName,     kSprite,  kIsAdd,    kPChapter, kPLesson,
                                           kKChapter, kKLesson, kAChapter, kALesson };

void Report(engine::Status status)
{
    // The store already says what failed; the profile operations go on with the next key.
    if (!status)
    {
        engine::Log::Error(status.Error());
    }
}

} // namespace

// Repeats the header's initial values by hand, so a field added there needs a line here too, or it
// carries over from one run to the next. Key names are restored as well, since a social sign-in
// replaces G_Email.
void GB::ResetForNewRun()
{
    ApplySettings(AppSettings {});
    G_ExtraCAFile.clear();
    G_fname = "FirstName";
    G_lastname = "LastName";
    G_Email = "Email";
    G_Password = "Password";
    G_SessionToken = "SessionToken";
    AppleUserIdKey = "AppleUserId";
    G_AppleEmail = "AppleEmail";
    G_AppleName = "AppleName";
    Language = "Language";
    AppleSignInService.reset();
    G_curPirateChapter = G_curPirateLesson = G_curRoyauteChapter = G_curRoyauteLesson = 1;
    G_curAnimalsChapter = G_curAnimalsLesson = 1;
    G_Lang = LanguageType::English;
    isVRMode = isEnterMode = isThemeSelect = isSkipLogin = isSocialLogin = isShowingTalvoraWin = false;
    G_Theme = Theme::Pirate;
    full_lesson_name.reset();
    vr_strChapter.reset();
    vr_lesson = 0;
    selectedPanelIdx = -1;
    G_Profiles.clear();
    G_SelectedProfile = Profile(Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1);
}

void GB::ApplySettings(const AppSettings& settings)
{
    G_BasicURL = settings.basicUrl;
    G_TestImageURL = settings.testImageUrl;
    G_SisterAppStoreURL = settings.sisterAppStoreUrl;
    G_ExtraCAFile = settings.extraCaFile;
    G_ParentalGate = settings.parentalGate;
}

void GB::DebugLog(const std::string& funcName, const std::string& message)
{
    engine::Log::Info(funcName + " -> " + message);
}

void GB::StopXR()
{
    if (auto* xr = engine::Runtime::Current().GetFacility<engine::XRManagement>())
    {
        // Subsystems stop while the loader is still initialised, the reverse of the order in
        // StartXR.
        xr->StopSubsystems();
        xr->DeinitializeLoader();
    }
}

engine::Routine<> GB::StartXR()
{
    auto* xr = engine::Runtime::Current().GetFacility<engine::XRManagement>();
    if (xr == nullptr)
    {
        engine::Log::Error("Initializing XR Failed.");
        co_return;
    }
    // Suspends this routine until initialisation has finished; whether it worked is then read from
    // HasActiveLoader, so subsystems start only with an active loader.
    co_await engine::WaitFor(xr->InitializeLoader());
    if (!xr->HasActiveLoader())
    {
        engine::Log::Error("Initializing XR Failed.");
        co_return;
    }
    xr->StartSubsystems();
}

void GB::RestoreInterfaceLanguage()
{
    // The panel generation stores an int under the same key; it reads here as its digits, which
    // name no language.
    G_Lang = LanguageTypeFromName(Prefs().GetText(Language, "")).value_or(LanguageType::English);
}

bool GB::LoadSceneAfterLogin()
{
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::SceneLoader& scenes = runtime.Scenes();
    const engine::Application& application = runtime.GetApplication();
    const bool expansion = application.Platform() == engine::PlatformKind::Android &&
                           application.DataPath().find(".obb") != std::string::npos;
    // The expansion case steps to the scene after the active one, so index 1 leads to 2; otherwise
    // the main scene is found by name, wherever it stands in the order.
    const int next = expansion ? scenes.ActiveSceneBuildIndex() + 1 : scenes.BuildIndexOf(SceneNames::kMain);
    // Catches a negative index and a step past the end: with four scenes, active scene 3 gives 4,
    // which is refused before anything is loaded.
    if (next < 0 || next >= scenes.SceneCount())
    {
        engine::Log::Error("The scene after the sign-in cannot be opened: it is not in the build order");
        return false;
    }
    scenes.LoadScene(next);
    return true;
}

// Looked up on every call instead of cached, so a new runtime's store is picked up without any
// reset here.
engine::PreferenceStore& GB::Prefs()
{
    auto* prefs = engine::Runtime::Current().GetFacility<engine::PreferenceStore>();
    if (prefs == nullptr)
    {
        throw std::logic_error("the runtime has no preference store");
    }
    return *prefs;
}

engine::CredentialStore& GB::Credentials()
{
    auto* credentials = engine::Runtime::Current().GetFacility<engine::CredentialStore>();
    if (credentials == nullptr)
    {
        throw std::logic_error("the runtime has no credential storage");
    }
    return *credentials;
}

std::string GB::GetContentFromId(const std::string& id)
{
    return InterfaceTexts::Lookup(G_Lang, id);
}

// The prefix is read at the time of the call: once G_Email changes, the same slot maps to
// different keys and values saved earlier are not found.
std::string GB::ProfileKey(Profile_Character character, std::string_view suffix)
{
    return G_Email + NameOf(character) + std::string(suffix);
}

void GB::SaveProfile(const Profile& profile)
{
    SaveProfileData(profile.profile_char, profile.spriteIdx, profile.profile_name, profile.isAdded,
                    profile.pirate_chapter, profile.pirate_lesson, profile.kingdom_chapter,
                    profile.kingdom_lesson, profile.animal_chapter, profile.animal_lesson);
}

// These are nine separate writes: when one fails, the rest still go ahead, so the slot can then
// mix old and new values.
void GB::SaveProfileData(Profile_Character character, int32_t sprite, const std::string& name, bool added,
                         int32_t pirateChapter, int32_t pirateLesson, int32_t kingdomChapter,
                         int32_t kingdomLesson, int32_t animalChapter, int32_t animalLesson)
{
    engine::PreferenceStore& prefs = Prefs();
    Report(prefs.SetText(ProfileKey(character, kName), name));
    Report(prefs.SetInt(ProfileKey(character, kSprite), sprite));
    Report(prefs.SetText(ProfileKey(character, kIsAdd), added ? "t" : "f"));
    Report(prefs.SetInt(ProfileKey(character, kPChapter), pirateChapter));
    Report(prefs.SetInt(ProfileKey(character, kPLesson), pirateLesson));
    Report(prefs.SetInt(ProfileKey(character, kKChapter), kingdomChapter));
    Report(prefs.SetInt(ProfileKey(character, kKLesson), kingdomLesson));
    Report(prefs.SetInt(ProfileKey(character, kAChapter), animalChapter));
    Report(prefs.SetInt(ProfileKey(character, kALesson), animalLesson));
}

// Each absent key falls back on its own, so a slot never saved comes back with an empty name,
// sprite 0, progress 1 and isAdded false.
Profile GB::GetProfileData(Profile_Character character)
{
    engine::PreferenceStore& prefs = Prefs();
    Profile profile;
    profile.profile_char = character;
    profile.profile_name = prefs.GetText(ProfileKey(character, kName), "");
    profile.spriteIdx = prefs.GetInt(ProfileKey(character, kSprite), 0);
    profile.isAdded = prefs.GetText(ProfileKey(character, kIsAdd), "f") == "t";
    profile.pirate_chapter = prefs.GetInt(ProfileKey(character, kPChapter), 1);
    profile.pirate_lesson = prefs.GetInt(ProfileKey(character, kPLesson), 1);
    profile.kingdom_chapter = prefs.GetInt(ProfileKey(character, kKChapter), 1);
    profile.kingdom_lesson = prefs.GetInt(ProfileKey(character, kKLesson), 1);
    profile.animal_chapter = prefs.GetInt(ProfileKey(character, kAChapter), 1);
    profile.animal_lesson = prefs.GetInt(ProfileKey(character, kALesson), 1);
    return profile;
}

// Only profile_char is read from the argument, and G_Profiles keeps its entry.
void GB::RemoveProfilesFromLocal(const Profile& profile)
{
    engine::PreferenceStore& prefs = Prefs();
    for (std::string_view suffix : kSuffixes)
    {
        Report(prefs.DeleteKey(ProfileKey(profile.profile_char, suffix)));
    }
}

bool GB::IsNameContainInProiles(const std::string& name)
{
    for (const auto& profile : G_Profiles)
    {
        if (profile.profile_name == name)
        {
            return true;
        }
    }
    return false;
}

void GB::ProfileInit()
{
    // This also drops the stored interface language, while the fields in memory, G_Lang and
    // G_Profiles among them, keep their values.
    Report(Prefs().DeleteAll());
    // The password is an account key too, kept apart from the store.
    Report(Credentials().Delete(G_Password));
    Report(Credentials().Delete(G_SessionToken));
}
