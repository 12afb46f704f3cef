// The page around the web program: downloads the program and the baked assets (with a progress bar),
// then runs main(), which shows the setup form, sizes the canvas, asks for animation frames, the
// clock and the music through VelorinPage (src/platform/web/library_velorin.js calls these).
//
// Address parameters:
//   size=WxH       render at this size instead of the form's resolution (tests compare frames)
//   at=MS,MS,...   instead of playing, draw one frame at each demo time and keep it for reading
//   threads=0      load the single-threaded program even on a cross-origin isolated page
'use strict';

var VelorinPage = (function() {
  var query = new URLSearchParams(location.search);
  var el = function(id) { return document.getElementById(id); };
  var canvas = el('canvas');

  // What tests and the curious can read: how loading went, when playing started, frame times.
  var stats = {
    threaded: false, downloadedBytes: 0, missingAssets: [], startPressedAt: 0, loadingSteps: [],
    playingAt: 0, firstFrameAt: 0, firstClockReading: null, audio: 'none', audioStartedAt: 0,
    animationFrames: 0, frameTimes: [], shots: [], glErrors: [], ended: false, exitCode: null, error: null
  };

  // Resumes the suspended program. Its end (exit) unwinds as an ExitStatus exception, which the page
  // has already taken note of through onExit: it is no error of the page.
  function resume(wake, value) {
    try {
      wake(value);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
  }

  function parseShots(text) {
    if (!text) return [];
    return text.split(',').filter(function(s) { return /^\d+$/.test(s); }).map(Number);
  }
  var shots = parseShots(query.get('at'));
  var sizeMatch = /^(\d+)x(\d+)$/.exec(query.get('size') || '');

  // --- the clock and the music ------------------------------------------------------------------
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  var audio = null;           // one context, created suspended and resumed by the start button
  var musicDecode = null;     // promise of the decoded music, begun once the file is downloaded
  var musicBuffer = null;
  var audioClock = null;      // {perf, context}: the music's start on both clocks while it drives the demo
  var playingStarted = false;

  function audioContext() {
    if (!audio && AudioContextType) {
      try { audio = new AudioContextType(); } catch (e) { audio = null; }
    }
    return audio;
  }

  function decodeMusic(bytes) {
    var context = audioContext();
    if (!context || !bytes) return Promise.resolve(null);
    // decodeAudioData takes the buffer over: hand it a copy of exactly the file's bytes.
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    return new Promise(function(resolve) {
      try {
        context.decodeAudioData(copy, resolve, function() { resolve(null); });
      } catch (e) { resolve(null); }
    });
  }

  function nowMs() {
    var perf = performance.now();
    if (audioClock && audio && audio.state === 'running') {
      // The music's position: picture and sound stay together even when frames come slowly.
      var ms = audioClock.perf + (audio.currentTime - audioClock.context) * 1000;
      perf = ms;
    }
    if (playingStarted && stats.firstClockReading === null) {
      stats.firstClockReading = {at: performance.now(), ms: perf,
                                 musicMs: audioClock ? (audio.currentTime - audioClock.context) * 1000 : null};
    }
    return perf;
  }

  function loadMusic(bytes, done) {
    var pending = musicDecode || decodeMusic(bytes);
    var settled = false;
    var finish = function(buffer) {
      if (settled) return;
      settled = true;
      musicBuffer = buffer;
      stats.audio = buffer ? 'decoded' : (AudioContextType ? 'refused' : 'no Web Audio');
      resume(done, !!buffer);
    };
    pending.then(finish, function() { finish(null); });
    // A decoder that never answers must not hold the demo: it plays in silence.
    setTimeout(function() { finish(null); }, 30000);
  }

  function playMusic() {
    if (!musicBuffer || !audio) return;
    var source = audio.createBufferSource();
    source.buffer = musicBuffer;
    source.loop = true;
    source.connect(audio.destination);
    source.start();
    stats.audioStartedAt = performance.now();
    stats.audio = audio.state === 'running' ? 'playing' : 'suspended (' + audio.state + ')';
    // Only a running context moves its clock; a suspended one leaves the page's own clock in charge.
    if (audio.state === 'running') audioClock = {perf: performance.now(), context: audio.currentTime};
  }

  // --- the form -------------------------------------------------------------------------------
  var startCallback = null;
  var picked = null;

  function fillList(select, names, selected) {
    select.innerHTML = '';
    names.forEach(function(name, i) {
      var option = document.createElement('option');
      option.value = String(i);
      option.textContent = name;
      if (i === selected) option.selected = true;
      select.appendChild(option);
    });
  }

  function showSetup(choices) {
    fillList(el('resolution'), choices.resolutions, choices.resolutionIndex);
    fillList(el('graphics'), choices.graphics, choices.graphicsIndex);
    fillList(el('stereo'), choices.stereo, choices.stereoIndex);
    el('download').classList.add('hidden');
    el('setup').classList.remove('hidden');
    el('start').focus();
  }

  var wantsFullscreen = false;
  el('setup').addEventListener('submit', function(event) {
    event.preventDefault();
    if (picked) return;
    stats.startPressedAt = performance.now();
    picked = {
      resolutionIndex: el('resolution').selectedIndex, graphicsIndex: el('graphics').selectedIndex,
      stereoIndex: el('stereo').selectedIndex, fullscreen: el('fullscreen').checked
    };
    // This click is the gesture the browser wants before it plays sound or goes full screen.
    var context = audioContext();
    if (context && context.state !== 'running') context.resume().catch(function() {});
    wantsFullscreen = picked.fullscreen;
    if (picked.fullscreen && el('stage').requestFullscreen) {
      el('stage').requestFullscreen({navigationUI: 'hide'}).catch(function() { wantsFullscreen = false; });
    }
    el('setup').classList.add('hidden');
    canvas.style.display = 'block';
    if (startCallback) resume(startCallback, picked);
  });

  function whenStarted(callback) {
    if (picked) callback(picked);
    else startCallback = callback;
  }

  // --- ending -----------------------------------------------------------------------------------
  var quit = false;
  window.addEventListener('keydown', function(event) {
    if (event.key === 'Escape' && picked) quit = true;
  });
  document.addEventListener('fullscreenchange', function() {
    // Leaving full screen (Escape does it too) ends the demo as closing its window does.
    if (!document.fullscreenElement && wantsFullscreen && picked) quit = true;
  });

  function showMessage(title, text) {
    canvas.style.display = 'none';
    el('setup').classList.add('hidden');
    el('download').classList.add('hidden');
    el('message-title').textContent = title;
    el('message-text').textContent = text;
    el('message').classList.remove('hidden');
  }

  function ended(code) {
    if (stats.ended) return;
    stats.ended = true;
    stats.exitCode = code;
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
    if (audio) audio.close().catch(function() {});
    if (stats.error) return;
    // Single frames stay on show for whoever asked for them.
    if (shots.length === 0) showMessage('Velorin', 'The demo has ended. Reload the page to watch it again.');
  }

  // --- frames and loading -------------------------------------------------------------------------
  function sizeCanvas(width, height) {
    canvas.width = width;
    canvas.height = height;
    // One drawing-buffer pixel per device pixel where it fits; the stage shrinks it otherwise.
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = (width / ratio) + 'px';
    canvas.style.height = (height / ratio) + 'px';
  }

  function nextFrame(wake) {
    requestAnimationFrame(function(time) {
      stats.animationFrames++;
      if (playingStarted) {
        if (!stats.firstFrameAt) stats.firstFrameAt = performance.now();
        if (stats.frameTimes.length < 100000) stats.frameTimes.push(time);
      }
      resume(wake);
    });
  }

  function loadingStep(step) {
    stats.loadingSteps.push({step: step, at: performance.now(), animationFrame: stats.animationFrames});
  }

  function playing() {
    playingStarted = true;
    stats.playingAt = performance.now();
  }

  function shotDrawn(index) {
    // The drawing buffer is kept (preserveDrawingBuffer) while shots are taken: read it as RGBA.
    var copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    var context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    var pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    var text = '';
    for (var i = 0; i < pixels.length; i += 0x8000)
      text += String.fromCharCode.apply(null, pixels.subarray(i, Math.min(i + 0x8000, pixels.length)));
    stats.shots[index] = {time: shots[index], width: copy.width, height: copy.height, rgba: btoa(text)};
    // Every error flag the context raised while loading and drawing (read here only: a read waits for
    // the GPU, which a playing frame must not).
    var gl = canvas.getContext('webgl2');
    for (var error = gl ? gl.getError() : 0; error !== 0; error = gl.getError())
      stats.glErrors.push({shot: index, error: error});
  }

  // --- start-up: the program and the assets, side by side ------------------------------------------
  function screenSize() {
    var ratio = window.devicePixelRatio || 1;
    return [Math.round(screen.width * ratio), Math.round(screen.height * ratio)];
  }

  var assetRoot = '/demos/velorin/assets/';
  function setProgress(done, total, text) {
    el('download-bar').max = total > 0 ? total : 1;
    el('download-bar').value = done;
    el('download-text').textContent = text;
  }
  function megabytes(bytes) { return (bytes / 1048576).toFixed(1); }

  async function fetchInto(file, onBytes) {
    var response = await fetch('assets/' + file.path);
    if (!response.ok) return null;
    var reader = response.body.getReader();
    var parts = [];
    var length = 0;
    for (;;) {
      var chunk = await reader.read();
      if (chunk.done) break;
      parts.push(chunk.value);
      length += chunk.value.length;
      onBytes(chunk.value.length);
    }
    var bytes = new Uint8Array(length);
    var offset = 0;
    parts.forEach(function(part) { bytes.set(part, offset); offset += part.length; });
    return bytes;
  }

  async function downloadAssets() {
    var listing = await fetch('assets/assets.json').then(function(r) { return r.ok ? r.json() : {files: []}; });
    var total = listing.files.reduce(function(sum, f) { return sum + f.size; }, 0);
    var done = 0;
    var files = {};
    var queue = listing.files.slice();
    var report = function(bytes) {
      done += bytes;
      setProgress(done, total, 'Downloading pictures and music: ' + megabytes(done) + ' of ' + megabytes(total) + ' MB');
    };
    report(0);
    // A few at a time: the bar moves steadily and the connection stays busy.
    var worker = async function() {
      while (queue.length) {
        var file = queue.shift();
        var bytes = null;
        try { bytes = await fetchInto(file, report); } catch (e) { bytes = null; }
        if (bytes) files[file.path] = bytes;
        else stats.missingAssets.push(file.path);
      }
    };
    await Promise.all([worker(), worker(), worker(), worker()]);
    stats.downloadedBytes = done;
    return files;
  }

  function writeAssets(files) {
    Object.keys(files).forEach(function(path) {
      var full = assetRoot + path;
      var parts = full.split('/').slice(1, -1);
      var dir = '';
      parts.forEach(function(part) {
        dir += '/' + part;
        try { Module.FS.mkdir(dir); } catch (e) { /* exists */ }
      });
      Module.FS.writeFile(full, files[path]);
    });
  }

  function boot() {
    // Threads need SharedArrayBuffer, which only a cross-origin isolated page has.
    var threaded = self.crossOriginIsolated === true && query.get('threads') !== '0';
    stats.threaded = threaded;
    var folder = threaded ? 'mt/' : 'st/';
    var runtimeReady = new Promise(function(resolve) {
      window.Module = {
        canvas: canvas,
        noInitialRun: true,
        locateFile: function(name) { return folder + name; },
        print: function(text) { console.log(text); },
        printErr: function(text) {
          // The runtime's one notice about the main thread waiting for worker threads: loading joins
          // its texture workers as the desktop does, and they exist before main runs (the pool), so
          // the wait always ends. Said once, as a warning; the program's own messages stay errors.
          if (/^Blocking on the main thread/.test(text)) console.warn(text);
          else console.error(text);
        },
        onRuntimeInitialized: resolve,
        onExit: ended,
        onAbort: function(what) {
          stats.error = stats.error || String(what);
          showMessage('Velorin stopped', String(what));
        }
      };
    });
    var script = document.createElement('script');
    script.src = folder + 'velorin.js';
    script.onerror = function() { showMessage('Velorin', 'The program could not be downloaded.'); };
    document.body.appendChild(script);

    var assets = downloadAssets();
    Promise.all([runtimeReady, assets]).then(function(results) {
      var files = results[1];
      if (files['velorin4.mp3']) musicDecode = decodeMusic(files['velorin4.mp3']);
      writeAssets(files);
      Module.FS.chdir('/');
      setProgress(1, 1, 'Starting...');
      try {
        Module.callMain([]);
      } catch (e) {
        if (!(e && e.name === 'ExitStatus')) throw e;
      }
    });
  }

  function showError(text) {
    stats.error = text;
    showMessage('Velorin cannot run here', text);
  }

  boot();

  return {
    stats: stats,
    screenSize: screenSize,
    showSetup: showSetup,
    whenStarted: whenStarted,
    sizeOverride: function() { return sizeMatch ? [Number(sizeMatch[1]), Number(sizeMatch[2])] : null; },
    sizeCanvas: sizeCanvas,
    nextFrame: nextFrame,
    quitRequested: function() { return quit; },
    showError: showError,
    nowMs: nowMs,
    loadMusic: loadMusic,
    playMusic: playMusic,
    loadingStep: loadingStep,
    playing: playing,
    shotTimes: function() { return shots; },
    shotDrawn: shotDrawn,
    // How far the music has played and how much time has passed since it started (ms), or null.
    musicPosition: function() {
      if (!audioClock || !audio) return null;
      return {music: (audio.currentTime - audioClock.context) * 1000, wall: performance.now() - audioClock.perf};
    }
  };
})();
