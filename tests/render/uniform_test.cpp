/*
 * Checks the plain data types behind a draw's state: building and comparing uniforms, naming array
 * elements, collecting uniforms in a list, and copying a RenderState that holds such a list. No GL
 * context is needed, because the tests look only at values in memory. Two rules run through them:
 * a uniform's component count and type decide which of its 16 words matter, and a UniformList
 * writes into storage it is given, while each RenderState has storage of its own.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "math/mat4.h"
#include "render/int_array.h"
#include "render/render_state.h"
#include "render/uniform.h"
#include "support/handle_printing.h"

namespace velorin {

namespace {

TEST(UniformBuilders, SetCountTypeAndZeroTheUnusedWords) {
    struct Case {
        Uniform u;
        int count;
        int type;
        int usedWords;
    };
    const Case cases[] = {
        {makeUniform1f("a", 1.5f), 1, kUniformFloat, 1},
        {makeUniform2f("a", 1.5f, 2.5f), 2, kUniformFloat, 2},
        {makeUniform3f("a", 1.5f, 2.5f, 3.5f), 3, kUniformFloat, 3},
        {makeUniform4f("a", 1.5f, 2.5f, 3.5f, 4.5f), 4, kUniformFloat, 4},
        {makeUniformInt("a", -7), 1, kUniformInt, 1},
        {makeUniformTexture("a", TextureHandle{12}), 1, kUniformTexture, 1},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.u.name, "a");
        EXPECT_EQ(c.u.componentCount, c.count);
        EXPECT_EQ(c.u.valueType, c.type);
        // The words are read as integers, so unused ones must have all bits clear; a float -0.0
        // left there would fail.
        for (int k = c.usedWords; k < 16; ++k) EXPECT_EQ(c.u.values.i[k], 0) << "word " << k;
    }
    EXPECT_EQ(cases[3].u.values.f[3], 4.5f);
    EXPECT_EQ(cases[4].u.values.i[0], -7);
    // A texture uniform keeps the handle's index in its first integer word, and uniformTexture
    // turns it back into a handle.
    EXPECT_EQ(cases[5].u.values.i[0], 12);
    EXPECT_EQ(uniformTexture(cases[5].u), TextureHandle{12});
}

TEST(UniformBuilders, MatrixKeepsStorageOrder) {
    Mat4 m;
    // The elements run from -3.0 to 4.5 in steps of 0.5, all different and exact in float. A
    // transposed copy would show at once: element 1 is -2.5 and element 4 is -1.0.
    for (int k = 0; k < 16; ++k) m.m[k] = static_cast<float>(k) * 0.5f - 3.0f;
    Uniform u = makeUniformMat4("ws_from_os", m);
    EXPECT_EQ(u.componentCount, 16);
    EXPECT_EQ(u.valueType, kUniformFloat);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(u.values.f[k], m.m[k]);
}

TEST(UniformEquality, FollowsTypeCountAndNanRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Uniform withGarbage = makeUniform2f("a", 1, 2);
    withGarbage.values.f[5] = 99.0f;  // beyond the count: ignored
    Uniform texture = makeUniformTexture("a", TextureHandle{3});
    Uniform textureJunk = texture;
    textureJunk.values.i[1] = 4;  // only the handle counts
    struct Case {
        const char* what;
        Uniform a;
        Uniform b;
        bool equal;
    } cases[] = {
        {"same floats", makeUniform3f("a", 1, 2, 3), makeUniform3f("b", 1, 2, 3), true},
        {"different float", makeUniform3f("a", 1, 2, 3), makeUniform3f("a", 1, 2, 4), false},
        {"words beyond the count", makeUniform2f("a", 1, 2), withGarbage, true},
        {"NaN never equals itself", makeUniform1f("a", nan), makeUniform1f("a", nan), false},
        {"zero and minus zero are equal floats", makeUniform1f("a", 0.0f), makeUniform1f("a", -0.0f), true},
        {"different count", makeUniform1f("a", 1), makeUniform2f("a", 1, 0), false},
        {"float against int with the same bits", makeUniform1f("a", 0.0f), makeUniformInt("a", 0), false},
        {"ints", makeUniformInt("a", 5), makeUniformInt("a", 5), true},
        {"different ints", makeUniformInt("a", 5), makeUniformInt("a", 6), false},
        {"texture handle only", texture, textureJunk, true},
        {"different texture", makeUniformTexture("a", TextureHandle{3}), makeUniformTexture("a", TextureHandle{4}),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(uniformsEqual(c.a, c.b), c.equal) << c.what;
}

TEST(FormatElementName, WritesNameIndexAndBrackets) {
    struct Case {
        const char* name;
        int length;
        int index;
        const char* expected;
    } cases[] = {
        {"lightColors", 11, 3, "lightColors[3]"},
        {"lightColors", 11, 0, "lightColors[0]"},
        {"shadowMaps", 10, 10, "shadowMaps[10]"},
        {"lcs_from_os", 11, 15, "lcs_from_os[15]"},
        {"lightPositionsXYZ", 14, 99, "lightPositions[99]"},  // only nameLength bytes of the name
    };
    for (const Case& c : cases) {
        char buffer[32];
        // Filling the buffer with 'x' leaves no zero byte in it, so the string comparison succeeds
        // only if the function writes its own terminator. The longest expected text takes 19 of
        // the 32 bytes, terminator included.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(formatElementName(c.name, c.length, c.index, buffer), buffer);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(UniformListTest, AddCopiesAndClearKeepsStorage) {
    Uniform storage[3];
    UniformList list;
    // The list is pointed at the caller's array, which must outlive it and have room for every
    // add.
    list.items = storage;
    Uniform u = makeUniform1f("a", 1.0f);
    list.add(u);
    u.values.f[0] = 2.0f;  // the list holds a copy
    list.add(makeUniformInt("b", 4));
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(storage[0].values.f[0], 1.0f);
    EXPECT_STREQ(storage[1].name, "b");
    // Clearing resets the count but keeps the pointer, so the list can be refilled without being
    // given storage again.
    list.clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.items, storage);
}

TEST(RenderStateTest, StartsWithTheDefaults) {
    RenderState state;
    EXPECT_TRUE(state.blend.isDefault());
    EXPECT_EQ(state.instanceCount, 1);
    EXPECT_EQ(state.polygonMode, glenum::kFill);
    EXPECT_EQ(state.program, ProgramHandle{-1});
    EXPECT_EQ(state.uniforms.count, 0);
    ASSERT_NE(state.uniforms.items, nullptr);
    // Room for 84 uniforms.
    for (int k = 0; k < RenderState::kUniformCapacity; ++k) state.uniforms.add(makeUniformInt("n", k));
    EXPECT_EQ(state.uniforms.items[83].values.i[0], 83);
}

TEST(RenderStateTest, CopyingCopiesTheUsedUniformsIntoOwnStorage) {
    RenderState source;
    source.blend.srcRgb = glenum::kSrcAlpha;
    source.instanceCount = 3;
    source.polygonMode = glenum::kLine;
    source.program = ProgramHandle{7};
    source.uniforms.add(makeUniform1f("a", 1.0f));
    source.uniforms.add(makeUniformTexture("t", TextureHandle{2}));

    RenderState assigned;
    // Three old entries against two in the source show that assignment replaces the list and
    // lowers the count, neither appending nor keeping the third.
    assigned.uniforms.add(makeUniformInt("old", 1));
    assigned.uniforms.add(makeUniformInt("old", 2));
    assigned.uniforms.add(makeUniformInt("old", 3));
    Uniform* ownStorage = assigned.uniforms.items;
    assigned = source;
    RenderState constructed(source);

    for (const RenderState* copy : {&assigned, &constructed}) {
        EXPECT_EQ(copy->blend, source.blend);
        EXPECT_EQ(copy->instanceCount, 3);
        EXPECT_EQ(copy->polygonMode, glenum::kLine);
        EXPECT_EQ(copy->program, ProgramHandle{7});
        ASSERT_EQ(copy->uniforms.count, 2);
        // Sharing the pointer would let a later change to one state alter the other, so each copy
        // must have different storage.
        EXPECT_NE(copy->uniforms.items, source.uniforms.items);
        EXPECT_TRUE(uniformsEqual(copy->uniforms.items[1], source.uniforms.items[1]));
    }
    // Assignment reuses the storage the target already had and copies only the entries.
    EXPECT_EQ(assigned.uniforms.items, ownStorage);
    // Changing the source afterwards proves that the entries themselves were copied: the assigned
    // state still reads 1.0.
    source.uniforms.items[0].values.f[0] = 5.0f;
    EXPECT_EQ(assigned.uniforms.items[0].values.f[0], 1.0f);
    assigned = assigned;  // self-assignment keeps everything
    EXPECT_EQ(assigned.uniforms.count, 2);
}

TEST(RasterStatePresets, MatchTheirUses) {
    // The presets are globals filled in by this call, so it has to come before they are read.
    initRasterStatePresets();
    EXPECT_EQ(rasterNoDepth, (RasterState{glenum::kBack, glenum::kAlways, false, false}));
    EXPECT_EQ(rasterDepthLess, (RasterState{glenum::kBack, glenum::kLess, true, false}));
    // A default RasterState differs from rasterNoDepth only in its first field, which is 0 instead
    // of kBack.
    RasterState initial;
    EXPECT_EQ(initial, (RasterState{0, glenum::kAlways, false, false}));
}

TEST(IntArrayTest, AddsWithinItsStorageAndFreesIt) {
    IntArray empty;
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.items, nullptr);
    // The size passed here is room, not content: count starts at zero and grows with each add, up
    // to the three that fit.
    IntArray handles(3);
    handles.add(4);
    // A negative number is stored like any other value and does not mark an empty entry.
    handles.add(-1);
    handles.add(9);
    ASSERT_EQ(handles.count, 3);
    EXPECT_EQ(*handles.at(0), 4);
    EXPECT_EQ(*handles.at(2), 9);
    *handles.at(1) = 5;
    // The pointer from at() refers to the array's own storage, so the write made through it shows
    // up in items.
    EXPECT_EQ(handles.items[1], 5);
}

}  // namespace

}  // namespace velorin
