/*
 * Declares the table of course groupings and exports it to SQL. The table description alone drives
 * reading and writing, since a record is just an identifier and a short name held inline, with no
 * hooks and nothing to free. RemplirLigneSQL reads the same stored bytes by fixed offsets, so it
 * must follow the current layout given in the description.
 */
#include "model/entities/regroupement_cours.h"

#include <cstring>

#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemRegroupementCours = TypeRegroupementCoursMemoire;

// The name (a length byte and 8 characters) ends each stored layout.
static_assert(4 + 9 == kTailleRegroupementCoursStocke && 0 + 9 == kTailleRegroupementCoursStockeAvant7);

}  // namespace

const TDescriptionTable& TNetRegroupementCours::Description() {
  // The current layout puts Ident at 0 and the name at 4; the old one has the name at 0 and no
  // Ident. Both fill the same Nom field, on which the unique index is built.
  static const TDescriptionTable d{
      .Nom = "REGROUPEMENTCOURS",
      .Fichier = ".RGC",
      .NomClasse = "TNetRegroupementCours",
      .TailleMemoire = sizeof(MemRegroupementCours),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemRegroupementCours, Nom)), 8)}, .Unique = true}},
      .Courante = {.Taille = kTailleRegroupementCoursStocke,
                   .Champs = {ChampIdent(0), ChampChaine(4, 8, Off(offsetof(MemRegroupementCours, Nom)))}},
      .Anciennes = {{.Taille = kTailleRegroupementCoursStockeAvant7,
                     .Champs = {ChampChaine(0, 8, Off(offsetof(MemRegroupementCours, Nom)))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetRegroupementCoursAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetRegroupementCours* DeclarerTableRegroupementCours(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRegroupementCours>(base, version);
}

TNetXi* DeclarerTableRegroupementCoursModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRegroupementCours(base, version);
}

TNetRegroupementCours* TableRegroupementCoursCourante() {
  TSupNetBase* base = GetBaseCourante();
  return TableEntiteDe<TNetRegroupementCours>(base);
}

void InitialiserRegroupement(TypeRegroupementCoursMemoire& regroupement) {
  std::memset(static_cast<void*>(&regroupement), 0, sizeof regroupement);
}

bool TNetRegroupementCours::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_REGROUPEMENTCOURS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 8);
  nom->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_REGROUPEMENTCOURS", std::vector<TStructureChamp*>{ident}));
  // Repeats in SQL the uniqueness of the name that the table's own index imposes.
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_REGROUPEMENTCOURS", std::vector<TStructureChamp*>{nom}, true));
  return true;
}

void TNetRegroupementCours::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident;
  std::memcpy(&ident, s, 4);
  r.Cardinal("IDENT", ident);
  Type_ChaineCourte8 nom;
  // Copies the length byte together with the characters, starting just after the 4 bytes of Ident;
  // the conversion to text relies on that length.
  std::memcpy(nom.Octets, s + 4, sizeof nom.Octets);
  r.Chaine("NOM", TexteDeChaineCourte(nom));
}

}  // namespace tq
