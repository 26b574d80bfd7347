/*
 * Holds the course availabilities table: its registration, the check of its course reference, its
 * SQL export and the listing of a course's blocks. Layout, SQL columns and list building come from
 * helpers shared with other availabilities, and the code here supplies the course side. On
 * reading, a block outside the working places may have its course set to 0, which the verifier
 * then reports as a missing course. The walk over a family resolves the father first, lists his
 * blocks, then runs the caller's routine on them.
 */
#include "model/entities/disponibilite_cours.h"

#include "base/verification/service_verifiables.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/cours.h"
#include "model/entities/noms_tables.h"
#include "model/entities/relation_parente_cours.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemDisponibilite = TypeDisponibiliteMemoire;

bool OptionHorsJours(TNetBase* base) {
  // Without a base or its verifiable object the option counts as off, and blocks are then read
  // unchanged.
  IVerifiable* v = base ? base->GetVerifiable() : nullptr;
  return v && (v->GetOptions(TSingletonVerifiables::GetNombre()).Bits & kOptionBaseDisponibilitesHorsJours);
}

}  // namespace

const TDescriptionTable& TNetDisponibiliteCours::Description() {
  static const TDescriptionTable d = DescriptionDisponibilites(
      "DISPONIBILITECOURS", ".ICR", "TNetDisponibiliteCours", "TNetDisponibiliteCoursAvant7_0_0", kTableCours);
  return d;
}

TNetDisponibiliteCours* DeclarerTableDisponibiliteCours(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetDisponibiliteCours>(base, version);
}

TNetXi* DeclarerTableDisponibiliteCoursModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableDisponibiliteCours(base, version);
}

TNetDisponibiliteCours* TableDisponibilitesCoursDe(TNetBase* base) {
  static const std::string nom = TNetDisponibiliteCours::Description().Nom;
  return base ? dynamic_cast<TNetDisponibiliteCours*>(base->ChercherTable(nom)) : nullptr;
}

TNetDisponibiliteCours* TableDisponibilitesCoursCourante() { return TableDisponibilitesCoursDe(GetBaseCourante()); }

// Gives null for article 0, an unknown article or a table without its index object, so callers
// must test the result.
const MemDisponibilite* TNetDisponibiliteCours::Adresse(uint32_t article) const {
  const TOldXi* xi = XiObjet(GetXi());
  return xi && article && ExisteArticle(article)
             ? reinterpret_cast<const MemDisponibilite*>(xi->AdresseArticle(article))
             : nullptr;
}

void TNetDisponibiliteCours::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int, TErreur*&) {
  auto& d = *reinterpret_cast<MemDisponibilite*>(memoire);
  // A line already without a course needs no check, and the option is looked up just for the
  // others.
  if (!d.Article || !OptionHorsJours(Base())) return;
  int32_t premiere = 0, derniere = 0;
  const bool dans = PlagePlacesDisponibilite(d, premiere, derniere);
  // The block must come back from the computation exactly as stored. If places 10 to 14 come back
  // as 10 to 12, the ends differ and the course becomes 0 in memory; the stored bytes are not
  // touched here.
  if (!dans || static_cast<uint32_t>(premiere) != d.PlaceDebut || static_cast<uint32_t>(derniere) != d.PlaceFin)
    d.Article = 0;
}

TErreur* TVerificateurCoursDeDisponibiliteCours::Verifier(TOptionsVerification*) {
  const auto* d = static_cast<const MemDisponibilite*>(EnregistrementCourant());
  TNetXi* cours = GetBase() ? GetBase()->ChercherTable(kTableCours) : nullptr;
  // A course of 0 fails as an unknown one does, which is how blocks dropped on reading get
  // reported. An absent courses table also gives the error, while an absent record gives none.
  if (!d || (d->Article && cours && cours->ExisteArticle(d->Article))) return nullptr;
  return CreerErreur("NumeroCours incorrect");
}

void TNetDisponibiliteCours::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurCoursDeDisponibiliteCours);
}

bool TNetDisponibiliteCours::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  // The foreign key needs the description of the courses table; if that one is not in decrites,
  // null is passed in its place.
  auto it = decrites.find("TVQ_COURS");
  DecrireStructureSQLDisponibilite(t, "TVQ_DISPONIBILITECOURS", "PK_TVQ_DISPONIBILITECOURS",
                                   "FK_DISPONIBILITECOURSCOURS", it == decrites.end() ? nullptr : it->second);
  return true;
}

void TNetDisponibiliteCours::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) {
  RemplirLigneSQLDisponibilite(ligne, stocke);
}

bool ParcourirDisponibilitesCours(TRoutineXi routine, void* donnees, TypeGenreDisponibilite genre,
                                  const TypeDomaine& semaines, bool tous) {
  TSupNetBase* base = GetBaseCourante();
  TNetDisponibiliteCours* t = TableDisponibilitesCoursDe(base);
  TNetCours* cours = TableCoursDe(base);
  if (!t || !cours || !cours->GetXi()) return false;
  // Taken before the father is looked up: the course that was current, not the father, is what
  // goes to AppelerSurDisponibilites.
  const uint32_t courant = XiArticleCourant(cours->GetXi());
  // GetCoursPereCourant may move the courses table to the father.
  cours->SauverPosition();
  const uint32_t pere = GetCoursPereCourant();
  cours->RestaurerPosition();
  // The list is complete before the first call of routine, so the selection does not depend on
  // what the routine does to the cursors.
  std::vector<uint32_t> liste;
  ListerDisponibilitesDe(t, pere, genre, tous, semaines, liste);
  return AppelerSurDisponibilites(t, cours, courant, liste, routine, donnees);
}

void ListerDisponibilitesCours(uint32_t cours, const TypeDomaine& semaines, std::vector<uint32_t>& liste) {
  // Genre -1 selects both genres, and tous = false keeps the filter on the weeks.
  ListerDisponibilitesDe(TableDisponibilitesCoursCourante(), cours, -1, false, semaines, liste);
}

}  // namespace tq
