/*
 * Checks the uniform cache in two stages: first where a name may be stored, then what the cache
 * reports once values go in. The probe tests compare UniformCache::probeSlot with a separate
 * calculation built from referenceNameHash, fnv1aOfWord and referenceProbe, so a change to the
 * hash or the table size must be made in both places. The cache tests rely on testAndUpdate
 * returning true when a value has to be sent and false when the stored one already matches, and on
 * find returning -1 for a name that is not held.
 */
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/uniform_cache.h"
#include "uniform_collisions.h"

namespace velorin {

namespace {

// The probe sequence written out independently: name hash with each byte times 255, FNV-1a of the
// little-endian bytes of h + 1 hashed again, signed remainder made non-negative.
uint32_t referenceNameHash(const char* text) {
    uint32_t h = 0x811C9DC5u;
    // Bytes are read as unsigned, so a character above 127 is not sign-extended before the
    // multiplication.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        h = (h ^ (static_cast<uint32_t>(*p) * 255u)) * 16777619u;
    return h;
}

uint32_t fnv1aOfWord(uint32_t word) {
    uint32_t h = 0x811C9DC5u;
    // Shifting takes the low byte first whatever the byte order of the host.
    for (int b = 0; b < 4; ++b) h = (h ^ ((word >> (8 * b)) & 0xFFu)) * 16777619u;
    return h;
}

int referenceProbe(const char* name, int probe) {
    uint32_t h = referenceNameHash(name);
    uint32_t step = fnv1aOfWord(fnv1aOfWord(h + 1u));
    // A step of 252 or 504 would add nothing modulo the table size; adding 1 makes the probes move
    // on.
    if (step % 252u == 0) step += 1;
    // The sum wraps in 32 bits and is then read as signed, which changes the slot: a position of
    // -1 gives remainder -1 and slot 251, while the same bits taken as unsigned give slot 3.
    int32_t position = static_cast<int32_t>(h + static_cast<uint32_t>(probe) * step);
    int slot = position % 252;
    return slot < 0 ? slot + 252 : slot;
}

TEST(UniformCacheProbes, FollowTheNameHashAndDoubleHashing) {
    const char* names[] = {"", "time", "invResolution", "ws_from_os", "lightColors[15]", "mediumDensity", "a"};
    bool sawNegativePosition = false;
    for (const char* name : names) {
        for (int probe = 0; probe < UniformCache::kProbes; ++probe) {
            EXPECT_EQ(UniformCache::probeSlot(name, probe), referenceProbe(name, probe)) << name << " probe " << probe;
            EXPECT_GE(UniformCache::probeSlot(name, probe), 0);
            EXPECT_LT(UniformCache::probeSlot(name, probe), 252);
        }
        sawNegativePosition |= static_cast<int32_t>(referenceNameHash(name)) < 0;
    }
    // The sample covers names whose hash is negative as a signed value, where a plain unsigned
    // remainder would differ.
    EXPECT_TRUE(sawNegativePosition);
    // The empty name never enters the hash loop, so its hash is the starting value. The top bit of
    // that value is set, so this name alone already supplies a negative position.
    EXPECT_EQ(referenceNameHash(""), 0x811C9DC5u);
}

TEST(UniformCacheProbes, AStepThatIsAMultipleOfTheTableSizeIsBumped) {
    // About one name in 252 has such a step; without the bump all six probes would hit one slot.
    std::string name;
    // An empty name means nothing has been found yet, so the loop ends at the first hit; the
    // assertion below catches a search that found none.
    for (int n = 0; n < 100000 && name.empty(); ++n) {
        std::string candidate = "step" + std::to_string(n);
        if (fnv1aOfWord(fnv1aOfWord(referenceNameHash(candidate.c_str()) + 1u)) % 252u == 0) name = candidate;
    }
    ASSERT_FALSE(name.empty());
    std::set<int> slots;
    for (int probe = 0; probe < UniformCache::kProbes; ++probe) {
        EXPECT_EQ(UniformCache::probeSlot(name.c_str(), probe), referenceProbe(name.c_str(), probe));
        slots.insert(UniformCache::probeSlot(name.c_str(), probe));
    }
    // Agreeing with referenceProbe is not enough if both lack the bump, so the spread of the slots
    // is checked separately.
    EXPECT_GT(slots.size(), 1u) << name;
}

class UniformCacheTest : public ::testing::Test {
protected:
    UniformCache cache;
    // The table exists only between allocate and release, so each test starts with its own empty
    // cache.
    void SetUp() override { cache.allocate(); }
    void TearDown() override { cache.release(); }
};

TEST_F(UniformCacheTest, ReportsChangesOnlyWhenValueOrUnitDiffers) {
    EXPECT_EQ(cache.slotCount, 252);
    EXPECT_EQ(cache.valueCount, 252);
    Uniform exposure = makeUniform1f("exposure", 1.0f);
    EXPECT_TRUE(cache.testAndUpdate(exposure, -1));   // first sight
    EXPECT_FALSE(cache.testAndUpdate(exposure, -1));  // same value
    EXPECT_TRUE(cache.testAndUpdate(makeUniform1f("exposure", 2.0f), -1));
    EXPECT_FALSE(cache.testAndUpdate(makeUniform1f("exposure", 2.0f), -1));

    // For a texture the unit is part of what is remembered: handle 5 moved from unit 0 to unit 1
    // must be reported although the handle is the same.
    Uniform texture = makeUniformTexture("colorTexture", TextureHandle{5});
    EXPECT_TRUE(cache.testAndUpdate(texture, 0));
    EXPECT_FALSE(cache.testAndUpdate(texture, 0));
    EXPECT_TRUE(cache.testAndUpdate(texture, 1));  // same handle, another unit
    EXPECT_FALSE(cache.testAndUpdate(texture, 1));

    // NaN compares unequal to itself, so a stored NaN never counts as a match and is reported
    // every time.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(cache.testAndUpdate(makeUniform1f("weight", nan), -1));
    EXPECT_TRUE(cache.testAndUpdate(makeUniform1f("weight", nan), -1));
}

TEST_F(UniformCacheTest, KeysCompareByText) {
    char first[] = "lightColors[3]";
    char second[] = "lightColors[3]";
    // The two arrays hold equal text at different addresses, so a cache that compared pointers
    // would fail the checks below.
    ASSERT_NE(static_cast<void*>(first), static_cast<void*>(second));
    EXPECT_TRUE(cache.testAndUpdate(makeUniform3f(first, 1, 2, 3), -1));
    EXPECT_FALSE(cache.testAndUpdate(makeUniform3f(second, 1, 2, 3), -1));
    EXPECT_EQ(cache.find(second), cache.find(first));
}

TEST_F(UniformCacheTest, ClearForgetsEveryValue) {
    const char* names[] = {"a", "b", "c", "time"};
    for (const char* name : names) cache.testAndUpdate(makeUniform1f(name, 1.0f), -1);
    cache.clear();
    // The value is the same 1.0 as before the clear, so a true result can only mean that the old
    // entry is gone.
    for (const char* name : names) {
        EXPECT_EQ(cache.find(name), -1);
        EXPECT_TRUE(cache.testAndUpdate(makeUniform1f(name, 1.0f), -1)) << name;
    }
}

TEST_F(UniformCacheTest, AManyWayCollisionLeavesTheLastNameUncached) {
    UniformCollisionSet set = findUniformCollisionSet();
    ASSERT_EQ(set.names.size(), 7u);
    // The first six each take one of the seventh's six probe slots.
    std::set<int> seventhSlots;
    for (int probe = 0; probe < 6; ++probe) seventhSlots.insert(UniformCache::probeSlot(set.names[6].c_str(), probe));
    ASSERT_EQ(seventhSlots.size(), 6u);

    // The order matters: the six fillers must be in place before the seventh name arrives. Each
    // filler lands on its own first probe slot because the cache starts empty and those slots
    // differ.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(cache.testAndUpdate(makeUniform1f(set.names[i].c_str(), 1.0f), -1));
    std::set<int> taken;
    for (int i = 0; i < 6; ++i) {
        int slot = cache.find(set.names[i].c_str());
        EXPECT_EQ(seventhSlots.count(slot), 1u) << set.names[i];
        taken.insert(slot);
        EXPECT_FALSE(cache.testAndUpdate(makeUniform1f(set.names[i].c_str(), 1.0f), -1));
    }
    // Equality shows that the fillers cover all six slots, leaving the seventh name nowhere to go.
    EXPECT_EQ(taken, seventhSlots);
    EXPECT_EQ(cache.find(set.names[6].c_str()), -1);
    // A name without a slot has nothing to compare against, so an unchanged value is reported as
    // changed both times.
    EXPECT_TRUE(cache.testAndUpdate(makeUniform1f(set.names[6].c_str(), 1.0f), -1));
    EXPECT_TRUE(cache.testAndUpdate(makeUniform1f(set.names[6].c_str(), 1.0f), -1));
}

}  // namespace

}  // namespace velorin
