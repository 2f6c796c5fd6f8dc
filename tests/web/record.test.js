// The web game's records: a game played with real clicks in Chromium is played back by the web
// build's command line (under node) and by the desktop build, and a test version hands its
// record over as a download.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync, spawnSync} = require('node:child_process');
const {startSession} = require('./lib.js');

const SITE = process.env.SITE_DIR;
if (!SITE) throw new Error('SITE_DIR names the built site (tests/web/run.sh sets it)');
// The web build's command line, and the desktop's game when it is built beside it.
const WEB_REPLAY = path.join(path.resolve(SITE), '..', 'bin', 'portal-horde-headless.js');
const NATIVE = path.join(path.resolve(SITE), '..', '..', 'build', 'bin', 'portal-horde');
const TEST_SITE = path.resolve(SITE) + '-test';
const STANDIN_DATA = 'standin-sdk:player-data';

let session;
test.before(async () => {
    session = await startSession(SITE);
});
test.after(async () => {
    if (session) await session.stop();
});

// Plays a record back with a command line: its summary (the game's own fields) and final save.
function replay(command, record) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'portal-horde-replay-'));
    try {
        const file = path.join(dir, 'game.record');
        fs.writeFileSync(file, record);
        const args = [...command.slice(1), '--replay', file, '--data-dir', path.join(dir, 'data'),
                      '--summary', path.join(dir, 'summary.json'), '--final-save', path.join(dir, 'save.txt')];
        const run = spawnSync(command[0], args, {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
        const err = String(run.stderr || '') + (run.status === 0 ? '' : `(exit ${run.status})`);
        const read = (name) => fs.existsSync(path.join(dir, name)) ? fs.readFileSync(path.join(dir, name), 'utf8') : '';
        return {summary: gameFields(read('summary.json')), save: read('save.txt').replace(/\n$/, ''), err};
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// A summary without what the machine measures.
function gameFields(json) {
    if (!json) return null;
    const s = JSON.parse(json);
    for (const k of ['wall_seconds', 'rss_mb_per_game_hour', 'heap_mb_per_game_hour']) delete s[k];
    return s;
}

async function drag(game, from, to) {
    await game.page.mouse.move(from.x, from.y);
    await game.page.mouse.down();
    for (let i = 1; i <= 5; i++)
        await game.page.mouse.move(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
    await game.page.mouse.up();
}

test('a game played in the browser replays to the same summary and save in the web build and on the desktop', async () => {
    // A first visit leaves a save; the player earned then and stays away: the next visit
    // opens with the offline window.
    const context = await session.browser.createBrowserContext();
    const first = await session.open({context});
    await first.press('BuyOrc_orc_warrior');
    await first.waitFor((key) => /orc_warrior: 1 \|/.test(localStorage.getItem(key) || ''), 20000, STANDIN_DATA);
    await first.close();

    const away = () => {
        // Every time the save holds, two years back, and an income of 5 a second.
        for (let i = 0; i < localStorage.length; i++) {
            const key = localStorage.key(i);
            const v = localStorage.getItem(key);
            if (!/seenTime/.test(v || '')) continue;
            localStorage.setItem(key, v.replace(/\d\d\/\d\d\/(\d{4}) /g, (m, y) => m.replace(y, String(+y - 2)))
                                       .replace(/incomeRate: [0-9.]+/, 'incomeRate: 5'));
        }
    };
    const game = await session.open({context, init: away});
    await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['OfflineDouble']) !== '', 10000);
    // The rewarded ad doubles the money of the absence: a page message for each of its steps.
    await game.press('OfflineDouble');
    await game.waitFor(() => window.__standin.overlayShown(), 10000);
    await game.eval(() => window.__standin.closeAd());
    await game.waitFor(() => window.__delivered.some((m) => m === 'YG_Ads|HTML_OnRewardedAction|Closed'), 10000);
    // A purchase, a drag of the view, the upgrade panel and an upgrade.
    await game.press('BuyOrc_orc_warrior');
    const fence = await game.locate('Fence');
    const top = fence.playTop + fence.playHeight * 0.3;
    await drag(game, {x: fence.playLeft + fence.playWidth * 0.8, y: top},
               {x: fence.playLeft + fence.playWidth * 0.2, y: top});
    await game.press('UpgradesButton');
    await game.frames(30);
    await game.press('Buy');
    await game.press('CloseUpgrades');
    await game.frames(60);
    // The tab hides: the game pauses and hands the page its latest save.
    const savesBefore = (await game.sentSaves()).length;
    const other = await game.context.newPage();
    await other.bringToFront();
    await game.waitFor(() => document.visibilityState === 'hidden' && window.VornPage.state().gamePaused, 5000);
    await game.page.waitForFunction((n) => window.__requests.filter((r) => r.name === 'SendSaves').length > n,
                                    {timeout: 5000}, savesBefore);
    await game.waitFor(() => window.__delivered.filter((m) => m.startsWith('YG_Saves|HTML_OnSavesSent')).length >=
                             window.__requests.filter((r) => r.name === 'SendSaves').length, 5000);
    const record = await game.eval(() => Module.ccall('vorn_page_record', 'string', [], []));
    const summary = gameFields(await game.eval(() => Module.ccall('vorn_page_summary', 'string', [], [])));
    const save = (await game.sentSaves()).at(-1);
    assert.deepEqual(game.errors, []);
    await other.close();
    await game.close();
    await context.close();

    const kinds = new Set(record.split('\n').map((l) => l.split('\t')[1]));
    for (const kind of ['down', 'move', 'up', 'page', 'size', 'focus', 'pause', 'clock', 'dt'])
        assert.ok(kinds.has(kind), `the record holds '${kind}' lines`);
    assert.match(record, /\tpage\tYG_Ads\tHTML_OnRewardedAction\tRewarded\n/);
    assert.match(record, /\nend\t\d+\t/);
    assert.ok(summary.upgrades_bought >= 1 && summary.orcs_bought >= 1, JSON.stringify(summary));

    const web = replay(['node', '--no-experimental-fetch', WEB_REPLAY], record);
    assert.equal(web.err.replace(/^portal-horde: warning: the record was made by build .*\n/, ''), '');
    assert.deepEqual(web.summary, summary);
    assert.equal(web.save, save);

    // The desktop build replays the browser's record the same way, warning that another build
    // made it.
    if (fs.existsSync(NATIVE)) {
        const desktop = replay([NATIVE], record);
        assert.match(desktop.err, /^portal-horde: warning: the record was made by build [^ ]+ \(web\), this is build [^ ]+ \(native\)/);
        assert.deepEqual(desktop.summary, summary);
        assert.equal(desktop.save, save);
    }
});

test('a record made on the desktop replays the same in the web build', {skip: !fs.existsSync(NATIVE) && 'no desktop build'}, () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'portal-horde-native-'));
    try {
        const summary = path.join(dir, 'summary.json'), save = path.join(dir, 'save.txt');
        execFileSync(NATIVE, ['--headless', '--autoplay', '--seed', '21', '--seconds', '600', '--open', 'upgrades:500',
                              '--data-dir', path.join(dir, 'data'), '--record', path.join(dir, 'game.record'),
                              '--summary', summary, '--final-save', save], {stdio: 'ignore'});
        const web = replay(['node', '--no-experimental-fetch', WEB_REPLAY], fs.readFileSync(path.join(dir, 'game.record'), 'utf8'));
        assert.match(web.err, /^portal-horde: warning: the record was made by build [^ ]+ \(native\), this is build [^ ]+ \(web\); the replay may part from it\n$/);
        assert.deepEqual(web.summary, gameFields(fs.readFileSync(summary, 'utf8')));
        assert.equal(web.save, fs.readFileSync(save, 'utf8').replace(/\n$/, ''));
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
});

test('the browser keeps the last three runs\' records and a test version\'s developer panel downloads the current one', {skip: !fs.existsSync(TEST_SITE) && 'no test version built'}, async () => {
    const tester = await startSession(TEST_SITE);
    try {
        let game = await tester.open();
        for (let i = 0; i < 3; i++) {
            await game.frames(10);
            await game.load(true);
        }
        const kept = await game.eval(() => {
            const numbers = (localStorage.getItem('portal-horde-records') || '').split(' ').map(Number);
            const stored = Object.keys(localStorage).filter((k) => k.startsWith('portal-horde-record:')).sort();
            return {numbers, stored};
        });
        assert.deepEqual(kept.numbers, [2, 3, 4]);
        // The current run's is stored every few seconds; the oldest is gone.
        assert.deepEqual(kept.stored.slice(0, 2), ['portal-horde-record:2', 'portal-horde-record:3']);
        await game.frames(10);

        const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'portal-horde-downloads-'));
        const cdp = await game.page.browser().target().createCDPSession();
        await cdp.send('Browser.setDownloadBehavior',
                       {behavior: 'allow', downloadPath: downloads, browserContextId: game.context.id});
        await game.press('DeveloperToolsButton');
        await game.frames(5);
        await game.press('DownloadRecordButton');
        const file = path.join(downloads, 'portal-horde-run-4.record');
        const deadline = Date.now() + 10000;
        while (!fs.existsSync(file) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
        const text = fs.readFileSync(file, 'utf8');
        assert.match(text, /^portal-horde-record\t1\nbuild\t[^\t]+\tweb\n/);
        assert.match(text, /\nsettings\ttest-version=1\t/);
        assert.match(text, /\tdown\t/);
        assert.match(text, /\nend\t\d+\t[^\n]*\n$/);
        fs.rmSync(downloads, {recursive: true, force: true});
        assert.deepEqual(game.errors, []);
        await game.close();
    } finally {
        await tester.stop();
    }
});
