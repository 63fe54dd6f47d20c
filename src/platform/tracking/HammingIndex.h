#pragma once

// Nearest binary descriptors by hashing: each table keys a descriptor by a fixed sample of its
// bits, so a query meets only the descriptors that agree with it on one table's bits, and the
// distances are computed for those alone. OpenCV types: only the tracking code includes this.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <opencv2/core.hpp>
#include <vector>

namespace engine::tracking {

// Bits that differ between two 32-byte descriptors.
inline int HammingDistance(const uint8_t* a, const uint8_t* b)
{
    uint64_t x[4], y[4];
    std::memcpy(x, a, 32);
    std::memcpy(y, b, 32);
    return std::popcount(x[0] ^ y[0]) + std::popcount(x[1] ^ y[1]) + std::popcount(x[2] ^ y[2]) +
           std::popcount(x[3] ^ y[3]);
}

struct Neighbour
{
    int row { -1 };
    int distance { 1 << 20 };
};

class HammingIndex
{
public:
    static constexpr int kNeighbours = 4;
    using Neighbours = std::array<Neighbour, kNeighbours>;

    // Over the rows of `descriptors` (32-byte rows, kept by reference: they must outlive the index).
    explicit HammingIndex(const cv::Mat& descriptors);

    // The nearest rows of each query row, nearest first; unused places have row -1. Safe from
    // several threads at once. With `widerBy` > 0 each table's key is cut short by that many bits,
    // so a query meets the rows of 2^widerBy neighbouring buckets (they lie side by side): more
    // of a far descriptor's true neighbours, at that many times the distances.
    void Search(const cv::Mat& queries, int begin, int end, std::vector<Neighbours>& out,
                int widerBy = 0) const;

    size_t MemoryBytes() const;
    int Tables() const { return int(m_tables.size()); }
    int KeyBits() const { return m_keyBits; }

private:
    struct Table
    {
        std::array<uint8_t, 24> bits {};
        // Rows by key: bucket k holds rows[starts[k] .. starts[k + 1]).
        std::vector<uint32_t> starts;
        std::vector<uint32_t> rows;
    };

    uint32_t Key(const Table& table, const uint8_t* descriptor) const;

    const cv::Mat& m_descriptors;
    int m_keyBits { 12 };
    uint32_t m_bucketLimit { 0 };
    std::vector<Table> m_tables;
};

} // namespace engine::tracking
