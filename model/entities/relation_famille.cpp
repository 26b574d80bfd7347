/*
 * Keeps the memberships that tie an element (a subject, student, cursus, module or resource) to a
 * family and one of its sub-families. An element is only an article number, so the genre decides
 * which table it belongs to, and reading, writing and verifying settle the genre before they touch
 * the element. The queries walk an index from a partly filled key, through an iterator of their
 * own, and stop at the first record outside the wanted group. The routines that call back with a
 * current relation move cursors instead and put them back afterwards. A change to a subject's
 * membership also sends the resources of that subject's courses to the recount list, before or
 * after the change depending on its kind.
 */
#include "model/entities/relation_famille.h"

#include <algorithm>
#include <cstring>

#include "base/core/format.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/cours.h"
#include "model/entities/famille.h"
#include "model/entities/noms_tables.h"
#include "model/entities/numero_genre_famille.h"
#include "model/entities/sous_famille.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/totaux_occupation.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemRelationFamille = TypeRelationFamilleMemoire;

// Drops the top bit of a genre byte before its name is looked up: 0x83 is named like 3.
constexpr uint8_t kMasqueGenre = 0x7F;

TCleIndex CleElementFamille() { return CleCardinal(Off(offsetof(MemRelationFamille, Element))); }
TCleIndex CleGenreFamille() { return CleOctet(Off(offsetof(MemRelationFamille, Genre))); }
TCleIndex CleFamille() { return CleCardinal(Off(offsetof(MemRelationFamille, Famille))); }
TCleIndex CleSousFamille() { return CleCardinal(Off(offsetof(MemRelationFamille, SousFamille))); }

// The cursor of a table pushed while it lives.
class TCurseurRelations {
 public:
  // A table that is absent or has no Xi is held as null, so the destructor restores only a
  // position that was really saved.
  explicit TCurseurRelations(TNetXi* t) : t_(t && t->GetXi() ? t : nullptr) {
    if (t_) t_->SauverPosition();
  }
  ~TCurseurRelations() {
    if (t_) t_->RestaurerPosition();
  }
  // A copy would restore the position a second time for a single save.
  TCurseurRelations(const TCurseurRelations&) = delete;
  TCurseurRelations& operator=(const TCurseurRelations&) = delete;

 private:
  TNetXi* t_;
};

// Calls f(article, record) from the key in index n while tant(record)
// holds, until f answers true; that answer.
template <class Tant, class F>
bool PourRelationsDepuis(const TNetRelationFamille* t, int n, const MemRelationFamille& cle, Tant tant, F f) {
  // The key must be filled for the leading fields of index n and left at zero for the rest, so
  // that the walk starts at the lowest record of the group. Without a table the answer is false,
  // the same as a walk that was never stopped.
  if (!t || !t->GetXi()) return false;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), n, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* r = static_cast<const MemRelationFamille*>(adresse);
    // Records with the same leading fields are neighbours in the index, so the first one that
    // fails ends the group. The test may therefore bear only on a prefix of the index's keys; a
    // test on a later field would cut the walk short.
    if (!tant(*r)) break;
    if (f(it.Article, *r)) return true;
  }
  return false;
}

template <class Tant>
int32_t ListerDepuis(int n, const MemRelationFamille& cle, Tant tant, std::vector<uint32_t>& relations) {
  // Cleared before the walk, so a missing table gives an empty list and 0 rather than what the
  // caller had left in it.
  relations.clear();
  PourRelationsDepuis(TableRelationsFamilleCourante(), n, cle, tant, [&](uint32_t a, const MemRelationFamille&) {
    relations.push_back(a);
    // False keeps the walk going to the end of the group.
    return false;
  });
  return static_cast<int32_t>(relations.size());
}

// Rooms, classes and teachers all live in the resource table and share the default message.
TErreur* ErreurElementAbsent(const TVerificationArticle& v, uint8_t genre) {
  switch (genre) {
    case GF_Matieres: return v.CreerErreur("NumeroMatiere incorrect");
    case GF_Eleves: return v.CreerErreur("NumeroEleve incorrect");
    case GF_Cursus: return v.CreerErreur("NumeroCursus incorrect");
    case GF_Modules: return v.CreerErreur("NumeroModule incorrect");
    default: return v.CreerErreur("NumeroRessource incorrect");
  }
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetRelationFamille::Description() {
  // The queries rely on the order of the keys in each index. The first index is unique: an element
  // may be in several sub-families of a family, but only once in each for a given genre. The
  // current layout fills bytes 0 to 16: ident, element, genre at 8, family at 9, sub-family at 13.
  // The older one has neither ident nor genre and refers by number, which is why
  // ApresLireEnregistrement has to work the genre out.
  static const TDescriptionTable d{
      .Nom = "RELATIONFAMILLE",
      .Fichier = ".RFM",
      .NomClasse = "TNetRelationFamille",
      .TailleMemoire = sizeof(MemRelationFamille),
      .Index = {{.Cles = {CleElementFamille(), CleFamille(), CleGenreFamille(), CleSousFamille()}, .Unique = true},
                {.Cles = {CleFamille(), CleElementFamille()}},
                {.Cles = {CleFamille(), CleGenreFamille(), CleElementFamille()}},
                {.Cles = {CleFamille(), CleSousFamille()}},
                {.Cles = {CleElementFamille(), CleGenreFamille()}}},
      // The element as stored: its table follows the genre (see
      // ApresLireEnregistrement).
      .Courante = {.Taille = kTailleRelationFamilleStockee,
                   .Champs = {ChampIdent(0), ChampEntier(4, 4, Off(offsetof(MemRelationFamille, Element))),
                              ChampOctets(8, 1, Off(offsetof(MemRelationFamille, Genre))),
                              ChampReference(9, Off(offsetof(MemRelationFamille, Famille)), kTableFamilles,
                                             kReferenceZeroErreur),
                              ChampReference(13, Off(offsetof(MemRelationFamille, SousFamille)), kTableSousFamilles,
                                             kReferenceZeroErreur)}},
      .Anciennes = {{.Taille = kTailleRelationFamilleStockeeAvant7,
                     .Champs = {ChampEntier(0, 4, Off(offsetof(MemRelationFamille, Element))),
                                ChampReferenceNumero(4, Off(offsetof(MemRelationFamille, Famille)), kTableFamilles,
                                                     kReferenceZeroErreur),
                                ChampReferenceNumero(8, Off(offsetof(MemRelationFamille, SousFamille)),
                                                     kTableSousFamilles, kReferenceZeroErreur)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetRelationFamilleAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetRelationFamille* DeclarerTableRelationFamille(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationFamille>(base, version);
}

TNetXi* DeclarerTableRelationFamilleModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationFamille(base, version);
}

TNetRelationFamille* TableRelationsFamilleDe(TNetBase* base) {
  return TableEntiteDe<TNetRelationFamille>(base);
}

TNetRelationFamille* TableRelationsFamilleCourante() { return TableRelationsFamilleDe(GetBaseCourante()); }

const char* NomTableElementsDeGenre(uint8_t genre) {
  // A genre that names no table reads and writes as a resource; the
  // verifier then reports it.
  const char* nom = NomTableGenreFamille(genre);
  return nom ? nom : "RESSOURCE";
}

// Picks one genre out of a family's set, for records stored without one. The genres with a table
// of their own come first, then rooms, then classes: a family holding both rooms and subjects
// gives GF_Matieres. Teachers are the fallback, also for an empty set, which is what an unreadable
// family leaves.
TypeGenreFamilles DeduireGenreRelationFamille(TypeGenresFamilles genres) {
  // One bit per genre: a set of 5 (binary 101) holds genres 0 and 2.
  auto a = [genres](TypeGenreFamilles g) { return (genres >> g) & 1; };
  for (TypeGenreFamilles g : {GF_Matieres, GF_Eleves, GF_Cursus, GF_Modules})
    if (a(g)) return g;
  return a(GF_Salles) ? GF_Salles : a(GF_Classes) ? GF_Classes : GF_Professeurs;
}

// On an unknown genre the text is left as it was; RemplirLigneSQL counts on this to write an empty
// name.
bool TexteGenreFamille(uint8_t genre, std::string& texte) {
  const std::string nom = NomGenreFamille(genre & kMasqueGenre);
  if (nom.empty()) return false;
  texte = nom;
  return true;
}

const TypeRelationFamilleMemoire* TNetRelationFamille::Adresse(uint32_t relation) const {
  // A deleted article keeps its place in the block: it is no article.
  const TOldXi* xi = XiObjet(GetXi());
  return xi && xi->EstArticleValide(relation)
             ? reinterpret_cast<const MemRelationFamille*>(xi->AdresseArticle(relation))
             : nullptr;
}

// Looks the tables up once, on the first call made with a base, and then answers from the cache. A
// table registered in the base after that call is not seen, so the element tables have to be
// declared before the first relation is read or written.
TNetXi* TNetRelationFamille::TableElements(uint8_t genre) const {
  if (!tablesElementsCherchees_ && Base()) {
    // The bound is included: the last slot serves every genre past the known ones, which the min
    // below brings back to it. Genre 200 thus uses slot kNombreGenresFamilles and never indexes
    // beyond the array.
    for (uint8_t g = 0; g <= kNombreGenresFamilles; ++g)
      tablesElements_[g] = Base()->ChercherTable(NomTableElementsDeGenre(g));
    tablesElementsCherchees_ = true;
  }
  return tablesElements_[std::min<uint8_t>(genre, kNombreGenresFamilles)];
}

// Completes a record whose plain fields are already filled. Index 0 is the current layout; any
// other is an older one, whose genre comes from the family, so r.Famille must already be resolved
// and the families already loaded.
void TNetRelationFamille::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int indice,
                                                  TErreur*& erreurs) {
  MemRelationFamille& r = *reinterpret_cast<MemRelationFamille*>(memoire);
  if (indice != 0) {
    TypeFamilleMemoire f{};
    TNetFamille* familles = TableFamilleDe(Base());
    // The family read in place: the families' cursor stays.
    if (familles) familles->LireFamille(r.Famille, f);
    r.Genre = DeduireGenreRelationFamille(f.Genres);
  }
  TNetXi* elements = TableElements(r.Genre);
  // Until here Element holds the raw stored value, not an article. It is set to 0 first so that a
  // failed resolution leaves no stray number that could pass for an article; the element verifier
  // refuses 0.
  const uint32_t stocke = r.Element;
  r.Element = 0;
  // The error joins the chain and reading goes on, with Element at 0.
  if (!elements) {
    ChainerErreur(TErreur::Create(Formater("Table %s inconnue", {NomTableElementsDeGenre(r.Genre)})), erreurs,
                  Formater("Erreur conversion déserialisation %s (%s)", {Nom(), NomClasse()}));
  } else if (indice == 0) {
    // The current layout stores the element's ident, the older one its number, so each needs its
    // own resolution. Numbers are resolved only by a TNetXiTQ table; with a table of another class
    // Element stays 0.
    r.Element = elements->ResoudreReferenceIdent(stocke, true, this, erreurs, false, 0);
  } else if (auto* tq = dynamic_cast<TNetXiTQ*>(elements)) {
    r.Element = tq->ResoudreReferenceNumero(stocke, true, this, erreurs, false, 0);
  }
}

// The inverse of ApresLireEnregistrement: the article in memory means nothing outside this
// replica, so the element's ident replaces it in the stored record.
void TNetRelationFamille::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t,
                                                    TErreur*& erreurs) {
  const MemRelationFamille& r = *reinterpret_cast<const MemRelationFamille*>(memoire);
  TNetXi* elements = TableElements(r.Genre);
  // Offset 4 is the element's place in the current layout and must follow it if the layout
  // changes. Without a table 0 is written.
  Ecrire32(stocke + 4, elements ? elements->GetIdentReference(r.Element, true, this, erreurs, false, 0) : 0);
}

// -------------------------------------------------------------- verifiers

TErreur* TVerificateurFamilleDeRelationFamille::Verifier(TOptionsVerification*) {
  // Article 0 means no family and is refused without a lookup; a missing family table gives the
  // same error.
  const MemRelationFamille& r = *static_cast<const MemRelationFamille*>(EnregistrementCourant());
  TNetXi* familles = GetBase() ? GetBase()->ChercherTable(kTableFamilles) : nullptr;
  return r.Famille && familles && familles->ExisteArticle(r.Famille) ? nullptr
                                                                     : CreerErreur("NumeroFamille incorrect");
}

TErreur* TVerificateurSousFamilleDeRelationFamille::Verifier(TOptionsVerification*) {
  const MemRelationFamille& r = *static_cast<const MemRelationFamille*>(EnregistrementCourant());
  TNetXi* sousFamilles = GetBase() ? GetBase()->ChercherTable(kTableSousFamilles) : nullptr;
  return r.SousFamille && sousFamilles && sousFamilles->ExisteArticle(r.SousFamille)
             ? nullptr
             : CreerErreur("NumeroSousFamille incorrect");
}

// The order of the tests matters. The family is read first because it says which genres are
// allowed, and the genre is judged before the element because NomTableElementsDeGenre turns an
// unknown genre into "RESSOURCE": a wrong genre would otherwise pass whenever its element happened
// to be a resource's article.
TErreur* TVerificateurElementDeRelationFamille::Verifier(TOptionsVerification*) {
  const MemRelationFamille& r = *static_cast<const MemRelationFamille*>(EnregistrementCourant());
  TNetFamille* familles = TableFamilleDe(GetBase());
  TypeFamilleMemoire f{};
  if (!familles || !familles->LireFamille(r.Famille, f)) return CreerErreur("NumeroFamille incorrect");
  // Genre 7 names no table: refused with the genres the family cannot hold.
  if (r.Genre >= kNombreGenresFamilles || !FamilleADuGenre(f, static_cast<TypeGenreFamilles>(r.Genre)))
    return CreerErreur("GenreFamille incorrect");
  TNetXi* elements = GetBase()->ChercherTable(NomTableElementsDeGenre(r.Genre));
  if (!r.Element || !elements || !elements->ExisteArticle(r.Element)) return ErreurElementAbsent(*this, r.Genre);
  return nullptr;
}

void TNetRelationFamille::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurFamilleDeRelationFamille);
  AjouterVerificateur(new TVerificateurSousFamilleDeRelationFamille);
  AjouterVerificateur(new TVerificateurElementDeRelationFamille);
}

// For genre 2 the resources are collected before the change, while Adresse can still find the
// record that leads to them. The other genres wait for ApresModification, so a change is handled
// once, on one side or the other.
void TNetRelationFamille::AvantModification(int genre, uint32_t article, const void* enregistrement) {
  if (genre == 2) MettreAJourRessourcesApresRelationFamille(Base(), article);
  TNetXiTQ::AvantModification(genre, article, enregistrement);
}

void TNetRelationFamille::ApresModification(int genre, uint32_t article) {
  TNetXiTQ::ApresModification(genre, article);
  // Done after the base class, on the record as it now stands.
  if (genre != 2) MettreAJourRessourcesApresRelationFamille(Base(), article);
}

// IDENTELEMENT gets no foreign key because its target table varies with the genre.
bool TNetRelationFamille::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONFAMILLE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* element = t.AjouterChamp<TStructureChampReference>("IDENTELEMENT");
  element->SetNonNul(true);
  auto* genre = t.AjouterChamp<TStructureChampChaine>("GENREFAMILLE", 50);
  auto* famille = t.AjouterChamp<TStructureChampReference>("IDENTFAMILLE");
  famille->SetNonNul(true);
  auto* sousFamille = t.AjouterChamp<TStructureChampReference>("IDENTSOUSFAMILLE");
  sousFamille->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONFAMILLE", std::vector<TStructureChamp*>{ident}));
  // A foreign key is added only when its target is already among the described structures, so the
  // family and sub-family tables must be described first to be linked.
  auto vers = [&](const char* nomFK, TStructureChamp* champ, const char* nomTable) {
    auto cible = decrites.find(nomTable);
    if (cible != decrites.end() && cible->second)
      t.AjouterContrainteFK(
          std::make_unique<TStructureContrainteFK>(nomFK, champ, cible->second, cible->second->ChercherChamp("IDENT")));
  };
  vers("FK_RELATIONFAMILLEFAMILLE", famille, "TVQ_FAMILLE");
  vers("FK_RELATIONFAMILLESOUSFAMILLE", sousFamille, "TVQ_SOUSFAMILLE");
  t.AjouterIndex(std::make_unique<TStructureIndex>(
      "IX_TVQ_RELATIONFAMILLE", std::vector<TStructureChamp*>{element, famille, genre, sousFamille}, true));
  return true;
}

// Works on the stored bytes, so the references written are idents and match the IDENT columns of
// the other tables. The offsets repeat those of the current layout in Description and must change
// with it.
void TNetRelationFamille::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTELEMENT", Lire32(s + 4));
  std::string genre;
  TexteGenreFamille(s[8], genre);
  r.Chaine("GENREFAMILLE", genre);
  r.Cardinal("IDENTFAMILLE", Lire32(s + 9));
  r.Cardinal("IDENTSOUSFAMILLE", Lire32(s + 13));
}

// ---------------------------------------------------------------- routines

void SauverPositionRelationsFamille() {
  if (TNetRelationFamille* t = TableRelationsFamilleCourante()) t->SauverPosition();
}

void RestaurerPositionRelationsFamille() {
  if (TNetRelationFamille* t = TableRelationsFamilleCourante()) t->RestaurerPosition();
}

// The sub-family is left at 0 in the key, so the walk starts at the family's first relation and
// lists them by sub-family.
int32_t GetRelationsDeFamille(uint32_t famille, std::vector<uint32_t>& relations) {
  MemRelationFamille cle{};
  cle.Famille = famille;
  return ListerDepuis(
      TNetRelationFamille::kIndexFamilleSousFamille, cle,
      [&](const MemRelationFamille& r) { return r.Famille == famille; }, relations);
}

// For family 12 and genre 1 the key is (12, 1, 0): the walk starts at the lowest element of that
// genre and stops at the first record of (12, 2) or of another family.
int32_t GetRelationsDeFamilleDuGenre(uint32_t famille, uint8_t genre, std::vector<uint32_t>& relations) {
  MemRelationFamille cle{};
  cle.Famille = famille;
  cle.Genre = genre;
  return ListerDepuis(
      TNetRelationFamille::kIndexFamilleGenreElement, cle,
      [&](const MemRelationFamille& r) { return r.Famille == famille && r.Genre == genre; }, relations);
}

// The index does not hold the sub-family, so the list can have several relations, one for each
// sub-family of the family that holds the element.
int32_t GetRelationsElementDansFamille(uint32_t famille, uint32_t element, uint8_t genre,
                                       std::vector<uint32_t>& relations) {
  MemRelationFamille cle{};
  cle.Famille = famille;
  cle.Genre = genre;
  cle.Element = element;
  return ListerDepuis(
      TNetRelationFamille::kIndexFamilleGenreElement, cle,
      [&](const MemRelationFamille& r) { return r.Famille == famille && r.Genre == genre && r.Element == element; },
      relations);
}

int32_t GetRelationsDeSousFamille(uint32_t sousFamille, std::vector<uint32_t>& relations) {
  // Cleared here as well because the return for an unknown family comes before ListerDepuis.
  relations.clear();
  // No index starts with the sub-family, so its family is found first to give the leading key.
  const uint32_t famille = GetFamilleDeSousFamille(sousFamille);
  if (!famille) return 0;
  MemRelationFamille cle{};
  cle.Famille = famille;
  cle.SousFamille = sousFamille;
  return ListerDepuis(
      TNetRelationFamille::kIndexFamilleSousFamille, cle,
      [&](const MemRelationFamille& r) { return r.Famille == famille && r.SousFamille == sousFamille; }, relations);
}

// The genre is part of the search because articles are numbered table by table: subject 5 and
// student 5 are different elements with the same number.
void GetSousFamillesElement(uint32_t element, uint8_t genre, std::vector<uint32_t>& sousFamilles) {
  sousFamilles.clear();
  MemRelationFamille cle{};
  cle.Element = element;
  cle.Genre = genre;
  PourRelationsDepuis(
      TableRelationsFamilleCourante(), TNetRelationFamille::kIndexElementGenre, cle,
      [&](const MemRelationFamille& r) { return r.Element == element && r.Genre == genre; },
      [&](uint32_t, const MemRelationFamille& r) {
        sousFamilles.push_back(r.SousFamille);
        return false;
      });
  // unique removes only neighbouring duplicates, hence the sort: 9, 4, 9 becomes 4, 9. Callers get
  // ascending articles, not the order of the index.
  std::sort(sousFamilles.begin(), sousFamilles.end());
  sousFamilles.erase(std::unique(sousFamilles.begin(), sousFamilles.end()), sousFamilles.end());
}

// Works on the base it is given, not on the current one as GetSousFamillesElement does.
void CollecterSousFamillesDeRessource(TNetBase* base, uint32_t ressource, std::vector<uint32_t>& sousFamilles) {
  sousFamilles.clear();
  TNetRelationFamille* t = TableRelationsFamilleDe(base);
  if (!t || !t->GetXi()) return;
  // The rooms' memberships: the only resources whose sub-families are asked.
  MemRelationFamille cle{};
  cle.Element = ressource;
  cle.Genre = GF_Salles;
  PourRelationsDepuis(
      t, TNetRelationFamille::kIndexElementGenre, cle,
      [&](const MemRelationFamille& r) { return r.Element == ressource && r.Genre == GF_Salles; },
      [&](uint32_t, const MemRelationFamille& r) {
        sousFamilles.push_back(r.SousFamille);
        return false;
      });
  std::sort(sousFamilles.begin(), sousFamilles.end());
  sousFamilles.erase(std::unique(sousFamilles.begin(), sousFamilles.end()), sousFamilles.end());
}

// All four fields of the unique index are given, so at most one relation can match. The family is
// taken from the sub-family, and without it the answer is 0.
uint32_t ChercherRelationElementSousFamille(uint32_t sousFamille, uint32_t element, uint8_t genre) {
  TNetRelationFamille* t = TableRelationsFamilleCourante();
  const uint32_t famille = GetFamilleDeSousFamille(sousFamille);
  if (!t || !t->GetXi() || !famille) return 0;
  MemRelationFamille cle{};
  cle.Element = element;
  cle.Famille = famille;
  cle.Genre = genre;
  cle.SousFamille = sousFamille;
  return XiChercherNumero(t->GetXi(), TNetRelationFamille::kIndexElementFamilleGenreSousFamille, &cle);
}

// Makes each relation current in turn and calls the routine, which answers true to stop; that is
// then the answer. The articles are copied before the first call, so the routine may change the
// table without disturbing the walk.
bool PourChaqueRelationDeFamille(uint32_t famille, TRoutineXi routine, void* donnees) {
  TNetRelationFamille* t = TableRelationsFamilleCourante();
  if (!t || !t->GetXi()) return false;
  std::vector<uint32_t> relations;
  GetRelationsDeFamille(famille, relations);
  // The routine may move either cursor; both guards put them back on every way out, the early
  // return included.
  TCurseurRelations gardeFamilles(TableFamilleCourante());
  TCurseurRelations gardeRelations(t);
  for (uint32_t a : relations)
    if (XiLire(t->GetXi(), a) && routine(donnees)) return true;
  return false;
}

bool PourChaqueRelationDeFamilleCourante(TRoutineXi routine, void* donnees) {
  TNetFamille* familles = TableFamilleCourante();
  // 0 stands for no current family, and the routine is then not called.
  const uint32_t famille = familles && familles->GetXi() ? XiArticleCourant(familles->GetXi()) : 0;
  return famille && PourChaqueRelationDeFamille(famille, routine, donnees);
}

// ---------------------------------------------- the resources of a change

namespace {

// Index 4 of the courses: their subject.
constexpr int kIndexCoursMatiere = 4;

}  // namespace

// Goes from the relation to its subject, from the subject to the courses that teach it, and from
// each course to its resources. The list is emptied first, so a membership of another genre, or a
// family that does not hold subjects, gives an empty one.
void CollecterRessourcesApresRelationFamille(TNetBase* base, uint32_t relation, std::vector<uint32_t>& ressources) {
  ressources.clear();
  TNetRelationFamille* t = TableRelationsFamilleDe(base);
  const MemRelationFamille* r = t ? t->Adresse(relation) : nullptr;
  TypeFamilleMemoire f{};
  TNetFamille* familles = TableFamilleDe(base);
  // The element is a subject only in a membership of that genre.
  if (!r || r->Genre != GF_Matieres || !familles || !familles->LireFamille(r->Famille, f) ||
      !FamilleADuGenre(f, GF_Matieres))
    return;
  TNetXi* tableCours = base->ChercherTable(TNetCours::Description().Nom);
  if (!tableCours || !tableCours->GetXi() || !r->Element) return;
  TypeCoursMemoire cle{};
  // The subject alone is filled in, as it is the key of the index searched.
  cle.Matiere = r->Element;
  std::vector<uint32_t> cours;
  XiChercherTous(tableCours->GetXi(), kIndexCoursMatiere, &cle, cours);
  std::sort(cours.begin(), cours.end());
  cours.erase(std::unique(cours.begin(), cours.end()), cours.end());
  std::vector<uint32_t> duCours;
  for (uint32_t c : cours) {
    CollecterRessourcesDuCoursDomaine(base, c, true, TypeDomaine{}, duCours);
    ressources.insert(ressources.end(), duCours.begin(), duCours.end());
  }
  // Courses often share resources: lists of 3, 8 and 8, 11 end as 3, 8, 11, so that no resource is
  // put up for recount twice by one change.
  std::sort(ressources.begin(), ressources.end());
  ressources.erase(std::unique(ressources.begin(), ressources.end()), ressources.end());
}

// Nothing is touched when no resource is concerned, which is the case for every membership other
// than a subject's.
void MettreAJourRessourcesApresRelationFamille(TNetBase* base, uint32_t relation) {
  std::vector<uint32_t> ressources;
  CollecterRessourcesApresRelationFamille(base, relation, ressources);
  TNetXi* table = base && !ressources.empty() ? base->ChercherTable("RESSOURCE") : nullptr;
  if (!table || !table->GetXi()) return;
  // AjouterRessourceCouranteARecompter takes the current resource, so each one has to be made
  // current first; the guard then gives the caller back its own position in the table.
  TCurseurRelations garde(table);
  for (uint32_t ressource : ressources)
    if (XiLire(table->GetXi(), ressource)) AjouterRessourceCouranteARecompter();
}

}  // namespace tq
