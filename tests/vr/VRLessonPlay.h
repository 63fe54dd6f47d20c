#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"
#include "platform/xr/HeadPose.h"
#include "vr/AnswerBtns.h"
#include "vr/LevelManager.h"
#include "vr/SelectChar.h"
#include "vr/SelectCtrl.h"
#include "vr/WrongRight.h"

#include <functional>
#include <string>

namespace vr_test {

// Plays a VR lesson scene by gaze as a child would: the head turns to the start button, then for
// each step waits for what is being said, and looks at the step's next button, its right answer
// or its right answer button for a whole dwell. `onStep` runs before each step is answered.
class LessonByGaze
{
public:
    static constexpr float kFrame = 1.0f / 30;

    explicit LessonByGaze(engine::testing::TestWorld& world) : m_world(world) {}

    engine::Runtime& Runtime() { return m_world.GetRuntime(); }
    engine::Object* Find(const std::string& path) { return Runtime().FindObject(path); }

    // Turns the head so that the gaze runs through the object.
    void LookAt(const engine::Object& object)
    {
        engine::Object* head = Find("Player/Head");
        engine::HeadPose::Of(Runtime()).LookAlong(object.WorldPosition() - head->WorldPosition());
    }
    // Up at the sky, where nothing of a lesson stands.
    void LookAway() { engine::HeadPose::Of(Runtime()).Set(0, 70); }
    void Dwell(const engine::Object& object, double seconds = 1.1)
    {
        LookAt(object);
        m_world.PlaySeconds(seconds, kFrame);
    }
    bool AudioIdle()
    {
        double now = Runtime().GetTime().UnscaledTimeSeconds();
        for (const auto& play : m_world.Audio().Plays())
        {
            if (!play.stopSeconds && now < play.startSeconds + play.lengthSeconds)
            {
                return false;
            }
        }
        return true;
    }
    // Until nothing sounds, then the pose's second.
    bool WaitForQuiet()
    {
        bool quiet = m_world.PlayUntil([&] { return AudioIdle(); }, 1800, kFrame);
        m_world.PlaySeconds(1.1, kFrame);
        return quiet && m_world.PlayUntil([&] { return AudioIdle(); }, 1800, kFrame);
    }

    // Every step answered; false as soon as one does not move the lesson on.
    bool Play(const std::function<void(size_t step)>& onStep = {})
    {
        engine::Object* start = Find("Start");
        if (start == nullptr)
        {
            return false;
        }
        Dwell(*start);
        LevelManager* level = LevelManager::Registered();
        if (level == nullptr)
        {
            return false;
        }
        const size_t steps = level->m_CharObjs.size();
        for (size_t i = 0; i < steps; ++i)
        {
            LookAway();
            if (level->g_Idx != static_cast<int>(i) || !WaitForQuiet())
            {
                m_failure = "step " + std::to_string(i) + " did not come or its sounds did not end";
                return false;
            }
            if (onStep)
            {
                onStep(i);
            }
            engine::Object& step = *level->m_CharObjs[i];
            engine::Object* target = Target(step);
            if (target == nullptr)
            {
                m_failure = "step " + std::to_string(i) + " has nothing to look at";
                return false;
            }
            Dwell(*target);
            bool last = i + 1 == steps;
            if (!last && !m_world.PlayUntil([&] { return level->g_Idx != static_cast<int>(i); }, 900, kFrame))
            {
                m_failure = "looking at " + target->Name() + " did not end step " + std::to_string(i);
                return false;
            }
        }
        return true;
    }

    // What answers a step: its next button, its right answer, or its right answer button.
    static engine::Object* Target(engine::Object& step)
    {
        if (auto* select = step.GetComponent<SelectCtrl>())
        {
            for (const auto& answer : select->answers)
            {
                if (answer && answer->isTrueAnswer)
                {
                    return &answer->GetObject();
                }
            }
            return nullptr;
        }
        if (auto* question = step.GetComponent<WrongRight>())
        {
            engine::Object* buttons = question->m_btnObjs.Get();
            for (size_t b = 0; buttons != nullptr && b < buttons->ChildCount(); ++b)
            {
                auto* answer = buttons->Child(b).GetComponent<AnswerBtns>();
                if (answer != nullptr && answer->isCorrect)
                {
                    return &buttons->Child(b);
                }
            }
            return nullptr;
        }
        return step.FindChild("Next");
    }

    // Why Play stopped; empty when it did not.
    const std::string& Failure() const { return m_failure; }

private:
    engine::testing::TestWorld& m_world;
    std::string m_failure;
};

} // namespace vr_test
