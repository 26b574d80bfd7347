/*
 * Gives the country table its stored layouts, its indexes and its SQL counterpart, with small read
 * routines on top. Description() ties stored offsets to memory fields, while RemplirLigneSQL reads
 * the current layout with offsets of its own, so the two must change together. The free routines
 * find the table through the current base at each call; without one they do nothing or give an
 * empty text.
 */
#include "model/entities/pays.h"

#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemPays = TypePaysMemoire;

}  // namespace

const TDescriptionTable& TNetPays::Description() {
  // A stored string takes a length byte and its characters: Code at 4 takes 4 bytes, Nom at 8
  // takes 31, Nationalite at 39 takes 31, which ends at 70. Without the leading IDENT each older
  // offset is 4 less, ending at 66. The indexes stand in the order of kIndexPaysCode,
  // kIndexPaysNom and kIndexPaysNationalite (3, 4, 5); reordering them would break those
  // constants.
  static const TDescriptionTable d{
      .Nom = "PAYS",
      .Fichier = ".PAY",
      .NomClasse = "TNetPays",
      .TailleMemoire = sizeof(MemPays),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemPays, Code)), 3)}},
                {.Cles = {CleChaine(Off(offsetof(MemPays, Nom)), 30)}, .Unique = true},
                {.Cles = {CleChaine(Off(offsetof(MemPays, Nationalite)), 30)}, .Unique = true}},
      .Courante = {.Taille = kTaillePaysStockee,
                   .Champs = {ChampIdent(0), ChampChaine(4, 3, Off(offsetof(MemPays, Code))),
                              ChampChaine(8, 30, Off(offsetof(MemPays, Nom))),
                              ChampChaine(39, 30, Off(offsetof(MemPays, Nationalite)))}},
      .Anciennes = {{.Taille = kTaillePaysStockeeAvant7_0_0,
                     .Champs = {ChampChaine(0, 3, Off(offsetof(MemPays, Code))),
                                ChampChaine(4, 30, Off(offsetof(MemPays, Nom))),
                                ChampChaine(35, 30, Off(offsetof(MemPays, Nationalite)))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetPaysAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetPays* DeclarerTablePays(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetPays>(base, version);
}

TNetXi* DeclarerTablePaysModele(TNetBase* base, const TypeVersion& version) { return DeclarerTablePays(base, version); }

TNetPays* TablePaysDe(TNetBase* base) {
  return TableEntiteDe<TNetPays>(base);
}

TNetPays* TablePaysCourante() { return TablePaysDe(GetBaseCourante()); }

const TypePaysMemoire* TNetPays::Adresse(uint32_t pays) const {
  const TOldXi* xi = XiObjet(GetXi());
  // The article is checked before its address is asked for. The pointer leads to the table's own
  // record, not to a copy.
  return xi && xi->EstArticleValide(pays) ? reinterpret_cast<const MemPays*>(xi->AdresseArticle(pays)) : nullptr;
}

bool TNetPays::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_PAYS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* code = t.AjouterChamp<TStructureChampChaine>("CODE", 3);
  code->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 30);
  nom->SetNonNul(true);
  auto* nationalite = t.AjouterChamp<TStructureChampChaine>("NATIONALITE", 30);
  nationalite->SetNonNul(true);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_PAYS", std::vector<TStructureChamp*>{ident}));
  // Uniqueness follows Description(): the name and the nationality have it, the code does not and
  // gets no SQL index.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_PAYS_NOM", std::vector<TStructureChamp*>{nom}, true));
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_PAYS_NATIONALITE", std::vector<TStructureChamp*>{nationalite}, true));
  return true;
}

void TNetPays::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident;
  // Copied byte by byte because a stored record need not be aligned for a uint32_t.
  std::memcpy(&ident, s, 4);
  r.Cardinal("IDENT", ident);
  r.Chaine("CODE", ChaineStockee(s + 4, 3));
  r.Chaine("NOM", ChaineStockee(s + 8, 30));
  r.Chaine("NATIONALITE", ChaineStockee(s + 39, 30));
}

// ------------------------------------------------------- the current base

void InitialiserPays(TypePaysMemoire& pays) { std::memset(static_cast<void*>(&pays), 0, sizeof pays); }

uint32_t GetPaysParDefaut() { return 0; }

void SauverPositionPays() {
  if (TNetPays* t = TablePaysCourante()) t->SauverPosition();
}

void RestaurerPositionPays() {
  if (TNetPays* t = TablePaysCourante()) t->RestaurerPosition();
}

std::string GetNationalitePaysCourant() {
  TNetPays* t = TablePaysCourante();
  return t && t->Courant() ? t->Courant()->Nationalite.Texte() : std::string();
}

std::string GetNationalitePays(uint32_t pays) {
  TNetPays* t = TablePaysCourante();
  const MemPays* p = t ? t->Adresse(pays) : nullptr;
  return p ? p->Nationalite.Texte() : std::string();
}

}  // namespace tq
