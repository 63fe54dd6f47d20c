/*
 * Keeps the profiles of one open account in a process-wide session and mirrors changes to the
 * preference store. Open replaces the session with what the store holds; Add, Select, Save and
 * Remove write their changes through at once. Entries are a list of ids, the current id, the next
 * free number and one JSON text per profile.
 */
#include "panel_menu/PanelProfiles.h"

#include "core/GB.h"
#include "platform/net/Json.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>

namespace {

// A failed write is logged and not passed on: the session keeps the change although the store
// lacks it.
void Check(const engine::Status& status)
{
    if (!status)
    {
        engine::Log::Error(status.Error());
    }
}

// Empty pieces are skipped: "p1,,p2," gives p1 and p2.
std::vector<std::string> SplitIds(const std::string& text)
{
    std::vector<std::string> ids;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        if (end > start)
        {
            ids.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return ids;
}

} // namespace

PanelProfiles::Session& PanelProfiles::State()
{
    static Session session;
    return session;
}

// For account "a", "Profil/p1" becomes "Panel/a/Profil/p1". The account comes from the session, so
// it must be set before a key is built.
std::string PanelProfiles::Key(const std::string& what)
{
    return "Panel/" + State().account + "/" + what;
}

void PanelProfiles::Open(const std::string& account)
{
    Session& session = State();
    session = {};
    session.account = account;
    engine::PreferenceStore& prefs = GB::Prefs();
    const std::string currentId = prefs.GetText(Key("Current"), "");
    for (const std::string& id : SplitIds(prefs.GetText(Key("Profiles"), "")))
    {
        const std::string text = prefs.GetText(Key("Profil/" + id), "");
        try
        {
            auto profil = std::make_shared<Profil>(id, std::string_view(text));
            if (id == currentId)
            {
                // Must precede the move below, which empties `profil`. If no readable profile has
                // the stored id, there is no current one.
                session.current = profil;
            }
            session.profiles.push_back(std::move(profil));
        }
        catch (const engine::JsonError& error)
        {
            // Its text stays in the store: a later version may read it again.
            engine::Log::Error("Profile " + id + " of the signed-in account cannot be read: " + error.what());
        }
    }
}

void PanelProfiles::Close()
{
    State() = {};
}

bool PanelProfiles::Add(const std::shared_ptr<Profil>& profil)
{
    Session& session = State();
    if (session.account.empty() || session.profiles.size() >= kMaxProfiles)
    {
        return false;
    }
    engine::PreferenceStore& prefs = GB::Prefs();
    // The counter goes up with each profile and Remove leaves it alone, so ids are not reused:
    // after p1 and p2, with p2 removed, the next is p3.
    const int number = prefs.GetInt(Key("NextId"), 1);
    Check(prefs.SetInt(Key("NextId"), number + 1));
    // The id comes before Save and StoreList, as Save skips a profile without one.
    profil->SetID("p" + std::to_string(number));
    session.profiles.push_back(profil);
    Save(*profil);
    StoreList();
    Select(profil);
    return true;
}

void PanelProfiles::Select(const std::shared_ptr<Profil>& profil)
{
    State().current = profil;
    StoreCurrent();
}

void PanelProfiles::Save(Profil& profil)
{
    if (!IsOpen() || !profil.ID())
    {
        return;
    }
    Check(GB::Prefs().SetText(Key("Profil/" + *profil.ID()), profil.ToJson()));
}

void PanelProfiles::Rename(Profil& profil, const std::string& name)
{
    profil.Name() = name;
    Save(profil);
}

void PanelProfiles::Remove(const std::shared_ptr<Profil>& profil)
{
    Session& session = State();
    // Compares pointers, not ids: a separate copy of a profile is not found, and nothing is
    // removed.
    auto found = std::find(session.profiles.begin(), session.profiles.end(), profil);
    if (found == session.profiles.end())
    {
        return;
    }
    session.profiles.erase(found);
    if (profil->ID())
    {
        Check(GB::Prefs().DeleteKey(Key("Profil/" + *profil->ID())));
    }
    StoreList();
    // Removing the current profile leaves none selected; no other takes its place.
    if (session.current == profil)
    {
        session.current = nullptr;
        StoreCurrent();
    }
}

void PanelProfiles::StoreList()
{
    std::string ids;
    for (const auto& profil : State().profiles)
    {
        if (!ids.empty())
        {
            ids += ',';
        }
        ids += profil->ID().value_or("");
    }
    Check(GB::Prefs().SetText(Key("Profiles"), ids));
}

void PanelProfiles::StoreCurrent()
{
    const auto& current = State().current;
    Check(GB::Prefs().SetText(Key("Current"), current && current->ID() ? *current->ID() : std::string()));
}
