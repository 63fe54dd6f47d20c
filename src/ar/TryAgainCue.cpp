/*
 * Answers a wrong choice on a quiz page with a banner, a greyed and shaking answer and, a little
 * later, a spoken clip. Start subscribes to the quizzes, a wrong answer calls Show, and Update
 * plays the rest from the one clock m_sinceShown, which is negative while nothing runs. Restore
 * undoes the shake and the grey, and runs both when the shake ends and before a new one begins.
 */
#include "ar/TryAgainCue.h"

#include "ar/QuizQuestion.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ResourceStore.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace {

constexpr float kShakeUnits = 0.035f;
constexpr float kShakesPerSecond = 7;
constexpr engine::Color kGrey { 0.55f, 0.55f, 0.58f, 1 };

} // namespace

void TryAgainCue::Start()
{
    if (engine::Object* shown = banner.Get())
    {
        shown->SetActive(false);
    }
    engine::Ref<TryAgainCue> self = SelfRef<TryAgainCue>();
    // Includes inactive pages, since a page may still be hidden when the scene starts.
    for (QuizQuestion* quiz : GetRuntime().FindObjectsOfType<QuizQuestion>(engine::FindInactive::Include))
    {
        engine::Ref<QuizQuestion> asked = quiz->SelfRef<QuizQuestion>();
        // Holds references and tests both when the event fires, as either object may be gone by
        // then. AnswerAt is asked at that moment, so it follows the latest shuffle.
        m_links.push_back(quiz->OnWrongAnswer().Add([self, asked](int place) {
            TryAgainCue* cue = self.Get();
            QuizQuestion* question = asked.Get();
            if (cue != nullptr && question != nullptr)
            {
                cue->Show(question->AnswerAt(place));
            }
        }));
    }
}

void TryAgainCue::Show(engine::Object* answer)
{
    // Must come first: during a running shake, the shifted position and the grey would otherwise
    // be recorded below as the originals.
    Restore();
    m_sinceShown = 0;
    m_voicePending = true;
    if (engine::Object* shown = banner.Get())
    {
        shown->SetActive(true);
    }
    // Without an answer object the banner and the voice still run; only shake and grey are left
    // out.
    if (answer == nullptr)
    {
        return;
    }
    m_shaken = answer->SelfRef();
    m_restPosition = answer->LocalTransform().localPosition;
    for (engine::QuadRenderer* quad : answer->GetComponentsInChildren<engine::QuadRenderer>())
    {
        // The colour is read before it is overwritten, one per renderer, as the children may
        // differ.
        m_greyed.emplace_back(quad->SelfRef<engine::QuadRenderer>(), quad->GetColor());
        quad->SetColor(kGrey);
    }
    for (engine::Image* image : answer->GetComponentsInChildren<engine::Image>())
    {
        m_greyedImages.emplace_back(image->SelfRef<engine::Image>(), image->GetColor());
        image->SetColor(kGrey);
    }
}

bool TryAgainCue::IsShowing() const
{
    const engine::Object* shown = banner.Get();
    return shown != nullptr && shown->IsActiveSelf();
}

void TryAgainCue::Update()
{
    if (m_sinceShown < 0)
    {
        return;
    }
    m_sinceShown += GetRuntime().GetTime().DeltaTime();
    if (engine::Object* answer = m_shaken.Get(); answer != nullptr && m_sinceShown < kShakeSeconds)
    {
        // The swing shrinks in a straight line to zero: halfway through the shake it reaches at
        // most 0.035 * 0.5 = 0.0175 units.
        const double fade = 1 - m_sinceShown / kShakeSeconds;
        const auto offset = static_cast<float>(kShakeUnits * fade *
                                               std::sin(m_sinceShown * kShakesPerSecond * 2 * 3.14159265));
        // Offsets from the rest position, not the current one, so that the steps do not add up to
        // a drift.
        answer->SetLocalPosition({ m_restPosition.x + offset, m_restPosition.y, m_restPosition.z });
    }
    else
    {
        // Runs on each frame after the shake too; once the records are cleared it changes nothing.
        Restore();
    }
    if (m_voicePending && m_sinceShown >= kVoiceDelaySeconds)
    {
        // Cleared before loading, so a missing clip is tried once and not on every frame.
        m_voicePending = false;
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
    // Stops the clock, and with it Update, so kBannerSeconds must not be shorter than the shake or
    // the voice delay.
    if (m_sinceShown >= kBannerSeconds)
    {
        m_sinceShown = -1;
        if (engine::Object* shown = banner.Get())
        {
            shown->SetActive(false);
        }
    }
}

// The answer goes back only if its x is within the widest swing of the rest position: from rest
// 0.2, an answer at 0.23 returns, one at -0.2 stays.
void TryAgainCue::Restore()
{
    // Only from a shake: a page shown again meanwhile has laid its answers somewhere new.
    if (engine::Object* answer = m_shaken.Get();
        answer != nullptr &&
        std::abs(answer->LocalTransform().localPosition.x - m_restPosition.x) <= kShakeUnits)
    {
        answer->SetLocalPosition(m_restPosition);
    }
    m_shaken = {};
    // A colour changed meanwhile (a gaze that left the button) is the newer one: it stays.
    for (auto& [quad, colour] : m_greyed)
    {
        if (engine::QuadRenderer* renderer = quad.Get(); renderer != nullptr && renderer->GetColor() == kGrey)
        {
            renderer->SetColor(colour);
        }
    }
    m_greyed.clear();
    for (auto& [image, colour] : m_greyedImages)
    {
        if (engine::Image* shown = image.Get(); shown != nullptr && shown->GetColor() == kGrey)
        {
            shown->SetColor(colour);
        }
    }
    m_greyedImages.clear();
}
