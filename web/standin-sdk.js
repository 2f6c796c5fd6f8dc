// A stand-in for the portal's SDK, for development and tests: the page takes it only on an
// address of this machine (or when asked to), never on the portal. Same shape as the parts of the SDK the page uses; player data lives in
// local storage; ads and the review dialog are plain overlays whose outcome can be chosen:
//
//   window.__standin.nextInterstitial = 'shown' | 'error'
//   window.__standin.nextRewarded     = 'rewarded' | 'closed' | 'error'
//   window.__standin.canReview        = true | false
//   window.__standin.failSetData      = true | false
//   window.__standin.lang             = 'ru' | 'en' | 'tr' | ...
//   window.__standin.adMs             = null (close by hand) | milliseconds until it closes
//   window.__standin.guest            = true | false (not signed in; the board's sign-in)
//   window.__standin.signIn           = 'accept' | 'cancel' (what the sign-in dialog does)
//   window.__standin.boardError       = null | 'no_board' | 'busy' | 'offline' (every read)
//
// or the same through the address: ?standin_lang=tr&standin_interstitial=error&
// standin_rewarded=closed&standin_guest=1&standin_board=busy. window.__standin.calls records
// what the page asked for, in order. The leaderboard holds a few made-up players with
// pictures, and the player once signed in.
(function (win) {
    'use strict';
    const doc = win.document;
    const query = new URLSearchParams(win.location.search);
    const DATA_KEY = 'standin-sdk:player-data';

    const config = Object.assign({
        lang: query.get('standin_lang') || (win.navigator.language || 'en').slice(0, 2),
        nextInterstitial: query.get('standin_interstitial') || 'shown',
        nextRewarded: query.get('standin_rewarded') || 'rewarded',
        canReview: query.get('standin_review') !== '0',
        failSetData: false,
        adMs: null,
        guest: query.get('standin_guest') === '1',
        signIn: 'accept',
        boardError: query.get('standin_board') || null,
    }, win.__standin || {});
    const calls = {log: [], ready: 0, gameplayStart: 0, gameplayStop: 0, setData: [], ads: [],
                   scores: []};
    config.calls = calls;
    win.__standin = config;

    function record(what, extra) {
        calls.log.push(Object.assign({what: what, at: Date.now()}, extra || {}));
    }

    function soon(fn) {
        win.setTimeout(fn, 0);
    }

    // ---- Overlays ---------------------------------------------------------------------------
    let overlay = null;
    let onOverlayClosed = null;

    function showOverlay(title, button, closed) {
        overlay = doc.createElement('div');
        overlay.className = 'standin-overlay';
        overlay.setAttribute('style',
            'position:fixed;inset:0;z-index:1000;display:flex;flex-direction:column;' +
            'align-items:center;justify-content:center;gap:24px;background:rgba(10,10,20,.92);' +
            'color:#fff;font:bold 28px sans-serif;');
        const label = doc.createElement('div');
        label.textContent = title;
        const close = doc.createElement('button');
        close.textContent = button;
        close.setAttribute('style', 'font:bold 22px sans-serif;padding:12px 28px;');
        close.addEventListener('click', function () { closeOverlay(); });
        overlay.appendChild(label);
        overlay.appendChild(close);
        doc.body.appendChild(overlay);
        onOverlayClosed = closed;
        if (typeof config.adMs === 'number') win.setTimeout(closeOverlay, config.adMs);
    }

    function closeOverlay() {
        if (!overlay) return false;
        overlay.remove();
        overlay = null;
        const done = onOverlayClosed;
        onOverlayClosed = null;
        if (done) done();
        return true;
    }

    config.closeAd = closeOverlay;
    config.closeReview = closeOverlay;
    config.overlayShown = function () { return overlay !== null; };

    // ---- Events -----------------------------------------------------------------------------
    // Around its own pause the portal marks the gameplay itself: it stops it at game_api_pause
    // and, at game_api_resume, starts it again if it was going at the pause. Its marks are
    // recorded with by: 'portal', the game's with by: 'game'.
    let going = false;
    let goingAtPause = false;
    const listeners = {};
    config.emit = function (event) {
        record('emit', {event: event});
        if (event === 'game_api_pause') {
            goingAtPause = going;
            if (going) record('GameplayAPI.stop', {by: 'portal'});
            going = false;
        } else if (event === 'game_api_resume' && goingAtPause) {
            record('GameplayAPI.start', {by: 'portal'});
            going = true;
        }
        (listeners[event] || []).slice().forEach(function (fn) { fn(); });
    };

    // ---- Player data ------------------------------------------------------------------------
    function readData() {
        try {
            return JSON.parse(win.localStorage.getItem(DATA_KEY) || '{}') || {};
        } catch (e) {
            return {};
        }
    }

    const player = {
        getUniqueID: function () { return 'standin-player'; },
        getMode: function () { return config.guest ? 'lite' : ''; },
        isAuthorized: function () { return !config.guest; },
        getName: function () { return ''; },
        getData: function (keys) {
            const data = readData();
            record('getData', {data: JSON.parse(JSON.stringify(data))});
            const out = {};
            Object.keys(data).forEach(function (k) {
                if (!Array.isArray(keys) || keys.indexOf(k) >= 0) out[k] = data[k];
            });
            return Promise.resolve(out);
        },
        setData: function (data, flush) {
            record('setData');
            calls.setData.push({at: Date.now(), data: JSON.parse(JSON.stringify(data)), flush: !!flush});
            if (config.failSetData) return Promise.reject(new Error('stand-in: setData refused'));
            win.localStorage.setItem(DATA_KEY, JSON.stringify(data));
            return Promise.resolve();
        },
    };

    // ---- Leaderboards -----------------------------------------------------------------------
    // Made-up players, their pictures drawn here (a circle and a letter), the player's own
    // best score kept with their data.
    const SCORE_KEY = 'standin-sdk:leaderboard';
    const BOARD = [['Ada', 212, '#d8452f'], ['Berk', 160, '#2f7fd8'], ['Zoya', 131, '#3fa34d'],
                   ['Mert', 99, '#c9a227'], ['', 64, '#8a5ad0'], ['Lena', 40, '#d0702f'],
                   ['Kaan', 22, '#2fa8a8']];
    const pictures = {};
    function picture(name, colour) {
        if (pictures[name]) return pictures[name];
        const c = doc.createElement('canvas');
        c.width = c.height = 64;
        const g = c.getContext('2d');
        g.fillStyle = colour;
        g.beginPath();
        g.arc(32, 32, 30, 0, Math.PI * 2);
        g.fill();
        g.fillStyle = '#fff';
        g.font = 'bold 34px sans-serif';
        g.textAlign = 'center';
        g.textBaseline = 'middle';
        g.fillText((name || '?').slice(0, 1), 32, 34);
        pictures[name] = c.toDataURL('image/png');
        return pictures[name];
    }
    function boardPlayer(name, colour) {
        return {publicName: name, getAvatarSrc: function () { return picture(name, colour); }};
    }
    function myScore() {
        const v = parseInt(win.localStorage.getItem(SCORE_KEY), 10);
        return v >= 0 ? v : null;
    }
    function boardFails() {
        const codes = {no_board: 'LEADERBOARD_NOT_FOUND (404)', busy: 'TOO_MANY_REQUESTS (429)',
                       offline: 'network error: offline'};
        return config.boardError ? Promise.reject(new Error(codes[config.boardError] ||
                                                            config.boardError)) : null;
    }
    const leaderboards = {
        getEntries: function (name, options) {
            record('leaderboards.getEntries', {name: name, options: options});
            const fail = boardFails();
            if (fail) return fail;
            const rows = BOARD.map(function (b) { return [b[0], b[1], b[2]]; });
            const mine = myScore();
            if (!config.guest && mine !== null) rows.push(['Standin Player', mine, '#444']);
            rows.sort(function (a, b) { return b[1] - a[1]; });
            const top = (options && options.quantityTop) || 20;
            return Promise.resolve({
                entries: rows.slice(0, top).map(function (r, i) {
                    return {rank: i + 1, score: r[1], player: boardPlayer(r[0], r[2])};
                }),
            });
        },
        getPlayerEntry: function (name) {
            record('leaderboards.getPlayerEntry', {name: name});
            const fail = boardFails();
            if (fail) return fail;
            const mine = myScore();
            if (config.guest) return Promise.reject(new Error('NO_AUTH: not signed in'));
            if (mine === null) return Promise.reject({code: 'LEADERBOARD_PLAYER_NOT_PRESENT'});
            const rank = 1 + BOARD.filter(function (b) { return b[1] > mine; }).length;
            return Promise.resolve({rank: rank, score: mine,
                                    player: boardPlayer('Standin Player', '#444')});
        },
        setScore: function (name, score) {
            record('leaderboards.setScore', {name: name, score: score});
            calls.scores.push({at: Date.now(), score: score});
            if (config.guest) return Promise.reject(new Error('NO_AUTH: not signed in'));
            win.localStorage.setItem(SCORE_KEY, String(score));
            return Promise.resolve();
        },
    };

    // ---- The SDK ----------------------------------------------------------------------------
    const ysdk = {
        environment: {
            app: {id: 'standin'},
            i18n: {
                get lang() { return config.lang; },
                tld: 'com',
            },
            payload: null,
        },
        deviceInfo: {type: 'desktop'},
        features: {
            LoadingAPI: {
                ready: function () {
                    calls.ready++;
                    record('LoadingAPI.ready');
                },
            },
            GameplayAPI: {
                start: function () {
                    calls.gameplayStart++;
                    going = true;
                    record('GameplayAPI.start', {by: 'game'});
                },
                stop: function () {
                    calls.gameplayStop++;
                    going = false;
                    record('GameplayAPI.stop', {by: 'game'});
                },
            },
        },
        on: function (event, fn) {
            (listeners[event] = listeners[event] || []).push(fn);
        },
        off: function (event, fn) {
            listeners[event] = (listeners[event] || []).filter(function (f) { return f !== fn; });
        },
        getPlayer: function () {
            record('getPlayer');
            return Promise.resolve(player);
        },
        leaderboards: leaderboards,
        auth: {
            openAuthDialog: function () {
                record('auth.openAuthDialog', {outcome: config.signIn});
                return new Promise(function (resolve, reject) {
                    showOverlay('Sign in', 'Close', function () {
                        if (config.signIn === 'accept') {
                            config.guest = false;
                            resolve();
                        } else {
                            reject(new Error('the player closed the dialog'));
                        }
                    });
                });
            },
        },
        adv: {
            showFullscreenAdv: function (options) {
                const cb = (options && options.callbacks) || {};
                const outcome = config.nextInterstitial;
                calls.ads.push('interstitial:' + outcome);
                record('showFullscreenAdv', {outcome: outcome});
                soon(function () {
                    if (outcome === 'error') {
                        if (cb.onError) cb.onError(new Error('stand-in: no ad'));
                        if (cb.onClose) cb.onClose(false);
                        return;
                    }
                    if (cb.onOpen) cb.onOpen();
                    showOverlay('Advertisement', 'Close', function () {
                        if (cb.onClose) cb.onClose(true);
                    });
                });
            },
            showRewardedVideo: function (options) {
                const cb = (options && options.callbacks) || {};
                const outcome = config.nextRewarded;
                calls.ads.push('rewarded:' + outcome);
                record('showRewardedVideo', {outcome: outcome});
                soon(function () {
                    if (outcome === 'error') {
                        if (cb.onError) cb.onError(new Error('stand-in: no video'));
                        return;
                    }
                    if (cb.onOpen) cb.onOpen();
                    showOverlay('Rewarded video', 'Close', function () {
                        if (outcome === 'rewarded' && cb.onRewarded) cb.onRewarded();
                        if (cb.onClose) cb.onClose();
                    });
                });
            },
        },
        feedback: {
            canReview: function () {
                record('canReview');
                return Promise.resolve(config.canReview
                    ? {value: true}
                    : {value: false, reason: 'NO_AUTH'});
            },
            requestReview: function () {
                record('requestReview');
                return new Promise(function (resolve) {
                    showOverlay('Rate the game', 'Close', function () {
                        resolve({feedbackSent: false});
                    });
                });
            },
        },
    };

    win.YaGames = {
        init: function () {
            record('init');
            return Promise.resolve(ysdk);
        },
    };
})(window);
