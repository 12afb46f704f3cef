// The calls the web backend makes into its page (declared in web_page.h). The page's own script,
// velorin_page.js, holds the form, the canvas, the clock and the music as `VelorinPage`; these
// wrappers only convert arguments. The suspending ones are Asyncify imports (web.cmake lists them).
mergeInto(LibraryManager.library, {
  $velorinStrings: function(pointer, count) {
    var names = [];
    for (var i = 0; i < count; ++i) names.push(UTF8ToString(HEAPU32[(pointer >> 2) + i]));
    return names;
  },

  velorin_page_screen_width: function() { return VelorinPage.screenSize()[0]; },
  velorin_page_screen_height: function() { return VelorinPage.screenSize()[1]; },

  velorin_page_setup_show__deps: ['$velorinStrings'],
  velorin_page_setup_show: function(resolutions, resolutionCount, resolutionIndex, graphics, graphicsCount,
                                    graphicsIndex, stereo, stereoCount, stereoIndex) {
    VelorinPage.showSetup({
      resolutions: velorinStrings(resolutions, resolutionCount), resolutionIndex: resolutionIndex,
      graphics: velorinStrings(graphics, graphicsCount), graphicsIndex: graphicsIndex,
      stereo: velorinStrings(stereo, stereoCount), stereoIndex: stereoIndex
    });
  },
  velorin_page_setup_wait: function(choice) {
    return Asyncify.handleSleep(function(wakeUp) {
      VelorinPage.whenStarted(function(picked) {
        HEAP32[(choice >> 2) + 0] = picked.resolutionIndex;
        HEAP32[(choice >> 2) + 1] = picked.graphicsIndex;
        HEAP32[(choice >> 2) + 2] = picked.stereoIndex;
        HEAP32[(choice >> 2) + 3] = picked.fullscreen ? 1 : 0;
        wakeUp();
      });
    });
  },
  velorin_page_size_override: function(width, height) {
    var size = VelorinPage.sizeOverride();
    if (!size) return 0;
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
    return 1;
  },

  velorin_page_canvas_size: function(width, height) { VelorinPage.sizeCanvas(width, height); },
  velorin_page_next_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) { VelorinPage.nextFrame(wakeUp); });
  },
  velorin_page_quit_requested: function() { return VelorinPage.quitRequested() ? 1 : 0; },
  velorin_page_show_error: function(message) { VelorinPage.showError(UTF8ToString(message)); },

  velorin_page_now_ms: function() { return VelorinPage.nowMs(); },

  velorin_page_music_load: function(path) {
    return Asyncify.handleSleep(function(wakeUp) {
      var bytes = null;
      try { bytes = FS.readFile(UTF8ToString(path)); } catch (e) { bytes = null; }
      VelorinPage.loadMusic(bytes, function(ok) { wakeUp(ok ? 1 : 0); });
    });
  },
  velorin_page_music_play: function() { VelorinPage.playMusic(); },

  velorin_page_loading_step: function(step) { VelorinPage.loadingStep(step); },
  velorin_page_playing: function() { VelorinPage.playing(); },

  velorin_page_shot_count: function() { return VelorinPage.shotTimes().length; },
  velorin_page_shot_time: function(index) { return VelorinPage.shotTimes()[index] | 0; },
  velorin_page_shot_drawn: function(index) { VelorinPage.shotDrawn(index); }
});
