// One frame drawn offscreen at 1280 x 720 in software: a screen of 200 labels and 100 images,
// with the text cache warm and cold, and a 3D scene of textured quads in mono and stereo. Also the
// two things an AR frame draws most, each straight into the frame and through the renderer
// (range(0) 1 = straight): a camera picture fitted to the screen, and a burst of firework sparks.
#include "platform/host/FrameDrawer.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/Stereo.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::shared_ptr<engine::Texture> Picture(int side)
{
    auto texture = std::make_shared<engine::Texture>();
    texture->width = texture->height = side;
    texture->pixels.resize(static_cast<size_t>(side * side * 4));
    for (int i = 0; i < side * side; ++i)
    {
        texture->pixels[static_cast<size_t>(i * 4)] = static_cast<uint8_t>(i * 7);
        texture->pixels[static_cast<size_t>(i * 4 + 1)] = static_cast<uint8_t>(i * 3);
        texture->pixels[static_cast<size_t>(i * 4 + 2)] = 128;
        texture->pixels[static_cast<size_t>(i * 4 + 3)] = 255;
    }
    return texture;
}

engine::Object& Placed(engine::Object& parent, float x, float y, float width, float height)
{
    engine::Object& object = parent.CreateChild("item");
    auto& transform = object.AddComponent<engine::RectTransform>();
    transform.SetPivot({ 0, 0 });
    transform.Place({ 0, 0 }, { x, y }, { width, height });
    return object;
}

// 200 labels in a 5 x 40 grid of 256 x 18 cells and 100 images of 48 x 48 over them.
std::vector<engine::Label*> BuildScreen(engine::Scene& scene)
{
    std::vector<engine::Label*> labels;
    engine::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto texture = Picture(32);
    for (int i = 0; i < 200; ++i)
    {
        auto& label = Placed(canvas, static_cast<float>(i % 5) * 256, static_cast<float>(i / 5) * 18, 250, 18)
                          .AddComponent<engine::Label>("Élève " + std::to_string(i) + ", niño, garçon");
        label.SetFontSize(13);
        labels.push_back(&label);
    }
    for (int i = 0; i < 100; ++i)
    {
        auto& image =
            Placed(canvas, static_cast<float>(i % 20) * 64, static_cast<float>(i / 20) * 140 + 20, 48, 48)
                .AddComponent<engine::Image>();
        image.SetSprite(engine::Sprite::Whole(texture));
    }
    return labels;
}

struct Rig
{
    engine::testing::TestWorld world;
    std::unique_ptr<engine::RenderDevice> device;
    engine::FrameDrawer drawer;

    Rig()
    {
        world.GetRuntime().GetScreen().SetSize(kWidth, kHeight);
        device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
    }
    void Draw()
    {
        device->BeginFrame(engine::Color::Black());
        drawer.Draw(world.GetRuntime(), *device);
        device->EndFrame();
    }
};

void BM_UiScreenCached(benchmark::State& state)
{
    Rig rig;
    rig.world.Scenes().Register("UI", [](engine::Scene& scene) { BuildScreen(scene); });
    rig.world.Load("UI");
    rig.Draw();
    engine::TextCacheStats before = rig.device->TextStats();
    for (auto _ : state)
    {
        rig.Draw();
    }
    engine::TextCacheStats after = rig.device->TextStats();
    double frames = static_cast<double>(state.iterations());
    state.counters["text_hits_per_frame"] = static_cast<double>(after.hits - before.hits) / frames;
    state.counters["text_misses_per_frame"] = static_cast<double>(after.misses - before.misses) / frames;
    state.counters["text_cache_entries"] = static_cast<double>(after.entries);
    state.counters["graphics"] = rig.drawer.LastStats().uiGraphics;
}
BENCHMARK(BM_UiScreenCached)->Unit(benchmark::kMillisecond);

// Every label's text changes every frame: layout and glyph rendering each time.
void BM_UiScreenEveryTextNew(benchmark::State& state)
{
    Rig rig;
    std::vector<engine::Label*> labels;
    rig.world.Scenes().Register("UI", [&](engine::Scene& scene) { labels = BuildScreen(scene); });
    rig.world.Load("UI");
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (size_t i = 0; i < labels.size(); ++i)
        {
            labels[i]->SetText("Élève " + std::to_string(i) + " frame " + std::to_string(frame));
        }
        rig.Draw();
    }
    engine::TextCacheStats stats = rig.device->TextStats();
    state.counters["text_misses_per_frame"] =
        static_cast<double>(stats.misses) / static_cast<double>(state.iterations() + 1);
    state.counters["text_cache_entries"] = static_cast<double>(stats.entries);
}
BENCHMARK(BM_UiScreenEveryTextNew)->Unit(benchmark::kMillisecond);

// 100 textured quads of a 10 x 10 wall seen in perspective; range(0) = 1 draws in stereo.
void BM_QuadsInPerspective(benchmark::State& state)
{
    Rig rig;
    auto stereo = std::make_shared<engine::Stereo>();
    stereo->SetEnabled(state.range(0) == 1);
    rig.world.GetRuntime().SetFacility(stereo);
    rig.world.Scenes().Register("3D", [](engine::Scene& scene) {
        engine::Object& camera = scene.CreateObject("Camera");
        camera.SetLocalPosition({ 0, 0, -12 });
        camera.AddComponent<engine::Camera>();
        auto texture = Picture(64);
        for (int i = 0; i < 100; ++i)
        {
            engine::Object& object = scene.CreateObject("Quad");
            object.SetLocalPosition({ static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f,
                                      static_cast<float>(i % 7) * 0.1f });
            object.SetLocalRotation(engine::Quaternion::Euler(0, static_cast<float>(i % 5) * 10, 0));
            auto& quad = object.AddComponent<engine::QuadRenderer>();
            quad.SetSize({ 0.9f, 0.9f });
            quad.SetSprite(engine::Sprite::Whole(texture));
        }
    });
    rig.world.Load("3D");
    for (auto _ : state)
    {
        rig.Draw();
    }
    state.counters["triangles"] = rig.drawer.LastStats().triangles;
}
BENCHMARK(BM_QuadsInPerspective)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The clear and the read-back the two below include, to take from their times.
void BM_ClearAndReadBack(benchmark::State& state)
{
    auto device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
    for (auto _ : state)
    {
        device->BeginFrame(engine::Color::Black());
        benchmark::DoNotOptimize(device->ReadPixels().Value().pixels[0]);
        device->EndFrame();
    }
}
BENCHMARK(BM_ClearAndReadBack)->Unit(benchmark::kMillisecond);

// A 640 x 480 camera picture fitted into the frame (960 x 720 between bars), as an AR lesson's
// background in full screen.
void BM_CameraPictureFitted(benchmark::State& state)
{
    auto device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
    device->SetDirectDrawing(state.range(0) == 1);
    auto picture = Picture(1);
    picture->width = 640;
    picture->height = 480;
    picture->pixels.assign(static_cast<size_t>(640 * 480 * 4), 255);
    for (auto _ : state)
    {
        device->BeginFrame(engine::Color::Black());
        // A new camera frame each time, as the tracker hands them over.
        auto frame = std::make_shared<engine::Texture>(*picture);
        device->DrawImage(frame, { 160, 0, 960, 720 }, { 0, 0, 1, 1 }, engine::Color::White());
        benchmark::DoNotOptimize(device->ReadPixels().Value().pixels[0]);
        device->EndFrame();
    }
}
BENCHMARK(BM_CameraPictureFitted)->ArgName("straight")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 250 four-pointed sparks of eight triangles each, 12 to 60 pixels across, bright at the centre
// and clear at the tips, laid over each other in the middle of the frame: a firework's burst.
void BM_FireworkSparks(benchmark::State& state)
{
    auto device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
    device->SetDirectDrawing(state.range(0) == 1);
    std::vector<engine::Vertex> sparks;
    for (int i = 0; i < 250; ++i)
    {
        const engine::Vector2 centre { 640.0f + static_cast<float>((i * 97) % 300) - 150,
                                       360.0f + static_cast<float>((i * 61) % 200) - 100 };
        const float size = 6.0f + static_cast<float>((i * 13) % 25);
        const engine::Color colour { 1, static_cast<float>(i % 3) / 2, static_cast<float>(i % 5) / 4, 1 };
        const engine::Color rim = colour.WithAlpha(0);
        const engine::Vector2 tips[4][2] = { { { 0, size }, { size * 0.3f, 0 } },
                                             { { size, 0 }, { 0, size * 0.3f } },
                                             { { 0, -size }, { size * 0.3f, 0 } },
                                             { { -size, 0 }, { 0, size * 0.3f } } };
        for (const auto& tip : tips)
        {
            sparks.push_back({ centre, colour, {} });
            sparks.push_back({ centre + tip[0], rim, {} });
            sparks.push_back({ centre + tip[1], colour, {} });
            sparks.push_back({ centre, colour, {} });
            sparks.push_back({ centre - tip[1], colour, {} });
            sparks.push_back({ centre + tip[0], rim, {} });
        }
    }
    for (auto _ : state)
    {
        device->BeginFrame(engine::Color::Black());
        device->DrawTriangles(nullptr, sparks);
        benchmark::DoNotOptimize(device->ReadPixels().Value().pixels[0]);
        device->EndFrame();
    }
    state.counters["triangles"] = static_cast<double>(sparks.size() / 3);
}
BENCHMARK(BM_FireworkSparks)->ArgName("straight")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
