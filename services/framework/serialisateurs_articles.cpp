/*
 * Converts article numbers to IDENTs on writing and back to local numbers on reading, for a single
 * cardinal, a TArrayOfNumero and a vector of uint32_t. Each serialiser keeps only a table name,
 * wrapped in TTableArticlesCourante, and asks it for the table at the moment a value is converted.
 * Array counts are checked against the bytes left before memory is sized, and a parameter receives
 * its new value only after the whole value has been read. Serialiser and Deserialiser carry the
 * serialiser's own settings, not values, and must keep the same field order.
 */
#include "services/framework/serialisateurs_articles.h"

#include <algorithm>

#include "base/containers/arrays.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "model/base/registre_tables.h"
#include "model/base/sup_net_base.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"

namespace tq {

TQ_RESSOURCE(SerialisateursArticles, RS_SansBaseCourante, "Aucune base courante pour les numéros d'articles.");
TQ_RESSOURCE(SerialisateursArticles, RS_TableInconnue_S, "Table %s inconnue de la base courante.");
TQ_RESSOURCE(SerialisateursArticles, RS_NombreArticles_DD,
             "Nombre d'articles incorrect (%d pour %d octets restants).");

namespace {

// count IDENTs of 4 bytes, plus extra bytes, must fit in what remains.
void VerifierNombreIdents(int32_t nombre, int32_t extra, IFormatter* formatter) {
  // The product is computed in 64 bits because the count comes from the stream: 0x40000000 * 4
  // would wrap to 0 in 32 bits and pass. With a count of 3 and 2 extra bytes, 14 bytes must
  // remain; exactly 14 passes, 13 throws.
  const int64_t reste = OctetsRestants(formatter);
  if (nombre < 0 || int64_t{nombre} * 4 + extra > reste)
    throw EFluxEndommage(Formater(ChargerRessource(SerialisateursArticles_RS_NombreArticles_DD), {nombre, reste}));
}

// Each article's IDENT, 0 for one the table does not hold.
template <class Articles>
void EcrireIdents(TNetXi& table, const Articles& articles, IFormatter* formatter) {
  for (uint32_t a : articles) {
    uint32_t ident = 0;
    // The reset discards whatever a failed lookup may have left in ident. One IDENT is written per
    // article even then, so the count already written stays true.
    if (!table.GetIdentArticle(a, ident)) ident = 0;
    formatter->EcrireCardinal(ident);
  }
}

// As many IDENTs as articles holds, each turned into its article (0 for one
// the table does not hold).
void LireArticles(TNetXi& table, std::vector<uint32_t>& articles, IFormatter* formatter) {
  // The caller sizes the vector beforehand; its size alone decides how many IDENTs are consumed.
  for (uint32_t& a : articles) {
    uint32_t ident = 0;
    VerifierLecture(formatter->LireCardinal(ident));
    if (!table.ChercherArticleIdent(ident, a)) a = 0;
  }
}

std::vector<uint32_t>* VecteurArticles(TParametreDynArray* p) {
  const TTableauDynamique& t = p->GetValeur();
  // The data pointer is untyped, so the cast is valid only when the operations table is the one
  // for this exact vector type. Comparing that table rather than the TInfoType itself also accepts
  // another description of the same vector. An untyped or different array gives null.
  if (!t.Type() || t.Type()->Tableau != &kOperationsTableau<std::vector<uint32_t>>) return nullptr;
  return static_cast<std::vector<uint32_t>*>(t.Donnees());
}

void DecrireNomTable(IFormatter* formatter, const std::string& nom) { DecrireTexte(formatter, "NomNetTable", nom); }

std::string LireNomTable(IFormatter* formatter) {
  std::string nom;
  VerifierLecture(formatter->LireChaine(nom));
  return nom;
}

}  // namespace

// ---------------------------------------------------- TTableArticlesCourante

TTableArticlesCourante::TTableArticlesCourante(std::string nom) { SetNom(std::move(nom)); }

void TTableArticlesCourante::SetNom(std::string nom) {
  // The name and the registry row change together here, so ligne_ always belongs to nom_. A null
  // row is not an error yet: Table() then searches by name.
  nom_ = std::move(nom);
  // A name read from a stream may hold a NUL: it names no table, never the
  // one its first part would.
  ligne_ = nom_.find('\0') == std::string::npos ? ChercherLigneRegistre(nom_.c_str()) : nullptr;
}

TNetXi& TTableArticlesCourante::Table() const {
  TNetBase* base = BaseCouranteExistante();
  if (!base) throw Exception(ChargerRessource(SerialisateursArticles_RS_SansBaseCourante));
  TNetXi* table = nullptr;
  // The distance from the start of kRegistreTables is the row's index, so the third row asks for
  // table 2. The index is used only when the name has a row and the base is a model base;
  // otherwise the name is searched.
  if (TSupNetBase* modele = ligne_ ? BaseModeleDe(base) : nullptr)
    table = modele->TableModele(static_cast<int>(ligne_ - kRegistreTables));
  else
    table = base->ChercherTable(nom_);
  // Both lookups end here, so callers get a reference and need no null test.
  if (!table) throw Exception(Formater(ChargerRessource(SerialisateursArticles_RS_TableInconnue_S), {nom_}));
  return *table;
}

// ----------------------------------------------- TSerialisateurNumeroArticle

TSerialisateurNumeroArticle* TSerialisateurNumeroArticle::Creer(const std::string& nomTable, uint32_t options) {
  auto* s = Nouveau<TSerialisateurNumeroArticle>(false, nullptr, false);
  s->table_.SetNom(nomTable);
  s->options_ = options;
  return s;
}

void TSerialisateurNumeroArticle::SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool) {
  const uint32_t article = Detenteur<TParametreCardinal>(parametre)->GetValeur();
  // A single article goes through the checked conversion with options_, whereas the array
  // serialisers use the plain lookup and write 0 for an article that is not found.
  formatter->EcrireCardinal(table_.Table().GetIdentArticleControle(article, options_));
}

void TSerialisateurNumeroArticle::DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool) {
  auto* p = Detenteur<TParametreCardinal>(parametre);
  uint32_t ident = 0;
  VerifierLecture(formatter->LireCardinal(ident));
  // The parameter is set last: if the conversion raises, it keeps its former value, though the
  // IDENT has already been consumed from the stream.
  p->SetValeur(table_.Table().GetArticleIdentControle(ident, options_));
}

void TSerialisateurNumeroArticle::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametreCardinal::Serialiser(formatter, format);
  formatter->EcrireChaine(table_.Nom());
  formatter->EcrireCardinal(options_);
}

void TSerialisateurNumeroArticle::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametreCardinal::Deserialiser(formatter, format);
  std::string nom = LireNomTable(formatter);
  uint32_t options = 0;
  VerifierLecture(formatter->LireCardinal(options));
  // Both fields are read into locals first, so a read that throws leaves the table name and
  // options unchanged. The inherited state has already been replaced by then.
  table_.SetNom(std::move(nom));
  options_ = options;
}

void TSerialisateurNumeroArticle::DecrireEtat(IFormatter* formatter, TClasseFormat) {
  DecrireNomTable(formatter, table_.Nom());
}

// -------------------------------------- TSerialisateurTableauNumerosArticles

TSerialisateurTableauNumerosArticles::TSerialisateurTableauNumerosArticles(bool temporaire, IInterface* conteneur,
                                                                           bool libererAZero)
    : TSerialisateurParametreObject(temporaire, conteneur, libererAZero) {
  // Done in the constructor rather than in Creer, so an instance built any other way has the
  // restriction too.
  SetClassePermise(TArrayOfNumero::ClasseStatique());
}

TSerialisateurTableauNumerosArticles* TSerialisateurTableauNumerosArticles::Creer(const std::string& nomTable) {
  auto* s = Nouveau<TSerialisateurTableauNumerosArticles>(false, nullptr, false);
  s->table_.SetNom(nomTable);
  return s;
}

void TSerialisateurTableauNumerosArticles::SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                            bool) {
  // A null value and an object of another class both give null here, and both are written as -1.
  auto* tableau = dynamic_cast<TArrayOfNumero*>(Detenteur<TParametreObject>(parametre)->GetValeur());
  if (!tableau) {
    formatter->EcrireInteger(-1);
    return;
  }
  const int32_t n = tableau->GetNombreElements();
  formatter->EcrireInteger(n);
  formatter->EcrireBooleen(tableau->ToujoursTrie());
  formatter->EcrireBooleen(tableau->DoublonsAutorises());
  // An empty array stops after its count and flags, before Table() is called, so it can be written
  // without a current base.
  if (!n) return;
  std::vector<uint32_t> articles(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) articles[static_cast<size_t>(i)] = tableau->GetElements(i);
  EcrireIdents(table_.Table(), articles, formatter);
}

void TSerialisateurTableauNumerosArticles::DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                              bool complet) {
  auto* p = Detenteur<TParametreObject>(parametre);
  int32_t n = 0;
  VerifierLecture(formatter->LireInteger(n));
  // This test must come before the count check, which refuses negative numbers. No flags follow
  // -1, whereas a count of 0 is still followed by both.
  if (n == -1) {
    p->SetValeur(nullptr);
    return;
  }
  // The 2 extra bytes are the two flags, still unread at this point. Checking before the vector is
  // built keeps a bad count from reserving more than the stream could fill.
  VerifierNombreIdents(n, 2, formatter);
  bool toujoursTrie = false;
  bool doublonsAutorises = false;
  VerifierLecture(formatter->LireBooleen(toujoursTrie));
  VerifierLecture(formatter->LireBooleen(doublonsAutorises));
  std::vector<uint32_t> articles(static_cast<size_t>(n));
  if (n) LireArticles(table_.Table(), articles, formatter);
  // Sorted once here, so that each addition below appends (n log n in all).
  if (toujoursTrie) {
    // Sorting has to follow the conversion, since the sender's order is that of its own numbers.
    // Without duplicates, several IDENTs that were not found also merge: 7, 0, 3, 0 sorts to 0, 0,
    // 3, 7 and becomes 0, 3, 7.
    std::sort(articles.begin(), articles.end());
    if (!doublonsAutorises) articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
  }
  // The existing array is reused only when complet is set and it has the right class; otherwise a
  // new one is created and the parameter is told to free it.
  TArrayOfNumero* tableau = complet ? dynamic_cast<TArrayOfNumero*>(p->GetValeur()) : nullptr;
  if (tableau) {
    // Emptied before the flags change, so that no old element is held under the new ones.
    tableau->Vider();
    tableau->SetToujoursTrie(toujoursTrie);
    tableau->SetDoublonsAutorises(doublonsAutorises);
  } else {
    tableau = TArrayOfNumero::CreateAvecOptions(doublonsAutorises, toujoursTrie);
    p->SetValeur(tableau);
    p->SetLibererValeur(true);
  }
  tableau->SetTaille(n);
  for (uint32_t a : articles) tableau->Ajouter(a);
}

void TSerialisateurTableauNumerosArticles::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametreObject::Serialiser(formatter, format);
  formatter->EcrireChaine(table_.Nom());
}

void TSerialisateurTableauNumerosArticles::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametreObject::Deserialiser(formatter, format);
  table_.SetNom(LireNomTable(formatter));
}

void TSerialisateurTableauNumerosArticles::DecrireEtat(IFormatter* formatter, TClasseFormat) {
  DecrireNomTable(formatter, table_.Nom());
}

// -------------------------------------- TSerialisateurDynArrayNumerosArticles

const TInfoType& InfoTypeCardinalDynArray() {
  // Function-local statics are built once, on first use, and keep their address, which the array
  // type and the parameters typed with it point to.
  static const TInfoType cardinal{.Nom = "Cardinal", .Genre = TypeGenreType::Entier, .Taille = 4};
  static const TInfoType tableau{.Nom = "TCardinalDynArray",
                                 .Genre = TypeGenreType::Tableau,
                                 .Element = &cardinal,
                                 .Tableau = &kOperationsTableau<std::vector<uint32_t>>};
  return tableau;
}

TSerialisateurDynArrayNumerosArticles* TSerialisateurDynArrayNumerosArticles::Creer(const std::string& nomTable) {
  auto* s = Nouveau<TSerialisateurDynArrayNumerosArticles>(false, nullptr, false);
  s->SetSerialisateurElements(Nouveau<TSerialisateurParametreCardinal>(false, nullptr, false));
  s->table_.SetNom(nomTable);
  return s;
}

TCustomParametre* TSerialisateurDynArrayNumerosArticles::CreerParametre() {
  auto* p = static_cast<TParametreDynArray*>(TSerialisateurParametreDynArray::CreerParametre());
  // This type carries the operations table that VecteurArticles looks for; without it the
  // parameter would be written as empty.
  p->Typer(&InfoTypeCardinalDynArray());
  return p;
}

void TSerialisateurDynArrayNumerosArticles::SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                             bool) {
  auto* p = Detenteur<TParametreDynArray>(parametre);
  const std::vector<uint32_t>* articles = VecteurArticles(p);
  // An array of another type counts as 0 and is read back as an empty vector: unlike
  // TArrayOfNumero, this format has no mark for an absent array.
  const int32_t n = articles ? static_cast<int32_t>(articles->size()) : 0;
  formatter->EcrireInteger(n);
  if (!n) return;
  EcrireIdents(table_.Table(), *articles, formatter);
}

void TSerialisateurDynArrayNumerosArticles::DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                               bool) {
  auto* p = Detenteur<TParametreDynArray>(parametre);
  int32_t n = 0;
  VerifierLecture(formatter->LireInteger(n));
  VerifierNombreIdents(n, 0, formatter);
  // The vector is filled inside a separate array, so a failed read leaves the parameter as it was.
  // The reference below points into that array and must not be used after the move.
  TTableauDynamique nouveau(&InfoTypeCardinalDynArray());
  auto& articles = *static_cast<std::vector<uint32_t>*>(nouveau.Donnees());
  articles.resize(static_cast<size_t>(n));
  if (n) LireArticles(table_.Table(), articles, formatter);
  p->SetSerialisateurElements(SerialisateurElements());
  p->SetValeur(std::move(nouveau));
}

void TSerialisateurDynArrayNumerosArticles::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametreDynArray::Serialiser(formatter, format);
  formatter->EcrireChaine(table_.Nom());
}

void TSerialisateurDynArrayNumerosArticles::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametreDynArray::Deserialiser(formatter, format);
  table_.SetNom(LireNomTable(formatter));
}

void TSerialisateurDynArrayNumerosArticles::DecrireEtat(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametreDynArray::DecrireEtat(formatter, format);
  DecrireNomTable(formatter, table_.Nom());
}

std::vector<TClasse> TSerialisateurDynArrayNumerosArticles::ClassesElements() const {
  // Matches the element serialiser that Creer installs.
  return {TSerialisateurParametreCardinal::ClasseStatique()};
}

}  // namespace tq
