#pragma once

// The passes of the demo's frame, declared in one table (pass_table.cpp): one row per pass, in
// the order the frame runs them, each naming when it runs, the programs it draws with, when
// loading sets it up, its set-up and its run, and the names a profile reports it under. The Demo
// iterates the table to set the passes up and to run a frame; nothing else lists them.
//
// A new pass is its own file with its draws, plus its name and object here and its row (with its
// set-up and run beside it) in pass_table.cpp. A new program for it is one more row of the program
// table (demo/program_table.h), which the pass's row names by slot; nothing else hands it over.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "demo/program_table.h"
#include "post/anaglyph.h"
#include "post/depth_of_field.h"
#include "post/overlays.h"
#include "post/post_chain.h"
#include "render/frame_pass.h"
#include "render/render_state.h"
#include "scene/volumetric_pass.h"
#include "timeline/camera.h"
#include "timeline/clock.h"

namespace velorin {

class Demo;
struct Shot;

// The rows, in the order the frame runs them.
enum class DemoPass : uint8_t {
    Scene,         // the shot's scene: shadow maps, lit scene
    Scattering,    // the scenes' volumetric light scattering
    DepthOfField,  // circle of confusion, dilation, near and far blur, composite
    PostChain,     // bloom, grading, anti-aliasing, the copy into the view's destination
    Anaglyph,      // both eyes into the window
    Overlays,      // title and credit cards
    Count
};

inline constexpr int32_t kDemoPassCount = static_cast<int32_t>(DemoPass::Count);

// The passes' objects, one per row that keeps one; the Demo holds them, its rows set them up.
struct DemoPassObjects {
    VolumetricPass scattering;
    DepthOfField depthOfField;
    PostChain postChain;
    AnaglyphPass anaglyph;  // set up in anaglyph mode only
    OverlayPass overlays;
};

// When a row runs in the frame. Rows of the same stage run in table order.
enum class PassStage : uint8_t {
    InScene,   // the scenes draw it inside the scene row: no run of its own
    EachView,  // once per view: once in mono, once per eye in anaglyph mode
    Stereo,    // once a frame after both views, anaglyph mode only (and only then set up)
    Frame,     // once a frame, into the window, after the views
};

// The loading step that sets a row up (the loading sequence fixes these and their order).
enum class PassLoadStep : uint8_t {
    PostProcessing,  // with the scene target and the overlay images
    Scattering,      // a step of its own
    SceneContents,   // the scenes' contents, before the scene graph
};

inline constexpr int32_t kMaxPassPrograms = 10;

// The program slots a row draws with, in the order its set-up takes them.
struct PassProgramSlots {
    ProgramSlot slots[kMaxPassPrograms] = {};
    int32_t count = 0;

    constexpr PassProgramSlots() = default;
    constexpr PassProgramSlots(std::initializer_list<ProgramSlot> list) {
        for (ProgramSlot slot : list) slots[count++] = slot;
    }
    constexpr std::span<const ProgramSlot> list() const { return {slots, static_cast<std::size_t>(count)}; }
};

// A row's programs, built, in its row's order.
struct PassPrograms {
    ProgramHandle handles[kMaxPassPrograms];
    int32_t count = 0;

    // The row's i-th program (a debug build fails past the row's list).
    ProgramHandle operator[](int32_t i) const;
};

// What a row's set-up is given besides the Demo.
struct PassSetUp {
    PassPrograms programs;
    const char* assetRoot;  // the files a pass reads (overlay pictures) are under it
};

// What the rows of one view share: its shot, clock, camera and destination, and the image one row
// hands to the next. The once-a-frame rows get the frame's own camera and the window.
struct PassView {
    const Shot* shot;
    Clock clock;  // with the shot's scene time
    Camera camera;
    RenderTarget destination;
    TextureHandle image;  // depth of field's composite, which the post chain grades
};

struct DemoPassRow {
    DemoPass pass;
    PassStage stage;
    PassLoadStep loadStep;
    int8_t loadOrder;  // its place among the set-ups of its loading step (not the frame's order)
    // A pass whose run is one marked pass is marked by the frame under this name; a pass that marks
    // several passes of its own leaves it null and lists them, a run of its layer's table, in marks.
    FramePassInfo mark;
    FramePassTable marks;
    PassProgramSlots programs;
    void (*setUp)(Demo& demo, const PassSetUp& setUp);
    void (*run)(Demo& demo, PassView& view);  // null for InScene rows
};

// The table, one row per DemoPass, in its order.
std::span<const DemoPassRow> demoPasses();
const DemoPassRow& demoPassRow(DemoPass pass);

// The names a profile reports a row's passes under, in order.
FramePassTable reportedPasses(const DemoPassRow& row);

// The built programs of a row's slots, in the row's order.
PassPrograms passPrograms(const ProgramSet& programs, DemoPass pass);

// The Demo's loops over the table: the set-ups of one loading step, in their order (the anaglyph
// row in anaglyph mode only), and the rows of one stage, in table order, each marked when it names
// its own mark.
void setUpDemoPasses(Demo& demo, PassLoadStep step, const char* assetRoot);
void runDemoPasses(Demo& demo, PassStage stage, PassView& view);

}  // namespace velorin
