/*
 * Plays a turning hint in two phases on one countdown, with _isLeftUsed telling which arrow the
 * current phase belongs to.
 */
#include "vr/RotatingArrow.h"

#include "platform/runtime/Runtime.h"
#include "vr/CharBase.h"

namespace {

// About the arrow's own forward axis.
void Turn(engine::Object* arrow, float degrees)
{
    if (arrow != nullptr)
    {
        arrow->SetLocalRotation(arrow->LocalTransform().localRotation *
                                engine::Quaternion::AngleAxis(degrees, engine::Vector3::Forward()));
    }
}

} // namespace

// A finished run leaves the countdown spent, so without this reset a second showing would stay
// still.
void RotatingArrow::OnEnable()
{
    _isLeftUsed = false;
    _actualTime = _timer;
    SetShown(_leftArrow, true);
    SetShown(_rigthArrow, false);
}

void RotatingArrow::Update()
{
    if (_actualTime <= 0)
    {
        return;
    }
    float frame = GetRuntime().GetTime().DeltaTime();
    _actualTime -= frame;
    if (!_isLeftUsed)
    {
        if (_actualTime > 0)
        {
            // At the default 5 degrees per second, a frame of 0.02 s turns the arrow by 0.1
            // degrees.
            Turn(_leftArrow.Get(), -_rotationSpeed * frame);
            return;
        }
        // The frame that ends a phase turns neither arrow, and the second phase gets the full
        // _timer again.
        _isLeftUsed = true;
        _actualTime = _timer;
        SetShown(_leftArrow, false);
        SetShown(_rigthArrow, true);
        return;
    }
    if (_actualTime > 0)
    {
        Turn(_rigthArrow.Get(), _rotationSpeed * frame);
        return;
    }
    GetObject().SetActive(false);
}
