// The page bridge's logic, run in node against a scripted SDK and a clock the test moves.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const {createPageBridge} = require(path.join(__dirname, '..', '..', 'web', 'bridge.js'));

// Timers that run only when the test moves the clock.
function fakeClock() {
    let t = 1000;
    let nextId = 1;
    const timers = new Map();
    return {
        now: () => t,
        setTimeout: (fn, ms) => {
            const id = nextId++;
            timers.set(id, {at: t + Math.max(0, ms || 0), fn});
            return id;
        },
        clearTimeout: (id) => timers.delete(id),
        // Moves time forward, running due timers in order and settling promises between them.
        async advance(ms) {
            const end = t + ms;
            for (;;) {
                await settle();
                let due = null;
                for (const [id, timer] of timers)
                    if (timer.at <= end && (!due || timer.at < due[1].at)) due = [id, timer];
                if (!due) break;
                timers.delete(due[0]);
                t = due[1].at;
                due[1].fn();
            }
            t = end;
            await settle();
        },
    };
}

function settle() {
    return new Promise((resolve) => setImmediate(resolve));
}

function memoryStorage(initial) {
    const map = new Map(Object.entries(initial || {}));
    return {
        getItem: (k) => (map.has(k) ? map.get(k) : null),
        setItem: (k, v) => map.set(k, String(v)),
        removeItem: (k) => map.delete(k),
        map,
    };
}

// An SDK whose answers each test scripts; `cloud` is the player's stored data.
function fakeSdk(options = {}) {
    const sdk = {
        calls: [],
        cloud: Object.assign({}, options.cloud || {}),
        writes: [],
        listeners: {},
        environment: 'lang' in options ? {i18n: {lang: options.lang}} : {},
        features: {
            LoadingAPI: {ready: () => sdk.calls.push('ready')},
            GameplayAPI: {
                start: () => sdk.calls.push('start'),
                stop: () => sdk.calls.push('stop'),
            },
        },
        on: (event, fn) => (sdk.listeners[event] = fn),
        getPlayer: () => Promise.resolve(sdk.player),
        player: {
            getUniqueID: () => 'p1',
            getData: (keys) => {
                if (sdk.failGetData > 0) {
                    sdk.failGetData--;
                    return Promise.reject(new Error('network'));
                }
                const out = {};
                for (const k of keys) if (k in sdk.cloud) out[k] = sdk.cloud[k];
                return Promise.resolve(out);
            },
            setData: (data, flush) => {
                sdk.writes.push({data: Object.assign({}, data), flush});
                if (sdk.failSetData) return Promise.reject(new Error('refused'));
                sdk.cloud = Object.assign({}, data);
                return Promise.resolve();
            },
        },
        adv: {
            showFullscreenAdv: (o) => sdk.onAd('interstitial', o.callbacks),
            showRewardedVideo: (o) => sdk.onAd('rewarded', o.callbacks),
        },
        onAd: () => {},
        feedback: {
            canReview: () => Promise.resolve({value: sdk.canReview !== false}),
            requestReview: () => new Promise((resolve) => (sdk.closeReview = resolve)),
        },
    };
    return sdk;
}

function setup(options = {}) {
    const clock = fakeClock();
    const messages = [];
    const paused = [];
    const sound = [];
    const ymCalls = [];
    const counters = [];
    const pageCalls = [];
    const storage = options.storage || memoryStorage();
    const bridge = createPageBridge({
        portal: options.portal !== false,
        settings: Object.assign({saveIntervalMs: 5000, retryMs: [100]}, options.settings),
        deliver: (o, h, a) => messages.push(`${o}.${h}(${a})`),
        setGamePaused: (p) => paused.push(p),
        setSoundOn: (s) => sound.push(s),
        now: clock.now,
        setTimeout: clock.setTimeout,
        clearTimeout: clock.clearTimeout,
        storage,
        metrica: (id) => {
            counters.push(id);
            return options.noYm ? null : (...args) => ymCalls.push(args);
        },
        setLanguage: (code) => pageCalls.push('language ' + code),
        showMessage: (key) => pageCalls.push('message ' + key),
    });
    return {bridge, clock, messages, paused, sound, ymCalls, counters, pageCalls, storage};
}

// A bridge with the game running, the SDK attached and the save read.
async function ready(options = {}) {
    const t = setup(options);
    const sdk = options.sdk || fakeSdk(options);
    t.sdk = sdk;
    t.bridge.gameStarted();
    t.bridge.attachSdk(sdk);
    await t.clock.advance(0);
    t.bridge.request('RequestSaves', []);
    await t.clock.advance(0);
    t.messages.length = 0;
    return t;
}

test('the SDK reports the language before its ready flag, then the player; nothing before the game runs', async () => {
    for (const [lang, expected] of [['ru', 'ru'], ['tr', 'tr'], [undefined, '']]) {
        const t = setup();
        const sdk = fakeSdk(lang === undefined ? {} : {lang});
        t.bridge.attachSdk(sdk);
        await t.clock.advance(0);
        assert.deepEqual(t.messages, [], 'held until the game runs');
        t.bridge.gameStarted();
        assert.deepEqual(t.messages, [
            `YG_Sdk.HTML_OnLanguageReceived(${expected})`,
            'YG_Sdk.HTML_OnSdkInitChecked(1)',
            'YG_Leaderboards.HTML_OnSignedIn(0)',
            'YG_Saves.HTML_OnPlayerInitChecked(1)',
        ]);
    }
});

test('requests that need the SDK wait for it', async () => {
    const t = setup();
    t.bridge.gameStarted();
    const sdk = fakeSdk({lang: 'en', cloud: {saves: 'stored'}});
    t.bridge.request('RequestSaves', []);
    await t.clock.advance(1000);
    assert.ok(!t.messages.some((m) => m.includes('OnSavesReceived')));
    t.bridge.attachSdk(sdk);
    await t.clock.advance(1000);
    assert.ok(t.messages.includes('YG_Saves.HTML_OnSavesReceived(stored)'));
});

// What each SDK behaviour must become for the game: every ad ends with one "Closed".
const adCases = [
    ['interstitial shown', 'ShowInterstitial', (cb) => { cb.onOpen(); cb.onClose(true); },
     ['Opened', 'Closed']],
    ['interstitial error, then close', 'ShowInterstitial', (cb) => { cb.onError(new Error('x')); cb.onClose(false); },
     ['Failed', 'Closed']],
    ['interstitial error with no close', 'ShowInterstitial', (cb) => cb.onError(new Error('x')),
     ['Failed', 'Closed']],
    ['interstitial offline', 'ShowInterstitial', (cb) => cb.onOffline(), ['Failed', 'Closed']],
    ['interstitial close called twice', 'ShowInterstitial', (cb) => { cb.onOpen(); cb.onClose(true); cb.onClose(true); },
     ['Opened', 'Closed']],
    ['SDK throws', 'ShowInterstitial', () => { throw new Error('adv missing'); }, ['Failed', 'Closed']],
    ['rewarded and watched', 'ShowRewarded', (cb) => { cb.onOpen(); cb.onRewarded(); cb.onClose(); },
     ['Opened', 'Rewarded', 'Closed']],
    ['rewarded closed early', 'ShowRewarded', (cb) => { cb.onOpen(); cb.onClose(); }, ['Opened', 'Closed']],
    ['rewarded error', 'ShowRewarded', (cb) => cb.onError(new Error('x')), ['Failed', 'Closed']],
    ['rewarded, reward twice, then error', 'ShowRewarded',
     (cb) => { cb.onOpen(); cb.onRewarded(); cb.onRewarded(); cb.onError(new Error('x')); cb.onClose(); },
     ['Opened', 'Rewarded', 'Failed', 'Closed']],
];

for (const [name, requestName, script, expected] of adCases) {
    test(`ad: ${name}`, async () => {
        const t = await ready({lang: 'en'});
        t.bridge.request('GameReady', []);
        let callbacks = null;
        t.sdk.onAd = (kind, cb) => {
            assert.equal(kind, requestName === 'ShowInterstitial' ? 'interstitial' : 'rewarded');
            if (script.length === 0) script();  // the SDK itself throws
            callbacks = cb;
        };
        t.sdk.calls.length = 0;
        t.paused.length = 0;
        t.bridge.request(requestName, []);
        assert.equal(t.paused[0], true, 'the game pauses as soon as an ad is asked for');
        assert.equal(t.sdk.calls[0], 'stop');
        if (callbacks) script(callbacks);
        const handler = requestName === 'ShowInterstitial' ? 'HTML_OnInterstitialAction' : 'HTML_OnRewardedAction';
        assert.deepEqual(t.messages, expected.map((a) => `YG_Ads.${handler}(${a})`));
        assert.deepEqual(t.paused, [true, false]);
        assert.deepEqual(t.sdk.calls, ['stop', 'start']);
    });
}

test('two ads at once keep the game paused until both have closed', async () => {
    const t = await ready({lang: 'en'});
    const open = [];
    t.sdk.onAd = (kind, cb) => open.push(cb);
    t.bridge.request('ShowInterstitial', []);
    t.bridge.request('ShowRewarded', []);
    open[1].onError(new Error('busy'));
    assert.equal(t.bridge.state().gamePaused, true);
    open[0].onOpen();
    open[0].onClose(true);
    assert.equal(t.bridge.state().gamePaused, false);
    assert.deepEqual(t.paused, [true, false]);
});

test('pause reasons combine: the game resumes only when none is left', async () => {
    const t = await ready({lang: 'en'});
    t.bridge.request('GameReady', []);
    t.sdk.calls.length = 0;
    t.bridge.setReason('hidden', true);
    t.bridge.setReason('blur', true);
    t.sdk.listeners.game_api_pause();
    t.bridge.setReason('hidden', false);
    t.bridge.setReason('blur', false);
    assert.deepEqual(t.paused, [true]);
    t.sdk.listeners.game_api_resume();
    assert.deepEqual(t.paused, [true, false]);
    assert.deepEqual(t.sdk.calls, ['stop', 'start']);
});

test('a pause set before the game runs reaches it when it starts', () => {
    const t = setup();
    t.bridge.setReason('hidden', true);
    assert.deepEqual(t.paused, []);
    t.bridge.gameStarted();
    assert.deepEqual(t.paused, [true]);
});

test('sound only after the first gesture, and never while paused', async () => {
    const t = await ready({lang: 'en'});
    assert.deepEqual(t.sound, []);
    t.bridge.setReason('hidden', true);
    t.bridge.gesture();
    assert.deepEqual(t.sound, []);
    t.bridge.setReason('hidden', false);
    assert.deepEqual(t.sound, [true]);
    t.bridge.setReason('ad', true);
    assert.deepEqual(t.sound, [true, false]);
});

test('GameReady tells the portal once that loading is done, and gameplay starts then', async () => {
    const t = await ready({lang: 'en'});
    assert.deepEqual(t.sdk.calls, []);
    t.bridge.request('GameReady', []);
    t.bridge.request('GameReady', []);
    assert.deepEqual(t.sdk.calls, ['ready', 'start']);
});

test('GameReady before the SDK is ready is reported when it is', async () => {
    const t = setup();
    t.bridge.gameStarted();
    t.bridge.request('GameReady', []);
    const sdk = fakeSdk({lang: 'en'});
    t.bridge.attachSdk(sdk);
    assert.deepEqual(sdk.calls, ['ready', 'start']);
});

test('saves: the first text is written at once, later ones at most once per interval, the latest wins', async () => {
    const t = await ready({lang: 'en', cloud: {saves: 'old'}});
    t.bridge.request('SendSaves', ['a']);
    assert.deepEqual(t.messages, ['YG_Saves.HTML_OnSavesSent(1)'], 'answered at once');
    await t.clock.advance(0);
    assert.deepEqual(t.sdk.writes.map((w) => w.data.saves), ['a']);
    for (const [i, text] of ['b', 'c', 'd'].entries()) {
        await t.clock.advance(1000);
        t.bridge.request('SendSaves', [text]);
        assert.equal(t.messages.length, i + 2);
    }
    assert.equal(t.sdk.writes.length, 1, 'nothing more inside the interval');
    await t.clock.advance(2000);  // 5 s after the first write
    assert.deepEqual(t.sdk.writes.map((w) => w.data.saves), ['a', 'd']);
    assert.ok(t.sdk.writes.every((w) => w.flush === true));
    assert.ok(t.messages.every((m) => m === 'YG_Saves.HTML_OnSavesSent(1)'));
});

test('saves: an unchanged text is never written again', async () => {
    const t = await ready({lang: 'en', cloud: {saves: 'same'}});
    t.bridge.request('SendSaves', ['same']);
    await t.clock.advance(20000);
    assert.equal(t.sdk.writes.length, 0);
    t.bridge.request('SendSaves', ['new']);
    await t.clock.advance(0);
    t.bridge.request('SendSaves', ['new']);
    t.bridge.flushSaves();
    await t.clock.advance(20000);
    assert.deepEqual(t.sdk.writes.map((w) => w.data.saves), ['new']);
});

test('saves: a hidden tab writes the latest text at once, inside the interval', async () => {
    const t = await ready({lang: 'en'});
    t.bridge.request('SendSaves', ['a']);
    await t.clock.advance(100);
    t.bridge.request('SendSaves', ['b']);
    t.bridge.flushSaves();
    await t.clock.advance(0);
    assert.deepEqual(t.sdk.writes.map((w) => w.data.saves), ['a', 'b']);
    await t.clock.advance(10000);
    assert.equal(t.sdk.writes.length, 2, 'and nothing twice');
});

test('saves: a refused write is retried after the interval and makes the answer a failure until one goes through', async () => {
    const t = await ready({lang: 'en'});
    t.sdk.failSetData = true;
    t.bridge.request('SendSaves', ['a']);
    await t.clock.advance(0);
    t.bridge.request('SendSaves', ['b']);
    assert.equal(t.messages.at(-1), 'YG_Saves.HTML_OnSavesSent(0)');
    t.sdk.failSetData = false;
    await t.clock.advance(4999);
    assert.equal(t.sdk.writes.length, 1);
    await t.clock.advance(1);
    assert.deepEqual(t.sdk.writes.map((w) => w.data.saves), ['a', 'b']);
    t.bridge.request('SendSaves', ['c']);
    assert.equal(t.messages.at(-1), 'YG_Saves.HTML_OnSavesSent(1)');
});

test('saves: a text over the portal\'s limit is refused and not written', async () => {
    const t = await ready({lang: 'en', settings: {saveLimitBytes: 10}});
    t.bridge.request('SendSaves', ['ééééééé']);  // 7 letters, 14 bytes
    await t.clock.advance(10000);
    assert.deepEqual(t.messages, ['YG_Saves.HTML_OnSavesSent(0)']);
    assert.equal(t.sdk.writes.length, 0);
});

test('saves: a failed read is asked again and never answered with an empty save', async () => {
    const t = setup();
    const sdk = fakeSdk({lang: 'en', cloud: {saves: 'progress'}});
    sdk.failGetData = 2;
    t.bridge.gameStarted();
    t.bridge.attachSdk(sdk);
    await t.clock.advance(0);
    t.bridge.request('RequestSaves', []);
    t.bridge.request('SendSaves', ['fresh defaults']);
    await t.clock.advance(1000);
    const received = t.messages.filter((m) => m.includes('OnSavesReceived'));
    assert.deepEqual(received, ['YG_Saves.HTML_OnSavesReceived(progress)']);
    // A text handed over before the save was read is refused, never written over it.
    assert.ok(t.messages.includes('YG_Saves.HTML_OnSavesSent(0)'));
    assert.deepEqual(sdk.writes, []);
});

test('saves: a text the portal never confirmed survives a reload', async () => {
    const storage = memoryStorage();
    const first = await ready({lang: 'en', cloud: {saves: 'v1'}, storage});
    first.sdk.failSetData = true;  // the write never lands (the tab closed first)
    first.bridge.request('SendSaves', ['v2']);
    first.bridge.flushSaves();
    await first.clock.advance(0);

    const second = setup({storage});
    const sdk = fakeSdk({lang: 'en', cloud: {saves: 'v1'}});
    second.bridge.gameStarted();
    second.bridge.attachSdk(sdk);
    await second.clock.advance(0);
    second.bridge.request('RequestSaves', []);
    await second.clock.advance(0);
    assert.ok(second.messages.includes('YG_Saves.HTML_OnSavesReceived(v2)'));
    assert.deepEqual(sdk.writes.map((w) => w.data.saves), ['v2'], 'and it goes to the portal');
    await second.clock.advance(0);
    assert.equal(storage.map.size, 0, 'the local copy goes once the portal has it');
});

test('saves: a save changed elsewhere since wins over the local unconfirmed copy', async () => {
    const storage = memoryStorage();
    const first = await ready({lang: 'en', cloud: {saves: 'v1'}, storage});
    first.sdk.failSetData = true;
    first.bridge.request('SendSaves', ['v2-this-device']);
    await first.clock.advance(0);

    const second = setup({storage});
    const sdk = fakeSdk({lang: 'en', cloud: {saves: 'v3-other-device'}});
    second.bridge.gameStarted();
    second.bridge.attachSdk(sdk);
    await second.clock.advance(0);
    second.bridge.request('RequestSaves', []);
    await second.clock.advance(10000);
    assert.ok(second.messages.includes('YG_Saves.HTML_OnSavesReceived(v3-other-device)'));
    assert.equal(sdk.writes.length, 0);
});

test('review: opened and closed around the dialog, paused while it shows; nothing when the portal declines', async () => {
    const t = await ready({lang: 'en'});
    t.bridge.request('RequestReview', []);
    await t.clock.advance(0);
    assert.deepEqual(t.messages, ['YG_Review.HTML_OnReviewOpened()']);
    assert.equal(t.bridge.state().gamePaused, true);
    t.sdk.closeReview({feedbackSent: true});
    await t.clock.advance(0);
    assert.deepEqual(t.messages, ['YG_Review.HTML_OnReviewOpened()', 'YG_Review.HTML_OnReviewClosed()']);
    assert.equal(t.bridge.state().gamePaused, false);

});

test('review: a declined or failed request is answered with a lone "closed" and pauses nothing', async () => {
    for (const [name, canReview] of [
        ['declined', () => Promise.resolve({value: false, reason: 'NO_AUTH'})],
        ['failed', () => Promise.reject(new Error('offline'))],
    ]) {
        const t = await ready({lang: 'en'});
        t.sdk.feedback.canReview = canReview;
        t.bridge.request('RequestReview', []);
        await t.clock.advance(0);
        assert.deepEqual(t.messages, ['YG_Review.HTML_OnReviewClosed()'], name);
        assert.deepEqual(t.paused, [], name);
    }
});

test('analytics go to the page\'s counter, else the game\'s, with the JSON as parameters', async () => {
    const cases = [
        [{metricaCounterId: 777}, ['5', 'stage_clear', '{"stage":3}'], [[777, 'reachGoal', 'stage_clear', {stage: 3}]]],
        [{}, ['5', 'stage_clear', '{"stage":3}'], [[5, 'reachGoal', 'stage_clear', {stage: 3}]]],
        [{}, ['5', 'bad_json', '{oops'], [[5, 'reachGoal', 'bad_json', undefined]]],
        [{}, ['0', 'no_counter', '{}'], []],
    ];
    for (const [settings, args, expected] of cases) {
        const t = setup({settings});
        t.bridge.request('SendAnalyticsEvent', args);
        assert.deepEqual(t.ymCalls, expected, JSON.stringify(args));
        // The counter the event goes to is the one whose tag the page loads.
        assert.deepEqual(t.counters, expected.map((c) => c[0]), JSON.stringify(args));
    }
});

// The portal stops the gameplay mark itself at its own pause and starts it again at the resume
// if it was going at the pause; the page marks only what differs after that.
const portalPauseCases = [
    ['playing through the portal\'s pause', (t) => {}, (t) => {}, []],
    ['a tab hidden during the portal\'s pause, shown after it', (t) => t.bridge.setReason('hidden', true),
     (t) => t.bridge.setReason('hidden', false), ['stop', 'start']],
    ['an ad open before the portal\'s pause and closed during it', (t) => {
        t.bridge.setReason('ad', false);
    }, (t) => {}, ['start'], (t) => t.bridge.setReason('ad', true)],
];

for (const [name, during, after, expected, before] of portalPauseCases) {
    test(`gameplay marks: ${name}`, async () => {
        const t = await ready({lang: 'en'});
        t.bridge.request('GameReady', []);
        if (before) before(t);
        t.sdk.calls.length = 0;
        t.sdk.listeners.game_api_pause();
        assert.equal(t.bridge.state().gamePaused, true);
        during(t);
        t.sdk.listeners.game_api_resume();
        after(t);
        assert.deepEqual(t.sdk.calls, expected);
        assert.equal(t.bridge.state().gamePaused, false);
        assert.equal(t.bridge.state().gameplay, true);
    });
}

test('the game\'s language reaches the page; a game that cannot draw is never reported ready', async () => {
    const t = await ready({lang: 'en'});
    t.bridge.request('Language', ['tr']);
    t.bridge.request('NoGraphics', []);
    t.bridge.request('GameReady', []);
    assert.deepEqual(t.pageCalls, ['language tr', 'message noGraphics']);
    assert.deepEqual(t.sdk.calls, [], 'neither LoadingAPI.ready nor GameplayAPI.start');
    assert.equal(t.bridge.state().gameplay, false);
});

// A guest signs in from the leaderboard: the save moves to the account only when the account
// holds none, so an account's own progress is never written over.
test('saves after a sign-in: to an empty account, never over an account\'s own save', async () => {
    for (const [name, accountData, expected] of [
        ['an empty account', {}, ['guest:a', 'account:b']],
        ['an account with a save', {saves: 'theirs'}, ['guest:a', 'guest:b']],
    ]) {
        const t = await ready({lang: 'en'});
        const writes = [];
        t.sdk.player.getUniqueID = () => 'guest';
        t.sdk.player.getMode = () => 'lite';
        t.sdk.player.setData = (data) => {
            writes.push('guest:' + data.saves);
            return Promise.resolve();
        };
        t.sdk.auth = {openAuthDialog: () => Promise.resolve()};
        t.sdk.getPlayer = () => Promise.resolve({
            getUniqueID: () => 'account',
            getMode: () => '',
            getData: () => Promise.resolve(accountData),
            setData: (data) => {
                writes.push('account:' + data.saves);
                return Promise.resolve();
            },
        });
        t.bridge.request('SendSaves', ['a']);
        await t.clock.advance(0);
        t.bridge.request('SignIn', []);
        await t.clock.advance(0);
        assert.ok(t.messages.includes('YG_Leaderboards.HTML_OnSignInDone(1)'), name);
        t.bridge.request('SendSaves', ['b']);
        await t.clock.advance(10000);
        assert.deepEqual(writes, expected, name);
    }
});

test('without a portal the ads fail and close, saves are refused, and nothing waits', async () => {
    const t = setup({portal: false});
    t.bridge.gameStarted();
    t.bridge.request('ShowInterstitial', []);
    t.bridge.request('ShowRewarded', []);
    t.bridge.request('SendSaves', ['x']);
    t.bridge.request('GameReady', []);
    assert.deepEqual(t.messages, [
        'YG_Ads.HTML_OnInterstitialAction(Failed)', 'YG_Ads.HTML_OnInterstitialAction(Closed)',
        'YG_Ads.HTML_OnRewardedAction(Failed)', 'YG_Ads.HTML_OnRewardedAction(Closed)',
        'YG_Saves.HTML_OnSavesSent(0)',
    ]);
    assert.deepEqual(t.paused, []);
});

test('unknown and malformed requests are ignored', async () => {
    const t = await ready({lang: 'en'});
    t.bridge.request('Launch', ['x']);
    t.bridge.request('SendSaves', undefined);
    t.bridge.request('SendAnalyticsEvent', null);
    await t.clock.advance(0);
    assert.deepEqual(t.messages, ['YG_Saves.HTML_OnSavesSent(1)']);
});
