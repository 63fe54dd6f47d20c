#pragma once

// Which store the server tests run on. Normally SQLite in each test's data folder; when
// SG_TEST_POSTGRES names the file that pg-cluster.sh wrote, a database of its own in that
// throw-away PostgreSQL cluster for every test (CTest runs the suite both ways).

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <map>
#include <optional>
#include <string>

namespace account_server::testing {

struct PostgresCluster
{
    // Why there is no cluster, when there is none.
    std::string unavailable;
    std::string host;
    std::string port;
    std::string user;

    std::string Url(const std::string& database) const
    {
        return "postgresql:///" + database + "?host=" + host + "&port=" + port + "&user=" + user;
    }
};

// Empty for the SQLite run.
inline const std::optional<PostgresCluster>& ClusterOfThisRun()
{
    static const std::optional<PostgresCluster> cluster = []() -> std::optional<PostgresCluster> {
        const char* file = std::getenv("SG_TEST_POSTGRES");
        if (file == nullptr || *file == '\0')
        {
            return std::nullopt;
        }
        PostgresCluster found;
        std::ifstream in(file);
        std::map<std::string, std::string> values;
        for (std::string line; std::getline(in, line);)
        {
            const auto equals = line.find('=');
            if (equals != std::string::npos)
            {
                values[line.substr(0, equals)] = line.substr(equals + 1);
            }
        }
        found.unavailable = values.count("unavailable") ? values["unavailable"]
                            : values.count("host")
                                ? ""
                                : std::string("the cluster's file ") + file + " is missing";
        found.host = values["host"];
        found.port = values["port"];
        found.user = values["user"];
        return found;
    }();
    return cluster;
}

// Runs one statement on the cluster's maintenance database; empty on success, else the error.
inline std::string RunOnCluster(const PostgresCluster& cluster, const std::string& sql)
{
    // Quiet: "does not exist, skipping" is what a fresh cluster always says.
    PGconn* connection =
        PQconnectdb((cluster.Url("postgres") + "&options=-c%20client_min_messages%3Dwarning").c_str());
    std::string error;
    if (PQstatus(connection) != CONNECTION_OK)
    {
        error = PQerrorMessage(connection);
    }
    else
    {
        PGresult* result = PQexec(connection, sql.c_str());
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
        {
            error = PQresultErrorMessage(result);
        }
        PQclear(result);
    }
    PQfinish(connection);
    return error;
}

// The database setting of the running test: empty for SQLite, else the URL of a database made
// fresh for this test (the same one on every call within it).
inline std::string TestDatabase()
{
    const auto& cluster = ClusterOfThisRun();
    if (!cluster || !cluster->unavailable.empty())
    {
        return {};
    }
    static std::map<std::string, std::string> made;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    if (const auto found = made.find(name); found != made.end())
    {
        return found->second;
    }
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : name)
    {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    const std::string database = "t_" + std::to_string(hash);
    std::string error = RunOnCluster(*cluster, "DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    if (error.empty())
    {
        error = RunOnCluster(*cluster, "CREATE DATABASE " + database);
    }
    if (!error.empty())
    {
        ADD_FAILURE() << "cannot make a test database: " << error;
    }
    return made[name] = cluster->Url(database);
}

// Why the PostgreSQL run cannot run, if it cannot.
inline std::optional<std::string> PostgresUnavailable()
{
    const auto& cluster = ClusterOfThisRun();
    if (cluster && !cluster->unavailable.empty())
    {
        return "PostgreSQL run skipped: " + cluster->unavailable;
    }
    return std::nullopt;
}

// Every row of both tables as text, for checks that nothing changed.
inline std::string DumpDatabase(const std::string& url)
{
    PGconn* connection = PQconnectdb(url.c_str());
    std::string dump;
    for (const char* sql : { "SELECT * FROM accounts ORDER BY id", "SELECT * FROM profiles ORDER BY 1, 2" })
    {
        PGresult* result = PQexec(connection, sql);
        if (PQresultStatus(result) != PGRES_TUPLES_OK)
        {
            dump += std::string("error: ") + PQresultErrorMessage(result);
        }
        for (int row = 0; row < PQntuples(result); ++row)
        {
            for (int column = 0; column < PQnfields(result); ++column)
            {
                dump += PQgetisnull(result, row, column) ? "NULL" : PQgetvalue(result, row, column);
                dump += '|';
            }
            dump += '\n';
        }
        PQclear(result);
    }
    PQfinish(connection);
    return dump;
}

} // namespace account_server::testing
