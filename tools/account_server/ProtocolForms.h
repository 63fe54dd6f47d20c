#pragma once

#include "account_server/AccountStore.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace account_server {

// The fields of each action's form, in the order the app sends them.
namespace forms {

// The profile record after "email" (and, for uploads, "password").
inline constexpr std::array<std::string_view, 10> kProfileRecord {
    "profile_num",   "profile_spriteIdx", "profile_name",   "profile_isadded", "pirate_chapter",
    "pirate_lesson", "royaute_chapter",   "royaute_lesson", "animals_chapter", "animals_lesson",
};

template <std::size_t N>
constexpr std::array<std::string_view, N + kProfileRecord.size()>
WithProfileRecord(std::array<std::string_view, N> head)
{
    std::array<std::string_view, N + kProfileRecord.size()> all {};
    for (std::size_t i = 0; i < N; ++i)
    {
        all[i] = head[i];
    }
    for (std::size_t i = 0; i < kProfileRecord.size(); ++i)
    {
        all[N + i] = kProfileRecord[i];
    }
    return all;
}

inline constexpr auto kLogin = std::to_array<std::string_view>({ "email", "password" });
inline constexpr auto kSocialLogin = std::to_array<std::string_view>({ "name", "email" });
inline constexpr auto kRegUser = std::to_array<std::string_view>({ "fname", "lname", "email", "password" });
inline constexpr auto kEmailOnly = std::to_array<std::string_view>({ "email" });
inline constexpr auto kUpload = WithProfileRecord(std::to_array<std::string_view>({ "email", "password" }));
inline constexpr auto kProfile = WithProfileRecord(kEmailOnly);
inline constexpr auto kDelProfile = std::to_array<std::string_view>({ "email", "profile_num" });

} // namespace forms

constexpr std::size_t kMaxPasswordBytes = 1024;

// A deliberately loose test: the app checks its own stricter pattern before sending, and the
// server only keeps out what cannot be an address at all (or is longer than one can be).
bool IsPlausibleEmail(std::string_view email);
// At most 256 bytes and no control characters.
bool IsAcceptableName(std::string_view name);
// Not empty and at most kMaxPasswordBytes.
bool IsAcceptablePassword(std::string_view password);

// A profile record read from a form, or why it cannot be one.
struct ProfileParse
{
    std::optional<ProfileRecord> profile;
    // When there is no profile: an integer field was not decimal (true), or a value lies outside
    // what the record allows (false).
    bool malformed { false };
    std::string fault;
};

// Reads the ten record values of `values` from position `first` on.
ProfileParse ParseProfileRecord(const std::vector<std::string>& values, std::size_t first);

} // namespace account_server
