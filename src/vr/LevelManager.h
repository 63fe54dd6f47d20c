#pragma once

#include "core/Types.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

#include <memory>
#include <vector>

namespace engine {
struct AudioClip;
struct Sprite;
} // namespace engine

namespace Interactions {
class GazePointer;
}

// The one controller of a VR lesson scene: the step index, the step objects (one shown at a
// time), the shared sparkle and answer sounds, and the way out (the viewer's close button or
// Escape back to "03-Main").
//
// Step i uses m_CharObjs[i], a_sparklings[i] and the lesson content's AudioLesson()[i] and
// TextLesson()[i]; an entry a list lacks reads as silence or no picture.
class LevelManager : public engine::Component
{
public:
    // The registered controller; when none is, logs the error "Creating GameManger" and makes one
    // on a new object of the active scene.
    static LevelManager& Instance();
    // The registered controller or null, without making one.
    static LevelManager* Registered();

    // Makes step idx the current one: every other step hidden, this one shown with its word
    // picture on the pointer. An index outside the steps hides them all.
    void CharSelect(int idx);
    void StartBtnDisplay(bool isActive);
    // For bindings: the panel menu's interface language, the learning language (10, 14, 34 pass,
    // anything else is English).
    void ChangeLanguage(LanguageCode selectedLanguageValue);
    void ChangeLearningLanguage(LanguageCode selectedLanguageValue);
    engine::Object* GetPlayer() const { return player.Get(); }
    // The XR loader has finished initialising (with an active loader).
    bool _isVrModeEnabled() const;

    // The step's sounds; null when the step has none.
    std::shared_ptr<const engine::AudioClip> SparklingAt(int idx) const;
    // The lesson content's spoken word of a step; null when the content lacks it.
    static std::shared_ptr<const engine::AudioClip> LessonAudioAt(int idx);
    // Past the last step: the lesson is complete (the scene's completion object takes it).
    bool IsLastStep(int idx) const { return idx >= static_cast<int>(m_CharObjs.size()); }
    // The step after the current one, or the end of the lesson after the last.
    void GoToNextStep();
    // Raised as the lesson completes, before the completion object takes it: the scene binds
    // what finishing the lesson records.
    engine::EventSink<>& OnLessonEnd() { return m_onLessonEnd; }

    engine::Ref<engine::Object> m_StartObj;
    int g_Idx { 0 };
    std::vector<engine::Ref<engine::Object>> m_CharObjs;
    std::vector<std::shared_ptr<const engine::AudioClip>> a_sparklings;
    std::shared_ptr<const engine::AudioClip> a_rightAnswer;
    std::shared_ptr<const engine::AudioClip> a_wrongAnswer;
    engine::Ref<engine::Object> player;
    engine::Ref<Interactions::GazePointer> _pointer;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowWordPicture(int idx);
    static engine::Ref<LevelManager>& Slot();

    engine::Event<> m_onLessonEnd { "LevelManager.onLessonEnd" };

    friend void CompleteVRLesson();
};

// Completes the lesson through the scene's completion object; logs an error when the scene has
// none.
void CompleteVRLesson();
