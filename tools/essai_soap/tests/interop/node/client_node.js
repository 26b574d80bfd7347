'use strict';
// node soap against the sample server.
//   node client_node.js BASE CALLS.json
// CALLS.json: [{cas, service, port, op, args: [[part, value]...], identification: [user, password] | null}].
// Prints one JSON object: case -> {ok: result} | {faute: [code, text]} | {http: status}, with
// arrayType: whether the request carried one.
// The client runs as shipped; arrays go as items without arrayType.
const fs = require('fs');
const soap = require('soap');

const { options, argumentsDe, resultat } = require('./appels_node.js');

const [base, fichierAppels] = process.argv.slice(2);

async function main() {
  const appels = JSON.parse(fs.readFileSync(fichierAppels, 'utf8'));
  const clients = new Map();
  const obtenus = {};
  for (const a of appels) {
    const cle = JSON.stringify(a.identification);
    if (!clients.has(cle)) {
      const c = await soap.createClientAsync(base + '/wsdl', options());
      if (a.identification) c.setSecurity(new soap.BasicAuthSecurity(a.identification[0], a.identification[1]));
      clients.set(cle, c);
    }
    const methode = clients.get(cle)[a.service][a.port][a.op];
    const c = clients.get(cle);
    obtenus[a.cas] = await new Promise((fini) =>
      methode(argumentsDe(a.args), (err, res) => fini(resultat(err, res))));
    obtenus[a.cas].arrayType = c.lastRequest.includes('arrayType');
  }
  process.stdout.write(JSON.stringify(obtenus));
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack) + '\n');
  process.exit(1);
});
