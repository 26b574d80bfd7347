/*
 * Describes, checks, exports and looks up the memo texts that courses refer to. The table
 * description maps the stored bytes to the memory record, which the lookups copy out, while the
 * SQL export reads the stored bytes directly; the offsets therefore appear in both places and must
 * change together. The verifier goes the other way, from a memo to the courses' table of the same
 * base. Lookups accept a missing table and the memo number 0, and then answer false or an empty
 * text.
 */
#include "model/entities/memo_cours.h"

#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/cours.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(MemoCours, RS_SansCours, "Le mémo cours n°%d n'a pas de cours associé.");

namespace {

using MemMemoCours = TypeMemoCoursMemoire;

// The text (a length byte and 255 characters) ends each stored layout.
static_assert(4 + 256 == kTailleMemoCoursStockee && 8 + 256 == kTailleMemoCoursStockeeAvant7);

// The courses' index on their memo.
constexpr int kIndexMemoDesCours = 10;

}  // namespace

const TDescriptionTable& TNetMemoCours::Description() {
  // Numero has no stored field. The current layout puts the identifier at 0 and the text at 4, so
  // 4 + 256 = 260 bytes; the older one shifts both by 4, hence 264.
  static const TDescriptionTable d{
      .Nom = "MEMOCOURS",
      .Fichier = ".MCR",
      .NomClasse = "TNetMemoCours",
      .TailleMemoire = sizeof(MemMemoCours),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemMemoCours, Texte)), 255)}}},
      .Courante = {.Taille = kTailleMemoCoursStockee,
                   .Champs = {ChampIdent(0), ChampChaine(4, 255, Off(offsetof(MemMemoCours, Texte)))}},
      .Anciennes = {{.Taille = kTailleMemoCoursStockeeAvant7,
                     .Champs = {ChampIdent(4), ChampChaine(8, 255, Off(offsetof(MemMemoCours, Texte)))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetMemoCoursAvant7_0_0"}},
  };
  return d;
}

TNetMemoCours* DeclarerTableMemoCours(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetMemoCours>(base, version);
}

TNetXi* DeclarerTableMemoCoursModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableMemoCours(base, version);
}

TNetMemoCours* TableMemoCoursDe(TNetBase* base) {
  return TableEntiteDe<TNetMemoCours>(base);
}

TNetMemoCours* TableMemoCoursCourante() { return TableMemoCoursDe(GetBaseCourante()); }

// On failure the record is zeroed, so a caller never keeps the content of an earlier read.
bool TNetMemoCours::LireMemo(uint32_t memo, TypeMemoCoursMemoire& enregistrement) const {
  if (memo && GetArticle(memo, &enregistrement)) return true;
  std::memset(static_cast<void*>(&enregistrement), 0, sizeof enregistrement);
  return false;
}

void TNetMemoCours::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurMemoCours);
}

TErreur* TNetMemoCours::TVerificateurMemoCours::Verifier(TOptionsVerification*) {
  const uint32_t memo = ArticleCourant();
  TNetCours* cours = TableCoursDe(GetBase());
  if (cours && cours->GetXi()) {
    // The first course whose memo is not below this one.
    TypeCoursMemoire cle{};
    cle.Memo = memo;
    TypeIterateurXi it;
    XiIterateurDepuisCle(it, cours->GetXi(), kIndexMemoDesCours, &cle);
    const void* adresse = nullptr;
    // The iterator may stop on a higher memo, so equality must be tested: for memo 7 with courses
    // on memos 5 and 9, it yields 9 and the memo is reported.
    if (XiIterateurSuivantAdresse(it, adresse) && static_cast<const TypeCoursMemoire*>(adresse)->Memo == memo)
      return nullptr;
  }
  return CreerErreur(Formater(ChargerRessource(MemoCours_RS_SansCours), {static_cast<int32_t>(memo)}));
}

// The column names must match those that RemplirLigneSQL fills.
bool TNetMemoCours::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_MEMOCOURS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("TEXTE", 255)->SetNonNul(true);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_MEMOCOURS", std::vector<TStructureChamp*>{ident}));
  return true;
}

// Expects the current 260-byte layout. The identifier is copied out with memcpy because the byte
// pointer guarantees no alignment.
void TNetMemoCours::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident;
  std::memcpy(&ident, s, 4);
  r.Cardinal("IDENT", ident);
  Type_ChaineCourte255 texte;
  std::memcpy(texte.Octets, s + 4, sizeof texte.Octets);
  r.Chaine("TEXTE", texte.Texte());
}

// ---------------------------------------------------------------- routines

bool TMemoCours::Existe(uint32_t memo) { return ExisteMemoCours(GetBaseCourante(), memo); }

// Saving and restoring each look up the current base's table anew, so the same base must be
// current at both calls.
void SauverPositionMemos() {
  if (TNetMemoCours* t = TableMemoCoursCourante()) t->SauverPosition();
}

void RestaurerPositionMemos() {
  if (TNetMemoCours* t = TableMemoCoursCourante()) t->RestaurerPosition();
}

bool ExisteMemoCours(TNetBase* base, uint32_t memo) {
  TNetMemoCours* t = TableMemoCoursDe(base);
  return t && memo && t->ExisteArticle(memo);
}

std::string TexteMemoCours(TNetBase* base, uint32_t memo) {
  TNetMemoCours* t = TableMemoCoursDe(base);
  MemMemoCours m;
  // The text is read only after a successful LireMemo, since m starts uninitialised.
  return t && t->LireMemo(memo, m) ? m.Texte.Texte() : std::string();
}

}  // namespace tq
