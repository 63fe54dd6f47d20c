/*
 * Moves four-byte-per-pixel frames to and from disk, with the file name's extension alone choosing
 * the codec: JPEG for .jpg and .jpeg, PNG for anything else. Both public functions pass failures
 * back as results whose message names the file, while the two OpenCV helpers at the end report
 * none: one gives an empty matrix, the other leaves its frame as it was. No state is shared
 * between calls.
 */
#include "platform/tracking/FramePictures.h"

#include "platform/media/JpegCodec.h"
#include "platform/media/PngDecoder.h"
#include "platform/tracking/ViewSynthesis.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

namespace engine {
namespace {

std::string LowerExtension(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold in a non-ASCII name. "shot.JPG" gives ".jpg".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool IsJpeg(const std::filesystem::path& file)
{
    const std::string extension = LowerExtension(file);
    return extension == ".jpg" || extension == ".jpeg";
}

// A picture file's bytes; larger than any camera picture the cap lets through is refused unread.
constexpr std::uintmax_t kMaxPictureFileBytes = std::uintmax_t { 64 } << 20;

Result<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file)
{
    using Read = Result<std::vector<uint8_t>>;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size is checked before the buffer is allocated, so a huge file costs no memory. A file
    // of exactly 67,108,864 bytes still passes.
    if (error || size > kMaxPictureFileBytes)
    {
        return Read::Fail("cannot read the file");
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that shrank after its size was taken fails here, since read() must deliver the full
    // count.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        return Read::Fail("cannot read the file");
    }
    return Read::Ok(std::move(bytes));
}

// JPEG pictures (camera shots kept for tests and tools) and PNG through the engine's own
// decoders, with their size caps.
Result<Texture> ReadJpeg(const std::filesystem::path& file)
{
    auto bytes = ReadBytes(file);
    if (!bytes)
    {
        return bytes.Propagate();
    }
    auto decoded = DecodeJpeg(bytes.Value(), JpegLayout::Rgba);
    if (!decoded)
    {
        return decoded.Propagate();
    }
    Texture texture;
    texture.width = decoded.Value().width;
    texture.height = decoded.Value().height;
    texture.pixels = std::move(decoded).Value().pixels;
    return Result<Texture>::Ok(std::move(texture));
}

Status WriteJpeg(const Texture& frame, const std::filesystem::path& file)
{
    // Encoding comes before the file is opened: opening truncates, so a failed encode leaves an
    // existing picture intact.
    auto encoded = EncodeJpeg(frame.pixels.data(), frame.width, frame.height, size_t(frame.width) * 4,
                              JpegLayout::Rgba, 95);
    if (!encoded)
    {
        return encoded.Propagate();
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.Value().data()),
              static_cast<std::streamsize>(encoded.Value().size()));
    // Stream errors stick, so this one test after the flush also catches a failed open or write.
    return out.flush() ? Status::Ok() : Status::Fail("cannot write the file");
}

} // namespace

Status WriteFramePicture(const Texture& frame, const std::filesystem::path& file)
{
    // The encoder gets a bare pointer and trusts the dimensions, so the buffer must match them
    // exactly: 640 x 480 needs 1,228,800 bytes.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != size_t(frame.width) * frame.height * 4)
    {
        return Status::Fail("not a picture: " + file.string());
    }
    if (IsJpeg(file))
    {
        Status written = WriteJpeg(frame, file);
        return written ? written : Status::Fail("cannot write " + file.string() + ": " + written.Error());
    }
    Status written = WritePngFile(frame, file);
    if (!written)
    {
        return Status::Fail("cannot write " + file.string() + ": " + written.Error());
    }
    return Status::Ok();
}

Result<Texture> ReadFramePicture(const std::filesystem::path& file)
{
    std::error_code error;
    // Starts as a failure, so a missing path or a folder reaches the common error exit below
    // without a decoder being called.
    Result<Texture> read = Result<Texture>::Fail("not a file");
    if (std::filesystem::is_regular_file(file, error))
    {
        read = IsJpeg(file) ? ReadJpeg(file) : DecodePngFile(file);
    }
    if (!read)
    {
        return Result<Texture>::Fail("cannot read the picture " + file.string() + " (" + read.Error() + ")");
    }
    Texture texture = std::move(read).Value();
    // The texture is named after the file without folder or last extension: "shots/3.png" gives
    // "3".
    texture.name = file.stem().string();
    return Result<Texture>::Ok(std::move(texture));
}

namespace tracking {

cv::Mat ReadBgrPicture(const std::filesystem::path& file)
{
    Result<Texture> picture = ReadFramePicture(file);
    return picture ? FromRgba(picture.Value().pixels.data(), picture.Value().width, picture.Value().height)
                   : cv::Mat();
}

// Kept with the picture files: the frame goes through the same JPEG codec a file would.
void JpegLoss(cv::Mat& frame, int quality)
{
    if (frame.empty() || frame.type() != CV_8UC3)
    {
        return;
    }
    // A frame the codec cannot take stays as it was.
    auto encoded = EncodeJpeg(frame.data, frame.cols, frame.rows, frame.step, JpegLayout::Bgr, quality);
    auto decoded = encoded ? DecodeJpeg(encoded.Value(), JpegLayout::Bgr) : Result<JpegPicture>::Fail("");
    // The copy below lays the frame's dimensions over the decoded buffer, so a differing size
    // would read out of bounds.
    if (!decoded || decoded.Value().width != frame.cols || decoded.Value().height != frame.rows)
    {
        return;
    }
    JpegPicture picture = std::move(decoded).Value();
    // The matrix only borrows the decoded pixels, hence the deep copy. Size and type already
    // match, so copyTo writes into the frame's existing memory, and other matrices sharing it
    // change too.
    cv::Mat(frame.rows, frame.cols, CV_8UC3, picture.pixels.data()).copyTo(frame);
}

} // namespace tracking

} // namespace engine
