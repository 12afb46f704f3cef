// The pass table against what it declares and what a frame does: every built program is drawn by
// some row, every pass a layer marks is reported under one row, and a frame enters the rows' passes
// in table order, each row in the stage it names (mono and anaglyph).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "demo/pass_table.h"
#include "post/post_passes.h"
#include "scene/scene_passes.h"
#include "support/small_demo.h"

namespace velorin {

namespace {

const char* slotName(ProgramSlot slot) {
    return shaderSourceFileName(kShaderPrograms[programIndex(slot)].fragmentSource);
}

}  // namespace

TEST(PassTable, EveryProgramIsDrawnByARowAndEveryLayerPassIsReportedOnce) {
    // Programs: the loading screen draws the loading bar before any pass exists; the plain image
    // overlay is built and never drawn. Every other program must be some row's, or it is built for
    // nothing (a program row without the pass row that hands it over).
    std::set<ProgramSlot> drawn;
    for (const DemoPassRow& row : demoPasses()) {
        SCOPED_TRACE(::testing::Message() << "row " << static_cast<int>(row.pass));
        std::set<ProgramSlot> own;
        for (ProgramSlot slot : row.programs.list()) {
            EXPECT_TRUE(programIndex(slot) >= 0 && programIndex(slot) < kProgramSlotCount);
            EXPECT_TRUE(own.insert(slot).second) << slotName(slot) << " twice in one row";
            drawn.insert(slot);
        }
        EXPECT_EQ(row.run == nullptr, row.stage == PassStage::InScene) << "a row the frame runs needs a run";
        EXPECT_NE(row.setUp, nullptr);
    }
    for (int32_t i = 0; i < kProgramSlotCount; ++i) {
        const auto slot = static_cast<ProgramSlot>(i);
        const bool unused = slot == ProgramSlot::LoadingBar || slot == ProgramSlot::OverlayImage;
        EXPECT_EQ(drawn.count(slot), unused ? 0u : 1u) << slotName(slot);
    }

    // Names: each layer's marks are claimed by the rows as consecutive runs, every one exactly once,
    // so a mark a layer adds without a row to report it, or a row claiming another row's, fails here.
    std::map<FramePass, int> claimed;
    std::set<std::string> names;
    for (const DemoPassRow& row : demoPasses())
        for (const FramePassInfo& info : reportedPasses(row)) {
            ++claimed[&info];
            EXPECT_TRUE(names.insert(info.name).second) << info.name << " names two passes";
        }
    for (FramePassTable layer : {FramePassTable(kScenePasses), FramePassTable(kPostPasses)})
        for (const FramePassInfo& info : layer) EXPECT_EQ(claimed[&info], 1) << info.name;
}

namespace {

// The row whose reported passes hold `pass`, or -1.
int rowOf(FramePass pass) {
    for (const DemoPassRow& row : demoPasses())
        for (const FramePassInfo& info : reportedPasses(row))
            if (&info == pass) return static_cast<int>(row.pass);
    return -1;
}

std::vector<FramePass> gEntered;

void recordEntered(FramePass pass, int32_t, bool begin) {
    if (begin) gEntered.push_back(pass);
}

class PassTableFrame : public SmallDemoTest {};

}  // namespace

TEST_F(PassTableFrame, AFrameRunsTheRowsInTableOrderOncePerViewOrFrame) {
    for (const int stereo : {0, 1}) {
        config_.stereoMode = stereo;
        Demo demo(device_);
        demo.load(config_, kDemoAssetFolder);
        DemoSeek seek;
        // A scene with shadow maps and a bloom term (the bridge), and the title card.
        for (const int32_t t : {12000, 144000}) {
            SCOPED_TRACE(::testing::Message() << (stereo ? "stereo" : "mono") << " at " << t);
            const Clock clock = demo.seek(t, seek);
            gEntered.clear();
            framePassHook = recordEntered;
            demo.frame(clock);
            framePassHook = nullptr;

            // The rows entered, each run of one row's passes once: view by view, then the frame's.
            std::vector<int> rows;
            for (FramePass pass : gEntered) {
                const int row = rowOf(pass);
                ASSERT_GE(row, 0) << framePassInfo(pass).name << " is marked but no row reports it";
                if (rows.empty() || rows.back() != row) rows.push_back(row);
            }
            // What the table says a frame runs: its view rows once per view (a scattering row inside
            // its scene), then the stereo rows in anaglyph mode, then the frame's rows.
            std::vector<int> expected;
            for (int view = 0; view < (stereo ? 2 : 1); ++view)
                for (const DemoPassRow& row : demoPasses())
                    if (row.stage == PassStage::EachView || row.stage == PassStage::InScene)
                        expected.push_back(static_cast<int>(row.pass));
            for (const PassStage stage : {PassStage::Stereo, PassStage::Frame})
                for (const DemoPassRow& row : demoPasses())
                    if (row.stage == stage && (stage != PassStage::Stereo || stereo))
                        expected.push_back(static_cast<int>(row.pass));
            EXPECT_EQ(rows, expected);
        }
    }
}

}  // namespace velorin
