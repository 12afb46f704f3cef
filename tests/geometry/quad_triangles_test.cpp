// The quads of a builder as the device receives them. The diagonal is the one Mesa's rasteriser
// used when it was handed quads (0,1,2,3 -> 0,1,3 and 1,2,3): the other one moves the pixels of
// every quad that is not flat (grass, embankments, the lamps' glows).
#include <gtest/gtest.h>

#include <vector>

#include "geometry/quad_triangles.h"

namespace velorin {

namespace {

TEST(QuadTriangles, EachQuadBecomesTwoTrianglesSplitAlongItsSecondAndFourthCorners) {
    const int32_t quads[] = {10, 11, 12, 13, 7, 3, 9, 1};
    std::vector<int32_t> triangles(static_cast<std::size_t>(triangleIndexCount(8)), -1);
    ASSERT_EQ(triangles.size(), 12u);
    splitQuadsIntoTriangles(quads, 8, triangles.data());
    EXPECT_EQ(triangles, (std::vector<int32_t>{10, 11, 13, 11, 12, 13, 7, 3, 1, 3, 9, 1}));
}

TEST(QuadTriangles, CountsFollowTheQuads) {
    EXPECT_EQ(triangleIndexCount(0), 0);
    EXPECT_EQ(triangleIndexCount(4), 6);
    EXPECT_EQ(triangleIndexCount(4 * 4096), 6 * 4096);
}

}  // namespace

}  // namespace velorin
