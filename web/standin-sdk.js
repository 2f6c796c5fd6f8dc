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
//
// or the same through the address: ?standin_lang=tr&standin_interstitial=error&
// standin_rewarded=closed. window.__standin.calls records what the page asked for, in order.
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
    }, win.__standin || {});
    const calls = {log: [], ready: 0, gameplayStart: 0, gameplayStop: 0, setData: [], ads: []};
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
        getMode: function () { return 'lite'; },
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
