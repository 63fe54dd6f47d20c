/*
 * Works out how many cores the process can use from three sources: the hardware count, the CPU
 * affinity mask and the cgroup CPU quotas. CgroupQuotaCores finds the process's groups in
 * /proc/self/cgroup, walks each one up to its mount root and keeps the smallest quota; the detail
 * functions turn the quota texts into whole cores. An empty optional means "no limit known"
 * throughout, so unreadable files and unparsable text leave the count as it was. UsableCoreCount
 * caches the result.
 */
#include "platform/runtime/UsableCores.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace detail {
namespace {

// The kernel ends these files with a newline, which the full-match test in Integer would reject.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

std::optional<std::int64_t> Integer(std::string_view text)
{
    text = Trimmed(text);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "max" fails at once, and "12x" fails because parsing stops
    // before the end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

// Rounds up by adding period - 1 before the division: 150000 and 100000 give 249999 / 100000 = 2.
// A quota of zero or less, such as cgroup v1's -1 for unlimited, counts as no limit, and refusing
// a period of zero avoids dividing by it.
std::optional<size_t> CoresOf(std::optional<std::int64_t> quota, std::optional<std::int64_t> period)
{
    if (!quota || !period || *quota <= 0 || *period <= 0)
    {
        return std::nullopt;
    }
    // A quota of one and a half cores still lets two threads run most of the time.
    return static_cast<size_t>((*quota + *period - 1) / *period);
}

} // namespace

std::optional<size_t> CoresOfCpuMax(std::string_view cpuMax)
{
    cpuMax = Trimmed(cpuMax);
    const auto space = cpuMax.find(' ');
    if (space == std::string_view::npos)
    {
        return std::nullopt;
    }
    // For "max 100000" the first part is not an integer, so CoresOf reports no limit.
    return CoresOf(Integer(cpuMax.substr(0, space)), Integer(cpuMax.substr(space + 1)));
}

std::optional<size_t> CoresOfCfsQuota(std::string_view quota, std::string_view period)
{
    return CoresOf(Integer(quota), Integer(period));
}

} // namespace detail

namespace {

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
    {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing value means unlimited, not zero, so the other one wins; the result is empty when both
// are.
std::optional<size_t> Smaller(std::optional<size_t> a, std::optional<size_t> b)
{
    if (a && b)
    {
        return std::min(*a, *b);
    }
    return a ? a : b;
}

// The tightest quota on the group at `relative` below `root` and on every group above it: a
// parent's limit binds its children while their own files say "max".
template <class ReadQuota>
std::optional<size_t> TightestQuota(const std::filesystem::path& root, std::filesystem::path relative,
                                    ReadQuota read)
{
    // For "a/b" this reads root/a/b, root/a and then root itself. The test for an empty path comes
    // after the read so that the root's own limit counts too.
    std::optional<size_t> tightest;
    while (true)
    {
        tightest = Smaller(tightest, read(root / relative));
        if (relative.empty())
        {
            break;
        }
        relative = relative.parent_path();
    }
    return tightest;
}

std::optional<size_t> CgroupQuotaCores()
{
    const std::optional<std::string> groups = ReadSmallFile("/proc/self/cgroup");
    if (!groups)
    {
        return std::nullopt;
    }
    auto readV2 = [](const std::filesystem::path& group) -> std::optional<size_t> {
        std::optional<std::string> text = ReadSmallFile(group / "cpu.max");
        return text ? detail::CoresOfCpuMax(*text) : std::nullopt;
    };
    auto readV1 = [](const std::filesystem::path& group) -> std::optional<size_t> {
        std::optional<std::string> quota = ReadSmallFile(group / "cpu.cfs_quota_us");
        std::optional<std::string> period = ReadSmallFile(group / "cpu.cfs_period_us");
        return quota && period ? detail::CoresOfCfsQuota(*quota, *period) : std::nullopt;
    };
    std::optional<size_t> cores;
    std::istringstream lines(*groups);
    std::string line;
    while (std::getline(lines, line))
    {
        // "hierarchy-id:controllers:path"; cgroup v2 has id 0 and no controllers.
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
        {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        // The listed path starts with a slash. It must become relative, because joining an
        // absolute path would discard the mount root, and the walk upwards would stay at "/" and
        // never end.
        const std::filesystem::path relative = std::filesystem::path(line.substr(second + 1)).relative_path();
        if (controllers.empty())
        {
            // The v2 tree is mounted at the first path, or at the second when v1 hierarchies sit
            // beside it. A mount that does not exist yields no quota and does no harm.
            for (const char* root : { "/sys/fs/cgroup", "/sys/fs/cgroup/unified" })
            {
                cores = Smaller(cores, TightestQuota(root, relative, readV2));
            }
        }
        else if (("," + controllers + ",").find(",cpu,") != std::string::npos)
        {
            // The commas put around the list make "cpu" match as a whole name: "cpu,cpuacct"
            // passes, "cpuset" does not. The mount may carry the short name or the full controller
            // list.
            for (const std::string& mount :
                 { std::string("/sys/fs/cgroup/cpu"), "/sys/fs/cgroup/" + controllers })
            {
                cores = Smaller(cores, TightestQuota(mount, relative, readV1));
            }
        }
    }
    return cores;
}

size_t CountUsableCores()
{
    // hardware_concurrency may return 0 when it cannot tell.
    size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // On failure, for instance when the kernel's mask is larger than cpu_set_t, the hardware count
    // stands.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    {
        cores = std::max(1, CPU_COUNT(&allowed));
    }
    if (std::optional<size_t> quota = CgroupQuotaCores())
    {
        // The quota can lower the count but not raise it: 8 allowed CPUs with a quota of 2 give 2,
        // with a quota of 16 they give 8.
        cores = std::max<size_t>(1, std::min(cores, *quota));
    }
    return cores;
}

} // namespace

size_t UsableCoreCount()
{
    // Initialised once, even with several threads calling; later changes to affinity or quota go
    // unnoticed.
    static const size_t cores = CountUsableCores();
    return cores;
}

} // namespace engine
