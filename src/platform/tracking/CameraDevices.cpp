/*
 * Opens camera sources backed by a webcam, a video file or a folder of pictures. Webcams and
 * videos come from a capture module that is loaded only after a cheap check that the device or
 * file exists, while the picture folder is played here without it. A source that cannot be opened
 * comes back as a failed Result with the reason, for the caller to act on.
 */
#include "platform/runtime/Log.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/CaptureModule.h"
#include "platform/tracking/FramePictures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

class ImageFolderCamera final : public CameraSource
{
public:
    // m_files is declared before m_unreadable, so it is already filled when its size is taken
    // here.
    ImageFolderCamera(std::filesystem::path folder, std::vector<std::filesystem::path> files)
        : m_folder(std::move(folder)), m_files(std::move(files)), m_unreadable(m_files.size(), false)
    {}

    std::string Describe() const override { return "image folder " + m_folder.string(); }

    // The next readable picture: one that cannot be read is passed over from then on, with one
    // warning, and the folder plays the rest; only a folder with none left fails.
    Result<CameraFrame> Read(double nowSeconds) override
    {
        for (size_t tried = 0; tried < m_files.size(); ++tried)
        {
            // m_next runs on across calls and skipped files, so the folder repeats. With files 0,
            // 1 and 2, of which 1 is unreadable, the calls give 0, 2, 0, 2. The list must not be
            // empty, which OpenImageFolder sees to.
            const size_t index = m_next++ % m_files.size();
            if (m_unreadable[index])
            {
                continue;
            }
            auto picture = ReadFramePicture(m_files[index]);
            if (picture)
            {
                return Result<CameraFrame>::Ok(
                    CameraFrame { std::make_shared<Texture>(std::move(picture).Value()), nowSeconds });
            }
            m_unreadable[index] = true;
            Log::Warning(picture.Error() + "; the image folder plays on without it");
        }
        return Result<CameraFrame>::Fail("no picture in the folder " + m_folder.string() + " can be read");
    }

private:
    std::filesystem::path m_folder;
    std::vector<std::filesystem::path> m_files;
    std::vector<bool> m_unreadable;
    size_t m_next { 0 };
};

} // namespace

bool HasWebcamDevice(int index)
{
    std::error_code missing;
    // The error_code overload makes a failed lookup count as no device instead of throwing.
    return index >= 0 && std::filesystem::exists("/dev/video" + std::to_string(index), missing);
}

Result<std::shared_ptr<CameraSource>> OpenWebcam(int index)
{
    using Opened = Result<std::shared_ptr<CameraSource>>;
    // Asking the capture library for a webcam that has no device node wakes every media backend it
    // has in turn, and loading the library at all costs a start a few hundred shared objects.
    if (!HasWebcamDevice(index))
    {
        return Opened::Fail("no webcam " + std::to_string(index));
    }
    auto module = CaptureModule::Load(CaptureModule::DefaultPath());
    if (!module)
    {
        return module.Propagate();
    }
    return module.Value()->OpenWebcam(index);
}

Result<std::shared_ptr<CameraSource>> OpenVideoFile(const std::filesystem::path& file)
{
    using Opened = Result<std::shared_ptr<CameraSource>>;
    std::error_code error;
    // Checked before the module is loaded, so a wrong path is refused cheaply; a folder is refused
    // too.
    if (!std::filesystem::is_regular_file(file, error))
    {
        return Opened::Fail("no video file " + file.string());
    }
    auto module = CaptureModule::Load(CaptureModule::DefaultPath());
    if (!module)
    {
        return module.Propagate();
    }
    return module.Value()->OpenVideo(file);
}

Result<std::shared_ptr<CameraSource>> OpenImageFolder(const std::filesystem::path& folder)
{
    using Opened = Result<std::shared_ptr<CameraSource>>;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Lists the folder itself, not its subfolders. A folder that cannot be opened ends the loop at
    // once and fails below like one without pictures.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::string extension = it->path().extension().string();
        // Lower case lets "PAGE.JPG" through; the unsigned char keeps std::tolower defined for
        // bytes above 127.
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
    // Directory order is unspecified, so sorting makes playback repeatable. The order is by text:
    // "page10.png" plays before "page2.png".
    std::sort(files.begin(), files.end());
    return Opened::Ok(std::make_shared<ImageFolderCamera>(folder, std::move(files)));
}

} // namespace engine
