/*
 * Shows the current profile, explains its trophies, and lets it be renamed or removed. OnEnable
 * resets the panel and calls Refresh, which updates the profile's totals and fills the widgets and
 * the trophy list that ShowTrophyPanel reads. Renaming runs from EditName through SetNewName to
 * NameSetted, removal from RemoveProfil to ValidateRemoveProfil. NeedInfoPanel serves both an
 * unwon trophy and the removal question, so each use sets its logo and confirm button again.
 */
#include "panel_menu/ProfilInformationsBehaviours.h"

#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/PanelText.h"

using PanelText::SetShown;

namespace {

// Overload for buttons: it switches the button's whole object, not just the component.
void SetShown(const engine::Ref<engine::Button>& button, bool shown)
{
    if (engine::Button* b = button.Get())
    {
        b->GetObject().SetActive(shown);
    }
}

void SetText(const engine::Ref<engine::Label>& label, std::string text)
{
    if (engine::Label* l = label.Get())
    {
        l->SetText(std::move(text));
    }
}

// The object's name is the stem of text ids, so renaming a label object in the scene changes which
// text is looked up.
std::string NameOf(const engine::Ref<engine::Label>& label)
{
    const engine::Label* l = label.Get();
    return l != nullptr ? l->GetObject().Name() : std::string();
}

void Progress(const engine::Ref<engine::Slider>& slider, const ThemeMap* themes, const char* key)
{
    engine::Slider* s = slider.Get();
    if (s == nullptr)
    {
        return;
    }
    const ThemeData* theme = themes != nullptr ? themes->Find(key) : nullptr;
    s->SetRange(0, 1);
    // Cast before dividing, as integer division would give 0 for an incomplete theme: 12 of 165
    // stars gives about 0.07. A missing theme or a maximum of 0 shows an empty bar.
    s->SetValueWithoutNotify(theme != nullptr && theme->MaxStar > 0
                                 ? static_cast<float>(theme->StarCount()) / static_cast<float>(theme->MaxStar)
                                 : 0);
}

} // namespace

// The set reference wins over the search among the parents; the result can be null, so callers
// check it.
MainMenuBehaviour* ProfilInformationsBehaviours::Menu() const
{
    if (MainMenuBehaviour* menu = mainPanel.Get())
    {
        return menu;
    }
    return GetObject().GetComponentInParent<MainMenuBehaviour>();
}

void ProfilInformationsBehaviours::OnEnable()
{
    _oldName.clear();
    // Without a current profile Refresh returns early, so the last profile's trophies have to be
    // cleared here.
    _aquiredTrophyList.clear();
    SetShown(TrophyInfoPanel, false);
    SetShown(NeedInfoPanel, false);
    for (const auto& avatar : AvatarList)
    {
        SetShown(avatar, false);
    }
    if (engine::InputField* name = ProfilName.Get())
    {
        name->SetInteractable(false);
    }
    SetShown(EditProfileName, true);
    SetShown(ValidateProfileName, false);
    SetShown(ValidateSuppressionButton, false);
    Refresh();
}

void ProfilInformationsBehaviours::Refresh()
{
    const std::shared_ptr<Profil> profil = PanelProfiles::Current();
    if (!profil)
    {
        return;
    }
    const LanguageCode language = Profil::CurrentLearningLanguage();
    // Also creates an absent map for this language, so the lookup below finds themes.
    profil->SetIndirectDatas(language);
    // A negative index converts to a huge value and matches no avatar.
    const auto picture = static_cast<size_t>(profil->imageProfilOrder());
    for (size_t i = 0; i < AvatarList.size(); ++i)
    {
        SetShown(AvatarList[i], i == picture);
    }
    if (engine::InputField* name = ProfilName.Get())
    {
        name->SetTextWithoutNotify(profil->Name().value_or(""));
    }
    const ThemeMap* themes = profil->ThemeDatasFor(language).get();
    Progress(PirateProgression, themes, "Pirate");
    Progress(KingdomProgression, themes, "Kingdom");
    Progress(AnimalProgression, themes, "Animals");
    const auto won = Trophies::Acquired(*profil, language);
    _aquiredTrophyList.assign(won.begin(), won.end());
    // Listed in trophy order, because won uses the same index: Kingdom is 1 and Animal 2, unlike
    // the order of the fields in the class.
    const engine::Ref<engine::Object>* marks[Trophies::Count] = { &PirateUnlocked,      &KingdomUnlocked,
                                                                  &AnimalUnlocked,      &FirstLessonUnlocked,
                                                                  &TenthLessonUnlocked, &AllLessonUnlocked };
    for (size_t order = 0; order < Trophies::Count; ++order)
    {
        SetShown(*marks[order], won[order]);
    }
}

void ProfilInformationsBehaviours::ShowTrophyPanel(int trophyOrder)
{
    const std::string n = std::to_string(trophyOrder);
    const std::string title = PanelText::Text(NameOf(TrophyInfoPanelTitle) + "_" + n);
    // A negative order wraps to a huge index and fails both bounds checks, which gives an empty
    // logo and the still-to-win panel.
    const auto order = static_cast<size_t>(trophyOrder);
    const engine::Sprite logo = order < TrophyLogos.size() ? TrophyLogos[order] : engine::Sprite {};
    if (order < _aquiredTrophyList.size() && _aquiredTrophyList[order])
    {
        SetText(TrophyInfoPanelTitle, title);
        SetText(TrophyInfoPanelText, PanelText::Text(NameOf(TrophyInfoPanelText) + "_" + n + "_acquired"));
        if (engine::Image* image = TrophyInfoLogo.Get())
        {
            image->SetSprite(logo);
        }
        SetShown(TrophyInfoPanel, true);
        return;
    }
    SetText(NeedInfoPanelTitle, title);
    // The id comes from the won panel's label name, so both texts of a trophy share one stem and
    // differ in their ending.
    SetText(NeedInfoPanelText, PanelText::Text(NameOf(TrophyInfoPanelText) + "_" + n + "_needed"));
    if (engine::Image* image = NeedeInfoLogo.Get())
    {
        image->SetSprite(logo);
        // RemoveProfil hides this logo, so it is shown again here.
        image->GetObject().SetActive(true);
    }
    SetShown(ValidateSuppressionButton, false);
    SetShown(NeedInfoPanel, true);
}

void ProfilInformationsBehaviours::EditName()
{
    if (engine::InputField* name = ProfilName.Get())
    {
        // Kept so that SetNewName can tell a real change from an untouched name and skip storing
        // the latter.
        _oldName = name->Text();
        name->SetInteractable(true);
    }
    SetShown(EditProfileName, false);
    SetShown(ValidateProfileName, true);
}

void ProfilInformationsBehaviours::SetNewName()
{
    if (MainMenuBehaviour* menu = Menu())
    {
        menu->LoadingScreenManagement("", true);
    }
    const std::shared_ptr<Profil> profil = PanelProfiles::Current();
    const std::string name = PanelText::FieldText(ProfilName);
    const bool changed = profil && name != _oldName;
    if (changed)
    {
        PanelProfiles::Rename(*profil, name);
    }
    // Reached even without a profile or a change, so the loading overlay raised above is lowered
    // again.
    NameSetted(changed);
}

void ProfilInformationsBehaviours::NameSetted(bool)
{
    if (MainMenuBehaviour* menu = Menu())
    {
        menu->LoadingScreenManagement("", false);
    }
    if (engine::InputField* name = ProfilName.Get())
    {
        name->SetInteractable(false);
    }
    SetShown(EditProfileName, true);
    SetShown(ValidateProfileName, false);
}

void ProfilInformationsBehaviours::RemoveProfil()
{
    SetText(NeedInfoPanelTitle, PanelText::Text(NameOf(NeedInfoPanelTitle) + "_suppressionTitle"));
    SetText(NeedInfoPanelText, PanelText::Text(NameOf(NeedInfoPanelText) + "_suppressionText"));
    // The question has no trophy to show.
    if (engine::Image* image = NeedeInfoLogo.Get())
    {
        image->GetObject().SetActive(false);
    }
    SetShown(ValidateSuppressionButton, true);
    SetShown(NeedInfoPanel, true);
}

void ProfilInformationsBehaviours::ValidateRemoveProfil()
{
    // The local shared pointer keeps the profile alive while Remove works on it.
    if (const std::shared_ptr<Profil> profil = PanelProfiles::Current())
    {
        PanelProfiles::Remove(profil);
    }
    SetShown(NeedInfoPanel, false);
    ReturnToProfilSelection();
}

void ProfilInformationsBehaviours::ReturnToProfilSelection()
{
    if (MainMenuBehaviour* menu = Menu())
    {
        menu->SwitchToProfilSelectionPanelWithoutTrace();
    }
}
