// The game on a phone: Chromium's mobile emulation with a touch screen, upright and on its side,
// and real touch input through the DevTools protocol.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {fileSession, phone, waitForSave} = require('./lib.js');

const BARRACKS = ['orc_warrior', 'orc_archer', 'orc_brute'];

// The phones the tests hold: a common one both ways, and a tall one upright.
const PHONES = [
    ['upright', phone(390, 844)],
    ['on its side', phone(844, 390)],
    ['tall, upright', phone(360, 900)],
];

const session = fileSession(test);


test('a tap lands where the finger is, at the edges of the buttons too', async () => {
    for (const [name, viewport] of PHONES) {
        const game = await session.open({viewport});
        await waitForSave(game, (s) => 'money' in s);
        // The left and right edges of each barrack's button buy that barrack's orc and no
        // other (a touch scaled to the play area instead of the canvas hit the neighbour).
        const bought = {orc_warrior: 0, orc_archer: 0, orc_brute: 0};
        for (const side of [-1, 1]) {
            for (const key of BARRACKS.slice(0, 2)) {
                const at = await game.locate('BuyOrc_' + key);
                await game.tap({x: at.x + side * (at.width / 2 - 4), y: at.y});
                bought[key]++;
                const save = await waitForSave(game, (s) => s[key] === bought[key]);
                for (const other of BARRACKS)
                    assert.equal(save[other], bought[other], `${name}: ${key} at side ${side}`);
            }
        }
        // The upgrades window's close button closes it when tapped at its centre, and the
        // settings gear it covered opens its panel then.
        await game.tapOn('UpgradesButton');
        await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['CloseUpgrades']) !== '', 5000);
        await game.frames(30);
        await game.tapOn('CloseUpgrades');
        await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['UpgradeSheet']) === '', 5000);
        await game.tapOn('SettingsButton');
        await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['SettingsBox']) !== '', 5000);
        await game.screenshot('phone-touch-' + name.replace(/\W+/g, '-'));
        assert.deepEqual(game.errors, [], name);
        await game.close();
    }
});

test('the canvas fills a phone\'s screen both ways, in device pixels, and follows a new pixel ratio', async () => {
    const game = await session.open({viewport: PHONES[0][1]});
    for (const [name, viewport] of PHONES) {
        await game.resize(viewport);
        // No bars: the play area is the whole canvas.
        const at = await game.locate('PortalButton');
        assert.equal(at.playWidth, viewport.width, name);
        assert.equal(at.playHeight, viewport.height, name);
    }
    // The window moves to a screen of another density: the ratio changes and the page's size
    // does not, so the browser sends no resize.
    const before = await game.layout();
    await game.eval(() => Object.defineProperty(window, 'devicePixelRatio', {configurable: true, get: () => 2}));
    await game.waitFor((w, h) => {
        const c = document.getElementById('canvas');
        return c.width === w * 2 && c.height === h * 2;
    }, 5000, before.w, before.h);
    await game.frames(5);
    const at = await game.locate('PortalButton');
    assert.equal(at.playWidth, before.w);
    assert.equal(at.playHeight, before.h);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('every control a thumb must hit is at least 44 px across, and a tap beside a small icon still hits it', async () => {
    const wide = (at) => Math.min(at.width, at.height);
    for (const [name, viewport] of PHONES) {
        const game = await session.open({viewport});
        for (const target of ['SettingsButtonHit', 'LeaderboardButton', 'UpgradesButton', 'PortalButton',
                              ...BARRACKS.map((k) => 'BuyOrc_' + k)]) {
            const at = await game.locate(target);
            assert.ok(at && wide(at) >= 44, `${name}: ${target} ${JSON.stringify(at)}`);
        }
        await game.tapOn('UpgradesButton');
        await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['CloseUpgrades']) !== '', 5000);
        await game.frames(30);
        for (const target of ['CloseUpgradesHit', 'Buy']) {
            const at = await game.locate(target);
            assert.ok(at && wide(at) >= 44, `${name}: ${target} ${JSON.stringify(at)}`);
        }
        await game.tapOn('CloseUpgrades');
        await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['UpgradeSheet']) === '', 5000);
        // The gear's picture is smaller than its hit area: a tap near the area's corner opens it.
        const gear = await game.locate('SettingsButtonHit');
        await game.tap({x: gear.x - gear.width / 2 + 3, y: gear.y + gear.height / 2 - 3});
        await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['SettingsBox']) !== '', 5000);
        assert.deepEqual(game.errors, [], name);
        await game.close();
    }
});
