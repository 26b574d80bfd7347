/*
 * Keeps registry hives as XML files and reads or sets one value per call. Nothing is cached
 * between calls: each read loads the file again, and each write loads it, changes it in memory and
 * replaces it whole. Charger turns a file into a list of keys and Serialiser does the reverse,
 * with hexadecimal forms for text that XML would not carry. The file locations are the only state
 * shared between calls. Loading tells an absent file from an unreadable one, because a write may
 * create the first but must leave the second alone.
 */
#include "platform/registre/registre_fichier.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/dossiers/dossiers.h"
#include "platform/fichiers/chemins.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "platform/fichiers/fichier_partage.h"
#include "platform/xml/document_xml.h"

namespace tq {

namespace {

struct Valeur {
  std::string Nom;
  TValeurRegistre V;
};
// Keys form a flat list under their full normalised path, so a key exists without any entry for
// its parents.
struct Cle {
  std::string Chemin;
  std::vector<Valeur> Valeurs;
};
using Ruche = std::vector<Cle>;

// Only A to Z are folded; the bytes of accented UTF-8 letters must match exactly.
bool EgauxSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

// "\a\\b\" and "a\b" name the same key.
std::string Normaliser(std::string_view chemin) {
  std::string r;
  size_t i = 0;
  while (i < chemin.size()) {
    size_t j = chemin.find('\\', i);
    if (j == std::string_view::npos) j = chemin.size();
    // Empty names between separators are skipped, so "\a\\b\" yields "a" and "b", joined as "a\b".
    // Case is kept as given, since the comparison ignores it.
    if (j > i) {
      if (!r.empty()) r += '\\';
      r.append(chemin.substr(i, j - i));
    }
    i = j + 1;
  }
  return r;
}

// Gives the first match in file order, or null. The pointer goes into the vector, so it holds only
// until an element is added there.
template <class T, class N>
T* Trouver(std::vector<T>& v, std::string_view nom, N T::*champ) {
  for (T& e : v)
    if (EgauxSansCasse(e.*champ, nom)) return &e;
  return nullptr;
}

// Texts that XML cannot carry as they stand (control bytes, bad UTF-8) are
// written in hexadecimal under the attribute name followed by "-hex".
bool TexteSur(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Tab and line breaks are refused too, although XML allows them: a parser turns them into
    // spaces in attributes.
    if (c < 0x20) return false;
    // The number of continuation bytes announced by the lead byte, or -1 for a byte that cannot
    // start a character. For 0xC3 0xA9 it is 1, and the second byte must then match 10xxxxxx.
    int suite = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // Refuses two-byte overlong forms (leads 0xC0 and 0xC1), leads above 0xF4 and a character cut
    // off by the end of the text.
    if (suite < 0 || (suite == 1 && c < 0xC2) || (suite == 3 && c > 0xF4) ||
        s.size() - i <= static_cast<size_t>(suite))
      return false;
    for (int k = 1; k <= suite; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    // Overlong three- and four-byte forms, surrogates and values above U+10FFFF.
    unsigned char d = suite >= 2 ? static_cast<unsigned char>(s[i + 1]) : 0x80;
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90))
      return false;
    i += 1 + suite;
  }
  return true;
}

std::string VersHex(std::string_view s) {
  static const char* h = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    r += h[c >> 4];
    r += h[c & 15];
  }
  return r;
}

// Accepts only what VersHex writes: pairs of digits with capital letters, so "4A" gives one byte
// and "4a" is refused. On failure r may hold the bytes decoded so far.
bool DepuisHex(std::string_view s, std::string& r) {
  if (s.size() % 2) return false;
  r.clear();
  auto chiffre = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  for (size_t i = 0; i < s.size(); i += 2) {
    int a = chiffre(s[i]), b = chiffre(s[i + 1]);
    if (a < 0 || b < 0) return false;
    r += static_cast<char>(a * 16 + b);
  }
  return true;
}

// The plain form has precedence over the hexadecimal one; false means that neither is present or
// that the hexadecimal is malformed.
bool LireAttribut(const TNoeudXml& n, const std::string& nom, std::string& r) {
  if (n.AAttribut(nom)) {
    r = n.Attribut(nom);
    return true;
  }
  return n.AAttribut(nom + "-hex") && DepuisHex(n.Attribut(nom + "-hex"), r);
}

void EcrireAttribut(TNoeudXml& n, const std::string& nom, const std::string& s) {
  if (TexteSur(s))
    n.DefinirAttribut(nom, s);
  else
    n.DefinirAttribut(nom + "-hex", VersHex(s));
}

bool LireValeur(const TNoeudXml& n, Valeur& v) {
  std::string type;
  if (n.NomLocal() != "valeur" || !LireAttribut(n, "nom", v.Nom) || !LireAttribut(n, "type", type)) return false;
  std::string texte = n.Texte();
  if (type == "chaine") {
    v.V.Type = TTypeValeurRegistre::Chaine;
    // An element's text has no attribute name to extend with "-hex", so a separate hex attribute
    // marks the coded form.
    if (n.Attribut("hex") == "1") return DepuisHex(texte, v.V.Texte);
    v.V.Texte = texte;
    return true;
  }
  if (type != "entier") return false;
  v.V.Type = TTypeValeurRegistre::Entier;
  // strtoll sets errno on overflow but does not clear it, so a value left from an earlier call
  // would look like a failure.
  errno = 0;
  char* fin = nullptr;
  long long e = std::strtoll(texte.c_str(), &fin, 10);
  // The empty text needs its own test, since strtoll stops at once on the terminator and gives 0.
  // *fin catches trailing characters, as in "12x", and the bounds keep the later cast exact.
  if (texte.empty() || errno || *fin || e < INT32_MIN || e > INT32_MAX) return false;
  v.V.Entier = static_cast<int32_t>(e);
  return true;
}

enum class Chargement { Ok, Absent, Illisible };

Chargement Charger(const std::string& fichier, Ruche& ruche, std::string* erreur) {
  ruche.clear();
  struct stat st;
  // Only an empty location or a file that does not exist counts as absent. Other stat failures go
  // on to the load, so that a file which exists but cannot be reached is not taken for a new hive.
  if (fichier.empty() || (::stat(fichier.c_str(), &st) != 0 && errno == ENOENT)) return Chargement::Absent;
  TDocumentXml doc;
  bool ok = doc.ChargerFichier(fichier, erreur) && doc.Racine().NomLocal() == "registre";
  // One unexpected element or bad value stops both loops and rejects the whole file. Skipping it
  // instead would make the next write lose that entry.
  for (TNoeudXml c = ok ? doc.Racine().PremierEnfant() : TNoeudXml(); c && ok; c = c.Suivant()) {
    if (!c.EstElement()) continue;
    Cle cle;
    ok = c.NomLocal() == "cle" && LireAttribut(c, "chemin", cle.Chemin);
    for (TNoeudXml v = ok ? c.PremierEnfant() : TNoeudXml(); v && ok; v = v.Suivant()) {
      if (!v.EstElement()) continue;
      Valeur val;
      ok = LireValeur(v, val);
      if (ok) cle.Valeurs.push_back(std::move(val));
    }
    if (ok) ruche.push_back(std::move(cle));
  }
  if (!ok) {
    ruche.clear();
    if (erreur) *erreur = fichier + " : damaged registry file";
    return Chargement::Illisible;
  }
  return Chargement::Ok;
}

// Must stay the mirror of Charger and LireValeur: an element or attribute name changed on one side
// alone would make hives written here unreadable.
std::string Serialiser(const Ruche& ruche) {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine("registre");
  for (const Cle& cle : ruche) {
    TNoeudXml c = racine.AjouterElement("cle");
    EcrireAttribut(c, "chemin", cle.Chemin);
    for (const Valeur& val : cle.Valeurs) {
      TNoeudXml v = c.AjouterElement("valeur");
      EcrireAttribut(v, "nom", val.Nom);
      if (val.V.Type == TTypeValeurRegistre::Entier) {
        v.DefinirAttribut("type", "entier");
        v.DefinirTexte(std::to_string(val.V.Entier));
      } else if (TexteSur(val.V.Texte)) {
        v.DefinirAttribut("type", "chaine");
        v.DefinirTexte(val.V.Texte);
      } else {
        v.DefinirAttribut("type", "chaine");
        v.DefinirAttribut("hex", "1");
        v.DefinirTexte(VersHex(val.V.Texte));
      }
    }
  }
  return doc.Texte(true);
}

// The defaults are taken from the environment at the first call; later changes to the variables
// have no effect.
TEmplacementsRegistre& Emplacements() {
  static TEmplacementsRegistre e = TEmplacementsRegistre::ParDefaut();
  return e;
}

// A variable set to the empty text counts as unset.
std::string Environnement(const char* nom, const std::string& defaut) {
  const char* v = std::getenv(nom);
  return v && *v ? std::string(v) : defaut;
}

}  // namespace

TEmplacementsRegistre TEmplacementsRegistre::ParDefaut() {
  TEmplacementsRegistre e;
  e.Machine = Environnement("TQ_REGISTRE_MACHINE", "/var/lib/tavernoquilix/registre.xml");
  e.DefautsMachine = Environnement("TQ_REGISTRE_DEFAUTS", "/etc/tavernoquilix/registre.xml");
  // Without a user folder or a variable the location stays empty: reads then report a missing key
  // and writes are refused.
  std::string utilisateur = DossierConfigurationUtilisateur();
  e.Utilisateur = Environnement("TQ_REGISTRE_UTILISATEUR",
                                utilisateur.empty() ? "" : utilisateur + "/registre.xml");
  return e;
}

// The reference is to the shared object itself, so a caller that keeps it sees later changes of
// location.
const TEmplacementsRegistre& EmplacementsRegistre() { return Emplacements(); }
void DefinirEmplacementsRegistre(const TEmplacementsRegistre& e) { Emplacements() = e; }

TLectureRegistre LireValeurRegistre(TRucheRegistre ruche, std::string_view chemin,
                                    std::string_view nom, TValeurRegistre& valeur) {
  const TEmplacementsRegistre& e = Emplacements();
  std::string cheminNormal = Normaliser(chemin);
  bool cleVue = false;
  // The order is the precedence: a value in the writable machine file hides the one in the
  // defaults. The user hive has no second file.
  const std::string* fichiers[2] = {ruche == TRucheRegistre::Machine ? &e.Machine : &e.Utilisateur,
                                    ruche == TRucheRegistre::Machine ? &e.DefautsMachine : nullptr};
  for (const std::string* f : fichiers) {
    Ruche r;
    if (!f || Charger(*f, r, nullptr) != Chargement::Ok) continue;
    Cle* cle = Trouver(r, cheminNormal, &Cle::Chemin);
    if (!cle) continue;
    // The search goes on when the key is there without the value. A key in the writable file and
    // its value in the defaults thus gives Lue; ValeurAbsente needs the key in at least one file
    // and the value in none.
    cleVue = true;
    if (Valeur* v = Trouver(cle->Valeurs, nom, &Valeur::Nom)) {
      // valeur is assigned only here, so a caller can preset a fallback that survives the other
      // results.
      valeur = v->V;
      return TLectureRegistre::Lue;
    }
  }
  return cleVue ? TLectureRegistre::ValeurAbsente : TLectureRegistre::CleAbsente;
}

TEcritureRegistre EcrireValeurRegistre(TRucheRegistre ruche, std::string_view chemin,
                                       std::string_view nom, const TValeurRegistre& valeur,
                                       std::string* erreur) {
  const TEmplacementsRegistre& e = Emplacements();
  const std::string& fichier = ruche == TRucheRegistre::Machine ? e.Machine : e.Utilisateur;
  if (fichier.empty()) {
    if (erreur) *erreur = "registry location not set";
    return TEcritureRegistre::CleImpossible;
  }
  // On a first write the folder may not exist yet, and the new hive needs it.
  if (!CreerDossiers(DossierDe(fichier), erreur)) return TEcritureRegistre::CleImpossible;
  // Read-modify-write: one writer at a time, each waiting its turn; an open of
  // the hive that shares nothing with a writer is refused meanwhile.
  TVerrouPartage verrou;
  if (!verrou.Prendre(fichier, {TVerrouOctet::Exclusif, TVerrouOctet::Exclusif}, true)) {
    if (erreur) *erreur = TFichierPartage::CheminVerrou(fichier) + " : " + std::strerror(errno);
    return TEcritureRegistre::CleImpossible;
  }
  Ruche r;
  // Loaded after the lock is held, so that the change is applied to what the previous writer left;
  // an earlier copy would undo that writer's work.
  Chargement ch = Charger(fichier, r, erreur);
  if (ch == Chargement::Illisible) return TEcritureRegistre::CleImpossible;
  std::string cheminNormal = Normaliser(chemin);
  Cle* cle = Trouver(r, cheminNormal, &Cle::Chemin);
  // No key is added after this one, so the pointer stays valid while its values are changed.
  if (!cle) cle = &r.emplace_back(Cle{cheminNormal, {}});
  Valeur* v = Trouver(cle->Valeurs, nom, &Valeur::Nom);
  if (!v) v = &cle->Valeurs.emplace_back(Valeur{std::string(nom), {}});
  // Type, text and integer are replaced together, so a value may change type.
  v->V = valeur;
  if (!EcrireFichierAtomique(fichier, Serialiser(r), erreur)) return TEcritureRegistre::ValeurImpossible;
  // A new machine hive is for every local user to read; a user hive stays private.
  if (ch == Chargement::Absent && ruche == TRucheRegistre::Machine) ::chmod(fichier.c_str(), 0644);
  return TEcritureRegistre::Ecrite;
}

}  // namespace tq
