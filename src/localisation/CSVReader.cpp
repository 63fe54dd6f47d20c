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

std::vector<std::string> CSVReader::SplitRows(const std::string& text, char separator)
{
    std::vector<std::string> rows;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        if (end > start)
        {
            rows.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return rows;
}

std::vector<std::string> CSVReader::SplitCells(const std::string& row)
{
    std::vector<std::string> cells;
    size_t start = 0;
    while (true)
    {
        size_t end = row.find(';', start);
        cells.push_back(row.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
        {
            return cells;
        }
        start = end + 1;
    }
}

CSVReader::LanguageData CSVReader::ParseColumn(const std::string& text, std::string_view languageName)
{
    LanguageData result;
    std::vector<std::string> rows = SplitRows(text, '\n');
    if (rows.empty())
    {
        return result;
    }
    std::vector<std::string> header = SplitCells(rows[0]);
    size_t column = 0;
    // A code without a language name has no column, not the header's empty cells.
    for (size_t i = 1; i < header.size() && !languageName.empty(); ++i)
    {
        if (header[i] == languageName)
        {
            column = i;
        }
    }
    if (column == 0)
    {
        return result;
    }
    for (size_t r = 1; r < rows.size(); ++r)
    {
        std::vector<std::string> cells = SplitCells(rows[r]);
        // A short row has no text in this language; the table is expected to have none.
        std::string value = column < cells.size() ? cells[column] : std::string();
        result[cells[0]] = CSVMonoLanguageForm { cells[0], std::move(value) };
    }
    return result;
}

engine::Routine CSVReader::GetLanguageData(std::string /*source*/, LanguageCode language,
                                           std::function<void(LanguageData)> callback)
{
    LanguageData result;
    std::string text;
    auto* files = engine::Runtime::Current().GetFacility<engine::ShippedFiles>();
    std::string path = files != nullptr ? files->FolderPath() + "/languageFile.csv" : "languageFile.csv";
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
        for (size_t c = 1; c < header.size(); ++c)
        {
            form.langToValue[header[c]] = c < cells.size() ? cells[c] : std::string();
        }
        result[cells[0]] = std::move(form);
    }
    return result;
}
