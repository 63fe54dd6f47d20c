#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

// Turns screen touches into button presses on the quiz page that is in view: a ray from the main
// camera through the touch point; a hit on an object tagged "...Button..." that belongs to the
// active page goes to that page's RightWrongEvent, else its QuizzPage. The mouse's primary
// button counts as a touch where there is no touch screen.
//
//   detector found a quiz page: TouchController::Instance()->activePage = page.SelfRef();
class TouchController : public engine::Component
{
public:
    // The scene's dispatcher; an object "TouchController" with one is created when there is none.
    static TouchController* Instance();

    static inline engine::Ref<TouchController> _instance;
    // The button object the last touch hit.
    engine::Ref<engine::Object> activeBtn;
    // The page object whose buttons a touch may press; set and cleared by the detectors.
    engine::Ref<engine::Object> activePage;

protected:
    void Awake() override;
    void Update() override;
    // Gives up being the instance and forgets the button and the page (they stay in the scene).
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void Forget();
};
