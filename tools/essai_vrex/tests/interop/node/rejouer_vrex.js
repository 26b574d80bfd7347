'use strict';
// node soap in the case replay (rejouer_cas_vrex.py).
//   node rejouer_vrex.js BASE USER PASSWORD
// A call per input line, {service, port, op, args: [[part, value]...]}; a
// line per answer, {ok: result} | {faute: [code, text]} | {http: status} |
// {erreur: message}, the client run as the sample server's driver runs it.
const path = require('path');
const readline = require('readline');
const soap = require('soap');

const { options, argumentsDe, resultat } =
  require(path.join(__dirname, '..', '..', '..', '..', 'essai_soap', 'tests', 'interop', 'node', 'appels_node.js'));

const [base, utilisateur, motDePasse] = process.argv.slice(2);

async function main() {
  const client = await soap.createClientAsync(base + '/wsdl', options());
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
