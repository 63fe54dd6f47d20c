/*
 * Turns a picture into the text of a QR code. The RGBA buffer is checked against its stated size,
 * reduced to grey and scanned by zbar; a file joins the same path once it is loaded. An undersized
 * buffer, an unreadable file and a picture without a code all give the same empty result.
 */
#include "platform/tracking/QrCodeReader.h"

#include "platform/tracking/FramePictures.h"
#include "platform/tracking/ViewSynthesis.h"

#include <opencv2/imgproc.hpp>
#include <vector>
#include <zbar.h>

namespace engine {

namespace {

// zbar reads the grey pixels in place; the Mat stays alive for the whole scan.
std::optional<std::string> DecodeWithZbar(const cv::Mat& grey)
{
    // The scanner is told width and height but no row stride, so the rows must lie back to back.
    cv::Mat packed = grey.isContinuous() ? grey : grey.clone();
    zbar::ImageScanner scanner;
    // ZBAR_NONE addresses all symbologies, so this must come before QR codes are switched on.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::Image image(static_cast<unsigned>(packed.cols), static_cast<unsigned>(packed.rows), "Y800",
                      packed.data, packed.total());
    if (scanner.scan(image) <= 0)
    {
        return std::nullopt;
    }
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
    {
        if (symbol->get_type() == zbar::ZBAR_QRCODE && !symbol->get_data().empty())
        {
            return symbol->get_data();
        }
    }
    return std::nullopt;
}

std::optional<std::string> Decode(const cv::Mat& grey)
{
    if (grey.empty())
    {
        return std::nullopt;
    }
    return DecodeWithZbar(grey);
}

} // namespace

std::optional<std::string> ReadQrCode(const Texture& picture)
{
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
    {
        return std::nullopt;
    }
    return Decode(tracking::GreyFromRgba(picture));
}

std::optional<std::string> ReadQrCodeFile(const std::filesystem::path& file)
{
    Result<Texture> picture = ReadFramePicture(file);
    return picture ? ReadQrCode(picture.Value()) : std::nullopt;
}

} // namespace engine
