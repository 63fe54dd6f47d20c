/*
 * Loads the language table by two separate paths. One requests the shipped file, waits inside a
 * routine and hands a single language's column to a callback; the other reads a built-in text
 * resource at once and returns every column. Both turn a failed load into an empty map, so callers
 * get no separate error value.
 */
#include "localisation/CSVReader.h"

#include "platform/media/ResourceStore.h"
#include "platform/media/ShippedFiles.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

#include <memory>

CSVReader& CSVReader::Instance()
{
    static CSVReader reader;
    return reader;
}

engine::Routine<> CSVReader::GetLanguageData(std::string /*source*/, LanguageCode language,
                                             std::function<void(LanguageData)> callback)
{
    LanguageData result;
    std::string text;
    auto* files = engine::Runtime::Current().GetFacility<engine::ShippedFiles>();
    std::string path = files != nullptr ? files->FolderPath() + "/languageFile.csv" : "languageFile.csv";
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so a bare "languageFile.csv"
    // stays whole for the log lines.
    std::string fileName = path.substr(path.rfind('/') + 1);
    if (files == nullptr)
    {
        engine::Log::Error(fileName + ": Error: no shipped files on this platform");
    }
    else
    {
        std::shared_ptr<engine::FileRequest> request = files->Request(path);
        co_await engine::WaitFor(request);
        if (request->IsOk())
        {
            text = request->Text();
        }
        else if (request->ErrorKind() == engine::FileRequestError::Protocol)
        {
            engine::Log::Error(fileName + ": HTTP Error: " + request->Error());
        }
        else
        {
            engine::Log::Error(fileName + ": Error: " + request->Error());
        }
    }
    if (!text.empty())
    {
        result = ParseColumn(text, NameOf(language));
    }
    // Reached after a failed load too, so the caller still gets its answer.
    callback(std::move(result));
}

std::map<std::string, CSVLanguageForm> CSVReader::GetLanguagesDatas(const std::string& source)
{
    std::map<std::string, CSVLanguageForm> result;
    auto* resources = engine::Runtime::Current().GetFacility<engine::ResourceStore>();
    auto asset = resources != nullptr ? resources->LoadText(source) : nullptr;
    if (!asset || asset->text.empty())
    {
        return result;
    }
    std::vector<std::string> rows = SplitRows(asset->text, '\n');
    // A text of line breaks only has no header row.
    if (rows.empty())
    {
        return result;
    }
    std::vector<std::string> header = SplitCells(rows[0]);
    for (size_t r = 1; r < rows.size(); ++r)
    {
        std::vector<std::string> cells = SplitCells(rows[r]);
        CSVLanguageForm form { cells[0], {} };
        // Runs over the header, not the row: with header "id;English;French", the row "ok;Yes"
        // gives English "Yes" and French an empty text; cells past the header are dropped.
        for (size_t c = 1; c < header.size(); ++c)
        {
            form.langToValue[header[c]] = c < cells.size() ? cells[c] : std::string();
        }
        // A repeated id keeps its last row.
        result[cells[0]] = std::move(form);
    }
    return result;
}
