/*
 * Keeps a tree of typed variables whose values are stored as text, and brings it back in line with
 * a built-in default tree after a load. Loading records whether the read failed; the pass then
 * runs at once or waits for TraiterPassePublicationEnAttente. The pass declares the default
 * entries parents first, flags in declarees_ the IDENTs it meets or creates, then deletes the
 * unflagged variables, so declaration has to come before deletion. Creations, changes and
 * deletions go through service routines that work on the table's current article, which is why the
 * cursor is saved and moved around them. THttpParametres offers the same operations on the current
 * base's table.
 */
#include "model/entities/publication_internet.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/version/version.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/etablissements.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemPublicationSurInternet = TypePublicationSurInternetMemoire;

// IDENT, parent, name, 1 byte, index, value, default value, type, published,
// modified, 1 byte.
static_assert(4 + 4 + 31 + 1 + 4 + 256 + 256 + 1 + 1 + 1 + 1 == kTaillePublicationSurInternetStockee);

// Indexed by the numeric value of TypeHttpVariable, so the order must follow the enum: value 4
// gives "TypeHttpColor". RemplirLigneSQL writes these texts to the TYPEVARIABLE column, so
// renaming one changes the exported data.
constexpr const char* kNomsTypes[] = {
    "TypeHttpCategorie", "TypeHttpCardinal",    "TypeHttpBoolean",    "TypeHttpString",
    "TypeHttpColor",     "TypeHttpAlignment",   "TypeHttpFontStyles", "TypeHttpDateTime",
    "TypeHttpDomaine",   "TypeHttpTraduction",  "TypeHttpNote",       "TypeHttpChampsDeBits",
    "TypeHttpLongNote",  "TypeHttpDouble",      "TypeHttpArrondi",    "TypeHttpEnsemble"};
// Catches a type added to the enum without a name here. It checks the count alone: two swapped
// names would still compile.
static_assert(std::size(kNomsTypes) == kDernierTypeHttpVariable + 1);

// Compares ignoring case for the letters A to Z, so "MOTDEPASSE" matches too. The sizes are
// compared first because std::equal is given no end for the second text.
bool EstMotDePasse(std::string_view nom) {
  constexpr std::string_view kMotDePasse = "MotDePasse";
  return nom.size() == kMotDePasse.size() &&
         std::equal(nom.begin(), nom.end(), kMotDePasse.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
         });
}

}  // namespace

// ------------------------------------------------------------- THttpChaine

std::string THttpChaine::BooleenEnChaine(bool valeur) { return valeur ? "true" : "false"; }

// Element 0 is never written: the first character stands for element 1. With elements 1 and 3 set
// and nombre 4 the result is "1010".
std::string THttpChaine::ChampsDeBitsEnChaine(const TypeChampsDeBits& champs, int nombre) {
  std::string texte;
  // A negative nombre gives an empty text; without the max its conversion to size_t would ask for
  // a huge reservation.
  texte.reserve(static_cast<size_t>(std::max(nombre, 0)));
  // The size test comes before champs.test, which throws for a position outside the bitset;
  // positions from 88 up therefore give '0'.
  for (int i = 1; i <= nombre; ++i)
    texte += i < static_cast<int>(champs.size()) && champs.test(static_cast<size_t>(i)) ? '1' : '0';
  return texte;
}

// One character per week, the first standing for SEMAINE_MINIMUM, so the length is the same
// whatever the domain holds.
std::string THttpChaine::DomaineEnChaine(const TypeDomaineHebdomadaire& domaine) {
  std::string texte;
  texte.reserve(SEMAINE_MAXIMUM);
  for (int s = SEMAINE_MINIMUM; s <= SEMAINE_MAXIMUM; ++s) texte += domaine.Contient(s) ? '1' : '0';
  return texte;
}

// Reads the low byte first, since it holds red: 0x00102030 becomes "#302010". Bits 24 to 31 are
// ignored.
std::string THttpChaine::CouleurEnChaine(TColor couleur) {
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  const auto c = static_cast<uint32_t>(couleur);
  std::string texte = "#";
  for (int decalage : {0, 8, 16}) {
    const uint32_t octet = (c >> decalage) & 0xFF;
    texte += kChiffres[octet >> 4];
    texte += kChiffres[octet & 0xF];
  }
  return texte;
}

// The whole text must be consumed: "12" gives 12, while "12a", " 12", an empty text and
// "2147483648", which overflows, all give 0. A caller cannot tell these from a real "0".
int32_t THttpChaine::ChaineEnEntier(std::string_view texte) {
  int32_t valeur = 0;
  const char* debut = texte.data();
  const char* fin = texte.data() + texte.size();
  // std::from_chars refuses a leading '+', so it is skipped by hand. A lone "+" then leaves
  // nothing to read and gives 0.
  if (debut != fin && *debut == '+') ++debut;
  const auto [p, erreur] = std::from_chars(debut, fin, valeur);
  return erreur == std::errc() && p == fin && debut != fin ? valeur : 0;
}

// EntierEnChaine(7, 3) gives "007"; a text already long enough is never cut, and longueur 0 means
// no padding. The length test before the subtraction keeps the unsigned difference from wrapping.
std::string THttpChaine::EntierEnChaine(int64_t valeur, int longueur) {
  std::string texte = std::to_string(valeur);
  if (static_cast<int>(texte.size()) < longueur) texte.insert(0, static_cast<size_t>(longueur) - texte.size(), '0');
  return texte;
}

// ------------------------------------------------------------------- table

const TDescriptionTable& TNetPublicationSurInternet::Description() {
  // Both layouts store the same fields; the older one copies its strings as
  // short strings.
  static const std::vector<TChampStocke> champs = {
      ChampIdent(0),
      ChampEntier(4, 4, Off(offsetof(MemPublicationSurInternet, IdentPere))),
      ChampChaine(8, 30, Off(offsetof(MemPublicationSurInternet, Nom))),
      ChampEntier(40, 4, Off(offsetof(MemPublicationSurInternet, Indice))),
      ChampChaine(44, 255, Off(offsetof(MemPublicationSurInternet, Valeur))),
      ChampChaine(300, 255, Off(offsetof(MemPublicationSurInternet, ValeurParDefaut))),
      ChampOctets(556, 1, Off(offsetof(MemPublicationSurInternet, TypeVariable))),
      ChampOctets(557, 1, Off(offsetof(MemPublicationSurInternet, Publie))),
      ChampOctets(558, 1, Off(offsetof(MemPublicationSurInternet, Modifie)))};
  // The order of the three Index entries matters: kIndexPereNomIndice, kIndexPere and
  // kIndexPereNom refer to them by number as 3, 4 and 5. The numeric offsets in champs are those
  // of the stored record, which differ from the memory ones: the type is at 556 when stored but at
  // 43 in memory, just after the name.
  static const TDescriptionTable d{
      .Nom = "PUBLICATIONSURINTERNET",
      .Fichier = ".PSI",
      .NomClasse = "TNetPublicationSurInternet",
      .TailleMemoire = sizeof(MemPublicationSurInternet),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemPublicationSurInternet, IdentPere))),
                          CleChaine(Off(offsetof(MemPublicationSurInternet, Nom)), 30),
                          CleCardinal(Off(offsetof(MemPublicationSurInternet, Indice)))},
                 .Unique = true},
                {.Cles = {CleCardinal(Off(offsetof(MemPublicationSurInternet, IdentPere)))}},
                {.Cles = {CleCardinal(Off(offsetof(MemPublicationSurInternet, IdentPere))),
                          CleChaine(Off(offsetof(MemPublicationSurInternet, Nom)), 30)}}},
      .Courante = {.Taille = kTaillePublicationSurInternetStockee,
                   .Champs = champs},
      .Anciennes = {{.Taille = kTaillePublicationSurInternetStockee,
                     .Champs = champs,
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetPublicationSurInternetAvant7_0_0"}},
  };
  return d;
}

TNetPublicationSurInternet* DeclarerTablePublicationSurInternet(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetPublicationSurInternet>(base, version);
}
TNetXi* DeclarerTablePublicationSurInternetModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTablePublicationSurInternet(base, version);
}

TNetPublicationSurInternet* TablePublicationSurInternetDe(TNetBase* base) {
  return TableEntiteDe<TNetPublicationSurInternet>(base);
}
TNetPublicationSurInternet* TablePublicationSurInternetCourante() {
  return TablePublicationSurInternetDe(GetBaseCourante());
}

// A base without this table is simply passed over.
void TraiterPassePublicationEnAttente(TNetBase* base) {
  if (TNetPublicationSurInternet* t = TablePublicationSurInternetDe(base)) t->TraiterPasseEnAttente();
}

// declarees_ is emptied as well, because IDENTs flagged for a former table mean nothing in the new
// one.
int32_t TNetPublicationSurInternet::CreerTableXi() {
  lectureEnErreur_ = false;
  passeEnAttente_ = false;
  declarees_.clear();
  return TNetXiTQ::CreerTableXi();
}

// Both flags are reset before the inherited read, so that a failure found in the header is the
// first thing recorded for this read. A non-null result counts as a failure and is still handed to
// the caller.
TResultat* TNetPublicationSurInternet::LireEntete(IFormatter* reader) {
  lectureEnErreur_ = false;
  passeEnAttente_ = false;
  TResultat* r = TNetXiTQ::LireEntete(reader);
  if (r) lectureEnErreur_ = true;
  return r;
}

// A read can fail by throwing or by filling resultat; either way the flag is set, and
// ApresChargement and TraiterPasseEnAttente then leave the tree alone.
void TNetPublicationSurInternet::LireDonnees(IFormatter* reader, TResultat*& resultat) {
  try {
    TNetXiTQ::LireDonnees(reader, resultat);
  } catch (...) {
    lectureEnErreur_ = true;
    throw;
  }
  if (resultat) lectureEnErreur_ = true;
}

// Runs on the converted memory record. A type of 16 or more adds an error to erreurs; the record
// itself is not altered here.
void TNetPublicationSurInternet::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int,
                                                         TErreur*& erreurs) {
  const MemPublicationSurInternet& p = *reinterpret_cast<const MemPublicationSurInternet*>(memoire);
  if (p.TypeVariable > kDernierTypeHttpVariable)
    ChainerErreur(TErreur::Create(Formater("TypeVariable %d incorrect", {static_cast<int64_t>(p.TypeVariable)})),
                  erreurs, Formater("Erreur conversion déserialisation %s (%s)", {Nom(), NomClasse()}));
}

// Three outcomes: nothing after a failed read, a postponed pass when the base is in state 0, or
// the pass at once. A table without a base takes the last path.
void TNetPublicationSurInternet::ApresChargement() {
  TNetXiTQ::ApresChargement();
  // A table read with an error may lack variables: declaring the tree on it
  // would create and delete on the server what the read missed.
  if (lectureEnErreur_) return;
  if (Base() && Base()->EstDansEtat(0)) {
    passeEnAttente_ = true;
    return;
  }
  CreerArbreParDefaut();
}

// The flag is cleared before the pass runs, so a second or nested call does nothing. The error
// flag is tested again because a LireDonnees that failed after the pass was put off may have set
// it.
void TNetPublicationSurInternet::TraiterPasseEnAttente() {
  if (!passeEnAttente_) return;
  passeEnAttente_ = false;
  if (!lectureEnErreur_) CreerArbreParDefaut();
}

// The column names must stay the same as those RemplirLigneSQL fills. TYPEVARIABLE is a text
// column because it receives the type's name, not its number. The unique index repeats the
// identity used in the base: name, parent and index.
bool TNetPublicationSurInternet::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_PUBLICATIONSURINTERNET");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* pere = t.AjouterChamp<TStructureChampReference>("IDENTPERE");
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 30);
  nom->SetNonNul(true);
  auto* indice = t.AjouterChamp<TStructureChampCardinal>("INDICE");
  indice->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("VALEUR", 255);
  t.AjouterChamp<TStructureChampChaine>("VALEURPARDEFAUT", 255);
  t.AjouterChamp<TStructureChampChaine>("TYPEVARIABLE", 50);
  t.AjouterChamp<TStructureChampBoolean>("PUBLIE");
  t.AjouterChamp<TStructureChampBoolean>("MODIFIE");
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_PUBLICATIONSURINTERNET", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_PUBLICATIONSURINTERNET",
                                                   std::vector<TStructureChamp*>{nom, pere, indice}, true));
  return true;
}

// Works on the stored bytes, not on the memory record, so its offsets (4, 8, 40, 44, 300, 556 to
// 558) must follow those in Description.
void TNetPublicationSurInternet::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  const std::string nom = ChaineStockee(s + 8, 30);
  // A password leaves the base only through the publication itself.
  const bool secret = EstMotDePasse(nom);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTPERE", Lire32(s + 4));
  r.Chaine("NOM", nom);
  r.Cardinal("INDICE", Lire32(s + 40));
  r.Chaine("VALEUR", secret ? std::string() : ChaineStockee(s + 44, 255));
  r.Chaine("VALEURPARDEFAUT", secret ? std::string() : ChaineStockee(s + 300, 255));
  // A type outside the known range leaves this text empty rather than reading past the table of
  // names.
  std::string type;
  THttpParametres::TexteTypeHttpVariable(s[556], type);
  r.Chaine("TYPEVARIABLE", type);
  r.Booleen("PUBLIE", s[557] != 0);
  r.Booleen("MODIFIE", s[558] != 0);
}

// ---------------------------------------------------------------- look-ups

bool TNetPublicationSurInternet::LireVariable(uint32_t article, MemPublicationSurInternet& variable) const {
  // Article 0 means "none", which lets callers pass the result of a look-up straight in and test a
  // single answer. After false, variable must not be relied on.
  return article != 0 && GetArticle(article, &variable);
}

// Fills a blank record with the three key fields and searches the unique index with it. That index
// admits one variable per parent, name ignoring case and index, so there is a single candidate to
// check. With "MotDePasse" stored, asking for "MOTDEPASSE" finds it through the index and still
// answers 0. The comparison uses the key's own Nom, so both names have the same short-string form.
uint32_t TNetPublicationSurInternet::ChercherVariable(uint32_t identPere, std::string_view nom, uint32_t indice) {
  if (!GetXi()) return 0;
  MemPublicationSurInternet cle;
  THttpParametres::ViderEnregistrement(cle);
  cle.IdentPere = identPere;
  cle.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  cle.Indice = indice;
  const uint32_t article = XiChercherNumero(GetXi(), kIndexPereNomIndice, &cle);
  // The index ignores case; the look-up does not.
  MemPublicationSurInternet trouve;
  return LireVariable(article, trouve) && trouve.Nom.Vue() == cle.Nom.Vue() ? article : 0;
}

// With IDENT 57, an empty name and index 0, the answer is the article of variable 57 itself; with
// index 1 the same call searches by key under parent 57. IDENT 0 is the parent of the roots and
// has no record, hence the 0 answer.
uint32_t TNetPublicationSurInternet::TrouverVariable(uint32_t identPere, std::string_view nom, uint32_t indice) {
  if (nom.empty() && indice == 0) {
    uint32_t article = 0;
    return identPere != 0 && ChercherArticleIdent(identPere, article) ? article : 0;
  }
  return ChercherVariable(identPere, nom, indice);
}

// By key, a variable of another type answers 0, so it can't be taken for a parent. By IDENT, the
// answer is identPere itself once it is known to exist, whatever its type.
uint32_t TNetPublicationSurInternet::GetIdentCategorie(uint32_t identPere, std::string_view nom, uint32_t indice) {
  if (nom.empty() && indice == 0) return TrouverVariable(identPere, nom, indice) ? identPere : 0;
  MemPublicationSurInternet v;
  return LireVariable(ChercherVariable(identPere, nom, indice), v) && v.TypeVariable == TypeHttpCategorie ? v.Ident
                                                                                                          : 0;
}

// An empty result may mean no table, no such variable, another type, or a value that is really
// empty. The type is not compared when the variable is designated by its IDENT.
std::string TNetPublicationSurInternet::GetValeur(TypeHttpVariable type, uint32_t identPere, std::string_view nom,
                                                  uint32_t indice) {
  const bool parIdent = nom.empty() && indice == 0;
  MemPublicationSurInternet v;
  if (!LireVariable(TrouverVariable(identPere, nom, indice), v)) return {};
  return parIdent || v.TypeVariable == type ? v.Valeur.Texte() : std::string();
}

// ------------------------------------------------------------------- pass

void TNetPublicationSurInternet::PositionnerSur(uint32_t article) { XiLire(GetXi(), article); }

// Finds the variable, then leaves it, refreshes it or creates it. True means that no creation was
// refused, not that the value is now the one given: a variable of another type or one changed by a
// user also answers true.
bool TNetPublicationSurInternet::DeclarerVariable(uint32_t identPere, const std::string& nom, uint32_t indice,
                                                  bool modifie, bool publie, TypeHttpVariable type,
                                                  const std::string& valeur) {
  if (!GetXi()) return false;
  TPositionGardee garde(this);
  const uint32_t article = TrouverVariable(identPere, nom, indice);
  MemPublicationSurInternet v;
  if (LireVariable(article, v)) {
    // Another type: neither refreshed nor declared, deleted at the end.
    if (v.TypeVariable != type) return true;
    // Flagged before the Modifie test: a variable changed by a user keeps its own value but must
    // still escape the deletion at the end of the pass.
    MarquerDeclaree(v.Ident);
    // The argument counts as much as the stored flag: an entry declared with modifie true gives
    // its value at creation, and later passes leave that value as it is.
    if (v.Modifie || modifie) return true;
    // Written only where it differs: the service would change nothing else.
    if ((v.Publie != 0) != publie) {
      // The service routine takes no article number, so the variable has to be made current first;
      // garde puts the caller's position back on return.
      PositionnerSur(article);
      ModifierPubliePublicationSurInternetCouranteParService(publie, false);
    }
    // The default is converted to the same 255-character form as the stored value before
    // comparing. If the conversion altered the text, comparing the raw one would show a
    // difference, and send a change, at each pass.
    if (v.Valeur.Vue() != Type_ChaineCourte255::DepuisTexte(valeur).Vue()) {
      // Positioned again, since the publication branch above may not have run, and this step
      // should not depend on where that call left the cursor.
      PositionnerSur(article);
      ModifierValeurPublicationSurInternetCouranteParService(valeur, false);
    }
    return true;
  }
  if (!CreerPublicationSurInternetParService(identPere, nom, indice, valeur, type, publie, modifie)) {
    XiLire(GetXi(), 0);
    return false;
  }
  // The routine made the new variable current.
  uint32_t ident = 0;
  // The IDENT is known only once the record exists, so it is read back from the current article.
  // Without the flag, SupprimerVariablesNonDeclarees would delete the variable just created.
  // Flagging it twice has no effect, declarees_ being a set.
  if (GetIdentArticle(XiArticleCourant(GetXi()), ident) && ident) MarquerDeclaree(ident);
  return true;
}

// Must follow a complete round of declarations: with declarees_ empty it would delete the whole
// table. A variable found with a type other than the default's is unflagged, so it goes here, and
// a later pass can create it with the new type.
void TNetPublicationSurInternet::SupprimerVariablesNonDeclarees() {
  if (!GetXi()) return;
  TPositionGardee garde(this);
  // Collected first: each deletion changes the table being walked.
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, GetXi(), 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (!EstDeclaree(static_cast<const MemPublicationSurInternet*>(adresse)->Ident)) articles.push_back(it.Article);
  for (uint32_t article : articles) {
    // An article in the list may have disappeared with an earlier deletion, so it is checked
    // before being made current.
    if (!ExisteArticle(article)) continue;
    PositionnerSur(article);
    SupprimerPublicationSurInternetCouranteParService();
  }
}

// Walks the default list once, turning list positions into IDENTs. If entry 0 is a root category
// that has IDENT 12, an entry with Parent 0 is declared under 12. This relies on a parent standing
// before its children in the list.
void TNetPublicationSurInternet::CreerArbreParDefaut() {
  // A direct call also settles a postponed pass, which would otherwise run a second time.
  passeEnAttente_ = false;
  if (!GetXi()) return;
  TPositionGardee garde(this);
  const std::string etablissement = TEtablissement::GetNomPrincipal();
  // Without a base the test is false, and the default password length is then "12".
  const bool avant6 = Base() && VersionInferieureAuxNumeros(Base()->VersionLecture(), 6, 0, 0, 0, 2);
  // Flags left by an earlier pass would protect variables that the list no longer holds.
  declarees_.clear();
  const std::vector<TVariableParDefaut>& arbre = ArbreParDefaut();
  // The IDENT of each category of the list, 0 while it has none.
  std::vector<uint32_t> categories(arbre.size(), 0);
  std::string valeur;
  for (size_t i = 0; i < arbre.size(); ++i) {
    const TVariableParDefaut& v = arbre[i];
    uint32_t pere = 0;
    if (v.Parent >= 0) {
      pere = categories[static_cast<size_t>(v.Parent)];
      // A category that could not be made: its content would land elsewhere.
      if (pere == 0) continue;
    }
    switch (v.Source) {
      case TVariableParDefaut::TSource::Texte: valeur = v.Valeur; break;
      case TVariableParDefaut::TSource::TexteTraduit: valeur = TraduireDefaut(v.Valeur); break;
      case TVariableParDefaut::TSource::NomEtablissement: valeur = etablissement; break;
      case TVariableParDefaut::TSource::LongueurMotDePasse: valeur = avant6 ? "0" : "12"; break;
    }
    DeclarerVariable(pere, v.Nom, v.Indice, v.Modifie, v.Publie, v.Type, valeur);
    // Looked up afterwards because the category may have existed already, and DeclarerVariable
    // returns no IDENT. The result is 0 if the creation was refused or if that key belongs to a
    // variable of another type; the entries below it are then skipped.
    if (v.Type == TypeHttpCategorie) categories[i] = GetIdentCategorie(pere, v.Nom, v.Indice);
  }
  SupprimerVariablesNonDeclarees();
}

// --------------------------------------------------------- THttpParametres

namespace {

// The table is looked up afresh at each call, so changing the current base redirects the functions
// below at once.
TNetPublicationSurInternet* TableCourante() { return TablePublicationSurInternetCourante(); }

}  // namespace

// The outcome of the declaration is not tested: the look-up that follows answers 0 if there is no
// category at that key, and otherwise the IDENT to use as parent for its children.
uint32_t THttpParametres::DeclarerCategorie(uint32_t identPere, const std::string& nom, uint32_t indice,
                                            bool publie) {
  DeclarerVariable(identPere, nom, indice, false, publie, TypeHttpCategorie, std::string());
  return GetIdentCategorie(identPere, nom, indice);
}
// Alone among the typed helpers in letting the caller choose modifie; the others pass false, so
// their variables go on following the default until the stored flag is set.
bool THttpParametres::DeclarerCardinal(uint32_t identPere, const std::string& nom, uint32_t indice, bool modifie,
                                       bool publie, int32_t valeur) {
  return DeclarerVariable(identPere, nom, indice, modifie, publie, TypeHttpCardinal,
                          THttpChaine::EntierEnChaine(valeur, 0));
}
bool THttpParametres::DeclarerBooleen(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                                      bool valeur) {
  return DeclarerVariable(identPere, nom, indice, false, publie, TypeHttpBoolean, THttpChaine::BooleenEnChaine(valeur));
}
bool THttpParametres::DeclarerChaine(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                                     const std::string& valeur) {
  return DeclarerVariable(identPere, nom, indice, false, publie, TypeHttpString, valeur);
}
bool THttpParametres::DeclarerCouleur(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                                      TColor valeur) {
  return DeclarerVariable(identPere, nom, indice, false, publie, TypeHttpColor, THttpChaine::CouleurEnChaine(valeur));
}
bool THttpParametres::DeclarerDomaine(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                                      const TypeDomaineHebdomadaire& valeur) {
  return DeclarerVariable(identPere, nom, indice, false, publie, TypeHttpDomaine, THttpChaine::DomaineEnChaine(valeur));
}
// Writes elements 1 to 80 of the 88 the bitset holds, so the text always has 80 characters, well
// within the 255 of the value.
bool THttpParametres::DeclarerEnsemble(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                                       const TypeChampsDeBits& valeur) {
  return DeclarerVariable(identPere, nom, indice, false, publie, TypeHttpEnsemble,
                          THttpChaine::ChampsDeBitsEnChaine(valeur, 80));
}
// Stores the key as given, untranslated, whereas a TexteTraduit entry of the default tree stores
// the translated text.
bool THttpParametres::DeclarerTraduction(uint32_t identPere, const std::string& nom, uint32_t indice, bool publie,
                                         const std::string& cle) {
  return DeclarerVariable(identPere, nom, indice, false, publie, TypeHttpTraduction, cle);
}
// False when the current base has no such table, as well as after a refused creation.
bool THttpParametres::DeclarerVariable(uint32_t identPere, const std::string& nom, uint32_t indice, bool modifie,
                                       bool publie, TypeHttpVariable type, const std::string& valeur) {
  TNetPublicationSurInternet* t = TableCourante();
  return t && t->DeclarerVariable(identPere, nom, indice, modifie, publie, type, valeur);
}

uint32_t THttpParametres::ChercherVariable(uint32_t identPere, std::string_view nom, uint32_t indice) {
  TNetPublicationSurInternet* t = TableCourante();
  return t ? t->ChercherVariable(identPere, nom, indice) : 0;
}
uint32_t THttpParametres::GetIdentCategorie(uint32_t identPere, std::string_view nom, uint32_t indice) {
  TNetPublicationSurInternet* t = TableCourante();
  return t ? t->GetIdentCategorie(identPere, nom, indice) : 0;
}
// valeur is overwritten in each case, so no earlier content survives a failed look-up.
void THttpParametres::GetValeur(TypeHttpVariable type, uint32_t identPere, std::string_view nom, std::string& valeur,
                                uint32_t indice) {
  TNetPublicationSurInternet* t = TableCourante();
  valeur = t ? t->GetValeur(type, identPere, nom, indice) : std::string();
}
// A missing variable, one of another type found by key, and a text that is not a number all come
// out as 0.
int32_t THttpParametres::GetValeurCardinal(uint32_t identPere, std::string_view nom, uint32_t indice) {
  std::string valeur;
  GetValeur(TypeHttpCardinal, identPere, nom, valeur, indice);
  return THttpChaine::ChaineEnEntier(valeur);
}
// Two steps, because a variable is found under its parent's IDENT: first the root category, then
// the variable inside it. If the category is missing the answer is 0; going on with IDENT 0 would
// search among the roots instead.
int32_t THttpParametres::GetLongueurMotDePasse() {
  const uint32_t espace = GetIdentCategorie(0, "Espace", 0);
  return espace ? GetValeurCardinal(espace, "LongueurMotDePasse", 0) : 0;
}

// genre matters for "Espace" (0 to 2) and "Ressource" (0 to 3) alone: "Espace" with 1 gives
// "EspaceEtudiants", "Ressource" with 2 gives "Etudiants". Names are compared with their case, and
// since texte may be left as it was, the caller should set it beforehand.
void THttpParametres::GetNomPage(std::string_view nom, int32_t genre, std::string& texte) {
  static constexpr const char* kEspaces[] = {"EspaceEnseignants", "EspaceEtudiants", "EspaceInvites"};
  static constexpr const char* kRessources[] = {"Enseignants", "Diplomes", "Etudiants", "Salles"};
  if (nom == "PageAccueil") texte = "PageAccueil";
  else if (nom == "Espace" && genre >= 0 && genre < 3) texte = kEspaces[genre];
  else if (nom == "PlanningGeneral") texte = "Plannings";
  else if (nom == "Ressource" && genre >= 0 && genre < 4) texte = kRessources[genre];
}

void THttpParametres::TexteTypeHttpVariable(uint8_t type, std::string& texte) {
  texte = type <= kDernierTypeHttpVariable ? kNomsTypes[type] : "";
}

// Clears the two padding bytes at the end of the 564 as well, so records built from the same
// values are identical byte for byte.
void THttpParametres::ViderEnregistrement(MemPublicationSurInternet& enregistrement) {
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}

// Numero and Ident stay 0, as neither is known before the record is added to a table.
MemPublicationSurInternet THttpParametres::EnregistrementDeCreation(uint32_t identPere, const std::string& nom,
                                                                    uint32_t indice, const std::string& valeur,
                                                                    uint8_t type, bool publie, bool modifie) {
  MemPublicationSurInternet v;
  ViderEnregistrement(v);
  v.IdentPere = identPere;
  v.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  v.Indice = indice;
  v.Valeur = v.ValeurParDefaut = Type_ChaineCourte255::DepuisTexte(valeur);
  v.TypeVariable = type;
  v.Publie = publie;
  v.Modifie = modifie;
  return v;
}

// Pairs with DepilerPosition. Each of them looks up the current table for itself, so the current
// base must not change between the two, or the pop would reach another table's positions.
void THttpParametres::EmpilerPosition() {
  if (TNetPublicationSurInternet* t = TableCourante(); t && t->GetXi()) XiEmpilerPosition(t->GetXi());
}
void THttpParametres::DepilerPosition() {
  if (TNetPublicationSurInternet* t = TableCourante(); t && t->GetXi()) XiDepilerPosition(t->GetXi());
}

// Variables that the callback creates are not visited, since the list is fixed beforehand. False
// also covers a missing table and an empty rappel. The callback may move the cursor freely, as
// garde restores it at the end.
bool THttpParametres::ParcourirVariables(const std::function<bool(uint32_t article)>& rappel) {
  TNetPublicationSurInternet* t = TableCourante();
  if (!t || !t->GetXi() || !rappel) return false;
  TPositionGardee garde(t);
  // Every number taken first: the callback may delete the variable it sees.
  std::vector<uint32_t> articles;
  articles.reserve(t->NombreArticles());
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, t->GetXi(), 0);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  // The existence test comes before the callback because an earlier call may have deleted this
  // article.
  for (uint32_t article : articles)
    if (t->ExisteArticle(article) && rappel(article)) return true;
  return false;
}

}  // namespace tq
