/*
 * Runs the theme panel: it shows the current profile's stars per theme and its avatar, and opens
 * an information panel for the theme card tapped. Each showing connects the card buttons and
 * refreshes the figures; hiding drops those connections. A tap fills the shared information panel
 * and points its continue button at that theme's scene, while the carousel stays locked until this
 * panel is shown again.
 */
#include "panel_menu/ThemeSelectionBehaviour.h"

#include "classic_menu/ParentalGate.h"
#include "panel_menu/CarouselView.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelAccountFlows.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/PanelText.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneLoader.h"

namespace {

// With too few icons for the index, the image keeps the picture it had.
void ShowIcon(const engine::Ref<engine::Image>& image, const std::vector<engine::Sprite>& icons, size_t index)
{
    if (engine::Image* i = image.Get(); i != nullptr && index < icons.size())
    {
        i->SetSprite(icons[index]);
    }
}

// A null theme counts as 0 of 0: the label reads "0 / 0" and the slider runs from 0 to 1, so its
// range is never zero wide.
void ShowStars(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Label>& label,
               const ThemeData* theme)
{
    const int stars = theme != nullptr ? theme->StarCount() : 0;
    const int maxStars = theme != nullptr ? theme->MaxStar : 0;
    if (engine::Slider* s = slider.Get())
    {
        s->SetRange(0, static_cast<float>(maxStars > 0 ? maxStars : 1));
        s->SetValueWithoutNotify(static_cast<float>(stars));
    }
    if (engine::Label* l = label.Get())
    {
        l->SetText(std::to_string(stars) + " / " + std::to_string(maxStars));
    }
}

} // namespace

CarouselView* ThemeSelectionBehaviour::Carousel() const
{
    return GetObject().GetComponentInChildren<CarouselView>(engine::FindInactive::Include);
}

void ThemeSelectionBehaviour::OnEnable()
{
    if (CarouselView* carousel = Carousel())
    {
        // Undoes the lock that a card tap left.
        carousel->IsInteractable = true;
    }
    _lastPanel = GetObject().SelfRef();
    PanelText::SetShown(InformationPanel, false);
    // Handlers of this showing only: showing the panel again must not stack them.
    m_cardClicks.clear();
    engine::Ref<ThemeSelectionBehaviour> self = SelfRef<ThemeSelectionBehaviour>();
    // Holds the addresses of the button references beside the method each one opens, so a single
    // loop connects all three.
    const std::pair<engine::Ref<engine::Button>*, void (ThemeSelectionBehaviour::*)()> cards[] = {
        { &AnimalButton, &ThemeSelectionBehaviour::OpenAnimalInformationPanel },
        { &KingdomButton, &ThemeSelectionBehaviour::OpenKingdomInformationPanel },
        { &PirateButton, &ThemeSelectionBehaviour::OpenPirateInformationPanel },
    };
    for (const auto& [button, open] : cards)
    {
        if (engine::Button* b = button->Get())
        {
            // The handler holds a reference to the panel and checks it at the tap, instead of
            // relying on a bare pointer.
            m_cardClicks.push_back(b->OnClick().Add([self, open = open] {
                if (ThemeSelectionBehaviour* panel = self.Get())
                {
                    (panel->*open)();
                    if (CarouselView* carousel = panel->Carousel())
                    {
                        carousel->IsInteractable = false;
                    }
                }
            }));
        }
    }
    RefreshUI();
}

void ThemeSelectionBehaviour::OnDisable()
{
    m_cardClicks.clear();
}

void ThemeSelectionBehaviour::OpenAnimalInformationPanel()
{
    OpenInformationPanel(AnimalIcons, "_Animal", AnimalSceneName);
}

void ThemeSelectionBehaviour::OpenKingdomInformationPanel()
{
    OpenInformationPanel(KingdomIcons, "_Kingdom", KingdomSceneName);
}

void ThemeSelectionBehaviour::OpenPirateInformationPanel()
{
    OpenInformationPanel(PirateIcons, "_Pirate", PirateSceneName);
}

// One information panel serves all themes, so everything theme-specific is set again on each
// opening, before the panel is shown.
void ThemeSelectionBehaviour::OpenInformationPanel(const std::vector<engine::Sprite>& icons,
                                                   const std::string& suffix, const std::string& sceneName)
{
    ShowIcon(ImageOne, icons, 0);
    ShowIcon(ImageTwo, icons, 1);
    ShowIcon(ImageThree, icons, 2);
    PanelText::FillWithSuffix(ThemeSelection_ThemeInformationPanel_TitleText, suffix);
    PanelText::FillWithSuffix(ThemeSelection_ThemeInformationPanel_PlainText, suffix);
    if (engine::Button* next = ContinueButton.Get())
    {
        engine::Ref<engine::Object> last = _lastPanel;
        // Assigning replaces the connection kept from the theme opened before. The scene name is
        // copied because the handler runs long after this call has returned.
        m_continueClick = next->OnClick().Add([last, sceneName] {
            if (engine::Object* panel = last.Get())
            {
                // Recorded before the scene load is requested, while the panel's object is still
                // at hand to give its name.
                MainMenuBehaviour::LastPanel = panel->Name();
                panel->GetRuntime().Scenes().LoadScene(sceneName);
            }
        });
    }
    PanelText::SetShown(InformationPanel, true);
}

void ThemeSelectionBehaviour::ChangeLearningLanguage(int newLang)
{
    if (auto* menu = GetObject().GetComponentInParent<MainMenuBehaviour>())
    {
        // The language must change before the refresh, which reads the current one to choose the
        // stars.
        menu->ChangeLearningLanguage(newLang);
    }
    RefreshUI();
}

void ThemeSelectionBehaviour::RefreshUI()
{
    const std::shared_ptr<Profil> profil = PanelProfiles::Current();
    const ThemeMap* themes = nullptr;
    if (profil)
    {
        const LanguageCode language = Profil::CurrentLearningLanguage();
        // Must come before the map is fetched: it fills a map that is absent for this language,
        // which would otherwise show as "0 / 0".
        profil->SetIndirectDatas(language);
        themes = profil->ThemeDatasFor(language).get();
    }
    ShowStars(PirateProgression, PirateStar, themes != nullptr ? themes->Find("Pirate") : nullptr);
    ShowStars(KingdomProgression, KingdomStar, themes != nullptr ? themes->Find("Kingdom") : nullptr);
    // The profile's key is the plural "Animals", unlike the "_Animal" suffix of the texts.
    ShowStars(AnimalProgression, AnimalStar, themes != nullptr ? themes->Find("Animals") : nullptr);
    // Without a profile, -1 matches no index and every avatar is hidden; picture 2 shows only the
    // third.
    const int picture = profil ? profil->imageProfilOrder() : -1;
    for (size_t i = 0; i < ProfilImage.size(); ++i)
    {
        PanelText::SetShown(ProfilImage[i], static_cast<int>(i) == picture);
    }
}

void ThemeSelectionBehaviour::Disconnect()
{
    // Disconnecting happens in the callback given to the parental gate, which looks the account
    // flows up again when it runs.
    ParentalGate::Guard(GetRuntime(), [flowsRef = accountFlows] {
        if (PanelAccountFlows* flows = flowsRef.Get())
        {
            flows->Disconnect();
        }
    });
}
