#include "platform/net/AppleSignIn.h"

namespace engine {
namespace {

std::function<std::shared_ptr<AppleSignInService>()>& Factory()
{
    static std::function<std::shared_ptr<AppleSignInService>()> factory;
    return factory;
}

} // namespace

bool AppleSignInPlatform::IsCurrentPlatformSupported()
{
    // Only a factory installed for tests offers the service here: the desktop has no such login.
    return static_cast<bool>(Factory());
}

std::shared_ptr<AppleSignInService> AppleSignInPlatform::CreateService()
{
    return Factory() ? Factory()() : nullptr;
}

void AppleSignInPlatform::SetFactoryForTesting(std::function<std::shared_ptr<AppleSignInService>()> factory)
{
    Factory() = std::move(factory);
}

} // namespace engine
