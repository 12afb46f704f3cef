#include <gtest/gtest.h>

#include "render/render_state.h"
#include "render/uniform.h"

namespace velorin {

TEST(UniformListCapacity, UniformsPastTheStorageAreDroppedAndNothingBeyondIsWritten) {
    // The list's storage with a guard record behind it: an unchecked add would overwrite it.
    Uniform storage[UniformList::kCapacity + 1];
    storage[UniformList::kCapacity] = makeUniformInt("guard", 7);
    UniformList list;
    list.items = storage;
    // The release build this suite runs in drops them silently (a debug build reports each one:
    // tests/validation).
    ::testing::internal::CaptureStderr();
    for (int k = 0; k < UniformList::kCapacity + 10; ++k) list.add(makeUniformInt("n", k));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(list.count, UniformList::kCapacity);
    EXPECT_EQ(storage[UniformList::kCapacity - 1].values.i[0], UniformList::kCapacity - 1);
    EXPECT_STREQ(storage[UniformList::kCapacity].name, "guard");
    EXPECT_EQ(storage[UniformList::kCapacity].values.i[0], 7);
    // After clear the list fills again from the start.
    list.clear();
    list.add(makeUniform1f("again", 2.0f));
    EXPECT_EQ(list.count, 1);
    EXPECT_STREQ(storage[0].name, "again");
}

TEST(UniformListCapacity, RenderStateCopyOfAFullListStaysWithinItsStorage) {
    RenderState full;
    for (int k = 0; k < RenderState::kUniformCapacity + 5; ++k) full.uniforms.add(makeUniformInt("n", k));
    ASSERT_EQ(full.uniforms.count, RenderState::kUniformCapacity);
    RenderState copy(full);
    EXPECT_EQ(copy.uniforms.count, RenderState::kUniformCapacity);
    EXPECT_EQ(copy.uniforms.items[RenderState::kUniformCapacity - 1].values.i[0], RenderState::kUniformCapacity - 1);
    // With one shared array, a uniform written through the copy would also change the original.
    EXPECT_NE(copy.uniforms.items, full.uniforms.items);
}

}  // namespace velorin
