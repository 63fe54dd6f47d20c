#pragma once

namespace engine {
class Object;
}

// Ends an AR lesson from one of its pages (the last page found, or its quiz answered): the
// finished lesson is recorded for the scene's theme and the menu opens, through the scene's
// UnlockLesson. The page's own UnlockLesson is used when it has one, else the scene's first;
// without any, an error line says that the lesson cannot end.
void EndLesson(engine::Object& page);
