#pragma once

#include "platform/tracking/CameraSource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// How the virtual camera looks at the page on its table.
struct VirtualView
{
    // The page's top edge leans away from the camera by this much (0: seen straight on).
    float tiltDegrees { 0 };
    // The page turns in its own plane, clockwise as seen by the camera.
    float turnDegrees { 0 };
    // 1: the page (or the pair) fills most of the frame; 2: half as large; 0.5: a close-up.
    float distance { 1 };
};

// The default camera when there is no webcam: it draws book pages lying on a table under a
// perspective the user steers, with a little blur and noise, and its frames go through the
// recogniser like any other camera's. Pages are named by their path under the book folder
// without the extension ("Pirate/Family/0/3").
//
//   engine::VirtualCamera camera(content / "Book");
//   camera.ShowPage("Pirate/Family/0/3", { .tiltDegrees = 20 });
//   camera.ShowPages({ "Pirate/Family/0/3", "Pirate/Family/0/4" });   // side by side
//   camera.ShowNothing();                                              // the bare table
//
// The view setters are safe from the main thread while the tracker's worker reads frames.
class VirtualCamera final : public CameraSource
{
public:
    explicit VirtualCamera(std::filesystem::path bookFolder, int width = 640, int height = 480,
                           uint32_t seed = 7);
    ~VirtualCamera() override;

    // One page; fails (and shows nothing) when its picture cannot be read.
    Status ShowPage(const std::string& page, VirtualView view = {});
    // Up to four pages side by side, left to right; fails (and shows nothing) when one cannot be read.
    Status ShowPages(const std::vector<std::string>& pages, VirtualView view = {});
    void ShowNothing();
    void SetView(VirtualView view);
    VirtualView View() const;
    // The pages shown now, left to right.
    std::vector<std::string> Pages() const;
    // Blur and noise on (the default) or off, for pictures that must compare exactly.
    void SetCameraNoise(bool on);

    // The pages of the book folder, sorted, for stepping with PageUp / PageDown.
    std::vector<std::string> BookPages() const;
    const std::filesystem::path& BookFolder() const { return m_bookFolder; }

    std::string Describe() const override { return "the virtual camera"; }
    Result<CameraFrame> Read(double nowSeconds) override;
    // The frame for this view, without noise from the frame count (for pictures and tools).
    Texture Render(double nowSeconds);

private:
    struct Pictures;
    struct Backdrop;

    std::filesystem::path m_bookFolder;
    int m_width;
    int m_height;
    uint32_t m_seed;
    mutable std::mutex m_mutex;
    std::unique_ptr<Pictures> m_pictures;
    std::unique_ptr<Backdrop> m_backdrop;
    VirtualView m_view;
    bool m_noise { true };
    uint64_t m_frameCount { 0 };
};

} // namespace engine
