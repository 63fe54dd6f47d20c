#pragma once

#include "platform/runtime/Result.h"

namespace engine {

class Runtime;

// Opens the facilities every scene relies on, in the runtime's data folder, and registers them
// with the runtime: the preference store ("preferences.db"), the credential storage
// ("credentials.sealed" and its key file), form requests (trusting the options' extra CA file),
// XR management and stereo, the audio mixer (silent when the options say so), the target tracker
// (with the scripted backend until a camera is chosen), and the resource store, the virtual camera
// over its "Book" folder and the shipped files when the runtime's options name their folders. A
// store that cannot be opened is an error the caller reports; the others cannot fail.
//
//   engine::Runtime runtime(options);
//   if (engine::Status installed = engine::InstallStandardFacilities(runtime); !installed)
//   {
//       engine::Log::Error("Cannot start: " + installed.Error());
//       return 1;
//   }
//   auto* prefs = runtime.GetFacility<engine::PreferenceStore>();
Status InstallStandardFacilities(Runtime& runtime);

} // namespace engine
