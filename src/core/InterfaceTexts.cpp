/*
 * Finds interface texts by language and id in JSON resources. Lookup checks the language, gets the
 * parsed resource from a ParsedTexts object held by the current runtime, and passes it to Find,
 * which picks the text or throws. Parsing happens on the first lookup of a language, and later
 * lookups reuse the result. With the benchmark switch on, Lookup goes round that cache and parses
 * each time.
 */
#include "core/InterfaceTexts.h"

#include "platform/media/ResourceStore.h"
#include "platform/net/Json.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

bool g_parsePerLookup = false;

std::string ResourcePath(LanguageType language)
{
    return "Languages/" + std::string(NameOf(language));
}

engine::Json Parse(LanguageType language)
{
    auto* resources = engine::Runtime::Current().GetFacility<engine::ResourceStore>();
    // A runtime without a resource store and a resource that does not load both end in the
    // exception below.
    auto asset = resources != nullptr ? resources->LoadText(ResourcePath(language)) : nullptr;
    if (!asset)
    {
        throw std::runtime_error("The text resource " + ResourcePath(language) + " could not be loaded");
    }
    // One mistyped number must not blank the whole screen: that text shows empty, and says so.
    std::vector<size_t> emptied;
    engine::Json texts = engine::Json::Parse(asset->text, engine::OutOfRangeNumbers::AsEmptyText, &emptied);
    for (size_t byte : emptied)
    {
        engine::Log::Error("The text resource " + ResourcePath(language) +
                           " has a number out of range at byte " + std::to_string(byte) +
                           "; that text shows empty");
    }
    return texts;
}

// One parsed resource per language, owned by the runtime so that it goes with its resources.
class ParsedTexts
{
public:
    const engine::Json& Get(LanguageType language)
    {
        // The language value is used directly as the array index with no check here; Lookup has
        // already refused anything above 2.
        auto& slot = m_parsed[static_cast<size_t>(language)];
        if (!slot)
        {
            // If Parse throws, the slot stays empty, so a failure is not remembered: the next
            // lookup tries the resource again.
            slot = Parse(language);
        }
        return *slot;
    }

private:
    std::array<std::optional<engine::Json>, 3> m_parsed;
};

std::string Find(const engine::Json& texts, LanguageType language, const std::string& id)
{
    // This has to come before the member test, since a resource that is null as a whole counts as
    // empty text for every id, not as a missing id.
    if (texts.IsNull())
    {
        return "";
    }
    if (!texts.HasMember(id))
    {
        throw std::runtime_error("The text id '" + id + "' is missing from " + ResourcePath(language));
    }
    engine::Json value = texts.Member(id);
    if (value.IsNull())
    {
        throw std::runtime_error("The text id '" + id + "' is null in " + ResourcePath(language));
    }
    return value.Text();
}

} // namespace

namespace InterfaceTexts {

std::string Lookup(LanguageType language, const std::string& id)
{
    size_t index = static_cast<size_t>(language);
    // The limit matches the three slots of ParsedTexts. A negative value would turn into a very
    // large size_t and is refused here as well.
    if (index > 2)
    {
        throw std::runtime_error("No text resource for interface language " + std::to_string(index));
    }
    if (g_parsePerLookup)
    {
        return Find(Parse(language), language, id);
    }
    engine::Runtime& runtime = engine::Runtime::Current();
    auto* parsed = runtime.GetFacility<ParsedTexts>();
    if (parsed == nullptr)
    {
        // The cache is created on first use and belongs to the runtime, so another runtime starts
        // with no parsed texts.
        runtime.SetFacility<ParsedTexts>(std::make_shared<ParsedTexts>());
        parsed = runtime.GetFacility<ParsedTexts>();
    }
    return Find(parsed->Get(language), language, id);
}

void SetParsePerLookupForBenchmark(bool parseEveryTime)
{
    g_parsePerLookup = parseEveryTime;
}

} // namespace InterfaceTexts
