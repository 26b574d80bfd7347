/*
 * Stores the places and gives their labels and the places of a country. The description ties the
 * memory record to the stored bytes, current and older, and RemplirLigneSQL reads those same
 * current offsets again for the SQL export, so a change of layout touches both. The routines at
 * the end fetch the table from the current base on each call and answer with an empty value when
 * the table or the place is not there.
 */
#include "model/entities/lieu.h"

#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemLieu = TypeLieuMemoire;

}  // namespace

const TDescriptionTable& TNetLieu::Description() {
  // Index 3 groups the places by country and index 4 keeps the label unique; their order here
  // gives the numbers that kIndexLieuPays and kIndexLieuLibelle repeat. The older record starts
  // with the label, 31 bytes with its length, so the country sits at 32 after one unused byte and
  // ends the 36 bytes.
  static const TDescriptionTable d{
      .Nom = "LIEU",
      .Fichier = ".LIE",
      .NomClasse = "TNetLieu",
      .TailleMemoire = sizeof(MemLieu),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemLieu, Pays)))}},
                {.Cles = {CleChaine(Off(offsetof(MemLieu, Libelle)), 30)}, .Unique = true}},
      .Courante = {.Taille = kTailleLieuStockee,
                   .Champs = {ChampIdent(0), ChampReference(4, Off(offsetof(MemLieu, Pays)), kTablePays),
                              ChampChaine(8, 30, Off(offsetof(MemLieu, Libelle)))}},
      .Anciennes = {{.Taille = kTailleLieuStockeeAvant7_0_0,
                     .Champs = {ChampChaine(0, 30, Off(offsetof(MemLieu, Libelle))),
                                ChampReferenceNumero(32, Off(offsetof(MemLieu, Pays)), kTablePays)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetLieuAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetLieu* DeclarerTableLieu(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetLieu>(base, version);
}

TNetXi* DeclarerTableLieuModele(TNetBase* base, const TypeVersion& version) { return DeclarerTableLieu(base, version); }

TNetLieu* TableLieuxDe(TNetBase* base) {
  return TableEntiteDe<TNetLieu>(base);
}

TNetLieu* TableLieuxCourante() { return TableLieuxDe(GetBaseCourante()); }

const TypeLieuMemoire* TNetLieu::Adresse(uint32_t lieu) const {
  const TOldXi* xi = XiObjet(GetXi());
  // The validity test comes before the address is taken, so an article number kept from earlier
  // gives null once its place is gone.
  return xi && xi->EstArticleValide(lieu) ? reinterpret_cast<const MemLieu*>(xi->AdresseArticle(lieu)) : nullptr;
}

bool TNetLieu::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  // The label and the identifier refuse null but the country does not, since a place may have
  // none. The unique index on the label mirrors index 4 of the table.
  t.SetNom("TVQ_LIEU");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* libelle = t.AjouterChamp<TStructureChampChaine>("LIBELLE", 30);
  libelle->SetNonNul(true);
  auto* pays = t.AjouterChamp<TStructureChampReference>("IDENTPAYS");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_LIEU", std::vector<TStructureChamp*>{ident}));
  // The countries are described before the places.
  if (auto it = decrites.find("TVQ_PAYS"); it != decrites.end() && it->second)
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>("FK_LIEUPAYS", pays, it->second, it->second->ChercherChamp("IDENT")));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_LIEU", std::vector<TStructureChamp*>{libelle}, true));
  return true;
}

void TNetLieu::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  // The stored fields are packed, hence the copies by memcpy. The identifier takes bytes 0 to 3,
  // the country 4 to 7, the label's length byte 8 and its text 9 to 38, which makes the 39 bytes.
  // The length is capped at 30 so that a larger value does not read past the record.
  uint32_t ident, pays;
  std::memcpy(&ident, s, 4);
  std::memcpy(&pays, s + 4, 4);
  r.Cardinal("IDENT", ident);
  r.Cardinal("IDENTPAYS", pays);
  r.Chaine("LIBELLE", std::string(reinterpret_cast<const char*>(s + 9), std::min<size_t>(s[8], 30)));
}

// ------------------------------------------------------- the current base

void InitialiserLieu(TypeLieuMemoire& lieu) { std::memset(static_cast<void*>(&lieu), 0, sizeof lieu); }

uint32_t GetLieuParDefaut() { return 0; }

void SauverPositionLieux() {
  if (TNetLieu* t = TableLieuxCourante()) t->SauverPosition();
}

void RestaurerPositionLieux() {
  if (TNetLieu* t = TableLieuxCourante()) t->RestaurerPosition();
}

int32_t ListerLieuxDePays(uint32_t pays, std::vector<uint32_t>& lieux) {
  lieux.clear();
  TNetLieu* t = TableLieuxCourante();
  if (!t || !t->GetXi()) return 0;
  // Index 3 sorts by country, so the walk starts at the first place of pays and ends at the first
  // place of another one. A pays of 0 lists the places that have no country.
  MemLieu cle{};
  cle.Pays = pays;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), kIndexLieuPays, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse) && static_cast<const MemLieu*>(adresse)->Pays == pays)
    lieux.push_back(it.Article);
  return static_cast<int32_t>(lieux.size());
}

void GetLibelleLieuCourant(Type_ChaineCourte30& libelle) {
  TNetLieu* t = TableLieuxCourante();
  // The result is assigned in both cases, so no label of an earlier call remains when there is no
  // table or no buffer.
  libelle = t && t->Courant() ? t->Courant()->Libelle : Type_ChaineCourte30{};
}

void GetLibelleLieu(uint32_t lieu, Type_ChaineCourte30& libelle) {
  TNetLieu* t = TableLieuxCourante();
  // Reads the record by its article and so leaves the cursor alone, unlike a read that would make
  // the place current.
  const MemLieu* l = t ? t->Adresse(lieu) : nullptr;
  libelle = l ? l->Libelle : Type_ChaineCourte30{};
}

std::string GetNomLieu(uint32_t lieu) {
  Type_ChaineCourte30 libelle;
  GetLibelleLieu(lieu, libelle);
  return libelle.Texte();
}

}  // namespace tq
