// The app's painted pictures, each set painted the first time it is asked for (the sets keep
// what they painted for the rest of the process, so each figure is one first painting; run the
// executable several times for a spread):
//   PaintPanelPictures  the panel menu's avatars, theme pictures, stars, trophies and icons
//   PaintMenuPictures   the classic menu's characters, theme cards, icons, flags and a face
//   PaintVRPictures     the VR lessons' discs, rings, arrows, viewer and turn hint
#include "scenes/MenuPictures.h"
#include "scenes/PanelPictures.h"
#include "scenes/VRPictures.h"

#include <benchmark/benchmark.h>

namespace {

void PaintPanelPictures(benchmark::State& state)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PanelPictures::Avatars());
        for (int theme = 0; theme < 3; ++theme)
        {
            benchmark::DoNotOptimize(PanelPictures::ThemeIcons(theme));
        }
        benchmark::DoNotOptimize(PanelPictures::Star());
        benchmark::DoNotOptimize(PanelPictures::EmptyStar());
        benchmark::DoNotOptimize(PanelPictures::Lock());
        benchmark::DoNotOptimize(PanelPictures::Trophies());
        benchmark::DoNotOptimize(PanelPictures::TrophyToWin());
        benchmark::DoNotOptimize(PanelPictures::Pencil());
        benchmark::DoNotOptimize(PanelPictures::Bin());
        benchmark::DoNotOptimize(PanelPictures::ArrowLeft());
        benchmark::DoNotOptimize(PanelPictures::ArrowRight());
        benchmark::DoNotOptimize(PanelPictures::Door());
        benchmark::DoNotOptimize(PanelPictures::Spinner());
    }
}
BENCHMARK(PaintPanelPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

void PaintMenuPictures(benchmark::State& state)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(MenuPictures::Characters());
        for (Theme theme : { Theme::Pirate, Theme::Kingdom, Theme::Animal })
        {
            benchmark::DoNotOptimize(MenuPictures::ThemeCard(theme));
        }
        benchmark::DoNotOptimize(MenuPictures::Lock());
        benchmark::DoNotOptimize(MenuPictures::Tick());
        benchmark::DoNotOptimize(MenuPictures::SisterApp());
        benchmark::DoNotOptimize(MenuPictures::EditIcon());
        benchmark::DoNotOptimize(MenuPictures::RemoveIcon());
        benchmark::DoNotOptimize(MenuPictures::ButtonFace({ 400, 96 }, engine::Color::White()));
    }
}
BENCHMARK(PaintMenuPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

void PaintVRPictures(benchmark::State& state)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(VRPictures::Disc());
        benchmark::DoNotOptimize(VRPictures::Ring());
        benchmark::DoNotOptimize(VRPictures::Arrow(false));
        benchmark::DoNotOptimize(VRPictures::Arrow(true));
        benchmark::DoNotOptimize(VRPictures::Play());
        benchmark::DoNotOptimize(VRPictures::Viewer());
        benchmark::DoNotOptimize(VRPictures::TurnHint());
    }
}
BENCHMARK(PaintVRPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
