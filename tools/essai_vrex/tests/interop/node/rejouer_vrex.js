'use strict';
// node soap in the case replay (rejouer_cas_vrex.py).
//   node rejouer_vrex.js BASE SOAPENC.xsd USER PASSWORD
// A call per input line, {service, port, op, args: [[part, value]...]}; a
// line per answer, {ok: result} | {faute: [code, text]} | {http: status}.
// The client runs as shipped (the options of the sample server's driver):
// only the schema of the SOAP encoding namespace comes from the local file.
const readline = require('readline');
const soap = require('soap');

const [base, schemaLocal, utilisateur, motDePasse] = process.argv.slice(2);
const ENCODAGE = 'http://schemas.xmlsoap.org/soap/encoding/';

const options = {
  wsdl_options: {
    overrideImportLocation: (location) => {
      if (location.replace(/\/$/, '') === ENCODAGE.replace(/\/$/, '')) return schemaLocal;
      if (new URL(location).hostname !== '127.0.0.1') throw new Error('no fetch outside the loopback: ' + location);
      return location;
    },
  },
  disableCache: true,
};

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
    return { client: String(err && err.message) };
  }
  return { ok: res === undefined ? null : res };
}

async function main() {
  const client = await soap.createClientAsync(base + '/wsdl', options);
  client.setSecurity(new soap.BasicAuthSecurity(utilisateur, motDePasse));
  const lignes = readline.createInterface({ input: process.stdin, terminal: false });
  for await (const ligne of lignes) {
    if (!ligne.trim()) continue;
    const a = JSON.parse(ligne);
    const methode = client[a.service][a.port][a.op];
    const r = await new Promise((fini) => methode(argumentsDe(a.args), (err, res) => fini(resultat(err, res))));
    process.stdout.write(JSON.stringify(r) + '\n');
  }
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack) + '\n');
  process.exit(1);
});
