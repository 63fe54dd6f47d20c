#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The cores this process may keep busy at once: the CPUs it may run on, fewer when a CPU-time
// quota (a container's limit) allows less; at least 1. Read once per process.
//
//   const size_t helpers = std::min(engine::UsableCoreCount(), jobs.size()) - 1;
//
// std::thread::hardware_concurrency counts the machine's CPUs, which under a quota can be many
// times what the process gets; threads beyond the quota only queue for it.
size_t UsableCoreCount();

namespace detail {
// The whole cores a cgroup v2 "cpu.max" text allows, rounded up ("150000 100000" gives 2); none
// for "max" or text that is not a quota.
std::optional<size_t> CoresOfCpuMax(std::string_view cpuMax);
// The same from cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us texts; none for a quota of -1.
std::optional<size_t> CoresOfCfsQuota(std::string_view quota, std::string_view period);
} // namespace detail

} // namespace engine
