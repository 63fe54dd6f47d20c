#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing {

// A fresh, empty folder under the system's temp folder, removed with everything in it when the
// object goes.
class TempFolder
{
public:
    // `label` becomes part of the folder name, to tell leftovers apart.
    explicit TempFolder(std::string_view label = "sg");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // `relative` below the folder.
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_path / relative; }
    // The path of `name` in the folder, as text; nothing is created.
    std::string File(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace engine::testing
