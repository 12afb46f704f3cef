// `velorin-inspect meshes` with its filters, run in-process: the digests of the chosen rows only,
// in table order, and filters that match nothing refused before anything is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/inspector_run.h"

namespace velorin {

namespace {

InspectRun inspectMeshes(const std::vector<std::string>& args) {
    return runInspectorCaptured("meshes", {addMeshesCommand, runMeshes}, args);
}

// The "index" of every printed line, in order.
std::vector<int> printedIndices(const std::string& out) {
    std::vector<int> indices;
    for (std::size_t p = out.find("{\"index\":"); p != std::string::npos; p = out.find("{\"index\":", p + 1))
        indices.push_back(std::stoi(out.substr(p + 9)));
    return indices;
}

}  // namespace

TEST(InspectMeshes, FiltersChooseRowsByNameOrIndexInTableOrder) {
    // Any case; a row chosen twice is printed once.
    InspectRun run = inspectMeshes({"--name", "LAMPEMISSIVE", "--index=0", "--index", "33"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(printedIndices(run.out), (std::vector<int>{0, 22, 33}));
    EXPECT_NE(run.out.find("\"name\":\"parkStreetLampEmissive\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"name\":\"cloverStreetLampEmissive\""), std::string::npos) << run.out;

    run = inspectMeshes({"--index", "7"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(printedIndices(run.out), (std::vector<int>{7}));
}

TEST(InspectMeshes, FiltersThatMatchNothingAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--name", "zeppelin"}, "--name: no mesh name contains 'zeppelin'"},
        {{"--index", "37"}, "--index: '37' is not a whole number from 0 to 36"},
        {{"--index", "-1"}, "--index"},
        {{"--index"}, "--index needs a value"},
    };
    for (const auto& c : cases) {
        const InspectRun run = inspectMeshes(c.args);
        EXPECT_EQ(run.code, 2) << c.mentions;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    }
}

}  // namespace velorin
