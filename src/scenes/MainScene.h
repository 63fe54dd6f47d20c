#pragma once

#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneLoader.h"

// The classic main menu "03-Main", on one canvas drawn in this order:
//
//   Background
//   ThemeScreen       the three theme cards, the top bar (sign out, delete the account, test pages)
//   LessonObj         one lesson map per theme: its chapters as a swipeable row of panels of five
//                     lesson buttons, each with its lock and its tick; back and arrow buttons
//   ProfileScreens    selection, creation and editing of the child profiles, their boxes
//   ReadyLessonDialog the lesson's title and the AR / VR choice
//   ARTutorial, VRTutorial, Loading
//   LogoutMsg, DeleteAccountMsg   the confirmation boxes
//   TalvoraWin        the sister-app panel
//   Notice            the line that says what went wrong, over everything but the gate
//   ParentalGate
//
// The object "MainCtrl" holds MainManager and UnlockManager.
void BuildMainScene(engine::Scene& scene);

// Appends "03-Main" to the build order with BuildMainScene.
void RegisterMainScene(engine::SceneLoader& scenes);
