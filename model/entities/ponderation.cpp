/*
 * Describes the weightings' table to the storage layer, looks weightings up by value, seeds an
 * empty table with the defaults and writes the table's SQL form. Loading ends in ApresChargement,
 * which starts the seeding; each default then goes through the caller's creator or through the
 * weighting service. The value index serves the searches by value. The free routines at the end
 * apply the same operations to the current base and do nothing, or give 0 or false, when it has no
 * such table.
 */
#include "model/entities/ponderation.h"

#include <cstring>

#include "base/core/ressources.h"
#include "base/trace/traceur.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(Ponderation, RS_SansService,
             "PONDERATION : aucun service de pondération, les pondérations par défaut ne sont pas créées");

namespace {

using MemPonderation = TypePonderationMemoire;

// The value ends each stored layout.
static_assert(4 + 4 == kTaillePonderationStockee && 0 + 4 == kTaillePonderationStockeeAvant7);

}  // namespace

// The description is built once and shared by every table of the class. In the older layout the
// value sits at offset 0, since no IDENT precedes it; in the current one it follows the IDENT at
// offset 4.
const TDescriptionTable& TNetPonderation::Description() {
  static const TDescriptionTable d{
      .Nom = "PONDERATION",
      .Fichier = ".PON",
      .NomClasse = "TNetPonderation",
      .TailleMemoire = sizeof(MemPonderation),
      .Index = {{.Cles = {CleCardinal(offsetof(MemPonderation, Valeur))}, .Unique = true}},
      .Courante = {.Taille = kTaillePonderationStockee,
                   .Champs = {ChampIdent(0), ChampEntier(4, 4, offsetof(MemPonderation, Valeur))}},
      .Anciennes = {{.Taille = kTaillePonderationStockeeAvant7,
                     .Champs = {ChampEntier(0, 4, offsetof(MemPonderation, Valeur))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetPonderationAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetPonderation* DeclarerTablePonderation(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetPonderation>(base, version);
}

TNetXi* DeclarerTablePonderationModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTablePonderation(base, version);
}

TNetPonderation* TablePonderationDe(TNetBase* base) {
  return TableEntiteDe<TNetPonderation>(base);
}

TNetPonderation* TablePonderationCourante() { return TablePonderationDe(GetBaseCourante()); }

bool TNetPonderation::EstEnregistrementParDefaut(const void* enregistrement) {
  return enregistrement && static_cast<const MemPonderation*>(enregistrement)->Valeur == kPonderationUnite;
}

// p is not initialised, so the order of the tests matters: it is examined after GetArticle has
// succeeded.
bool TNetPonderation::EstArticleParDefaut(uint32_t article) {
  MemPonderation p;
  return article && GetArticle(article, &p) && EstEnregistrementParDefaut(&p);
}

// Searches with a zeroed record where the value alone is set, the index having no other key.
uint32_t TNetPonderation::ArticleDeValeur(uint32_t valeur) const {
  MemPonderation cle{};
  cle.Valeur = valeur;
  return GetXi() ? XiChercherNumero(GetXi(), kIndexValeur, &cle) : 0;
}

// The member without arguments is meant here: inside the class it hides the free routine of the
// same name, which would work on the current base instead of this table.
void TNetPonderation::ApresChargement() {
  TNetXiTQ::ApresChargement();
  CreerPonderationsParDefaut();
}

// One existing article is enough to stop: a partly filled table is not completed.
void TNetPonderation::CreerPonderationsParDefaut(const TCreationPonderation& creer) {
  if (!GetXi() || NombreArticles() != 0) return;
  if (!creer && !CrochetsModele().Client.CreerPonderation) {
    // The flag belongs to the table object, so repeated calls on it trace the message once.
    if (!sansServiceSignale_) TTraceurParDefaut::GetTraceur()->Tracer(ChargerRessource(Ponderation_RS_SansService));
    sansServiceSignale_ = true;
    return;
  }
  for (uint32_t valeur : kPonderationsParDefaut) {
    const auto v = static_cast<int32_t>(valeur);
    // The creator's answer is not read: a refused value does not stop the following ones.
    if (creer) creer(v);
    else CreerPonderationParService(v);
  }
}

bool TNetPonderation::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_PONDERATION");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* valeur = t.AjouterChamp<TStructureChampCardinal>("VALEUR");
  valeur->SetNonNul(true);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_PONDERATION", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_PONDERATION", std::vector<TStructureChamp*>{valeur}, true));
  return true;
}

void TNetPonderation::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("VALEUR", Lire32(s + 4));
}

// ---------------------------------------------------------------- routines

void ViderEnregistrementPonderation(TypePonderationMemoire& ponderation) {
  // Zero is itself a real weighting, the first of the defaults, so the unit must be set after the
  // fill.
  std::memset(&ponderation, 0, sizeof ponderation);
  ponderation.Valeur = kPonderationUnite;
}

void CreerPonderationsParDefaut() {
  if (TNetPonderation* t = TablePonderationCourante()) t->CreerPonderationsParDefaut();
}

// Unlike GetPonderationParDefaut, reads the article found and so moves the cursor.
bool ChercherPonderationParDefaut() {
  TNetPonderation* t = TablePonderationCourante();
  const uint32_t article = t ? t->ArticleDeValeur(kPonderationUnite) : 0;
  return article && XiLire(t->GetXi(), article);
}

uint32_t GetPonderationParDefaut() {
  TNetPonderation* t = TablePonderationCourante();
  return t ? t->ArticleDeValeur(kPonderationUnite) : 0;
}

// The table is looked up again at restoring, so the same base must be current at both calls.
void SauverPositionPonderations() {
  if (TNetPonderation* t = TablePonderationCourante()) t->SauverPosition();
}

void RestaurerPositionPonderations() {
  if (TNetPonderation* t = TablePonderationCourante()) t->RestaurerPosition();
}

}  // namespace tq
