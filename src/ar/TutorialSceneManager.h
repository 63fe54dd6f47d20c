#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/scene3d/HighlightEffect.h"

// The AR tutorial: five overlay steps over the lesson, a pointing hand and an outline highlight
// on a 3D object. One step's overlay shows at a time.
//
//   auto& tutorial = scene.CreateObject("TutorialSceneManager").AddComponent<TutorialSceneManager>();
//   tutorial._tutorial_1 = step1.SelfRef(); ... tutorial._hand = hand.SelfRef();
//   tutorial.Select_Tutorial(TutorialSceneManager::Tutorial::tutorial_4);
class TutorialSceneManager : public engine::Component
{
public:
    enum class Tutorial
    {
        tutorial_1 = 0,
        tutorial_2 = 1,
        tutorial_3 = 2,
        tutorial_4 = 3,
        tutorial_5 = 4,
    };

    // Shows the overlay of `step` and hides the other four.
    void Select_Tutorial(Tutorial step);
    // The overlay object of a step; empty when the scene gave none.
    engine::Ref<engine::Object>& StepObject(Tutorial step);
    // The child has answered the tutorial's question: "well done" (step 5) shows alone, the hand
    // and the highlight go, and the question's steps stop where they are and never start again,
    // so that nothing covers the praise or walks the child through an answer already given.
    void Finish();
    bool IsFinished() const { return m_finished; }

    engine::Ref<engine::Object> _tutorial_1;
    engine::Ref<engine::Object> _tutorial_2;
    engine::Ref<engine::Object> _tutorial_3;
    engine::Ref<engine::Object> _tutorial_4;
    engine::Ref<engine::Object> _tutorial_5;
    engine::Ref<engine::Object> _hand;
    // The outline of the 3D object the tutorial points at; empty when the scene gave none.
    engine::Ref<engine::HighlightEffect> highlightEffect;

    bool HasHighlight() const { return !highlightEffect.IsEmpty(); }
    void SetHighlight(bool on);

protected:
    // Step 1, the hand hidden, the highlight off.
    void Start() override;

private:
    bool m_finished { false };
};

// The tutorial's third and fourth steps, as the quiz detectors run them: step 3, then after 2 s
// the hand, after 2 s more step 4 with the highlight (when there is one), which goes 2 s later.
// Ends quietly when the manager is destroyed or the tutorial finished on the way; does nothing
// once it has finished.
engine::Routine<> Tutorial3Steps(engine::Ref<TutorialSceneManager> manager);
