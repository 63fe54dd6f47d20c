#include "platform/tracking/FramePictures.h"

#include "platform/tracking/ViewSynthesis.h"

#include <opencv2/imgcodecs.hpp>

namespace engine {

Status WriteFramePicture(const Texture& frame, const std::filesystem::path& file)
{
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != size_t(frame.width) * frame.height * 4)
    {
        return Status::Fail("not a picture: " + file.string());
    }
    cv::Mat bgr = tracking::FromRgba(frame.pixels.data(), frame.width, frame.height);
    try
    {
        if (!cv::imwrite(file.string(), bgr))
        {
            return Status::Fail("cannot write " + file.string());
        }
    }
    catch (const cv::Exception& error)
    {
        return Status::Fail("cannot write " + file.string() + ": " + error.what());
    }
    return Status::Ok();
}

Result<Texture> ReadFramePicture(const std::filesystem::path& file)
{
    std::error_code error;
    cv::Mat bgr;
    if (std::filesystem::is_regular_file(file, error))
    {
        bgr = cv::imread(file.string(), cv::IMREAD_COLOR);
    }
    if (bgr.empty())
    {
        return Result<Texture>::Fail("cannot read the picture " + file.string());
    }
    Texture texture;
    texture.name = file.stem().string();
    texture.width = bgr.cols;
    texture.height = bgr.rows;
    tracking::ToRgba(bgr, texture.pixels);
    return Result<Texture>::Ok(std::move(texture));
}

} // namespace engine
