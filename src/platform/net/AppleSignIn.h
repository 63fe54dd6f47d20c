#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The Sign in with Apple service. Results, the revoked-credentials call included, are delivered
// from inside Update, which the start scene calls once per frame, so they arrive on the main
// thread.
class AppleSignInService
{
public:
    struct Credential
    {
        std::string userId;
        std::string email;
        std::string familyName;
    };

    virtual ~AppleSignInService() = default;
    virtual void SetCredentialsRevokedHandler(std::function<void(const std::string&)> handler) = 0;
    // Asks for a sign-in; exactly one of the callbacks runs, from a later Update.
    virtual void LoginWithAppleId(std::function<void(const Credential&)> success,
                                  std::function<void(const std::string& error)> failure) = 0;
    virtual void Update() = 0;
};

// How the app learns whether the platform offers the service and gets one. This platform has
// none; tests install a factory that makes a scripted service.
class AppleSignInPlatform
{
public:
    static bool IsCurrentPlatformSupported();
    // Null where the platform is not supported.
    static std::shared_ptr<AppleSignInService> CreateService();
    // Replaces the platform's answer; an empty function restores it.
    static void SetFactoryForTesting(std::function<std::shared_ptr<AppleSignInService>()> factory);
};

} // namespace engine
