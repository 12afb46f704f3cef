/*
 * Checks the window-free half of the setup dialog with plain numbers, so no display is needed. One
 * group builds the resolution list for a screen height and passes it with a SetupChoice to
 * confirmSettings, which fills Settings with the render size and the choices. The other group
 * checks the control table that layoutSetupDialog gives for a DPI, the scaling rule beneath it and
 * the centring of the window. The expected numbers pin integer truncation and the order of
 * operations, so a rearranged formula can fail here by a single pixel.
 */
#include "platform/setup_layout.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velorin {

namespace {

// Only the first count entries are read; that field, not the array's size, marks the end of the
// list.
std::vector<std::string> names(const ResolutionList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count; ++i) out.push_back(list.entries[i].name);
    return out;
}

// Models a dialog standing on the primary screen: both sizes are the same and the monitor's corner
// stays at 0, 0 from the zero initialisation. Tests that need the two screens to differ fill a
// SetupChoice themselves.
SetupChoice choiceOnPrimary(int resolutionIndex, int primaryWidth, int primaryHeight) {
    SetupChoice c{};
    c.resolutionIndex = resolutionIndex;
    c.graphicsIndex = 2;
    c.stereoIndex = 0;
    c.fullscreenChecked = true;
    c.monitorWidth = primaryWidth;
    c.monitorHeight = primaryHeight;
    c.primaryWidth = primaryWidth;
    c.primaryHeight = primaryHeight;
    return c;
}

}  // namespace

TEST(ResolutionList, OffersOnlyHeightsStrictlyBelowTheScreenThenNative) {
    using V = std::vector<std::string>;
    EXPECT_EQ(names(buildResolutionList(1080)), (V{"480p", "720p", "Native"}));
    // The comparison is strict: a 1440 screen does not list 1440p, since Native already covers it,
    // while one more line of height brings it in.
    EXPECT_EQ(names(buildResolutionList(1440)), (V{"480p", "720p", "1080p", "Native"}));
    EXPECT_EQ(names(buildResolutionList(1441)), (V{"480p", "720p", "1080p", "1440p", "Native"}));
    EXPECT_EQ(names(buildResolutionList(2160)), (V{"480p", "720p", "1080p", "1440p", "Native"}));
    EXPECT_EQ(names(buildResolutionList(768)), (V{"480p", "720p", "Native"}));
    EXPECT_EQ(names(buildResolutionList(480)), (V{"Native"}));
}

TEST(ResolutionList, NativeCarriesTheScreenHeight) {
    const ResolutionList list = buildResolutionList(1200);
    // Three fixed heights lie below 1200, so Native is the fourth entry, at index 3.
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(list.entries[2].height, 1080);
    EXPECT_EQ(list.entries[3].height, 1200);
}

TEST(SetupConfirm, RenderWidthFollowsThePrimaryAspect) {
    const ResolutionList list = buildResolutionList(1080);
    // Width is height times 1920 / 1080: 480 gives 853.33, cut to 853, and 720 gives exactly 1280.
    const int expectedWidth[3] = {853, 1280, 1920};
    const int expectedHeight[3] = {480, 720, 1080};
    for (int i = 0; i < 3; ++i) {
        Settings s;
        confirmSettings(s, choiceOnPrimary(i, 1920, 1080), list);
        EXPECT_TRUE(s.confirmed);
        EXPECT_EQ(s.width, expectedWidth[i]) << list.entries[i].name;
        EXPECT_EQ(s.height, expectedHeight[i]) << list.entries[i].name;
    }
}

TEST(SetupConfirm, RecordsTheDialogsMonitorAndTheChoices) {
    // The dialog sits on a 1280 x 1024 monitor right of a 2560 x 1440 primary.
    const ResolutionList list = buildResolutionList(1440);
    SetupChoice c{};
    c.resolutionIndex = 1;  // 720p
    c.graphicsIndex = 0;
    c.stereoIndex = 1;
    c.fullscreenChecked = false;
    c.monitorLeft = 2560;
    c.monitorTop = 0;
    c.monitorWidth = 1280;
    c.monitorHeight = 1024;
    // The primary size sets the render width: 720 * 2560 / 1440 = 1280. The dialog's own monitor
    // would give 720 * 1280 / 1024 = 900, so the two cannot be confused.
    c.primaryWidth = 2560;
    c.primaryHeight = 1440;
    Settings s;
    confirmSettings(s, c, list);
    EXPECT_TRUE(s.confirmed);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.graphicsIndex, 0);
    EXPECT_EQ(s.stereoIndex, 1);
    EXPECT_EQ(s.monitorLeft, 2560);
    EXPECT_EQ(s.monitorTop, 0);
    EXPECT_EQ(s.monitorWidth, 1280);
    EXPECT_EQ(s.monitorHeight, 1024);
    // The render size keeps the primary screen's 16:9, not the dialog monitor's 5:4.
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 720);
}

TEST(SetupConfirm, MissingSelectionFallsBackToNative) {
    const ResolutionList list = buildResolutionList(1080);
    // -1 is what a list with nothing selected reports, and 3 is the first index past the three
    // entries. All of them end at the last entry, Native.
    for (int index : {-1, 3, 99}) {
        Settings s;
        confirmSettings(s, choiceOnPrimary(index, 1920, 1080), list);
        EXPECT_EQ(s.height, 1080) << index;
        EXPECT_EQ(s.width, 1920) << index;
    }
}

TEST(SetupLayout, At96DpiMatchesTheDesignPixels) {
    const SetupLayout layout = layoutSetupDialog(96);
    EXPECT_EQ(layout.clientWidth, 400);
    EXPECT_EQ(layout.clientHeight, 200);
    struct Expected {
        int id;
        ControlKind kind;
        const char* text;
        int x, y, w, h;
    };
    // Ids run 1..8 in creation order; the dialogs find the lists, the box and the button by name.
    const Expected expected[kSetupControlCount] = {
        {kResolutionLabelId, ControlKind::Label, "Resolution:", 30, 35, 150, 130},
        {kResolutionListId, ControlKind::List, nullptr, 205, 30, 150, 130},
        {kGraphicsLabelId, ControlKind::Label, "Graphics:", 30, 65, 150, 130},
        {kGraphicsListId, ControlKind::List, nullptr, 205, 60, 150, 130},
        {kStereoLabelId, ControlKind::Label, "Stereo rendering:", 30, 95, 150, 130},
        {kStereoListId, ControlKind::List, nullptr, 205, 90, 150, 130},
        {kFullscreenBoxId, ControlKind::CheckBox, "Fullscreen", 185, 120, 110, 28},
        {kStartButtonId, ControlKind::Button, "Test", 120, 150, 150, 28},
    };
    // The id is checked twice: against its place in the table, and against the named constant
    // through which the dialogs find the control.
    for (int i = 0; i < kSetupControlCount; ++i) {
        const ControlSpec& c = layout.controls[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.id, i + 1);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.kind, e.kind);
        // A list has no caption, and the table marks that with a null pointer rather than an empty
        // string.
        if (e.text)
            EXPECT_STREQ(c.text, e.text);
        else
            EXPECT_EQ(c.text, nullptr);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.width, e.w);
        EXPECT_EQ(c.height, e.h);
    }
}

TEST(SetupLayout, At144DpiScalesEverythingButTheTwoNudges) {
    const SetupLayout layout = layoutSetupDialog(144);
    EXPECT_EQ(layout.clientWidth, 600);
    EXPECT_EQ(layout.clientHeight, 300);
    // The scale is 1.5: the margin of 30 becomes 45 and the label width of 150 becomes 225, but
    // the gap of 25 stays, giving 295. Scaling the finished 205 would give 307.
    EXPECT_EQ(layout.controls[1].x, 45 + 225 + 25);
    EXPECT_EQ(layout.controls[1].y, 45);
    EXPECT_EQ(layout.controls[0].x, 45);
    // The label's drop of 5 is the other fixed amount: 45 + 5 = 50, where scaling 35 as a whole
    // would give 52.
    EXPECT_EQ(layout.controls[0].y, 45 + 5);
    EXPECT_EQ(layout.controls[4].y, 135 + 5);
    EXPECT_EQ(layout.controls[5].y, 135);
    EXPECT_EQ(layout.controls[6].x, 277);  // 185 * 1.5 = 277.5, truncated
    EXPECT_EQ(layout.controls[6].width, 165);
    EXPECT_EQ(layout.controls[7].x, 180);
    EXPECT_EQ(layout.controls[7].y, 225);
    EXPECT_EQ(layout.controls[7].height, 42);
}

TEST(SetupLayout, ScalingMultipliesBeforeDividing) {
    // 120 DPI: 185 * 120 / 96 = 231.25 -> 231; dividing first would give 185 * 1 = 185.
    EXPECT_EQ(scaleForDpi(185, 120), 231);
    // Each part is scaled and cut by itself: 37.5 becomes 37 and 187.5 becomes 187, so the column
    // lies at 249. Scaling the sum of 180 in one step would give 225 and put it at 250.
    EXPECT_EQ(scaleForDpi(30, 120) + scaleForDpi(150, 120) + 25, 37 + 187 + 25);
    EXPECT_EQ(layoutSetupDialog(120).controls[3].x, 249);
}

TEST(SetupLayout, ListsOfferTheFixedChoicesWithTheirDefaults) {
    EXPECT_STREQ(kGraphicsNames[0], "Low");
    EXPECT_STREQ(kGraphicsNames[1], "Medium");
    EXPECT_STREQ(kGraphicsNames[2], "High");
    EXPECT_STREQ(kStereoNames[0], "Disabled");
    EXPECT_STREQ(kStereoNames[1], "3D Anaglyph");
    // Looking the default up through the name table catches a reordered table as well as a changed
    // index.
    EXPECT_STREQ(kGraphicsNames[kDefaultGraphicsIndex], "High");
    EXPECT_STREQ(kStereoNames[kDefaultStereoIndex], "Disabled");
}

TEST(SetupLayout, DialogIsCentredOnTheDesktop) {
    int left = 0, top = 0;
    // Half of the space left over goes before the dialog: (1920 - 400) / 2 = 760 and (1080 - 200)
    // / 2 = 440.
    centreDialog(1920, 1080, 400, 200, &left, &top);
    EXPECT_EQ(left, 760);
    EXPECT_EQ(top, 440);
    centreDialog(1366, 768, 600, 300, &left, &top);
    EXPECT_EQ(left, 383);
    EXPECT_EQ(top, 234);
    // A desktop smaller than the dialog: the halves truncate toward zero.
    centreDialog(399, 199, 400, 200, &left, &top);
    // The leftover is -1, and -1 / 2 is 0 in C++. Halving each size first would give 199 - 200 =
    // -1.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
}

}  // namespace velorin
