// The setup window as the toolkit builds it, on a private 1920 x 1080 X server.

#include "platform/setup_dialog.h"
#include "platform/settings.h"
#include "program_harness.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velorin {

namespace {

// Points the toolkit at a virtual screen of known size, so that the resolution list, the monitor
// rectangle and the render sizes have fixed expected values.
class SetupDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The toolkit connects once per process; every test here shares this server.
        static VirtualScreen screen({"1920x1080x24"});
        ASSERT_TRUE(screen.ok());
        // The environment has to be set before the toolkit opens its display, since it is read
        // then. Dropping WAYLAND_DISPLAY keeps GDK from using a Wayland session named there, the
        // fixed theme keeps the desktop's own theme out of the results, and NO_AT_BRIDGE stops GTK
        // from starting its accessibility bridge.
        setenv("DISPLAY", screen.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("GTK_THEME", "Adwaita", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
    }
    void SetUp() override {
        if (!screenReady()) GTEST_SKIP() << "no private X server";
    }
    static bool screenReady() { return std::getenv("DISPLAY") != nullptr; }
};

// Reads column 0 of the combo box's model row by row, so the result has the order the user sees. A
// row without text becomes an empty string.
std::vector<std::string> listEntries(void* list) {
    std::vector<std::string> out;
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(list));
    GtkTreeIter it;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &it); ok; ok = gtk_tree_model_iter_next(model, &it)) {
        gchar* text = nullptr;
        // For a string column this hands out a new copy, which is why each text is released with
        // g_free once it is in the vector. The -1 ends the argument list.
        gtk_tree_model_get(model, &it, 0, &text, -1);
        out.push_back(text ? text : "");
        g_free(text);
    }
    return out;
}

// The position is a pair of child properties held by the parent container, so it is relative to
// that container and can be read before the window is shown.
void childPosition(GtkWidget* child, int* x, int* y) {
    gtk_container_child_get(GTK_CONTAINER(gtk_widget_get_parent(child)), child, "x", x, "y", y, nullptr);
}

// Runs the dialog's loop with `action` done once it is up.
void runWith(Settings& settings, GSourceFunc action) {
    // Queued before the loop runs, the action is called when the loop first falls idle and finds
    // the widgets through the same Settings object. Each action ends by pressing the button or
    // closing the window, because the test goes on only after runSetupDialog returns.
    g_idle_add(action, &settings);
    runSetupDialog(settings);
}

}  // namespace

TEST_F(SetupDialogTest, ShowsTheControlsWithTheirTextsListsAndDefaults) {
    Settings s;
    // Builds the window without running its loop. The widget pointers, ids and DPI checked below
    // are those this call stored in s.
    GtkWidget* dialog = static_cast<GtkWidget*>(buildSetupDialog(s));
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Velorin, by Korvex & Tamblin");
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(dialog)));
    EXPECT_EQ(s.dpi, 96);

    using V = std::vector<std::string>;
    // The screen is 1080 high, so 1080p is not offered under that name; Native stands for it, at
    // index 2, and is the default.
    EXPECT_EQ(listEntries(s.resolutionList), (V{"480p", "720p", "Native"}));
    EXPECT_EQ(listEntries(s.graphicsList), (V{"Low", "Medium", "High"}));
    EXPECT_EQ(listEntries(s.stereoList), (V{"Disabled", "3D Anaglyph"}));
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(s.resolutionList)), 2);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(s.graphicsList)), 2);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(s.stereoList)), 0);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(s.fullscreenBox)));
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(s.fullscreenBox)), "Fullscreen");
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(s.startButton)), "Test");
    EXPECT_EQ(s.fullscreenBoxId, 7);
    EXPECT_EQ(s.startButtonId, 8);
    EXPECT_EQ(gResolutionCount, 3);
    EXPECT_EQ(gResolutionHeights[0], 480);
    EXPECT_EQ(gResolutionHeights[2], 1080);

    // Enter goes to the button: it has the focus and is the window's default.
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(dialog)), s.startButton);
    EXPECT_EQ(gtk_window_get_default_widget(GTK_WINDOW(dialog)), s.startButton);

    // Pixel positions of the layout, and the labels in front of their lists.
    struct Placed {
        void* widget;
        int x, y;
    };
    const Placed placed[] = {{s.resolutionList, 205, 30},
                             {s.graphicsList, 205, 60},
                             {s.stereoList, 205, 90},
                             {s.fullscreenBox, 185, 120},
                             {s.startButton, 120, 150}};
    for (const Placed& p : placed) {
        // Starting from -1 makes a position that was never written fail the comparison.
        int x = -1, y = -1;
        childPosition(static_cast<GtkWidget*>(p.widget), &x, &y);
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
    }
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(dialog));
    GList* children = gtk_container_get_children(GTK_CONTAINER(fixed));
    std::vector<std::string> labels;
    for (GList* c = children; c; c = c->next)
        if (GTK_IS_LABEL(c->data)) {
            int x = -1, y = -1;
            childPosition(GTK_WIDGET(c->data), &x, &y);
            EXPECT_EQ(x, 30);
            // Each label sits 5 pixels below the top of its row, and rows are 30 apart: 35, 65 and
            // 95 all leave 0 here.
            EXPECT_EQ((y - 5) % 30, 0) << gtk_label_get_text(GTK_LABEL(c->data));
            labels.push_back(gtk_label_get_text(GTK_LABEL(c->data)));
        }
    // Frees the list nodes only; the widgets still belong to their container.
    g_list_free(children);
    EXPECT_EQ(labels, (V{"Resolution:", "Graphics:", "Stereo rendering:"}));

    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(dialog), &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 200);
    // The window is destroyed by hand because no dialog loop ran. Draining the events afterwards
    // keeps its leftovers from reaching the next test, which uses the same display connection.
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    EXPECT_FALSE(s.confirmed);
}

TEST_F(SetupDialogTest, PressingTheButtonRecordsTheChoices) {
    Settings s;
    runWith(s, [](gpointer data) -> gboolean {
        auto* settings = static_cast<Settings*>(data);
        // Every choice differs from its default, so the values checked below can only come from
        // reading the widgets at the press.
        gtk_combo_box_set_active(GTK_COMBO_BOX(settings->resolutionList), 0);
        gtk_combo_box_set_active(GTK_COMBO_BOX(settings->graphicsList), 0);
        gtk_combo_box_set_active(GTK_COMBO_BOX(settings->stereoList), 1);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(settings->fullscreenBox), FALSE);
        gtk_button_clicked(GTK_BUTTON(settings->startButton));
        return G_SOURCE_REMOVE;
    });
    EXPECT_TRUE(s.confirmed);
    EXPECT_FALSE(s.fullscreen);
    // The width follows from the chosen height and the 16:9 screen, with the fraction dropped.
    EXPECT_EQ(s.width, 853);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.graphicsIndex, 0);
    EXPECT_EQ(s.stereoIndex, 1);
    // The virtual screen is the only monitor, so its rectangle starts at the origin and covers
    // 1920 x 1080.
    EXPECT_EQ(s.monitorLeft, 0);
    EXPECT_EQ(s.monitorTop, 0);
    EXPECT_EQ(s.monitorWidth, 1920);
    EXPECT_EQ(s.monitorHeight, 1080);
}

TEST_F(SetupDialogTest, DefaultsConfirmedAsTheyStand) {
    Settings s;
    runWith(s, [](gpointer data) -> gboolean {
        gtk_button_clicked(GTK_BUTTON(static_cast<Settings*>(data)->startButton));
        return G_SOURCE_REMOVE;
    });
    EXPECT_TRUE(s.confirmed);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.width, 1920);
    EXPECT_EQ(s.height, 1080);
    EXPECT_EQ(s.graphicsIndex, 2);
    EXPECT_EQ(s.stereoIndex, 0);
}

TEST_F(SetupDialogTest, ClosingTheWindowLeavesTheSettingsUnconfirmed) {
    Settings s;
    runWith(s, [](gpointer data) -> gboolean {
        // Asks the window to close as the window manager's close button would, so the dialog ends
        // without the button's handler.
        gtk_window_close(GTK_WINDOW(static_cast<Settings*>(data)->dialog));
        return G_SOURCE_REMOVE;
    });
    EXPECT_FALSE(s.confirmed);
    // The box was ticked when the window closed, yet fullscreen stays false and the size stays 0:
    // the choices are recorded on confirmation only.
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
}

}  // namespace velorin
