/*
 * Keeps one registered manager for the lesson and walks through its step objects, showing one at a
 * time with its word picture on the gaze pointer. Awake registers the instance, finds the pointer,
 * fetches the common sounds and starts XR; Start hides the steps. g_Idx is the shared position,
 * which GoToNextStep advances before it calls CharSelect or CompleteVRLesson. Registered and
 * Instance both read the handle in Slot.
 */
#include "vr/LevelManager.h"

#include "ar/VRUnlockLesson.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "localisation/LanguageSelector.h"
#include "platform/media/AudioClip.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RatioFitter.h"
#include "platform/xr/XRManagement.h"
#include "vr/BaseInteraction.h"
#include "vr/CharBase.h"
#include "vr/GazePointer.h"

namespace {

// An enum can hold a value outside those listed, for instance through a cast from an integer; such
// a value becomes English. A new language needs its own case here to get through.
LanguageCode KnownOrEnglish(LanguageCode code)
{
    switch (code)
    {
    case LanguageCode::English:
    case LanguageCode::French:
    case LanguageCode::Spanish:
        return code;
    }
    return LanguageCode::English;
}

} // namespace

engine::Ref<LevelManager>& LevelManager::Slot()
{
    // A function-local static is built on first use, so the slot exists whichever code asks first.
    static engine::Ref<LevelManager> instance;
    return instance;
}

LevelManager* LevelManager::Registered()
{
    return Slot().Get();
}

// Creates a manager when none is registered; use Registered to look without that side effect.
LevelManager& LevelManager::Instance()
{
    if (LevelManager* registered = Registered())
    {
        return *registered;
    }
    engine::Log::Error("Creating GameManger");
    auto& made = engine::Runtime::Current().CreateObject("LevelManager").AddComponent<LevelManager>();
    // Awake registers it, unless its scene is still being built; then it is the one to register.
    if (Registered() == nullptr)
    {
        Slot() = made.SelfRef<LevelManager>();
    }
    return made;
}

void LevelManager::Awake()
{
    LevelManager* registered = Registered();
    if (registered != nullptr && registered != this)
    {
        // A second manager removes its own object and leaves the first one registered.
        GetRuntime().Destroy(GetObject());
    }
    else
    {
        Slot() = SelfRef<LevelManager>();
        if (auto* pointer =
                GetRuntime().FindFirstObjectOfType<Interactions::GazePointer>(engine::FindInactive::Include))
        {
            _pointer = pointer->SelfRef<Interactions::GazePointer>();
            if (engine::Image* word = pointer->textImage.Get())
            {
                word->GetObject().SetActive(false);
            }
        }
    }
    LessonLanguageManager& content = LessonLanguageManager::INSTANCE();
    // Called ahead of the two reads below, whose results are kept in members and not refreshed
    // here.
    content.LoadCommonAudios();
    a_rightAnswer = content.SuccessSound();
    a_wrongAnswer = content.FailSound();
    StartRoutine(GB::StartXR());
}

void LevelManager::Start()
{
    for (const auto& step : m_CharObjs)
    {
        if (engine::Object* shown = step.Get())
        {
            shown->SetActive(false);
        }
    }
}

void LevelManager::OnDestroy()
{
    // A duplicate being destroyed must not clear the slot, which still belongs to the registered
    // manager.
    if (Registered() == this)
    {
        Slot().Reset();
    }
}

bool LevelManager::_isVrModeEnabled() const
{
    auto* xr = GetRuntime().GetFacility<engine::XRManagement>();
    return xr != nullptr && xr->HasActiveLoader();
}

void LevelManager::Update()
{
    const engine::Input& input = GetRuntime().GetInput();
    // The Close button counts only with an active XR loader; Escape works either way.
    bool closed = _isVrModeEnabled() && input.GetViewerButtonDown(engine::ViewerButton::Close);
    if (closed || input.GetKey(engine::Key::Escape))
    {
        LessonLanguageManager::INSTANCE().UnloadAll();
        // Set before the scene load is requested, so the flag is in place when the main scene
        // starts.
        GB::isThemeSelect = true;
        GetRuntime().Scenes().LoadScene(std::string(SceneNames::kMain));
    }
}

// Walks all steps so that the others are hidden in the same pass. An idx outside the list matches
// none and hides every step.
void LevelManager::CharSelect(int idx)
{
    for (int i = 0; i < static_cast<int>(m_CharObjs.size()); ++i)
    {
        engine::Object* step = m_CharObjs[static_cast<size_t>(i)].Get();
        if (step == nullptr)
        {
            continue;
        }
        if (i != idx)
        {
            step->SetActive(false);
            continue;
        }
        // The step is made active before CharShow, which in LearningChar plays audio and starts a
        // routine.
        step->SetActive(true);
        if (auto* character = step->GetComponent<CharBase>())
        {
            character->CharShow();
        }
        // Without a pointer the step's own title stays enabled, as there is no other place to show
        // the word.
        if (!_pointer)
        {
            continue;
        }
        ShowWordPicture(idx);
        if (auto* interaction = step->GetComponent<BaseInteraction>())
        {
            if (engine::SpriteRenderer* title = interaction->textImage.Get())
            {
                // The pointer shows the word instead.
                title->SetEnabled(false);
            }
        }
    }
}

// Needs _pointer to be set; CharSelect checks it before the call.
void LevelManager::ShowWordPicture(int idx)
{
    engine::Image* word = _pointer->textImage.Get();
    if (word == nullptr)
    {
        return;
    }
    const auto& pictures = LessonLanguageManager::INSTANCE().TextLesson();
    // The range tests come first, so short-circuiting keeps a bad index away from the subscript.
    if (idx < 0 || idx >= static_cast<int>(pictures.size()) || !pictures[static_cast<size_t>(idx)].texture)
    {
        engine::Log::Warning("No word picture for step " + std::to_string(idx));
        return;
    }
    const engine::Sprite& picture = pictures[static_cast<size_t>(idx)];
    // A height of 0 is skipped to avoid dividing by it. The casts keep the fraction: 300 by 200
    // gives 1.5, where integers would give 1.
    if (auto* fitter = word->GetComponent<engine::RatioFitter>();
        fitter != nullptr && picture.texture->height > 0)
    {
        fitter->SetRatio(static_cast<float>(picture.texture->width) /
                         static_cast<float>(picture.texture->height));
    }
    word->SetSprite(picture);
    word->GetObject().SetActive(true);
}

void LevelManager::StartBtnDisplay(bool isActive)
{
    if (engine::Object* start = m_StartObj.Get())
    {
        start->SetActive(isActive);
    }
}

void LevelManager::ChangeLanguage(LanguageCode selectedLanguageValue)
{
    // The routine is optional, and without one there is nothing to start.
    if (auto routine = LanguageSelector::Instance().ChangeLanguage(KnownOrEnglish(selectedLanguageValue)))
    {
        StartRoutine(std::move(*routine));
    }
}

void LevelManager::ChangeLearningLanguage(LanguageCode selectedLanguageValue)
{
    StartRoutine(LessonLanguageManager::INSTANCE().loadLanguage(KnownOrEnglish(selectedLanguageValue)));
}

std::shared_ptr<const engine::AudioClip> LevelManager::SparklingAt(int idx) const
{
    // An index outside the list gives null instead of reading out of bounds.
    return idx >= 0 && idx < static_cast<int>(a_sparklings.size()) ? a_sparklings[static_cast<size_t>(idx)]
                                                                   : nullptr;
}

// Uses only the content manager's list, so it can be static. With 5 clips, index 4 gives the last
// and 5 gives null.
std::shared_ptr<const engine::AudioClip> LevelManager::LessonAudioAt(int idx)
{
    const auto& audio = LessonLanguageManager::INSTANCE().AudioLesson();
    return idx >= 0 && idx < static_cast<int>(audio.size()) ? audio[static_cast<size_t>(idx)] : nullptr;
}

void LevelManager::GoToNextStep()
{
    // Advanced before the test, so IsLastStep judges the step about to be shown, and an index it
    // accepts is never passed to CharSelect here.
    ++g_Idx;
    if (IsLastStep(g_Idx))
    {
        CompleteVRLesson();
    }
    else
    {
        CharSelect(g_Idx);
    }
}

void CompleteVRLesson()
{
    // Registered is used because Instance would create a manager just to end the lesson. Listeners
    // of m_onLessonEnd run before the lesson is completed below.
    if (LevelManager* level = LevelManager::Registered())
    {
        level->m_onLessonEnd.Invoke();
    }
    if (auto* completion = engine::Runtime::Current().FindFirstObjectOfType<VRUnlockLesson>())
    {
        completion->Complete();
    }
    else
    {
        engine::Log::Error("The VR lesson scene has no VRUnlockLesson to complete it");
    }
}
