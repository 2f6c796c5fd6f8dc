// The page that never pretends: what the player and the portal are told when the game cannot
// run, where the portal's SDK comes from, one game per browser, the review, analytics and the
// page's language.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {fileSession, siteDir, waitForSave} = require('./lib.js');

const SITE = siteDir();

const session = fileSession(test);

// A browser without WebGL: every canvas refuses a WebGL context.
function noWebGL() {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        if (/webgl/i.test(String(type))) return null;
        return original.call(this, type, ...rest);
    };
}

const message = (game) => game.eval(() => {
    const panel = document.getElementById('page-message');
    return panel && getComputedStyle(panel).display !== 'none' ? panel.innerText.trim() : '';
});

// The page's requests of the network, by path.
function recordRequests(page) {
    const seen = [];
    page.on('request', (r) => seen.push(new URL(r.url()).pathname));
    return seen;
}

test('without WebGL the player reads why in their language and the portal is told nothing is ready', async () => {
    const words = {en: /WebGL/, ru: /браузер не поддерживает WebGL/, tr: /WebGL ile çizim yapmıyor/};
    for (const lang of ['en', 'ru', 'tr']) {
        const game = await session.open({query: 'standin_lang=' + lang, init: noWebGL, waitForGame: false});
        await game.waitFor(() => window.VornPage.state().message === 'noGraphics', 15000);
        await game.waitFor(() => window.VornPage.state().sdk, 5000);
        await game.frames(30);
        assert.match(await message(game), words[lang]);
        assert.equal(await game.eval(() => getComputedStyle(document.getElementById('loader')).display), 'none');
        const calls = await game.eval(() => window.__standin.calls);
        assert.equal(calls.ready, 0, 'no LoadingAPI.ready');
        assert.equal(calls.gameplayStart, 0, 'no GameplayAPI.start');
        assert.deepEqual(await game.requests('GameReady'), []);
        await game.screenshot('page-no-webgl-' + lang);
        await game.close();
    }
});

test('on the portal a missing SDK is tried again and then the player is told, never the stand-in', async () => {
    let seen;
    const game = await session.open({portalHost: true, waitForGame: false,
                                     settings: {sdkScriptRetryMs: [200, 200]},
                                     serve: async (page) => { seen = recordRequests(page); }});
    await game.waitFor(() => window.VornPage.state().message === 'noPortal', 15000);
    assert.equal(seen.filter((p) => p === '/sdk.js').length, 3, 'the first load and two more');
    assert.ok(!seen.includes('/standin-sdk.js'), 'no stand-in on the portal');
    assert.equal(await game.eval(() => typeof window.YaGames), 'undefined');
    assert.match(await message(game), /portal cannot be reached/);
    assert.equal(await game.eval(() => document.querySelector('#page-message button') !== null), true);
    await game.screenshot('page-no-portal');
    await game.close();
});

test('on the portal the page takes the portal\'s own SDK', async () => {
    // The portal's SDK, as the portal serves it at /sdk.js (here the stand-in's code).
    const sdk = fs.readFileSync(path.join(SITE, 'standin-sdk.js'), 'utf8');
    let seen;
    const game = await session.open({portalHost: true, serve: async (page) => {
        seen = recordRequests(page);
        await page.setRequestInterception(true);
        page.on('request', (r) => {
            if (new URL(r.url()).pathname === '/sdk.js')
                r.respond({status: 200, contentType: 'text/javascript', body: sdk});
            else r.continue();
        });
    }});
    assert.ok(seen.includes('/sdk.js'));
    assert.ok(!seen.includes('/standin-sdk.js'));
    assert.equal(await game.eval(() => window.__standin.calls.ready), 1);
    await waitForSave(game, (s) => 'money' in s);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('on the portal ?autoplay=1 leaves the game to the player', async () => {
    const sdk = fs.readFileSync(path.join(SITE, 'standin-sdk.js'), 'utf8');
    const game = await session.open({portalHost: true, query: 'autoplay=1', serve: async (page) => {
        await page.setRequestInterception(true);
        page.on('request', (r) => {
            if (new URL(r.url()).pathname === '/sdk.js')
                r.respond({status: 200, contentType: 'text/javascript', body: sdk});
            else r.continue();
        });
    }});
    assert.equal(await game.eval(() => window.VornPage.autoplay), false);
    await waitForSave(game, (s) => 'money' in s);
    // The bot buys its first orcs within a second or two of play; here nobody does.
    const orcs = (s) => (s.orc_warrior || 0) + (s.orc_archer || 0) + (s.orc_brute || 0);
    await assert.rejects(waitForSave(game, (s) => orcs(s) > 0, 6000), /no such save/);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('a second tab of the game says it is open elsewhere and saves nothing; it starts once the first has gone', async () => {
    const first = await session.open();
    await waitForSave(first, (s) => 'money' in s);
    const second = await session.open({context: first.context, waitForGame: false});
    await second.waitFor(() => window.VornPage.state().message === 'otherTab', 10000);
    assert.match(await message(second), /open in another tab/);
    await second.frames(60);
    assert.equal(await second.eval(() => typeof Module.ccall), 'undefined', 'the game never started');
    assert.deepEqual(await second.requests('SendSaves'), []);
    await second.screenshot('page-other-tab');
    // The first tab plays on and keeps saving.
    await first.page.bringToFront();
    const writes = await first.eval(() => window.__requests.filter((r) => r.name === 'SendSaves').length);
    await first.waitFor((n) => window.__requests.filter((r) => r.name === 'SendSaves').length > n, 8000, writes);
    await first.page.close();  // the tab only: the second shares its browser context
    await second.waitFor(() => window.__requests.some((r) => r.name === 'GameReady'), 20000);
    assert.equal(await second.eval(() => window.VornPage.state().message), null);
    await waitForSave(second, (s) => 'money' in s);
    assert.deepEqual(second.errors, []);
    await second.page.close();
    await first.context.close();
});

test('a review the portal declines is answered, so the next one still opens', async () => {
    const game = await session.open({query: 'standin_review=0'});
    await game.eval(() => window.VornPage.request('RequestReview', []));
    await game.waitFor(() => window.__delivered.includes('YG_Review|HTML_OnReviewClosed|'), 5000);
    assert.ok(!(await game.delivered()).includes('YG_Review|HTML_OnReviewOpened|'));
    assert.deepEqual((await game.state()).reasons, []);
    await game.eval(() => {
        window.__standin.canReview = true;
        window.VornPage.request('RequestReview', []);
    });
    await game.waitFor(() => window.__standin.overlayShown(), 5000);
    await game.eval(() => window.__standin.closeReview());
    await game.waitFor(() => window.__delivered.filter((m) => m === 'YG_Review|HTML_OnReviewClosed|').length === 2, 5000);
    assert.deepEqual(game.errors, []);
    await game.close();
});

test('an event for the game\'s own counter loads that counter\'s tag and reaches it', async () => {
    let tagLoads = 0;
    const game = await session.open({serve: async (page) => {
        await page.setRequestInterception(true);
        page.on('request', (r) => {
            if (r.url().startsWith('https://mc.yandex.ru/')) {
                tagLoads++;
                r.respond({status: 200, contentType: 'text/javascript', body: '/* the counter tag */'});
            } else r.continue();
        });
    }});
    await game.eval(() => window.VornPage.request('SendAnalyticsEvent', ['90210', 'stage_clear', '{"stage":3}']));
    await game.eval(() => window.VornPage.request('SendAnalyticsEvent', ['90210', 'stage_clear', '{"stage":4}']));
    await game.waitFor(() => document.querySelector('script[src="https://mc.yandex.ru/metrika/tag.js"]') !== null, 5000);
    const queued = await game.eval(() => Array.from(window.ym.a || [], (a) => Array.from(a)));
    assert.deepEqual(queued.map((a) => a.slice(0, 2)),
                     [[90210, 'init'], [90210, 'reachGoal'], [90210, 'reachGoal']]);
    assert.deepEqual(queued[1].slice(2), ['stage_clear', {stage: 3}]);
    await game.frames(5);
    assert.equal(tagLoads, 1, 'one tag for the page');
    await game.close();
});

test('the page\'s language is the game\'s, and follows a change in the settings', async () => {
    const game = await session.open({query: 'standin_lang=tr'});
    await game.waitFor(() => document.documentElement.lang === 'tr', 10000);
    await game.press('SettingsButton');
    await game.waitFor(() => Module.ccall('vorn_page_locate', 'string', ['string'], ['LanguageButton']) !== '', 10000);
    await game.frames(20);  // the panel's opening
    await game.press('LanguageButton');
    await game.waitFor(() => document.documentElement.lang !== 'tr', 10000);
    const lang = await game.eval(() => document.documentElement.lang);
    assert.ok(['ru', 'en'].includes(lang), lang);
    assert.equal((await game.requests('Language')).at(-1).args[0], lang);
    assert.deepEqual(game.errors, []);
    await game.close();
});
