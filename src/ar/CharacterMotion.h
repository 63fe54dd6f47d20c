#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

// Moves a character's picture on the screen's canvas as the animation flags on its animator ask
// (the flags ParrotAnimationSelector sets): "Flying" and "Flying2" float it up and down, "Jumping"
// hops, "Talking" nods quickly, "Waving" sways it from side to side, "Sleeping" breathes slowly.
// Several flags add up; with none it stands still where the scene put it.
class CharacterMotion : public engine::Component
{
public:
    // The picture's offset from its place and its size factor `seconds` after it showed, for the
    // flags of the animator on this object.
    engine::Vector2 OffsetAt(double seconds) const;
    float ScaleAt(double seconds) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool Flag(const char* name) const;

    bool m_placed { false };
    engine::Vector2 m_place;
    double m_shownAt { 0 };
};
