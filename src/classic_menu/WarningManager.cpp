#include "classic_menu/WarningManager.h"

#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

void WarningManager::Start()
{
    StartRoutine(ShowThenGoOn());
}

void WarningManager::LangSelect()
{
    engine::Label* title = _WarningTitle.Get();
    engine::Label* description = _WarningDescription.Get();
    if (title == nullptr || description == nullptr)
    {
        return;
    }
    title->SetText(GB::GetContentFromId("WarningTitle"));
    description->SetText(GB::GetContentFromId("WarningDescription"));
}

engine::Routine<> WarningManager::ShowThenGoOn()
{
    LangSelect();
    co_await engine::WaitForSeconds(2.5);
    engine::Log::Info("--- Start Warning Scene ---");
    GetRuntime().Scenes().LoadScene(std::string(SceneNames::kMain));
    engine::Log::Info("--- End Warning Scene ---");
}
