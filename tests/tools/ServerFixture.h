#pragma once

// An account server on 127.0.0.1 at an ephemeral port, on a fresh data folder (and a fresh
// database, in the PostgreSQL run), hashing at libsodium's minimum cost so that tests stay fast.

#include "ApiClient.h"
#include "TestDatabase.h"
#include "account_server/AccountServer.h"
#include "platform/testing/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace account_server::testing {

inline ServerSettings TestSettings(const std::string& dataFolder)
{
    ServerSettings settings;
    settings.dataFolder = dataFolder;
    settings.database = TestDatabase();
    settings.hashCost = MinHashCost();
    settings.threads = 4;
    return settings;
}

// Runs `body(i)` on `count` threads released together, and waits for all of them.
inline void RunTogether(int count, const std::function<void(int)>& body)
{
    std::latch start(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
    {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            body(i);
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

// For tests that play many clients from one address, which the limits on guessing would hold back.
inline AttemptLimits Unlimited()
{
    AttemptLimits limits;
    limits.freeAddressFailures = std::numeric_limits<int>::max();
    limits.freePeerFailures = std::numeric_limits<int>::max();
    limits.freeNetworkFailures = std::numeric_limits<int>::max();
    limits.registrationsPerHour = 0;
    limits.resetsPerHour = 0;
    limits.resetsPerAccountPerHour = 0;
    return limits;
}

// The form of a profile action: "email", "password" when given, then the record.
inline Fields ProfileForm(const std::string& email, const ProfileRecord& profile,
                          const std::optional<std::string>& password = std::nullopt)
{
    Fields fields { { "email", email } };
    if (password)
    {
        fields.emplace_back("password", *password);
    }
    const Progress& p = profile.progress;
    const Fields record { { "profile_num", std::to_string(profile.profileNum) },
                          { "profile_spriteIdx", std::to_string(profile.spriteIdx) },
                          { "profile_name", profile.name },
                          { "profile_isadded", std::to_string(profile.isAdded) },
                          { "pirate_chapter", std::to_string(p.pirateChapter) },
                          { "pirate_lesson", std::to_string(p.pirateLesson) },
                          { "royaute_chapter", std::to_string(p.royauteChapter) },
                          { "royaute_lesson", std::to_string(p.royauteLesson) },
                          { "animals_chapter", std::to_string(p.animalsChapter) },
                          { "animals_lesson", std::to_string(p.animalsLesson) } };
    fields.insert(fields.end(), record.begin(), record.end());
    return fields;
}

class ServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = PostgresUnavailable())
        {
            GTEST_SKIP() << *reason;
        }
        Restart(TestSettings(DataFolder()));
    }

    // Stops the running server, if any, and starts one with these settings.
    void Restart(ServerSettings settings)
    {
        m_server.reset();
        auto started = AccountServer::Start(std::move(settings));
        ASSERT_TRUE(started.IsOk()) << started.Error();
        m_server = std::move(started).Value();
    }

    std::string DataFolder() const { return m_dir.File("data"); }
    // The store the server writes to, opened beside it.
    std::unique_ptr<AccountStore> OpenStore() const
    {
        auto store = AccountStore::Open(DataFolder(), TestDatabase());
        EXPECT_TRUE(store.IsOk()) << store.Error();
        return store ? std::move(store).Value() : nullptr;
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_server->Port()); }
    // Sent with the session of the last sign-in to the account its "email" field names, if any; a
    // sign-in's session is kept for the later requests.
    ApiReply Post(std::string_view action, const Fields& fields)
    {
        std::string token;
        for (const auto& [name, value] : fields)
        {
            if (name == "email")
            {
                token = TokenOf(value);
                break;
            }
        }
        ApiReply reply = ApiClient(Origin()).Post(action, fields, token);
        for (const auto& [name, value] : fields)
        {
            if (name == "email" && !reply.Token().empty())
            {
                std::lock_guard lock(m_tokensMutex);
                m_tokens[Lower(value)] = reply.Token();
            }
        }
        return reply;
    }
    // The session token of the last sign-in to `email` through Login, or empty.
    std::string TokenOf(const std::string& email) const
    {
        std::lock_guard lock(m_tokensMutex);
        const auto found = m_tokens.find(Lower(email));
        return found == m_tokens.end() ? std::string() : found->second;
    }
    static std::string Lower(std::string text)
    {
        for (char& c : text)
        {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return text;
    }

    ApiReply Register(const std::string& email, const std::string& password, const std::string& fname = "Ana")
    {
        return Post("regUser",
                    { { "fname", fname }, { "lname", "" }, { "email", email }, { "password", password } });
    }
    // Post keeps the session it opens for its later requests.
    ApiReply Login(const std::string& email, const std::string& password)
    {
        return Post("login", { { "email", email }, { "password", password } });
    }
    // Registers and signs in.
    ApiReply RegisterAndLogin(const std::string& email, const std::string& password,
                              const std::string& fname = "Ana")
    {
        const ApiReply registered = Register(email, password, fname);
        return registered.Errcode() == 0 ? Login(email, password) : registered;
    }
    // The "info" array of get_profiles, or null.
    nlohmann::json Profiles(const std::string& email)
    {
        const ApiReply reply = Post("get_profiles", { { "email", email } });
        return reply.Errcode() == 0 ? reply.json["info"] : nlohmann::json();
    }

    engine::testing::TempDir m_dir { "account-server" };
    std::unique_ptr<AccountServer> m_server;
    // Tests send from many threads at once.
    mutable std::mutex m_tokensMutex;
    std::map<std::string, std::string> m_tokens;
};

} // namespace account_server::testing
