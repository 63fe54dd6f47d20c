#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/FramePictures.h"
#include "platform/tracking/ViewSynthesis.h"

#include <algorithm>
#include <opencv2/videoio.hpp>
#include <system_error>

namespace engine {

namespace {

// A webcam or a video file through OpenCV's capture.
class CaptureCamera final : public CameraSource
{
public:
    CaptureCamera(std::unique_ptr<cv::VideoCapture> capture, std::string description, bool rewinds)
        : m_capture(std::move(capture)), m_description(std::move(description)), m_rewinds(rewinds)
    {}

    std::string Describe() const override { return m_description; }

    Result<CameraFrame> Read(double nowSeconds) override
    {
        cv::Mat frame;
        bool read = false;
        try
        {
            read = m_capture->read(frame) && !frame.empty();
            if (!read && m_rewinds)
            {
                // A video file plays round and round: a lesson outlasts any clip.
                m_capture->set(cv::CAP_PROP_POS_FRAMES, 0);
                read = m_capture->read(frame) && !frame.empty();
            }
        }
        catch (const cv::Exception& error)
        {
            return Result<CameraFrame>::Fail(error.what());
        }
        if (!read)
        {
            return Result<CameraFrame>::Fail("no picture came");
        }
        if (frame.type() != CV_8UC3)
        {
            return Result<CameraFrame>::Fail("pictures of an unexpected kind");
        }
        auto texture = std::make_shared<Texture>();
        texture->name = m_description;
        texture->width = frame.cols;
        texture->height = frame.rows;
        tracking::ToRgba(frame, texture->pixels);
        return Result<CameraFrame>::Ok(CameraFrame { std::move(texture), nowSeconds });
    }

private:
    std::unique_ptr<cv::VideoCapture> m_capture;
    std::string m_description;
    bool m_rewinds;
};

class ImageFolderCamera final : public CameraSource
{
public:
    ImageFolderCamera(std::filesystem::path folder, std::vector<std::filesystem::path> files)
        : m_folder(std::move(folder)), m_files(std::move(files))
    {}

    std::string Describe() const override { return "image folder " + m_folder.string(); }

    Result<CameraFrame> Read(double nowSeconds) override
    {
        const std::filesystem::path& file = m_files[m_next++ % m_files.size()];
        auto picture = ReadFramePicture(file);
        if (!picture)
        {
            return Result<CameraFrame>::Fail(picture.Error());
        }
        return Result<CameraFrame>::Ok(
            CameraFrame { std::make_shared<Texture>(std::move(picture).Value()), nowSeconds });
    }

private:
    std::filesystem::path m_folder;
    std::vector<std::filesystem::path> m_files;
    size_t m_next { 0 };
};

} // namespace

Result<std::shared_ptr<CameraSource>> OpenWebcam(int index)
{
    using Opened = Result<std::shared_ptr<CameraSource>>;
    auto capture = std::make_unique<cv::VideoCapture>();
    try
    {
        if (!capture->open(index) || !capture->isOpened())
        {
            return Opened::Fail("no webcam " + std::to_string(index));
        }
        capture->set(cv::CAP_PROP_FRAME_WIDTH, 640);
        capture->set(cv::CAP_PROP_FRAME_HEIGHT, 480);
    }
    catch (const cv::Exception& error)
    {
        return Opened::Fail("webcam " + std::to_string(index) + ": " + error.what());
    }
    return Opened::Ok(
        std::make_shared<CaptureCamera>(std::move(capture), "webcam " + std::to_string(index), false));
}

Result<std::shared_ptr<CameraSource>> OpenVideoFile(const std::filesystem::path& file)
{
    using Opened = Result<std::shared_ptr<CameraSource>>;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
    {
        return Opened::Fail("no video file " + file.string());
    }
    auto capture = std::make_unique<cv::VideoCapture>();
    try
    {
        if (!capture->open(file.string()) || !capture->isOpened())
        {
            return Opened::Fail("cannot play the video file " + file.string());
        }
    }
    catch (const cv::Exception& failure)
    {
        return Opened::Fail("video file " + file.string() + ": " + failure.what());
    }
    return Opened::Ok(
        std::make_shared<CaptureCamera>(std::move(capture), "video file " + file.string(), true));
}

Result<std::shared_ptr<CameraSource>> OpenImageFolder(const std::filesystem::path& folder)
{
    using Opened = Result<std::shared_ptr<CameraSource>>;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (it->is_regular_file(error) &&
            (extension == ".png" || extension == ".jpg" || extension == ".jpeg"))
        {
            files.push_back(it->path());
        }
    }
    if (files.empty())
    {
        return Opened::Fail("no pictures in the folder " + folder.string());
    }
    std::sort(files.begin(), files.end());
    return Opened::Ok(std::make_shared<ImageFolderCamera>(folder, std::move(files)));
}

} // namespace engine
