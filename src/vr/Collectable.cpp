/*
 * Moves an object into the player over several frames and then destroys it, in a routine that
 * Collect starts.
 */
#include "vr/Collectable.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace Animations {

void Collectable::Collect()
{
    if (auto* collider = GetComponent<engine::Collider>())
    {
        collider->SetEnabled(false);
    }
    StartRoutine(Fly(collectTime));
}

engine::Routine<> Collectable::Fly(float seconds)
{
    float t = 0;
    engine::Object& self = GetObject();
    // Without a player this is false, so the loop ends and the object is removed.
    auto far = [&] {
        engine::Object* player = _player.Get();
        return player != nullptr &&
               engine::Vector3::Distance(self.WorldPosition(), player->WorldPosition()) > CollectingDistance;
    };
    while (t < seconds && far())
    {
        // Each step starts from the current position, so the shares compound: with 3 seconds, at
        // 1.5 a single frame covers half the remaining distance.
        float fraction = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
        self.SetWorldPosition(
            engine::Vector3::Lerp(self.WorldPosition(), _player->WorldPosition(), fraction));
        co_await engine::NextFrame();
        t += GetRuntime().GetTime().DeltaTime();
    }
    GetRuntime().Destroy(self);
}

} // namespace Animations
