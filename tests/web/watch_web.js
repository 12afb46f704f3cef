// Watches the whole demo in Chromium as a person would: the served page, the setup form filled in,
// Start pressed, then all 177 s with the music to the page's own end. scripts/watch-web.sh sets it
// up: a real window on a private X server (the form answered with xdotool's mouse and keys, the
// screen grabbed from the X server), or headless (playwright's clicks, the page's own screenshots).
//
// What it records, in VELORIN_OUT: a picture of the canvas at the demo times of kLooks and every
// VELORIN_LOOK_EVERY_MS, samples of the music (the audio context's state and clock, the level of
// what the demo's music source sends out, read through an analyser tapped beside it) against the
// demo's own clock, WebGL error flags, console errors, each frame's demo time, and how the page ends.
// It checks what a person would notice: the whole demo played, each of the eight shots drawn, a
// picture in each scene, the music running and sounding throughout, no errors, the end message; how
// far the music's clock fell behind the page's (underruns) it reports.
//
// Environment: VELORIN_URL, VELORIN_PLAYWRIGHT (playwright-core), VELORIN_OUT; VELORIN_DISPLAY (an X
// display: a real window there; unset: headless); VELORIN_SCREEN (WxH of that screen, or of the
// headless page's screen, default 1280x720); VELORIN_RESOLUTION, VELORIN_GRAPHICS, VELORIN_STEREO
// (the form's entries, default the first resolution, "Low", "Disabled"); VELORIN_FULLSCREEN=1;
// VELORIN_QUERY (extra address parameters, e.g. size=640x360); VELORIN_UNTIL_MS (press Escape once
// the demo clock passes this time instead of watching to the end); VELORIN_LOOK_EVERY_MS (default
// 10000, 0 for only kLooks); VELORIN_MEASURE=1 (figures only: no pictures and no error-flag reads,
// since both make the page wait for its renderer).
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require(process.env.VELORIN_PLAYWRIGHT);
const {readPng} = require('./png_files.js');

const env = process.env;
const out = env.VELORIN_OUT;
const display = env.VELORIN_DISPLAY || '';
const headless = display === '';
const [screenWidth, screenHeight] = (env.VELORIN_SCREEN || '1280x720').split('x').map(Number);
const untilMs = env.VELORIN_UNTIL_MS ? Number(env.VELORIN_UNTIL_MS) : null;
const lookEveryMs = env.VELORIN_LOOK_EVERY_MS !== undefined ? Number(env.VELORIN_LOOK_EVERY_MS) : 10000;
const measuring = env.VELORIN_MEASURE === '1';
const kDemoMs = 177000;

// The shots' start times and scenes, and the moments worth a look: each shot well inside its fades,
// and the three overlay cards (description, title, credits) at full opacity.
const kShots = [[0, 'bridge'], [24000, 'lamp row'], [39000, 'lamp row'], [53000, 'street'], [73000, 'bridge'],
                [91500, 'skate park'], [109500, 'skate park'], [131500, 'railway']];
const kLooks = [[16000, 'bridge, description card'], [28000, 'lamp row, title card'], [45000, 'lamp row'],
                [62000, 'street'], [82000, 'bridge'], [100000, 'skate park'], [120000, 'skate park'],
                [145000, 'railway'], [162000, 'credits card'], [166000, 'credits card'], [176000, 'the last second']];
// Times a look may find the canvas black on purpose: the fades at each cut (the fade curve's zero
// keys) and the black behind the credits from 157 s, each widened by the few seconds a slow software
// renderer's picture trails the clock (the browser draws a frame or two behind the program).
const kBlackAround = [[0, 13000], [22000, 28000], [51000, 58000], [71000, 79000], [90000, 96000],
                      [108000, 116000], [130000, 137000], [155000, kDemoMs + 1000]];

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shotOf = (ms) => kShots.reduce((found, [start], i) => (ms >= start ? i : found), 0);
const seconds = (ms) => (ms / 1000).toFixed(1);

// Taps the demo's music: every buffer source connected to the speakers is also connected to an
// analyser (which the browser pulls without an output), and the WebGL 2 context is kept for reading
// its error flags. Runs in the page before its own script.
function pageWatch() {
  const watch = {context: null, analyser: null, gl: null, readings: 0, last: null, clockStart: null,
                 frameTimes: [], lastFrameMs: null};
  window.__watch = watch;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target, ...rest) {
    if (this instanceof AudioBufferSourceNode && target instanceof AudioDestinationNode && !watch.analyser) {
      watch.context = this.context;
      watch.analyser = this.context.createAnalyser();
      watch.analyser.fftSize = 2048;
      connect.call(this, watch.analyser);
      watch.sourceStartedAt = performance.now();
      watch.contextAtSource = this.context.currentTime;
    }
    return connect.call(this, target, ...rest);
  };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(type, ...rest) {
    const context = getContext.call(this, type, ...rest);
    if (type === 'webgl2' && context && this.id === 'canvas') watch.gl = context;
    return context;
  };
  // The demo reads its clock once per frame (velorin_page_now_ms): each reading after the start is
  // the demo time of one frame (the last one, past the end, ends the loop). The reading just before
  // playing() is where the demo's clock started.
  watch.hook = function() {
    const nowMs = VelorinPage.nowMs;
    VelorinPage.nowMs = function() {
      const ms = nowMs();
      watch.last = Math.floor(ms);
      if (watch.clockStart !== null) {
        watch.lastFrameMs = watch.last - watch.clockStart;
        if (watch.frameTimes.length < 100000) watch.frameTimes.push(watch.lastFrameMs);
      }
      return ms;
    };
    const playing = VelorinPage.playing;
    VelorinPage.playing = function() {
      watch.clockStart = watch.last;
      watch.playingAt = performance.now();
      return playing();
    };
  };
  // One sample: the demo clock, the music's clock, its level, and the error flags raised since the
  // last sample (reading them waits for the GPU: a few times a minute, never inside a frame).
  watch.sample = function(readErrors) {
    const s = VelorinPage.stats;
    const sample = {wall: watch.playingAt ? performance.now() - watch.playingAt : null, demo: watch.lastFrameMs,
                    frames: watch.frameTimes.length, ended: s.ended, exitCode: s.exitCode, error: s.error};
    if (watch.context) {
      sample.state = watch.context.state;
      sample.music = (watch.context.currentTime - watch.contextAtSource) * 1000;
      sample.sinceSource = performance.now() - watch.sourceStartedAt;
      const data = new Float32Array(watch.analyser.fftSize);
      watch.analyser.getFloatTimeDomainData(data);
      let sum = 0;
      for (const v of data) sum += v * v;
      sample.rms = Math.sqrt(sum / data.length);
    }
    sample.glErrors = [];
    if (readErrors && watch.gl && !s.ended)
      for (let e = watch.gl.getError(); e !== 0 && sample.glErrors.length < 16; e = watch.gl.getError())
        sample.glErrors.push(e);
    return sample;
  };
}

function xdotool(...args) { return execFileSync('xdotool', args, {env: {...env, DISPLAY: display}}).toString(); }

// Where a page element is on the X screen: the page's viewport sits at the bottom of the browser
// window, below its toolbars.
async function screenPoint(page, selector) {
  return page.evaluate((sel) => {
    const r = document.querySelector(sel).getBoundingClientRect();
    const left = window.screenX + (window.outerWidth - window.innerWidth) / 2;
    const top = window.screenY + window.outerHeight - window.innerHeight;
    return {x: Math.round(left + r.left + r.width / 2), y: Math.round(top + r.top + r.height / 2),
            rect: {x: left + r.left, y: top + r.top, width: r.width, height: r.height}};
  }, selector);
}

// A list chosen as a person does: a click opens it, arrow keys move to the entry, Return takes it.
async function choose(page, id, label) {
  const {options, selected} = await page.evaluate((i) => {
    const list = document.getElementById(i);
    return {options: [...list.options].map((o) => o.text), selected: list.selectedIndex};
  }, id);
  const wanted = label === undefined ? 0 : options.indexOf(label);
  if (wanted < 0) throw new Error('the ' + id + ' list has no "' + label + '" (it has ' + options.join(', ') + ')');
  if (headless) {
    await page.selectOption('#' + id, {index: wanted});
  } else {
    const p = await screenPoint(page, '#' + id);
    xdotool('mousemove', String(p.x), String(p.y), 'click', '1');
    await sleep(400);
    const key = wanted > selected ? 'Down' : 'Up';
    for (let k = 0; k < Math.abs(wanted - selected); ++k) {
      xdotool('key', key);
      await sleep(120);
    }
    xdotool('key', 'Return');
    await sleep(300);
  }
  const now = await page.evaluate((i) => document.getElementById(i).selectedOptions[0].text, id);
  check(now === options[wanted], 'form: ' + id + ' set to "' + options[wanted] + '" (shows "' + now + '")');
  return options;
}

// The canvas as the person sees it: grabbed from the X server, or the page's own screenshot.
async function look(page, file) {
  const canvasBox = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left, y: r.top, width: r.width, height: r.height};
  });
  if (canvasBox.width < 1 || canvasBox.height < 1) return null;
  if (headless) {
    // The page's screenshot waits for the browser's next picture, which a slow software renderer
    // may take long to make: a look that does not come is missed, not fatal.
    try {
      await page.screenshot({path: file, clip: canvasBox, timeout: 120000});
    } catch (e) {
      console.log('     no picture for ' + path.basename(file) + ': ' + e.message.split('\n')[0]);
      return null;
    }
  } else {
    const p = await screenPoint(page, '#canvas');
    const r = p.rect;
    const x = Math.max(0, Math.round(r.x)), y = Math.max(0, Math.round(r.y));
    const w = Math.min(screenWidth - x, Math.round(r.width)) & ~1, h = Math.min(screenHeight - y, Math.round(r.height)) & ~1;
    execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'x11grab', '-video_size', w + 'x' + h,
                            '-i', display + '+' + x + ',' + y, '-frames:v', '1', file]);
  }
  const picture = readPng(file);
  let sum = 0, bright = 0;
  const pixels = picture.width * picture.height;
  for (let i = 0; i < pixels; ++i) {
    const l = 0.2126 * picture.rgba[i * 4] + 0.7152 * picture.rgba[i * 4 + 1] + 0.0722 * picture.rgba[i * 4 + 2];
    sum += l;
    if (l > 40) ++bright;
  }
  return {mean: sum / pixels, brightShare: bright / pixels, width: picture.width, height: picture.height};
}

(async () => {
  fs.mkdirSync(out, {recursive: true});
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  if (!headless) args.push('--window-position=0,0', '--window-size=' + screenWidth + ',' + screenHeight);
  const browser = await chromium.launch({executablePath: '/usr/bin/chromium', headless, args,
                                         env: headless ? env : {...env, DISPLAY: display}});
  const context = await browser.newContext(headless
      ? {viewport: {width: screenWidth, height: screenHeight}, screen: {width: screenWidth, height: screenHeight}}
      : {viewport: null});
  const page = await context.newPage();
  const complaints = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || /WebGL|GL_INVALID/.test(m.text())) complaints.push(m.type() + ': ' + m.text().slice(0, 240));
  });
  page.on('pageerror', (e) => complaints.push('page error: ' + e.message));
  await page.addInitScript(pageWatch);
  const url = env.VELORIN_URL + (env.VELORIN_QUERY ? '?' + env.VELORIN_QUERY : '');
  const opened = Date.now();
  await page.goto(url);
  await page.waitForSelector('#setup:not(.hidden)', {timeout: 300000});
  console.log('     the page downloaded the program and ' +
              (await page.evaluate(() => (VelorinPage.stats.downloadedBytes / 1048576).toFixed(1))) + ' MB of assets in ' +
              seconds(Date.now() - opened) + ' s; ' + (headless ? 'headless' : 'a window on ' + display));
  await page.evaluate(() => window.__watch.hook());

  // The form, as a person fills it in.
  const resolutions = await choose(page, 'resolution', env.VELORIN_RESOLUTION);
  console.log('     resolutions offered: ' + resolutions.join(', '));
  await choose(page, 'graphics', env.VELORIN_GRAPHICS || 'Low');
  await choose(page, 'stereo', env.VELORIN_STEREO || 'Disabled');
  if (env.VELORIN_FULLSCREEN === '1') {
    if (headless) await page.check('#fullscreen');
    else {
      const p = await screenPoint(page, '#fullscreen');
      xdotool('mousemove', String(p.x), String(p.y), 'click', '1');
    }
  }
  const pressedAt = Date.now();
  if (headless) await page.click('#start');
  else {
    const p = await screenPoint(page, '#start');
    xdotool('mousemove', String(p.x), String(p.y), 'click', '1');
    // and the pointer out of the picture, as a person moves it away to watch
    xdotool('mousemove', String(screenWidth - 1), String(screenHeight - 1));
  }

  // Loading, then playing: a sample every half second, a picture at each look time.
  const looks = measuring ? [] : kLooks.map(([ms, what]) => ({ms, what}));
  if (lookEveryMs > 0 && !measuring)
    for (let ms = lookEveryMs; ms < kDemoMs; ms += lookEveryMs) looks.push({ms, what: 'every ' + seconds(lookEveryMs) + ' s'});
  looks.sort((a, b) => a.ms - b.ms);
  const samples = [];
  const pictures = [];
  let escaped = false;
  const deadline = Date.now() + 900000;
  for (let round = 0; ; ++round) {
    const s = await page.evaluate((errors) => window.__watch.sample(errors), !measuring && round % 10 === 0);
    if (s.demo !== null) samples.push(s);
    if (s.ended || s.error || Date.now() > deadline) break;
    while (looks.length && s.demo !== null && s.demo >= looks[0].ms) {
      const next = looks.shift();
      const file = path.join(out, 'look_' + String(next.ms).padStart(6, '0') + '.png');
      const seen = await look(page, file);
      if (seen) pictures.push({...next, demo: s.demo, file: path.basename(file), ...seen});
    }
    if (untilMs !== null && !escaped && s.demo !== null && s.demo >= untilMs) {
      escaped = true;
      if (headless) await page.keyboard.press('Escape');
      else xdotool('key', 'Escape');
    }
    await sleep(500);
  }
  const stats = await page.evaluate(() => VelorinPage.stats);
  const watched = await page.evaluate(() => {
    const w = window.__watch;
    // The flags of the last frames: the context outlives the program's handle to it.
    const flags = [];
    for (let e = w.gl ? w.gl.getError() : 0; e !== 0 && flags.length < 16; e = w.gl.getError()) flags.push(e);
    return {frameTimes: w.frameTimes, clockStart: w.clockStart, audioState: w.context ? w.context.state : null, flags};
  });
  const endPicture = path.join(out, 'the_end.png');
  await page.screenshot({path: endPicture});
  const message = await page.evaluate(() => document.getElementById('message').classList.contains('hidden')
                                                ? null : document.getElementById('message-text').textContent);
  const canvasShown = await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).display !== 'none');
  await browser.close();

  // What happened, in figures.
  const frames = watched.frameTimes;
  const drawn = frames.filter((ms) => ms <= kDemoMs);
  const firstFrameS = (stats.firstFrameAt - stats.startPressedAt) / 1000;
  console.log('     Start pressed ' + (stats.threaded ? '(threaded page)' : '(single-threaded page)') +
              ', first frame ' + firstFrameS.toFixed(2) + ' s later; ' + drawn.length + ' frames drawn, the last at ' +
              seconds(drawn.length ? drawn[drawn.length - 1] : 0) + ' s of demo time, the loop ended at ' +
              seconds(frames.length ? frames[frames.length - 1] : 0) + ' s');
  const perShot = kShots.map(([start, scene], i) => {
    const end = i + 1 < kShots.length ? kShots[i + 1][0] : kDemoMs;
    const inside = drawn.filter((ms) => ms >= start && ms < end);
    const span = inside.length > 1 ? inside[inside.length - 1] - inside[0] : 0;
    return {shot: i + 1, scene, frames: inside.length, fps: span > 0 ? (inside.length - 1) * 1000 / span : 0};
  });
  perShot.forEach((p) => console.log('     shot ' + p.shot + ' (' + p.scene + '): ' + p.frames + ' frames, ' +
                                     p.fps.toFixed(2) + ' per second'));
  // The steady part of the second shot, the figure scripts/time-native.sh gives for the desktop.
  const steady = drawn.filter((ms) => ms >= 28000 && ms < 38000);
  if (steady.length > 1)
    console.log('     steady, 28 to 38 s (second shot): ' + steady.length + ' frames, ' +
                ((steady.length - 1) * 1000 / (steady[steady.length - 1] - steady[0])).toFixed(2) + ' per second');
  const playedSamples = samples.filter((s) => s.demo !== null && !s.ended && s.state !== undefined);
  samples.filter((s, i) => i % 20 === 0 || s === samples[samples.length - 1]).forEach((s) =>
      console.log('     at ' + seconds(s.demo) + ' s demo time (' + (s.wall === null ? '?' : seconds(s.wall)) + ' s since playing): ' +
                  'music ' + (s.state === undefined ? 'none' : s.state + ', its clock ' + seconds(s.music) + ' s, level ' +
                  (s.rms || 0).toFixed(3))));
  pictures.forEach((p) => console.log('     ' + p.file + ' at ' + seconds(p.demo) + ' s (' + p.what + '): mean ' +
                                      p.mean.toFixed(1) + '/255, bright ' + (100 * p.brightShare).toFixed(1) + '%'));

  fs.writeFileSync(path.join(out, 'watch.json'), JSON.stringify(
      {url, headless, display, stats: {...stats, frameTimes: undefined}, frameDemoTimes: frames, perShot, samples, pictures,
       message, complaints}, null, 1));

  // What a person would notice.
  check(stats.loadingSteps.length === 75, 'the loading bar went through its 75 steps');
  check(stats.error === null, 'the page reported no error (' + stats.error + ')');
  if (untilMs === null) {
    check(stats.ended && stats.exitCode === 0, 'the demo ended by itself with exit code 0');
    check(frames.length > 0 && frames[frames.length - 1] > kDemoMs,
          'the demo clock passed 177 s before the end (' + seconds(frames.length ? frames[frames.length - 1] : 0) + ' s)');
    // The loop drew until the clock passed the end: the reading after the last frame drawn, not much
    // later than a frame of the last shot takes, is the one that ended it.
    const last = perShot[perShot.length - 1];
    const gap = frames.length > 1 && drawn.length ? frames[frames.length - 1] - drawn[drawn.length - 1] : Infinity;
    const frameMs = last.fps > 0 ? 1000 / last.fps : Infinity;
    check(drawn.length > 0 && gap <= 2 * frameMs + 500,
          'frames were drawn to the end (the last at ' + seconds(drawn.length ? drawn[drawn.length - 1] : 0) +
          ' s, the loop ended ' + (gap / 1000).toFixed(2) + ' s later, a frame of the last shot takes ' +
          (frameMs / 1000).toFixed(2) + ' s)');
    check(perShot.every((p) => p.frames > 0), 'every one of the eight shots was drawn (' + perShot.map((p) => p.frames).join(', ') + ' frames)');
    check(message !== null && /ended/.test(message) && !canvasShown,
          'at the end the page hides the canvas and says so ("' + message + '")');
  } else {
    check(stats.ended && stats.exitCode === 0, 'Escape at ' + seconds(untilMs) + ' s ended the demo with exit code 0');
  }
  // Music: playing from the start, its clock keeping up with the page's all along, and sound coming
  // out of the source (a level above silence) in nearly every sample.
  check(stats.audio === 'playing', 'the music was decoded and started (' + stats.audio + ')');
  const running = playedSamples.filter((s) => s.state === 'running');
  check(playedSamples.length > 0 && running.length === playedSamples.length,
        'the audio context ran in every one of ' + playedSamples.length + ' samples while playing (' + running.length + ')');
  // The music's clock against the page's: an audio thread that misses its turn (an underrun) holds
  // the music's clock back, and the demo's with it, so picture and sound stay together; a person
  // hears a stutter. How often that happens is the machine's share of time for the audio thread, a
  // figure, not a fault of the demo: reported, not judged.
  const lastRunning = running.length ? running[running.length - 1] : null;
  const firstStall = running.find((s) => s.sinceSource - s.music > 150);
  if (lastRunning)
    console.log('     the music\'s clock ' + (lastRunning.sinceSource - lastRunning.music).toFixed(0) + ' ms behind the page\'s after ' +
                seconds(lastRunning.sinceSource) + ' s' +
                (firstStall ? ' (more than 150 ms from ' + seconds(firstStall.demo) + ' s of demo time on: underruns)' : ''));
  const demoLag = running.filter((s) => s.demo !== null).map((s) => s.music - s.demo);
  // A frame's clock reading is at most one frame old when sampled: the demo never runs ahead.
  check(demoLag.every((d) => d >= -50), 'the demo clock never ran ahead of the music (least lead ' +
        (demoLag.length ? Math.min(...demoLag).toFixed(0) : '?') + ' ms)');
  const heard = running.filter((s) => s.rms > 0.001);
  check(running.length > 0 && heard.length >= 0.9 * running.length,
        'sound came from the music source in ' + heard.length + ' of ' + running.length + ' samples');
  const lastMusic = running.length ? running[running.length - 1] : null;
  if (untilMs === null)
    check(lastMusic !== null && lastMusic.demo >= kDemoMs - Math.max(5000, 2 * 1000 / Math.max(perShot[7].fps, 0.1)),
          'the music was still running at ' + seconds(lastMusic ? lastMusic.demo : 0) + ' s of demo time');
  check(watched.audioState === 'closed', 'the page closed its audio at the end (' + watched.audioState + ')');
  // Pictures: each of the five scenes showed one, at least one look inside it (away from the fades)
  // not black. Single looks may catch a frame a slow renderer still shows from before a fade.
  if (!measuring) {
    const notInFade = pictures.filter((p) => !kBlackAround.some(([a, b]) => p.demo >= a && p.demo <= b));
    const scenes = [...new Set(kShots.map(([, scene]) => scene))];
    const unseen = scenes.filter((scene) => !notInFade.some((p) => kShots[shotOf(p.demo)][1] === scene && p.mean >= 2.0));
    const dark = notInFade.filter((p) => p.mean < 2.0).map((p) => p.file + ' at ' + seconds(p.demo) + ' s');
    check(unseen.length === 0, 'each of the five scenes showed a picture (' + notInFade.length + ' looks inside shots' +
          (unseen.length ? '; nothing seen of: ' + unseen.join(', ') : '') + (dark.length ? '; black: ' + dark.join(', ') : '') + ')');
  }
  const glErrors = samples.flatMap((s) => s.glErrors.map((e) => ({at: s.demo, error: e})))
      .concat(watched.flags.map((e) => ({at: 'end', error: e})));
  check(glErrors.length === 0, 'no WebGL error flag while playing (' + JSON.stringify(glErrors.slice(0, 4)) + ')');
  check(complaints.length === 0, 'no console errors and no WebGL complaints (' + complaints.length + ')');
  complaints.slice(0, 20).forEach((c) => console.log('     ' + c));
  console.log(failures.length ? failures.length + ' check(s) failed' : 'all checks passed');
  process.exit(failures.length ? 1 : 0);
})().catch((error) => {
  console.log('FAIL ' + (error && error.stack || error));
  process.exit(1);
});
