/*
 * Copies the tracker's newest camera picture to the `BackgroundImage` on the same object, at most
 * once per picture revision. With outlines on and pages tracked, the picture is first copied and
 * each page's quad and name are drawn into the copy. Otherwise the tracker's own texture is shown
 * without copying.
 */
#include "platform/tracking/CameraBackground.h"

#include "platform/runtime/Runtime.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/ViewSynthesis.h"

#include <opencv2/imgproc.hpp>

namespace engine {

void CameraBackground::LateUpdate()
{
    auto* tracker = GetRuntime().GetFacility<TargetTracker>();
    auto* background = GetComponent<BackgroundImage>();
    if (tracker == nullptr || background == nullptr || !tracker->CameraImage() ||
        tracker->CameraImageRevision() == m_revision)
    {
        return;
    }
    m_revision = tracker->CameraImageRevision();
    std::shared_ptr<const Texture> frame = tracker->CameraImage();
    std::vector<std::string> found = tracker->TrackedNames();
    if (!m_outlines || found.empty())
    {
        background->SetTexture(frame);
        return;
    }
    // The tracker's picture is shared and const, so the marks go into a copy. `rgba` is only a
    // view of the copy's pixels: drawing changes `marked` directly, and its pixel buffer must not
    // be resized meanwhile.
    auto marked = std::make_shared<Texture>(*frame);
    cv::Mat rgba(marked->height, marked->width, CV_8UC4, marked->pixels.data());
    const cv::Scalar green(40, 230, 60, 255);
    for (const std::string& name : found)
    {
        const TargetPose* pose = tracker->PoseOf(name);
        if (pose == nullptr)
        {
            continue;
        }
        std::vector<cv::Point> quad;
        for (const Vector2& corner : pose->corners)
        {
            quad.emplace_back(int(corner.x), int(corner.y));
        }
        cv::polylines(rgba, quad, true, green, 3, cv::LINE_AA);
        for (const cv::Point& corner : quad)
        {
            cv::circle(rgba, corner, 6, green, cv::FILLED, cv::LINE_AA);
        }
        cv::Point centre = (quad[0] + quad[1] + quad[2] + quad[3]) / 4;
        std::string label = "page " + name;
        int baseline = 0;
        cv::Size size = cv::getTextSize(label, cv::FONT_HERSHEY_SIMPLEX, 1.0, 2, &baseline);
        // `putText` starts at the left end of the baseline. A 200x20 label centred on (320, 240)
        // starts at (220, 250), and its white box spans (214, 258) to (426, 222).
        cv::Point at(centre.x - size.width / 2, centre.y + size.height / 2);
        cv::rectangle(rgba, at + cv::Point(-6, 8), at + cv::Point(size.width + 6, -size.height - 8),
                      cv::Scalar(255, 255, 255, 255), cv::FILLED);
        cv::putText(rgba, label, at, cv::FONT_HERSHEY_SIMPLEX, 1.0, cv::Scalar(20, 110, 30, 255), 2,
                    cv::LINE_AA);
    }
    background->SetTexture(marked);
}

} // namespace engine
