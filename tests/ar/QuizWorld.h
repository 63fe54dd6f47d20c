#pragma once

#include "ar/ARSwitch.h"
#include "ar/Fireworks.h"
#include "ar/QuizzPage.h"
#include "ar/RightWrongEvent.h"
#include "ar/TouchController.h"
#include "ar/UnlockLesson.h"
#include "content/AudioManager.h"
#include "core/GB.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/BoxRenderer.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/scene3d/ProgressIndicator.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/testing/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace ar_test {

// One button place of a quiz page: its group at `x`, the tagged button, the light beside it and
// the progress ring.
struct Place
{
    engine::Object* group { nullptr };
    engine::Object* button { nullptr };
    engine::Light* light { nullptr };
    engine::Object* progress { nullptr };
};

// A quiz page as a lesson scene lays one out, under a root target object: two answers ("Father"
// left, "Mother" right) each with a question and a success visual, two button places below them,
// the fireworks (hidden). With `yesNo` the page asks a RightWrongEvent instead, whose question and
// success visuals are "Asked" and "Answered".
struct QuizPage
{
    engine::Object* root { nullptr };
    QuizzPage* quiz { nullptr };
    RightWrongEvent* question { nullptr };
    engine::Object* answers[2] {};
    engine::Object* asked[2] {};
    engine::Object* right[2] {};
    Place places[2];
    engine::Object* fireworks { nullptr };

    QuizQuestion& Question() { return quiz != nullptr ? static_cast<QuizQuestion&>(*quiz) : *question; }
};

// Pictures for a quiz page's answers and for the star behind a right one, in place of plain
// boxes (for screenshots); the page works the same either way.
struct QuizLooks
{
    std::shared_ptr<const engine::Texture> answers[2];
    std::shared_ptr<const engine::Texture> right;
    // On each button: what says "touch here".
    std::shared_ptr<const engine::Texture> button;
};

inline engine::Object& Visual(engine::Object& parent, const std::string& name, engine::Color color,
                              float size, std::shared_ptr<const engine::Texture> picture = nullptr)
{
    engine::Object& visual = parent.CreateChild(name);
    if (picture)
    {
        auto& quad = visual.AddComponent<engine::QuadRenderer>();
        quad.SetSprite(engine::Sprite::Whole(std::move(picture)));
        quad.SetSize({ size, size });
        return visual;
    }
    auto& box = visual.AddComponent<engine::BoxRenderer>();
    box.SetColor(color);
    box.SetSize({ size, size, 0.02f });
    return visual;
}

inline QuizPage BuildQuizPage(engine::Scene& scene, const std::string& name, engine::Vector3 at, bool yesNo,
                              const QuizLooks& looks = {})
{
    QuizPage page;
    page.root = &scene.CreateObject(name);
    page.root->SetLocalPosition(at);
    const char* answerNames[2] = { "Father", "Mother" };
    const engine::Color answerColors[2] = { { 0.2f, 0.4f, 0.9f, 1 }, { 0.9f, 0.3f, 0.5f, 1 } };
    for (int i = 0; i < 2; ++i)
    {
        // Pictures sit a little closer together, so that both stay in each eye's half in stereo.
        float x = (i == 0 ? -1.0f : 1.0f) * (looks.answers[i] != nullptr ? 0.25f : 0.3f);
        if (!yesNo)
        {
            engine::Object& answer = page.root->CreateChild(answerNames[i]);
            answer.SetLocalPosition({ x, 0.15f, 0 });
            page.answers[i] = &answer;
            const bool pictured = looks.answers[i] != nullptr;
            page.asked[i] = &Visual(answer, std::string(answerNames[i]) + "Asked", answerColors[i],
                                    pictured ? 0.3f : 0.2f, looks.answers[i]);
            page.right[i] = &Visual(answer, std::string(answerNames[i]) + "Right", { 1, 0.85f, 0.2f, 1 },
                                    pictured ? 0.34f : 0.24f, looks.answers[i]);
            if (pictured && looks.right)
            {
                // Behind the answer, seen from the camera in front of the page.
                Visual(*page.right[i], "Star", {}, 0.44f, looks.right).SetLocalPosition({ 0, 0, 0.01f });
            }
        }
        Place& place = page.places[i];
        place.group = &page.root->CreateChild("Place" + std::to_string(i));
        place.group->SetLocalPosition({ x, -0.2f, 0 });
        place.button = &Visual(*place.group, "Button" + std::to_string(i), { 0.3f, 0.75f, 0.4f, 1 }, 0.16f);
        if (looks.button)
        {
            Visual(*place.button, "Hand", {}, 0.13f, looks.button).SetLocalPosition({ 0, 0, -0.015f });
        }
        place.button->SetTag("Button" + std::to_string(i));
        place.button->AddComponent<engine::BoxCollider>().SetSize({ 0.16f, 0.16f, 0.02f });
        engine::Object& lamp = place.group->CreateChild("Light");
        lamp.SetLocalPosition({ 0, 0, -0.03f });
        place.light = &lamp.AddComponent<engine::Light>();
        place.light->SetEnabled(false);
        place.progress = &place.group->CreateChild("Progress");
        place.progress->SetLocalPosition({ 0, 0, -0.04f });
        place.progress->AddComponent<engine::ProgressIndicator>().SetRadius(0.1f, 0.02f);
        place.progress->AddComponent<engine::Animator>();
        place.progress->SetActive(false);
    }
    page.fireworks = &page.root->CreateChild("Fireworks");
    page.fireworks->SetLocalPosition({ 0, 0.1f, -0.1f });
    page.fireworks->AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Fireworks());
    page.fireworks->AddComponent<Fireworks>();
    page.fireworks->SetActive(false);

    QuizQuestion* question = nullptr;
    if (yesNo)
    {
        page.question = &page.root->AddComponent<RightWrongEvent>();
        page.asked[0] = &Visual(*page.root, "Asked", { 0.3f, 0.8f, 0.4f, 1 }, 0.2f);
        page.right[0] = &Visual(*page.root, "Answered", { 1, 0.85f, 0.2f, 1 }, 0.24f);
        page.asked[0]->SetLocalPosition({ 0, 0.15f, 0 });
        page.right[0]->SetLocalPosition({ 0, 0.15f, 0 });
        page.question->ObjQuestion = page.asked[0]->SelfRef();
        page.question->ObjSuccess = page.right[0]->SelfRef();
        question = page.question;
    }
    else
    {
        page.quiz = &page.root->AddComponent<QuizzPage>();
        for (int i = 0; i < 2; ++i)
        {
            page.quiz->GroupObj_List.push_back(page.answers[i]->SelfRef());
            page.quiz->QuestionObj_List.push_back(page.asked[i]->SelfRef());
            page.quiz->SuccessObj_List.push_back(page.right[i]->SelfRef());
        }
        page.quiz->stAnimalName = "Father";
        question = page.quiz;
    }
    question->Fireworks = page.fireworks->SelfRef();
    for (const Place& place : page.places)
    {
        question->ProgressBarList.push_back(place.progress->SelfRef());
    }
    // Shown by its detector when found.
    for (const auto& child : page.root->Children())
    {
        child->SetActive(false);
    }
    return page;
}

// A headless AR lesson scene "AR113" with its view mode, page-audio player, completion object
// and camera, and the quiz pages a test adds. The player plays short synthetic clips named
// "success", "fail" and "01" to "12" so that plays can be told apart.
class QuizWorld
{
public:
    explicit QuizWorld(engine::testing::TestWorldOptions options = {});
    ~QuizWorld();

    // Registers "AR113" with the pages `build` adds, and loads it; stereo mode as asked.
    void Open(bool stereo, const std::function<void(engine::Scene&)>& build);
    // What a detector does when the page is found (play-list index `index`) and lost.
    void Find(QuizPage& page, int index);
    void Lose(QuizPage& page);
    // A touch on the screen where `object` is seen, in the next frame.
    void Touch(const engine::Object& object);
    void TouchAt(engine::Vector2 point);
    // Clip names played since the last call.
    std::vector<std::string> TakePlays();

    engine::testing::TestWorld world;
    engine::Camera* camera { nullptr };
    ARSwitch* mode { nullptr };
    AudioManager* player { nullptr };

private:
    std::vector<std::shared_ptr<const engine::AudioClip>> m_clips;
    size_t m_playsSeen { 0 };
};

} // namespace ar_test
