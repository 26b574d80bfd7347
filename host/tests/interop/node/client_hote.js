'use strict';
// node soap against the published service, called as its documentation
// shows: one client from the description, Basic credentials, arrays as
// JavaScript arrays.
//   node client_hote.js BASE USER PASSWORD
// Prints one JSON object: case -> {ok: result} | {faute: [code, text]} |
// {http: status} | {erreur: message}, for the cases of the gSOAP client
// (client_hote.cpp), the results as node soap gives them.
const soap = require('soap');

const [base, utilisateur, motDePasse] = process.argv.slice(2);

function resultat(err, res) {
  if (err) {
    const faute = err.root && err.root.Envelope && err.root.Envelope.Body && err.root.Envelope.Body.Fault;
    if (faute) return { faute: [String(faute.faultcode).split(':').pop(), faute.faultstring] };
    if (err.response && err.response.status !== 200) return { http: err.response.status };
    return { erreur: String(err && err.message) };
  }
  return { ok: res === undefined ? null : res };
}

async function appeler(methode, args) {
  try {
    const [res] = await methode(args);
    return resultat(null, res);
  } catch (e) {
    return resultat(e);
  }
}

// The items of an answered array, each value without the attributes that
// node soap keeps beside it (in the encoded form, where every value is
// typed): {attributes, $value}, an empty text without $value.
function items(r) {
  const t = r.ok && r.ok.return;
  const liste = t ? [].concat(t.item === undefined ? [] : t.item) : [];
  return liste.map((x) => (x !== null && typeof x === 'object' ? (x.$value === undefined ? '' : x.$value) : x));
}

async function main() {
  const client = await soap.createClientAsync(base + '/wsdl');
  client.setSecurity(new soap.BasicAuthSecurity(utilisateur, motDePasse));
  const r = {};
  // An operation without parts takes null, not {} (node soap's own limit).
  r.version = await appeler(client.VersionAsync, null);
  r.toutes = await appeler(client.ToutesLesMatieresAsync, null);
  const cles = items(r.toutes);
  r.libelles = await appeler(client.LibellesTableauDeMatieresAsync, { ATableau: cles.slice(0, 3) });
  r.libelles_vide = await appeler(client.LibellesTableauDeMatieresAsync, { ATableau: [] });
  const etudiants = items(await appeler(client.TousLesEtudiantsAsync, null));
  r.lieux = await appeler(client.LieuxDeNaissanceTableauDEtudiantsAsync, { ATableau: etudiants });
  r.creation = await appeler(client.CreerMatiereAsync, { ALibelle: 'Créée par node', ACode: 'NOD' });
  r.toutes_apres = await appeler(client.ToutesLesMatieresAsync, null);
  for (const cas of ['toutes', 'libelles', 'libelles_vide', 'lieux', 'toutes_apres'])
    if (r[cas].ok !== undefined) r[cas] = { ok: items(r[cas]) };
  for (const cas of ['version', 'creation']) {
    const v = r[cas].ok && r[cas].ok.return;
    if (v !== undefined) r[cas] = { ok: v !== null && typeof v === 'object' ? v.$value : v };
  }
  process.stdout.write(JSON.stringify(r));
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack) + '\n');
  process.exit(1);
});
