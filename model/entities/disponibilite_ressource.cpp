/*
 * Ties each resource availability to its owner: the two change hooks read the stored record and
 * put its resource on the recount list. The record layout, the index walk, the routine calls and
 * the SQL form come from the shared availability code, to which this code passes its own names and
 * tables. Enumeration runs in two stages, first a list of article numbers, then the calls on that
 * list. The free functions start from the current base, so a change of base between two calls
 * changes the table they work on.
 */
#include "model/entities/disponibilite_ressource.h"

#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/ressource.h"
#include "model/walks/totaux_occupation.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemDisponibilite = TypeDisponibiliteMemoire;

// Reads the owner from the table as it stands at this moment, so the caller's timing decides which
// state is seen. An article that does not exist, or an owner of 0, adds nothing.
void ARecompter(TNetDisponibiliteRessource& t, uint32_t article) {
  if (const MemDisponibilite* d = t.Adresse(article); d && d->Article) AjouterRessourcesARecompter({d->Article});
}

}  // namespace

const TDescriptionTable& TNetDisponibiliteRessource::Description() {
  // Built once at the first call and kept, so the returned reference stays valid for every table
  // constructed from it.
  static const TDescriptionTable d =
      DescriptionDisponibilites("DISPONIBILITERESSOURCE", ".IRS", "TNetDisponibiliteRessource",
                                "TNetDisponibiliteRessourceAvant7_0_0", "RESSOURCE");
  return d;
}

TNetDisponibiliteRessource* DeclarerTableDisponibiliteRessource(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetDisponibiliteRessource>(base, version);
}

TNetXi* DeclarerTableDisponibiliteRessourceModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableDisponibiliteRessource(base, version);
}

TNetDisponibiliteRessource* TableDisponibilitesRessourcesDe(TNetBase* base) {
  return TableEntiteDe<TNetDisponibiliteRessource>(base);
}

TNetDisponibiliteRessource* TableDisponibilitesRessourcesCourante() {
  return TableDisponibilitesRessourcesDe(GetBaseCourante());
}

const MemDisponibilite* TNetDisponibiliteRessource::Adresse(uint32_t article) const {
  const TOldXi* xi = XiObjet(GetXi());
  // Zero and unknown articles are ruled out before the address is asked for, so callers have only
  // a null pointer to test.
  return xi && article && ExisteArticle(article)
             ? reinterpret_cast<const MemDisponibilite*>(xi->AdresseArticle(article))
             : nullptr;
}

void TNetDisponibiliteRessource::AvantModification(int genre, uint32_t article, const void* enregistrement) {
  // Must run before the deletion: afterwards the record, and with it the owner's number, can no
  // longer be read.
  if (genre == 2) ARecompter(*this, article);
  TNetXiTQ::AvantModification(genre, article, enregistrement);
}

void TNetDisponibiliteRessource::ApresModification(int genre, uint32_t article) {
  TNetXiTQ::ApresModification(genre, article);
  // On a creation or a modification the owner is read after the base class has run, from the
  // record as now stored.
  if (genre == 0 || genre == 1) ARecompter(*this, article);
}

bool TNetDisponibiliteRessource::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  // When the resource table is not among the structures described so far, null is passed and the
  // table is described without its foreign key.
  auto it = decrites.find("TVQ_RESSOURCE");
  DecrireStructureSQLDisponibilite(t, "TVQ_DISPONIBILITERESSOURCE", "PK_TVQ_DISPONIBILITERESSOURCE",
                                   "FK_DISPONIBILITERESSOURCERESS", it == decrites.end() ? nullptr : it->second);
  return true;
}

void TNetDisponibiliteRessource::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) {
  RemplirLigneSQLDisponibilite(ligne, stocke);
}

bool PourChaqueDisponibilite(TRoutineXi routine, void* donnees, TypeGenreDisponibilite genre, bool tous,
                             const TypeDomaine& semaines) {
  TSupNetBase* base = GetBaseCourante();
  TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesDe(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  if (!t || !ressources || !ressources->GetXi()) return false;
  // The owner is whichever resource is current on entry, so it is read before any call can move
  // that cursor. An article of 0 gives an empty list, hence no call and an answer of false.
  const uint32_t ressource = XiArticleCourant(ressources->GetXi());
  std::vector<uint32_t> liste;
  // The list is complete before the first call, so the routine may change the table without
  // disturbing an index walk in progress.
  ListerDisponibilitesDe(t, ressource, genre, tous, semaines, liste);
  return AppelerSurDisponibilites(t, ressources, ressource, liste, routine, donnees);
}

void ListerDisponibilitesSemaines(uint32_t ressource, const TypeDomaine& semaines, std::vector<uint32_t>& liste) {
  // A genre of -1 takes both genres. Without a current table the list still comes back empty,
  // since the shared walk clears it before testing the table.
  ListerDisponibilitesDe(TableDisponibilitesRessourcesCourante(), ressource, -1, false, semaines, liste);
}

void SauverPositionDisponibilites() {
  // The table is looked up again at the restore, so the same base must be current at both calls
  // for the position to return to the table it came from.
  if (TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesCourante()) t->SauverPosition();
}

void RestaurerPositionDisponibilites() {
  if (TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesCourante()) t->RestaurerPosition();
}

}  // namespace tq
