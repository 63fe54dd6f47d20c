#pragma once

#include "localisation/LanguageCtrl.h"

// The classic login scene's skip button and quit key. A label binder that fills nothing: the
// language broadcast changes nothing on it.
class LoginCS : public LanguageCtrl
{
public:
    // Bound to the skip button: marks the sign-in as skipped and, 2 s later, changes scene by the
    // expansion-file check.
    void SkipLogin();

protected:
    // Escape quits at once, whatever routine is waiting.
    void Update() override;

private:
    engine::Routine<> SkipAfterDelay();
};
