/*
 * Records a finished exercise and leaves the scene. Awake reads the exercise code from the scene
 * name, LessonCompleted uses it to find the exercise in the current profile, and the return
 * routine waits for the celebration before ReturnToMap loads the next scene.
 */
#include "panel_menu/PanelLessonCompletion.h"

#include "ar/Celebration.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneLoader.h"

void PanelLessonCompletion::Awake()
{
    const std::string& name = GetObject().GetScene().Name();
    m_valid = PanelSceneNames::ParseExerciseCode(name, m_code);
    if (!m_valid)
    {
        engine::Log::Error("PanelLessonCompletion -> the scene name " + name + " is no exercise code");
    }
}

void PanelLessonCompletion::Start()
{
    if (fillLabelsFromTable)
    {
        StartRoutine(FillTexts());
    }
}

engine::Routine<> PanelLessonCompletion::FillTexts()
{
    // The table has to be there before the labels are filled from it, and loading it may take
    // time, hence a routine.
    co_await MainMenuBehaviour::EnsureTextTable();
    MainMenuBehaviour::FillLabelsFromTable(GetRuntime());
}

void PanelLessonCompletion::LessonCompleted()
{
    if (m_completed || !m_valid)
    {
        return;
    }
    m_completed = true;
    const std::shared_ptr<Profil> profil = PanelProfiles::Current();
    const ThemeData* theme = nullptr;
    if (profil)
    {
        const LanguageCode language = Profil::CurrentLearningLanguage();
        profil->SetIndirectDatas(language);
        theme = profil->ThemeDatasFor(language)->Find(PanelSceneNames::ThemeKeyOf(m_code.theme));
    }
    // Chapters count from 1, exercises from 0: chapter 1, exercise 0 is
    // Lessons()[0]->Exercices()[0]. Chapter 0 would give -1, which the cast turns into a huge
    // index that the size test rejects.
    const auto chapter = static_cast<size_t>(m_code.chapter - 1);
    const auto exercise = static_cast<size_t>(m_code.exercise);
    if (theme == nullptr || chapter >= theme->Lessons().size() ||
        exercise >= theme->Lessons()[chapter]->Exercices().size())
    {
        engine::Log::Error("PanelLessonCompletion -> no exercise " + GetObject().GetScene().Name() +
                           " in the current profile; the run is not kept");
    }
    else
    {
        theme->Lessons()[chapter]->Exercices()[exercise]->AddOneRun();
        PanelProfiles::Save(*profil);
    }
    // Also reached when no run was kept, so the scene is left either way.
    StartRoutine(ReturnAfterCelebration());
}

engine::Routine<> PanelLessonCompletion::ReturnAfterCelebration()
{
    co_await Celebration::Run(GetRuntime(), returnDelaySeconds);
    ReturnToMap();
}

void PanelLessonCompletion::ReturnToMap()
{
    const std::string_view map = PanelSceneNames::MapOf(m_code.theme);
    // A theme without a map leads to the menu.
    GetRuntime().Scenes().LoadScene(map.empty() ? PanelSceneNames::kMenu : map);
}
