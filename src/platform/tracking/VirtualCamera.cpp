/*
 * Draws camera frames in memory from page pictures laid on a generated table. ShowPages loads the
 * pictures from disk and swaps them in as one set; Render takes a snapshot of that set and the
 * view, warps each picture into its place on a copy of the table, and Read wraps the result as a
 * timed frame. m_mutex guards the pages, the view, the noise switch and the frame count, and is
 * held only for short copies and swaps, so neither disk reads nor drawing block the other thread.
 */
#include "platform/tracking/VirtualCamera.h"

#include "platform/tracking/ViewSynthesis.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <system_error>

namespace engine {

// Two parallel lists: names[i] is the page drawn from pictures[i], so both must grow together.
struct VirtualCamera::Pictures
{
    std::vector<std::string> names;
    std::vector<cv::Mat> pictures;
};

// Made on the first frame, not with the camera: the app creates its virtual camera at start,
// long before a lesson asks for a frame, and drawing the wood costs the start several ms.
struct VirtualCamera::Backdrop
{
    std::once_flag made;
    cv::Mat table;
};

namespace {

// The pictures are kept at most this tall: the frame is 480 rows, and warping a 2000-row page
// for each frame would cost more than the recogniser.
constexpr int kMaxPictureRows = 1000;

Result<cv::Mat> ReadPicture(const std::filesystem::path& file)
{
    std::error_code error;
    cv::Mat picture;
    // The error_code overload does not throw; a missing file simply leaves `picture` empty and
    // ends in the failure below.
    if (std::filesystem::is_regular_file(file, error))
    {
        picture = tracking::ReadBgrPicture(file);
    }
    if (picture.empty())
    {
        return Result<cv::Mat>::Fail("cannot read the page picture " + file.string());
    }
    if (picture.rows > kMaxPictureRows)
    {
        // One factor for both axes keeps the page's proportions: 2000 rows give 0.5, while a
        // picture of 1000 rows or fewer keeps its size.
        double scale = double(kMaxPictureRows) / picture.rows;
        cv::resize(picture, picture, cv::Size(), scale, scale, cv::INTER_AREA);
    }
    return Result<cv::Mat>::Ok(picture);
}

} // namespace

// m_pictures starts as an empty set, not null, because Pages and Render dereference it without a
// check.
VirtualCamera::VirtualCamera(std::filesystem::path bookFolder, int width, int height, uint32_t seed)
    : m_bookFolder(std::move(bookFolder)), m_width(width), m_height(height), m_seed(seed),
      m_pictures(std::make_unique<Pictures>()), m_backdrop(std::make_unique<Backdrop>())
{}

// Defined here because the unique_ptr members need the complete Pictures and Backdrop types to
// delete them.
VirtualCamera::~VirtualCamera() = default;

Status VirtualCamera::ShowPage(const std::string& page, VirtualView view)
{
    return ShowPages({ page }, view);
}

Status VirtualCamera::ShowPages(const std::vector<std::string>& pages, VirtualView view)
{
    auto pictures = std::make_unique<Pictures>();
    if (pages.size() > 4)
    {
        // ShowNothing locks m_mutex itself, and that mutex is not recursive, so the failure paths
        // must run before this function takes the lock.
        ShowNothing();
        return Status::Fail("the virtual camera shows at most four pages, not " +
                            std::to_string(pages.size()));
    }
    for (const std::string& page : pages)
    {
        // A page name is a path under the book folder: nothing may climb out of it.
        std::filesystem::path relative(page);
        // The check goes by whole path parts: "a/../b" is refused, "a..b" is not.
        if (page.empty() || relative.is_absolute() ||
            std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; }))
        {
            ShowNothing();
            return Status::Fail("not a page of the book: '" + page + "'");
        }
        auto picture = ReadPicture(m_bookFolder / (page + ".png"));
        if (!picture)
        {
            ShowNothing();
            return picture.Propagate();
        }
        pictures->names.push_back(page);
        pictures->pictures.push_back(std::move(picture).Value());
    }
    // Reached only when every picture has loaded, so pages and view change together and no frame
    // shows half a spread. A failure leaves m_view as it was.
    std::lock_guard lock(m_mutex);
    m_pictures = std::move(pictures);
    m_view = view;
    return Status::Ok();
}

void VirtualCamera::ShowNothing()
{
    std::lock_guard lock(m_mutex);
    m_pictures = std::make_unique<Pictures>();
}

void VirtualCamera::SetView(VirtualView view)
{
    std::lock_guard lock(m_mutex);
    m_view = view;
}

VirtualView VirtualCamera::View() const
{
    std::lock_guard lock(m_mutex);
    return m_view;
}

std::vector<std::string> VirtualCamera::Pages() const
{
    std::lock_guard lock(m_mutex);
    return m_pictures->names;
}

void VirtualCamera::SetCameraNoise(bool on)
{
    std::lock_guard lock(m_mutex);
    m_noise = on;
}

std::vector<std::string> VirtualCamera::BookPages() const
{
    std::vector<std::string> pages;
    std::error_code error;
    // With the error_code forms a missing book folder gives an empty list instead of an exception.
    for (std::filesystem::recursive_directory_iterator it(m_bookFolder, error), end; !error && it != end;
         it.increment(error))
    {
        // Only the immediate parent folder is compared with "Sheets"; pictures in a folder deeper
        // below it are still listed.
        if (it->is_regular_file(error) && it->path().extension() == ".png" &&
            it->path().parent_path().filename() != "Sheets")
        {
            pages.push_back(std::filesystem::relative(it->path(), m_bookFolder, error)
                                .replace_extension()
                                .generic_string());
        }
    }
    // Directory order is unspecified, so sorting makes it stable. It compares characters, not
    // numbers: "0/10" comes before "0/2".
    std::sort(pages.begin(), pages.end());
    return pages;
}

Texture VirtualCamera::Render(double)
{
    std::unique_lock lock(m_mutex);
    VirtualView view = m_view;
    bool noise = m_noise;
    uint64_t frameNumber = m_frameCount++;
    std::vector<cv::Mat> pictures = m_pictures->pictures; // shares the pixels
    lock.unlock();

    cv::Size size(m_width, m_height);
    // Size and seed are fixed at construction, so one table serves every frame.
    std::call_once(m_backdrop->made,
                   [&] { m_backdrop->table = tracking::MakeTable(size, m_seed, tracking::TableKind::Wood); });
    // Pages are drawn onto a copy; drawing on the table itself would leave them there for later
    // frames.
    cv::Mat frame = m_backdrop->table.clone();
    std::vector<cv::Size> sizes;
    for (const cv::Mat& picture : pictures)
    {
        sizes.push_back(picture.size());
    }
    tracking::SpreadView spread { view.tiltDegrees, view.turnDegrees, view.distance };
    std::vector<tracking::Quad> quads = tracking::LayOutSpread(sizes, spread, size);
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        tracking::DrawPicture(frame, pictures[i], quads[i]);
    }
    if (noise)
    {
        tracking::Blur(frame, 0.7);
        // The frame number shifts the seed, so consecutive frames get different noise: with seed
        // 7, frame 0 uses 55433 and frame 1 uses 55434.
        tracking::AddNoise(frame, 3.0, m_seed * 7919ull + frameNumber);
    }
    Texture texture;
    texture.name = "virtual camera";
    texture.width = m_width;
    texture.height = m_height;
    tracking::ToRgba(frame, texture.pixels);
    return texture;
}

Result<CameraFrame> VirtualCamera::Read(double nowSeconds)
{
    // Each read allocates its own texture, so a frame still held by a consumer is not overwritten
    // by the next one.
    auto image = std::make_shared<Texture>(Render(nowSeconds));
    return Result<CameraFrame>::Ok(CameraFrame { std::move(image), nowSeconds });
}

} // namespace engine
