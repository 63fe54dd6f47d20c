// The camera-capture module: webcams and video files through OpenCV's capture, behind the plain
// interface of CaptureModuleApi.h. Built as its own shared object; see there why.
#include "platform/tracking/capture/CaptureModuleApi.h"

#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>
#include <vector>

namespace {

struct Capture
{
    cv::VideoCapture video;
    cv::Mat frame;
    std::vector<unsigned char> rgba;
};

void Tell(char* error, size_t errorBytes, const std::string& message)
{
    if (error != nullptr && errorBytes > 0)
    {
        std::snprintf(error, errorBytes, "%s", message.c_str());
    }
}

// Nothing may leave the module as an exception: the engine's side is plain C.
template <typename Step> bool Guarded(char* error, size_t errorBytes, Step step)
{
    try
    {
        return step();
    }
    catch (const std::exception& failure)
    {
        Tell(error, errorBytes, failure.what());
    }
    catch (...)
    {
        Tell(error, errorBytes, "an unknown failure in the capture library");
    }
    return false;
}

// Whether frames of this size may be taken; otherwise `error` says why.
bool WithinCap(double width, double height, char* error, size_t errorBytes)
{
    if (width >= 0 && height >= 0 && width * height <= double(SG_CAPTURE_MAX_PIXELS))
    {
        return true;
    }
    Tell(error, errorBytes,
         "frames of " + std::to_string(long(width)) + " x " + std::to_string(long(height)) +
             " pixels, over the cap of " + std::to_string(SG_CAPTURE_MAX_PIXELS));
    return false;
}

// The size the capture says its frames have, checked once it is open and before any is read.
bool AnnouncedWithinCap(cv::VideoCapture& video, char* error, size_t errorBytes)
{
    return WithinCap(video.get(cv::CAP_PROP_FRAME_WIDTH), video.get(cv::CAP_PROP_FRAME_HEIGHT), error,
                     errorBytes);
}

bool OpenEither(cv::VideoCapture& video, const char* path, std::initializer_list<int> backends)
{
    for (int backend : backends)
    {
        if (video.open(path, backend) && video.isOpened())
        {
            return true;
        }
    }
    return false;
}

void* OpenWebcam(int index, int width, int height, char* error, size_t errorBytes)
{
    auto capture = std::make_unique<Capture>();
    const bool opened = Guarded(error, errorBytes, [&] {
        // The device node was there (the engine checks before loading the module): Video4Linux
        // only, rather than every backend the library knows in turn.
        if (!capture->video.open(index, cv::CAP_V4L2) || !capture->video.isOpened())
        {
            Tell(error, errorBytes, "no webcam " + std::to_string(index));
            return false;
        }
        capture->video.set(cv::CAP_PROP_FRAME_WIDTH, width);
        capture->video.set(cv::CAP_PROP_FRAME_HEIGHT, height);
        return AnnouncedWithinCap(capture->video, error, errorBytes);
    });
    return opened ? capture.release() : nullptr;
}

void* OpenFile(const char* path, char* error, size_t errorBytes)
{
    auto capture = std::make_unique<Capture>();
    const bool opened = Guarded(error, errorBytes, [&] {
        // A video file through FFmpeg, else a numbered picture sequence ("frame%02d.png"); the
        // library's other backends are cameras and streaming frameworks, slow to wake and no help
        // with a file.
        if (path == nullptr || !OpenEither(capture->video, path, { cv::CAP_FFMPEG, cv::CAP_IMAGES }))
        {
            Tell(error, errorBytes, "cannot play the video file " + std::string(path != nullptr ? path : ""));
            return false;
        }
        return AnnouncedWithinCap(capture->video, error, errorBytes);
    });
    return opened ? capture.release() : nullptr;
}

int Read(void* opened, int rewind, SgCaptureFrame* frame, char* error, size_t errorBytes)
{
    auto* capture = static_cast<Capture*>(opened);
    if (capture == nullptr || frame == nullptr)
    {
        Tell(error, errorBytes, "no capture");
        return 0;
    }
    const bool read = Guarded(error, errorBytes, [&] {
        bool got = capture->video.read(capture->frame) && !capture->frame.empty();
        if (!got && rewind != 0)
        {
            // A video file plays round and round: a lesson outlasts any clip.
            capture->video.set(cv::CAP_PROP_POS_FRAMES, 0);
            got = capture->video.read(capture->frame) && !capture->frame.empty();
        }
        if (!got)
        {
            Tell(error, errorBytes, "no picture came");
            return false;
        }
        if (capture->frame.type() != CV_8UC3)
        {
            Tell(error, errorBytes, "pictures of an unexpected kind");
            return false;
        }
        // A stream may change its size on the way (each motion-JPEG frame has its own header).
        if (!WithinCap(capture->frame.cols, capture->frame.rows, error, errorBytes))
        {
            return false;
        }
        capture->rgba.resize(capture->frame.total() * 4);
        cv::Mat rgba(capture->frame.rows, capture->frame.cols, CV_8UC4, capture->rgba.data());
        cv::cvtColor(capture->frame, rgba, cv::COLOR_BGR2RGBA);
        frame->rgba = capture->rgba.data();
        frame->bytes = capture->rgba.size();
        frame->width = capture->frame.cols;
        frame->height = capture->frame.rows;
        return true;
    });
    return read ? 1 : 0;
}

void Close(void* capture)
{
    delete static_cast<Capture*>(capture);
}

constexpr SgCaptureApi kApi { SG_CAPTURE_API_VERSION, OpenWebcam, OpenFile, Read, Close };

} // namespace

extern "C" __attribute__((visibility("default"))) const SgCaptureApi* sg_capture_api()
{
    return &kApi;
}
