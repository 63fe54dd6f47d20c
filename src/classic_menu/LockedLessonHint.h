#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <optional>
#include <string>

// The answer to a tap on a locked lesson of the lesson maps: its lock shakes, and a bubble below it
// says which lesson to finish first ("Finish The Pirate Family - Lesson 2 first!"), for kSeconds:
// the child's next lesson of the theme. A swipe that starts on a lock still moves the chapters:
// only a tap shows the hint.
class LockedLessonHint : public LanguageCtrl
{
public:
    static constexpr double kSeconds = 2.5;
    static constexpr double kShakeSeconds = 0.5;

    // The lesson whose end opens `code`: the one before it in its chapter, or the previous
    // chapter's last one; none for the first lesson of a theme.
    static std::optional<int> OpenedBy(int code);
    // What the hint names for `code`: the selected profile's next lesson of that theme when it comes
    // before `code`, else OpenedBy.
    static std::optional<int> PlayNext(int code);
    // Shakes `lock` and shows the hint for lesson `code` beside it.
    void Show(int code, engine::RectTransform& lock);
    bool IsShown() const;
    // The hint's text for `code` in the interface language.
    static std::string HintFor(int code);
    void LangSelect() override;

    // The bubble (a sibling of the locks) and its text.
    engine::Ref<engine::RectTransform> bubble;
    // How far from the middle of the chapter the bubble's middle may go, so that it stays whole.
    float bubbleRoomX { 0 };
    engine::Ref<engine::Label> text;

protected:
    void Update() override;

private:
    void StopShake();

    engine::Ref<engine::RectTransform> m_lock;
    engine::Vector2 m_lockRest;
    int m_code { 0 };
    double m_since { -1 };
};
