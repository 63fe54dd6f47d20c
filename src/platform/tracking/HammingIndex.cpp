#include "platform/tracking/HammingIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>

namespace engine::tracking {

namespace {

constexpr int kTables = 14;
// Rows a bucket should hold on average: more finds more true neighbours, and costs distances.
constexpr double kBucketLoad = 4;

} // namespace

HammingIndex::HammingIndex(const cv::Mat& descriptors) : m_descriptors(descriptors)
{
    CV_Assert(descriptors.empty() ||
              (descriptors.type() == CV_8U && descriptors.cols == 32 && descriptors.isContinuous()));
    const int rows = descriptors.rows;
    m_keyBits = std::clamp(int(std::lround(std::log2(std::max(1.0, rows / kBucketLoad)))), 8, 22);
    m_bucketLimit = uint32_t(kBucketLoad * 16);
    // Keys drawn from the bits that split the descriptors most evenly: a bit that is nearly
    // always set fills one bucket with everything. Fixed samples, so that a set indexes the
    // same way every run.
    std::vector<std::pair<double, uint8_t>> balance(256);
    for (int bit = 0; bit < 256; ++bit)
    {
        int ones = 0;
        for (int r = 0; r < rows; r += std::max(1, rows / 4000))
        {
            ones += (descriptors.ptr<uint8_t>(r)[bit >> 3] >> (bit & 7)) & 1;
        }
        int sampled = (rows + std::max(1, rows / 4000) - 1) / std::max(1, rows / 4000);
        balance[size_t(bit)] = { std::abs(double(ones) / std::max(1, sampled) - 0.5), uint8_t(bit) };
    }
    std::sort(balance.begin(), balance.end());
    std::vector<uint8_t> evenBits;
    for (int i = 0; i < 160; ++i)
    {
        evenBits.push_back(balance[size_t(i)].second);
    }
    std::mt19937 random(20261223);
    m_tables.resize(kTables);
    for (Table& table : m_tables)
    {
        std::shuffle(evenBits.begin(), evenBits.end(), random);
        std::copy_n(evenBits.begin(), m_keyBits, table.bits.begin());
        const size_t buckets = size_t(1) << m_keyBits;
        std::vector<uint32_t> keys(static_cast<size_t>(rows));
        table.starts.assign(buckets + 1, 0);
        for (int r = 0; r < rows; ++r)
        {
            keys[size_t(r)] = Key(table, descriptors.ptr<uint8_t>(r));
            ++table.starts[keys[size_t(r)] + 1];
        }
        for (size_t b = 0; b < buckets; ++b)
        {
            table.starts[b + 1] += table.starts[b];
        }
        table.rows.resize(size_t(rows));
        std::vector<uint32_t> fill(table.starts.begin(), table.starts.end() - 1);
        for (int r = 0; r < rows; ++r)
        {
            table.rows[fill[keys[size_t(r)]]++] = uint32_t(r);
        }
    }
}

uint32_t HammingIndex::Key(const Table& table, const uint8_t* descriptor) const
{
    uint32_t key = 0;
    for (int i = 0; i < m_keyBits; ++i)
    {
        uint8_t bit = table.bits[size_t(i)];
        key = (key << 1) | ((descriptor[bit >> 3] >> (bit & 7)) & 1u);
    }
    return key;
}

void HammingIndex::Search(const cv::Mat& queries, int begin, int end, std::vector<Neighbours>& out,
                          int widerBy) const
{
    // The key's last bits are its least significant: dropping them gives a run of whole buckets.
    widerBy = std::clamp(widerBy, 0, m_keyBits - 1);
    const uint32_t low = (uint32_t(1) << widerBy) - 1;
    const uint32_t limit = m_bucketLimit << widerBy;
    // The rows a query meets lie all over a large matrix: a block of queries has its buckets and
    // then its rows fetched from memory ahead of the distances, so that the waits overlap.
    constexpr int kBlock = 8;
    const size_t tables = m_tables.size();
    std::vector<uint32_t> keys(kBlock * tables);
    // Rows already measured for this query are stamped with the query's number; kept per
    // thread so that a frame's search does not clear a large array.
    thread_local std::vector<uint32_t> seen;
    thread_local uint32_t stamp = 0;
    if (seen.size() < size_t(m_descriptors.rows) || stamp > 0xFFFF0000u)
    {
        seen.assign(std::max(seen.size(), size_t(m_descriptors.rows)), 0);
        stamp = 0;
    }
    for (int first = begin; first < end; first += kBlock)
    {
        const int last = std::min(end, first + kBlock);
        for (int q = first; q < last; ++q)
        {
            const uint8_t* query = queries.ptr<uint8_t>(q);
            for (size_t t = 0; t < tables; ++t)
            {
                uint32_t key = Key(m_tables[t], query) & ~low;
                keys[size_t(q - first) * tables + t] = key;
                __builtin_prefetch(&m_tables[t].starts[key]);
            }
        }
        for (int q = first; q < last; ++q)
        {
            for (size_t t = 0; t < tables; ++t)
            {
                const Table& table = m_tables[t];
                uint32_t key = keys[size_t(q - first) * tables + t];
                uint32_t from = table.starts[key];
                uint32_t to = table.starts[key + low + 1];
                if (to - from <= limit)
                {
                    for (uint32_t i = from; i < to; ++i)
                    {
                        __builtin_prefetch(m_descriptors.ptr<uint8_t>(int(table.rows[i])));
                        __builtin_prefetch(&seen[table.rows[i]]);
                    }
                }
            }
        }
        for (int q = first; q < last; ++q)
        {
            Neighbours best {};
            const uint8_t* query = queries.ptr<uint8_t>(q);
            ++stamp;
            for (size_t t = 0; t < tables; ++t)
            {
                const Table& table = m_tables[t];
                uint32_t key = keys[size_t(q - first) * tables + t];
                // An overfull bucket holds what many pages share; it would cost more than it tells.
                const uint32_t from = table.starts[key];
                const uint32_t to = table.starts[key + low + 1];
                if (to - from > limit)
                {
                    continue;
                }
                for (uint32_t i = from; i < to; ++i)
                {
                    uint32_t row = table.rows[i];
                    if (seen[row] == stamp)
                    {
                        continue;
                    }
                    seen[row] = stamp;
                    int distance = HammingDistance(query, m_descriptors.ptr<uint8_t>(int(row)));
                    if (distance >= best[kNeighbours - 1].distance)
                    {
                        continue;
                    }
                    int place = kNeighbours - 1;
                    while (place > 0 && best[size_t(place - 1)].distance > distance)
                    {
                        best[size_t(place)] = best[size_t(place - 1)];
                        --place;
                    }
                    best[size_t(place)] = Neighbour { int(row), distance };
                }
            }
            out[size_t(q)] = best;
        }
    }
}

size_t HammingIndex::MemoryBytes() const
{
    size_t bytes = 0;
    for (const Table& table : m_tables)
    {
        bytes += (table.starts.size() + table.rows.size()) * sizeof(uint32_t);
    }
    return bytes;
}

} // namespace engine::tracking
