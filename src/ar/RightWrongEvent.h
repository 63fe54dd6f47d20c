#pragma once

#include "ar/QuizQuestion.h"

// A yes-or-no question on a quiz page: "Button0" answers true, "Button1" false, and the answer is
// right when it equals `correctAnswer`. A touch lights the button and fills its progress
// indicator; after the hold (0.3 s unless the scene sets another) the answer is judged. Answering
// the last page (play-list index 13) ends the lesson; the automatic answer never does.
//
//   auto& question = page.AddComponent<RightWrongEvent>();
//   question.correctAnswer = true;                     // "yes" is right
//   question.ObjQuestion = asked; question.ObjSuccess = answered;
class RightWrongEvent : public QuizQuestion
{
public:
    RightWrongEvent() : QuizQuestion(0.3f) {}

    // Logs the number of children, shows them with the fireworks hidden, plays the page audio
    // unless audio is playing, and opens the question.
    void ShowQuestion() override;
    // Closes the question (children hidden only if it was open) and turns the lights off.
    void HideQuestion() override;
    // Back to unanswered: fireworks and success visual hidden, question visual shown.
    void Reset() override;
    // The group of the place's button, which holds its "yes" or "no".
    engine::Object* AnswerAt(int place) const override;

    // True when "Button0" is the right answer.
    bool correctAnswer { true };
    // True when "Button0" was touched.
    bool buttonAnswer { false };
    engine::Ref<engine::Object> ObjQuestion;
    engine::Ref<engine::Object> ObjSuccess;

protected:
    void Start() override;
    // Takes the answer and starts filling the place's progress indicator.
    void OnHoldStarted() override;
    void Judge() override { Answer(); }
    void AutoAnswer() override;

private:
    void Answer();
};
