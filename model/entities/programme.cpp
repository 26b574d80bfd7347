/*
 * Holds three linked tables: programmes, their ordered contents, and the links between programmes
 * and resources. Each table describes its stored layout and indexes, then its SQL structure and
 * rows, whose offsets must agree with that layout. The lists come from one index walk, started at
 * a zeroed record where just the searched field is set and ended at the first record that no
 * longer matches. Work that may change contents goes through PourChaqueContenuProgramme, which
 * fixes its list of articles first and then makes each one current for a callback. The free
 * routines at the end forward to the tables of the current base.
 */
#include "model/entities/programme.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "base/resultats/resultat.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/document_joint.h"
#include "model/entities/noms_tables.h"
#include "model/entities/ressource.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemProgramme = TypeProgrammeMemoire;
using MemProgrammeContenu = TypeProgrammeContenuMemoire;
using MemRelationProgrammeRessource = TypeRelationProgrammeRessourceMemoire;

// IDENT, name, 3 unused, resource, subject, deployed, 3 unused.
static_assert(4 + 41 + 3 + 4 + 4 + 1 + 3 == kTailleProgrammeStocke);
// IDENT, programme, name, description, 2 unused, sessions, position.
static_assert(4 + 4 + 21 + 81 + 2 + 4 + 4 == kTailleProgrammeContenuStocke);
// IDENT, programme, resource.
static_assert(3 * 4 == kTailleRelationProgrammeRessourceStockee);

// The references and the programme verifier find the table under this name, so it must stay equal
// to the Nom given in TNetProgramme::Description.
constexpr const char* kTableProgrammes = "PRO";

// The articles (or a field of them) of an index from the key while
// garder(record) holds, in the index's order; the count.
template <class R, class Garder>
int32_t CollecterProgrammesSelonIndex(const TNetXi* t, int index, const R& cle, Garder garder,
                                      std::type_identity_t<uint32_t R::*> champ, std::vector<uint32_t>& liste) {
  // Cleared before the table is tested, so a missing table leaves an empty list and not the
  // caller's old one. The type of champ takes no part in deducing R, which lets callers pass
  // nullptr for the article numbers.
  liste.clear();
  if (!t || !t->GetXi()) return 0;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  // The first refused record ends the walk, it is not skipped. garder must therefore test the
  // leading field of the index, whose equal values lie side by side; on another field the list
  // would be cut short.
  while (XiIterateurSuivantAdresse(it, adresse) && garder(*static_cast<const R*>(adresse)))
    liste.push_back(champ ? static_cast<const R*>(adresse)->*champ : it.Article);
  return static_cast<int32_t>(liste.size());
}

}  // namespace

// ------------------------------------------------------------- verifiers

class TVerificateurProgrammeDeRelationProgrammeRessource : public TVerificationArticleCorrectionSuppression {
 public:
  // A link passes when its programme exists in the same base as the link table; otherwise Verifier
  // gives back an error.
  TQ_CLASSE(TVerificateurProgrammeDeRelationProgrammeRessource, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    // The cast relies on this verifier being registered on the link table, as
    // DeclarerVerificateurs does.
    const MemRelationProgrammeRessource& l =
        *static_cast<const MemRelationProgrammeRessource*>(EnregistrementCourant());
    return ExisteArticleDans(GetBase(), kTableProgrammes, l.Programme) ? nullptr
                                                                       : CreerErreur("NumeroProgramme incorrect");
  }
};

// The same test as the previous verifier for the other end of the link, with its own message, so
// that a link wrong at both ends can be told apart by end.
class TVerificateurRessourceDeRelationProgrammeRessource : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessourceDeRelationProgrammeRessource, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemRelationProgrammeRessource& l =
        *static_cast<const MemRelationProgrammeRessource*>(EnregistrementCourant());
    return ExisteArticleDans(GetBase(), kTableRessources, l.Ressource) ? nullptr
                                                                       : CreerErreur("NumeroRessource incorrect");
  }
};

// ------------------------------------------------------------ programmes

const TDescriptionTable& TNetProgramme::Description() {
  // The first index makes a name unique within one resource: two resources may each have a
  // programme of the same name. In the stored record the name takes 41 bytes from offset 4, up to
  // 45, and 3 unused bytes bring the resource to 48. The subject's reference lacks the
  // kReferenceZeroErreur that the resource's carries. The order of the indexes matters to the
  // kIndex constants that designate them by number.
  static const TDescriptionTable d{
      .Nom = "PRO",
      .Fichier = ".PRO",
      .NomClasse = "TNetProgramme",
      .TailleMemoire = sizeof(MemProgramme),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemProgramme, Ressource))),
                          CleChaine(Off(offsetof(MemProgramme, Nom)), 40)},
                 .Unique = true},
                {.Cles = {CleCardinal(Off(offsetof(MemProgramme, Matiere)))}},
                {.Cles = {CleCardinal(Off(offsetof(MemProgramme, Ressource)))}}},
      .Courante = {.Taille = kTailleProgrammeStocke,
                   .Champs = {ChampIdent(0), ChampChaine(4, 40, Off(offsetof(MemProgramme, Nom))),
                              ChampReference(48, Off(offsetof(MemProgramme, Ressource)), kTableRessources,
                                             kReferenceZeroErreur),
                              ChampReference(52, Off(offsetof(MemProgramme, Matiere)), kTableMatieres),
                              ChampOctets(56, 1, Off(offsetof(MemProgramme, EstDeploye)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetProgramme* DeclarerTableProgramme(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetProgramme>(base, version);
}
TNetXi* DeclarerTableProgrammeModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableProgramme(base, version);
}

TNetProgramme* TableProgrammesDe(TNetBase* base) {
  return TableEntiteDe<TNetProgramme>(base);
}
TNetProgramme* TableProgrammesCourante() { return TableProgrammesDe(GetBaseCourante()); }

// Gives the contents in the order of their names, the second key of that index; pass
// kIndexProgrammeNoOrdre to the next method for the order of positions.
int32_t TNetProgramme::GetContenusProgramme(uint32_t programme, std::vector<uint32_t>& contenus) const {
  return GetContenusProgrammeSelonIndex(programme, contenus, TNetProgrammeContenu::kIndexProgrammeNom);
}

// Both accepted indexes begin with the programme, which the walk needs to find its contents in one
// run. With another index the list comes back empty and the count is 0.
int32_t TNetProgramme::GetContenusProgrammeSelonIndex(uint32_t programme, std::vector<uint32_t>& contenus,
                                                      int index) const {
  contenus.clear();
  if (index != TNetProgrammeContenu::kIndexProgrammeNom && index != TNetProgrammeContenu::kIndexProgrammeNoOrdre)
    return 0;
  // The zeroed record leaves the name empty and the position 0, so the walk starts at the head of
  // the programme's group.
  MemProgrammeContenu cle;
  ViderEnregistrementContenu(cle);
  cle.Programme = programme;
  // The contents come from this table's own base, which need not be the current one.
  return CollecterProgrammesSelonIndex(
      TableProgrammesContenusDe(Base()), index, cle,
      [programme](const MemProgrammeContenu& c) { return c.Programme == programme; }, nullptr, contenus);
}

// These are the programmes that hold the resource in their own record. The programmes joined to it
// by link records come from GetProgrammesLiesRessource.
int32_t TNetProgramme::GetProgrammesRessource(uint32_t ressource, std::vector<uint32_t>& programmes) const {
  MemProgramme cle;
  ViderEnregistrementProgramme(cle);
  cle.Ressource = ressource;
  return CollecterProgrammesSelonIndex(
      this, kIndexRessource, cle, [ressource](const MemProgramme& p) { return p.Ressource == ressource; }, nullptr,
      programmes);
}

// Subject 0 gets no special treatment: it lists the programmes whose subject field is 0.
int32_t TNetProgramme::GetProgrammesMatiere(uint32_t matiere, std::vector<uint32_t>& programmes) const {
  MemProgramme cle;
  ViderEnregistrementProgramme(cle);
  cle.Matiere = matiere;
  return CollecterProgrammesSelonIndex(
      this, kIndexMatiere, cle, [matiere](const MemProgramme& p) { return p.Matiere == matiere; }, nullptr, programmes);
}

// Copies the whole record out. A missing article gives a zeroed record as well as false, so
// nothing from an earlier call stays in the caller's variable.
bool TNetProgramme::LireProgramme(uint32_t article, TypeProgrammeMemoire& enregistrement) const {
  const MemProgramme* p = AdresseArticleDans<MemProgramme>(this, article);
  if (p) enregistrement = *p;
  else ViderEnregistrementProgramme(enregistrement);
  return p != nullptr;
}

bool TNetProgramme::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_PROGRAMME");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 40);
  nom->SetNonNul(true);
  auto* ressource = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE");
  ressource->SetNonNul(true);
  // Left nullable, unlike the resource, in keeping with the looser reference in Description.
  auto* matiere = t.AjouterChamp<TStructureChampReference>("IDENTMATIERE");
  t.AjouterChamp<TStructureChampBoolean>("ESTDEPLOYE");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_PROGRAMME", std::vector<TStructureChamp*>{ident}));
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_RESSOURCE", "FK_PROGRAMMERESSOURCE", ressource);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_MATIERE", "FK_PROGRAMMEMATIERE", matiere);
  // The same pair as the first memory index with its columns the other way round; the pairs it
  // covers are the same.
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_PROGRAMME", std::vector<TStructureChamp*>{nom, ressource}, true));
  return true;
}

// s points to a record in the current stored layout. These offsets repeat those of Description, so
// a change of layout must be made in both places.
void TNetProgramme::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("NOM", ChaineStockee(s + 4, 40));
  r.Cardinal("IDENTRESSOURCE", Lire32(s + 48));
  r.Cardinal("IDENTMATIERE", Lire32(s + 52));
  // Any byte other than 0 counts as deployed.
  r.Booleen("ESTDEPLOYE", s[56] != 0);
}

// -------------------------------------------------------------- contents

const TDescriptionTable& TNetProgrammeContenu::Description() {
  // Names are unique within a programme, but positions are not: the second index accepts two
  // contents at the same position, which can occur for a moment while DecalerNoOrdreContenus moves
  // them one by one. In the stored record the name takes 21 bytes from 8 to 29, the description 81
  // bytes up to 110, and 2 unused bytes bring the sessions to 112. The position at 116 ends the
  // 120 bytes.
  static const TDescriptionTable d{
      .Nom = "CTN",
      .Fichier = ".CTN",
      .NomClasse = "TNetProgrammeContenu",
      .TailleMemoire = sizeof(MemProgrammeContenu),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemProgrammeContenu, Programme))),
                          CleChaine(Off(offsetof(MemProgrammeContenu, Nom)), 20)},
                 .Unique = true},
                {.Cles = {CleCardinal(Off(offsetof(MemProgrammeContenu, Programme))),
                          CleCardinal(Off(offsetof(MemProgrammeContenu, NoOrdre)))}}},
      .Courante = {.Taille = kTailleProgrammeContenuStocke,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, Off(offsetof(MemProgrammeContenu, Programme)), kTableProgrammes,
                                             kReferenceZeroErreur),
                              ChampChaine(8, 20, Off(offsetof(MemProgrammeContenu, Nom))),
                              ChampChaine(29, 80, Off(offsetof(MemProgrammeContenu, Description))),
                              ChampEntierSigne(112, 4, Off(offsetof(MemProgrammeContenu, NbSeance))),
                              ChampEntierSigne(116, 4, Off(offsetof(MemProgrammeContenu, NoOrdre)))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetProgrammeContenu* DeclarerTableProgrammeContenu(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetProgrammeContenu>(base, version);
}
TNetXi* DeclarerTableProgrammeContenuModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableProgrammeContenu(base, version);
}

TNetProgrammeContenu* TableProgrammesContenusDe(TNetBase* base) {
  return TableEntiteDe<TNetProgrammeContenu>(base);
}
TNetProgrammeContenu* TableProgrammesContenusCourante() { return TableProgrammesContenusDe(GetBaseCourante()); }

// Looks for the exact pair of programme and position. If several contents share the position, the
// first one met in the index is given.
uint32_t TNetProgrammeContenu::ChercherContenuParNoOrdre(uint32_t programme, int32_t position) const {
  if (!GetXi()) return 0;
  MemProgrammeContenu cle;
  ViderEnregistrementContenu(cle);
  cle.Programme = programme;
  cle.NoOrdre = position;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, GetXi(), kIndexProgrammeNoOrdre, &cle);
  const void* adresse = nullptr;
  if (!XiIterateurSuivantAdresse(it, adresse)) return 0;
  const MemProgrammeContenu& c = *static_cast<const MemProgrammeContenu*>(adresse);
  // The iterator starts from the key but may land on the next record when the pair is absent,
  // perhaps in another programme, so both fields are compared before the article is accepted.
  return c.Programme == programme && c.NoOrdre == position ? it.Article : 0;
}

// Calls routine for each retained content, made current beforehand, until it answers true. The
// result is true when a routine stopped the loop, and false when the loop ran to its end or could
// not start.
bool TNetProgrammeContenu::PourChaqueContenuProgramme(uint32_t programme, int32_t limite, TRoutineXi routine,
                                                      void* donnees) {
  if (!GetXi() || !routine) return false;
  // The XiLire calls below move the cursor; the guard gives the caller's position back on every
  // way out.
  TPositionGardee garde(this);
  MemProgrammeContenu cle;
  ViderEnregistrementContenu(cle);
  cle.Programme = programme;
  std::vector<uint32_t> contenus;
  CollecterProgrammesSelonIndex(
      this, kIndexProgrammeNom, cle, [programme](const MemProgrammeContenu& c) { return c.Programme == programme; },
      nullptr, contenus);
  // The list is complete before the first call, so a routine may change a name or a position, both
  // index keys, without disturbing the walk.
  std::vector<uint32_t> retenus;
  retenus.reserve(contenus.size());
  for (uint32_t a : contenus) {
    const MemProgrammeContenu* c = AdresseArticleDans<MemProgrammeContenu>(this, a);
    // A limit of 0 keeps everything; otherwise the position must be strictly below it. With limit
    // 4, positions 1 to 3 are kept and 4 is left out.
    if (c && (limite == 0 || c->NoOrdre < limite)) retenus.push_back(a);
  }
  // The calls follow ascending article numbers, not names or positions, and each article is
  // visited once. A routine must not count on meeting the positions in order.
  std::sort(retenus.begin(), retenus.end());
  retenus.erase(std::unique(retenus.begin(), retenus.end()), retenus.end());
  for (uint32_t a : retenus) {
    // A routine may have deleted a later content.
    if (!XiLire(GetXi(), a)) continue;
    // Answering true means stop, so a routine that wants to see all the contents must answer
    // false.
    if (routine(donnees)) return true;
  }
  return false;
}

namespace {

// The state carried from call to call by AvancerNoOrdre: Valeur is the first position free above
// those seen so far.
struct TProchainNoOrdre {
  TNetProgrammeContenu* Table;
  int32_t Valeur;
};

// Keeps one more than the highest position. From 1, the positions 1, 2 and 5 take Valeur to 2, 3
// and 6, in whatever order they come; a position of 0 or less leaves it at 1.
bool AvancerNoOrdre(void* argument) {
  auto& p = *static_cast<TProchainNoOrdre*>(argument);
  const int32_t position = p.Table->GetNoOrdreContenuCourant();
  if (position >= p.Valeur) p.Valeur = position + 1;
  return false;
}

// Position is the threshold of the shift: contents beyond it move, the others stay.
struct TDecalageNoOrdre {
  TNetProgrammeContenu* Table;
  int32_t Position;
};

// Reads the position from the current record and has the service change that same current content,
// hence the need for the loop to read each article before the call.
bool DecalerNoOrdre(void* argument) {
  auto& d = *static_cast<TDecalageNoOrdre*>(argument);
  const int32_t position = d.Table->GetNoOrdreContenuCourant();
  if (position > d.Position) ModifierNoOrdreProgrammeContenuCourantParService(position - 1, false);
  return false;
}

}  // namespace

// A programme without contents gives 1, the starting value. Gaps are not filled: the number
// follows the highest position in use.
int32_t TNetProgrammeContenu::GetProchainNoOrdre(uint32_t programme) {
  TProchainNoOrdre p{this, 1};
  PourChaqueContenuProgramme(programme, 0, &AvancerNoOrdre, &p);
  return p.Valeur;
}

// Closes the gap left at a position by moving each later content down by one. With contents at 1,
// 3 and 4 and position 2, the 1 stays, 3 becomes 2 and 4 becomes 3. A content still standing at
// the position itself keeps it, and would then share it with the one that follows.
void TNetProgrammeContenu::DecalerNoOrdreContenus(uint32_t programme, int32_t position) {
  TDecalageNoOrdre d{this, position};
  PourChaqueContenuProgramme(programme, 0, &DecalerNoOrdre, &d);
}

void TNetProgrammeContenu::GetDocumentsContenu(uint32_t contenu, std::vector<uint32_t>& documents) const {
  // Done here too because a base without the table of attached documents skips the call below.
  documents.clear();
  if (const TNetRelationDocumentJoint* liens = TableRelationsDocumentsJointsDe(Base()))
    liens->GetDocumentsContenu(contenu, documents);
}

// 0 for a missing article.
uint32_t TNetProgrammeContenu::GetProgrammeContenu(uint32_t contenu) const {
  const MemProgrammeContenu* c = AdresseArticleDans<MemProgrammeContenu>(this, contenu);
  return c ? c->Programme : 0;
}

// 0 for a missing article, which a content stored with position 0 also gives; LireContenu tells
// the two apart.
int32_t TNetProgrammeContenu::GetNoOrdreContenu(uint32_t contenu) const {
  const MemProgrammeContenu* c = AdresseArticleDans<MemProgrammeContenu>(this, contenu);
  return c ? c->NoOrdre : 0;
}

// The table's Xi pointer also serves as the address of the current record, whose fields mean
// something while an article is current; both conditions are tested before the read.
int32_t TNetProgrammeContenu::GetNoOrdreContenuCourant() const {
  return GetXi() && XiArticleCourant(GetXi()) ? static_cast<const MemProgrammeContenu*>(GetXi())->NoOrdre : 0;
}

// As in LireProgramme, a missing article gives false and a zeroed record.
bool TNetProgrammeContenu::LireContenu(uint32_t article, TypeProgrammeContenuMemoire& enregistrement) const {
  const MemProgrammeContenu* c = AdresseArticleDans<MemProgrammeContenu>(this, article);
  if (c) enregistrement = *c;
  else ViderEnregistrementContenu(enregistrement);
  return c != nullptr;
}

bool TNetProgrammeContenu::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_PROGRAMMECONTENU");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* programme = t.AjouterChamp<TStructureChampReference>("IDENTPROGRAMME");
  programme->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 20);
  nom->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("DESCRIPTION", 80);
  t.AjouterChamp<TStructureChampInteger>("NBSEANCE");
  t.AjouterChamp<TStructureChampInteger>("NOORDRE");
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_PROGRAMMECONTENU", std::vector<TStructureChamp*>{ident}));
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_PROGRAMME", "FK_PROGRAMMECONTENUPROGRAMME", programme);
  // Covers the name within its programme, as the first memory index does. The positions get no SQL
  // index.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_PROGRAMMECONTENU",
                                                   std::vector<TStructureChamp*>{nom, programme}, true));
  return true;
}

void TNetProgrammeContenu::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTPROGRAMME", Lire32(s + 4));
  r.Chaine("NOM", ChaineStockee(s + 8, 20));
  r.Chaine("DESCRIPTION", ChaineStockee(s + 29, 80));
  // The sessions and the position are signed and are read as such, unlike the identifiers above.
  r.Entier("NBSEANCE", Lire32Signe(s + 112));
  r.Entier("NOORDRE", Lire32Signe(s + 116));
}

// --------------------------------------------------------------- links

const TDescriptionTable& TNetRelationProgrammeRessource::Description() {
  // The same pair is indexed in both orders, so that links can be walked from the programme or
  // from the resource without a full scan. A programme and a resource have at most one link. Both
  // references carry kReferenceZeroErreur, since a link needs its two ends.
  static const TDescriptionTable d{
      .Nom = "RELATIONPROGRAMMERESSOURCE",
      .Fichier = ".RPR",
      .NomClasse = "TNetRelationProgrammeRessource",
      .TailleMemoire = sizeof(MemRelationProgrammeRessource),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemRelationProgrammeRessource, Programme))),
                          CleCardinal(Off(offsetof(MemRelationProgrammeRessource, Ressource)))},
                 .Unique = true},
                {.Cles = {CleCardinal(Off(offsetof(MemRelationProgrammeRessource, Ressource))),
                          CleCardinal(Off(offsetof(MemRelationProgrammeRessource, Programme)))},
                 .Unique = true}},
      .Courante = {.Taille = kTailleRelationProgrammeRessourceStockee,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, Off(offsetof(MemRelationProgrammeRessource, Programme)),
                                             kTableProgrammes, kReferenceZeroErreur),
                              ChampReference(8, Off(offsetof(MemRelationProgrammeRessource, Ressource)),
                                             kTableRessources, kReferenceZeroErreur)}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetRelationProgrammeRessource* DeclarerTableRelationProgrammeRessource(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationProgrammeRessource>(base, version);
}
TNetXi* DeclarerTableRelationProgrammeRessourceModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationProgrammeRessource(base, version);
}

TNetRelationProgrammeRessource* TableRelationsProgrammeRessourceDe(TNetBase* base) {
  return TableEntiteDe<TNetRelationProgrammeRessource>(base);
}
TNetRelationProgrammeRessource* TableRelationsProgrammeRessourceCourante() {
  return TableRelationsProgrammeRessourceDe(GetBaseCourante());
}

// The inherited verifiers are registered first, then one for each end of the link.
void TNetRelationProgrammeRessource::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurProgrammeDeRelationProgrammeRessource);
  AjouterVerificateur(new TVerificateurRessourceDeRelationProgrammeRessource);
}

// Answers for one kind of resource at a time: with professeur true the resource must be a teacher,
// with false it must be anything else. A mismatch gives an empty list even if links exist.
int32_t TNetRelationProgrammeRessource::GetProgrammesLiesRessource(uint32_t ressource, bool professeur,
                                                                   std::vector<uint32_t>& programmes) const {
  programmes.clear();
  TNetRessource* ressources = TableRessourcesDe(Base());
  // Without a resources table the genre is taken to be teacher, so a call with professeur true
  // still lists the links and a call with false gives nothing.
  const uint8_t genre = ressources ? ressources->Genre(ressource) : GenreProfesseur;
  if ((genre == GenreProfesseur) != professeur) return 0;
  MemRelationProgrammeRessource cle;
  ViderEnregistrementRelationProgrammeRessource(cle);
  cle.Ressource = ressource;
  // Passing the Programme field makes the list hold programme numbers instead of link articles.
  // They come in programme order, the second key of this index.
  return CollecterProgrammesSelonIndex(
      this, kIndexRessourceProgramme, cle,
      [ressource](const MemRelationProgrammeRessource& l) { return l.Ressource == ressource; },
      &MemRelationProgrammeRessource::Programme, programmes);
}

// Gives the articles of the links themselves, not the resources at their other end; each link must
// be read to reach its resource.
int32_t TNetRelationProgrammeRessource::GetRelationsProgramme(uint32_t programme,
                                                              std::vector<uint32_t>& relations) const {
  MemRelationProgrammeRessource cle;
  ViderEnregistrementRelationProgrammeRessource(cle);
  cle.Programme = programme;
  return CollecterProgrammesSelonIndex(
      this, kIndexProgrammeRessource, cle,
      [programme](const MemRelationProgrammeRessource& l) { return l.Programme == programme; }, nullptr, relations);
}

bool TNetRelationProgrammeRessource::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONPROGRAMMERESSOURCE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* programme = t.AjouterChamp<TStructureChampReference>("IDENTPROGRAMME");
  programme->SetNonNul(true);
  auto* ressource = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE");
  ressource->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELPROGRAMMERESSOURCE", std::vector<TStructureChamp*>{ident}));
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_PROGRAMME", "FK_RELPROGRAMMERESSPROGRAMME", programme);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_RESSOURCE", "FK_RELPROGRAMMERESSRESSOURCE", ressource);
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_RELPROGRAMMERESSOURCE",
                                                   std::vector<TStructureChamp*>{programme, ressource}, true));
  return true;
}

void TNetRelationProgrammeRessource::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTPROGRAMME", Lire32(s + 4));
  r.Cardinal("IDENTRESSOURCE", Lire32(s + 8));
}

// -------------------------------------------------------------- routines

void ViderEnregistrementProgramme(TypeProgrammeMemoire& enregistrement) {
  // The zero fill matters beyond new records: the searches above use such a record as their key,
  // and stray bytes in a field left unset would shift the start of the walk. sizeof on the
  // reference gives the size of the record itself.
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}
void ViderEnregistrementContenu(TypeProgrammeContenuMemoire& enregistrement) {
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}
void ViderEnregistrementRelationProgrammeRessource(TypeRelationProgrammeRessourceMemoire& enregistrement) {
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
}

// The list is emptied here as well, for the case where the current base has no programmes table.
int32_t ListerContenusDeProgramme(uint32_t programme, std::vector<uint32_t>& contenus) {
  contenus.clear();
  const TNetProgramme* t = TableProgrammesCourante();
  return t ? t->GetContenusProgramme(programme, contenus) : 0;
}

// Without a table the answer is 1, the same as for a programme that has no contents.
int32_t ProchainNoOrdreProgrammeContenu(uint32_t programme) {
  TNetProgrammeContenu* t = TableProgrammesContenusCourante();
  return t ? t->GetProchainNoOrdre(programme) : 1;
}

void DecalerNoOrdresProgrammeContenus(uint32_t programme, int32_t position) {
  if (TNetProgrammeContenu* t = TableProgrammesContenusCourante()) t->DecalerNoOrdreContenus(programme, position);
}

// The position comes first here and the programme second, the reverse of the method called. Both
// are integers, so arguments given in the wrong order would still compile.
uint32_t ChercherProgrammeContenuParNoOrdre(int32_t position, uint32_t programme) {
  const TNetProgrammeContenu* t = TableProgrammesContenusCourante();
  return t ? t->ChercherContenuParNoOrdre(programme, position) : 0;
}

// Meant for resources other than teachers: a teacher's number gives an empty list here, and
// ListerProgrammesDeProfesseur must be used instead.
int32_t ListerProgrammesDeRessource(uint32_t ressource, std::vector<uint32_t>& programmes) {
  programmes.clear();
  const TNetRelationProgrammeRessource* t = TableRelationsProgrammeRessourceCourante();
  return t ? t->GetProgrammesLiesRessource(ressource, false, programmes) : 0;
}

// The counterpart for teachers: the number of any other kind of resource gives an empty list.
int32_t ListerProgrammesDeProfesseur(uint32_t professeur, std::vector<uint32_t>& programmes) {
  programmes.clear();
  const TNetRelationProgrammeRessource* t = TableRelationsProgrammeRessourceCourante();
  return t ? t->GetProgrammesLiesRessource(professeur, true, programmes) : 0;
}

}  // namespace tq
