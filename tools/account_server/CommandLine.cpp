/*
 * Turns the server's argument strings into a filled CommandLine, or into a failure whose text
 * names the option at fault. ParseCommandLine walks the list once: switches are handled first,
 * then options that consume the following string, whose numbers go through ParseNumber or
 * ParseCost. The first bad option ends the walk, and the settings gathered so far are dropped.
 * Paths, hosts and proxy addresses are stored as given, without a look at whether they make sense.
 * No state outlives a call, and nothing is printed here.
 */
#include "account_server/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace account_server {

namespace {

using Parsed = engine::Result<CommandLine>;

// Accepts the text only if the whole of it is one number that fits T. std::from_chars skips no
// blanks and takes no leading '+', so " 8" and "+8" give nothing, and a '-' is refused when T is
// unsigned.
template <class T> std::optional<T> ParseNumber(const std::string& text)
{
    T value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check catches trailing characters: for "80x" from_chars succeeds with 80 but stops
    // at the 'x'. A number too large for T comes back as an error, not wrapped.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

// A number, or one of libsodium's named limits.
std::optional<unsigned long long> ParseCost(const std::string& text, bool memory)
{
    // Text that is none of the three names yields a default HashCost, whose zero opsLimit is the
    // sign below to read the text as a number instead.
    const HashCost named = text == "min"           ? MinHashCost()
                           : text == "interactive" ? InteractiveHashCost()
                           : text == "moderate"    ? ModerateHashCost()
                                                   : HashCost {};
    if (named.opsLimit != 0)
    {
        // Only the half asked for is used, so "--argon2-ops moderate" leaves the memory cost as it
        // was.
        return memory ? named.memLimitBytes : named.opsLimit;
    }
    return ParseNumber<unsigned long long>(text);
}

} // namespace

// The defaults quoted in this text are typed by hand: 8443 is set in ParseCommandLine, 20 and 10
// in AttemptLimits. A change there has to be repeated here.
std::string Usage()
{
    return "usage: storyglass-account-server --data DIR [options]\n"
           "\n"
           "  --data DIR             folder of the outbox of reset mail and of the SQLite database (made\n"
           "                         if missing)\n"
           "  --database URL         a postgresql:// URL: keep the accounts in PostgreSQL, which several\n"
           "                         servers may share (default: SQLite in the data folder)\n"
           "  --host HOST            address to listen on (default 127.0.0.1)\n"
           "  --port N               port to listen on, 0 for any free one (default 8443)\n"
           "  --cert FILE --key FILE serve HTTPS with this PEM certificate and key; without them the\n"
           "                         server speaks plain HTTP and only on a loopback address\n"
           "  --argon2-ops N         Argon2id passes: a number, or min, interactive (default), moderate\n"
           "  --argon2-mem BYTES     Argon2id memory: a number, or min, interactive (default), moderate\n"
           "  --threads N            passwords hashed at once (default 8)\n"
           "  --trusted-proxy ADDR   a load balancer's IP address: its X-Forwarded-For names the client\n"
           "                         (may be given more than once)\n"
           "  --registrations-per-hour N  accounts made per client address and hour (default 20, 0: no "
           "limit)\n"
           "  --resets-per-hour N    password resets asked per client address and hour (default 10, 0: no\n"
           "                         limit)\n"
           "  --max-connections-per-address N  connections open at once from one client address\n"
           "                         (default 64, 0: no cap; a trusted proxy is not capped)\n"
           "  --allow-social-login   answer socialLogin, which proves nothing about the address it names\n"
           "  --allow-unauthenticated  serve requests that carry no session token by their e-mail\n"
           "                         alone: anyone who knows an address can then read, change and\n"
           "                         delete its account's data\n"
           "  --quiet                no line per request\n"
           "  --help                 this text\n"
           "\n"
           "Prints \"listening on HOST:PORT\" once ready; stops on SIGINT or SIGTERM.\n";
}

// Expects the arguments without the program's name, since reading starts at index 0 and a name
// there would be refused as an unknown option. Options may come in any order; a repeated one
// overwrites its earlier value, except --trusted-proxy, which adds to a list.
Parsed ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    line.settings.port = 8443;
    line.settings.logRequests = true;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& option = arguments[i];
        if (option == "--help")
        {
            // Reading goes on after --help, so a wrong option later in the list still fails the
            // call.
            line.help = true;
            continue;
        }
        if (option == "--allow-social-login")
        {
            line.settings.allowSocialLogin = true;
            continue;
        }
        if (option == "--allow-unauthenticated")
        {
            line.settings.allowUnauthenticated = true;
            continue;
        }
        if (option == "--quiet")
        {
            line.settings.logRequests = false;
            continue;
        }
        // An option that takes a value needs both an entry here and a branch below. With the entry
        // alone it would fall through to the last branch and be read as an Argon2 cost.
        static constexpr std::string_view kTakesValue[] = { "--data",
                                                            "--database",
                                                            "--host",
                                                            "--cert",
                                                            "--key",
                                                            "--port",
                                                            "--threads",
                                                            "--argon2-ops",
                                                            "--argon2-mem",
                                                            "--trusted-proxy",
                                                            "--registrations-per-hour",
                                                            "--resets-per-hour",
                                                            "--max-connections-per-address" };
        // Checked before the value is looked for, so a misspelt last option is reported as unknown
        // and not as lacking a value. "--port=80" is unknown too, as names are compared whole.
        if (std::find(std::begin(kTakesValue), std::end(kTakesValue), option) == std::end(kTakesValue))
        {
            return Parsed::Fail("unknown option " + option);
        }
        if (i + 1 >= arguments.size())
        {
            return Parsed::Fail(option + " needs a value");
        }
        // Steps past the value so that the loop doesn't read it as an option. It is taken even if
        // it starts with dashes: "--data --quiet" names a folder "--quiet".
        const std::string& value = arguments[++i];
        ServerSettings& s = line.settings;
        if (option == "--data")
        {
            s.dataFolder = value;
        }
        else if (option == "--database")
        {
            s.database = value;
        }
        else if (option == "--trusted-proxy")
        {
            s.trustedProxies.push_back(value);
        }
        else if (option == "--host")
        {
            s.host = value;
        }
        else if (option == "--cert")
        {
            s.certificateFile = value;
        }
        else if (option == "--key")
        {
            s.keyFile = value;
        }
        else if (option == "--max-connections-per-address")
        {
            // Unsigned, so "-1" already fails to parse and needs no check for negatives, unlike
            // the int options below.
            const auto number = ParseNumber<std::size_t>(value);
            if (!number)
            {
                return Parsed::Fail(option + " takes a number, not " + value);
            }
            s.limits.maxConnectionsPerAddress = *number;
        }
        else if (option == "--port" || option == "--threads" || option == "--registrations-per-hour" ||
                 option == "--resets-per-hour")
        {
            const auto number = ParseNumber<int>(value);
            if (!number || *number < 0)
            {
                return Parsed::Fail(option + " takes a number, not " + value);
            }
            // The last arm stands for --resets-per-hour without testing for it; an option added to
            // the condition above needs its own arm, or it would set that limit.
            int& target = option == "--port"                     ? s.port
                          : option == "--threads"                ? s.threads
                          : option == "--registrations-per-hour" ? s.attemptLimits.registrationsPerHour
                                                                 : s.attemptLimits.resetsPerHour;
            target = *number;
        }
        else // --argon2-ops or --argon2-mem
        {
            const bool memory = option == "--argon2-mem";
            const auto cost = ParseCost(value, memory);
            // Matters where size_t is narrower than unsigned long long: with 32 bits, 4294967296
            // would become 0 in the cast below.
            if (!cost || (memory && *cost > std::numeric_limits<std::size_t>::max()))
            {
                return Parsed::Fail(option + " takes a number or min, interactive, moderate, not " + value);
            }
            if (memory)
            {
                s.hashCost.memLimitBytes = static_cast<std::size_t>(*cost);
            }
            else
            {
                s.hashCost.opsLimit = *cost;
            }
        }
    }
    // Can only be judged after the loop, because --data or --help may come last. An empty value
    // for --data counts as not given.
    if (!line.help && line.settings.dataFolder.empty())
    {
        return Parsed::Fail("--data is required");
    }
    return Parsed::Ok(std::move(line));
}

} // namespace account_server
