// Shared pieces of the browser tests: one Chromium, the site server, a page opened on the game
// with its requests and messages recorded, screenshots, and where the game draws its buttons.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {execFileSync} = require('node:child_process');
const puppeteer = require('puppeteer-core');
const {serve} = require('./server.js');

// The ports the site server tries, the first free one taken; WEB_TEST_PORTS=8430-8439 names
// others (for runs beside the test suite's).
function portRange(text) {
    const m = /^(\d+)-(\d+)$/.exec(text || '');
    if (!m) return [8320, 8321, 8322, 8323, 8324, 8325, 8326, 8327, 8328, 8329];
    const ports = [];
    for (let p = Number(m[1]); p <= Number(m[2]); p++) ports.push(p);
    return ports;
}
const PORTS = portRange(process.env.WEB_TEST_PORTS);
const PORTAL_HOST = 'portal.test';

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
        } catch (e) {
            // try the next name
        }
    }
    throw new Error('Chromium not found: install Debian\'s chromium or set CHROMIUM');
}

async function launchBrowser() {
    const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'portal-horde-chromium-'));
    const args = [
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu',
        '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--autoplay-policy=user-gesture-required',
        // A name that is not this machine's, for the page as the portal serves it.
        `--host-resolver-rules=MAP ${PORTAL_HOST} 127.0.0.1`,
    ];
    if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
    const browser = await puppeteer.launch({
        executablePath: findChromium(),
        headless: true,  // --headless=new
        userDataDir,
        args,
    });
    browser.userDataDir = userDataDir;
    return browser;
}

// Runs in the page before any of its scripts: records the game's requests and the messages the
// page delivers to the game, and applies the stand-in's and the page's settings.
function pageHooks(options) {
    window.__requests = [];
    window.__delivered = [];
    window.__paused = [];
    if (options.standin) window.__standin = options.standin;
    if (options.settings) window.VornPageSettings = options.settings;
    let page;
    Object.defineProperty(window, 'VornPage', {
        configurable: true,
        get: () => page,
        set: (value) => {
            const request = value.request;
            value.request = function (name, args) {
                window.__requests.push({name, args: Array.from(args || []), at: performance.now()});
                return request.call(this, name, args);
            };
            page = value;
        },
    });
    const module = {};
    let ccall;
    Object.defineProperty(module, 'ccall', {
        configurable: true,
        get: () => ccall,
        set: (fn) => {
            ccall = function (name, ret, types, args) {
                if (name === 'vorn_page_receive') window.__delivered.push(args.join('|'));
                if (name === 'vorn_page_set_paused') window.__paused.push(args[0]);
                return fn.apply(this, arguments);
            };
        },
    });
    window.Module = module;
}

class Session {
    constructor(browser, server, screenshotDir) {
        this.browser = browser;
        this.server = server;
        this.screenshotDir = screenshotDir;
    }

    // Opens the game. options: query (text), viewport, standin, settings, context (a browser
    // context to share storage with an earlier page), portalHost (served under a name that is
    // not this machine's, as on the portal), init (a function run in the page before its
    // scripts), serve(page) (to answer some requests itself), waitForGame (false: return once
    // the page has loaded).
    async open(options = {}) {
        const context = options.context || await this.browser.createBrowserContext();
        const page = options.page || await context.newPage();
        const errors = [];
        page.on('console', (msg) => {
            if (msg.type() !== 'error') return;
            const where = msg.location()?.url || '';
            if (process.env.DEBUG_CONSOLE) console.log('console error at', where, msg.text());
            // The portal's SDK is absent here; the page then takes the stand-in.
            if (/\/sdk\.js(\?.*)?$/.test(where) && /Failed to load resource/.test(msg.text())) return;
            errors.push(msg.text());
        });
        page.on('pageerror', (e) => errors.push(String(e)));
        await page.setViewport(options.viewport || {width: 540, height: 960, deviceScaleFactor: 1});
        await page.evaluateOnNewDocument(pageHooks, {standin: options.standin, settings: options.settings});
        if (options.init) await page.evaluateOnNewDocument(options.init);
        if (options.serve) await options.serve(page);
        const game = new Game(this, context, page, errors, options);
        await game.load();
        return game;
    }
}

class Game {
    constructor(session, context, page, errors, options) {
        this.session = session;
        this.context = context;
        this.page = page;
        this.errors = errors;
        this.options = options;
    }

    url() {
        const base = this.options.portalHost
            ? `http://${PORTAL_HOST}:${this.session.server.port}/` : this.session.server.url;
        return base + (this.options.query ? '?' + this.options.query : '');
    }

    // Navigates (or reloads) and waits until the game scene shows. Returns the milliseconds from
    // navigation to the game's "GameReady".
    async load(reload = false) {
        if (reload) await this.page.reload({waitUntil: 'load'});
        else await this.page.goto(this.url(), {waitUntil: 'load'});
        if (this.options.waitForGame === false) return null;
        await this.waitFor(() => window.__requests.some((r) => r.name === 'GameReady'), 20000);
        return this.page.evaluate(() => window.__requests.find((r) => r.name === 'GameReady').at);
    }

    async waitFor(fn, timeout = 10000, ...args) {
        await this.page.waitForFunction(fn, {timeout, polling: 25}, ...args);
    }

    eval(fn, ...args) {
        return this.page.evaluate(fn, ...args);
    }

    state() {
        return this.eval(() => window.VornPage.state());
    }

    // Waits for `count` more frames of the page (the game draws on them).
    async frames(count) {
        await this.eval((n) => new Promise((resolve) => {
            const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
            requestAnimationFrame(step);
        }), count);
    }

    // A new viewport; waits until the canvas and its drawing buffer follow and the game has
    // drawn a few frames at the new size.
    async resize(viewport) {
        await this.page.setViewport(viewport);
        await this.waitFor((w, h, d) => {
            const c = document.getElementById('canvas');
            return c.clientWidth === w && c.clientHeight === h && c.width === w * d && c.height === h * d;
        }, 5000, viewport.width, viewport.height, viewport.deviceScaleFactor);
        await this.frames(5);
    }

    async layout() {
        return this.eval(() => {
            const c = document.getElementById('canvas');
            return {w: c.clientWidth, h: c.clientHeight, bw: c.width, bh: c.height,
                    dpr: window.devicePixelRatio};
        });
    }

    // Where the game shows a named interface object, in CSS pixels of the page, asked of the
    // game itself (its layout follows the screen's shape); null when it is not showing.
    async locate(name) {
        return this.eval((n) => {
            const answer = Module.ccall('vorn_page_locate', 'string', ['string'], [n]);
            if (!answer) return null;
            const [x, y, pw, ph, w, h] = answer.split(' ').map(Number);
            const c = document.getElementById('canvas');
            const r = c.getBoundingClientRect();
            // The play area sits in the middle of the canvas's drawing buffer.
            const kx = r.width / c.width, ky = r.height / c.height;
            return {x: r.left + ((c.width - pw) / 2 + x) * kx, y: r.top + ((c.height - ph) / 2 + y) * ky,
                    width: w * kx, height: h * ky,
                    playWidth: pw * kx, playHeight: ph * ky,
                    playLeft: r.left + (c.width - pw) / 2 * kx, playTop: r.top + (c.height - ph) / 2 * ky};
        }, name);
    }

    // The text a named label of the game shows; '' when it is not showing.
    text(name) {
        return this.eval((n) => Module.ccall('vorn_page_text', 'string', ['string'], [n]), name);
    }

    // Whether a named interface object of the game is showing.
    async showing(name) {
        return (await this.locate(name)) !== null;
    }

    async press(name) {
        const at = await this.locate(name);
        if (!at) throw new Error(`${name} is not showing`);
        await this.click(at);
    }

    // The battle in the upright layout, in screenshot pixels: the play area between the top
    // bar and the fence.
    async battleRegion(img) {
        const l = await this.layout();
        const k = img.width / l.w;
        const top = await this.locate('TopBar');
        const fence = await this.locate('Fence');
        return {x0: Math.ceil(fence.playLeft * k), x1: Math.floor((fence.playLeft + fence.playWidth) * k),
                y0: Math.ceil((top ? top.y + 0.04 * fence.playHeight : fence.playTop) * k),
                y1: Math.floor((fence.y - 0.03 * fence.playHeight) * k)};
    }

    // The interface below the fence, in screenshot pixels.
    async lowerRegion(img) {
        const l = await this.layout();
        const k = img.width / l.w;
        const fence = await this.locate('Fence');
        return {x0: Math.ceil(fence.playLeft * k), x1: Math.floor((fence.playLeft + fence.playWidth) * k),
                y0: Math.ceil(fence.y * k), y1: Math.floor((fence.playTop + fence.playHeight) * k)};
    }

    async click(point) {
        await this.page.mouse.click(point.x, point.y);
    }

    // A finger's tap, as a phone's touch screen sends it (the page must be opened with a
    // touch viewport: phone()).
    async tap(point) {
        if (!this.cdp) this.cdp = await this.page.createCDPSession();
        await this.cdp.send('Input.dispatchTouchEvent',
                            {type: 'touchStart', touchPoints: [{x: point.x, y: point.y, id: 1}]});
        await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    }

    async tapOn(name) {
        const at = await this.locate(name);
        if (!at) throw new Error(`${name} is not showing`);
        await this.tap(at);
    }

    // The game's requests (name and arguments) and the messages delivered to it so far.
    requests(name) {
        return this.eval((n) => window.__requests.filter((r) => !n || r.name === n), name);
    }

    delivered() {
        return this.eval(() => window.__delivered.slice());
    }

    // The save texts the game handed the page, newest last.
    async sentSaves() {
        return (await this.requests('SendSaves')).map((r) => r.args[0]);
    }

    async screenshot(name) {
        const file = path.join(this.session.screenshotDir, name + '.png');
        await this.page.screenshot({path: file});
        return decodePng(fs.readFileSync(file));
    }

    async close() {
        await this.page.close();
        if (!this.options.context) await this.context.close();
    }
}

// The integer line of a save text as a map.
function saveInts(text) {
    const out = {};
    const line = (text || '').split('\n')[0] || '';
    for (const entry of line.split(' | ')) {
        const m = /^(.+): (-?\d+)$/.exec(entry);
        if (m) out[m[1]] = Number(m[2]);
    }
    return out;
}

async function lastSave(game) {
    const saves = await game.sentSaves();
    return saveInts(saves.at(-1));
}

// Waits until the game hands the page a save whose integers satisfy `check`.
async function waitForSave(game, check, timeout = 8000) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const ints = await lastSave(game);
        if (check(ints)) return ints;
        if (Date.now() > deadline)
            throw new Error('no such save; the last one: ' + JSON.stringify(ints));
        await game.page.waitForFunction((n) => window.__requests.filter((r) => r.name === 'SendSaves').length > n,
            {timeout: Math.max(1, deadline - Date.now()), polling: 25},
            (await game.requests('SendSaves')).length).catch(() => {});
    }
}

// A minimal PNG reader for Chromium's screenshots (8-bit RGB or RGBA, not interlaced).
function decodePng(buffer) {
    let pos = 8;
    let width = 0, height = 0, channels = 0;
    const idat = [];
    while (pos < buffer.length) {
        const len = buffer.readUInt32BE(pos);
        const type = buffer.toString('ascii', pos + 4, pos + 8);
        const data = buffer.subarray(pos + 8, pos + 8 + len);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
            channels = {2: 3, 6: 4}[data[9]];
            if (!channels) throw new Error('unsupported PNG colour type ' + data[9]);
        } else if (type === 'IDAT') idat.push(data);
        pos += 12 + len;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const pixels = Buffer.alloc(width * height * 4);
    let prev = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? line[i - channels] : 0;
            const b = prev[i];
            const c = i >= channels ? prev[i - channels] : 0;
            let v = line[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = v & 255;
        }
        for (let x = 0; x < width; x++) {
            for (let k = 0; k < 3; k++) pixels[(y * width + x) * 4 + k] = line[x * channels + k];
            pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        prev = line;
    }
    return {width, height, pixels};
}

// How much of a region differs between two images (share of pixels whose colour moved by more
// than a small step).
function regionDiff(a, b, region) {
    let changed = 0, total = 0;
    for (let y = region.y0; y < region.y1; y++) {
        for (let x = region.x0; x < region.x1; x++) {
            const i = (y * a.width + x) * 4;
            const d = Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                Math.abs(a.pixels[i + 2] - b.pixels[i + 2]);
            if (d > 24) changed++;
            total++;
        }
    }
    return total ? changed / total : 0;
}

// Distinct colours in a region (coarsely binned): a flat fill has one or two.
function colourCount(img, region) {
    const seen = new Set();
    for (let y = region.y0; y < region.y1; y += 2) {
        for (let x = region.x0; x < region.x1; x += 2) {
            const i = (y * img.width + x) * 4;
            seen.add((img.pixels[i] >> 4) << 8 | (img.pixels[i + 1] >> 4) << 4 | img.pixels[i + 2] >> 4);
        }
    }
    return seen.size;
}

// How far the dark patch around (x, y) reaches along its row and its column (the closed
// portal's opening, a disc inside a lighter ring); null when (x, y) is not dark.
function darkPatch(img, x, y, limit = 200) {
    const dark = (px, py) => {
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) return false;
        const i = (py * img.width + px) * 4;
        return img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2] < limit;
    };
    x = Math.round(x);
    y = Math.round(y);
    if (!dark(x, y)) return null;
    const reach = (dx, dy) => {
        let n = 0;
        while (dark(x + (n + 1) * dx, y + (n + 1) * dy)) n++;
        return n;
    };
    return {width: reach(-1, 0) + reach(1, 0) + 1, height: reach(0, -1) + reach(0, 1) + 1};
}

async function startSession(siteDir) {
    const screenshotDir = process.env.SCREENSHOT_DIR ||
        path.join(path.resolve(siteDir), '..', 'screenshots');
    fs.mkdirSync(screenshotDir, {recursive: true});
    const server = await serve(siteDir, PORTS);
    const browser = await launchBrowser();
    const session = new Session(browser, server, screenshotDir);
    session.stop = async () => {
        await browser.close();
        await new Promise((resolve) => server.server.close(resolve));
        try {
            fs.rmSync(browser.userDataDir, {recursive: true, force: true, maxRetries: 5});
        } catch (e) {
            // a profile file still held open by an exiting helper process; the folder is in /tmp
        }
    };
    return session;
}

// The built site the tests run against (tests/web/run.sh sets SITE_DIR).
function siteDir() {
    const site = process.env.SITE_DIR;
    if (!site) throw new Error('SITE_DIR names the built site (tests/web/run.sh sets it)');
    return site;
}

// One server and one Chromium for the tests of a file, started before them and stopped after;
// the answer stands for the session once it has started.
function fileSession(test) {
    const holder = {session: null};
    test.before(async () => {
        holder.session = await startSession(siteDir());
    });
    test.after(async () => {
        if (holder.session) await holder.session.stop();
    });
    return new Proxy(holder, {get: (h, key) => h.session[key]});
}

// A phone's viewport in CSS pixels: a touch screen at the given pixel ratio.
function phone(width, height, deviceScaleFactor = 3) {
    return {width, height, deviceScaleFactor, isMobile: true, hasTouch: true};
}

module.exports = {startSession, fileSession, siteDir, phone, PORTAL_HOST, saveInts, lastSave, waitForSave, decodePng, regionDiff, colourCount, darkPatch};
