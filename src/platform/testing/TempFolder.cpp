/*
 * Creates a uniquely named folder with mkdtemp, throwing when that fails, and deletes it in the
 * destructor.
 */
#include "platform/testing/TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::testing {

TempFolder::TempFolder(std::string_view label)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(label) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        throw std::runtime_error("cannot create a temp folder from " + pattern);
    }
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace engine::testing
