#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

// The tutorial's pointing hand, a picture on the screen's canvas, kept with its fingertip on a 3D
// object as the main camera sees it: the right answer of the tutorial's quiz, wherever the
// shuffle put it and however the book is held. Stays where it was while the object is hidden.
//
//   hand.AddComponent<TutorialHand>().target = rightAnswer.SelfRef();
class TutorialHand : public engine::Component
{
public:
    engine::Ref<engine::Object> target;
    // The fingertip within the picture, from its centre, in canvas units (y up): the hand picture
    // points up with its finger a little left of the middle.
    engine::Vector2 fingertip { -14, 51 };

protected:
    void LateUpdate() override;
};
