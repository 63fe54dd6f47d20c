/*
 * Encodes the text with OpenCV's QR encoder, frames it in white and scales it up into an RGBA
 * texture; a failed encoding gives a texture without pixels.
 */
#include "platform/testing/QrCodes.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace engine::testing {

Texture MakeQrCode(const std::string& text, int modulePixels)
{
    cv::Mat modules;
    cv::QRCodeEncoder::create()->encode(text, modules);
    Texture picture;
    picture.name = "qr";
    if (modules.empty())
    {
        return picture;
    }
    constexpr int kQuietModules = 4;
    cv::Mat framed;
    // Framing before scaling lets the margin grow with the modules: a matrix 21 wide becomes 29,
    // then 232 pixels at 8 per module.
    cv::copyMakeBorder(modules, framed, kQuietModules, kQuietModules, kQuietModules, kQuietModules,
                       cv::BORDER_CONSTANT, cv::Scalar(255));
    cv::Mat large;
    // Nearest-neighbour keeps module edges hard; a smoothing filter would blend greys into them.
    cv::resize(framed, large, cv::Size(), modulePixels, modulePixels, cv::INTER_NEAREST);
    cv::Mat rgba;
    cv::cvtColor(large, rgba, cv::COLOR_GRAY2RGBA);
    picture.width = rgba.cols;
    picture.height = rgba.rows;
    picture.pixels.assign(rgba.data, rgba.data + rgba.total() * rgba.elemSize());
    return picture;
}

} // namespace engine::testing
