// Node's HTTP client (its strict llhttp parser) against the sample server of
// the tests: three requests on one kept-alive socket (a GET, a POST by
// length, a chunked POST), then a pipeline-free close. Usage: node clients_http.js PORT
'use strict';
const http = require('http');
const assert = require('assert');

const port = Number(process.argv[2]);
const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
const sockets = new Set();

function request(options, body) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, agent, ...options }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ res, body: Buffer.concat(parts).toString('latin1') }));
    });
    req.on('socket', (s) => sockets.add(s));
    req.on('error', reject);
    req.setTimeout(20000, () => req.destroy(new Error('timeout')));
    if (body !== undefined) {
      for (const part of body) req.write(part);
    }
    req.end();
  });
}

(async () => {
  const keep = { Connection: 'keep-alive' };
  let r = await request({ path: '/node', headers: keep });
  assert.strictEqual(r.res.statusCode, 200);
  assert.strictEqual(r.body, '/node');

  r = await request({ method: 'POST', path: '/p', headers: { ...keep, 'Content-Length': 5 } }, ['hel', 'lo']);
  assert.strictEqual(r.body, '5:hello');

  // Without a length, node sends the body chunked.
  r = await request({ method: 'POST', path: '/p', headers: keep }, ['Wiki', 'pedia', '\u00e9t\u00e9']);
  assert.strictEqual(r.body, '14:Wikipedia\u00c3\u00a9t\u00c3\u00a9');
  assert.strictEqual(sockets.size, 1, 'one kept-alive socket for all three');

  r = await request({ method: 'PUT', path: '/', headers: { Connection: 'close' } }, ['x']);
  assert.strictEqual(r.res.statusCode, 501);
  agent.destroy();
  console.log('done');
})().catch((e) => {
  console.log('FAILED:', e && e.stack ? e.stack : e);
  process.exit(1);
});
