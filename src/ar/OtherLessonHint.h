#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Label;
} // namespace engine

// A page of another lesson of the chapter, shown to the camera instead of one of this lesson's:
// a banner says which lesson it belongs to, with the page's own picture, for a few seconds or
// until a page of this lesson is found. The lesson goes on as it was; the tracker's slow search
// of the chapter's other pages reports the page.
//
//   auto& hint = holder.AddComponent<OtherLessonHint>();
//   hint.describe = [](const std::string& page) { return "This page is from Lesson 2"; };
class OtherLessonHint : public engine::Component
{
public:
    static constexpr float kSeconds = 5;

    // The page the banner shows now ("2/5", named from the chapter's folder); empty when hidden.
    const std::string& ShownPage() const { return m_page; }

    // What the banner says of a page of the chapter; empty for one it cannot place (no banner).
    std::function<std::string(const std::string& page)> describe;
    // The resource folder the pages' pictures lie in ("Book/Pirate/Family").
    std::string pictureFolder;
    engine::Ref<engine::Object> banner;
    engine::Ref<engine::Label> text;
    engine::Ref<engine::Image> picture;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(const std::string& page);
    void Hide();

    engine::Subscription m_link;
    std::string m_page;
    float m_left { 0 };
};
