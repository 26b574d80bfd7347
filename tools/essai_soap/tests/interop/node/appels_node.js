'use strict';
// What the node soap drivers share: the client's options, the arguments of
// a call and the form of its result.
function options() {
  return { disableCache: true };
}

// node soap takes an rpc request without parts only as null arguments (its
// own limit); arrays go as JavaScript arrays, written without arrayType.
function argumentsDe(args) {
  if (args.length === 0) return null;
  return Object.fromEntries(args);
}

// {ok: result} | {faute: [code, text]} | {http: status} | {erreur: message}.
function resultat(err, res) {
  if (err) {
    const faute = err.root && err.root.Envelope && err.root.Envelope.Body && err.root.Envelope.Body.Fault;
    if (faute) return { faute: [String(faute.faultcode).split(':').pop(), faute.faultstring] };
    if (err.response && err.response.status !== 200) return { http: err.response.status };
    return { erreur: String(err && err.message) };
  }
  return { ok: res === undefined ? null : res };
}

module.exports = { options, argumentsDe, resultat };
