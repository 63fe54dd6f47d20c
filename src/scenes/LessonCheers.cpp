#include "scenes/LessonCheers.h"

#include "ar/Celebration.h"
#include "ar/TryAgainCue.h"
#include "core/GB.h"
#include "core/InterfaceTexts.h"
#include "localisation/LanguageSelector.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PanelPictures.h"
#include "scenes/UiBuilder.h"

#include <array>

namespace LessonCheers {
namespace {

using engine::Color;
using engine::Object;
using engine::Vector2;

constexpr Vector2 kCentre { 0.5f, 0.5f };
constexpr Color kInk { 0.18f, 0.16f, 0.2f, 1 };
constexpr std::array<Color, 6> kConfettiColours { Color::Rgba8(239, 71, 111), Color::Rgba8(255, 196, 61),
                                                  Color::Rgba8(6, 214, 160),  Color::Rgba8(17, 138, 178),
                                                  Color::Rgba8(155, 93, 229), Color::Rgba8(255, 133, 27) };
constexpr int kConfettiPieces = 42;

} // namespace

LanguageType SceneLanguage(bool panelRoad)
{
    return panelRoad ? LanguageSelector::Instance().InterfaceLanguageType() : GB::G_Lang;
}

std::string Text(LanguageType language, const std::string& id)
{
    return InterfaceTexts::Lookup(language, id);
}

std::string CommonsVoice(LanguageType language, const std::string& name)
{
    const char* folder = language == LanguageType::French    ? "French"
                         : language == LanguageType::Espanol ? "Spanish"
                                                             : "English";
    return std::string("Learning/") + folder + "/Commons/" + name;
}

void AddCelebration(Object& canvas, LanguageType language)
{
    Object& holder = canvas.CreateChild("CelebrationCtrl");
    holder.AddComponent<engine::RectTransform>().Stretch();
    holder.AddComponent<engine::AudioSource>();
    auto& party = holder.AddComponent<Celebration>();
    party.voicePath = CommonsVoice(language, "well_done");

    // A warm veil over the lesson that also takes the tap that ends it.
    engine::Image& veil =
        UiBuilder::MakeBackground(holder, "Celebration", Color { 0.08f, 0.06f, 0.2f, 0.72f });
    Object& layer = veil.GetObject();
    party.overlay = layer.SelfRef();

    engine::Image& card =
        UiBuilder::MakePanel(layer, "Card", kCentre, { 0, -20 }, { 820, 470 }, Color { 1, 1, 1, 0.96f });
    card.SetRaycastTarget(false);
    const std::array<Vector2, 3> places { Vector2 { -230, 95 }, Vector2 { 0, 125 }, Vector2 { 230, 95 } };
    for (size_t i = 0; i < places.size(); ++i)
    {
        const float side = i == 1 ? 200.0f : 160.0f;
        engine::Image& star = UiBuilder::MakePanel(card.GetObject(), "Star" + std::to_string(i), kCentre,
                                                   places[i], { side, side }, Color::White());
        star.SetSprite(PanelPictures::Star());
        star.SetRaycastTarget(false);
        party.stars.push_back(
            star.GetObject().GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>());
    }
    engine::Label& words =
        UiBuilder::MakeLabel(card.GetObject(), "WellDone", Text(language, "lesson_well_done"), kCentre,
                             { 0, -120 }, { 780, 150 }, 96);
    words.SetColor(Color::Rgba8(230, 90, 20));
    words.SetFontStyle(engine::FontStyle::Bold);
    words.SetRaycastTarget(false);
    party.words = words.GetObject().GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>();

    for (int i = 0; i < kConfettiPieces; ++i)
    {
        // Over the card, spread over the width and over two screens' height above the top, so
        // that it keeps raining for the whole celebration.
        const float x = -620 + static_cast<float>((i * 389) % 1240);
        const float y = 380 + static_cast<float>((i * 211) % 900);
        const Vector2 size = i % 3 == 0 ? Vector2 { 18, 30 } : Vector2 { 26, 16 };
        engine::Image& piece =
            UiBuilder::MakePanel(layer, "Confetti" + std::to_string(i), kCentre, { x, y }, size,
                                 kConfettiColours[static_cast<size_t>(i) % kConfettiColours.size()]);
        piece.SetRaycastTarget(false);
        party.confetti.push_back(
            piece.GetObject().GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>());
    }
}

void AddTryAgain(Object& canvas, LanguageType language)
{
    Object& holder = canvas.CreateChild("TryAgainCtrl");
    holder.AddComponent<engine::RectTransform>().Stretch();
    holder.AddComponent<engine::AudioSource>();
    auto& cue = holder.AddComponent<TryAgainCue>();
    cue.voicePath = CommonsVoice(language, "try_again");
    // Low in the middle, over the answers' row but clear of the pictures themselves.
    engine::Image& banner = UiBuilder::MakePanel(holder, "TryAgain", { 0.5f, 0 }, { 0, 150 }, { 640, 120 },
                                                 Color::Rgba8(255, 236, 179));
    banner.SetRaycastTarget(false);
    engine::Label& text = UiBuilder::MakeLabel(banner.GetObject(), "Text", Text(language, "lesson_try_again"),
                                               kCentre, {}, { 620, 110 }, 56);
    text.SetColor(kInk);
    text.SetFontStyle(engine::FontStyle::Bold);
    text.SetRaycastTarget(false);
    cue.banner = banner.GetObject().SelfRef();
}

} // namespace LessonCheers
