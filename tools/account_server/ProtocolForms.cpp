/*
 * Checks form values before they are used and turns ten of them into a profile record.
 * ParseProfileRecord converts the integer fields first, then tests ranges and the name, and stops
 * at the first fault. The address, name and password tests are plain yes-or-no checks with no
 * shared state.
 */
#include "account_server/ProtocolForms.h"

#include "account_server/Form.h"

#include <algorithm>
#include <cstdint>

namespace account_server {

namespace {

constexpr std::size_t kMaxEmailBytes = 254;
constexpr std::size_t kMaxNameBytes = 256;
// Both indexes follow the order of forms::kProfileRecord and must move with it.
constexpr std::size_t kNameField = 2;
constexpr std::size_t kIsAddedField = 3;

bool HasControlCharacter(std::string_view text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // UTF-8 names would count as control characters.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

ProfileParse Fault(bool malformed, std::string fault)
{
    return ProfileParse { std::nullopt, malformed, std::move(fault) };
}

} // namespace

bool IsPlausibleEmail(std::string_view email)
{
    // The last '@' decides: "a@b@c" passes, while "@b" (at is 0) and "a@" (nothing after it) fail.
    const std::size_t at = email.rfind('@');
    return email.size() <= kMaxEmailBytes && at != std::string_view::npos && at > 0 &&
           at + 1 < email.size() && !HasControlCharacter(email) && email.find(' ') == std::string_view::npos;
}

bool IsAcceptableName(std::string_view name)
{
    // An empty name passes; the limit counts bytes, not characters.
    return name.size() <= kMaxNameBytes && !HasControlCharacter(name);
}

bool IsAcceptablePassword(std::string_view password)
{
    return !password.empty() && password.size() <= kMaxPasswordBytes;
}

// `values` must hold at least first + 10 entries, as the indexing is unchecked. For an upload form
// `first` is 2, so the name is values[4].
ProfileParse ParseProfileRecord(const std::vector<std::string>& values, std::size_t first)
{
    std::array<std::int32_t, forms::kProfileRecord.size()> numbers {};
    for (std::size_t i = 0; i < forms::kProfileRecord.size(); ++i)
    {
        if (i == kNameField)
        {
            continue;
        }
        const auto number = ParseInt32(values[first + i]);
        if (!number)
        {
            return Fault(true, "field '" + std::string(forms::kProfileRecord[i]) +
                                   "' is not a decimal 32-bit integer");
        }
        numbers[i] = *number;
    }
    const std::string& name = values[first + kNameField];
    if (numbers[0] < 0 || numbers[0] >= kProfileSlots)
    {
        return Fault(false, "profile_num must lie between 0 and " + std::to_string(kProfileSlots - 1));
    }
    if (numbers[kIsAddedField] != 0 && numbers[kIsAddedField] != 1)
    {
        return Fault(false, "profile_isadded must be 1 or 0");
    }
    if (!IsAcceptableName(name))
    {
        return Fault(false, "profile_name is too long or holds control characters");
    }
    return ProfileParse { ProfileRecord { numbers[0], numbers[1], name, numbers[kIsAddedField],
                                          Progress { numbers[4], numbers[5], numbers[6], numbers[7],
                                                     numbers[8], numbers[9] } },
                          false,
                          {} };
}

} // namespace account_server
