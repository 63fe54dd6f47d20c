#pragma once

#include "panel_menu/Profil.h"

#include <memory>
#include <string>
#include <vector>

// Where the panel menu's profiles live: in the preference store, per account, each as its JSON
// text beside its identifier; and which one is current, for the whole process (the lesson maps
// and the exercise scenes read it). Every change is written at once.
//
// Keys, for an account A (an e-mail, or "device" for play without an account):
//   "Panel/A/Profiles"      the identifiers, joined by ","
//   "Panel/A/Profil/ID"     the profile's ToJson text
//   "Panel/A/Current"       the current profile's identifier
//   "Panel/A/NextId"        the next identifier's number
//
// Main thread only.
class PanelProfiles
{
public:
    PanelProfiles() = delete;

    static constexpr const char* kDeviceAccount = "device";
    static constexpr size_t kMaxProfiles = 6;

    // Reads the account's profiles (one that cannot be read is logged and left out, its text kept)
    // and its current profile.
    static void Open(const std::string& account);
    // No account, no profiles, no current profile.
    static void Close();
    static bool IsOpen() { return !State().account.empty(); }
    static const std::string& Account() { return State().account; }
    static const std::vector<std::shared_ptr<Profil>>& Profiles() { return State().profiles; }
    // Null when none is chosen.
    static std::shared_ptr<Profil> Current() { return State().current; }

    // Gives the profile an identifier, stores it and makes it current; false (nothing stored) when
    // the account already has six or none is open.
    static bool Add(const std::shared_ptr<Profil>& profil);
    static void Select(const std::shared_ptr<Profil>& profil);
    // Writes the profile's text again (after a run or a rename).
    static void Save(Profil& profil);
    static void Rename(Profil& profil, const std::string& name);
    // Forgets the profile and its text; the current profile becomes none when it was this one.
    static void Remove(const std::shared_ptr<Profil>& profil);

    static void ResetForTesting() { State() = {}; }

private:
    struct Session
    {
        std::string account;
        std::vector<std::shared_ptr<Profil>> profiles;
        std::shared_ptr<Profil> current;
    };
    static Session& State();
    static std::string Key(const std::string& what);
    static void StoreList();
    static void StoreCurrent();
};
