#pragma once

// A plain client of the account protocol for the server's tests: one blocking POST per call on
// a fresh connection, the reply read as JSON.

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace account_server::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// URL-encodes the fields in order, every byte outside the unreserved set as %XX.
inline std::string EncodeForm(const Fields& fields)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string body;
    const auto append = [&](std::string_view text) {
        for (const char c : text)
        {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~')
            {
                body += c;
            }
            else
            {
                body += '%';
                body += kHex[byte >> 4];
                body += kHex[byte & 15];
            }
        }
    };
    for (const auto& [name, value] : fields)
    {
        if (!body.empty())
        {
            body += '&';
        }
        append(name);
        body += '=';
        append(value);
    }
    return body;
}

struct ApiReply
{
    // 0 when no HTTP reply came (transportError says why).
    int status { 0 };
    std::string transportError;
    std::string body;
    // Null when the body is not JSON.
    nlohmann::json json;
    // The Retry-After header, or empty.
    std::string retryAfter;
    // The session token of a sign-in reply, or empty.
    std::string Token() const
    {
        return json.is_object() && json.contains("info") && json["info"].is_object() &&
                       json["info"].contains("session_token") && json["info"]["session_token"].is_string()
                   ? json["info"]["session_token"].get<std::string>()
                   : std::string();
    }

    bool Answered() const { return status != 0; }
    // The reply's "errcode", or -1 when it has none.
    int Errcode() const
    {
        return json.is_object() && json.contains("errcode") && json["errcode"].is_number_integer()
                   ? json["errcode"].get<int>()
                   : -1;
    }
};

class ApiClient
{
public:
    // `origin` is "http://127.0.0.1:PORT" or "https://…"; `caFile` is trusted for HTTPS.
    explicit ApiClient(const std::string& origin, const std::string& caFile = {}) : m_client(origin)
    {
        if (!caFile.empty())
        {
            m_client.set_ca_cert_path(caFile.c_str());
            m_client.enable_server_certificate_verification(true);
        }
    }

    // `token`, when not empty, is sent as "Authorization: Bearer <token>".
    ApiReply Post(std::string_view action, const Fields& fields, const std::string& token = {})
    {
        return Send(action, fields, token, {});
    }

    ApiReply PostRaw(const std::string& path, const std::string& body, const std::string& contentType)
    {
        return Read(m_client.Post(path.c_str(), body, contentType.c_str()));
    }

    // As Post, through a proxy that says the request came from `client`.
    ApiReply PostFrom(const std::string& client, std::string_view action, const Fields& fields,
                      const std::string& token = {})
    {
        return Send(action, fields, token, { { "X-Forwarded-For", client } });
    }

    ApiReply Get(const std::string& path) { return Read(m_client.Get(path.c_str())); }

private:
    ApiReply Send(std::string_view action, const Fields& fields, const std::string& token,
                  httplib::Headers headers)
    {
        if (!token.empty())
        {
            headers.emplace("Authorization", "Bearer " + token);
        }
        return Read(m_client.Post(("/Api/" + std::string(action)).c_str(), headers, EncodeForm(fields),
                                  "application/x-www-form-urlencoded"));
    }

    static ApiReply Read(const httplib::Result& result)
    {
        ApiReply reply;
        if (!result)
        {
            reply.transportError = httplib::to_string(result.error());
            return reply;
        }
        reply.status = result->status;
        reply.body = result->body;
        reply.retryAfter = result->get_header_value("Retry-After");
        reply.json = nlohmann::json::parse(result->body, nullptr, false);
        if (reply.json.is_discarded())
        {
            reply.json = nullptr;
        }
        return reply;
    }

    httplib::Client m_client;
};

} // namespace account_server::testing
