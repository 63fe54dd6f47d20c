/*
 * Deals named answers to places and judges the answer that stands at the touched place. Start
 * records names and positions in the order of GroupObj_List; each shuffle then reorders only
 * stName_List, so the positions and the three object lists keep their order. A place therefore
 * leads to its answer through the name, which must be unique on the page. A right touch and the
 * automatic answer both set bSuccess before they notify the listeners.
 */
#include "ar/QuizzPage.h"

#include "ar/LessonEnd.h"
#include "content/AudioManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <random>

namespace {

// One generator for all quiz pages, seeded at the first shuffle.
std::mt19937& Shuffler()
{
    static std::mt19937 generator { std::random_device {}() };
    return generator;
}

// May be null: the callers test it, and the question then goes on without sound.
AudioManager* Player()
{
    return AudioManager::instance.Get();
}

} // namespace

void QuizzPage::Awake()
{
    pos_List.resize(QuestionObj_List.size());
}

void QuizzPage::Start()
{
    FindButtons();
    // One name per answer object: a longer list would let a button choose an empty place, a
    // shorter one would leave answers without a place.
    stName_List.assign(GroupObj_List.size(), std::string());
    // Only grows the list: after Awake made 2 entries for 2 question visuals, 3 answers make it 3.
    pos_List.resize(std::max(pos_List.size(), GroupObj_List.size()));
    for (size_t i = 0; i < GroupObj_List.size(); ++i)
    {
        if (engine::Object* answer = GroupObj_List[i].Get())
        {
            // A null answer leaves an empty name, which SelectOption judges wrong wherever the
            // shuffle puts it.
            stName_List[i] = answer->Name();
            pos_List[i] = answer->LocalTransform().localPosition;
        }
    }
    // The positions must be read before this first shuffle moves the answers, or the scene's
    // layout would be lost.
    if (!isArrowPage)
    {
        ShuffleAndPlace();
    }
    Init();
}

// Moves each answer to the place that now holds its name. With names { "Mother", "Father" } after
// the shuffle and places { A, B }, "Father" matches at k = 1 and goes to B.
void QuizzPage::ShuffleAndPlace()
{
    std::shuffle(stName_List.begin(), stName_List.end(), Shuffler());
    size_t places = std::min(GroupObj_List.size(), stName_List.size());
    for (const auto& ref : GroupObj_List)
    {
        engine::Object* answer = ref.Get();
        if (answer == nullptr)
        {
            continue;
        }
        for (size_t k = 0; k < places && k < pos_List.size(); ++k)
        {
            if (stName_List[k] == answer->Name())
            {
                answer->SetLocalPosition(pos_List[k]);
                break;
            }
        }
    }
}

void QuizzPage::ShowQuestion()
{
    if (!isArrowPage)
    {
        ShuffleAndPlace();
    }
    ShowChildren(true);
    ShowFireworks(false);
    bStart = true;
    bSuccess = false;
    if (AudioManager* player = Player())
    {
        player->PlaySelectedAudio(m_index);
    }
}

void QuizzPage::HideQuestion()
{
    if (bStart)
    {
        ShowChildren(false);
    }
    bStart = false;
    bSuccess = false;
}

void QuizzPage::Init()
{
    for (size_t i = 0; i < SuccessObj_List.size(); ++i)
    {
        SetShown(SuccessObj_List, i, false);
    }
    for (size_t i = 0; i < QuestionObj_List.size(); ++i)
    {
        SetShown(QuestionObj_List, i, true);
    }
}

// Leaves bStart alone, so a question that was open stays open.
void QuizzPage::Reset()
{
    ShowFireworks(false);
    for (size_t i = 0; i < QuestionObj_List.size(); ++i)
    {
        SetShown(QuestionObj_List, i, true);
        SetShown(SuccessObj_List, i, false);
    }
    LightsOff();
    bSuccess = false;
}

// The chosen name need only contain stAnimalName: for "Father", an answer named "Father2" is right
// too. An index outside the list gives an empty name, which counts as wrong.
void QuizzPage::SelectOption()
{
    AudioManager* player = Player();
    const std::string chosen = iIndex >= 0 && static_cast<size_t>(iIndex) < stName_List.size()
                                   ? stName_List[static_cast<size_t>(iIndex)]
                                   : "";
    if (chosen.empty() || chosen.find(stAnimalName) == std::string::npos)
    {
        if (player != nullptr)
        {
            player->PlaySelectedAudio(1);
        }
        // A wrong answer leaves bStart and bSuccess as they were, so the question stays
        // unanswered.
        NotifyWrong(iIndex);
        return;
    }
    if (player != nullptr)
    {
        player->PlaySelectedAudio(0);
    }
    ShowFireworks(true);
    ShowAnswered(chosen);
    engine::Log::Info(std::to_string(m_index));
    // The play list runs two ahead of the pages, so 13 is page index 11.
    if (m_index == 13)
    {
        engine::Log::Info("Completed");
        EndLesson(GetObject());
    }
    engine::Log::Info("--Success--");
    bSuccess = true;
    NotifyAnswered();
}

// Looks the answer up by name, because after a shuffle the place no longer matches the index in
// GroupObj_List.
engine::Object* QuizzPage::AnswerAt(int place) const
{
    if (place < 0 || static_cast<size_t>(place) >= stName_List.size())
    {
        return nullptr;
    }
    for (const auto& answer : GroupObj_List)
    {
        if (answer && answer->Name() == stName_List[static_cast<size_t>(place)])
        {
            return answer.Get();
        }
    }
    return nullptr;
}

void QuizzPage::AutoAnswer()
{
    if (AudioManager* player = Player())
    {
        player->PlayAudio(0);
    }
    ShowFireworks(true);
    // The right answer's place: its exact name, else the first name that holds it (as judging
    // a touch accepts).
    auto place = std::find(stName_List.begin(), stName_List.end(), stAnimalName);
    // The exact name goes first: for "Cat" among { "Caterpillar", "Cat" }, it finds place 1, where
    // a search for the contained text alone would stop at 0.
    if (place == stName_List.end())
    {
        place = std::find_if(stName_List.begin(), stName_List.end(), [&](const std::string& name) {
            return name.find(stAnimalName) != std::string::npos;
        });
    }
    if (place != stName_List.end())
    {
        int k = static_cast<int>(place - stName_List.begin());
        iIndex = k;
        ShowProgress(k, true);
        // There are only two buttons, so a right answer at a third place gets no light.
        if (k == 0 || k == 1)
        {
            SetLight((k == 1 ? Button1 : Button0).Get(), true);
        }
        ShowAnswered(*place);
    }
    else
    {
        engine::Log::Warning(Describe() + ": no answer is named '" + stAnimalName + "'");
    }
    // Set even when no name matched, so the question still ends as answered.
    bSuccess = true;
    NotifyAnswered();
}

// The index found is the answer object's, not its place: the question and success lists run
// parallel to GroupObj_List.
void QuizzPage::ShowAnswered(const std::string& name)
{
    for (size_t i = 0; i < GroupObj_List.size(); ++i)
    {
        engine::Object* answer = GroupObj_List[i].Get();
        if (answer != nullptr && answer->Name() == name)
        {
            SetShown(QuestionObj_List, i, false);
            SetShown(SuccessObj_List, i, true);
            return;
        }
    }
}

// An index past the end or a null entry is skipped, so a scene may give fewer visuals than
// answers.
void QuizzPage::SetShown(const std::vector<engine::Ref<engine::Object>>& list, size_t index, bool shown)
{
    if (index < list.size())
    {
        if (engine::Object* object = list[index].Get())
        {
            object->SetActive(shown);
        }
    }
}

// The reference is taken by value so that the coroutine keeps its own copy across the wait.
// Manager and overlay are looked up only afterwards, and skipped if null by then.
engine::Routine<> QuizzPage::DisableTutorial_5(engine::Ref<TutorialSceneManager> tutorialSceneManager)
{
    co_await engine::WaitForSeconds(2);
    if (TutorialSceneManager* manager = tutorialSceneManager.Get())
    {
        if (engine::Object* overlay = manager->_tutorial_5.Get())
        {
            overlay->SetActive(false);
        }
    }
}
