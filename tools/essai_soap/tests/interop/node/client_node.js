'use strict';
// node soap against the sample server.
//   node client_node.js BASE CALLS.json SOAPENC.xsd
// CALLS.json: [{cas, service, port, op, args: [[part, value]...], identification: [user, password] | null}].
// Prints one JSON object: case -> {ok: result} | {faute: [code, text]} | {http: status}, with
// arrayType: whether the request carried one.
// The client runs as shipped: only the schema of the SOAP encoding namespace
// comes from the local file, through overrideImportLocation; arrays go as
// items without arrayType.
const fs = require('fs');
const soap = require('soap');

const [base, fichierAppels, schemaLocal] = process.argv.slice(2);
const ENCODAGE = 'http://schemas.xmlsoap.org/soap/encoding/';

function surLaBoucleLocale(url) {
  return new URL(url).hostname === '127.0.0.1';
}

const options = {
  wsdl_options: {
    overrideImportLocation: (location) => {
      if (location.replace(/\/$/, '') === ENCODAGE.replace(/\/$/, '')) return schemaLocal;
      if (!surLaBoucleLocale(location)) throw new Error('no fetch outside the loopback: ' + location);
      return location;
    },
  },
  disableCache: true,
};

// node soap takes an rpc request without parts only as null arguments.
function argumentsDe(args) {
  if (args.length === 0) return null;
  const r = {};
  for (const [partie, valeur] of args) r[partie] = Array.isArray(valeur) ? { item: valeur } : valeur;
  return r;
}

function resultat(err, res) {
  if (err) {
    const faute = err.root && err.root.Envelope && err.root.Envelope.Body && err.root.Envelope.Body.Fault;
    if (faute) return { faute: [String(faute.faultcode).split(':').pop(), faute.faultstring] };
    if (err.response && err.response.status !== 200) return { http: err.response.status };
    return { erreur: String(err && err.message) };
  }
  return { ok: res === undefined ? null : res };
}

async function main() {
  const appels = JSON.parse(fs.readFileSync(fichierAppels, 'utf8'));
  const clients = new Map();
  const obtenus = {};
  for (const a of appels) {
    const cle = JSON.stringify(a.identification);
    if (!clients.has(cle)) {
      const c = await soap.createClientAsync(base + '/wsdl', options);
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
