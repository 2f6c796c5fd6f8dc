// The package the portal takes: at most 1 MB (10^6 bytes) to download, each file gzipped as the
// portal serves it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {siteDir} = require('./lib.js');

const LIMIT = 1000 * 1000;

test('the site downloads in at most 1 MB with gzip', () => {
    const site = siteDir();
    const sizes = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile())
        .map((f) => [f, zlib.gzipSync(fs.readFileSync(path.join(site, f)), {level: 9}).length]);
    const total = sizes.reduce((sum, [, n]) => sum + n, 0);
    console.log(`package: ${total} bytes with gzip (${sizes.map(([f, n]) => `${f} ${n}`).join(', ')})`);
    assert.ok(sizes.some(([f]) => f === 'portal-horde.wasm'), 'a built site');
    assert.ok(total <= LIMIT, `${total} bytes, over ${LIMIT}`);
});
