#include "account_server/AccountStore.h"

#include "account_server/PostgresAccountStore.h"
#include "account_server/SqliteAccountStore.h"

#include <filesystem>
#include <sys/stat.h>

namespace account_server {

engine::Status MakeDataFolder(const std::string& folder)
{
    std::error_code error;
    // A folder that already exists is accepted with the permissions it has; the owner-only mode is
    // set just on one created here.
    if (std::filesystem::is_directory(folder, error))
    {
        return engine::Status::Ok();
    }
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        return engine::Status::Fail("cannot create the data folder " + folder + ": " + error.message());
    }
    // Password hashes and reset mail live here.
    ::chmod(folder.c_str(), 0700);
    return engine::Status::Ok();
}

engine::Result<std::unique_ptr<AccountStore>> AccountStore::Open(const std::string& folder,
                                                                 const std::string& database, int connections)
{
    if (database.empty())
    {
        return SqliteAccountStore::Open(folder);
    }
    if (database.starts_with("postgresql://") || database.starts_with("postgres://"))
    {
        const auto folderMade = MakeDataFolder(folder);
        if (!folderMade)
        {
            return folderMade.Propagate();
        }
        return PostgresAccountStore::Open(database, connections);
    }
    // The text itself is not repeated: a URL may carry a password.
    return engine::Result<std::unique_ptr<AccountStore>>::Fail(
        "the database setting must be empty (SQLite in the data folder) or a postgresql:// URL");
}

engine::Result<std::optional<Progress>> AccountStore::AccountProgress(std::string_view email)
{
    using Read = engine::Result<std::optional<Progress>>;
    auto profiles = Profiles(email);
    if (!profiles)
    {
        return profiles.Propagate();
    }
    if (!profiles.Value())
    {
        return Read::Ok(std::nullopt);
    }
    const auto& list = *profiles.Value();
    const bool hasOwn = !list.empty() && list.front().profileNum == 0;
    return Read::Ok(hasOwn ? list.front().progress : Progress {});
}

} // namespace account_server
