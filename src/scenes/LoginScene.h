#pragma once

#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneLoader.h"

// The classic login scene "02-Login", on one canvas (with the event system) drawn in this order:
//
//   Background
//   LoginPanel        the sign-in form: e-mail, password, sign-in, Sign in with Apple, forgotten
//                     password, create account (which empties the form), skip (Facebook and
//                     Google buttons exist hidden: nothing signs in behind them)
//   FlagButton        the interface language's flag; opens the language screen
//   SignUpPanel       registration, hidden at start, with its notice
//   ForgetPassPanel   password reset, hidden at start, with its notice
//   LoginErrorMsg     the sign-in error box holding the login notice; a click closes it
//   AccountCreatedMsg the account-created box
//   LanguageScreen    the first-run language screen
//   LoadingPanel      the overlay shown while a sign-in runs
//
// The object "LoginCtrl" holds MenuCtrl and UIManager, "LoginCS" the skip and quit handling; the
// canvas holds the label binders (LoginManager, LoginMenuManager, SignUpManager,
// ForgotPassManager, LangaugeSelectManager, LangFlagBtnCtrl), so that every one of them is live
// for the language broadcast whichever panel shows.
void BuildLoginScene(engine::Scene& scene);

// Appends "02-Login" to the build order with BuildLoginScene.
void RegisterLoginScene(engine::SceneLoader& scenes);
