/*
 * Shows a banner for a while when the tracker reports a page of another lesson. The tracker's
 * event leads to Show, Update counts the time down, and Hide ends it. A filled m_page means that
 * the banner is up, and Update does nothing while it is empty.
 */
#include "ar/OtherLessonHint.h"

#include "platform/media/ResourceStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

void OtherLessonHint::Awake()
{
    Hide();
    if (auto* tracker = GetRuntime().GetFacility<engine::TargetTracker>())
    {
        m_link = tracker->OnNeighbourPage().Add([this](const std::string& page) { Show(page); });
    }
}

void OtherLessonHint::Update()
{
    if (m_page.empty())
    {
        return;
    }
    auto* tracker = GetRuntime().GetFacility<engine::TargetTracker>();
    // A page of this lesson found: the child has the right book page, and the lesson answers.
    m_left -= static_cast<float>(GetRuntime().GetTime().DeltaTime());
    if (m_left <= 0 || (tracker != nullptr && !tracker->TrackedNames().empty()))
    {
        Hide();
    }
}

void OtherLessonHint::Show(const std::string& page)
{
    const std::string words = describe ? describe(page) : std::string {};
    // Without words or a place to put them the report is dropped, and a banner already up runs on
    // with its old time.
    if (words.empty() || !banner || !text)
    {
        return;
    }
    // Refilled before the check for the same page, so that repeated reports keep the banner up
    // without loading the picture again.
    m_left = kSeconds;
    if (page == m_page)
    {
        return;
    }
    engine::Log::Info("Page of another lesson shown: " + page);
    m_page = page;
    text->SetText(words);
    if (engine::Image* shown = picture.Get())
    {
        auto* store = GetRuntime().GetFacility<engine::ResourceStore>();
        std::shared_ptr<engine::Texture> texture =
            store != nullptr ? store->LoadTexture(pictureFolder + "/" + page) : nullptr;
        shown->SetSprite(texture ? engine::Sprite::Whole(texture) : engine::Sprite {});
        // Without a texture only the picture is hidden; the words still show.
        shown->GetObject().SetActive(texture != nullptr);
    }
    banner->SetActive(true);
}

void OtherLessonHint::Hide()
{
    // Forgetting the page lets the same one bring the banner up again later.
    m_page.clear();
    m_left = 0;
    if (engine::Object* shown = banner.Get())
    {
        shown->SetActive(false);
    }
}
