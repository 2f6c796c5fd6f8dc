// "×2 for an ad" in the offline window goes through the portal's rewarded video: the reward only
// after the video's own "rewarded", the game paused and muted while it shows. Phone, real touch.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {fileSession, phone, waitForSave} = require('./lib.js');

const session = fileSession(test);

const UPRIGHT = phone(390, 844, 2);
const PENDING = 1000;

// A player back after a while: the offline window holds PENDING gold over their 500.
let away = null;
async function awaySave() {
    if (away) return away;
    const first = await session.open({viewport: UPRIGHT});
    await waitForSave(first, (s) => 'money' in s);
    const save = (await first.sentSaves()).at(-1);
    await first.close();
    away = save.replace(/offlinePending: \d+/, 'offlinePending: ' + PENDING);
    assert.notEqual(away, save);
    return away;
}

async function openAway(outcome) {
    const save = await awaySave();
    const game = await session.open({viewport: UPRIGHT, standin: {nextRewarded: outcome}, init: new Function(
        `localStorage.setItem('standin-sdk:player-data', ${JSON.stringify(JSON.stringify({saves: save}))});`)});
    await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['OfflineDouble']) !== '', 10000);
    await game.frames(10);
    return game;
}

test('a watched video pays twice, with the game paused and muted while it shows', async () => {
    const game = await openAway('rewarded');
    await game.tapOn('OfflineDouble');  // also the first gesture: sound may start
    await game.waitFor(() => window.__standin.overlayShown(), 5000);
    await game.screenshot('offline-rewarded-video');
    const during = await game.state();
    assert.equal(during.gamePaused, true);
    assert.equal(during.sound, false);
    assert.ok(during.audio.every((s) => s !== 'running'), JSON.stringify(during.audio));
    assert.deepEqual(await game.delivered().then((d) => d.filter((m) => m.includes('Rewarded')).slice(-1)),
                     ['YG_Ads|HTML_OnRewardedAction|Opened'], 'no reward before the video is over');
    await game.eval(() => window.__standin.closeAd());
    const paid = await waitForSave(game, (s) => s.offlinePending === 0);
    assert.equal(paid.money, 500 + 2 * PENDING);
    assert.equal(await game.showing('OfflineEarningsWindow'), false);
    assert.equal((await game.state()).gamePaused, false);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('a video closed early or failing pays nothing and leaves the single sum to take', async () => {
    for (const outcome of ['closed', 'error']) {
        const game = await openAway(outcome);
        await game.tapOn('OfflineDouble');
        if (outcome === 'closed') {
            await game.waitFor(() => window.__standin.overlayShown(), 5000);
            await game.eval(() => window.__standin.closeAd());
        }
        await game.waitFor(() => window.__delivered.some((m) => m === 'YG_Ads|HTML_OnRewardedAction|Closed'), 5000);
        await game.frames(10);
        assert.ok(await game.showing('OfflineDouble'), `${outcome}: the window stays`);
        assert.equal((await game.state()).gamePaused, false, outcome);
        await game.tapOn('OfflineCollect');
        const paid = await waitForSave(game, (s) => s.offlinePending === 0);
        assert.equal(paid.money, 500 + PENDING, outcome);
        assert.deepEqual(game.errors, [], outcome);
        await game.close();
    }
});
