#pragma once

#include "account/AccountClient.h"
#include "core/Profile.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MenuCtrl;

// The login scene's request side, on the same object as its MenuCtrl: sends sign-in,
// registration and password-reset requests through AccountClient, interprets the sign-in, and
// runs the synchronisation that follows it up to the scene change:
//
//   SignIn -> SignInUser -> ParseLoginData -> GetProgress -+-> UpdateServerProgress -> (scene)
//                           (LoginSocial too)              |     `-> UpdateAddProgress, every 0.3 s
//                                                          |         (on ProfileUploads)
//                                                          `-> GetProfilesFromServer
//                                                                -> ParsingProfiles -> (scene)
//
// Each routine of the chain starts the next; all belong to this component, so a scene change ends
// those still waiting and their replies are never handled. A reply that cannot be read counts as
// no reply: the flow shows its connection notice and takes the overlay down.
class UIManager : public engine::Component
{
public:
    // --- Bound to controls
    // Hides the registration panel.
    void BackSignUp();
    // Sends the password reset for `email`, unchecked.
    void ForgetPassword(const std::string& email);
    // Empties the sign-in e-mail and password fields.
    void EmailandPassInit();
    // The error box's retry: the sign-in again with the stored account.
    void RetryStoredSignIn();
    // The error box's sign-out: the stored account and the profile list are forgotten, as by the
    // menu's logout, and the sign-in form stays, empty.
    void SignOutStoredAccount();

    // --- Sign-in and registration
    // A valid e-mail raises the overlay and signs in; any other shows "error_description" in the
    // error box and takes the overlay down.
    void SignIn(const std::string& email, const std::string& pass);
    // Registers when the e-mail and the passwords were checked and the first name is given; else
    // the sign-up notice names the last missing input of: confirmation, password, e-mail, name.
    void SignUpUser(const std::string& fname, const std::string& email, const std::string& pass,
                    const std::string& confimpass);
    // Whether the whole text is an e-mail address by the app's pattern: a local part of word
    // characters (letters of any script, combining marks, decimal digits, connector punctuation),
    // '-' and '.'; '@'; dot-ended labels (or a bracketed address of three numbers); a last label of
    // two to four ASCII letters or one to three digits; an optional ']'; an optional final line
    // feed. Text that is not UTF-8 is not an e-mail.
    static bool IsValidEmail(std::string_view email);
    // Acts on a judged sign-in reply (e-mail or social): a refusal shows "error_description"; an
    // accepted one is stored and the synchronisation starts with its e-mail, the overlay staying up.
    void ParseLoginData(const SignInOutcome& reply);
    // Empties the password-reset notice (a delayed action).
    void DeleteMsg();
    // Shows or hides the loading overlay; the one place that does, for both sides of the screen.
    void SetLoadingPanel(bool shown) const;

    // --- Routines of the flows
    engine::Routine<> SignInUser(std::string email, std::string pass);
    engine::Routine<> RegisterUser(std::string fname, std::string email, std::string pass);
    engine::Routine<> ForgetPass(std::string email);

    // --- The synchronisation after a sign-in
    // Takes the account's progress; on the first sign-in of the run makes the first profile and
    // takes the local profiles in, then uploads them all or fetches the server's list.
    engine::Routine<> GetProgress(std::string email);
    // Starts one upload per profile from position `idx`, 0.3 s apart without waiting for replies,
    // then changes scene. NOTE: `profiles` is read at every turn and must outlive the routine
    // (it is GB::G_Profiles).
    engine::Routine<> UpdateServerProgress(const std::vector<Profile>& profiles);
    // Starts "progressUpdateAdd" for one profile on ProfileUploads, which outlives this scene. A
    // profile that this sign-in took from the local store leaves it only once the server confirmed.
    void UpdateAddProgress(Profile profile);
    // Fetches the server's profile list and takes it as ParsingProfiles does; a transport failure
    // or a reply that cannot be read shows "connection_problem" and takes the overlay down.
    engine::Routine<> GetProfilesFromServer(std::string email);
    // Replaces GB::G_Profiles with the list of a "get_profiles" reply and changes scene. A reply
    // that cannot be read whole throws before the list is touched.
    void ParsingProfiles(const std::string& reply);

    // --- State
    // From the same object, taken before any component of the scene starts.
    engine::Ref<MenuCtrl> m_MenuCtrl;
    bool isSignUpValidEmailAddress { false };
    bool isSignUpConfirmedPass { false };
    // The overlay shown while a sign-in runs; laid out by the scene.
    engine::Ref<engine::Object> loadingPanel;
    // Position of the next profile to upload; never reset while the scene lives.
    int32_t idx { 0 };

    // Between two uploads.
    static constexpr double kUploadSpacingSeconds = 0.3;

protected:
    // Takes m_MenuCtrl here rather than at scene start: MenuCtrl's automatic sign-in, in its own
    // Start, may already write a notice through it.
    void Awake() override;

private:
    MenuCtrl& Screen() const;
    // The steps of GetProgress once the progress has come.
    void TakeServerProgress(const ServerProgress& progress);
    // The first sign-in of the run: the account's own profile first, then every profile the local
    // store holds, whose keys stay there until the server confirmed their upload.
    void TakeFirstSignInProfiles();
    // Several profiles: upload them all; else fetch the server's list.
    void SyncProfiles();
    // Logs how many profiles the server listed, takes the list and changes scene.
    void TakeProfiles(const ProfileListOutcome& list);
    // The scene after a sign-in; when it cannot open, the overlay goes and the error box says so.
    void OpenSceneAfterLogin();

    // The slots GetProgress took from the local store while this scene lives.
    std::vector<Profile_Character> m_slotsTakenFromLocal;
};
