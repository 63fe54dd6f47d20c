#pragma once

#include "core/Profile.h"
#include "core/Types.h"

#include <optional>
#include <string>

// Lesson progress that has not reached the account server yet, kept on the device per account
// and profile slot, so that a lesson finished without a connection is not lost with the run.
//
//   PendingProgress::Keep(email, profile);          // before "updateProfile" leaves
//   ... the reply says ok: PendingProgress::Clear(email, profile.profile_char);
//   ... next menu visit:   if (PendingProgress::RaiseTo(email, profile)) send profile again
//
// A kept record holds absolute progress values, never increments: sending one twice, or after a
// later lesson was recorded, can only keep or raise what the server holds.
namespace PendingProgress {

// The six progress values of a profile, in the order of Profile.
struct Values
{
    int32_t pirate_chapter { 1 };
    int32_t pirate_lesson { 1 };
    int32_t kingdom_chapter { 1 };
    int32_t kingdom_lesson { 1 };
    int32_t animal_chapter { 1 };
    int32_t animal_lesson { 1 };

    bool operator==(const Values&) const = default;
};

// Keeps the profile's progress for the account, replacing what its slot held. Does nothing
// without an account e-mail or for the default profile, which no server knows.
void Keep(const std::string& email, const Profile& profile);
// Forgets the slot's record; nothing happens when there is none.
void Clear(const std::string& email, Profile_Character slot);
// The slot's record; nothing when none was kept or the stored text cannot be read.
std::optional<Values> Find(const std::string& email, Profile_Character slot);
// Raises each theme of `profile` to the kept progress where the kept one is further (chapter
// first, then lesson). True when a record exists for the slot (whether or not it raised anything):
// the caller then sends the profile and clears the record on success.
bool RaiseTo(const std::string& email, Profile& profile);

} // namespace PendingProgress
