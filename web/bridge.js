// The page's side of the game: it carries the game's requests to the portal's SDK and the SDK's
// answers back to the game, and keeps the portal's rules (pause, sound, saves, loading).
//
// createPageBridge() holds the logic and touches nothing global; startPage() wires it to the
// browser. In node (tests) only the logic is exported.
(function (root, factory) {
    'use strict';
    if (typeof module === 'object' && module.exports) {
        module.exports = factory(require('./page-leaderboards.js'));
        return;
    }
    const api = factory(root.VornPageLeaderboards);
    root.VornBridge = api;
    api.startPage(root);
})(typeof self !== 'undefined' ? self : this, function (pageLeaderboards) {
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
        // Waits before each new try of a portal SDK script that did not load; after the last
        // the page says that the portal cannot be reached.
        sdkScriptRetryMs: [1000, 2000, 4000],
        // The stand-in SDK may serve (development, tests); otherwise only a loopback address
        // takes it. The portal never does: there a missing SDK is an error the player sees.
        standin: false,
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
    //   metrica(counterId): the ym function with that counter's tag loading, or null
    //   onGameShown(): the game scene is on screen (drop the loading indicator)
    //   setLanguage(code): the game's language ("ru", "en", "tr"), for the page's own texts
    //   portalLanguage(code): the portal's language, for them until the game says its own
    //   showMessage(key): the game cannot run here (page-messages.js names the keys)
    //   online(): false when the browser knows it is offline
    //   loadAvatar(url): a promise of a player's picture as {width, height, base64 RGBA}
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
        let gameFailed = false;   // the game said it cannot run here: nothing is ever ready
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
            const gameplay = !!ysdk && gameReady && !gameFailed && !paused;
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
            if (lang && env.portalLanguage) env.portalLanguage(lang);
            send('YG_Sdk', 'HTML_OnSdkInitChecked', '1');
            callSdk('ysdk.on', function () {
                if (typeof sdk.on !== 'function') return;
                // The portal marks the gameplay itself around its own pause: it stops it at
                // game_api_pause and starts it again at game_api_resume only if it was going
                // at the pause. The page marks only what is left to mark after that.
                let goingAtPause = false;
                sdk.on('game_api_pause', function () {
                    if (reasons.has('portal')) return;
                    goingAtPause = gameplayOn;
                    gameplayOn = false;
                    setReason('portal', true);
                });
                sdk.on('game_api_resume', function () {
                    if (!reasons.has('portal')) return;
                    gameplayOn = goingAtPause;
                    setReason('portal', false);
                });
            });
            if (gameReady) reportLoaded();
            applyState();
            loadPlayer(0);
            pendingRequests.splice(0).forEach(function (r) { request(r[0], r[1]); });
        }

        function idOf(p) {
            return callSdk('player.getUniqueID', function () {
                return typeof p.getUniqueID === 'function' ? String(p.getUniqueID()) : '';
            }) || '';
        }

        function loadPlayer(attempt) {
            Promise.resolve()
                .then(function () { return ysdk.getPlayer({scopes: false}); })
                .then(function (p) {
                    player = p;
                    playerId = idOf(p);
                    boardsPlayer = p;
                    leaderboards.playerReady();
                    send('YG_Saves', 'HTML_OnPlayerInitChecked', '1');
                    schedule();
                })
                .catch(function (e) {
                    log('getPlayer failed: ' + e);
                    later(function () { loadPlayer(attempt + 1); }, retryDelay(settings, attempt));
                });
        }

        function reportLoaded() {
            if (loadingReported || !ysdk || gameFailed) return;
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

        // ---- Leaderboards -------------------------------------------------------------------
        // A guest who signs in from the leaderboard becomes their account for the boards. The
        // save moves to the account only when the account holds none (this session's progress
        // goes with it); an account with a save of its own is never written over from here.
        let boardsPlayer = null;

        function playerSignedIn(p) {
            boardsPlayer = p;
            Promise.resolve()
                .then(function () { return p.getData([settings.saveKey]); })
                .then(function (data) {
                    const held = data && typeof data[settings.saveKey] === 'string' &&
                        data[settings.saveKey] !== '';
                    if (held) {
                        log('the signed-in account holds a save of its own; this session ' +
                            'keeps writing to the guest\'s');
                        return;
                    }
                    player = p;
                    playerId = idOf(p);
                    confirmed = '';
                    writeMirror();
                    schedule();
                })
                .catch(function (e) { log('the signed-in account\'s save: ' + e); });
        }

        const leaderboards = pageLeaderboards.createLeaderboards({
            sdk: function () { return ysdk; },
            player: function () { return boardsPlayer; },
            playerSignedIn: playerSignedIn,
            send: send,
            log: log,
            // (wrapped: the browser's own timers must not be called on another object)
            now: function () { return now(); },
            setTimeout: function (fn, ms) { return later(fn, ms); },
            clearTimeout: function (id) { return cancel(id); },
            online: env.online,
            loadAvatar: env.loadAvatar,
            settings: settings,
        });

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

        // A review the portal declines (or cannot be asked about) opened nothing, and is answered
        // with a lone "closed": the game's one-at-a-time queue waits for it, and the game takes
        // no pause for a dialog that never opened.
        function declineReview(why) {
            log('no review: ' + why);
            send('YG_Review', 'HTML_OnReviewClosed', '');
        }

        function requestReview() {
            if (!ysdk || reviewOpen) return;
            Promise.resolve()
                .then(function () { return ysdk.feedback.canReview(); })
                .then(function (answer) {
                    if (reviewOpen) return undefined;
                    if (!answer || !answer.value) {
                        declineReview(answer && answer.reason ? answer.reason : 'declined');
                        return undefined;
                    }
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
                .catch(function (e) { declineReview('canReview failed: ' + e); });
        }

        // ---- Analytics ----------------------------------------------------------------------
        function sendAnalytics(counterId, name, json) {
            const id = Number(settings.metricaCounterId) || parseInt(counterId, 10) || 0;
            if (!id || !name) return;
            const ym = env.metrica ? env.metrica(id) : null;
            if (typeof ym !== 'function') return;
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
                          RequestReview: 1, GetLeaderboard: 1, SetLeaderboardScore: 1,
                          SignIn: 1};

        function request(name, args) {
            args = Array.isArray(args) ? args : [];
            if (name === 'GameReady') {
                if (gameReady || gameFailed) return;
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
            if (name === 'Language') {
                if (env.setLanguage && typeof args[0] === 'string') env.setLanguage(args[0]);
                return;
            }
            if (name === 'NoGraphics') {
                gameFailed = true;
                if (env.showMessage) env.showMessage('noGraphics');
                applyState();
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
                } else if (name === 'GetLeaderboard') {
                    send('YG_Leaderboards', 'HTML_OnLeaderboardFailed', 'failed');
                } else if (name === 'SignIn') {
                    send('YG_Leaderboards', 'HTML_OnSignInDone', '0');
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
            else leaderboards.request(name, args);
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
                    gameFailed: gameFailed,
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
            s.onerror = function () {
                s.remove();
                reject(new Error(src + ' did not load'));
            };
            doc.head.appendChild(s);
        });
    }

    // Development and tests: an address of this machine, or the stand-in asked for.
    function standinAllowed(win, settings, query) {
        if (settings.standin === true || query.get('standin') === '1') return true;
        const host = win.location.hostname;
        return host === 'localhost' || host === '[::1]' || host === '::1' ||
            /^127\.\d+\.\d+\.\d+$/.test(host);
    }

    // The portal serves its SDK at /sdk.js: a script that does not load is tried again a few
    // times. Off the portal the stand-in answers instead; on it, the player is told.
    function loadSdk(win, settings, standin, failed) {
        const tries = [0].concat(settings.sdkScriptRetryMs);
        const attempt = function (n) {
            return new Promise(function (resolve) { win.setTimeout(resolve, tries[n]); })
                .then(function () {
                    // A fresh address each time: a failed answer may be cached.
                    return loadScript(win.document, n === 0 ? '/sdk.js' : '/sdk.js?try=' + n);
                })
                .then(function () {
                    if (!win.YaGames) throw new Error('/sdk.js has no YaGames');
                })
                .catch(function (e) {
                    if (standin) return loadScript(win.document, 'standin-sdk.js');
                    win.console.warn('portal SDK: ' + e);
                    if (n + 1 < tries.length) return attempt(n + 1);
                    failed();
                    throw e;
                });
        };
        return attempt(0).then(function () { return win.YaGames; });
    }

    function initSdk(win, bridge, settings, attempt, sdkScript) {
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

    // One game at a time in this browser: a second tab of the same game would write its own
    // progress over the first one's. The tab that holds the lock plays; another one says so
    // and starts only once the lock is free (the other tab closed).
    function holdGameLock(win, onHeld, onBusy) {
        const locks = win.navigator && win.navigator.locks;
        if (!locks || typeof locks.request !== 'function') {
            onHeld();
            return;
        }
        const name = 'portal-horde:game';
        const hold = function () {
            onHeld();
            return new Promise(function () {});  // held for the page's life
        };
        locks.request(name, {ifAvailable: true}, function (lock) {
            if (lock) return hold();
            onBusy();
            locks.request(name, hold);
            return undefined;
        }).catch(function (e) {
            win.console.warn('page: the game lock failed: ' + e);
            onHeld();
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

    // The Metrica tag, loaded with the first counter that is named (the page's setting, or the
    // counter of the game's first event); each counter is started once. Calls made before the
    // tag has loaded wait in its queue.
    function metricaFor(win) {
        const started = new Set();
        return function (counterId) {
            if (!counterId) return null;
            if (typeof win.ym !== 'function') {
                const ym = function () { (ym.a = ym.a || []).push(arguments); };
                ym.l = Date.now();
                win.ym = ym;
                const s = win.document.createElement('script');
                s.async = true;
                s.src = 'https://mc.yandex.ru/metrika/tag.js';
                win.document.head.appendChild(s);
            }
            if (!started.has(counterId)) {
                started.add(counterId);
                win.ym(counterId, 'init',
                       {clickmap: false, trackLinks: false, accurateTrackBounce: false});
            }
            return win.ym;
        };
    }

    function startPage(win) {
        const doc = win.document;
        const query = new URLSearchParams(win.location.search);
        const settings = Object.assign({}, DEFAULTS, win.VornPageSettings || {});
        const portal = query.get('portal') !== '0';
        const audio = gateAudio(win);
        const metrica = metricaFor(win);
        const messages = win.VornPageMessages
            ? win.VornPageMessages.createMessages(doc)
            : {show: function () {}, hide: function () {}, language: function () {}};
        // The page's own words follow the game's language once the game has said it, the
        // portal's or the browser's until then.
        let gameLanguage = false;
        const setLanguage = function (code, fromGame) {
            if (gameLanguage && !fromGame) return;
            gameLanguage = gameLanguage || fromGame;
            const lang = win.VornPageMessages ? win.VornPageMessages.languageOf(code) : 'en';
            doc.documentElement.lang = lang;
            messages.language(lang);
        };
        setLanguage(win.navigator.language || 'en', false);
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
            metrica: metrica,
            onGameShown: function () { doc.documentElement.classList.add('game-shown'); },
            setLanguage: function (code) { setLanguage(code, true); },
            portalLanguage: function (code) { setLanguage(code, false); },
            showMessage: function (key) { messages.show(key); },
            online: function () { return win.navigator.onLine !== false; },
            loadAvatar: pageLeaderboards ? pageLeaderboards.avatarLoader(win, 64) : null,
            log: function (text) { win.console.warn('page: ' + text); },
        });

        win.VornPage = {
            portal: portal,
            // The bot plays (?autoplay=1) only on a page off the portal or a developer's own.
            autoplay: query.get('autoplay') === '1' && (!portal || standinAllowed(win, settings, query)),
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
                s.message = messages.shown ? messages.shown() : null;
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

        metrica(Number(settings.metricaCounterId) || 0);
        if (portal) {
            const standin = standinAllowed(win, settings, query);
            const sdkScript = loadSdk(win, settings, standin, function () {
                messages.show('noPortal', function () { win.location.reload(); });
            });
            initSdk(win, bridge, settings, 0, sdkScript);
        }
        // The game itself, once no other tab of it plays.
        holdGameLock(win, function () {
            if (messages.shown && messages.shown() === 'otherTab') messages.hide();
            const game = doc.createElement('script');
            game.src = settings.gameScript || 'portal-horde.js';
            game.async = true;
            doc.body.appendChild(game);
        }, function () {
            messages.show('otherTab');
        });
        return bridge;
    }

    return {createPageBridge: createPageBridge, startPage: startPage, DEFAULTS: DEFAULTS};
});
