// The late game's fight in headless Chromium with the CPU slowed four times, as on a weak phone:
// a game in the third world of the seventh cycle with every barrack and upgrade at its last
// level (as the late game's are), the bot playing (?autoplay=1), no portal. Once the battle
// holds its most units, the frames' own time (vorn_page_frame_stats: the whole frame the
// browser calls, split into the game's step, its physics, its draw lists and its drawing
// calls; not the software GPU's work) is measured second by second over a stretch of frames.
//   node tests/web/late_fight.js <site-dir> [--units N] [--seconds S] [--throttle R] [--wait S]
//                                           [--profile FILE] [--prefs FILE]
// Prints the figures; exits 1 when the main thread's time holds fewer than 50 frames a second.
'use strict';
const fs = require('fs');
const path = require('path');
const {startSession} = require('./lib.js');

function option(name, fallback, as = Number) {
    const i = process.argv.indexOf(name);
    return i > 0 ? as(process.argv[i + 1]) : fallback;
}

const site = process.argv[2];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error('usage: node tests/web/late_fight.js <site-dir> [--units N] [--seconds S] ' +
                  '[--throttle R] [--wait S] [--profile FILE] [--prefs FILE]');
    process.exit(2);
}
const wantUnits = option('--units', 650);
const seconds = option('--seconds', 30);
const throttle = option('--throttle', 4);
const wait = option('--wait', 360);  // seconds for the battle to reach its units
const profileFile = option('--profile', null, String);
// The save the game starts from.
const prefsFile = option('--prefs', path.join(__dirname, 'fixtures', 'late-cycle-prefs.txt'), String);
const prefs = fs.readFileSync(prefsFile, 'utf8');

// The game's own count of its frames and their time (vorn_page_frame_stats), and the time
// the page spent in its animation-frame callbacks (the game's frame with the loop around it).
async function stats(page) {
    const [text, callbacks] = await page.eval(() =>
        [Module.ccall('vorn_page_frame_stats', 'string', [], []), window.__callbackMs || 0]);
    const [frames, own, units, step, lists, drawing, physics, game] = text.split(' ').map(Number);
    return {frames, own, units, step, lists, drawing, physics, game, callbacks: callbacks / 1000};
}

// Runs in the page before its scripts: adds up every animation-frame callback's own time.
function timeCallbacks() {
    window.__callbackMs = 0;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((t) => {
        const start = performance.now();
        try {
            cb(t);
        } finally {
            window.__callbackMs += performance.now() - start;
        }
    });
}

// The functions that took the most samples of their own, for a first look at a profile
// (the whole one opens in Chromium's DevTools; a build linked with --profiling-funcs names
// the game's functions).
function printHottest(profile, count = 40) {
    const self = new Map();
    const hits = new Map(profile.nodes.map((n) => [n.id, n.hitCount || 0]));
    let total = 0;
    for (const n of profile.nodes) {
        const name = n.callFrame.functionName || '(anonymous)';
        self.set(name, (self.get(name) || 0) + hits.get(n.id));
        total += hits.get(n.id);
    }
    const rows = [...self].sort((a, b) => b[1] - a[1]).slice(0, count);
    for (const [name, n] of rows) console.log(`${(100 * n / total).toFixed(1).padStart(5)}%  ${name}`);
}

const perFrame = (a, b, key) => (b[key] - a[key]) * 1000 / (b.frames - a.frames);

// The physics steps at a fixed rate, as many in a frame as its length holds, and the software
// GPU holds the page to fewer frames than a phone draws: its milliseconds go by game second,
// the rest of the frame's by frame. The frames a second the main thread has time for are those
// whose own time and a second's physics fill the second.
function budget(a, b) {
    const physicsPerSecond = (b.physics - a.physics) * 1000 / (b.game - a.game);
    const restPerFrame = ((b.own - a.own) - (b.physics - a.physics)) * 1000 / (b.frames - a.frames);
    const fps = (1000 - physicsPerSecond) / restPerFrame;
    return {physicsPerSecond, restPerFrame, fps, frameAt50: restPerFrame + physicsPerSecond / 50};
}

(async () => {
    const session = await startSession(site);
    let failed = true;
    try {
        const game = await session.open({
            query: 'portal=0&autoplay=1',
            viewport: {width: 540, height: 960, deviceScaleFactor: 1},
            init: new Function(`localStorage.setItem('portal-horde:prefs', ${JSON.stringify(prefs)});` +
                               `(${timeCallbacks})();`),
        });
        const cdp = await game.page.target().createCDPSession();
        await cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});
        // The bot opens the portal; the army comes out over some minutes of game time.
        const deadline = Date.now() + wait * 1000;
        let s = await stats(game);
        let most = s.units;
        while (s.units < wantUnits && Date.now() < deadline) {
            await new Promise((r) => setTimeout(r, 1000));
            s = await stats(game);
            most = Math.max(most, s.units);
        }
        if (s.units < wantUnits) throw new Error(`the battle held ${most} units at most, not ${wantUnits}`);
        if (profileFile) {
            await cdp.send('Profiler.enable');
            await cdp.send('Profiler.setSamplingInterval', {interval: 200});
            await cdp.send('Profiler.start');
        }
        // Second by second: the fight's cost changes as the crowd gathers and thins.
        const start = await stats(game);
        const wallStart = Date.now();
        let fewest = start.units, largest = start.units, last = start;
        const perSecond = [];
        while (Date.now() - wallStart < seconds * 1000) {
            await new Promise((r) => setTimeout(r, 1000));
            const now = await stats(game);
            fewest = Math.min(fewest, now.units);
            largest = Math.max(largest, now.units);
            if (now.frames > last.frames && now.game > last.game) perSecond.push(budget(last, now).fps);
            last = now;
        }
        const wall = (Date.now() - wallStart) / 1000;
        if (profileFile) {
            const {profile} = await cdp.send('Profiler.stop');
            fs.writeFileSync(profileFile, JSON.stringify(profile));
            printHottest(profile);
        }
        const frames = last.frames - start.frames;
        const ms = (key) => perFrame(start, last, key);
        const ownMs = ms('own');
        const b = budget(start, last);
        const worst = Math.min(...perSecond);
        await game.screenshot('late-fight');
        const f = (x) => x.toFixed(2);
        console.log(`late fight, CPU slowed ${throttle}x: ${fewest}-${largest} units, ` +
                    `${frames} frames in ${wall.toFixed(1)} s (${(frames / wall).toFixed(1)} drawn a second, ` +
                    `${((last.game - start.game) / wall).toFixed(2)} game seconds a second)`);
        console.log(`the frame's own time as drawn ${f(ownMs)} ms: the step ${f(ms('step'))} ms ` +
                    `(its physics ${f(ms('physics'))} ms), the draw lists ${f(ms('lists'))} ms, ` +
                    `the drawing calls ${f(ms('drawing'))} ms; the page's frame callbacks ${f(ms('callbacks'))} ms`);
        console.log(`the physics ${f(b.physicsPerSecond)} ms a game second, the rest ${f(b.restPerFrame)} ms a frame: ` +
                    `a frame's own time at 50 a second ${f(b.frameAt50)} ms; the main thread's budget holds ` +
                    `${b.fps.toFixed(1)} frames a second (${worst.toFixed(1)} in the worst second)`);
        failed = b.fps < 50;
        if (game.errors.length) console.log('console errors:', game.errors);
        await game.close();
    } finally {
        await session.stop();
    }
    process.exit(failed ? 1 : 0);
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
