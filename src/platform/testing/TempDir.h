#pragma once

#include <string>
#include <string_view>

namespace engine::testing
{

// A fresh folder under the system's temporary folder, removed with all it holds when this goes.
//
//   engine::testing::TempDir dir;
//   auto store = engine::PreferenceStore::Open(dir.File("preferences.db"));
class TempDir
{
public:
    // Throws std::runtime_error when the folder cannot be made.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name; nothing is created.
    std::string File(std::string_view name) const;

private:
    std::string m_path;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Replaces a file's content; false when it cannot be written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

} // namespace engine::testing
