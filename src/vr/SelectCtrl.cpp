/*
 * Runs a question step as a chain of sounds on one audio source. Enabling fetches the question
 * clip for the current index and arms the arrows; CharShow shuffles the answers and starts the
 * sparkle. Update then waits for silence three times: to start the question, to open the answers
 * for their verdicts, and to leave the step after a success. The answers play on the same source,
 * so its silence is the signal both sides go by.
 */
#include "vr/SelectCtrl.h"

#include "platform/media/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "vr/FollowingHeader.h"
#include "vr/LevelManager.h"
#include "vr/SelectChar.h"

void SelectCtrl::Start()
{
    SetShown(mNext, false);
    SetShown(mPrev, false);
}

void SelectCtrl::OnEnable()
{
    SelectChar::isAnswered = false;
    if (!_audio)
    {
        _audio = OwnAudioSource(*this);
    }
    LevelManager& level = LevelManager::Instance();
    // Read once here, so g_Idx must already name this step when the object is enabled.
    selAudio = LevelManager::LessonAudioAt(level.g_Idx);
    _arrows.clear();
    auto arrows = GetRuntime().FindObjectsOfType<FollowingHeader>(engine::FindInactive::Include);
    for (size_t i = 0; i < arrows.size(); ++i)
    {
        FollowingHeader* arrow = arrows[i];
        _arrows.push_back(arrow->SelfRef<FollowingHeader>());
        if (i < mSelObjs.size())
        {
            arrow->FollowingObject = mSelObjs[i];
        }
        arrow->GetObject().SetActive(true);
    }
    _onoffCount = 3;
    _onoffTimer = _onTimer;
    _isOn = true;
}

// count must be at least 1, because the distribution needs a non-empty range; CharShow handles an
// empty list itself. For count 3, the draws 2, 2, 0, 1 give the order 2, 0, 1.
std::vector<int> SelectCtrl::DrawOrder(int count)
{
    // Draw again until an unused place comes up, so that each order is equally likely.
    std::vector<int> order;
    std::vector<bool> drawn(static_cast<size_t>(count), false);
    std::uniform_int_distribution<int> place(0, count - 1);
    while (static_cast<int>(order.size()) < count)
    {
        int next = place(m_random);
        if (!drawn[static_cast<size_t>(next)])
        {
            drawn[static_cast<size_t>(next)] = true;
            order.push_back(next);
        }
    }
    return order;
}

void SelectCtrl::CharShow()
{
    if (!_focusPoint)
    {
        if (engine::Object* focus = GetRuntime().FindObject("MainFocusPoint"))
        {
            _focusPoint = focus->SelfRef();
        }
    }
    answers.clear();
    std::vector<engine::Vector3> places;
    // The places are copied before any answer moves, as the loop below overwrites them; an empty
    // entry still takes a slot to keep the indices aligned.
    for (const auto& answer : mSelObjs)
    {
        places.push_back(answer ? answer->LocalTransform().localPosition : engine::Vector3 {});
    }
    m_order = mSelObjs.empty() ? std::vector<int> {} : DrawOrder(static_cast<int>(mSelObjs.size()));
    for (size_t i = 0; i < mSelObjs.size(); ++i)
    {
        engine::Object* answer = mSelObjs[i].Get();
        if (answer == nullptr)
        {
            continue;
        }
        if (engine::Object* focus = _focusPoint.Get())
        {
            // With the order 2, 0, 1, answer 0 goes to the place answer 2 had. It moves before the
            // direction is measured, since that depends on the new position.
            answer->SetLocalPosition(places[static_cast<size_t>(m_order[i])]);
            engine::Vector3 towards = focus->WorldPosition() - answer->WorldPosition();
            if (towards.Length() > 0)
            {
                answer->SetWorldRotation(engine::Quaternion::LookRotation(towards.Normalized()));
            }
        }
        // Activation comes before CharShow: enabling an answer shows its pose at once, and
        // CharShow then hides it for the one-second wait.
        answer->SetActive(true);
        if (auto* choice = answer->GetComponent<SelectChar>())
        {
            answers.push_back(choice->SelfRef<SelectChar>());
            choice->Audio = _audio;
            choice->CharShow();
        }
    }
    SetShown(mNext, false);
    SetShown(mPrev, false);
    LevelManager& level = LevelManager::Instance();
    PlayClip(_audio.Get(), level.SparklingAt(level.g_Idx));
    _isPlayingPop = true;
}

void SelectCtrl::Update()
{
    DwellStep();
    bool sounding = IsSounding(_audio.Get());
    // Tested ahead of the sparkle block, so a question started below is first checked in the next
    // frame.
    if (_isPlayingQuestion && !sounding)
    {
        _isPlayingQuestion = false;
        for (const auto& answer : answers)
        {
            if (SelectChar* choice = answer.Get())
            {
                choice->isQuestionAsked = true;
            }
        }
    }
    if (_isPlayingPop && !sounding)
    {
        _isPlayingPop = false;
        PlayClip(_audio.Get(), selAudio);
        _isPlayingQuestion = true;
        // Refreshed, or the success test below would act on the silence that came before the
        // question.
        sounding = IsSounding(_audio.Get());
    }
    if (_isPlayingSucces && !sounding)
    {
        _isPlayingSucces = false;
        Succeed();
    }
    BlinkArrows();
}

// _onoffCount counts off-and-on pairs: with 3 of them and 0.2 s each way, the arrows go dark three
// times in about 1.2 s and end switched on, apart from those whose _isUsable is false.
void SelectCtrl::BlinkArrows()
{
    if (_onoffCount <= 0 || _onoffTimer <= 0)
    {
        return;
    }
    _onoffTimer -= GetRuntime().GetTime().DeltaTime();
    if (_onoffTimer >= 0)
    {
        return;
    }
    for (const auto& arrow : _arrows)
    {
        FollowingHeader* header = arrow.Get();
        if (header != nullptr && (_isOn || header->_isUsable))
        {
            header->GetObject().SetActive(!_isOn);
        }
    }
    if (_isOn)
    {
        _onoffTimer = _offTimer;
    }
    else
    {
        _onoffTimer = _onTimer;
        --_onoffCount;
    }
    _isOn = !_isOn;
}

void SelectCtrl::Succeed()
{
    for (const auto& answer : answers)
    {
        SelectChar* choice = answer.Get();
        if (choice != nullptr && choice->isTrueAnswer)
        {
            SetShown(choice->mTpose, true);
            SetShown(choice->mSuccess, false);
        }
    }
    LevelManager::Instance().GoToNextStep();
}
