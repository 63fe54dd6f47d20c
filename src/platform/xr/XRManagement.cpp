/*
 * Leaves initialisation to Poll, so that callers before it share one request, and lets subsystems
 * start on an active loader only.
 */
#include "platform/xr/XRManagement.h"

namespace engine {

std::shared_ptr<AsyncOperation> XRManagement::InitializeLoader()
{
    if (!m_pending)
    {
        m_pending = std::make_shared<Request>();
    }
    return m_pending;
}

void XRManagement::Poll()
{
    if (m_pending)
    {
        // Set before the request is done, so that a waiter finds the outcome already in
        // HasActiveLoader.
        m_loaderActive = m_stereoAvailable;
        m_pending->m_done = true;
        m_pending.reset();
    }
}

void XRManagement::StartSubsystems()
{
    if (m_loaderActive)
    {
        m_running = true;
    }
}

void XRManagement::StopSubsystems()
{
    m_running = false;
}

void XRManagement::DeinitializeLoader()
{
    StopSubsystems();
    m_loaderActive = false;
}

} // namespace engine
