// The table reading of CSVReader, apart from its loading: plain text in, cells out, so that the
// fuzz targets take it without the engine.
#include "localisation/CSVReader.h"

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
