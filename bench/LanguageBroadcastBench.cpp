// The language broadcast that refills the classic menu's labels: 150 labels across 12 binders,
// with each language's texts parsed once, against a parse per lookup.
#include "core/GB.h"
#include "core/InterfaceTexts.h"
#include "localisation/LabelFill.h"
#include "localisation/LanguageCtrl.h"
#include "platform/testing/TestWorld.h"

#include <benchmark/benchmark.h>

namespace {

// The two vectors run in parallel: labels[i] is filled with the text of ids[i]. They must be grown
// together, since the loop takes its bound from labels alone.
class ManyLabels : public LanguageCtrl
{
public:
    void LangSelect() override
    {
        for (size_t i = 0; i < labels.size(); ++i)
        {
            FillLabel(labels[i], ids[i]);
        }
    }
    std::vector<engine::Ref<engine::Label>> labels;
    std::vector<std::string> ids;
};

// Thirteen ids, dealt out by i % 13: a binder of 13 labels uses each once, and a binder of 12
// leaves out the last.
const char* const kIds[] = { "lang_title",
                             "lang_description",
                             "Login",
                             "CreateAccount",
                             "forget_title",
                             "signup_title",
                             "skip_title",
                             "loading",
                             "msg_pirate_title",
                             "WarningTitle",
                             "dialog_AR_btn",
                             "profile_edit_title",
                             "AR_tutorial_description_3" };

// Both benchmarks run this same body and differ only in the flag, so the gap between their times
// is the cost of parsing at each lookup.
void RunBroadcast(benchmark::State& state, bool parsePerLookup)
{
    engine::testing::TestWorldOptions options;
    options.contentPath = std::string(SG_SOURCE_DIR) + "/content/resources";
    engine::testing::TestWorld world(options);
    GB::ResetForNewRun();
    int labelCount = 0;
    // The builder captures labelCount by reference and adds to it as the scene is built, so the
    // counter reported at the end is the number of labels really made.
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        for (int b = 0; b < 12; ++b)
        {
            engine::Object& object = scene.CreateObject("binder");
            auto& binder = object.AddComponent<ManyLabels>();
            int count = b < 6 ? 13 : 12; // 6 * 13 + 6 * 12 = 150
            for (int i = 0; i < count; ++i)
            {
                engine::Object& child = object.CreateChild("label");
                binder.labels.push_back(child.AddComponent<engine::Label>().SelfRef<engine::Label>());
                binder.ids.push_back(kIds[i % std::size(kIds)]);
                ++labelCount;
            }
        }
    });
    world.Load("S");
    // Set after the scene has loaded, so the choice applies to the broadcasts and not to the
    // set-up.
    InterfaceTexts::SetParsePerLookupForBenchmark(parsePerLookup);
    const LanguageType languages[] = { LanguageType::English, LanguageType::Espanol, LanguageType::French };
    size_t turn = 0;
    for (auto _ : state)
    {
        // The language is set before the broadcast so that the labels are filled for the new one.
        // The turn goes English, Espanol, French and round again, so each broadcast in the loop
        // differs from the one before.
        GB::G_Lang = languages[turn++ % 3];
        LanguageCtrl::GoLangSelect.Invoke();
    }
    // The switch is static and would carry over into the next benchmark of the same process, so it
    // is put back. The reset of GB below likewise follows a loop that leaves G_Lang on whichever
    // language came last.
    InterfaceTexts::SetParsePerLookupForBenchmark(false);
    state.counters["labels"] = labelCount;
    GB::ResetForNewRun();
}

void BM_BroadcastParsedOnce(benchmark::State& state)
{
    RunBroadcast(state, false);
}
BENCHMARK(BM_BroadcastParsedOnce)->Unit(benchmark::kMicrosecond);

void BM_BroadcastParsePerLookup(benchmark::State& state)
{
    RunBroadcast(state, true);
}
BENCHMARK(BM_BroadcastParsePerLookup)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
