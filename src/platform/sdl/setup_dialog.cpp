#include "platform/setup_dialog.h"

#include "platform/settings.h"
#include "platform/setup_layout.h"
#include "platform/window.h"

#include <gtk/gtk.h>
#include <cstdio>

namespace {

ResolutionList gResolutions;

void primaryMonitorSize(GdkDisplay* display, int* width, int* height) {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, 0, 0};
    if (monitor) gdk_monitor_get_geometry(monitor, &area);
    *width = area.width;
    *height = area.height;
}

int screenDpi() {
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    return resolution > 0.0 ? static_cast<int>(resolution + 0.5) : 96;
}

void onDestroy(GtkWidget*, gpointer) { gtk_main_quit(); }

void onStart(GtkButton*, gpointer) {
    Settings& s = *gSettings;
    GtkWidget* dialog = static_cast<GtkWidget*>(s.dialog);
    GdkDisplay* display = gtk_widget_get_display(dialog);

    SetupChoice choice{};
    choice.resolutionIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(s.resolutionList));
    choice.graphicsIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(s.graphicsList));
    choice.stereoIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(s.stereoList));
    choice.fullscreenChecked = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(s.fullscreenBox));

    GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(dialog));
    GdkRectangle area{0, 0, 0, 0};
    if (monitor) gdk_monitor_get_geometry(monitor, &area);
    choice.monitorLeft = area.x;
    choice.monitorTop = area.y;
    choice.monitorWidth = area.width;
    choice.monitorHeight = area.height;
    primaryMonitorSize(display, &choice.primaryWidth, &choice.primaryHeight);

    confirmSettings(s, choice, gResolutions);
    gtk_widget_destroy(dialog);
}

GtkWidget* makeList(const char* const* names, int count, int selected) {
    GtkWidget* list = gtk_combo_box_text_new();
    for (int i = 0; i < count; ++i) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(list), names[i]);
    gtk_combo_box_set_active(GTK_COMBO_BOX(list), selected);
    return list;
}

// Toolkit widgets are taller than the classic controls the layout was drawn for; tighter padding
// keeps three list rows 30 px apart without overlapping.
void applyCompactStyle() {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    "combobox button, button, checkbutton { min-height: 0; padding-top: 2px;"
                                    " padding-bottom: 2px; }",
                                    -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

}  // namespace

void* buildSetupDialog(Settings& s) {
    gSettings = &s;
    // The toolkit must not switch the process locale: number formatting elsewhere assumes "C".
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    applyCompactStyle();

    s.dpi = screenDpi();
    GdkDisplay* display = gdk_display_get_default();
    int primaryWidth = 0, primaryHeight = 0;
    primaryMonitorSize(display, &primaryWidth, &primaryHeight);

    const SetupLayout layout = layoutSetupDialog(s.dpi);
    GtkWidget* dialog = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    s.dialog = dialog;
    gtk_window_set_title(GTK_WINDOW(dialog), kDemoTitle);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    int left = 0, top = 0;
    centreDialog(primaryWidth, primaryHeight, layout.clientWidth, layout.clientHeight, &left, &top);
    gtk_window_move(GTK_WINDOW(dialog), left, top);
    g_signal_connect(dialog, "destroy", G_CALLBACK(onDestroy), nullptr);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, layout.clientWidth, layout.clientHeight);
    gtk_container_add(GTK_CONTAINER(dialog), fixed);

    const char* resolutionNames[kMaxResolutionEntries];
    gResolutions = offerResolutions(primaryHeight, resolutionNames);

    for (const ControlSpec& c : layout.controls) {
        GtkWidget* widget = nullptr;
        s.nextControlId = c.id;
        // Labels and lists keep their natural height: the layout's 130 px is the extent of the
        // dropped-down list, which the toolkit sizes by itself.
        int height = -1;
        switch (c.kind) {
        case ControlKind::Label:
            widget = gtk_label_new(c.text);
            gtk_label_set_xalign(GTK_LABEL(widget), 1.0f);
            gtk_label_set_yalign(GTK_LABEL(widget), 0.0f);
            break;
        case ControlKind::List:
            if (c.id == kResolutionListId) {
                widget = makeList(resolutionNames, gResolutions.count, gResolutions.count - 1);
                s.resolutionList = widget;
            } else if (c.id == kGraphicsListId) {
                widget = makeList(kGraphicsNames, 3, kDefaultGraphicsIndex);
                s.graphicsList = widget;
            } else {
                widget = makeList(kStereoNames, 2, kDefaultStereoIndex);
                s.stereoList = widget;
            }
            break;
        case ControlKind::CheckBox:
            widget = gtk_check_button_new_with_label(c.text);
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), TRUE);
            s.fullscreenBox = widget;
            s.fullscreenBoxId = c.id;
            height = c.height;
            break;
        case ControlKind::Button:
            widget = gtk_button_new_with_label(c.text);
            g_signal_connect(widget, "clicked", G_CALLBACK(onStart), nullptr);
            s.startButton = widget;
            s.startButtonId = c.id;
            height = c.height;
            break;
        }
        gtk_widget_set_size_request(widget, c.width, height);
        gtk_fixed_put(GTK_FIXED(fixed), widget, c.x, c.y);
    }

    gtk_widget_show_all(dialog);
    // Enter presses the focused button, so the demo starts with the keyboard alone.
    gtk_widget_set_can_default(static_cast<GtkWidget*>(s.startButton), TRUE);
    gtk_window_set_default(GTK_WINDOW(dialog), static_cast<GtkWidget*>(s.startButton));
    gtk_widget_grab_focus(static_cast<GtkWidget*>(s.startButton));
    return dialog;
}

void runSetupDialog(Settings& s) {
    if (!buildSetupDialog(s)) {
        std::fprintf(stderr, "Could not open the setup window: no display is available.\n");
        return;
    }
    gtk_main();
    // Let the toolkit finish unmapping the window before the demo window opens.
    while (gtk_events_pending()) gtk_main_iteration();
}
