// The panel menu's language table reader, on any text.
#include "FuzzInput.h"
#include "localisation/CSVReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(fuzz::Text(data, size));
    for (const char* language : { "English", "French", "Spanish", "" })
    {
        for (const auto& [id, form] : CSVReader::ParseColumn(text, language))
        {
            // Each entry must be stored under its form's own id; a key that differs from form.id
            // aborts the run, so the fuzzer reports that input.
            if (id != form.id)
            {
                __builtin_trap();
            }
        }
    }
    return 0;
}
