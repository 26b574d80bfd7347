/*
 * Keeps an application's session values, recent files and window placements in the registry, under
 * a root key built from its name and version. InitialiserRegistre comes first: it sets up the one
 * state that the free functions share, and until then, or after LibererRegistre, session reads
 * answer false and session writes do nothing. Session values are written to the machine hive and
 * read from there first, then from the user hive; placements use the user hive alone. Recent files
 * are the session values "Base 1", "Base 2" and so on, the latest first.
 */
#include "base/systeme/registre_application.h"

#include <charconv>
#include <memory>

#include "base/fichiers/chemin.h"
#include "base/fichiers/dossier.h"
#include "base/fichiers/fichier.h"
#include "base/text/collation.h"
#include "base/text/nom_systeme.h"
#include "platform/dossiers/programme.h"

namespace tq {

namespace registre {

void TRegistre::EcrireChaineMachine(const std::string& chemin, const std::string& nom, const std::string& texte) {
  EcrireValeur(TRucheRegistre::Machine, chemin, nom, {TTypeValeurRegistre::Chaine, Cp1252VersUtf8(texte), 0});
}

void TRegistre::EcrireChaineUtilisateur(const std::string& chemin, const std::string& nom,
                                        const std::string& texte) {
  EcrireValeur(TRucheRegistre::Utilisateur, chemin, nom, {TTypeValeurRegistre::Chaine, Cp1252VersUtf8(texte), 0});
}

void TRegistre::LireChaineMachine(const std::string& chemin, const std::string& nom, std::string& texte) {
  // Cleared first, so a missing value reads as empty text; Erreur() tells it from a value stored
  // empty.
  texte.clear();
  TValeurRegistre v;
  if (LireValeur(TRucheRegistre::Machine, chemin, nom, TTypeValeurRegistre::Chaine, v)) texte = v.Texte;
}

void TRegistre::LireChaineUtilisateur(const std::string& chemin, const std::string& nom, std::string& texte) {
  texte.clear();
  TValeurRegistre v;
  if (LireValeur(TRucheRegistre::Utilisateur, chemin, nom, TTypeValeurRegistre::Chaine, v)) texte = v.Texte;
}

}  // namespace registre

namespace {

constexpr int kBasesRecentes = 20;

struct TEtatRegistre {
  std::unique_ptr<registre::TRegistre> Objet;
  std::string Racine;
  int NombreBases = 0;
};

// A local static is built on the first call, so the state exists even for a caller running during
// static initialisation.
TEtatRegistre& Module() {
  static TEtatRegistre e;
  return e;
}

std::string CleSession() { return Module().Racine + "Session"; }

// Sub-keys A and B give the root followed by Windows\A\B; an empty list gives Windows alone.
std::string CleFenetres(const std::vector<std::string>& sousCles) {
  std::string c = Module().Racine + "Windows";
  for (const std::string& s : sousCles) c += "\\" + s;
  return c;
}

// The whole text must be one number in range: "" and "12a" are refused. from_chars accepts no
// leading "+", hence its removal. On false, v may already have changed.
bool LireEntierStrict(std::string_view s, int32_t& v) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && fin == s.data() + s.size();
}

// "1;top;left;bottom;right": exactly five integers separated by ";".
bool LirePlacement(const std::string& texte, bool& maximisee, TRectangle& r) {
  int32_t champs[5];
  size_t debut = 0;
  for (int i = 0; i < 5; ++i) {
    size_t fin = texte.find(';', debut);
    // The first four fields must end with ";" and the fifth must not: "1;2;3;4" fails at i = 3,
    // and "1;2;3;4;5;" at i = 4.
    if ((i < 4) != (fin != std::string::npos)) return false;
    if (fin == std::string::npos) fin = texte.size();
    if (!LireEntierStrict(std::string_view(texte).substr(debut, fin - debut), champs[i])) return false;
    debut = fin + 1;
  }
  maximisee = champs[0] == 1;
  // The text has top before left and bottom before right: "1;10;20;300;400" gives Left 20, Top 10,
  // Right 400, Bottom 300.
  r = {champs[2], champs[1], champs[4], champs[3]};
  return true;
}

bool Dedans(const TRectangle& r, const TRectangle& d) {
  return r.Left >= d.Left && r.Top >= d.Top && r.Right <= d.Right && r.Bottom <= d.Bottom;
}

}  // namespace

// The object and the root must be in place before the last call, which reads and writes a session
// value. The root ends with a backslash because CleSession and CleFenetres append to it directly.
// Since it contains the version, another major or minor number has its own settings.
void InitialiserRegistre(const TLireVersionApplication& version, int maximum) {
  TEtatRegistre& e = Module();
  e.Objet = std::make_unique<registre::TRegistre>();
  TypeVersion v;
  if (version) v = version();
  e.Racine = "Software\\Quorv Mentorade\\" + ChaineCourteVersChaine(v.Nom) + "\\" + std::to_string(v.Majeur) +
             "." + std::to_string(v.Mineur) + "\\";
  LireNombreBasesMemorisees(maximum);
}

void LibererRegistre() {
  Module().Objet.reset();
  Module().Racine.clear();
  Module().NombreBases = 0;
}

registre::TRegistre* Registre() { return Module().Objet.get(); }
const std::string& RacineApplication() { return Module().Racine; }
int NombreBasesMemorisees() { return Module().NombreBases; }

// A readable stored number is kept whatever maximum is; maximum only gives the default, its half
// rounded down (9 gives 4). The result is written back in either case.
void LireNombreBasesMemorisees(int maximum) {
  std::string texte;
  LireValeurSession("NombreBasesMemorisees", texte);
  int32_t n;
  // An unreadable number counts as none.
  if (texte.empty() || !LireEntierStrict(texte, n)) n = maximum / 2;
  EcrireNombreBasesMemorisees(n);
}

void EcrireNombreBasesMemorisees(int nombre) {
  Module().NombreBases = nombre;
  EcrireValeurSession("NombreBasesMemorisees", std::to_string(nombre));
}

void EcrireValeurSession(const std::string& nom, const std::string& texte) {
  if (Registre()) Registre()->EcrireChaineMachine(CleSession(), nom, texte);
}

bool LireValeurSession(const std::string& nom, std::string& texte) {
  texte.clear();
  registre::TRegistre* r = Registre();
  if (!r) return false;
  r->LireChaineMachine(CleSession(), nom, texte);
  if (texte.empty()) r->LireChaineUtilisateur(CleSession(), nom, texte);
  // The error state is that of the last read made: once the machine text is missing or empty, the
  // user hive alone decides the answer.
  return !r->Erreur();
}

bool LireBaseRecente(int n, std::string& texte) { return LireValeurSession("Base " + std::to_string(n), texte); }

// Shifts entries down until a gap or the file itself, then puts the file first. Recording C over
// A, B, C writes A in 2 and B in 3, stops there, and gives C, A, B. With twenty other entries, the
// last one drops out.
void EnregistrerBaseRecente(const std::string& fichier) {
  if (!Registre()) return;
  std::string precedent, v;
  bool arret = false;
  for (int i = 1; !arret && i <= kBasesRecentes; ++i) {
    bool lu = LireBaseRecente(i, v);
    // Decided before the write below, so the slot that stops the loop is still filled, and the old
    // duplicate disappears.
    arret = !lu || v.empty() || TextesEgaux(v, fichier);
    if (i > 1) EcrireValeurSession("Base " + std::to_string(i), precedent);
    precedent = v;
  }
  EcrireValeurSession("Base 1", fichier);
}

void DerniereBaseOuMasque(std::string extension, const std::string& dossier, bool videSiDefaut,
                          std::string& chemin) {
  if (extension.empty() || extension[0] != '.') extension = "." + extension;
  bool defaut = false;
  if (!LireValeurSession("Base 1", chemin)) {
    chemin = NomInterne(DossierProgramme()) + dossier + "*" + extension;
    defaut = true;
  } else if (!TextesEgaux(TPath::Extension(chemin), extension) && !TFile::Existe(chemin)) {
    chemin = TPath::Dossier(chemin) + "*" + extension;
    defaut = true;
  }
  // Also checks the folder of a mask built above; without that folder, the mask stands alone.
  if (!TDirectory::Existe(TPath::Dossier(chemin))) {
    chemin = "*" + extension;
    defaut = true;
  }
  if (defaut && videSiDefaut) chemin.clear();
}

void SauverPositionFiche(const TFichePlacable& fiche, const std::vector<std::string>& sousCles,
                         const std::string& suffixe) {
  if (!Registre()) return;
  TRectangle r;
  bool maximisee = false;
  fiche.LirePlacement(r, maximisee);
  std::string texte = std::string(maximisee ? "1" : "0") + ";" + std::to_string(r.Top) + ";" +
                      std::to_string(r.Left) + ";" + std::to_string(r.Bottom) + ";" + std::to_string(r.Right);
  Registre()->EcrireChaineUtilisateur(CleFenetres(sousCles), fiche.NomClasse() + suffixe, texte);
}

// Answers true only when the saved placement was applied. After a fallback by mode it answers
// false, although the form may have moved.
bool RestaurerPositionFiche(TFichePlacable& fiche, int mode, const std::vector<std::string>& sousCles,
                            const std::string& suffixe) {
  if (!Registre()) return false;
  std::string texte;
  Registre()->LireChaineUtilisateur(CleFenetres(sousCles), fiche.NomClasse() + suffixe, texte);
  TRectangle r;
  bool maximisee = false;
  // A maximised form is accepted wherever its rectangle lies; any other must fit entirely in the
  // desktop area, so a position saved on a larger screen can be refused.
  if (!Registre()->Erreur() && LirePlacement(texte, maximisee, r) && (maximisee || Dedans(r, fiche.Bureau())))
    if (fiche.AppliquerPlacement(r, maximisee)) return true;
  if (mode == 0) return false;
  TRectangle f = fiche.Limites(), bureau = fiche.Bureau(), ecran = fiche.Ecran(), centre;
  int32_t left = 0, top = 0;
  // Any other nonzero mode keeps left and top at 0.
  if (mode == 4 || mode == 5 || mode == 6 || mode == 7) {
    centre = mode == 5 ? bureau : ecran;
    // The screen is set again when there is no reference form, whatever the call left in centre.
    if ((mode == 6 || mode == 7) && !fiche.FicheDeReference(mode, centre)) centre = ecran;
    // A width of 400 in 1000 starting at 0 gives left 300; a width of 1200 gives -100, which the
    // limits below bring back to the desktop's left edge, except in mode 5.
    left = centre.Left + (centre.Largeur() - f.Largeur()) / 2;
    top = centre.Top + (centre.Hauteur() - f.Hauteur()) / 2;
    if (mode != 5) {
      if (left < bureau.Left) left = bureau.Left;
      if (top < bureau.Top) top = bureau.Top;
    }
  }
  fiche.Deplacer(left, top);
  return false;
}

}  // namespace tq
