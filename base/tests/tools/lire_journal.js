// Reads an event journal page as a browser would run it, with Node's own
// JavaScript parser: the head's script must compile and define
// AjouterEvenement; every event line must be one <SCRIPT> element whose body
// holds no "</" (nothing an HTML parser could end early) and parses on its own.
//
// The page's load handler then runs on a minimal document.
//
// Prints per event "E" and its seven arguments as hexadecimal UTF-8, tab
// separated; then "ORDRE" and the positions the page shows, newest first,
// and "LIGNES" and the number of rows of the table it draws;
// "ERREUR <text>" for any fault. Usage: node lire_journal.js <file>
"use strict";
const fs = require("fs");
const vm = require("vm");

// Just enough of the DOM for the page's own script.
function Noeud(nom) {
  const n = {nodeName: nom, enfants: [], style: {}, className: "", value: "",
    get firstChild() { return this.enfants[0] || null; },
    appendChild(e) { this.enfants.push(e); return e; },
    removeChild(e) { this.enfants.splice(this.enfants.indexOf(e), 1); return e; },
    insertRow() { const l = Noeud("tr"); this.enfants.push(l); return l; },
    insertCell() { const c = Noeud("td"); this.enfants.push(c); return c; }};
  return n;
}
function Document() {
  const ids = {};
  return {
    createElement: (nom) => Noeud(nom),
    createTextNode: (t) => ({nodeName: "#text", texte: String(t)}),
    getElementById(id) {
      if (!ids[id]) ids[id] = Noeud("div");
      return ids[id];
    },
  };
}

function hexa(s) {
  return Buffer.from(String(s), "utf8").toString("hex");
}

try {
  const texte = fs.readFileSync(process.argv[2], "utf8");
  const debut = texte.indexOf("<SCRIPT>AjouterEvenement");
  const tete = debut < 0 ? texte : texte.slice(0, debut);
  const m = /<script>([\s\S]*?)<\/script>/i.exec(tete);
  if (!m) throw new Error("no script in the head");
  if (!/<meta charset="utf-8">/i.test(tete)) throw new Error("no declared encoding");
  const contexte = vm.createContext({alerte: false, document: Document()});
  contexte.alert = () => { contexte.alerte = true; };
  new vm.Script(m[1]).runInContext(contexte);
  if (typeof contexte.AjouterEvenement !== "function") throw new Error("AjouterEvenement is not defined");
  const original = contexte.AjouterEvenement;
  const vus = [];
  contexte.AjouterEvenement = function (...args) {
    vus.push(args);
    return original.apply(this, args);
  };
  const lignes = debut < 0 ? [] : texte.slice(debut).split("\r\n");
  if (lignes.length && lignes[lignes.length - 1] === "") lignes.pop();
  for (const l of lignes) {
    if (!l.startsWith("<SCRIPT>") || !l.endsWith("</SCRIPT>")) throw new Error("not one script element: " + l);
    const corps = l.slice(8, -9);
    if (corps.includes("</") || /<!--|<script/i.test(corps)) throw new Error("markup inside a line: " + l);
    if (/[\n\r\u2028\u2029]/.test(corps)) throw new Error("line break inside a line");
    new vm.Script(corps).runInContext(contexte);
  }
  if (contexte.alerte) throw new Error("a description ran as script");
  for (const a of vus) {
    if (a.length !== 7) throw new Error("not seven arguments");
    console.log(["E"].concat(a.map(hexa)).join("\t"));
  }
  const ordre = contexte.EvenementsAffiches({ProcessId: "", Categorie: "", Priorite: "", Debut: null, Fin: null});
  console.log(["ORDRE"].concat(ordre.map((e) => e.Position)).join("\t"));
  contexte.Charger();
  const table = contexte.document.getElementById("Page").enfants[0];
  console.log("LIGNES " + table.enfants.length);
} catch (e) {
  console.log("ERREUR " + e.message);
}
