#pragma once

#include "platform/media/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

// The end of a lesson, before the way back to the menu: stars that pop in one after another,
// confetti falling over the screen and a big "well done" written and spoken in the child's
// language, for kSeconds; a tap, a click, Space, Return or the viewer's button ends it early. It
// only shows: recording the finished lesson is the completion object's, and happens as before.
//
//   Celebration* party = Celebration::InScene(runtime);
//   co_await Celebration::Run(runtime, LessonCompletion::kReturnSeconds);   // then open the menu
class Celebration : public engine::Component
{
public:
    // As long as the pause before the menu was: the celebration fills it.
    static constexpr double kSeconds = 3;

    // The first celebration of the loaded scenes, hidden ones included; null in a scene without one.
    static Celebration* InScene(engine::Runtime& runtime);
    // Shows the scene's celebration and ends when it is over; in a scene without one, waits
    // `withoutOneSeconds` instead.
    static engine::Routine<> Run(engine::Runtime& runtime, double withoutOneSeconds);

    // Shows it and starts the voice; once per scene, a second call changes nothing.
    void Begin();
    // Ends it now (a tap).
    void Skip();
    bool IsRunning() const { return m_running; }
    bool IsOver() const { return m_over; }

    // The full-screen layer that holds the rest (it takes the taps that end it early).
    engine::Ref<engine::Object> overlay;
    engine::Ref<engine::RectTransform> words;
    std::vector<engine::Ref<engine::RectTransform>> stars;
    std::vector<engine::Ref<engine::RectTransform>> confetti;
    // Put away while it shows: what would stand in front of it (a VR head-up word picture).
    std::vector<engine::Ref<engine::Object>> hiddenWhileShown;
    // The spoken "well done" (a resource path); nothing is played when it cannot be loaded.
    std::string voicePath;

protected:
    void Awake() override;
    void Update() override;

private:
    void Animate();
    void Finish();

    std::vector<engine::Vector2> m_starPlaces;
    std::vector<engine::Vector2> m_confettiPlaces;
    double m_elapsed { 0 };
    bool m_running { false };
    bool m_over { false };
};
