#include "platform/tracking/HammingIndex.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Random descriptors, and queries that are copies of some of them with many bits flipped, as
// the features of a steeply seen page are of their own descriptors.
struct FarQueries
{
    cv::Mat descriptors;
    cv::Mat queries;
    std::vector<int> source;
};

FarQueries MakeFarQueries(int rows, int queries, int flipped)
{
    std::mt19937 random(7);
    FarQueries made;
    made.descriptors.create(rows, 32, CV_8U);
    for (int r = 0; r < rows; ++r)
    {
        for (int b = 0; b < 32; ++b)
        {
            made.descriptors.at<uint8_t>(r, b) = uint8_t(random() & 0xFF);
        }
    }
    made.queries.create(queries, 32, CV_8U);
    std::vector<int> bits(256);
    for (int i = 0; i < 256; ++i)
    {
        bits[size_t(i)] = i;
    }
    for (int q = 0; q < queries; ++q)
    {
        int row = int(random() % uint32_t(rows));
        made.source.push_back(row);
        made.descriptors.row(row).copyTo(made.queries.row(q));
        std::shuffle(bits.begin(), bits.end(), random);
        for (int i = 0; i < flipped; ++i)
        {
            made.queries.at<uint8_t>(q, bits[size_t(i)] >> 3) ^= uint8_t(1u << (bits[size_t(i)] & 7));
        }
    }
    return made;
}

int FoundAsNearest(const engine::tracking::HammingIndex& index, const FarQueries& made, int widerBy)
{
    std::vector<engine::tracking::HammingIndex::Neighbours> out(size_t(made.queries.rows));
    index.Search(made.queries, 0, made.queries.rows, out, widerBy);
    int found = 0;
    for (int q = 0; q < made.queries.rows; ++q)
    {
        const auto& nearest = out[size_t(q)][0];
        if (nearest.row == made.source[size_t(q)])
        {
            EXPECT_EQ(nearest.distance,
                      engine::tracking::HammingDistance(made.queries.ptr<uint8_t>(q),
                                                        made.descriptors.ptr<uint8_t>(nearest.row)));
            ++found;
        }
    }
    return found;
}

// A far query meets its own descriptor in few of the narrow buckets; the wider search reaches
// it more often the wider it is, and a near one is found either way.
TEST(HammingIndexTest, WiderSearchFindsFarDescriptorsTheNarrowOneMisses)
{
    FarQueries far = MakeFarQueries(40000, 400, 56);
    engine::tracking::HammingIndex index(far.descriptors);
    ASSERT_GE(index.KeyBits(), 12);
    const int narrow = FoundAsNearest(index, far, 0);
    const int wider = FoundAsNearest(index, far, 2);
    const int widest = FoundAsNearest(index, far, 3);
    EXPECT_GT(wider, narrow * 5 / 4) << narrow << " then " << wider;
    EXPECT_GT(widest, wider) << wider << " then " << widest;
    EXPECT_LT(widest, 400) << "a 56-bit neighbour is not always met";

    FarQueries near = MakeFarQueries(40000, 400, 8);
    engine::tracking::HammingIndex nearIndex(near.descriptors);
    EXPECT_EQ(FoundAsNearest(nearIndex, near, 0), 400);
    EXPECT_EQ(FoundAsNearest(nearIndex, near, 3), 400);
    // Wider than the whole key is all the rows at once, still without a crash or a stray row.
    EXPECT_EQ(FoundAsNearest(nearIndex, near, 64), 400);
}

} // namespace
