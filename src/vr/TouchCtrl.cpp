/*
 * Reports a press as one info log entry.
 */
#include "vr/TouchCtrl.h"

#include "platform/runtime/Log.h"

void TouchCtrl::OnClickBtn()
{
    engine::Log::Info("Onclick");
}
