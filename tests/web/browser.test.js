// The web build in headless Chromium: the page, the stand-in portal and the real game.
// The game draws its own buttons on the canvas; the tests ask the game where a named one is
// (vorn_page_locate) and click there like a player.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {fileSession, saveInts, waitForSave, regionDiff, colourCount, darkPatch} = require('./lib.js');

// The game's interface objects the tests press.
const BUY_WARRIOR = 'BuyOrc_orc_warrior';
const BUY_ARCHER = 'BuyOrc_orc_archer';
const PORTAL = 'PortalButton';
const NOTHING = 'Fence';  // a spot that does nothing when pressed
const PRICE = {orc_warrior: [80, 100, 120], orc_archer: [120, 150]};

const session = fileSession(test);

function lastGameplayCall(game) {
    return game.eval(() => window.__standin.calls.log.filter((c) => c.what.startsWith('GameplayAPI.')).at(-1).what);
}

async function buy(game, button, times = 1) {
    for (let i = 0; i < times; i++) await game.press(button);
}

test('boots to the game scene with no console error, telling the portal once that it is ready', async () => {
    session.server.resetBytes();
    const started = Date.now();
    const game = await session.open();
    const wall = Date.now() - started;
    const readyAt = await game.eval(() => window.__requests.find((r) => r.name === 'GameReady').at);
    console.log(`boot: GameReady ${readyAt.toFixed(0)} ms after navigation (${wall} ms with the ` +
                `browser's page set-up); ${(session.server.bytesSent() / 1024).toFixed(0)} KiB served gzip-compressed`);
    await game.frames(5);
    assert.deepEqual(game.errors, []);
    const calls = await game.eval(() => window.__standin.calls);
    assert.equal(calls.ready, 1, 'LoadingAPI.ready once');
    assert.ok(calls.gameplayStart >= 1, 'GameplayAPI.start');
    assert.equal((await game.requests('GameReady')).length, 1);
    const delivered = await game.delivered();
    const lang = delivered.findIndex((m) => m.startsWith('YG_Sdk|HTML_OnLanguageReceived|'));
    const sdk = delivered.indexOf('YG_Sdk|HTML_OnSdkInitChecked|1');
    assert.ok(lang >= 0 && lang < sdk, 'the language before the SDK flag');
    assert.ok(delivered.indexOf('YG_Saves|HTML_OnPlayerInitChecked|1') > sdk);
    assert.equal(delivered.filter((m) => m.startsWith('YG_Saves|HTML_OnSavesReceived|')).length, 1);
    // The loading indicator is gone and the page itself shows no text.
    assert.equal(await game.eval(() => getComputedStyle(document.getElementById('loader')).display), 'none');
    assert.equal(await game.eval(() => document.body.innerText.trim()), '');
    const img = await game.screenshot('01-boot');
    assert.ok(colourCount(img, {x0: 0, y0: 0, x1: img.width, y1: img.height}) > 20, 'the game is drawn');
    assert.ok(readyAt < 2000, `boot took ${readyAt} ms`);
    await game.close();
});

test('a real click on an orc button buys the orc', async () => {
    const game = await session.open();
    const before = await waitForSave(game, (s) => 'money' in s);
    assert.equal(before.orc_warrior, 0);
    await buy(game, BUY_WARRIOR);
    const after = await waitForSave(game, (s) => s.orc_warrior === 1);
    assert.equal(after.money, before.money - PRICE.orc_warrior[0]);
    await game.screenshot('02-orc-bought');
    assert.deepEqual(game.errors, []);
    await game.close();
});

test.describe('a battle', () => {
    let game;
    test.before(async () => {
        game = await session.open();
    });
    test.after(async () => {
        await game.close();
    });

    test('opening the portal sends the orcs into a battle that is drawn', async () => {
        await waitForSave(game, (s) => 'money' in s);
        const calm = await game.screenshot('03-before-portal');
        await buy(game, BUY_WARRIOR, 3);
        const bought = await waitForSave(game, (s) => s.orc_warrior === 3);
        assert.equal(bought.money, 500 - PRICE.orc_warrior.reduce((a, b) => a + b));
        await game.press(PORTAL);
        // The orcs come out on the battlefield, left of the enemies.
        const region = await game.battleRegion(calm);
        const deadline = Date.now() + 10000;
        let fight;
        do {
            await game.frames(10);
            fight = await game.screenshot('04-battle');
        } while (regionDiff(calm, fight, region) < 0.01 && Date.now() < deadline);
        assert.ok(regionDiff(calm, fight, region) >= 0.01, 'orcs on the battlefield');
        assert.deepEqual(game.errors, []);
    });

    test('an interstitial stops game time and sound and gameplay; "Closed" brings them back', async () => {
        await game.press(NOTHING);  // a gesture: sound may start
        await game.waitFor(() => window.VornPage.state().sound, 5000);
        const stopsBefore = await game.eval(() => window.__standin.calls.gameplayStop);
        // The request the game's ad service sends.
        await game.eval(() => window.VornPage.request('ShowInterstitial', []));
        await game.waitFor(() => window.__standin.overlayShown());
        await game.screenshot('05-interstitial');
        // Look underneath the stand-in's ad.
        await game.eval(() => (document.querySelector('.standin-overlay').style.visibility = 'hidden'));
        const state = await game.state();
        assert.equal(state.gamePaused, true);
        assert.equal(state.sound, false);
        assert.ok(state.audio.every((s) => s !== 'running'), JSON.stringify(state.audio));
        assert.deepEqual(await game.eval(() => window.__paused.slice(-1)), [1]);
        assert.equal(await game.eval(() => window.__standin.calls.gameplayStop), stopsBefore + 1);
        const a = await game.screenshot('05-interstitial-underneath');
        await game.frames(20);
        const b = await game.screenshot('05-interstitial-underneath-later');
        const region = await game.battleRegion(a);
        assert.equal(regionDiff(a, b, region), 0, 'the battle stands still');

        await game.eval(() => window.__standin.closeAd());
        const delivered = await game.delivered();
        assert.deepEqual(delivered.slice(-2), ['YG_Ads|HTML_OnInterstitialAction|Opened',
                                               'YG_Ads|HTML_OnInterstitialAction|Closed']);
        await game.waitFor(() => window.VornPage.state().audio.every((s) => s === 'running'), 5000);
        assert.deepEqual(await game.eval(() => window.__paused.slice(-1)), [0]);
        assert.equal(await lastGameplayCall(game), 'GameplayAPI.start');
        await game.frames(20);
        const c = await game.screenshot('06-after-interstitial');
        assert.ok(regionDiff(b, c, region) > 0, 'the battle moves again');
        assert.deepEqual(game.errors, []);
    });

    test('each rewarded outcome reaches the game in order and ends with "Closed"', async () => {
        const cases = [
            ['rewarded', ['Opened', 'Rewarded', 'Closed']],
            ['closed', ['Opened', 'Closed']],
            ['error', ['Failed', 'Closed']],
        ];
        for (const [outcome, expected] of cases) {
            const before = (await game.delivered()).length;
            await game.eval((o) => {
                window.__standin.nextRewarded = o;
                window.VornPage.request('ShowRewarded', []);
            }, outcome);
            if (outcome !== 'error') {
                await game.waitFor(() => window.__standin.overlayShown());
                assert.equal((await game.state()).gamePaused, true);
                await game.screenshot('07-rewarded-' + outcome);
                await game.eval(() => window.__standin.closeAd());
            }
            const ads = async () => (await game.delivered()).slice(before).filter((m) => m.startsWith('YG_Ads|'));
            await game.waitFor((n) => window.__delivered.slice(n).some((m) => m.endsWith('RewardedAction|Closed')),
                               5000, before);
            const got = await ads();
            assert.deepEqual(got, expected.map((a) => 'YG_Ads|HTML_OnRewardedAction|' + a), outcome);
            assert.equal((await game.state()).gamePaused, false, outcome);
        }
        assert.deepEqual(game.errors, []);
    });
});

test('?autoplay=1 lets the bot play, and the frame stats count the frames, their time and the battle\'s units', async () => {
    const game = await session.open({query: 'autoplay=1'});
    const stats = async () => (await game.eval(() =>
        Module.ccall('vorn_page_frame_stats', 'string', [], []))).split(' ').map(Number);
    const [frames0, seconds0] = await stats();
    const started = Date.now();
    // Nobody presses a thing: the bot buys the first orcs.
    const bought = await waitForSave(game, (s) => (s.orc_warrior || 0) + (s.orc_archer || 0) + (s.orc_brute || 0) > 0);
    assert.ok(bought.money < 500, 'the bot spent money');
    await game.frames(10);
    const [frames, seconds, units, step, lists, drawing, physics, gameSeconds] = await stats();
    const wall = (Date.now() - started) / 1000;
    assert.ok(frames >= frames0 + 10, `${frames0} -> ${frames} frames`);
    assert.ok(seconds > seconds0 && seconds - seconds0 < wall, `${seconds - seconds0} s of frames in ${wall} s`);
    assert.ok(units > 0, 'units in the battle');
    assert.ok(step > 0 && lists > 0 && drawing > 0 && step + lists + drawing <= seconds,
              `the parts ${step} + ${lists} + ${drawing} of ${seconds} s`);
    assert.ok(physics > 0 && physics < step, `the physics ${physics} s of the step's ${step} s`);
    assert.ok(gameSeconds >= wall * 0.5 && gameSeconds <= wall + 30, `${gameSeconds} game seconds in ${wall} s`);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('the save survives a reload in browser storage (no portal)', async () => {
    const game = await session.open({query: 'portal=0'});
    assert.equal(await game.eval(() => window.VornPage.portal), false);
    assert.equal(await game.eval(() => typeof window.YaGames), 'undefined', 'no SDK loaded');
    const stored = () => game.eval(() => {
        for (let i = 0; i < localStorage.length; i++) {
            const k = localStorage.key(i);
            if (k.startsWith('portal-horde:')) return localStorage.getItem(k);
        }
        return '';
    });
    await buy(game, BUY_WARRIOR, 2);
    await game.waitFor(() => {
        for (let i = 0; i < localStorage.length; i++)
            if (/orc_warrior: 2 \|/.test(localStorage.getItem(localStorage.key(i)) || '')) return true;
        return false;
    }, 8000);
    const saved = saveInts((await stored()).slice((await stored()).indexOf('test: ')));
    await game.load(true);
    // The game commits what it loaded: the next text still has the orcs.
    const first = await stored();
    await game.waitFor((old) => {
        for (let i = 0; i < localStorage.length; i++) {
            const k = localStorage.key(i);
            if (k.startsWith('portal-horde:') && localStorage.getItem(k) !== old) return true;
        }
        return false;
    }, 8000, first);
    const text = await stored();
    assert.match(text, /orc_warrior: 2 \|/);
    assert.match(text, new RegExp(`money: ${saved.money} \\|`));
    await game.screenshot('08-no-portal-after-reload');
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('the save survives a reload in the stand-in portal\'s player data', async () => {
    const game = await session.open();
    await buy(game, BUY_ARCHER);
    // A text still waiting for the portal's interval when the page goes.
    await game.waitFor(() => {
        const s = window.VornPage.state();
        return /orc_archer: 1 \|/.test(s.latestSave || '') && s.latestSave !== s.confirmedSave;
    }, 8000);
    const latest = (await game.state()).latestSave;
    await game.load(true);
    const stored = await game.eval(() => window.__standin.calls.log.find((c) => c.what === 'getData').data);
    assert.equal(stored.saves, latest, 'the page wrote it to the player data as it went');
    const received = (await game.delivered()).filter((m) => m.startsWith('YG_Saves|HTML_OnSavesReceived|'));
    assert.deepEqual(received, ['YG_Saves|HTML_OnSavesReceived|' + latest]);
    const next = await waitForSave(game, (s) => 'money' in s);
    assert.equal(next.orc_archer, 1);
    assert.equal(next.money, saveInts(latest).money);
    await game.screenshot('09-portal-after-reload');
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('the portal\'s language is the game\'s at the first launch', async () => {
    const labels = {};
    for (const lang of ['en', 'ru', 'tr']) {
        const game = await session.open({query: 'standin_lang=' + lang});
        assert.ok((await game.delivered()).includes('YG_Sdk|HTML_OnLanguageReceived|' + lang));
        await game.frames(5);
        const img = await game.screenshot('10-language-' + lang);
        // The barracks' names and the portal's hint are texts of the chosen language.
        labels[lang] = {img, region: await game.lowerRegion(img)};
        assert.deepEqual(game.errors, []);
        await game.close();
    }
    for (const [a, b] of [['en', 'ru'], ['en', 'tr'], ['ru', 'tr']])
        assert.ok(regionDiff(labels[a].img, labels[b].img, labels[a].region) > 0.002, `${a} and ${b} look alike`);
});

test('a hidden tab pauses and mutes the game and writes the latest save at once', async () => {
    const game = await session.open();
    await game.press(NOTHING);
    await game.waitFor(() => window.VornPage.state().sound, 5000);
    // A first write, then a newer text that has to wait for the portal's interval.
    await game.waitFor(() => window.__standin.calls.setData.length >= 1, 8000);
    await buy(game, BUY_WARRIOR);
    await game.waitFor(() => {
        const s = window.VornPage.state();
        return /orc_warrior: 1 \|/.test(s.latestSave || '') && s.latestSave !== s.confirmedSave;
    }, 8000);
    const writesBefore = await game.eval(() => window.__standin.calls.setData.length);
    const other = await game.context.newPage();
    await other.bringToFront();
    await game.waitFor(() => document.visibilityState === 'hidden' && window.VornPage.state().gamePaused, 5000);
    const hidden = await game.state();
    assert.ok(hidden.reasons.includes('hidden'));
    assert.equal(hidden.sound, false);
    await game.waitFor(() => window.VornPage.state().audio.every((s) => s !== 'running'), 5000);
    assert.equal(await lastGameplayCall(game), 'GameplayAPI.stop');
    await game.waitFor((n) => window.__standin.calls.setData.length > n, 5000, writesBefore);
    const [written, gap] = await game.eval(() => {
        const w = window.__standin.calls.setData;
        return [w.at(-1).data.saves, w.at(-1).at - w.at(-2).at];
    });
    assert.equal(written, (await game.state()).latestSave, 'the latest text');
    assert.match(written, /orc_warrior: 1 \|/);
    assert.ok(gap < 5000, `written ${gap} ms after the previous write, inside the interval`);
    await other.close();
    await game.page.bringToFront();
    await game.waitFor(() => !window.VornPage.state().gamePaused, 5000);
    assert.deepEqual(await game.eval(() => window.__paused.slice(-2)), [1, 0]);
    await game.waitFor(() => window.VornPage.state().audio.every((s) => s === 'running'), 5000);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('the portal\'s own pause and resume stop and restart the game, and the portal marks the gameplay then', async () => {
    const game = await session.open();
    const marks = () => game.eval(() => window.__standin.calls.log
        .filter((c) => c.what.startsWith('GameplayAPI.')).map((c) => c.what.slice(12) + ' by ' + c.by));
    const before = (await marks()).length;
    await game.eval(() => window.__standin.emit('game_api_pause'));
    assert.deepEqual((await game.state()).reasons, ['portal']);
    assert.deepEqual(await game.eval(() => window.__paused.slice(-1)), [1]);
    await game.eval(() => window.__standin.emit('game_api_resume'));
    assert.deepEqual(await game.eval(() => window.__paused.slice(-1)), [0]);
    // The portal stopped and started the mark; the page marked nothing of its own.
    assert.deepEqual((await marks()).slice(before), ['stop by portal', 'start by portal']);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('the review dialog pauses the game while it shows and reports its opening and closing', async () => {
    const game = await session.open();
    await game.eval(() => window.VornPage.request('RequestReview', []));
    await game.waitFor(() => window.__standin.overlayShown());
    await game.screenshot('12-review');
    assert.ok((await game.delivered()).includes('YG_Review|HTML_OnReviewOpened|'));
    assert.deepEqual((await game.state()).reasons, ['review']);
    assert.equal(await lastGameplayCall(game), 'GameplayAPI.stop');
    await game.eval(() => window.__standin.closeReview());
    await game.waitFor(() => window.__delivered.includes('YG_Review|HTML_OnReviewClosed|'), 5000);
    assert.deepEqual((await game.state()).reasons, []);
    assert.equal(await lastGameplayCall(game), 'GameplayAPI.start');
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('from portrait to landscape the canvas fills the page, sharp and undistorted, and the buttons stay where the game draws them', async () => {
    const game = await session.open({viewport: {width: 360, height: 840, deviceScaleFactor: 2}});  // 9:21
    const shapes = [
        ['portrait', {width: 360, height: 840, deviceScaleFactor: 2}],
        ['landscape', {width: 1000, height: 500, deviceScaleFactor: 2}],  // 2:1
        ['landscape-dpr1', {width: 1280, height: 720, deviceScaleFactor: 1}],
    ];
    const resize = (viewport) => game.resize(viewport);
    for (const [name, viewport] of shapes) {
        await resize(viewport);
        assert.equal(await game.eval(() => document.scrollingElement.scrollHeight <= innerHeight &&
                                              document.scrollingElement.scrollWidth <= innerWidth), true);
        const img = await game.screenshot('11-' + name);
        // The whole play area is on the page, and the portal's opening is drawn round where
        // the game says it is.
        const l = await game.layout();
        const at = await game.locate(PORTAL);
        assert.ok(at.playLeft >= 0 && at.playTop >= 0 && at.playLeft + at.playWidth <= l.w + 0.5 &&
                  at.playTop + at.playHeight <= l.h + 0.5, `${name}: ${JSON.stringify(at)}`);
        const disc = darkPatch(img, at.x * l.dpr, at.y * l.dpr);
        assert.ok(disc, `${name}: no portal at ${JSON.stringify(at)}`);
        const across = Math.max(disc.width, disc.height) / l.dpr / Math.min(at.playWidth, at.playHeight);
        assert.ok(across > 0.05 && across < 0.5, `${name}: the portal is ${across} of the play area across`);
        assert.ok(Math.abs(disc.width / disc.height - 1) < 0.1, `${name}: the portal is ${disc.width} x ${disc.height}`);
    }
    // A click where the game says the button is buys, at each shape. (After the pictures: the
    // bought orcs walk up to the portal.)
    let bought = 0;
    for (const [, viewport] of shapes) {
        await resize(viewport);
        await buy(game, BUY_WARRIOR);
        bought++;
        await waitForSave(game, (s) => s.orc_warrior === bought);
    }
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('the page keeps the browser\'s own gestures away from the game', async () => {
    const game = await session.open();
    const checks = await game.eval(() => {
        const canvas = document.getElementById('canvas');
        const fire = (type, init) => {
            const e = new (type.startsWith('touch') ? Event : MouseEvent)(type, Object.assign({bubbles: true, cancelable: true}, init));
            canvas.dispatchEvent(e);
            return e.defaultPrevented;
        };
        const style = getComputedStyle(document.body);
        const wheel = new WheelEvent('wheel', {bubbles: true, cancelable: true, ctrlKey: true, deltaY: -100});
        canvas.dispatchEvent(wheel);
        return {
            contextmenu: fire('contextmenu'),
            selectstart: fire('selectstart'),
            touchmove: fire('touchmove'),
            pinchWheel: wheel.defaultPrevented,
            userSelect: style.userSelect,
            touchAction: getComputedStyle(canvas).touchAction,
            overflow: style.overflow,
            viewport: document.querySelector('meta[name=viewport]').content,
        };
    });
    assert.deepEqual(
        {contextmenu: checks.contextmenu, selectstart: checks.selectstart, touchmove: checks.touchmove,
         pinchWheel: checks.pinchWheel, userSelect: checks.userSelect, touchAction: checks.touchAction,
         overflow: checks.overflow},
        {contextmenu: true, selectstart: true, touchmove: true, pinchWheel: true, userSelect: 'none',
         touchAction: 'none', overflow: 'hidden'});
    assert.match(checks.viewport, /user-scalable=no/);
    await game.close();
});

test('no sound before the player\'s first gesture', async () => {
    const game = await session.open();
    await game.frames(10);
    const before = await game.state();
    assert.equal(before.sound, false);
    assert.ok(before.audio.every((s) => s !== 'running'), JSON.stringify(before.audio));
    await game.press(NOTHING);
    await game.waitFor(() => window.VornPage.state().sound, 5000);
    await game.waitFor(() => window.VornPage.state().audio.every((s) => s === 'running'), 5000);
    await game.close();
});
