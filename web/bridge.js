// The page's side of the game: it carries the game's requests to the portal's SDK and the SDK's
// answers back to the game, and keeps the portal's rules (pause, sound, saves, loading).
//
// createPageBridge() holds the logic and touches nothing global; startPage() wires it to the
// browser. In node (tests) only the logic is exported.
(function (root, factory) {
    'use strict';
    const api = factory();
    if (typeof module === 'object' && module.exports) module.exports = api;
    else {
        root.VornBridge = api;
        api.startPage(root);
    }
})(typeof self !== 'undefined' ? self : this, function () {
    'use strict';

    const DEFAULTS = {
        // The Metrica counter that receives the game's analytics events; 0 means the counter id
        // the game sends.
        metricaCounterId: 0,
        // The portal asks for at most one player-data write per this many milliseconds.
        saveIntervalMs: 5000,
        // The portal keeps at most this much player data.
        saveLimitBytes: 200 * 1024,
        // The player-data key that holds the game's save text.
        saveKey: 'saves',
        // Back-off for SDK calls that failed and must succeed (init, player, reading the save).
        retryMs: [500, 1000, 2000, 5000],
    };

    const PAUSE_REASONS = ['hidden', 'blur', 'portal', 'ad', 'review'];

    function byteLength(text) {
        if (typeof TextEncoder !== 'undefined') return new TextEncoder().encode(text).length;
        return unescape(encodeURIComponent(text)).length;
    }

    function retryDelay(settings, attempt) {
        const steps = settings.retryMs;
        return steps[Math.min(attempt, steps.length - 1)];
    }

    // env: {
    //   portal: bool,
    //   settings: partial DEFAULTS,
    //   deliver(object, handler, argument)   a message to the game (called once it runs)
    //   setGamePaused(bool)                  vorn_page_set_paused
    //   setSoundOn(bool)                     lets the page's audio run or holds it
    //   now(), setTimeout(fn, ms), clearTimeout(id)
    //   storage: a localStorage-like store, or null
    //   metrica(): the ym function, or null
    //   onGameShown(): the game scene is on screen (drop the loading indicator)
    //   log(text): diagnostics (never shown on screen)
    // }
    function createPageBridge(env) {
        const settings = Object.assign({}, DEFAULTS, env.settings || {});
        const log = env.log || function () {};
        const now = env.now || Date.now;
        const later = env.setTimeout || setTimeout;
        const cancel = env.clearTimeout || clearTimeout;

        // ---- Messages to the game: held until the game runs ----------------------------------
        let gameRunning = false;
        const held = [];

        function send(object, handler, argument) {
            const message = [object, handler, argument === undefined ? '' : String(argument)];
            if (!gameRunning) {
                held.push(message);
                return;
            }
            try {
                env.deliver(message[0], message[1], message[2]);
            } catch (e) {
                log('delivering ' + object + '.' + handler + ' failed: ' + e);
            }
        }

        // ---- Pause, gameplay and sound ------------------------------------------------------
        const reasons = new Set();
        let openAds = 0;
        let gamePaused = false;
        let gameReady = false;
        let loadingReported = false;
        let gameplayOn = false;
        let gestured = false;
        let soundOn = false;
        let ysdk = null;

        function applyState() {
            const paused = reasons.size > 0;
            if (gameRunning && paused !== gamePaused) {
                gamePaused = paused;
                try {
                    env.setGamePaused(paused);
                } catch (e) {
                    log('pausing the game failed: ' + e);
                }
            }
            const sound = gestured && !paused;
            if (sound !== soundOn) {
                soundOn = sound;
                if (env.setSoundOn) env.setSoundOn(sound);
            }
            const gameplay = !!ysdk && gameReady && !paused;
            if (gameplay !== gameplayOn) {
                gameplayOn = gameplay;
                callSdk(gameplay ? 'GameplayAPI.start' : 'GameplayAPI.stop', function () {
                    const api = ysdk.features && ysdk.features.GameplayAPI;
                    if (api) gameplay ? api.start() : api.stop();
                });
            }
        }

        function setReason(reason, on) {
            if (PAUSE_REASONS.indexOf(reason) < 0) throw new Error('unknown pause reason ' + reason);
            if (on) reasons.add(reason);
            else reasons.delete(reason);
            applyState();
        }

        function callSdk(what, fn) {
            try {
                return fn();
            } catch (e) {
                log(what + ' failed: ' + e);
                return undefined;
            }
        }

        // ---- The SDK and the player ---------------------------------------------------------
        let player = null;
        let playerId = '';
        const pendingRequests = [];  // requests that need the SDK, kept until it is ready

        function attachSdk(sdk) {
            if (ysdk) return;  // the SDK reports ready once
            ysdk = sdk;
            let lang = '';
            callSdk('environment.i18n.lang', function () {
                const i18n = sdk.environment && sdk.environment.i18n;
                if (i18n && typeof i18n.lang === 'string') lang = i18n.lang;
            });
            // The language must be in place before the flag turns true.
            send('YG_Sdk', 'HTML_OnLanguageReceived', lang);
            send('YG_Sdk', 'HTML_OnSdkInitChecked', '1');
            callSdk('ysdk.on', function () {
                if (typeof sdk.on !== 'function') return;
                sdk.on('game_api_pause', function () { setReason('portal', true); });
                sdk.on('game_api_resume', function () { setReason('portal', false); });
            });
            if (gameReady) reportLoaded();
            applyState();
            loadPlayer(0);
            pendingRequests.splice(0).forEach(function (r) { request(r[0], r[1]); });
        }

        function loadPlayer(attempt) {
            Promise.resolve()
                .then(function () { return ysdk.getPlayer({scopes: false}); })
                .then(function (p) {
                    player = p;
                    playerId = callSdk('player.getUniqueID', function () {
                        return typeof p.getUniqueID === 'function' ? String(p.getUniqueID()) : '';
                    }) || '';
                    send('YG_Saves', 'HTML_OnPlayerInitChecked', '1');
                    schedule();
                })
                .catch(function (e) {
                    log('getPlayer failed: ' + e);
                    later(function () { loadPlayer(attempt + 1); }, retryDelay(settings, attempt));
                });
        }

        function reportLoaded() {
            if (loadingReported || !ysdk) return;
            loadingReported = true;
            callSdk('LoadingAPI.ready', function () {
                const api = ysdk.features && ysdk.features.LoadingAPI;
                if (api) api.ready();
            });
        }

        // ---- Saves --------------------------------------------------------------------------
        // The game hands the page its save text often; the portal takes a write every few
        // seconds. The page accepts each text at once, writes the latest one when the interval
        // allows, and writes at once when the tab hides or the page goes away. Until the portal
        // confirms a write, the text also sits in local storage, so a reload that beats the
        // write loses nothing.
        let saveRead = false;     // the player's save was read, so writing cannot overwrite it
        let latest = null;        // the newest text the game handed over
        let confirmed = null;     // the text the portal is known to hold
        let writing = null;       // the text of the write under way
        let writeSeq = 0;
        let confirmedSeq = 0;
        let lastWriteAt = -Infinity;
        let lastWriteFailed = false;
        let timer = null;

        function mirrorKey() {
            return 'portal-horde-page:unsent-save:' + playerId;
        }

        function readMirror() {
            if (!env.storage) return null;
            try {
                const value = JSON.parse(env.storage.getItem(mirrorKey()) || 'null');
                if (value && typeof value.base === 'string' && typeof value.text === 'string')
                    return value;
            } catch (e) {
                log('unsent save unreadable: ' + e);
            }
            return null;
        }

        function writeMirror() {
            if (!env.storage) return;
            try {
                if (latest === null || latest === confirmed) env.storage.removeItem(mirrorKey());
                else
                    env.storage.setItem(mirrorKey(),
                                        JSON.stringify({base: confirmed || '', text: latest}));
            } catch (e) {
                log('keeping the unsent save failed: ' + e);
            }
        }

        function requestSaves(attempt) {
            if (!player) {
                // Asked before the player is known: answer once it is.
                later(function () { requestSaves(attempt); }, retryDelay(settings, 0));
                return;
            }
            Promise.resolve()
                .then(function () { return player.getData([settings.saveKey]); })
                .then(function (data) {
                    const stored = data && typeof data[settings.saveKey] === 'string'
                        ? data[settings.saveKey] : '';
                    if (!saveRead) {
                        saveRead = true;
                        confirmed = stored;
                        const mirror = readMirror();
                        // A text this page never got confirmed, written on top of what the
                        // portal still holds: it is the newer one.
                        if (mirror && mirror.base === stored && mirror.text !== stored) {
                            latest = mirror.text;
                        } else {
                            latest = stored;
                        }
                        writeMirror();
                        schedule();
                    }
                    // The newest text this page holds for the player (what the portal holds,
                    // or a later one still on its way there).
                    send('YG_Saves', 'HTML_OnSavesReceived', latest);
                })
                .catch(function (e) {
                    // Answering with an empty save would let the game overwrite the player's
                    // progress with a fresh one: keep asking instead.
                    log('reading the save failed: ' + e);
                    later(function () { requestSaves(attempt + 1); }, retryDelay(settings, attempt));
                });
        }

        function sendSaves(text) {
            text = typeof text === 'string' ? text : String(text === undefined ? '' : text);
            // Before the player's save was read, a text cannot be the player's progress (the
            // game has not loaded it yet): writing it could replace that progress.
            if (!player || !saveRead || byteLength(text) > settings.saveLimitBytes) {
                send('YG_Saves', 'HTML_OnSavesSent', '0');
                return;
            }
            if (text !== latest) {
                latest = text;
                writeMirror();
                schedule();
            }
            // Accepted: the page holds the text and writes it. A portal that refused the last
            // write makes the answer a failure until a write goes through again.
            send('YG_Saves', 'HTML_OnSavesSent', lastWriteFailed ? '0' : '1');
        }

        function needsWrite() {
            return saveRead && player && latest !== null && latest !== confirmed && latest !== writing;
        }

        function schedule() {
            if (timer !== null || !needsWrite() || writing !== null) return;
            const wait = Math.max(0, lastWriteAt + settings.saveIntervalMs - now());
            timer = later(function () {
                timer = null;
                flushSaves(false);
            }, wait);
        }

        function flushSaves(force) {
            if (!needsWrite()) return;
            if (!force && (writing !== null || now() < lastWriteAt + settings.saveIntervalMs)) {
                schedule();
                return;
            }
            if (timer !== null) {
                cancel(timer);
                timer = null;
            }
            const text = latest;
            const seq = ++writeSeq;
            writing = text;
            lastWriteAt = now();
            const data = {};
            data[settings.saveKey] = text;
            Promise.resolve()
                .then(function () { return player.setData(data, true); })
                .then(function () {
                    if (seq > confirmedSeq) {
                        confirmedSeq = seq;
                        confirmed = text;
                    }
                    lastWriteFailed = false;
                }, function (e) {
                    log('writing the save failed: ' + e);
                    lastWriteFailed = true;
                })
                .then(function () {
                    if (writing === text) writing = null;
                    writeMirror();
                    schedule();
                });
        }

        // ---- Ads ----------------------------------------------------------------------------
        function adOpened() {
            openAds++;
            setReason('ad', true);
        }

        function adEnded() {
            openAds = Math.max(0, openAds - 1);
            if (openAds === 0) setReason('ad', false);
        }

        // Each ad ends with exactly one "Closed", whatever the SDK calls and in whatever order.
        function runAd(kind, handler, show) {
            let closed = false;
            let opened = false;
            const report = function (action) {
                if (!closed) send('YG_Ads', handler, action);
            };
            const close = function () {
                if (closed) return;
                report('Closed');
                closed = true;
                adEnded();
            };
            const fail = function (e) {
                if (closed) return;
                log(kind + ' failed: ' + e);
                report('Failed');
                close();
            };
            adOpened();
            if (!ysdk) {
                fail('no portal');
                return;
            }
            try {
                show({
                    onOpen: function () {
                        if (opened || closed) return;
                        opened = true;
                        report('Opened');
                    },
                    onRewarded: function () { report('Rewarded'); },
                    onClose: close,
                    onError: fail,
                    onOffline: function () { fail('offline'); },
                });
            } catch (e) {
                fail(e);
            }
        }

        function showInterstitial() {
            runAd('interstitial', 'HTML_OnInterstitialAction', function (cb) {
                ysdk.adv.showFullscreenAdv({callbacks: {
                    onOpen: cb.onOpen, onClose: cb.onClose, onError: cb.onError,
                    onOffline: cb.onOffline,
                }});
            });
        }

        function showRewarded() {
            let rewarded = false;
            runAd('rewarded', 'HTML_OnRewardedAction', function (cb) {
                ysdk.adv.showRewardedVideo({callbacks: {
                    onOpen: cb.onOpen,
                    onRewarded: function () {
                        if (rewarded) return;
                        rewarded = true;
                        cb.onRewarded();
                    },
                    onClose: cb.onClose, onError: cb.onError,
                }});
            });
        }

        // ---- Review -------------------------------------------------------------------------
        let reviewOpen = false;

        function requestReview() {
            if (!ysdk || reviewOpen) return;
            Promise.resolve()
                .then(function () { return ysdk.feedback.canReview(); })
                .then(function (answer) {
                    // Nothing opens when the portal says no, so nothing is reported: a lone
                    // "closed" would release a pause the game never took for it.
                    if (!answer || !answer.value || reviewOpen) return undefined;
                    reviewOpen = true;
                    setReason('review', true);
                    send('YG_Review', 'HTML_OnReviewOpened', '');
                    return Promise.resolve()
                        .then(function () { return ysdk.feedback.requestReview(); })
                        .catch(function (e) { log('requestReview failed: ' + e); })
                        .then(function () {
                            reviewOpen = false;
                            setReason('review', false);
                            send('YG_Review', 'HTML_OnReviewClosed', '');
                        });
                })
                .catch(function (e) { log('canReview failed: ' + e); });
        }

        // ---- Analytics ----------------------------------------------------------------------
        function sendAnalytics(counterId, name, json) {
            const id = Number(settings.metricaCounterId) || parseInt(counterId, 10) || 0;
            const ym = env.metrica ? env.metrica() : null;
            if (!id || typeof ym !== 'function' || !name) return;
            let params;
            try {
                params = json ? JSON.parse(json) : undefined;
            } catch (e) {
                log('analytics parameters are not JSON: ' + e);
            }
            callSdk('ym', function () { ym(id, 'reachGoal', String(name), params); });
        }

        // ---- The game's requests ------------------------------------------------------------
        const needsSdk = {ShowInterstitial: 1, ShowRewarded: 1, RequestSaves: 1, SendSaves: 1,
                          RequestReview: 1};

        function request(name, args) {
            args = Array.isArray(args) ? args : [];
            if (name === 'GameReady') {
                if (gameReady) return;
                gameReady = true;
                if (env.onGameShown) env.onGameShown();
                reportLoaded();
                applyState();
                return;
            }
            if (name === 'SendAnalyticsEvent') {
                sendAnalytics(args[0], args[1], args[2]);
                return;
            }
            if (!needsSdk[name]) {
                log('unknown request ' + name);
                return;
            }
            if (!env.portal) {
                // Without a portal nothing can show an ad or keep a save; answer so that no
                // caller waits forever.
                if (name === 'ShowInterstitial') {
                    send('YG_Ads', 'HTML_OnInterstitialAction', 'Failed');
                    send('YG_Ads', 'HTML_OnInterstitialAction', 'Closed');
                } else if (name === 'ShowRewarded') {
                    send('YG_Ads', 'HTML_OnRewardedAction', 'Failed');
                    send('YG_Ads', 'HTML_OnRewardedAction', 'Closed');
                } else if (name === 'SendSaves') {
                    send('YG_Saves', 'HTML_OnSavesSent', '0');
                }
                return;
            }
            if (!ysdk && name !== 'SendSaves') {
                pendingRequests.push([name, args]);
                return;
            }
            if (name === 'ShowInterstitial') showInterstitial();
            else if (name === 'ShowRewarded') showRewarded();
            else if (name === 'RequestSaves') requestSaves(0);
            else if (name === 'SendSaves') sendSaves(args[0]);
            else if (name === 'RequestReview') requestReview();
        }

        return {
            request: request,
            // The game's runtime is up: deliver what was held and bring it to the page's state.
            gameStarted: function () {
                if (gameRunning) return;
                gameRunning = true;
                held.splice(0).forEach(function (m) { send(m[0], m[1], m[2]); });
                applyState();
            },
            attachSdk: attachSdk,
            setReason: setReason,
            gesture: function () {
                if (gestured) return;
                gestured = true;
                applyState();
            },
            // The tab hides or the page goes away: the latest save goes out now.
            flushSaves: function () { flushSaves(true); },
            state: function () {
                return {
                    reasons: Array.from(reasons).sort(),
                    gamePaused: gamePaused,
                    gameplay: gameplayOn,
                    sound: soundOn,
                    gameReady: gameReady,
                    sdk: !!ysdk,
                    player: !!player,
                    latestSave: latest,
                    confirmedSave: confirmed,
                    writing: writing !== null,
                    lastWriteFailed: lastWriteFailed,
                };
            },
        };
    }

    // ---- The browser ------------------------------------------------------------------------

    // Every audio context the page makes (the game's included) runs only while sound is on.
    function gateAudio(win) {
        const contexts = [];
        let on = false;
        const enforce = function (ctx) {
            if (ctx.state === 'closed') return;
            if (on && ctx.state === 'suspended') ctx.resume().catch(function () {});
            else if (!on && ctx.state === 'running') ctx.suspend().catch(function () {});
        };
        ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
            const Native = win[name];
            if (typeof Native !== 'function') return;
            const Gated = class extends Native {
                constructor(options) {
                    super(options);
                    contexts.push(this);
                    this.addEventListener('statechange', () => enforce(this));
                    enforce(this);
                }
            };
            win[name] = Gated;
        });
        return {
            set: function (value) {
                on = value;
                contexts.forEach(enforce);
            },
            states: function () { return contexts.map(function (c) { return c.state; }); },
        };
    }

    function loadScript(doc, src) {
        return new Promise(function (resolve, reject) {
            const s = doc.createElement('script');
            s.src = src;
            s.onload = function () { resolve(); };
            s.onerror = function () { reject(new Error(src + ' did not load')); };
            doc.head.appendChild(s);
        });
    }

    // The portal serves its SDK at /sdk.js; outside the portal the stand-in answers instead.
    function loadSdk(win) {
        return loadScript(win.document, '/sdk.js')
            .then(function () {
                if (!win.YaGames) throw new Error('/sdk.js has no YaGames');
            })
            .catch(function () {
                return loadScript(win.document, 'standin-sdk.js');
            })
            .then(function () { return win.YaGames; });
    }

    function initSdk(win, bridge, settings, attempt, sdkScript) {
        sdkScript = sdkScript || loadSdk(win);
        sdkScript
            .then(function (YaGames) { return YaGames.init(); })
            .then(function (sdk) { bridge.attachSdk(sdk); })
            .catch(function (e) {
                win.console.warn('portal SDK init failed: ' + e);
                win.setTimeout(function () {
                    initSdk(win, bridge, settings, attempt + 1, sdkScript);
                }, retryDelay(settings, attempt));
            });
    }

    function blockBrowserGestures(win) {
        const doc = win.document;
        const stop = function (e) { e.preventDefault(); };
        doc.addEventListener('contextmenu', stop);
        doc.addEventListener('selectstart', stop);
        doc.addEventListener('dragstart', stop);
        doc.addEventListener('dblclick', stop);
        doc.addEventListener('gesturestart', stop);  // pinch zoom where touch events don't say
        doc.addEventListener('touchmove', stop, {passive: false});
        doc.addEventListener('touchstart', function (e) {
            if (e.touches.length > 1) e.preventDefault();
        }, {passive: false});
        win.addEventListener('wheel', function (e) {
            if (e.ctrlKey) e.preventDefault();  // pinch on a touchpad
        }, {passive: false});
        win.addEventListener('keydown', function (e) {
            if ((e.ctrlKey || e.metaKey) && ['+', '-', '=', '0'].indexOf(e.key) >= 0)
                e.preventDefault();
        });
    }

    // The Metrica tag for the page's counter; calls made before it loads wait in its queue.
    function loadMetrica(win, counterId) {
        if (!counterId || typeof win.ym === 'function') return;
        const ym = function () { (ym.a = ym.a || []).push(arguments); };
        ym.l = Date.now();
        win.ym = ym;
        const s = win.document.createElement('script');
        s.async = true;
        s.src = 'https://mc.yandex.ru/metrika/tag.js';
        win.document.head.appendChild(s);
        ym(counterId, 'init', {clickmap: false, trackLinks: false, accurateTrackBounce: false});
    }

    function startPage(win) {
        const doc = win.document;
        const query = new URLSearchParams(win.location.search);
        const settings = Object.assign({}, DEFAULTS, win.VornPageSettings || {});
        const portal = query.get('portal') !== '0';
        const audio = gateAudio(win);
        let Module = win.Module || {};
        win.Module = Module;

        const bridge = createPageBridge({
            portal: portal,
            settings: settings,
            deliver: function (object, handler, argument) {
                Module.ccall('vorn_page_receive', 'number', ['string', 'string', 'string'],
                             [object, handler, argument]);
            },
            setGamePaused: function (paused) {
                Module.ccall('vorn_page_set_paused', null, ['number'], [paused ? 1 : 0]);
            },
            setSoundOn: audio.set,
            storage: (function () {
                try {
                    return win.localStorage;
                } catch (e) {
                    return null;
                }
            })(),
            metrica: function () { return typeof win.ym === 'function' ? win.ym : null; },
            onGameShown: function () { doc.documentElement.classList.add('game-shown'); },
            log: function (text) { win.console.warn('page: ' + text); },
        });

        win.VornPage = {
            portal: portal,
            request: function (name, args) {
                try {
                    bridge.request(name, args);
                } catch (e) {
                    win.console.warn('page: request ' + name + ' failed: ' + e);
                }
            },
            // Read-only view for tests and the developer console.
            state: function () {
                const s = bridge.state();
                s.audio = audio.states();
                return s;
            },
        };

        Module.canvas = Module.canvas || doc.getElementById('canvas');
        Module.print = Module.print || function (text) { win.console.log(text); };
        Module.printErr = Module.printErr || function (text) { win.console.error(text); };
        const initialized = Module.onRuntimeInitialized;
        Module.onRuntimeInitialized = function () {
            if (initialized) initialized();
            bridge.gameStarted();
        };
        Module.setStatus = function () {};  // the loading indicator says enough

        blockBrowserGestures(win);
        ['pointerdown', 'keydown', 'touchend'].forEach(function (type) {
            win.addEventListener(type, function () {
                bridge.gesture();
                bridge.setReason('blur', false);  // a gesture means the page has the player
            }, true);
        });
        win.addEventListener('blur', function () { bridge.setReason('blur', true); });
        win.addEventListener('focus', function () { bridge.setReason('blur', false); });
        const onVisibility = function () {
            const hidden = doc.visibilityState === 'hidden';
            // Pausing first lets the game hand over its latest save before it goes out.
            bridge.setReason('hidden', hidden);
            if (hidden) bridge.flushSaves();
        };
        doc.addEventListener('visibilitychange', onVisibility);
        // (pagehide rather than unload or beforeunload, which keep the page out of the
        // browser's back-forward cache)
        win.addEventListener('pagehide', function () { bridge.flushSaves(); });
        if (doc.visibilityState === 'hidden') onVisibility();

        loadMetrica(win, Number(settings.metricaCounterId) || 0);
        if (portal) initSdk(win, bridge, settings, 0);
        return bridge;
    }

    return {createPageBridge: createPageBridge, startPage: startPage, DEFAULTS: DEFAULTS};
});
