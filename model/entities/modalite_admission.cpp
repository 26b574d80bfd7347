/*
 * Describes the admission modality table and gives access to its labels. Description holds the
 * memory and stored layouts from which the table class is built and its records converted, while
 * the two SQL methods map the same stored bytes to a relational table. The free functions find the
 * table of the current base on each call, so their answers follow whatever base is current, and
 * without a base table they fall back to empty text or do nothing.
 */
#include "model/entities/modalite_admission.h"

#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemModaliteAdmission = TypeModaliteAdmissionMemoire;

}  // namespace

// The current record is an IDENT in bytes 0 to 3 and a label at 4, whose length byte and 60
// characters bring it to 65. The older one starts with the label at 0 and so ends at 61. A change
// of either layout must keep these offsets, the size constants and RemplirLigneSQL in step.
const TDescriptionTable& TNetModaliteAdmission::Description() {
  static const TDescriptionTable d{
      .Nom = "MODALITEADMISSION",
      .Fichier = ".MAD",
      .NomClasse = "TNetModaliteAdmission",
      .TailleMemoire = sizeof(MemModaliteAdmission),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemModaliteAdmission, Libelle)), 60)}, .Unique = true}},
      .Courante = {.Taille = kTailleModaliteAdmissionStockee,
                   .Champs = {ChampIdent(0), ChampChaine(4, 60, Off(offsetof(MemModaliteAdmission, Libelle)))}},
      .Anciennes = {{.Taille = kTailleModaliteAdmissionStockeeAvant7_0_0,
                     .Champs = {ChampChaine(0, 60, Off(offsetof(MemModaliteAdmission, Libelle)))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetModaliteAdmissionAvant7_0_0",
                     .SansIdent = true}},
      .Version = {4, 0, 6, 0},
  };
  return d;
}

TNetModaliteAdmission* DeclarerTableModaliteAdmission(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetModaliteAdmission>(base, version);
}

TNetXi* DeclarerTableModaliteAdmissionModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableModaliteAdmission(base, version);
}

TNetModaliteAdmission* TableModalitesAdmissionDe(TNetBase* base) {
  return TableEntiteDe<TNetModaliteAdmission>(base);
}

TNetModaliteAdmission* TableModalitesAdmissionCourante() { return TableModalitesAdmissionDe(GetBaseCourante()); }

// Validity is tested before the address is taken, so an unknown number gives null instead of a
// pointer to a record that is no article.
const TypeModaliteAdmissionMemoire* TNetModaliteAdmission::Adresse(uint32_t modalite) const {
  const TOldXi* xi = XiObjet(GetXi());
  return xi && xi->EstArticleValide(modalite)
             ? reinterpret_cast<const MemModaliteAdmission*>(xi->AdresseArticle(modalite))
             : nullptr;
}

// The column names must stay those that RemplirLigneSQL fills. The unique SQL index on LIBELLE
// mirrors the unique key on the label in Description.
bool TNetModaliteAdmission::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_MODALITEADMISSION");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* libelle = t.AjouterChamp<TStructureChampChaine>("LIBELLE", 60);
  libelle->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_MODALITEADMISSION", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_MODALITEADMISSION", std::vector<TStructureChamp*>{libelle}, true));
  return true;
}

// Works on stored bytes, not on the memory record: the label's length is at s[4] and its
// characters start at s + 5. Capping the length at 60 stops the read at byte 65, the end of the
// record, even if the length byte holds 200. The memcpy avoids assuming that s is aligned for a
// 32-bit read.
void TNetModaliteAdmission::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident;
  std::memcpy(&ident, s, 4);
  r.Cardinal("IDENT", ident);
  r.Chaine("LIBELLE", std::string(reinterpret_cast<const char*>(s + 5), std::min<size_t>(s[4], 60)));
}

// ------------------------------------------------------- the current base

void InitialiserModaliteAdmission(TypeModaliteAdmissionMemoire& modalite) {
  // Zero bytes leave Ident at 0 and the label empty; the cast to void* states that overwriting the
  // whole structure is intended.
  std::memset(static_cast<void*>(&modalite), 0, sizeof modalite);
}

uint32_t GetModaliteAdmissionParDefaut() { return 0; }

void SauverPositionModalitesAdmission() {
  if (TNetModaliteAdmission* t = TableModalitesAdmissionCourante()) t->SauverPosition();
}

void RestaurerPositionModalitesAdmission() {
  if (TNetModaliteAdmission* t = TableModalitesAdmissionCourante()) t->RestaurerPosition();
}

std::string GetLibelleModaliteAdmissionCourante() {
  TNetModaliteAdmission* t = TableModalitesAdmissionCourante();
  return t && t->Courant() ? t->Courant()->Libelle.Texte() : std::string();
}

// Reads the record through Adresse, so the table's current article does not have to change.
std::string GetLibelleModaliteAdmission(uint32_t modalite) {
  TNetModaliteAdmission* t = TableModalitesAdmissionCourante();
  const MemModaliteAdmission* m = t ? t->Adresse(modalite) : nullptr;
  return m ? m->Libelle.Texte() : std::string();
}

}  // namespace tq
