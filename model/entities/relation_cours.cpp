/*
 * Stores which resources take part in which courses and in which weeks, and offers the walks over
 * those relations. Two indexes carry the reading: one from a resource to its courses, one from a
 * course to its resources by genre. The genre is copied from the resource into each relation in
 * memory but is not stored, so loading, creation and modification each set it again. Direct walks
 * hand records to a function without moving cursors, while TParcoursRelationsCours first collects
 * entries, then positions the tables on each one before calling a routine. Most TRelationCours
 * methods work on the current base, several on its current articles.
 */
#include "model/entities/relation_cours.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "base/core/ressources.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "base/xi/xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/cours.h"
#include "model/entities/noms_tables.h"
#include "model/entities/paire_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/totaux_occupation.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

// This text goes with the exception that refuses to store a local relation; the next two form the
// error chained when a loaded relation has no resource.
TQ_RESSOURCE(RelationCours, RS_RelationLocale, "Relation cours locale");
TQ_RESSOURCE(RelationCours, RS_RessourceInaccessible, "Impossible d'accéder à la ressource");
TQ_RESSOURCE(RelationCours, RS_Export, "Export TNetRelationCours");

namespace {

using MemRelationCours = TypeRelationCoursMemoire;

// Shared by the description and by the loading code, which passes it to TableReferencee, so both
// designate the same resource table.
constexpr TChampStocke kChampRessource =
    ChampReference(4, offsetof(MemRelationCours, Ressource), kTableRessources, kReferenceZeroErreur);

// The relations of index n from the key while garder holds.
template <class G>
bool ParcourirIndexRelations(const TNetRelationCours* t, int index, const MemRelationCours& cle, G garder,
                             const std::function<bool(uint32_t, const MemRelationCours&)>& f) {
  // The caller's garder must accept one contiguous run of the index starting at the key, because
  // the walk ends at the first record it refuses. The result is true only when f asked to stop; an
  // exhausted run or a missing table gives false.
  if (!t || !t->GetXi()) return false;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    // This refers to the record at the iterator's address, not to a copy, so f should copy what it
    // needs before doing anything that changes the table.
    const MemRelationCours& r = *static_cast<const MemRelationCours*>(adresse);
    if (!garder(r)) break;
    if (f(it.Article, r)) return true;
  }
  return false;
}

// The base whose display the application shows is not connected.
bool BaseCouranteNonConnectee() {
  // Having no current base counts as false, so no display refresh is requested then.
  TSupNetBase* base = GetBaseCourante();
  return base && base->GetConnecte() == 0;
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetRelationCours::Description() {
  // Built once and shared. Neither index is declared unique: a resource may have several relations
  // with one course, for different weeks. GenreRessource is part of the second key although it is
  // absent from the stored fields, so it must be right before a record is indexed. The old layout
  // has no Ident and designates resource and course by Numero.
  static const TDescriptionTable d{
      .Nom = "RELATIONCOURS",
      .Fichier = ".RLC",
      .NomClasse = "TNetRelationCours",
      .TailleMemoire = sizeof(MemRelationCours),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemRelationCours, Ressource))),
                          CleCardinal(Off(offsetof(MemRelationCours, Cours)))}},
                {.Cles = {CleCardinal(Off(offsetof(MemRelationCours, Cours))),
                          CleOctet(Off(offsetof(MemRelationCours, GenreRessource))),
                          CleCardinal(Off(offsetof(MemRelationCours, Ressource)))}}},
      .Courante = {.Taille = kTailleRelationCoursStockee,
                   .Champs = {ChampIdent(0), kChampRessource,
                              ChampReference(8, Off(offsetof(MemRelationCours, Cours)), kTableCours,
                                             kReferenceZeroErreur),
                              ChampOctets(12, 8, Off(offsetof(MemRelationCours, Semaines)))}},
      .Anciennes = {{.Taille = kTailleRelationCoursStockeeAvant7_0_0,
                     .Champs = {ChampReferenceNumero(0, Off(offsetof(MemRelationCours, Ressource)), kTableRessources,
                                                     kReferenceZeroErreur),
                                ChampReferenceNumero(4, Off(offsetof(MemRelationCours, Cours)), kTableCours,
                                                     kReferenceZeroErreur),
                                ChampOctets(8, 7, Off(offsetof(MemRelationCours, Semaines)), 8)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetRelationCoursAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetRelationCours* DeclarerTableRelationCours(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationCours>(base, version);
}

TNetXi* DeclarerTableRelationCoursModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationCours(base, version);
}

TNetRelationCours* TableRelationsCoursDe(TNetBase* base) {
  static const std::string nom = TNetRelationCours::Description().Nom;
  // A missing base, a missing table and a table of another class all give null.
  return base ? dynamic_cast<TNetRelationCours*>(base->ChercherTable(nom)) : nullptr;
}

TNetRelationCours* TableRelationsCoursCourante() { return TableRelationsCoursDe(GetBaseCourante()); }

const TypeRelationCoursMemoire* TNetRelationCours::Adresse(uint32_t relation) const {
  const TOldXi* xi = XiObjet(GetXi());
  // Checks existence before taking the address. The pointer leads into the table's own memory and
  // is not a copy.
  return xi && relation && ExisteArticle(relation)
             ? reinterpret_cast<const MemRelationCours*>(xi->AdresseArticle(relation))
             : nullptr;
}

void TNetRelationCours::LireDonnees(IFormatter* reader, TResultat*& resultat) {
  // Prepares the genre of each resource once, so that loading many relations does not search the
  // resource table for each of them. The resource table must already be loaded for this to find
  // anything.
  genresLus_.clear();
  auto* ressources = dynamic_cast<TNetRessource*>(TableReferencee(kChampRessource));
  if (const TOldXi* t = ressources ? XiObjet(ressources->GetXi()) : nullptr) {
    genresLus_.assign(static_cast<size_t>(t->PlusGrandNumero()) + 1, 0);
    // The genre is stored plus one so that 0 can mean "no such resource": genre 0 is kept as 1,
    // genre 3 as 4. The extra element in the vector makes the article number usable as the index.
    for (uint32_t a = 1; a <= t->PlusGrandNumero(); ++a)
      if (const TypeRessourceMemoire* x = RessourceExistante(ressources, a)) genresLus_[a] = uint16_t{x->Genre} + 1;
  }
  // The destructor empties the vector even if the base class throws while reading. An outdated
  // list would otherwise give later reads wrong genres; once it is empty, ApresLireEnregistrement
  // asks the resource table itself. Swapping with a new vector also gives the memory back, which
  // clear() need not do.
  struct TOubli {
    std::vector<uint16_t>& genres;
    ~TOubli() { std::vector<uint16_t>().swap(genres); }
  } oubli{genresLus_};
  TNetXiTQ::LireDonnees(reader, resultat);
}

void TNetRelationCours::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int, TErreur*& erreurs) {
  auto& r = *reinterpret_cast<MemRelationCours*>(memoire);
  // Not part of the stored fields, so it is set here; a relation that comes from storage is not
  // local.
  r.Locale = 0;
  bool existe = false;
  if (!genresLus_.empty()) {
    // A reference beyond the list is treated like a missing resource instead of reading past the
    // end.
    const uint16_t g = r.Ressource < genresLus_.size() ? genresLus_[r.Ressource] : 0;
    existe = g != 0;
    r.GenreRessource = existe ? static_cast<uint8_t>(g - 1) : 0;
  } else {
    const TypeRessourceMemoire* x =
        RessourceExistante(dynamic_cast<TNetRessource*>(TableReferencee(kChampRessource)), r.Ressource);
    existe = x != nullptr;
    r.GenreRessource = x ? x->Genre : 0;
  }
  // The missing resource is reported by chaining an error; the record stays in memory with genre
  // 0, and the method does not stop the loading itself.
  if (!existe)
    ChainerErreur(TErreur::Create(ChargerRessource(RelationCours_RS_RessourceInaccessible)), erreurs,
                  ChargerRessource(RelationCours_RS_Export));
}

TResultat* TNetRelationCours::CreerArticle(void* enregistrement, uint32_t& article) {
  // Sets the genre from the resource in the caller's own record, whatever the caller had put
  // there. It has to come before the base class inserts the record, because the genre belongs to
  // the index by course.
  if (auto* r = static_cast<MemRelationCours*>(enregistrement); r && TableRessourcesDe(Base()))
    r->GenreRessource = TableRessourcesDe(Base())->Genre(r->Ressource);
  return TNetXiTQ::CreerArticle(enregistrement, article);
}

TResultat* TNetRelationCours::ModifierArticle(uint32_t article, void* enregistrement) {
  // The change may designate another resource, so the genre is taken again before the index keys
  // are updated.
  if (auto* r = static_cast<MemRelationCours*>(enregistrement); r && TableRessourcesDe(Base()))
    r->GenreRessource = TableRessourcesDe(Base())->Genre(r->Ressource);
  return TNetXiTQ::ModifierArticle(article, enregistrement);
}

TResultat* TNetRelationCours::EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int drapeau,
                                                   uint32_t article) {
  // Local relations exist only in memory. The exception is thrown before the base class converts
  // anything, so no stored bytes are produced for such a record.
  if (reinterpret_cast<const MemRelationCours*>(memoire)->Locale)
    throw EExceptionSerialisationArticle(
        Ref<IResultat>(TErreur::Create(ChargerRessource(RelationCours_RS_RelationLocale))));
  return TNetXiTQ::EcrireEnregistrement(memoire, stocke, drapeau, article);
}

void TNetRelationCours::AvantModification(int genre, uint32_t article, const void* enregistrement) {
  // Genre 0 is left out because a record being created cannot be read yet; ApresModification deals
  // with it.
  if (genre == 1 || genre == 2) {
    if (BaseCouranteNonConnectee()) DemanderRafraichissementAffichage();
    MemRelationCours r{};
    // Read now because the previous content is gone once the change is made, and its resource must
    // be recounted.
    const bool lu = GetArticle(article, &r);
    if (lu) AjouterRessourcesARecompter({r.Ressource});
    // Remembers the course only for a deletion (genre 2) whose record could be read; a
    // modification resets it to 0, so an older course does not linger.
    if (auto* base = dynamic_cast<TSupNetBase*>(Base()))
      base->Contexte().CoursDerniereRelationSupprimee() = genre == 2 && lu ? r.Cours : 0;
  }
  TNetXiTQ::AvantModification(genre, article, enregistrement);
}

void TNetRelationCours::ApresModification(int genre, uint32_t article) {
  TNetXiTQ::ApresModification(genre, article);
  MemRelationCours r{};
  // A new relation can be read only after its creation, which is why its resource is queued here
  // and not in AvantModification.
  if (genre == 0 && GetArticle(article, &r)) AjouterRessourcesARecompter({r.Ressource});
  if ((genre == 0 || genre == 1) && BaseCouranteNonConnectee()) DemanderRafraichissementAffichage();
}

// --------------------------------------------------------------- verifiers

bool TRelationCoursAIgnorerLocal(const TypeRelationCoursMemoire& relation) { return relation.Locale == 1; }

TErreur* TVerificateurCoursDeRelationCours::Verifier(TOptionsVerification*) {
  const auto* r = static_cast<const MemRelationCours*>(EnregistrementCourant());
  // Null means no error. Local relations are left out of the check, and the others must refer to
  // an existing course.
  if (!r || TRelationCoursAIgnorerLocal(*r) || ExisteArticleDans(GetBase(), kTableCours, r->Cours)) return nullptr;
  return CreerErreur("NumeroCours incorrect");
}

TErreur* TVerificateurRessourceDeRelationCours::Verifier(TOptionsVerification*) {
  const auto* r = static_cast<const MemRelationCours*>(EnregistrementCourant());
  // Same rule as for the course, applied to the resource reference.
  if (!r || TRelationCoursAIgnorerLocal(*r) || ExisteArticleDans(GetBase(), kTableRessources, r->Ressource))
    return nullptr;
  return CreerErreur("NumeroRessource incorrect");
}

void TNetRelationCours::DeclarerVerificateurs() {
  // The inherited verifiers are declared first, then the two reference checks are added to them.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurCoursDeRelationCours);
  AjouterVerificateur(new TVerificateurRessourceDeRelationCours);
}

// --------------------------------------------------------------------- SQL

bool TNetRelationCours::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  // Ident, resource and course are mandatory columns, while the domain of weeks may be null.
  // Unlike the quota table, there is no unique index, since a resource and a course can be linked
  // more than once.
  t.SetNom("TVQ_RELATIONCOURS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* ressource = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE");
  ressource->SetNonNul(true);
  auto* cours = t.AjouterChamp<TStructureChampReference>("IDENTCOURS");
  cours->SetNonNul(true);
  t.AjouterChamp<TStructureChampDomaine>("DOMAINERELATION");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONCOURS", std::vector<TStructureChamp*>{ident}));
  // Towards the tables described before this one.
  auto vers = [&](const char* nom, const char* contrainte, TStructureChamp* champ) {
    // A constraint can only point to a structure that has already been described; otherwise it is
    // left out and the column stays.
    auto it = decrites.find(nom);
    if (it == decrites.end() || !it->second) return;
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>(contrainte, champ, it->second, it->second->ChercherChamp("IDENT")));
  };
  vers("TVQ_RESSOURCE", "FK_RELATIONCOURSRESSOURCE", ressource);
  vers("TVQ_COURS", "FK_RELATIONCOURSCOURS", cours);
  return true;
}

void TNetRelationCours::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  TypeDomaine d;
  // The offsets are those of the current layout: Ident 0, resource 4, course 8 and the 8 bytes of
  // weeks from 12. The domain is converted to its weekly form before it goes into the column.
  std::memcpy(&d.Bits, s + 12, 8);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTRESSOURCE", Lire32(s + 4));
  r.Cardinal("IDENTCOURS", Lire32(s + 8));
  r.Domaine("DOMAINERELATION", DomaineVersHebdomadaire(d));
}

// ------------------------------------------------------------ reading walks

bool ParcourirRelationsDuCours(const TNetRelationCours* t, uint32_t cours, uint8_t depuis,
                               const std::function<bool(uint32_t, const MemRelationCours&)>& f) {
  // Course 0 designates nothing, so the walk ends at once with false.
  if (!cours) return false;
  // The key is course, starting genre, resource 0, so the walk begins at the first relation of
  // that genre or of a higher one. It does not stop at the end of the genre: a caller that wants a
  // single genre has to end the walk itself, as OccupationSalleParSemaine does.
  MemRelationCours cle{};
  cle.Cours = cours;
  cle.GenreRessource = depuis;
  return ParcourirIndexRelations(
      t, kIndexRelationCoursCoursGenre, cle, [&](const MemRelationCours& r) { return r.Cours == cours; }, f);
}

bool ParcourirRelationsDeRessource(const TNetRelationCours* t, uint32_t ressource, uint32_t cours,
                                   const std::function<bool(uint32_t, const MemRelationCours&)>& f) {
  if (!ressource) return false;
  // With course 0 the key stands before all the courses of the resource, and the walk covers them
  // all; another value keeps it on that single pair. Callers for which 0 means "no course" must
  // test it beforehand.
  MemRelationCours cle{};
  cle.Ressource = ressource;
  cle.Cours = cours;
  return ParcourirIndexRelations(
      t, kIndexRelationCoursRessourceCours, cle,
      [&](const MemRelationCours& r) { return r.Ressource == ressource && (!cours || r.Cours == cours); }, f);
}

// ------------------------------------------------------------ TRelationCours

namespace {

std::vector<uint32_t> RelationsDuCoursSi(uint32_t cours, const std::function<bool(const MemRelationCours&)>& garder) {
  std::vector<uint32_t> v;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, 0, [&](uint32_t a, const MemRelationCours& r) {
    // The function returns false in both cases so that the walk reaches the end. The list follows
    // the index order: genre, then resource.
    if (garder(r)) v.push_back(a);
    return false;
  });
  return v;
}

// The relations of a pair in ascending articles.
std::vector<uint32_t> RelationsDeLaPaire(uint32_t ressource, uint32_t cours) {
  std::vector<uint32_t> v;
  if (!cours) return v;
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, cours,
                                [&](uint32_t a, const MemRelationCours&) {
                                  v.push_back(a);
                                  return false;
                                });
  // The ranks used below are positions in this list, so its order must depend on the article
  // numbers alone and not on how the index orders equal keys.
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

bool TRelationCours::Lire(uint32_t relation, TypeRelationCoursMemoire& enregistrement) {
  const TNetRelationCours* t = TableRelationsCoursCourante();
  const MemRelationCours* r = t ? t->Adresse(relation) : nullptr;
  // On failure the caller's record is cleared, so it never keeps values from an earlier read.
  enregistrement = r ? *r : MemRelationCours{};
  return r != nullptr;
}

void TRelationCours::GetRessourcesCours(uint32_t cours, std::vector<uint32_t>& relations) {
  relations = RelationsDuCoursSi(cours, [](const MemRelationCours&) { return true; });
}

void TRelationCours::ListerRelationsCoursGenre(uint32_t cours, uint8_t genre, std::vector<uint32_t>& relations) {
  relations = RelationsDuCoursSi(cours, [&](const MemRelationCours& r) { return r.GenreRessource == genre; });
}

void TRelationCours::ListerRelationsCoursGenreSemaines(uint32_t cours, uint8_t genre, const TypeDomaine& semaines,
                                                       std::vector<uint32_t>& relations) {
  relations = RelationsDuCoursSi(cours, [&](const MemRelationCours& r) {
    // Keeps a relation as soon as it shares one week with those asked for; its weeks need not all
    // be included.
    return r.GenreRessource == genre && DomainesSeRencontrent(r.Semaines, semaines);
  });
}

uint32_t TRelationCours::CompterRelationsDuCours(uint32_t cours) {
  uint32_t n = 0;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, 0, [&](uint32_t, const MemRelationCours&) {
    ++n;
    return false;
  });
  return n;
}

void TRelationCours::ListerRelationsRessource(uint32_t ressource, std::vector<uint32_t>& relations) {
  relations.clear();
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, 0, [&](uint32_t a, const MemRelationCours&) {
    relations.push_back(a);
    return false;
  });
}

void TRelationCours::ListerRelationsRessourceSemaines(uint32_t ressource, const TypeDomaine& semaines,
                                                      std::vector<uint32_t>& relations) {
  relations.clear();
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, 0,
                                [&](uint32_t a, const MemRelationCours& r) {
                                  if (DomainesSeRencontrent(r.Semaines, semaines)) relations.push_back(a);
                                  return false;
                                });
}

bool TRelationCours::SupprimerRelationsParService(const std::vector<uint32_t>& relations, bool) {
  bool tous = true;
  // The deletion stands to the left of && so that it runs for each relation, even after one has
  // failed; the result is true only if all succeeded, or if the list is empty.
  for (uint32_t relation : relations) tous = SupprimerRelationCoursParService(relation) && tous;
  return tous;
}

uint32_t TRelationCours::ChercherRelationRessourceCours(uint32_t ressource, uint32_t cours) {
  uint32_t trouvee = 0;
  // Without this test, course 0 would widen the walk to all the courses of the resource and return
  // a relation with an arbitrary one.
  if (cours)
    ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, cours,
                                  [&](uint32_t a, const MemRelationCours&) {
                                    trouvee = a;
                                    // Returning true ends the walk at the first relation found.
                                    return true;
                                  });
  return trouvee;
}

uint32_t TRelationCours::IndiceRelationCourante() {
  const TNetRelationCours* t = TableRelationsCoursCourante();
  const uint32_t courante = ArticleCourantDe(t);
  const MemRelationCours* r = t ? t->Adresse(courante) : nullptr;
  if (!r) return 0;
  const std::vector<uint32_t> paire = RelationsDeLaPaire(r->Ressource, r->Cours);
  auto it = std::find(paire.begin(), paire.end(), courante);
  // Ranks start at 1, and 0 means there is none. If the pair has articles 4, 9 and 15 and the
  // cursor is on 9, the result is 2.
  return it == paire.end() ? 0 : static_cast<uint32_t>(it - paire.begin() + 1);
}

bool TRelationCours::PositionnerRelationCoursIndice(uint32_t cours, uint32_t ressource, uint32_t rang) {
  TNetRelationCours* t = TableRelationsCoursCourante();
  const std::vector<uint32_t> paire = RelationsDeLaPaire(ressource, cours);
  // The inverse of IndiceRelationCourante: rank 0 and ranks beyond the last relation of the pair
  // are refused before the cursor is moved.
  if (!t || rang == 0 || rang > paire.size()) return false;
  return XiLire(t->GetXi(), paire[rang - 1]);
}

bool TRelationCours::PositionnerRelationCorrespondante(uint32_t cours) {
  const TNetRelationCours* t = TableRelationsCoursCourante();
  const MemRelationCours* r = t ? t->Adresse(ArticleCourantDe(t)) : nullptr;
  if (!r) return false;
  // The resource and the rank are both taken from the current relation before the cursor moves.
  // From the second relation of a resource in one course, this goes to its second relation in the
  // given course, and fails if that course has only one.
  const uint32_t ressource = r->Ressource;
  return PositionnerRelationCoursIndice(cours, ressource, IndiceRelationCourante());
}

bool TRelationCours::TraiterCoursCourant() {
  // The target is the current course, while the relation cursor still stands on a relation of
  // another course; move the course cursor first, then call this.
  return PositionnerRelationCorrespondante(ArticleCourantDe(TableCoursCourante()));
}

bool TRelationCours::RessourceDansCoursSemaines(uint32_t ressource, uint32_t cours, const TypeDomaine& semaines,
                                                bool restreindre) {
  TNetRessource* ressources = TableRessourcesCourante();
  TNetCours* tableCours = TableCoursCourante();
  TypeCoursMemoire c{};
  // Groups never count as present, and a course that cannot be read gives false.
  if (!ressources || ressources->Genre(ressource) == GenreGroupe || !tableCours || !tableCours->LireCours(cours, c))
    return false;
  bool dedans = false;
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, cours,
                                [&](uint32_t, const MemRelationCours& r) {
                                  uint64_t bits = r.Semaines.Bits;
                                  // For a course that is not CoursPere, only the weeks of the
                                  // course itself count. Relation weeks 1 to 10, course weeks 5 to
                                  // 20 and requested weeks 8 to 12 leave weeks 8 to 10, so the
                                  // answer is true.
                                  if (c.Parente != CoursPere) bits &= c.DomaineCours.Bits;
                                  bits &= semaines.Bits & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
                                  // On request, states 1 and 2 apply the same limit to a CoursPere
                                  // course; for the others the bits have already been reduced
                                  // above.
                                  if (restreindre && (c.Etat == 1 || c.Etat == 2)) bits &= c.DomaineCours.Bits;
                                  dedans = bits != 0;
                                  // Stops at the first relation with a week left. Otherwise the
                                  // next relation of the pair is tried, and dedans is computed
                                  // afresh.
                                  return dedans;
                                });
  return dedans;
}

uint32_t TRelationCours::CompterRelationsClassesTDOptions(uint32_t cours) {
  return static_cast<uint32_t>(RelationsDuCoursSi(cours, [](const MemRelationCours& r) {
                                 // An inclusive range test: it relies on the genres counted here
                                 // having consecutive values from GenreClasse to GenreOption.
                                 return r.GenreRessource >= GenreClasse && r.GenreRessource <= GenreOption;
                               }).size());
}

uint32_t TRelationCours::CompterRelationsPaire(uint32_t ressource, uint32_t cours) {
  uint32_t n = 0;
  // Goes through the collected walk, with n passed as the untyped data that the counting routine
  // receives.
  PourChaqueRelationRessourceCours(ressource, cours, &IncrementerCompteur, &n);
  return n;
}

bool TRelationCours::AjouterRelationCouranteAListe(void* liste) {
  // Meant as a walk routine: the untyped argument must really be a vector of uint32_t, and the
  // false returned lets the walk go on.
  auto* v = static_cast<std::vector<uint32_t>*>(liste);
  const uint32_t r = ArticleCourantDe(TableRelationsCoursCourante());
  if (v && r) v->push_back(r);
  return false;
}

bool TRelationCours::RetirerRelationCouranteDeListe(void* liste) {
  auto* v = static_cast<std::vector<uint32_t>*>(liste);
  const uint32_t r = ArticleCourantDe(TableRelationsCoursCourante());
  // Removes every occurrence of the article, not just the first; an absent article leaves the list
  // as it is.
  if (v && r) std::erase(*v, r);
  return false;
}

bool TRelationCours::AjouterRessourcesCoursCourantAListe(void* donnees) {
  auto* d = static_cast<TRessourcesEtSemaines*>(donnees);
  if (!d || !d->Ressources) return false;
  // The lambda captures nothing, so the list reaches it as the second argument. It returns false
  // to let the inner walk run through the resources of the course.
  const TMethodeXi ajouter{[](void*, void* liste) {
                             AjouterRessourceCouranteAListe(*static_cast<std::vector<uint32_t>*>(liste));
                             return false;
                           },
                           nullptr};
  return PourChaqueRessourceDuCoursCourant(ajouter, d->Ressources, false, d->Semaines, false);
}

bool TRelationCours::AjouterSemainesRelationCourante(void* semaines) {
  const TNetRelationCours* t = TableRelationsCoursCourante();
  const MemRelationCours* r = t ? t->Adresse(ArticleCourantDe(t)) : nullptr;
  if (auto* d = static_cast<TypeDomaine*>(semaines); d && r)
    d->Bits = (d->Bits | r->Semaines.Bits) & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
  return false;
}

uint32_t TRelationCours::CompterRelationsHorsGroupes() {
  TNetCours* tableCours = TableCoursCourante();
  TypeCoursMemoire c{};
  // Reads the current course into a copy, whose Parente and weeks then decide which relations
  // count. For CoursPere all the relations outside groups count; for other courses only those that
  // share a week with the course.
  if (!tableCours || !tableCours->LireCours(ArticleCourantDe(tableCours), c)) return 0;
  return static_cast<uint32_t>(RelationsDuCoursSi(ArticleCourantDe(tableCours), [&](const MemRelationCours& r) {
                                 return r.GenreRessource != GenreGroupe &&
                                        (c.Parente == CoursPere || DomainesSeRencontrent(r.Semaines, c.DomaineCours));
                               }).size());
}

void TRelationCours::OccupationSalleParSemaine(uint32_t salle, uint32_t (&occupations)[52]) {
  // Cleared before the early return, so the caller gets zeros even without a resource table.
  std::fill(std::begin(occupations), std::end(occupations), 0u);
  TNetRessource* ressources = TableRessourcesCourante();
  const uint32_t cours = ArticleCourantDe(TableCoursCourante());
  if (!ressources) return;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, GenreSalle, [&](uint32_t, const MemRelationCours& r) {
    // The walk starts at GenreSalle and the index is sorted by genre, so the first other genre
    // means that there are no more rooms; true ends the walk.
    if (r.GenreRessource != GenreSalle) return true;
    // Counts the room itself and the rooms whose group it is. Two rooms of the same group used in
    // week 3 therefore put 2 in occupations[2] when the group is asked for.
    if (r.Ressource != salle && ressources->GroupeDeSalle(r.Ressource) != salle) return false;
    for (int s = 1; s <= 52; ++s)
      if (r.Semaines.Bits & (uint64_t{1} << s)) ++occupations[s - 1];
    return false;
  });
}

void TRelationCours::ActualiserRessource(uint32_t relation) {
  TypeRelationCoursMemoire r{};
  if (!Lire(relation, r)) return;
  // The principal resource is added only when there is one and it differs, so the same resource is
  // not queued twice.
  std::vector<uint32_t> ressources{r.Ressource};
  const uint32_t principale = TRessource::GetRessourcePrincipale(r.Ressource);
  if (principale && principale != r.Ressource) ressources.push_back(principale);
  AjouterRessourcesARecompter(ressources);
}

void TRelationCours::ActualiserRessourceRelationCourante() {
  ActualiserRessource(ArticleCourantDe(TableRelationsCoursCourante()));
}

// ---------------------------------------------------- TParcoursRelationsCours

void TParcoursRelationsCours::Ajouter(uint32_t article, const MemRelationCours& r) {
  MemRelationCours e = r;
  // Replaces the Ident with the article number, because Parcourir uses this field to position the
  // relation table.
  e.Ident = article;
  // When merging, relations with the same course, genre and resource become one entry with the
  // union of their weeks. Articles 4 (weeks 1 and 2) and 9 (week 5) give a single entry with weeks
  // 1, 2 and 5, which keeps article 4, so the cursor will stand on the first one only.
  if (fusion_) {
    for (MemRelationCours& x : entrees_)
      if (x.Cours == e.Cours && x.GenreRessource == e.GenreRessource && x.Ressource == e.Ressource) {
        x.Semaines.Bits = (x.Semaines.Bits | e.Semaines.Bits) & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
        return;
      }
  }
  entrees_.push_back(e);
}

void TParcoursRelationsCours::RemplirCours(uint32_t cours) {
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, 0, [&](uint32_t a, const MemRelationCours& r) {
    Ajouter(a, r);
    return false;
  });
}

void TParcoursRelationsCours::RemplirRessourceCours(uint32_t ressource, uint32_t cours) {
  // Course 0 would make the walk below collect all the courses of the resource.
  if (!cours) return;
  ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, cours,
                                [&](uint32_t a, const MemRelationCours& r) {
                                  Ajouter(a, r);
                                  return false;
                                });
}

bool TParcoursRelationsCours::Parcourir(int index, TRoutineXi routine, void* donnees) {
  // Works on a copy, so the sort does not disturb the collected entries and a routine that changes
  // the relations does not disturb the loop.
  std::vector<MemRelationCours> ordre = entrees_;
  // Sorts by course, genre and resource; being stable, the sort leaves relations with equal keys
  // in the order they were collected. For another index the collected order is kept as it is.
  if (index == kIndexRelationCoursCoursGenre)
    std::stable_sort(ordre.begin(), ordre.end(), [](const MemRelationCours& a, const MemRelationCours& b) {
      return std::tie(a.Cours, a.GenreRessource, a.Ressource) < std::tie(b.Cours, b.GenreRessource, b.Ressource);
    });
  TNetXi* tables[3] = {TableRelationsCoursCourante(), TableRessourcesCourante(), TableCoursCourante()};
  // One guard per table, each driven by its Sauver flag. They live until the method returns, so
  // they cover all its exits.
  TPositionGardee g0(tables[0], Sauver[0]), g1(tables[1], Sauver[1]), g2(tables[2], Sauver[2]);
  for (const MemRelationCours& e : ordre) {
    // With the filter on, an entry is skipped if it shares no week with it, unless
    // AvecSemainesVides is set and the entry has no valid week at all.
    if (AppliquerFiltre && !DomainesSeRencontrent(e.Semaines, Filtre) && !(AvecSemainesVides && SemainesValides(e.Semaines).EstVide()))
      continue;
    const uint32_t articles[3] = {e.Ident, e.Ressource, e.Cours};
    // Existence is checked again just before positioning, because the routine may have deleted
    // records since the entries were collected. The first requested table that cannot be
    // positioned ends the walk with ResultatEchecPositionnement.
    for (int i = 0; i < 3; ++i)
      if (Positionner[i] && !(tables[i] && tables[i]->GetXi() && tables[i]->ExisteArticle(articles[i]) &&
                              XiLire(tables[i]->GetXi(), articles[i])))
        return ResultatEchecPositionnement;
    // True from the routine ends the walk and becomes its result; without a routine the walk only
    // moves the cursors.
    if (routine && routine(donnees)) return true;
  }
  return false;
}

bool PourChaqueRelationCours(uint32_t cours, TRoutineXi routine, void* donnees, bool sauver) {
  TParcoursRelationsCours p;
  // A single choice for the three tables: relations, resources and courses.
  for (bool& s : p.Sauver) s = sauver;
  p.RemplirCours(cours);
  return p.Parcourir(kIndexRelationCoursCoursGenre, routine, donnees);
}

bool PourChaqueRelationCoursCourant(TRoutineXi routine, void* donnees, bool sauver) {
  // The current course is read once, before the walk, so cursor moves made by the routine do not
  // change which course is walked.
  return PourChaqueRelationCours(ArticleCourantDe(TableCoursCourante()), routine, donnees, sauver);
}

bool PourChaqueRelationRessourceCours(uint32_t ressource, uint32_t cours, TRoutineXi routine, void* donnees,
                                      bool sauver) {
  TParcoursRelationsCours p;
  for (bool& s : p.Sauver) s = sauver;
  p.RemplirRessourceCours(ressource, cours);
  // Index 0 asks for no sorting, so the relations of the pair come in the order in which the index
  // by resource gave them.
  return p.Parcourir(0, routine, donnees);
}

}  // namespace tq
