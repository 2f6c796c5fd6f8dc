// The page's leaderboards logic in node, against a scripted SDK and a clock the test moves.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const {createLeaderboards, errorCode} = require(path.join(__dirname, '..', '..', 'web', 'page-leaderboards.js'));

function settle() {
    return new Promise((resolve) => setImmediate(resolve));
}

// A board of the SDK: entries and the player's own, each call recorded.
function fakeSdk(options = {}) {
    const sdk = {
        calls: [],
        entries: [
            {rank: 1, score: 50, player: {publicName: 'Ada', getAvatarSrc: () => 'https://a.test/ada.png'}},
            {rank: 2, score: 30, player: {publicName: '', getAvatarSrc: () => 'https://a.test/x y.png'}},
        ],
        mine: 'mine' in options ? options.mine : {rank: 9, score: 12, player: {publicName: 'Me'}},
        fail: null,
        failWrites: 0,
        leaderboards: {
            getEntries: (key, o) => {
                sdk.calls.push(`entries ${key} top ${o.quantityTop}`);
                return sdk.fail ? Promise.reject(sdk.fail) : Promise.resolve({entries: sdk.entries});
            },
            getPlayerEntry: (key) => {
                sdk.calls.push(`player ${key}`);
                if (sdk.fail) return Promise.reject(sdk.fail);
                return sdk.mine ? Promise.resolve(sdk.mine)
                    : Promise.reject({code: 'LEADERBOARD_PLAYER_NOT_PRESENT'});
            },
            setScore: (key, score) => {
                sdk.calls.push(`write ${key} ${score}`);
                if (sdk.failWrites > 0) {
                    sdk.failWrites--;
                    return Promise.reject(new Error('TOO_MANY_REQUESTS'));
                }
                return Promise.resolve();
            },
        },
        auth: {openAuthDialog: () => (sdk.signInFails ? Promise.reject(new Error('closed')) : Promise.resolve())},
        getPlayer: () => Promise.resolve({isAuthorized: () => true}),
    };
    return sdk;
}

function setup(options = {}) {
    let t = 1000;
    const timers = [];
    const sdk = fakeSdk(options);
    const messages = [];
    let player = {isAuthorized: () => !options.guest};
    const adopted = [];
    const avatars = [];
    const boards = createLeaderboards({
        sdk: () => sdk,
        player: () => player,
        playerSignedIn: (p) => {
            adopted.push(p);
            player = p;
        },
        send: (o, h, a) => messages.push(`${h}(${a})`),
        now: () => t,
        setTimeout: (fn, ms) => timers.push({at: t + ms, fn}),
        clearTimeout: () => {},
        online: () => !options.offline,
        loadAvatar: options.noAvatars ? null : (url) => {
            avatars.push(url);
            return url.includes('ada') ? Promise.resolve({width: 1, height: 1, base64: 'AAAA'})
                : Promise.reject(new Error('did not load'));
        },
        settings: {leaderboardWriteMs: 2000},
    });
    return {
        boards, sdk, messages, adopted, avatars,
        async advance(ms) {
            const end = t + ms;
            for (;;) {
                await settle();
                timers.sort((a, b) => a.at - b.at);
                if (!timers.length || timers[0].at > end) break;
                const next = timers.shift();
                t = next.at;
                next.fn();
            }
            t = end;
            await settle();
        },
    };
}

test('a read answers the board and the player\'s own place, and the pictures follow', async () => {
    const s = setup();
    s.boards.request('GetLeaderboard', ['main', '20']);
    await s.advance(0);
    assert.deepEqual(s.sdk.calls, ['entries main top 20', 'player main']);
    const board = JSON.parse(s.messages[0].slice('HTML_OnLeaderboardReceived('.length, -1));
    assert.deepEqual(board, {
        entries: [{rank: 1, score: 50, name: 'Ada', avatar: 'https://a.test/ada.png'},
                  {rank: 2, score: 30, name: '', avatar: 'https://a.test/x%20y.png'}],
        player: {rank: 9, score: 12, name: 'Me', avatar: ''},
    });
    assert.deepEqual(s.messages.slice(1), ['HTML_OnAvatarLoaded(https://a.test/ada.png 1 1 AAAA)']);
    // Each picture is asked for once; one that failed is tried again with the next read.
    s.boards.request('GetLeaderboard', ['main', '20']);
    await s.advance(0);
    assert.deepEqual(s.avatars, ['https://a.test/ada.png', 'https://a.test/x%20y.png', 'https://a.test/x%20y.png']);
});

test('a guest\'s read asks nothing of their own place; a player not on the board has none', async () => {
    for (const [name, options] of [['guest', {guest: true}], ['not on the board', {mine: null}]]) {
        const s = setup(Object.assign({noAvatars: true}, options));
        s.boards.request('GetLeaderboard', ['main', '5']);
        await s.advance(0);
        const board = JSON.parse(s.messages[0].slice('HTML_OnLeaderboardReceived('.length, -1));
        assert.equal(board.player, null, name);
        assert.equal(board.entries.length, 2, name);
        assert.equal(s.sdk.calls.includes('player main'), !options.guest, name);
    }
});

test('each failure reaches the game as the code of what the player is told', async () => {
    const cases = [
        [new Error('Leaderboard not found (404)'), {}, 'no_board'],
        [{code: 'TOO_MANY_REQUESTS', message: '429'}, {}, 'busy'],
        [new TypeError('Failed to fetch'), {}, 'offline'],
        [new Error('whatever'), {offline: true}, 'offline'],
        [new Error('whatever'), {}, 'failed'],
    ];
    for (const [error, options, code] of cases) {
        const s = setup(options);
        s.sdk.fail = error;
        s.boards.request('GetLeaderboard', ['main', '20']);
        await s.advance(0);
        assert.deepEqual(s.messages, [`HTML_OnLeaderboardFailed(${code})`], String(error.message || error.code));
    }
    assert.equal(errorCode({code: 'LEADERBOARD_PLAYER_NOT_PRESENT'}), 'not_present');
});

test('scores: only a better one is written, at most one write per interval, a guest\'s after signing in', async () => {
    const s = setup({guest: true});
    s.boards.request('SetLeaderboardScore', ['main', '5']);
    await s.advance(10000);
    assert.deepEqual(s.sdk.calls, [], 'a guest writes nothing');
    s.boards.request('SignIn', []);
    await s.advance(0);
    assert.deepEqual(s.messages, ['HTML_OnSignedIn(1)', 'HTML_OnSignInDone(1)']);
    assert.equal(s.adopted.length, 1);
    assert.deepEqual(s.sdk.calls, ['write main 5'], 'the waiting score goes once signed in');
    for (const score of [7, 6, 9, 11]) {
        s.boards.request('SetLeaderboardScore', ['main', String(score)]);
        await s.advance(300);
    }
    assert.deepEqual(s.sdk.calls, ['write main 5'], 'inside the interval nothing more');
    await s.advance(2000);
    assert.deepEqual(s.sdk.calls, ['write main 5', 'write main 11'], 'the best of them');
    s.boards.request('SetLeaderboardScore', ['main', '3']);
    await s.advance(10000);
    assert.equal(s.sdk.calls.length, 2, 'a lower one is never written');
    // A refused write is tried again after the interval.
    s.sdk.failWrites = 1;
    s.boards.request('SetLeaderboardScore', ['main', '20']);
    await s.advance(10000);
    assert.deepEqual(s.sdk.calls.slice(2), ['write main 20', 'write main 20']);
});

test('scores the portal already beats are not written', async () => {
    const s = setup({noAvatars: true});
    s.boards.request('GetLeaderboard', ['main', '20']);  // the player holds 12
    await s.advance(0);
    s.boards.request('SetLeaderboardScore', ['main', '12']);
    await s.advance(10000);
    assert.deepEqual(s.sdk.calls, ['entries main top 20', 'player main']);
});

test('a sign-in dialog closed without signing in changes nothing', async () => {
    const s = setup({guest: true});
    s.sdk.signInFails = true;
    s.boards.request('SignIn', []);
    await s.advance(0);
    assert.deepEqual(s.messages, ['HTML_OnSignInDone(0)']);
    assert.equal(s.adopted.length, 0);
    assert.equal(s.boards.signedIn(), false);
});

test('a score asked for before the player is known goes out once they are', async () => {
    let known = null;
    const sdk = fakeSdk();
    const boards = createLeaderboards({
        sdk: () => sdk, player: () => known, playerSignedIn: () => {}, send: () => {},
        now: () => 0, setTimeout: (fn) => fn(), clearTimeout: () => {},
    });
    boards.request('SetLeaderboardScore', ['main', '43']);
    await settle();
    assert.deepEqual(sdk.calls, []);
    known = {isAuthorized: () => true};
    boards.playerReady();
    await settle();
    assert.deepEqual(sdk.calls, ['write main 43']);
});
