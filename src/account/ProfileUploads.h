#pragma once

#include "core/Profile.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

// The "progressUpdateAdd" uploads that follow a sign-in, on an object of their own that survives
// scene loads: the login scene changes 0.3 s after the last upload starts, and a confirmation that
// arrives later must still count.
//
//   ProfileUploads::Instance().Upload(profile, LocalCopy::Kept);
//
// A profile that the sign-in took from the local store keeps its local keys until the server has
// confirmed its upload ("errcode" 0); any failure, before or after the scene change, a refusal or
// a reply that cannot be read, leaves them for the next sign-in, which sends the profile again.
// The server writes an upload into its slot whether the slot is free or not, so a profile sent
// twice (its confirmation lost on the way back) is still stored once. Main thread only.
class ProfileUploads : public engine::Component
{
public:
    // Whether the uploaded profile also lives in the local store, waiting for its confirmation.
    enum class LocalCopy
    {
        None,
        Kept,
    };

    // The one instance, made on first use.
    static ProfileUploads& Instance();
    // Starts one upload; returns at once.
    void Upload(Profile profile, LocalCopy copy);
    // Uploads started and not yet answered.
    int InFlight() const { return m_inFlight; }

protected:
    void Awake() override;

private:
    engine::Routine<> Send(Profile profile, LocalCopy copy);

    int m_inFlight { 0 };
    static inline engine::Ref<ProfileUploads> s_instance;
};
