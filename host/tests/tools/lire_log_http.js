// Runs a day's HTTP event log as a browser would, with Node's own parser: the
// head's first script must compile; every line after the head must be one
// <SCRIPT> element holding one call of AjouterEvenement with nine string
// arguments, nothing an HTML parser could end early, and nothing else that
// runs. Then the page's AfficherPage runs on a minimal document whose form
// holds the values given as JSON (for instance {"Trier": {"selectedIndex": 4}}).
//
// Prints per line "E" and its nine arguments as hexadecimal bytes, per shown
// row "R", its colour, its number of criteria marks and its nine cell texts
// (hexadecimal; a <br> in the message as a line feed), per pattern test of
// the third argument ([[motif, ip], ...]) "IP", both and the result;
// "ERREUR <text>" for any fault.
// Usage: node lire_log_http.js <file> [form JSON] [ComparerIP JSON]
"use strict";
const fs = require("fs");
const vm = require("vm");

function Noeud(nom) {
  return {nodeName: nom, enfants: [], style: {}, className: "",
    get firstChild() { return this.enfants[0] || null; },
    appendChild(e) { const i = this.enfants.indexOf(e); if (i < 0) this.enfants.push(e); return e; },
    removeChild(e) { this.enfants.splice(this.enfants.indexOf(e), 1); return e; }};
}
function Document(valeurs) {
  const ids = {};
  const elements = new Proxy({}, {get(t, k) {
    if (!(k in t)) t[k] = Object.assign({value: "", checked: false, selectedIndex: 0}, valeurs[k] || {});
    return t[k];
  }});
  return {
    forms: {Requete: {elements}},
    createElement: (nom) => Noeud(nom.toUpperCase()),
    createTextNode: (t) => ({nodeName: "#text", texte: String(t)}),
    getElementById(id) { if (!ids[id]) ids[id] = Noeud("DIV"); return ids[id]; },
    write() {},
  };
}
const hexa = (s) => Buffer.from(String(s), "latin1").toString("hex");
const texteDe = (n) => n.nodeName === "#text" ? n.texte : n.nodeName === "BR" ? "\n" : n.enfants.map(texteDe).join("");

try {
  const texte = fs.readFileSync(process.argv[2], "latin1");
  const debut = texte.indexOf("<SCRIPT>AjouterEvenement");
  const tete = debut < 0 ? texte : texte.slice(0, debut);
  const m = /<script type="text\/javascript">([\s\S]*?)<\/script>/i.exec(tete);
  if (!m) throw new Error("no script in the head");
  const contexte = vm.createContext({document: Document(JSON.parse(process.argv[3] || "{}"))});
  new vm.Script(m[1]).runInContext(contexte);
  const vus = [];
  const original = contexte.AjouterEvenement;
  const lignes = debut < 0 ? [] : texte.slice(debut).split("\r\n");
  if (lignes.length && lignes[lignes.length - 1] === "") lignes.pop();
  for (const l of lignes) {
    if (!l.startsWith("<SCRIPT>") || !l.endsWith("</SCRIPT>")) throw new Error("not one script element: " + l);
    const corps = l.slice(8, -9);
    if (/<\/|<!--|<script/i.test(corps)) throw new Error("markup inside a line: " + l);
    // Alone, with only a stub: one call of nine texts, nothing else.
    const bac = vm.createContext({});
    let appels = 0;
    bac.AjouterEvenement = function (...a) {
      appels++;
      if (a.length !== 9 || a.some((x) => typeof x !== "string")) throw new Error("not nine texts: " + l);
      vus.push(a);
    };
    new vm.Script(corps).runInContext(bac);
    if (appels !== 1 || Object.keys(bac).length !== 1) throw new Error("more than one call ran: " + l);
    original.apply(contexte, vus[vus.length - 1]);
  }
  for (const a of vus) console.log(["E"].concat(a.map(hexa)).join("\t"));
  contexte.AfficherPage();
  const table = contexte.document.getElementById("Page").enfants[0];
  const rangees = table.enfants[0].enfants.slice(1);
  for (const r of rangees) {
    const cellules = r.enfants.slice(1).map((c) => hexa(texteDe(c)));
    console.log(["R", r.style.backgroundColor, r.enfants[0].enfants.length].concat(cellules).join("\t"));
  }
  for (const [motif, ip] of JSON.parse(process.argv[4] || "[]"))
    console.log(["IP", motif, ip, contexte.ComparerIP(motif, ip)].join("\t"));
} catch (e) {
  console.log("ERREUR " + e.message);
}
