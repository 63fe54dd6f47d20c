#pragma once

#include "platform/runtime/Object.h"

class MainManager;

// The profile screens of "03-Main", over the themes, drawn in this order:
//
//   ProfileSel      the children of the account as a row of items (picture, name, edit and delete
//                   buttons), their page dots, the new-profile and sign-out buttons
//   ProfileAdd      name and one of six characters for a new profile, its confirmation box
//   ProfileEditor   a new name and character for the selected profile, its confirmation box
//   ProfileSelectMsg, ProfileDelMsg   the boxes after a selection and before a deletion
//
// The object "ProfileCtrl" (always active) holds the creation and editing managers, so that the
// requests they send outlive their screens.
void BuildProfileScreens(engine::Object& canvas, MainManager& menu);
