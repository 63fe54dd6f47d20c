#include "ar/Celebration.h"

#include "platform/media/AudioSource.h"
#include "platform/media/ResourceStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

// The stars come in a quarter of a second apart, each growing past its size and settling.
constexpr double kStarGapSeconds = 0.25;
constexpr double kStarPopSeconds = 0.35;
// Confetti falls this many canvas units a second, swaying sideways.
constexpr float kFallPerSecond = 260;
constexpr float kSwayUnits = 26;

float Pop(double t)
{
    if (t <= 0)
    {
        return 0;
    }
    if (t >= kStarPopSeconds)
    {
        return 1;
    }
    const double x = t / kStarPopSeconds;
    // Up to 1.25 at two thirds, back to 1 at the end.
    return static_cast<float>(x < 2.0 / 3 ? x * 1.875 : 1.25 - (x - 2.0 / 3) * 0.75);
}

bool TappedThisFrame(const engine::Input& input)
{
    if (input.GetMouseButtonDown() || input.GetKeyDown(engine::Key::Space) ||
        input.GetKeyDown(engine::Key::Return) || input.GetViewerButtonDown(engine::ViewerButton::Trigger))
    {
        return true;
    }
    return std::any_of(input.Touches().begin(), input.Touches().end(),
                       [](const engine::Touch& touch) { return touch.phase == engine::TouchPhase::Began; });
}

} // namespace

Celebration* Celebration::InScene(engine::Runtime& runtime)
{
    return runtime.FindFirstObjectOfType<Celebration>(engine::FindInactive::Include);
}

engine::Routine<> Celebration::Run(engine::Runtime& runtime, double withoutOneSeconds)
{
    Celebration* found = InScene(runtime);
    if (found == nullptr)
    {
        co_await engine::WaitForSeconds(withoutOneSeconds);
        co_return;
    }
    engine::Ref<Celebration> party = found->SelfRef<Celebration>();
    found->Begin();
    co_await engine::WaitUntil([party] { return party.Get() == nullptr || party->IsOver(); });
}

void Celebration::Awake()
{
    for (const auto& star : stars)
    {
        m_starPlaces.push_back(star ? star->AnchoredPosition() : engine::Vector2 {});
    }
    for (const auto& piece : confetti)
    {
        m_confettiPlaces.push_back(piece ? piece->AnchoredPosition() : engine::Vector2 {});
    }
    if (engine::Object* layer = overlay.Get())
    {
        layer->SetActive(false);
    }
}

void Celebration::Begin()
{
    if (m_running || m_over)
    {
        return;
    }
    m_running = true;
    m_elapsed = 0;
    engine::Log::Info("Celebration");
    if (engine::Object* layer = overlay.Get())
    {
        layer->SetActive(true);
    }
    for (const auto& hidden : hiddenWhileShown)
    {
        if (engine::Object* object = hidden.Get())
        {
            object->SetActive(false);
        }
    }
    Animate();
    auto* store = GetRuntime().GetFacility<engine::ResourceStore>();
    auto* source = GetObject().GetComponent<engine::AudioSource>();
    if (store != nullptr && source != nullptr && !voicePath.empty())
    {
        if (std::shared_ptr<engine::AudioClip> voice = store->LoadAudioClip(voicePath))
        {
            source->PlayOneShot(voice);
        }
    }
}

void Celebration::Skip()
{
    if (m_running)
    {
        Finish();
    }
}

void Celebration::Update()
{
    if (!m_running)
    {
        return;
    }
    // The frame that began it carries the tap or answer that led here: only later taps skip.
    if (m_elapsed > 0 && TappedThisFrame(GetRuntime().GetInput()))
    {
        Finish();
        return;
    }
    m_elapsed += GetRuntime().GetTime().DeltaTime();
    if (m_elapsed >= kSeconds)
    {
        Finish();
        return;
    }
    Animate();
}

void Celebration::Animate()
{
    for (size_t i = 0; i < stars.size(); ++i)
    {
        if (engine::RectTransform* star = stars[i].Get())
        {
            const float scale = Pop(m_elapsed - kStarGapSeconds * static_cast<double>(i));
            star->GetObject().SetLocalScale({ scale, scale, 1 });
        }
    }
    if (engine::RectTransform* text = words.Get())
    {
        // A slow breath, so that the words look alive without moving away from where they are read.
        const float scale = 1 + 0.05f * static_cast<float>(std::sin(m_elapsed * 4));
        text->GetObject().SetLocalScale({ scale, scale, 1 });
    }
    const auto seconds = static_cast<float>(m_elapsed);
    for (size_t i = 0; i < confetti.size(); ++i)
    {
        if (engine::RectTransform* piece = confetti[i].Get())
        {
            const engine::Vector2 start = m_confettiPlaces[i];
            const float phase = static_cast<float>(i) * 1.7f;
            piece->SetAnchoredPosition(
                { start.x + kSwayUnits * std::sin(seconds * 3 + phase), start.y - kFallPerSecond * seconds });
        }
    }
}

void Celebration::Finish()
{
    // The layer stays up: the lesson behind it is over and the menu replaces both.
    m_running = false;
    m_over = true;
}
