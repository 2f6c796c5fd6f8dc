// A static file server on the loopback interface for the browser tests and for playing the web
// build locally. Serves one folder; a missing file is a plain 404 (the page then falls back to
// the stand-in SDK for /sdk.js).
//
//   node server.js <site-dir> [port]     prints the address, serves until stopped
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.png': 'image/png',
    '.css': 'text/css',
    '.md': 'text/plain; charset=utf-8',
};

const gzipCache = new Map();

function gzipped(file, body) {
    const mtime = fs.statSync(file).mtimeMs;
    const hit = gzipCache.get(file);
    if (hit && hit.mtime === mtime && hit.size === body.length) return hit.gz;
    const gz = zlib.gzipSync(body, {level: 6});
    gzipCache.set(file, {mtime, size: body.length, gz});
    return gz;
}

// Starts serving `root`; resolves to {server, url, port, bytesSent()}.
function serve(root, ports) {
    root = path.resolve(root);
    let sent = 0;
    // Answered only by this server: another one on the same address and port (a second test
    // run on the machine) is told apart by it.
    const token = '/.server-' + process.pid + '-' + Math.random().toString(36).slice(2);
    const server = http.createServer((req, res) => {
        if (req.url === token) {
            res.writeHead(200, {'content-type': 'text/plain'}).end(token);
            return;
        }
        let rel;
        try {
            rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        } catch (e) {
            res.writeHead(400).end();
            return;
        }
        if (rel.endsWith('/')) rel += 'index.html';
        const file = path.join(root, rel);
        // Only files inside the site.
        if (file !== root && !file.startsWith(root + path.sep)) {
            res.writeHead(403).end();
            return;
        }
        fs.readFile(file, (err, body) => {
            if (!err && !fs.statSync(file).isFile()) err = new Error('not a file');
            if (err) {
                res.writeHead(404, {'content-type': 'text/plain'}).end('not found');
                return;
            }
            const headers = {
                'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
                'cache-control': 'no-store',
            };
            // Served compressed, as the portal serves it.
            if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
                body = gzipped(file, body);
                headers['content-encoding'] = 'gzip';
            }
            headers['content-length'] = body.length;
            sent += body.length;
            res.writeHead(200, headers);
            res.end(req.method === 'HEAD' ? undefined : body);
        });
    });
    const candidates = Array.isArray(ports) ? ports.slice() : [ports];
    return new Promise((resolve, reject) => {
        const tryNext = () => {
            const port = candidates.shift();
            if (port === undefined) {
                reject(new Error('no free port for the test server'));
                return;
            }
            // Each try's own handlers: a handler left from a busy port would run again when a
            // later port listens, take that port for the busy one and close the server.
            const onListening = () => {
                server.removeListener('error', onError);
                isOurs(port, token).then((ours) => {
                    if (!ours) {
                        server.close(() => tryNext());
                        return;
                    }
                    resolve({server, port, url: `http://127.0.0.1:${port}/`, bytesSent: () => sent,
                             resetBytes: () => (sent = 0)});
                });
            };
            const onError = (e) => {
                server.removeListener('listening', onListening);
                if (e.code === 'EADDRINUSE') tryNext();
                else reject(e);
            };
            server.once('error', onError);
            server.once('listening', onListening);
            server.listen(port, '127.0.0.1');
        };
        tryNext();
    });
}

function isOurs(port, token) {
    return new Promise((resolve) => {
        const req = http.get({host: '127.0.0.1', port, path: token, timeout: 2000}, (res) => {
            let body = '';
            res.on('data', (d) => (body += d));
            res.on('end', () => resolve(body === token));
        });
        req.on('timeout', () => req.destroy());
        req.on('error', () => resolve(false));
    });
}

module.exports = {serve};

if (require.main === module) {
    const [root, port] = process.argv.slice(2);
    if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
        console.error('usage: node server.js <site-dir with index.html> [port]');
        process.exit(2);
    }
    const ports = port ? [Number(port)] : [8320, 8321, 8322, 8323, 8324, 8325, 8326, 8327, 8328, 8329];
    serve(root, ports).then((s) => console.log(`Serving ${path.resolve(root)} at ${s.url}`),
                            (e) => {
                                console.error(String(e.message || e));
                                process.exit(1);
                            });
}
