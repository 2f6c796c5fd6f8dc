// The web build's speed on a weak phone, measured in headless Chromium with the CPU throttled
// through the DevTools protocol (not a test: it prints figures).
//   node tests/web/speed.js <site-dir> [runs]
// (RATES=6 measures at 6x only; SKIP_BOOT=1 leaves the boot out, ONE_WAVE=1 the three waves.)
// - boot: milliseconds from navigation to the game's "GameReady" (LoadingAPI.ready), at 4x and
//   6x throttling, the median of the runs;
// - a fight: the game's script time per frame (its animation-frame callback) with a full army
//   (15 orcs in each barrack, the portal open: one wave of 45 orcs on the field, then three),
//   at 1x, 4x and 6x.
'use strict';
const {startSession, phone, waitForSave} = require('./lib.js');

const site = process.argv[2];
const runs = Number(process.argv[3] || 5);
if (!site) {
    console.error('usage: node tests/web/speed.js <site-dir> [runs]');
    process.exit(2);
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Every animation-frame callback's own time, kept in the page.
function timeFrames() {
    window.__frameMs = [];
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((t) => {
        const start = performance.now();
        cb(t);
        window.__frameMs.push(performance.now() - start);
    });
}

async function throttle(game, rate) {
    const cdp = await game.page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    return cdp;
}

(async () => {
    const session = await startSession(site);
    try {
        // A save with a full army, taken from a fresh game.
        const first = await session.open({viewport: phone(390, 844, 3)});
        await waitForSave(first, (s) => 'money' in s);
        const army = (await first.sentSaves()).at(-1).replace(/orc_warrior: \d+/, 'orc_warrior: 15')
            .replace(/orc_archer: \d+/, 'orc_archer: 15').replace(/orc_brute: \d+/, 'orc_brute: 15');
        await first.close();

        const rates = process.env.RATES ? process.env.RATES.split(',').map(Number) : [1, 4, 6];
        for (const rate of process.env.SKIP_BOOT ? [] : rates) {
            const boots = [];
            for (let i = 0; i < runs; i++) {
                const context = await session.browser.createBrowserContext();
                const page = await context.newPage();
                const cdp = await page.createCDPSession();
                await cdp.send('Emulation.setCPUThrottlingRate', {rate});
                const game = await session.open({viewport: phone(390, 844, 3), context, page});
                boots.push(await game.eval(() => window.__requests.find((r) => r.name === 'GameReady').at));
                await game.page.close();
                await context.close();
            }
            console.log(`boot at ${rate}x: GameReady ${median(boots).toFixed(0)} ms (median of ${runs}: ${boots.map((b) => b.toFixed(0)).join(', ')})`);
        }

        // One wave on the field (45 orcs), and three (the first comes at the portal's opening,
        // the others 20 s apart); the seconds are the game's since the boot.
        const armies = [['one wave', 14, 120], ['three waves', 50, 240]];
        for (const [label, seconds, frames] of process.env.ONE_WAVE ? armies.slice(0, 1) : armies)
        for (const rate of rates) {
            const game = await session.open({viewport: phone(390, 844, 3), init: new Function(
                `localStorage.setItem('standin-sdk:player-data', ${JSON.stringify(JSON.stringify({saves: army}))});` +
                `(${timeFrames})();`)});
            await game.frames(30);  // the portal takes a press once the scene runs
            await game.press('PortalButton');
            await game.page.waitForFunction((s) => JSON.parse(Module.ccall('vorn_page_summary', 'string', [], []) || '{}').game_seconds >= s,
                                            {timeout: 120000, polling: 250}, seconds);
            const cdp = await throttle(game, rate);
            await game.frames(30);
            // Counted by the game's own callbacks (a frame helper's would be counted too).
            await game.eval(() => (window.__frameMs = []));
            await game.page.waitForFunction((n) => window.__frameMs.length >= n,
                                            {timeout: 300000, polling: 250}, frames);
            const ms = await game.eval(() => window.__frameMs);
            const units = await game.eval(() => JSON.parse(Module.ccall('vorn_page_summary', 'string', [], []) || '{}'));
            await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
            const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
            const sorted = ms.slice().sort((a, b) => a - b);
            console.log(`${label}, at ${rate}x: ${mean.toFixed(2)} ms of game script a frame (median ${median(ms).toFixed(2)}, 95th ${sorted[Math.floor(sorted.length * 0.95)].toFixed(2)}) over ${ms.length} frames; ${units.orcs_alive} orcs and ${units.enemies_alive} enemies alive`);
            await game.close();
        }
    } finally {
        await session.stop();
    }
})();
