// The portal's own leaderboard in the game, on a phone with real touch input: the stand-in's
// board with its players' pictures, the player's place, a guest's sign-in, a read that fails,
// and the score the game writes when it grows. Takes the README's pictures of the board.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {fileSession, phone, waitForSave} = require('./lib.js');

const session = fileSession(test);

const UPRIGHT = phone(390, 844, 2);
const FIRST = 'LeaderboardRows/LeaderboardEntryRow';

// The player's best score on the stand-in's board, as an earlier game wrote it.
function scored45() {
    localStorage.setItem('standin-sdk:leaderboard', '45');
}

async function openBoard(game) {
    await game.tapOn('LeaderboardButton');
    await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['LeaderboardBox']) !== '', 5000);
    await game.frames(40);  // the window's opening
}

// The colour drawn left of the middle of a named object (beside a picture's letter), from a
// screenshot.
async function colourAt(game, img, name) {
    const at = await game.locate(name);
    const l = await game.layout();
    const k = img.width / l.w;
    const i = (Math.round(at.y * k) * img.width + Math.round((at.x - at.width * 0.3) * k)) * 4;
    return [img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]];
}

test('the board shows the portal\'s players, their pictures and the player\'s own place, in each language', async () => {
    for (const lang of ['en', 'ru', 'tr']) {
        const game = await session.open({viewport: UPRIGHT, query: 'standin_lang=' + lang, init: scored45});
        await openBoard(game);
        await game.waitFor((n) => Module.ccall('vorn_page_text', 'string', ['string'], [n + '/EntryName']) === 'Ada',
                           5000, FIRST);
        // Their place among the board's (212, 160, 131, 99 and 64 above 45).
        assert.equal(await game.text('PlayerEntryRow/EntryRank'), '6', lang);
        assert.equal(await game.text('PlayerEntryRow/EntryScore'), '45', lang);
        assert.equal(await game.text('LeaderboardStatusText'), '', `${lang}: loaded, no status line`);
        assert.ok(!(await game.showing('LeaderboardSignIn')), `${lang}: signed in, no sign-in`);
        // Ada's picture, a red circle, replaces the grey placeholder once it has loaded.
        await game.frames(30);
        const img = await game.screenshot('leaderboard-' + lang);
        const [r, g, b] = await colourAt(game, img, FIRST + '/EntryAvatar');
        assert.ok(r > 150 && g < 110 && b < 100, `${lang}: Ada's picture is drawn: ${[r, g, b]}`);
        assert.deepEqual(game.errors, [], lang);
        await game.close();
    }
});

test('a guest sees the board and a button to sign in, and joins the board from there', async () => {
    const game = await session.open({viewport: UPRIGHT, query: 'standin_guest=1'});
    await openBoard(game);
    await game.waitFor((n) => Module.ccall('vorn_page_text', 'string', ['string'], [n + '/EntryName']) === 'Ada',
                       5000, FIRST);
    assert.ok(await game.showing('LeaderboardSignIn'));
    assert.ok(!(await game.showing('PlayerEntryRow')), 'no place of their own yet');
    const asked = () => game.eval(() => window.__standin.calls.log.filter((c) => c.what === 'auth.openAuthDialog').length);
    assert.equal(await asked(), 0, 'the sign-in is asked for only from the button');
    await game.screenshot('leaderboard-guest');
    await game.tapOn('LeaderboardSignIn');
    await game.waitFor(() => window.__standin.overlayShown(), 5000);
    assert.equal(await asked(), 1);
    await game.eval(() => window.__standin.closeAd());  // the dialog, signed in
    await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['PlayerEntryRow']) !== '', 5000);
    assert.ok(!(await game.showing('LeaderboardSignIn')));
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('a read that fails leaves the window usable with a line that says why', async () => {
    const lines = {no_board: /not available/, busy: /Too many requests/, offline: /No connection/};
    for (const [error, line] of Object.entries(lines)) {
        const game = await session.open({viewport: UPRIGHT, query: 'standin_lang=en&standin_board=' + error});
        await openBoard(game);
        await game.waitFor(() => Module.ccall('vorn_page_text', 'string', ['string'], ['LeaderboardStatusText']) !== 'Loading…', 5000);
        assert.match(await game.text('LeaderboardStatusText'), line, error);
        await game.screenshot('leaderboard-error-' + error);
        // Still usable: it closes, and the base answers again.
        await game.tapOn('CloseLeaderboardButton');
        await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['LeaderboardBox']) === '', 5000);
        await game.tapOn('UpgradesButton');
        await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['CloseUpgrades']) !== '', 5000);
        assert.deepEqual(game.errors, [], error);
        await game.close();
    }
});

test('the score the game writes grows with the stages cleared over all cycles', async () => {
    // A player in the second cycle, world 2, stage 4: 3 worlds of 10 stages, 10 more, 3 more.
    const first = await session.open({viewport: UPRIGHT});
    await waitForSave(first, (s) => 'money' in s);
    const save = (await first.sentSaves()).at(-1);
    await first.close();
    const progressed = save.replace(/cycle: \d+/, 'cycle: 1').replace(/\bstage: \d+/, 'stage: 1')
        .replace(/currentStageIndex: \d+/, 'currentStageIndex: 3');
    assert.notEqual(progressed, save);
    const game = await session.open({viewport: UPRIGHT, init: new Function(
        `localStorage.setItem('standin-sdk:player-data', ${JSON.stringify(JSON.stringify({saves: progressed}))});`)});
    await game.waitFor(() => window.__standin.calls.scores.length > 0, 10000);
    assert.deepEqual(await game.eval(() => window.__standin.calls.scores.map((s) => s.score)), [43]);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('the README\'s pictures of the board', async () => {
    const docs = path.join(__dirname, '..', '..', 'docs');
    if (!process.env.README_PICTURES) return;  // taken on request: README_PICTURES=1
    for (const lang of ['en', 'ru', 'tr'])
        fs.copyFileSync(path.join(session.screenshotDir, `leaderboard-${lang}.png`),
                        path.join(docs, `web-leaderboard-${lang}.png`));
});
