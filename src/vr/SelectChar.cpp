/*
 * Takes an answer's choice by one of two paths. Once the question has been asked and the shared
 * audio is idle, OnCharSelect calls DelayedSelection directly. Before that, it stores the answer
 * in the class-wide newSelection, and the Update of that same answer picks it up when the audio
 * falls idle. DelayedSelection plays the right or wrong sound and, for the right answer, shows the
 * success and flags the SelectCtrl above. CharShow puts the waiting look back for a new showing.
 */
#include "vr/SelectChar.h"

#include "ar/TryAgainCue.h"
#include "platform/media/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/Camera.h"
#include "vr/LevelManager.h"
#include "vr/SelectCtrl.h"

#include <typeinfo>

namespace {

// Every child of the pose shown, or only the first: a pose of several figures (a family) shows
// them all while it waits and only the first once the right answer is given.
void ShowPoseChildren(engine::Object* pose, bool onlyFirst)
{
    // A pose with a single child is left alone, so that child keeps whatever active state it has.
    if (pose == nullptr || pose->ChildCount() <= 1)
    {
        return;
    }
    for (size_t i = 0; i < pose->ChildCount(); ++i)
    {
        pose->Child(i).SetActive(!onlyFirst || i == 0);
    }
}

void SetSuccess(const engine::Ref<engine::Animator>& animator, bool success)
{
    if (engine::Animator* shown = animator.Get())
    {
        shown->SetBool("Success", success);
    }
}

} // namespace

float SelectChar::PlainDwellSeconds() const
{
    // typeid compares the exact dynamic type, so a class derived from SelectChar gets the
    // configured time instead of 1 s.
    return typeid(*this) == typeid(SelectChar) ? 1.0f : TimeBeforeClickWithoutAnimation;
}

bool SelectChar::IsShownToGaze() const
{
    const engine::Object* pose = mTpose.Get();
    const engine::Object* success = mSuccess.Get();
    // With neither object assigned there is nothing to judge by, so the answer counts as visible.
    if (pose == nullptr && success == nullptr)
    {
        return true;
    }
    return (pose != nullptr && pose->IsActiveSelf()) || (success != nullptr && success->IsActiveSelf());
}

void SelectChar::OnEnable()
{
    isQuestionAsked = false;
    isSelected = false;
    SetShown(mTpose, true);
    SetShown(mSuccess, false);
    SetShown(mSparkling, false);
}

void SelectChar::CharShow()
{
    SetSuccess(Anim, false);
    if (engine::Animator* animator = parentAnim.Get())
    {
        animator->SetEnabled(true);
        ShowPoseChildren(mTpose.Get(), false);
    }
    SetShown(mTpose, false);
    StartRoutine(ShowTopse());
}

engine::Routine<> SelectChar::ShowTopse()
{
    co_await engine::WaitForSeconds(1);
    // Fetched after the wait, since the pose may have gone during that second.
    engine::Object* pose = mTpose.Get();
    if (pose == nullptr)
    {
        co_return;
    }
    pose->SetActive(true);
    engine::Camera* camera = engine::Camera::Main(GetRuntime());
    if (isTowerCamera && camera != nullptr)
    {
        engine::Vector3 towards = camera->GetObject().WorldPosition() - pose->WorldPosition();
        // A camera exactly at the pose gives no direction to normalise, so the pose keeps its
        // rotation.
        if (towards.Length() > 0)
        {
            pose->SetWorldRotation(engine::Quaternion::LookRotation(towards.Normalized()));
        }
    }
}

void SelectChar::OnCharSelect()
{
    if (isAnswered)
    {
        return;
    }
    if (isQuestionAsked && !IsSounding(Audio.Get()))
    {
        DelayedSelection();
        return;
    }
    isSelected = true;
    // One slot serves all answers, so a later choice during the question replaces an earlier wrong
    // one; a right one sets isAnswered, which stops further replacing.
    newSelection = SelfRef<CharBase>();
    if (isTrueAnswer)
    {
        isAnswered = true;
        ShowSuccessAtOnce();
    }
}

void SelectChar::ShowSuccessAtOnce()
{
    if (mSuccess)
    {
        SetShown(mSuccess, true);
        SetShown(mTpose, false);
    }
    else
    {
        SetSuccess(Anim, true);
    }
}

void SelectChar::Update()
{
    DwellStep();
    if (!isQuestionAsked || IsSounding(Audio.Get()))
    {
        return;
    }
    isSelected = false;
    // Each answer runs this check, but just the stored one acts. The slot is emptied first, or the
    // choice would be voiced again each time the audio fell idle.
    if (newSelection.Get() == this)
    {
        newSelection.Reset();
        DelayedSelection();
    }
}

void SelectChar::DelayedSelection()
{
    LevelManager& level = LevelManager::Instance();
    if (!isTrueAnswer)
    {
        PlayClip(Audio.Get(), level.a_wrongAnswer);
        if (TryAgainCue* cue = GetRuntime().FindFirstObjectOfType<TryAgainCue>())
        {
            cue->Show(&GetObject());
        }
        // isAnswered is not touched on this path, so the child can go on to choose another answer.
        return;
    }
    // For an answer chosen during the question ShowSuccessAtOnce has already done this, and
    // repeating it changes nothing; for one chosen afterwards this is where the success first
    // appears.
    if (mSuccess)
    {
        SetShown(mTpose, false);
        SetShown(mSuccess, true);
    }
    else
    {
        SetSuccess(Anim, true);
        if (engine::Animator* animator = Anim.Get(); animator != nullptr && isBaby)
        {
            animator->GetObject().SetLocalRotation(engine::Quaternion::Identity());
        }
        if (engine::Animator* animator = parentAnim.Get())
        {
            // CharShow reverses both steps: it enables parentAnim and shows all the children
            // again.
            animator->SetEnabled(false);
            ShowPoseChildren(mTpose.Get(), true);
        }
    }
    if (engine::Object* parent = GetObject().Parent())
    {
        if (auto* step = parent->GetComponentInParent<SelectCtrl>())
        {
            step->_isPlayingSucces = true;
        }
    }
    PlayClip(Audio.Get(), level.a_rightAnswer);
}

void SelectChar::OnLeave()
{
    CharBase::OnLeave();
    // newSelection stays as it is, so a choice remembered during the question is still voiced
    // after the gaze has moved on.
    isSelected = false;
}
