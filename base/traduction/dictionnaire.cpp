/*
 * Holds the texts in memory and answers lookups by key or by resource identifier. A table is
 * filled from a module's CHAINES; the descriptions of the program's modules then give identifiers
 * to the names found there and add default texts for others. Lookups go through one shared,
 * use-counted object, and a language change builds a second table beside the current one before
 * swapping it in. A recursive lock covers the object, its count and its tables; where the lock of
 * the language state is needed as well, this one is taken first.
 */
#include "base/traduction/dictionnaire.h"

#include <mutex>

#include "base/core/exception.h"
#include "base/serialisation/formatter.h"
#include "base/text/collation.h"
#include "base/text/conversion.h"
#include "base/text/fins_de_ligne.h"
#include "base/traduction/drc.h"
#include "base/core/format.h"
#include "base/core/ressources.h"

namespace tq {

namespace {

// Recursive because Traduire holds it while ChercherParCle takes it again.
std::recursive_mutex& VerrouDictionnaire() {
  static std::recursive_mutex v;
  return v;
}

TDictionnaire* gDictionnaire = nullptr;
// Acquisitions not yet released; the dictionary may be deleted only when this is zero.
int gUtilisateurs = 0;
// Stays true once set, so a dictionary made by a later lookup is destroyed at its last Relacher.
bool gFinalisationDemandee = false;
// Only the creating thread can see this true: the others wait for the lock, which is held during
// the whole creation.
bool gEnCreation = false;

std::string VersCodePage(const std::string& utf8, uint32_t codePage) {
  if (codePage == 0 || !PageDeCodeInstallee(codePage)) codePage = kPage1252;
  return Utf8VersPage(utf8, codePage);
}

// Routes ChargerRessource and TraduireDefaut to the dictionary. A resource
// string asked for while the same thread is already inside a lookup (the
// dictionary being built) gets its default text.
class TTraducteurDictionnaire : public ITraducteur {
 public:
  bool TraduireRessource(const TChaineRessource& r, std::string& texte) override {
    int id = IdentifiantRessource(r);
    if (id == 0 || enCours_) return false;
    TEnCours e;
    // Without a translation this empties texte, and the false returned below tells the caller that
    // it holds nothing usable.
    texte = TraduireRessourceCP(id, ModuleProgramme(), 0);
    return !texte.empty();
  }
  bool TraduireCle(std::string_view cle, std::string& texte) override {
    if (enCours_) return false;
    TEnCours e;
    texte = Traduire(cle, 0);
    return !texte.empty();
  }

 private:
  // Raises the flag for one scope. The destructor lowers it even when the lookup throws; otherwise
  // this thread would get no further translation.
  struct TEnCours {
    TEnCours() { enCours_ = true; }
    ~TEnCours() { enCours_ = false; }
  };
  static thread_local bool enCours_;
};
thread_local bool TTraducteurDictionnaire::enCours_ = false;

TTraducteurDictionnaire& Traducteur() {
  static TTraducteurDictionnaire t;
  return t;
}

// The dictionary itself is made at the first lookup.
[[maybe_unused]] const bool gTraducteurInstalle = [] {
  TracerMessageModule("Initialisation du module Traduction.");
  // Traducteur builds its object on first call, so the address is valid here whatever the order in
  // which static objects are initialised.
  InstallerTraducteur(&Traducteur());
  return true;
}();

// To be called with the lock held and no user left. The destructor withdraws the dictionary from
// the listeners; deleting null does nothing, so this also serves when no lookup has made one.
void Detruire() {
  delete gDictionnaire;
  gDictionnaire = nullptr;
  SignalerChangementTextes();
}

// The dictionary for one lookup, released at the end of the scope.
class TAcces {
 public:
  TAcces() : d_(TDictionnaire::Acquerir()) {}
  ~TAcces() {
    // A null pointer means that Acquerir counted nothing, so there is nothing to release.
    if (d_) TDictionnaire::Relacher();
  }
  TDictionnaire* operator->() const { return d_; }
  explicit operator bool() const { return d_ != nullptr; }

 private:
  TDictionnaire* d_;
};

}  // namespace

// TTableTraductions

namespace {

int ComparerCles(const TypeTraduction& a, const TypeTraduction& b) { return ComparerTextes(a.Cle, b.Cle); }

int ComparerIdentifiants(const TypeTraduction& a, const TypeTraduction& b) {
  // The identifier decides first and the module only separates equal ones. Keyed texts without an
  // association all carry 0 and 0 and so compare equal, which EstTraductionChargee relies on.
  if (a.Identifiant != b.Identifiant) return a.Identifiant < b.Identifiant ? -1 : 1;
  if (a.Module != b.Module) return a.Module < b.Module ? -1 : 1;
  return 0;
}

}  // namespace

TTableTraductions::TTableTraductions()
    : parCle_(CreerIndex(false, ComparerCles, false)), parIdentifiant_(CreerIndex(false, ComparerIdentifiants, false)) {}

void TTableTraductions::Ajouter(TypeTraduction t) { TEMPLATE_TABLE::Ajouter(t); }

void TTableTraductions::AjouterEnMasse(std::vector<TypeTraduction> entrees) {
  // The previous states are restored rather than forced to true: called while a TAssociation
  // lives, this must leave the identifier index off until that object ends.
  bool cle = parCle_->Actif, identifiant = parIdentifiant_->Actif;
  parCle_->SetActif(false);
  parIdentifiant_->SetActif(false);
  for (TypeTraduction& t : entrees) TEMPLATE_TABLE::Ajouter(t);
  parCle_->SetActif(cle);
  parIdentifiant_->SetActif(identifiant);
}

const TypeTraduction* TTableTraductions::ChercherParCle(std::string_view cle) const {
  // Only the key needs a value, since ComparerCles looks at nothing else.
  TypeTraduction sonde;
  sonde.Cle = cle;
  uint32_t numero;
  return parCle_->Chercher(sonde, numero) ? &Enregistrement(numero) : nullptr;
}

const TypeTraduction* TTableTraductions::ChercherParIdentifiant(int identifiant, THandleModule module) const {
  TypeTraduction sonde;
  sonde.Identifiant = identifiant;
  sonde.Module = module;
  uint32_t numero;
  return parIdentifiant_->Chercher(sonde, numero) ? &Enregistrement(numero) : nullptr;
}

bool TTableTraductions::AssocierIdentifiant(std::string_view cle, int identifiant, THandleModule module) {
  TypeTraduction sonde;
  sonde.Cle = cle;
  uint32_t numero;
  // Needs the key index to be active, which is why TAssociation switches off only the identifier
  // index.
  if (!parCle_->Chercher(sonde, numero)) return false;
  TypeTraduction t = Enregistrement(numero);
  t.Identifiant = identifiant;
  t.Module = module;
  return Modifier(numero, t);
}

// TDictionnaire

TDictionnaire::TDictionnaire() : TObjetInterfacable(nullptr, false), table_(std::make_unique<TTableTraductions>()) {
  // May load a language and call the listeners; this object is not among them yet and reads the
  // resulting module itself just below.
  module_ = TChangementDeLangue::ModuleRessources();
  ChargerChaines(module_, *table_, puits_);
  AssocierToutIdentifiants(*table_, puits_);
  // Registered last: if the loading above throws, the destructor does not run, and an earlier
  // registration would leave a dangling pointer among the listeners.
  TChangementDeLangue::AjouterNotifiable(this);
}

TDictionnaire::~TDictionnaire() { TChangementDeLangue::RetirerNotifiable(this); }

TDictionnaire* TDictionnaire::Acquerir() {
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  // The creation can itself ask for a text on this thread, through the recursive lock; null sends
  // that request away instead of starting a second creation.
  if (gEnCreation) return nullptr;
  if (!gDictionnaire) {
    gEnCreation = true;
    try {
      gDictionnaire = Nouveau<TDictionnaire>();
    } catch (...) {
      // Without this reset a failed creation would block every later lookup; with it, the next one
      // tries again.
      gEnCreation = false;
      throw;
    }
    gEnCreation = false;
  }
  ++gUtilisateurs;
  return gDictionnaire;
}

void TDictionnaire::Relacher() {
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  if (gUtilisateurs > 0 && --gUtilisateurs == 0 && gFinalisationDemandee) Detruire();
}

void TDictionnaire::Finaliser() {
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  gFinalisationDemandee = true;
  // With lookups still running, the deletion is left to the Relacher that brings the count to
  // zero.
  if (gUtilisateurs == 0) Detruire();
}

const std::string* TDictionnaire::ChercherParCle(std::string_view cle) const {
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  const TypeTraduction* t = table_->ChercherParCle(cle);
  return t ? &t->Texte : nullptr;
}

const std::string* TDictionnaire::ChercherParIdentifiant(int identifiant, THandleModule module) const {
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  const TypeTraduction* t = table_->ChercherParIdentifiant(identifiant, module);
  return t ? &t->Texte : nullptr;
}

void TDictionnaire::ChargerChaines(THandleModule module, TTableTraductions& table, const TPuitsDiagnostic& puits) {
  std::string chaines;
  if (!RessourceModule(module, "CHAINES", chaines)) return;
  std::vector<TypeTraduction> entrees;
  // Identifier and module start at 0 and are filled in later by AssocierIdentifiants when a
  // description holds the same name.
  for (TChaineLue& e : AnalyserChaines(chaines, puits)) entrees.push_back({std::move(e.Cle), 0, 0, std::move(e.Texte)});
  table.AjouterEnMasse(std::move(entrees));
}

void TDictionnaire::AssocierIdentifiants(TTableTraductions& table, std::string_view drc, bool principal,
                                         THandleModule module, const TPuitsDiagnostic& puits) {
  static constexpr std::string_view kDefine = "#define ";
  size_t position = 0;  // in the string table, kept from one name to the next
  size_t p = 0;
  // The names of one description are distinct: those without an entry are
  // added together at the end.
  std::vector<TypeTraduction> nouvelles;
  TTableTraductions::TAssociation association(table);
  while ((p = drc.find(kDefine, p)) != std::string_view::npos) {
    size_t debutNom = p + kDefine.size();
    size_t blanc = drc.find(' ', debutNom);
    if (blanc == std::string_view::npos) break;
    std::string_view nom = drc.substr(debutNom, blanc - debutNom);
    // Exactly five characters are read, so an identifier must have five digits and cannot overflow
    // an int. In "#define X 65535" the blank is at 9 and the digits at 10 to 14; a shorter number
    // would take in the end of the line and be rejected.
    std::string_view chiffres = drc.substr(blanc + 1, 5);
    int identifiant = 0;
    bool nombre = !chiffres.empty();
    for (char c : chiffres) {
      nombre = nombre && c >= '0' && c <= '9';
      identifiant = identifiant * 10 + (c - '0');
    }
    if (!nombre)
      throw EConvertError("'" + std::string(chiffres) + "' " + ChargerRessource(Traduction_RS_EntierIncorrect));
    // Skips the blank, the five digits and one character of line end: with the blank at 9 the
    // search resumes at 16. The bound covers a text that ends right after the digits.
    p = std::min(blanc + 7, drc.size());
    // A translated entry keeps its text and only gains the identifier and module; the default text
    // is not even read.
    if (table.AssocierIdentifiant(nom, identifiant, module)) continue;
    std::string texte = LireChaineC(nom, drc, position);
    // A name with no line in the string table, or with an empty text, gets no entry.
    if (texte.empty()) continue;
    if (principal && puits)
      puits(Formater("    Chaîne de ressource inconnue %0:s, valeur %1:s", {nom, "\"" + texte + "\""}));
    nouvelles.push_back({std::string(nom), identifiant, module, Cp1252VersUtf8(texte)});
  }
  table.AjouterEnMasse(std::move(nouvelles));
}

void TDictionnaire::AssocierToutIdentifiants(TTableTraductions& table, const TPuitsDiagnostic& puits) {
  for (THandleModule m : ModulesDuProgramme()) {
    if (puits)
      puits(Formater("Analyse du DRC en ressource dans le module $%0:x (%1:s)", {m, NomFichierModule(m)}));
    // A new string for each module, so that the description of one is not applied to the next.
    std::string drc;
    RessourceModule(m, "DRC", drc);
    // With principal false, names without an entry are added without a report to the sink.
    AssocierIdentifiants(table, drc, false, m, puits);
  }
}

std::string TDictionnaire::LireChaineC(std::string_view nom, std::string_view drc, size_t& position) {
  // The leading tab and the comma delimit the name, so that looking for RS_A does not stop at
  // RS_AB.
  std::string motif = "\t" + std::string(nom) + ",\t\"";
  size_t p = drc.find(motif, std::min(position, drc.size()));
  // A table out of the order of its names is still read, from the start.
  if (p == std::string_view::npos) p = drc.find(motif);
  // position is left unchanged, so a missing name does not disturb the forward pass for the next
  // one.
  if (p == std::string_view::npos) return {};
  position = p + motif.size();
  std::string r;
  for (;;) {
    // Copies up to each backslash that comes before the next quote, then the escaped character.
    // For a\"b" it takes a, then the quote, and moves past both characters of the escape; the next
    // quote has no backslash before it and ends the loop.
    size_t barre = drc.find('\\', position);
    size_t guillemet = drc.find('"', position);
    if (barre == std::string_view::npos || guillemet < barre || barre + 1 >= drc.size()) break;
    r.append(drc.substr(position, barre - position));
    char c = drc[barre + 1];
    r += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    position = barre + 2;
  }
  // The rest runs to the closing quote, or to the end of the description when there is none.
  size_t guillemet = std::min(drc.find('"', position), drc.size());
  r.append(drc.substr(position, guillemet - position));
  position = std::min(guillemet + 1, drc.size());
  return ConvertirFinsDeLigne(r, kFinDeLigneCrLf);
}

bool TDictionnaire::PreparerLangue(THandleModule module) {
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  auto table = std::make_unique<TTableTraductions>();
  ChargerChaines(module, *table, puits_);
  // Tested before the association, which would add default texts and hide that the module has none
  // of its own.
  if (table->Nombre() == 0) return false;
  AssocierToutIdentifiants(*table, puits_);
  // Kept aside while lookups go on with table_. If another listener refuses the change, it stays
  // unused until the next preparation replaces it.
  tablePreparee_ = std::move(table);
  modulePrepare_ = module;
  return true;
}

void TDictionnaire::AppliquerLangue(THandleModule) {
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  // The move below leaves tablePreparee_ null, so a call without a new preparation changes
  // nothing.
  if (!tablePreparee_) return;
  // Destroys the old table, and with it the texts to which earlier lookups may still point.
  table_ = std::move(tablePreparee_);
  module_ = modulePrepare_;
  modulePrepare_ = 0;
  SignalerChangementTextes();
}

void TDictionnaire::DefinirPuits(TPuitsDiagnostic puits) {
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  puits_ = std::move(puits);
}

// Lookups

std::string Traduire(std::string_view cle, uint32_t codePage) {
  TAcces d;
  if (!d) return {};
  // Held until the text has been converted into its own string, because t points into a table that
  // AppliquerLangue can replace.
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  const std::string* t = d->ChercherParCle(cle);
  return t ? VersCodePage(*t, codePage) : std::string();
}

std::string TraduireRessourceCP(int identifiant, THandleModule module, uint32_t codePage) {
  TAcces d;
  if (!d) return {};
  std::lock_guard<std::recursive_mutex> l(VerrouDictionnaire());
  const std::string* t = d->ChercherParIdentifiant(identifiant, module);
  return t ? VersCodePage(*t, codePage) : std::string();
}

std::string TraduireRessource(int identifiant, THandleModule module) {
  return TraduireRessourceCP(identifiant, module, kPageUtf8);
}

bool EstTraductionChargee() {
  // The second lookup finds the first entry still carrying 0 and 0, that is a keyed text which no
  // description claimed.
  return !TraduireRessource(65535, ModuleProgramme()).empty() && !TraduireRessource(0, 0).empty();
}

}  // namespace tq
