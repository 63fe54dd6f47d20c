#pragma once

#include "ar/LessonDescription.h"
#include "platform/runtime/Object.h"

// The book on screen laid out over an AR lesson: big page buttons at the picture's sides, the
// lesson's pages in a strip along the bottom (objects "BookPage" + the page's number in the book,
// "BookPage3"), a switch for two pages side by side, a button that takes the book away, and the
// picture of how, all under "OnScreenBook" on the canvas; the virtual camera's steering on the AR
// camera; and the OnScreenBook component on the lesson's root, which shows them while the virtual
// camera is watched.
//
//   OnScreenBookControls::AddTo(lessonRoot, canvas, arCamera, lesson);
namespace OnScreenBookControls {

void AddTo(engine::Object& lessonRoot, engine::Object& canvas, engine::Object& cameraObject,
           const LessonDescription& lesson);

} // namespace OnScreenBookControls
