#pragma once

// The page's side of the web backend (library_velorin.js, which calls into site/velorin_page.js):
// what the C++ backend asks of the page. Functions marked "suspends" return to the browser's event
// loop and resume the program later (Asyncify), so the page draws and stays responsive meanwhile.

#include <cstdint>

extern "C" {

// The screen in device pixels (CSS pixels times the device pixel ratio).
int velorin_page_screen_width();
int velorin_page_screen_height();

// Shows the setup form with these choices and their selected entries.
void velorin_page_setup_show(const char* const* resolutions, int resolutionCount, int resolutionIndex,
                             const char* const* graphics, int graphicsCount, int graphicsIndex,
                             const char* const* stereo, int stereoCount, int stereoIndex);
// Suspends until the form's start button is pressed. choice[0..3]: resolution, graphics and stereo
// index, full screen (0/1).
void velorin_page_setup_wait(int* choice);
// A size the page asked for instead of the resolution list (the query's size=WxH); false without.
int velorin_page_size_override(int* width, int* height);

// Sizes the canvas's drawing buffer; the page fits it into the window (or the screen) by CSS.
void velorin_page_canvas_size(int width, int height);
// Suspends until the page's next animation frame, after the browser presented the canvas.
void velorin_page_next_frame();
// True once Escape was pressed or full screen was left.
int velorin_page_quit_requested();
// The message shown in place of the canvas; the program ends after it.
void velorin_page_show_error(const char* message);

// Milliseconds: since the page started until the music plays, then the music's own position.
double velorin_page_now_ms();

// Suspends until the music file (read from the program's file system) is decoded; false on any
// failure or without a sound device.
int velorin_page_music_load(const char* path);
// Starts the decoded music from its beginning, looping.
void velorin_page_music_play();

// Loading step `step` (1 to 75) has been drawn.
void velorin_page_loading_step(int step);
// The clock and the music have just been started; the next frame is the demo's first.
void velorin_page_playing();

// Demo times the page asks to see one frame each of (the query's at=MS,MS,...), instead of playing.
int velorin_page_shot_count();
int32_t velorin_page_shot_time(int index);
// The frame for shot `index` is in the canvas (its drawing buffer is kept for the page to read).
void velorin_page_shot_drawn(int index);
}
