// The authored interface texts: every id the screens ask for, in every language, never empty.
#include "platform/net/Json.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path kSource = SG_SOURCE_DIR;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Keeps empty parts, also at the end, where getline alone would drop the last one: "a;b;" gives
// "a", "b" and "". An empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
    {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator)
    {
        parts.emplace_back();
    }
    return parts;
}

std::vector<std::string> RequiredIds()
{
    std::vector<std::string> ids;
    for (const std::string& line : Split(ReadAll(kSource / "tools/text_ids.txt"), '\n'))
    {
        // A file that ends in a newline yields an empty last part, which is not an id.
        if (!line.empty())
        {
            ids.push_back(line);
        }
    }
    return ids;
}

class LanguageResourceTest : public ::testing::TestWithParam<const char*>
{};

TEST_P(LanguageResourceTest, HoldsEveryRequiredIdWithANonEmptyText)
{
    std::filesystem::path path =
        kSource / "content/resources/Languages" / (std::string(GetParam()) + ".json");
    engine::Json texts = engine::Json::Parse(ReadAll(path));
    ASSERT_TRUE(texts.IsObject());
    std::vector<std::string> ids = RequiredIds();
    // ReadAll gives an empty text for a file it cannot open, so without this the loop could pass
    // having checked nothing.
    ASSERT_GT(ids.size(), 100u);
    for (const std::string& id : ids)
    {
        ASSERT_TRUE(texts.HasMember(id)) << GetParam() << " lacks " << id;
        engine::Json value = texts.Member(id);
        // Stops here for an object or array, since the lines below read the value as one text.
        ASSERT_FALSE(value.IsObject() || value.IsArray()) << id;
        EXPECT_NE(value.Text(), "null") << GetParam() << ": " << id << " is null";
        EXPECT_FALSE(value.Text().empty()) << GetParam() << ": " << id << " is empty";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageResourceTest, ::testing::Values("English", "Espanol", "French"));

TEST(LanguageTableTest, EveryRowHasANonEmptyCellInEachLanguage)
{
    std::string table = ReadAll(kSource / "content/shipped/languageFile.csv");
    ASSERT_FALSE(table.empty());
    // Split cuts at '\n' alone, so a carriage return would stay in a row's last cell, spoil the
    // last header name and make an empty cell look filled.
    EXPECT_EQ(table.find('\r'), std::string::npos);
    std::vector<std::string> rows;
    for (const std::string& row : Split(table, '\n'))
    {
        if (!row.empty())
        {
            rows.push_back(row);
        }
    }
    ASSERT_GT(rows.size(), 1u);
    std::vector<std::string> header = Split(rows[0], ';');
    for (const char* language : { "English", "French", "Spanish" })
    {
        EXPECT_NE(std::find(header.begin(), header.end(), language), header.end()) << language;
    }
    std::set<std::string> ids;
    for (size_t i = 1; i < rows.size(); ++i)
    {
        std::vector<std::string> cells = Split(rows[i], ';');
        // Must stop the test on a mismatch: the loop below uses c to index header as well as
        // cells. A row ending in ';' counts its empty last cell.
        ASSERT_EQ(cells.size(), header.size()) << "row " << i << ": " << rows[i];
        // insert reports false in second when the id is already in the set.
        EXPECT_TRUE(ids.insert(cells[0]).second) << "repeated id " << cells[0];
        for (size_t c = 1; c < cells.size(); ++c)
        {
            EXPECT_FALSE(cells[c].empty()) << cells[0] << " has no " << header[c] << " text";
        }
    }
}

} // namespace
