#pragma once

#include "ar/QuizQuestion.h"
#include "ar/TutorialSceneManager.h"
#include "platform/runtime/Math.h"

#include <string>
#include <vector>

// A choice among named answer objects on a quiz page: the answers swap among the places the scene
// gave them each time the question is shown, the child touches the button of a place, and after
// the hold the answer at that place is judged against `stAnimalName`. Answering the last page
// (play-list index 13) ends the lesson; the automatic answer of stereo mode never does.
//
//   auto& quiz = page.AddComponent<QuizzPage>();
//   quiz.GroupObj_List = { father, mother };          // named "Father", "Mother"
//   quiz.QuestionObj_List = { fatherAsked, motherAsked };
//   quiz.SuccessObj_List = { fatherRight, motherRight };
//   quiz.stAnimalName = "Father";
//   detector found page "3": quiz.m_index = 5; quiz.ShowQuestion();
class QuizzPage : public QuizQuestion
{
public:
    QuizzPage() : QuizQuestion(0.5f) {}

    // Shuffles (unless an arrow page), shows the page's children with the fireworks hidden, opens
    // the question and plays the page audio unless audio is playing.
    void ShowQuestion() override;
    // Closes the question; the children are hidden only if it was open.
    void HideQuestion() override;
    // Every question visual shown, every success visual hidden.
    void Init();
    // The answer object whose name the place holds now (the places change at each showing).
    engine::Object* AnswerAt(int place) const override;
    // Back to unanswered: fireworks hidden, question visuals back, lights off.
    void Reset() override;
    // The tutorial's last overlay ("well done") goes 2 s later.
    engine::Routine<> DisableTutorial_5(engine::Ref<TutorialSceneManager> tutorialSceneManager);

    // The answers keep their places.
    bool isArrowPage { false };
    std::vector<engine::Ref<engine::Object>> GroupObj_List;
    std::vector<engine::Ref<engine::Object>> QuestionObj_List;
    std::vector<engine::Ref<engine::Object>> SuccessObj_List;
    std::string stAnimalName;
    // Answer names in the order of the places. Sized to the answer objects when the scene starts.
    std::vector<std::string> stName_List { 3 };
    // The places: the answer objects' local positions as the scene laid them out.
    std::vector<engine::Vector3> pos_List;

protected:
    void Awake() override;
    void Start() override;
    void Judge() override { SelectOption(); }
    void AutoAnswer() override;

private:
    void SelectOption();
    void ShuffleAndPlace();
    // Question visual hidden and success visual shown for the answer object of that name.
    void ShowAnswered(const std::string& name);
    static void SetShown(const std::vector<engine::Ref<engine::Object>>& list, size_t index, bool shown);
};
