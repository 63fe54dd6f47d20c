#pragma once

#include "platform/runtime/Component.h"

#include <string>

// The start scene: turns XR off, sets up Sign in with Apple where the platform has it, keeps the
// screen awake, and after 3 s moves to the next scene of the build order.
class SplashManager : public engine::Component
{
public:
    // What the Sign in with Apple service calls when the user withdraws the app's permission:
    // removes the account keys ("AppleEmail" and "AppleName" stay).
    static void OnCredentialsRevoked(const std::string& text);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine<> StartFirstScene();
};
