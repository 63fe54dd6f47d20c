/*
 * Lays out the cheering objects of a lesson scene and hands their parts to the components that run
 * them. Each component sits on a holder of its own, and its public fields are filled with
 * references to the images and labels built right after it. The flat canvas and the VR head share
 * the helpers for stars, confetti and the try-again cue; they differ in that the flat one writes
 * its words as labels and the VR one shows them as a picture. Children created later lie over
 * earlier ones, so the order of the calls is part of the layout.
 */
#include "scenes/LessonCheers.h"

#include "ar/Celebration.h"
#include "ar/OtherLessonHint.h"
#include "ar/TryAgainCue.h"
#include "core/GB.h"
#include "core/InterfaceTexts.h"
#include "core/LessonCatalogue.h"
#include "localisation/LanguageSelector.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ResourceStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/WorldCanvas.h"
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

// The component is used without a check, so the object must already carry a RectTransform, as the
// panels and labels of UiBuilder passed here do.
engine::Ref<engine::RectTransform> RectOf(engine::Object& object)
{
    return object.GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>();
}

// Three stars, the middle one higher and larger, around `y` on `parent`.
void AddStars(Celebration& party, Object& parent, float y, float side)
{
    // With y 95 and side 160 the outer stars are 160 units wide at height 95, and the middle one
    // is 200 wide at height 125.
    const std::array<Vector2, 3> places { Vector2 { -230, y }, Vector2 { 0, y + 30 }, Vector2 { 230, y } };
    for (size_t i = 0; i < places.size(); ++i)
    {
        const float size = i == 1 ? side * 1.25f : side;
        engine::Image& star = UiBuilder::MakePanel(parent, "Star" + std::to_string(i), kCentre, places[i],
                                                   { size, size }, Color::White());
        star.SetSprite(PanelPictures::Star());
        star.SetRaycastTarget(false);
        party.stars.push_back(RectOf(star.GetObject()));
    }
}

// Over what was laid before, spread over the width and over two screens' height above the top,
// so that it keeps raining for the whole celebration.
void AddConfetti(Celebration& party, Object& layer)
{
    for (int i = 0; i < kConfettiPieces; ++i)
    {
        // Fixed strides scatter the pieces the same way in each build, without a random source.
        // Neither stride shares a factor with its range, so no two of the 42 pieces get the same x
        // or the same y. The first four land at x -620, -231, 158 and 547; the fifth wraps round
        // to -304.
        const float x = -620 + static_cast<float>((i * 389) % 1240);
        // Heights run from 380 to at most 1279 above the centre. On the VR canvas, 720 units high,
        // the top edge is at 360, so the pieces start out of the picture.
        const float y = 380 + static_cast<float>((i * 211) % 900);
        const Vector2 size = i % 3 == 0 ? Vector2 { 18, 30 } : Vector2 { 26, 16 };
        engine::Image& piece =
            UiBuilder::MakePanel(layer, "Confetti" + std::to_string(i), kCentre, { x, y }, size,
                                 kConfettiColours[static_cast<size_t>(i) % kConfettiColours.size()]);
        piece.SetRaycastTarget(false);
        party.confetti.push_back(RectOf(piece.GetObject()));
    }
}

// The book's picture of the celebration's words in `language`; empty when the book has none.
engine::Sprite WrittenWords(engine::Scene& scene, LanguageType language)
{
    const std::string path = CommonsPath(language, "well_done_written");
    // A runtime without a resource store is treated like a missing picture: both give the empty
    // sprite, which AddVRCheers recognises by its null texture.
    auto* store = scene.GetRuntime().GetFacility<engine::ResourceStore>();
    std::shared_ptr<engine::Texture> texture = store != nullptr ? store->LoadTexture(path) : nullptr;
    if (!texture)
    {
        engine::Log::Warning("No written well done at " + path + "; the celebration shows a star instead");
        return {};
    }
    return engine::Sprite::Whole(texture);
}

// Gives the cue its voice but no banner. AddTryAgain uses the returned cue to hang one on it;
// AddVRCheers ignores the result and leaves the banner unset.
TryAgainCue& AddCue(Object& parent, LanguageType language)
{
    Object& holder = parent.CreateChild("TryAgainCtrl");
    holder.AddComponent<engine::RectTransform>().Stretch();
    holder.AddComponent<engine::AudioSource>();
    auto& cue = holder.AddComponent<TryAgainCue>();
    cue.voicePath = CommonsPath(language, "try_again");
    return cue;
}

} // namespace

LanguageType SceneLanguage(bool panelRoad)
{
    return panelRoad ? LanguageSelector::Instance().InterfaceLanguageType() : GB::G_Lang;
}

std::string Text(LanguageType language, const std::string& id)
{
    return InterfaceTexts::Lookup(language, id);
}

std::string CommonsPath(LanguageType language, const std::string& name)
{
    // Every language other than French and Espanol falls to the English folder. French with
    // "try_again" gives "Learning/French/Commons/try_again", without a file extension.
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
    party.voicePath = CommonsPath(language, "well_done");

    // A warm veil over the lesson that also takes the tap that ends it.
    engine::Image& veil =
        UiBuilder::MakeBackground(holder, "Celebration", Color { 0.08f, 0.06f, 0.2f, 0.72f });
    Object& layer = veil.GetObject();
    // Card, stars, words and confetti all hang under the veil's object, so this one reference
    // covers the whole picture of the celebration.
    party.overlay = layer.SelfRef();

    engine::Image& card =
        UiBuilder::MakePanel(layer, "Card", kCentre, { 0, -20 }, { 820, 470 }, Color { 1, 1, 1, 0.96f });
    // The card, and everything laid on it or over it, lets touches through, so that a tap in the
    // middle of the screen still lands on the veil behind.
    card.SetRaycastTarget(false);
    AddStars(party, card.GetObject(), 95, 160);
    engine::Label& words =
        UiBuilder::MakeLabel(card.GetObject(), "WellDone", Text(language, "lesson_well_done"), kCentre,
                             { 0, -120 }, { 780, 150 }, 96);
    words.SetColor(Color::Rgba8(230, 90, 20));
    words.SetFontStyle(engine::FontStyle::Bold);
    words.SetRaycastTarget(false);
    party.words = RectOf(words.GetObject());
    // Comes last so that the pieces fall in front of the card, and hangs on the veil rather than
    // on the card so that they spread over the whole width.
    AddConfetti(party, layer);
}

void AddOtherLessonHint(Object& canvas, LanguageType language, int lessonCode,
                        const std::string& pictureFolder)
{
    Object& holder = canvas.CreateChild("OtherLessonCtrl");
    holder.AddComponent<engine::RectTransform>().Stretch();
    auto& hint = holder.AddComponent<OtherLessonHint>();
    hint.pictureFolder = pictureFolder;
    // Captured by value below: the callback is kept in the hint and runs long after this function
    // has returned.
    const LessonCode own(lessonCode);
    // "2/5": the page 5 of the chapter's lesson digit 2.
    hint.describe = [own, language](const std::string& page) -> std::string {
        // Accepts one lesson digit before the slash. "12/5" has its slash at 2 and a name without
        // a slash has none, so both give an empty text, as does a page of the lesson's own. The
        // slash test stands first because it also proves that page[0] exists.
        const size_t slash = page.find('/');
        if (slash != 1 || page[0] < '0' || page[0] >= '0' + LessonCatalogue::kLessonsPerChapter ||
            page[0] - '0' == own.LessonDigit())
        {
            return {};
        }
        // Swaps the last digit of the own code: in lesson 113 the page "2/5" gives 113 - 3 + 2 =
        // 112.
        const LessonCode other(own.Code() - own.LessonDigit() + (page[0] - '0'));
        const ChapterInfo* chapter = other.Chapter();
        // A code without a chapter loses the chapter's name but keeps the lesson number. Lesson
        // digits count from 0 and the shown number from 1, so 112 is named as lesson 3. The number
        // follows the "lesson" text directly, so a space between them has to come from that text.
        const std::string name =
            (chapter != nullptr ? Text(language, std::string(chapter->fullNameId)) + " - " : "") +
            Text(language, "lesson") + std::to_string(other.LessonDigit() + 1);
        std::string words = Text(language, "lesson_other_page");
        // The 8 below is the length of "{lesson}" and must change with it. A translation without
        // the placeholder is shown as it stands, and a second placeholder would stay unreplaced.
        const size_t at = words.find("{lesson}");
        return at == std::string::npos ? words : words.replace(at, 8, name);
    };
    // In the middle of the upper screen, over the table where the page lies, clear of the
    // answers' row and of the book's controls below.
    engine::Image& banner = UiBuilder::MakePanel(holder, "OtherLesson", kCentre, { 0, 120 }, { 900, 200 },
                                                 Color::Rgba8(209, 236, 255));
    banner.SetRaycastTarget(false);
    engine::Image& page = UiBuilder::MakePanel(banner.GetObject(), "Page", { 0, 0.5f }, { 90, 0 },
                                               { 135, 180 }, Color::White());
    // The page keeps its own proportions inside the 135 by 180 frame, so a picture of another
    // shape is fitted rather than stretched.
    page.SetPreserveAspect(true);
    page.SetRaycastTarget(false);
    engine::Label& text =
        UiBuilder::MakeLabel(banner.GetObject(), "Text", "", kCentre, { 80, 0 }, { 700, 180 }, 46);
    text.SetColor(kInk);
    text.SetFontStyle(engine::FontStyle::Bold);
    text.SetRaycastTarget(false);
    hint.banner = banner.GetObject().SelfRef();
    hint.text = text.SelfRef<engine::Label>();
    hint.picture = page.SelfRef<engine::Image>();
}

void AddTryAgain(Object& canvas, LanguageType language)
{
    // The cue's holder is stretched over the canvas, so the banner's bottom anchor below measures
    // from the canvas's own bottom edge.
    TryAgainCue& cue = AddCue(canvas, language);
    // Low in the middle, over the answers' row but clear of the pictures themselves.
    engine::Image& banner = UiBuilder::MakePanel(cue.GetObject(), "TryAgain", { 0.5f, 0 }, { 0, 150 },
                                                 { 640, 120 }, Color::Rgba8(255, 236, 179));
    banner.SetRaycastTarget(false);
    engine::Label& text = UiBuilder::MakeLabel(banner.GetObject(), "Text", Text(language, "lesson_try_again"),
                                               kCentre, {}, { 620, 110 }, 56);
    text.SetColor(kInk);
    text.SetFontStyle(engine::FontStyle::Bold);
    text.SetRaycastTarget(false);
    cue.banner = banner.GetObject().SelfRef();
}

void AddVRCheers(engine::Scene& scene, Object& head, LanguageType language,
                 const engine::Sprite& withoutWords, const std::vector<Object*>& headUp)
{
    // The cue hangs on an object of the scene, not on the head, because it has nothing to show;
    // only the celebration has to follow the viewer's eyes.
    AddCue(scene.CreateObject("Cheers"), language);

    // 1280 x 720 units, 1.6 m wide, 1.5 m in front of the eyes: about a phone held at arm's
    // length, inside the viewer's field.
    Object& holder = head.CreateChild("CelebrationCtrl");
    holder.AddComponent<engine::AudioSource>();
    auto& party = holder.AddComponent<Celebration>();
    party.voicePath = CommonsPath(language, "well_done");
    for (Object* shown : headUp)
    {
        // Null entries are skipped, so a caller may list a head-up part that its scene does not
        // have.
        if (shown != nullptr)
        {
            party.hiddenWhileShown.push_back(shown->SelfRef());
        }
    }
    Object& layer = holder.CreateChild("Celebration");
    layer.SetLocalPosition({ 0, 0, 1.5f });
    // 800 canvas units make one metre: 1280 / 800 = 1.6 m wide and 720 / 800 = 0.9 m high.
    layer.AddComponent<engine::WorldCanvas>().SetSize({ 1280, 720 }, 800);
    party.overlay = layer.SelfRef();
    engine::Sprite words = WrittenWords(scene, language);
    // The written words are a wide card (4:1); the picture without them is square.
    const Vector2 size = words.texture ? Vector2 { 880, 220 } : Vector2 { 300, 300 };
    engine::Image& middle =
        UiBuilder::MakePanel(layer, "WellDone", kCentre, { 0, -110 }, size, Color::White());
    // The size above and the sprite here hang on the same test of the texture; changing one alone
    // would put a picture into a frame of the wrong shape.
    middle.SetSprite(words.texture ? words : withoutWords);
    middle.SetPreserveAspect(true);
    middle.SetRaycastTarget(false);
    party.words = RectOf(middle.GetObject());
    AddStars(party, layer, 150, 170);
    AddConfetti(party, layer);
}

} // namespace LessonCheers
