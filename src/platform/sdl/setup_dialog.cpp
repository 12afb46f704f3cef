#include "platform/setup_dialog.h"

#include "platform/settings.h"
#include "platform/setup_layout.h"
#include "platform/window.h"

#include <gtk/gtk.h>
#include <cstdio>

namespace velorin {

namespace {

ResolutionList gResolutions;

// A monitor's rectangle in device pixels, and its scale: the toolkit measures in application
// pixels, which a scaled desktop (GDK_SCALE, a HiDPI monitor) makes larger than the device pixels
// the demo window, its resolution and the layout are given in.
struct DeviceArea {
    int x = 0, y = 0, width = 0, height = 0;
    int scale = 1;
};

DeviceArea deviceArea(GdkMonitor* monitor) {
    DeviceArea device;
    if (!monitor) return device;
    GdkRectangle area{0, 0, 0, 0};
    gdk_monitor_get_geometry(monitor, &area);
    device.scale = gdk_monitor_get_scale_factor(monitor);
    device.x = area.x * device.scale;
    device.y = area.y * device.scale;
    device.width = area.width * device.scale;
    device.height = area.height * device.scale;
    return device;
}

DeviceArea primaryMonitorArea(GdkDisplay* display) {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    return deviceArea(monitor ? monitor : gdk_display_get_monitor(display, 0));
}

// Device pixels per inch: the toolkit's resolution is per application pixel.
int screenDpi(int scale) {
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    return (resolution > 0.0 ? static_cast<int>(resolution + 0.5) : 96) * scale;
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

    const DeviceArea monitor = deviceArea(gdk_display_get_monitor_at_window(display, gtk_widget_get_window(dialog)));
    choice.monitorLeft = monitor.x;
    choice.monitorTop = monitor.y;
    choice.monitorWidth = monitor.width;
    choice.monitorHeight = monitor.height;
    const DeviceArea primary = primaryMonitorArea(display);
    choice.primaryWidth = primary.width;
    choice.primaryHeight = primary.height;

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

    const DeviceArea primary = primaryMonitorArea(gdk_display_get_default());
    s.dpi = screenDpi(primary.scale);
    // The layout and the centring are in device pixels; the toolkit takes them divided by its scale.
    const SetupLayout layout = layoutSetupDialog(s.dpi);
    auto toolkit = [&primary](int devicePixels) { return devicePixels / primary.scale; };

    GtkWidget* dialog = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    s.dialog = dialog;
    gtk_window_set_title(GTK_WINDOW(dialog), kDemoTitle);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    int left = 0, top = 0;
    centreDialog(primary.width, primary.height, layout.clientWidth, layout.clientHeight, &left, &top);
    // Static gravity: the position is the client area's, wherever a window manager puts the frame.
    gtk_window_set_gravity(GTK_WINDOW(dialog), GDK_GRAVITY_STATIC);
    gtk_window_move(GTK_WINDOW(dialog), toolkit(left), toolkit(top));
    g_signal_connect(dialog, "destroy", G_CALLBACK(onDestroy), nullptr);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, toolkit(layout.clientWidth), toolkit(layout.clientHeight));
    gtk_container_add(GTK_CONTAINER(dialog), fixed);

    const char* resolutionNames[kMaxResolutionEntries];
    gResolutions = offerResolutions(primary.height, resolutionNames);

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
            height = toolkit(c.height);
            break;
        case ControlKind::Button:
            widget = gtk_button_new_with_label(c.text);
            g_signal_connect(widget, "clicked", G_CALLBACK(onStart), nullptr);
            s.startButton = widget;
            s.startButtonId = c.id;
            height = toolkit(c.height);
            break;
        }
        gtk_widget_set_size_request(widget, toolkit(c.width), height);
        gtk_fixed_put(GTK_FIXED(fixed), widget, toolkit(c.x), toolkit(c.y));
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

}  // namespace velorin
