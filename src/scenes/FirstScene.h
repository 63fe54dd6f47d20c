#pragma once

#include <string>

namespace engine {
class Runtime;
}

// Opens the scene that the command line names in place of the start scene. A lesson scene
// ("AR113", "VR110") is opened as the menus open it: the lesson's theme, chapter and exercise are
// chosen, its content (page audio, word pictures, answer sounds) is loaded, and then the scene.
//
//   OpenFirstScene(runtime, "VR110");   // ... frames later: "VR110" with its twelve pages' audio
void OpenFirstScene(engine::Runtime& runtime, const std::string& sceneName);
