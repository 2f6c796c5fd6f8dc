// The portal's own leaderboards for the game (bridge.js routes the game's requests here): a
// read of a board and the player's place on it, score writes within the portal's limits, a
// guest's sign-in, and the players' pictures. Logic only; the page hands in the SDK and the
// browser's parts. In node (tests) it is a module.
(function (root) {
    'use strict';

    const OBJECT = 'YG_Leaderboards';

    // The page's error codes, as the game reads them: what the player is told differs.
    function errorCode(e, online) {
        const text = String((e && (e.code || e.message || e.name)) || e || '');
        if (/LEADERBOARD_PLAYER_NOT_PRESENT/i.test(text)) return 'not_present';
        if (/\b404\b|not[ _]?found/i.test(text)) return 'no_board';
        if (/\b429\b|too[ _]?many/i.test(text)) return 'busy';
        if (/auth|NO_AUTH|sign/i.test(text)) return 'sign_in';
        if (online === false || /network|offline|failed to fetch|timeout/i.test(text)) return 'offline';
        return 'failed';
    }

    // A board entry of the SDK as the game takes it; an address with no spaces (the game's
    // message is split at them).
    function entryOf(e) {
        const player = (e && e.player) || {};
        let avatar = '';
        try {
            if (typeof player.getAvatarSrc === 'function') avatar = String(player.getAvatarSrc('medium') || '');
        } catch (err) {
            avatar = '';
        }
        return {
            rank: Number(e && e.rank) || 0,
            score: Number(e && e.score) || 0,
            name: typeof player.publicName === 'string' ? player.publicName : '',
            avatar: avatar.replace(/\s/g, '%20'),
        };
    }

    // env: {
    //   sdk(): the SDK or null;  player(): the player object or null
    //   playerSignedIn(player): a guest has signed in (the page then decides about its saves)
    //   send(object, handler, argument);  log(text)
    //   now(), setTimeout(fn, ms), clearTimeout(id)
    //   online(): false when the browser knows it is offline
    //   loadAvatar(url): a promise of {width, height, base64} (RGBA), or null
    //   settings: {leaderboardWriteMs}
    // }
    function createLeaderboards(env) {
        const writeMs = (env.settings && env.settings.leaderboardWriteMs) || 2000;
        const log = env.log || function () {};
        const wanted = {};   // the highest score the game asked to write, by board
        const best = {};     // the best score the portal is known to hold, by board
        let lastWrite = -Infinity;
        let writeTimer = null;
        let writing = false;
        const avatarsAsked = new Set();

        function signedIn() {
            const p = env.player();
            if (!p) return false;
            try {
                if (typeof p.isAuthorized === 'function') return !!p.isAuthorized();
                if (typeof p.getMode === 'function') return p.getMode() !== 'lite';
            } catch (e) {
                log('the player\'s mode: ' + e);
            }
            return false;
        }

        function announce() {
            env.send(OBJECT, 'HTML_OnSignedIn', signedIn() ? '1' : '0');
        }

        function failed(e) {
            return errorCode(e, env.online ? env.online() : undefined);
        }

        function loadAvatars(entries) {
            if (!env.loadAvatar) return;
            entries.forEach(function (e) {
                if (!e.avatar || avatarsAsked.has(e.avatar)) return;
                avatarsAsked.add(e.avatar);
                Promise.resolve()
                    .then(function () { return env.loadAvatar(e.avatar); })
                    .then(function (picture) {
                        if (!picture) return;
                        env.send(OBJECT, 'HTML_OnAvatarLoaded',
                                 e.avatar + ' ' + picture.width + ' ' + picture.height + ' ' +
                                 picture.base64);
                    })
                    .catch(function (err) {
                        // The placeholder stays; a later read may try again.
                        avatarsAsked.delete(e.avatar);
                        log('avatar ' + e.avatar.slice(0, 60) + ': ' + err);
                    });
            });
        }

        function read(key, top) {
            const sdk = env.sdk();
            const boards = sdk && sdk.leaderboards;
            if (!boards) {
                env.send(OBJECT, 'HTML_OnLeaderboardFailed', 'failed');
                return;
            }
            const mine = signedIn();
            Promise.all([
                Promise.resolve().then(function () {
                    return boards.getEntries(key, {quantityTop: top, includeUser: false,
                                                   quantityAround: 0});
                }),
                mine ? Promise.resolve()
                    .then(function () { return boards.getPlayerEntry(key); })
                    .catch(function (e) {
                        if (failed(e) === 'not_present') return null;
                        throw e;
                    }) : null,
            ]).then(function (answers) {
                const entries = ((answers[0] && answers[0].entries) || []).map(entryOf);
                const player = answers[1] ? entryOf(answers[1]) : null;
                if (player) best[key] = Math.max(best[key] || 0, player.score);
                env.send(OBJECT, 'HTML_OnLeaderboardReceived',
                         JSON.stringify({entries: entries, player: player}));
                loadAvatars(player ? entries.concat([player]) : entries);
                scheduleWrite();
            }).catch(function (e) {
                log('reading the leaderboard ' + key + ': ' + e);
                env.send(OBJECT, 'HTML_OnLeaderboardFailed', failed(e));
            });
        }

        // Writes the highest score asked for that beats what the portal holds, one write at a
        // time and at most one per writeMs; a guest's waits until they sign in.
        function scheduleWrite() {
            if (writeTimer !== null || writing || !signedIn()) return;
            const key = Object.keys(wanted).find(function (k) { return wanted[k] > (best[k] || 0); });
            if (key === undefined) return;
            const wait = Math.max(0, lastWrite + writeMs - env.now());
            writeTimer = env.setTimeout(function () {
                writeTimer = null;
                write(key);
            }, wait);
        }

        function write(key) {
            const sdk = env.sdk();
            const boards = sdk && sdk.leaderboards;
            const score = wanted[key];
            if (!boards || !(score > (best[key] || 0))) return;
            writing = true;
            lastWrite = env.now();
            Promise.resolve()
                .then(function () { return boards.setScore(key, score); })
                .then(function () { best[key] = Math.max(best[key] || 0, score); },
                      function (e) { log('writing the score ' + score + ' to ' + key + ': ' + e); })
                .then(function () {
                    writing = false;
                    scheduleWrite();
                });
        }

        function setScore(key, score) {
            score = parseInt(score, 10);
            if (!key || !(score >= 0)) return;
            wanted[key] = Math.max(wanted[key] || 0, score);
            scheduleWrite();
        }

        function signIn() {
            const sdk = env.sdk();
            const done = function () {
                env.send(OBJECT, 'HTML_OnSignInDone', signedIn() ? '1' : '0');
            };
            if (signedIn() || !sdk || !sdk.auth || typeof sdk.auth.openAuthDialog !== 'function') {
                done();
                return;
            }
            Promise.resolve()
                .then(function () { return sdk.auth.openAuthDialog(); })
                .then(function () { return sdk.getPlayer({scopes: false}); })
                .then(function (p) {
                    env.playerSignedIn(p);
                    announce();
                    done();
                    scheduleWrite();
                })
                .catch(function (e) {
                    log('sign-in: ' + e);
                    done();
                });
        }

        return {
            request: function (name, args) {
                if (name === 'GetLeaderboard') read(args[0], parseInt(args[1], 10) || 20);
                else if (name === 'SetLeaderboardScore') setScore(args[0], args[1]);
                else if (name === 'SignIn') signIn();
                else return false;
                return true;
            },
            // The player is known: the game hears whether they are signed in, and a score that
            // came before goes out.
            playerReady: function () {
                announce();
                scheduleWrite();
            },
            signedIn: signedIn,
        };
    }

    // A picture's RGBA pixels as base64, a chunk at a time (a long argument list overflows).
    function base64Of(bytes, btoa) {
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }

    // The browser's way to a picture: loaded without credentials, drawn small.
    function avatarLoader(win, size) {
        return function (url) {
            return new Promise(function (resolve, reject) {
                const img = new win.Image();
                img.crossOrigin = 'anonymous';
                img.onload = function () {
                    try {
                        const canvas = win.document.createElement('canvas');
                        canvas.width = canvas.height = size;
                        const g = canvas.getContext('2d');
                        g.drawImage(img, 0, 0, size, size);
                        const data = g.getImageData(0, 0, size, size).data;
                        resolve({width: size, height: size,
                                 base64: base64Of(new Uint8Array(data.buffer), win.btoa.bind(win))});
                    } catch (e) {
                        reject(e);  // a picture from elsewhere without leave to read it
                    }
                };
                img.onerror = function () { reject(new Error('did not load')); };
                img.src = url;
            });
        };
    }

    const api = {createLeaderboards: createLeaderboards, avatarLoader: avatarLoader,
                 errorCode: errorCode, entryOf: entryOf};
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.VornPageLeaderboards = api;
})(typeof self !== 'undefined' ? self : this);
