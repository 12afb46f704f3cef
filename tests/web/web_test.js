// The web build in a real browser (headless Chromium driven by playwright-core), as
// scripts/test-web.sh sets it up: the served site with and without cross-origin isolation, a copy
// without its music, and velorin-capture's frames of the same times to compare with.
//
// Environment: VELORIN_URL (isolated site), VELORIN_URL_PLAIN (the same site without the isolation
// headers), VELORIN_URL_SILENT (a site whose music file is missing), VELORIN_REFERENCE (folders mono/
// and stereo/ of velorin-capture's frame_0MSMS.png), VELORIN_TIMES and VELORIN_STEREO_TIMES (comma
// lists), VELORIN_OUT (where differing frames are written), VELORIN_PLAYWRIGHT (playwright-core).
'use strict';
const fs = require('fs');
const path = require('path');
const {chromium} = require(process.env.VELORIN_PLAYWRIGHT);
const {readPng, writePng, compareRgba} = require('./png_files.js');

const env = process.env;
const times = env.VELORIN_TIMES.split(',').map(Number);
const stereoTimes = env.VELORIN_STEREO_TIMES.split(',').map(Number);
const size = '320x180';
// The bound of the rasteriser comparison (softpipe against llvmpipe): the 99.9th percentile of the
// per-pixel largest channel difference 16/255, the largest 48/255, the mean over every channel 1/255.
const kPercentileBound = 16;
const kLargestBound = 48;
const kMeanBound = 1.0;
// Anaglyph frames only: a 99.9th percentile of 20/255. At 120500 ms the browser's frame is 18/255
// from velorin-capture's (largest 35/255, mean 0.77/255; its mono frame 9/255), in two smooth glows,
// one round a lamp head in each eye. The cause is the rasteriser's coverage of the heads, which at
// this size are lit slivers one pixel high and two or three long in the HDR scene target: read back
// after each eye's colour pass, the browser's software renderer (SwiftShader) and llvmpipe agree on
// every lit head pixel but the end pixel of one sliver per eye (the left eye's right head one pixel
// shorter, the right eye's left head one longer), and the bloom spreads that pixel, a third to a half
// of the head, into the glow the anaglyph's weights pass on. Writing those two pixels as llvmpipe has
// them brings the browser's frame to 10/255 (mean 0.55/255), and the same page on llvmpipe (Chromium
// with --use-angle=gl-egl) draws both glows as velorin-capture does. Whether a pixel centre at a
// triangle's end is inside is the rasteriser's sub-pixel rounding, which ES leaves to the
// implementation. The mono bound is not widened.
const kAnaglyphPercentileBound = 20;
const kLoadingSteps = 75;

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

// Console errors and WebGL complaints of every page, except the ones a check provokes on purpose.
const complaints = [];
async function openPage(browser, url, {deviceScaleFactor = 1, expectFailure = false, init = null} = {}) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, deviceScaleFactor});
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  page.on('console', (message) => {
    const text = message.text();
    if (!expectFailure && (message.type() === 'error' || /WebGL|GL_INVALID/.test(text)))
      complaints.push(url + ': ' + message.type() + ': ' + text.slice(0, 240));
  });
  page.on('pageerror', (error) => { if (!expectFailure) complaints.push(url + ': ' + error.message); });
  await page.goto(url);
  return {context, page};
}

const stats = (page) => page.evaluate(() => VelorinPage.stats);
async function waitFor(page, condition, timeoutMs, what) {
  const start = Date.now();
  for (;;) {
    const s = await stats(page);
    if (condition(s)) return s;
    if (s.error) throw new Error(what + ': the page reported ' + s.error);
    if (Date.now() - start > timeoutMs) throw new Error(what + ': not within ' + timeoutMs / 1000 + ' s');
    await page.waitForTimeout(250);
  }
}

async function start(page, {graphics = 'Low', stereo = 'Disabled', fullscreen = false} = {}) {
  await page.waitForSelector('#setup:not(.hidden)', {timeout: 120000});
  await page.selectOption('#graphics', {label: graphics});
  await page.selectOption('#stereo', {label: stereo});
  if (fullscreen) await page.check('#fullscreen');
  await page.click('#start');
}

// The form offers what the desktop dialog offers, the resolutions from the screen's device pixels.
async function checkForm(browser) {
  const {context, page} = await openPage(browser, env.VELORIN_URL, {deviceScaleFactor: 2});
  await page.waitForSelector('#setup:not(.hidden)', {timeout: 120000});
  const lists = await page.evaluate(() => {
    const read = (id) => [...document.getElementById(id).options].map((o) => o.text);
    const picked = (id) => document.getElementById(id).selectedOptions[0].text;
    return {
      resolution: read('resolution'), graphics: read('graphics'), stereo: read('stereo'),
      picked: [picked('resolution'), picked('graphics'), picked('stereo')],
      fullscreen: document.getElementById('fullscreen').type, screen: [screen.width, screen.height, devicePixelRatio]
    };
  });
  // A 1280x720 screen at two device pixels per CSS pixel is 1440 device pixels high.
  check(JSON.stringify(lists.resolution) === JSON.stringify(['480p', '720p', '1080p', 'Native']),
        'form: resolutions of a 1440-pixel-high screen are 480p, 720p, 1080p, Native (got ' + lists.resolution + ')');
  check(JSON.stringify(lists.graphics) === JSON.stringify(['Low', 'Medium', 'High']), 'form: graphics Low, Medium, High');
  check(JSON.stringify(lists.stereo) === JSON.stringify(['Disabled', '3D Anaglyph']), 'form: stereo Disabled, 3D Anaglyph');
  check(JSON.stringify(lists.picked) === JSON.stringify(['Native', 'High', 'Disabled']),
        'form: Native, High and Disabled selected at first (got ' + lists.picked + ')');
  check(lists.fullscreen === 'checkbox', 'form: a full-screen check box');
  await context.close();
}

// Start, 75 loading steps each in an animation frame of its own, frames with the music, Escape.
async function checkPlaying(browser) {
  const {context, page} = await openPage(browser, env.VELORIN_URL + '?size=' + size);
  await start(page);
  const s = await waitFor(page, (x) => x.frameTimes.length >= 30, 300000, 'playing');
  check(s.threaded === true, 'playing: an isolated page loads the program with threads');
  const steps = s.loadingSteps.map((x) => x.step);
  check(JSON.stringify(steps) === JSON.stringify([...Array(kLoadingSteps).keys()].map((i) => i + 1)),
        'playing: the bar advanced through steps 1 to 75 in order (got ' + steps.length + ')');
  const frames = s.loadingSteps.map((x) => x.animationFrame);
  check(frames.every((f, i) => i === 0 || f > frames[i - 1]),
        'playing: every loading step was shown in an animation frame of its own');
  check(s.audio === 'playing', 'playing: the music plays (' + s.audio + ')');
  const clockAfterAudio = s.firstClockReading ? s.firstClockReading.at - s.audioStartedAt : Infinity;
  check(Math.abs(clockAfterAudio) <= 100,
        'playing: the music started within 100 ms of the first frame\'s clock reading (' + clockAfterAudio.toFixed(1) + ' ms)');
  // The music really plays: its position keeps up with the time that passed since it started.
  const position = await page.evaluate(() => VelorinPage.musicPosition());
  const drift = position ? position.music - position.wall : Infinity;
  check(Math.abs(drift) <= 100, 'playing: the music kept time with the page (' + drift.toFixed(1) + ' ms after ' +
                                    (position ? (position.wall / 1000).toFixed(1) : '?') + ' s)');
  const first = s.firstFrameAt - s.startPressedAt;
  const span = s.frameTimes[s.frameTimes.length - 1] - s.frameTimes[0];
  console.log('     first frame ' + (first / 1000).toFixed(2) + ' s after start; ' +
              ((s.frameTimes.length - 1) * 1000 / span).toFixed(1) + ' frames per second at ' + size + ' Low');
  await page.keyboard.press('Escape');
  const done = await waitFor(page, (x) => x.ended, 30000, 'Escape');
  check(done.exitCode === 0, 'playing: Escape ends the demo with exit code 0');
  const message = await page.textContent('#message-text');
  check(/ended/.test(message), 'playing: the page says the demo has ended');
  await context.close();
}

// Full screen from the form; leaving it ends the demo as closing the window does.
async function checkFullscreen(browser) {
  const {context, page} = await openPage(browser, env.VELORIN_URL + '?size=' + size);
  await start(page, {fullscreen: true});
  await waitFor(page, (x) => x.frameTimes.length >= 3, 300000, 'full screen');
  check(await page.evaluate(() => document.fullscreenElement !== null), 'full screen: the start button entered full screen');
  await page.evaluate(() => document.exitFullscreen());
  const done = await waitFor(page, (x) => x.ended, 30000, 'leaving full screen');
  check(done.exitCode === 0, 'full screen: leaving it ends the demo');
  await context.close();
}

// Without the music the demo plays in silence.
async function checkSilent(browser) {
  const {context, page} = await openPage(browser, env.VELORIN_URL_SILENT + '?size=' + size);
  // The missing file is what this check is about: its 404 is no complaint.
  page.removeAllListeners('console');
  await start(page);
  const s = await waitFor(page, (x) => x.frameTimes.length >= 5, 300000, 'silent');
  check(s.missingAssets.includes('velorin4.mp3') && s.audio !== 'playing',
        'silent: without its music file the demo plays in silence (' + s.audio + ')');
  await page.keyboard.press('Escape');
  await waitFor(page, (x) => x.ended, 30000, 'silent Escape');
  await context.close();
}

// A browser without WebGL 2, or without float render targets, gets a message, not a black canvas.
async function checkRefusals(browser) {
  const cases = [
    {what: 'no WebGL 2', expect: /WebGL 2/, init: () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function(type, ...rest) {
        return type === 'webgl2' ? null : original.call(this, type, ...rest);
      };
    }},
    {what: 'no EXT_color_buffer_float', expect: /EXT_color_buffer_float/, init: () => {
      const original = WebGL2RenderingContext.prototype.getExtension;
      WebGL2RenderingContext.prototype.getExtension = function(name) {
        return name === 'EXT_color_buffer_float' ? null : original.call(this, name);
      };
      const list = WebGL2RenderingContext.prototype.getSupportedExtensions;
      WebGL2RenderingContext.prototype.getSupportedExtensions = function() {
        return list.call(this).filter((name) => name !== 'EXT_color_buffer_float');
      };
    }}
  ];
  for (const c of cases) {
    const {context, page} = await openPage(browser, env.VELORIN_URL + '?size=' + size, {expectFailure: true, init: c.init});
    await start(page);
    await page.waitForSelector('#message:not(.hidden)', {timeout: 120000});
    const text = await page.textContent('#message-text');
    const canvasShown = await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).display !== 'none');
    check(c.expect.test(text) && !canvasShown, 'refusal, ' + c.what + ': the page says so instead of a canvas ("' + text + '")');
    await context.close();
  }
}

// Single frames at chosen times against velorin-capture's.
async function takeShots(browser, url, shotTimes, stereo) {
  const {context, page} = await openPage(browser, url + '?size=' + size + '&at=' + shotTimes.join(','));
  await start(page, {stereo: stereo ? '3D Anaglyph' : 'Disabled'});
  const s = await waitFor(page, (x) => x.ended, 600000, 'shots');
  await context.close();
  return s;
}

function compareShots(label, s, shotTimes, folder, percentileBound = kPercentileBound) {
  check(s.exitCode === 0 && s.shots.length === shotTimes.length, label + ': every frame drawn');
  check(s.glErrors.length === 0, label + ': no WebGL error flag (' + JSON.stringify(s.glErrors.slice(0, 4)) + ')');
  const pictures = [];
  s.shots.forEach((shot, i) => {
    const reference = readPng(path.join(env.VELORIN_REFERENCE, folder, 'frame_' + String(shotTimes[i]).padStart(6, '0') + '.png'));
    const browserFrame = {width: shot.width, height: shot.height, rgba: Buffer.from(shot.rgba, 'base64')};
    const d = compareRgba(browserFrame, reference);
    pictures.push(browserFrame);
    const ok = d.channelMean <= kMeanBound && d.percentile999 <= percentileBound && d.largest <= kLargestBound;
    check(ok, label + ' at ' + shotTimes[i] + ' ms against velorin-capture: 99.9th percentile ' + d.percentile999 +
                  '/255, largest ' + d.largest + '/255, mean ' + d.channelMean.toFixed(3) + '/255 per channel');
    if (!ok) {
      fs.mkdirSync(env.VELORIN_OUT, {recursive: true});
      writePng(path.join(env.VELORIN_OUT, label.replace(/\W+/g, '_') + '_' + shotTimes[i] + '.png'), browserFrame);
    }
  });
  return pictures;
}

(async () => {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({executablePath: '/usr/bin/chromium', headless: true, args});
  const steps = [
    ['form', () => checkForm(browser)],
    ['playing', () => checkPlaying(browser)],
    ['full screen', () => checkFullscreen(browser)],
    ['silent', () => checkSilent(browser)],
    ['refusals', () => checkRefusals(browser)],
    ['shots', async () => {
      const isolated = await takeShots(browser, env.VELORIN_URL, times, false);
      check(isolated.threaded === true, 'shots: the isolated page ran with threads');
      const threaded = compareShots('mono', isolated, times, 'mono');
      const plain = await takeShots(browser, env.VELORIN_URL_PLAIN, times, false);
      check(plain.threaded === false, 'shots: the page without isolation ran single-threaded');
      const single = compareShots('mono without isolation', plain, times, 'mono');
      check(threaded.every((p, i) => single[i] && p.rgba.equals(single[i].rgba)),
            'shots: the same pixels with and without threads');
      compareShots('anaglyph', await takeShots(browser, env.VELORIN_URL, stereoTimes, true), stereoTimes, 'stereo',
                   kAnaglyphPercentileBound);
    }]
  ];
  for (const [name, run] of steps) {
    const started = Date.now();
    try {
      await run();
    } catch (error) {
      check(false, name + ': ' + error.message);
    }
    console.log('     (' + name + ': ' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
  }
  check(complaints.length === 0, 'no console errors and no WebGL complaints (' + complaints.length + ')');
  complaints.slice(0, 20).forEach((c) => console.log('     ' + c));
  await browser.close();
  console.log(failures.length ? failures.length + ' check(s) failed' : 'all checks passed');
  process.exit(failures.length ? 1 : 0);
})();
