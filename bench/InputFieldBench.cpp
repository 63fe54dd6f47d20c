// Text pasted into an input field: the cost per character should not grow with the paste.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_PasteIntoField(benchmark::State& state)
{
    engine::testing::TestWorld world;
    engine::InputField* field = nullptr;
    world.Scenes().Register("Form", [&](engine::Scene& scene) {
        field = &scene.CreateObject("Field").AddComponent<engine::InputField>();
    });
    world.Load("Form");
    world.Play(1);
    std::string pasted;
    // Alternates a one-byte and a two-byte UTF-8 character, so range(0) counts characters, not
    // bytes: 100 gives 50 of each, 150 bytes.
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        pasted += i % 2 == 0 ? "x" : "ñ";
    }
    for (auto _ : state)
    {
        // Emptied inside the timed loop, so each pass pastes into an empty field instead of adding
        // to the text of the pass before.
        field->SetText("");
        field->OnSelect();
        field->OnTextInput(pasted, {});
        benchmark::DoNotOptimize(field->Text().size());
        field->OnDeselect();
    }
    // An item is one character, so the rates of the four sizes, 100 to 100000, compare directly: a
    // falling rate means a dearer character.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PasteIntoField)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
