/*
 * Keeps the sub-families of the families, each told from its siblings by its name, in the base
 * file and in the SQL replica. After a load it adds the CFA periods under the CFA family when the
 * base has that option on. The routines at the end work on the current base and, without a table,
 * answer 0, false or an empty list. The listing, the count and the rank share PourSousFamillesDe,
 * whose callback returns false to go on and true to stop.
 */
#include "model/entities/sous_famille.h"

#include <algorithm>
#include <cstring>

#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/famille.h"
#include "model/entities/noms_tables.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemSousFamille = TypeSousFamilleMemoire;

bool EstPeriodeCFA(const Type_ChaineCourte30& nom) {
  return std::any_of(std::begin(kPeriodesCFA), std::end(kPeriodesCFA),
                     [&](const char* p) { return nom.Vue() == p; });
}

// The article under the cursor of the family table, so the result changes as that cursor moves; 0
// without an open table.
uint32_t FamilleCourante() {
  TNetFamille* f = TableFamilleCourante();
  return f && f->GetXi() ? XiArticleCourant(f->GetXi()) : 0;
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetSousFamille::Description() {
  // The older layout has no IDENT, names the family by article number instead of IDENT, and holds
  // a name of 15 at offset 4, which goes into the 30 of the memory record. In the current one the
  // name at 8 takes 31 bytes, so the fields end at byte 39. Both treat a family of 0 as an error.
  static const TDescriptionTable d{
      .Nom = "SOUSFAMILLE",
      .Fichier = ".SFM",
      .NomClasse = "TNetSousFamille",
      .TailleMemoire = sizeof(MemSousFamille),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemSousFamille, Famille))),
                          CleChaine(Off(offsetof(MemSousFamille, Nom)), 30)},
                 .Unique = true}},
      .Courante = {.Taille = kTailleSousFamilleStockee,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, Off(offsetof(MemSousFamille, Famille)), kTableFamilles,
                                             kReferenceZeroErreur),
                              ChampChaine(8, 30, Off(offsetof(MemSousFamille, Nom)))}},
      .Anciennes = {{.Taille = kTailleSousFamilleStockeeAvant7,
                     .Champs = {ChampReferenceNumero(0, Off(offsetof(MemSousFamille, Famille)), kTableFamilles,
                                                     kReferenceZeroErreur),
                                ChampChaine(4, 15, Off(offsetof(MemSousFamille, Nom)), 30)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetSousFamilleAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetSousFamille* DeclarerTableSousFamille(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetSousFamille>(base, version);
}

TNetXi* DeclarerTableSousFamilleModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableSousFamille(base, version);
}

TNetSousFamille* TableSousFamillesDe(TNetBase* base) {
  return TableEntiteDe<TNetSousFamille>(base);
}

TNetSousFamille* TableSousFamillesCourante() { return TableSousFamillesDe(GetBaseCourante()); }

// Gives a pointer into the table's own block, not a copy, so it should not be kept across changes
// to the table; null for a number that is no valid article.
const TypeSousFamilleMemoire* TNetSousFamille::Adresse(uint32_t sousFamille) const {
  // A deleted article keeps its place in the block: it is no article.
  const TOldXi* xi = XiObjet(GetXi());
  return xi && xi->EstArticleValide(sousFamille)
             ? reinterpret_cast<const MemSousFamille*>(xi->AdresseArticle(sousFamille))
             : nullptr;
}

uint32_t TNetSousFamille::NumeroDeFamilleEtNom(uint32_t famille, const std::string& nom) const {
  // No valid sub-family has family 0, so it is not even searched for.
  if (!GetXi() || !famille) return 0;
  MemSousFamille cle{};
  cle.Famille = famille;
  cle.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  return XiChercherNumero(GetXi(), kIndexFamilleNom, &cle);
}

TErreur* TVerificateurFamilleDeSousFamille::Verifier(TOptionsVerification*) {
  const MemSousFamille& s = *static_cast<const MemSousFamille*>(EnregistrementCourant());
  TNetXi* familles = GetBase() ? GetBase()->ChercherTable(kTableFamilles) : nullptr;
  // Unlike an optional link, 0 is refused: a sub-family must have a family. Without a base or the
  // family table the check fails too.
  return s.Famille && familles && familles->ExisteArticle(s.Famille) ? nullptr
                                                                     : CreerErreur("NumeroFamille incorrect");
}

void TNetSousFamille::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurFamilleDeSousFamille);
}

// Works on a record, so it also serves for one not yet in the table. Three conditions hold
// together: the CFA option is on, the name is one of the periods and the family is itself a
// default one; a period's name under another family is not enough.
bool TNetSousFamille::EstEnregistrementParDefaut(const void* enregistrement) {
  if (!enregistrement || !ActivationCFA(Base())) return false;
  const MemSousFamille& s = *static_cast<const MemSousFamille*>(enregistrement);
  TNetFamille* familles = TableFamilleDe(Base());
  return EstPeriodeCFA(s.Nom) && familles && familles->EstArticleParDefaut(s.Famille);
}

bool TNetSousFamille::EstArticleParDefaut(uint32_t article) {
  const MemSousFamille* s = Adresse(article);
  return s && EstEnregistrementParDefaut(s);
}

void TNetSousFamille::ApresChargement() {
  TNetXiTQ::ApresChargement();
  TNetFamille* familles = TableFamilleDe(Base());
  if (!ActivationCFA(Base()) || !familles) return;
  // The CFA family is found by its name, so the families must be loaded before the sub-families;
  // without it no period is created.
  const uint32_t cfa = familles->NumeroFamilleDeNom(kNomFamilleCFA);
  if (!cfa) return;
  // Tried again at each load: a base with all the periods stays as it is, one that lacks a single
  // period gets just that one.
  for (const char* periode : kPeriodesCFA) {
    MemSousFamille s{};
    s.Famille = cfa;
    s.Nom = Type_ChaineCourte30::DepuisTexte(periode);
    uint32_t article = 0;
    // An existing period is refused by index 3: nothing to do.
    Ref<IResultat> refus(CreerArticle(&s, article));
  }
}

bool TNetSousFamille::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_SOUSFAMILLE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 30);
  nom->SetNonNul(true);
  auto* famille = t.AjouterChamp<TStructureChampReference>("IDENTFAMILLE");
  famille->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_SOUSFAMILLE", std::vector<TStructureChamp*>{ident}));
  // TVQ_FAMILLE must be described before this table for the foreign key to be added; otherwise it
  // is left out.
  auto familles = decrites.find("TVQ_FAMILLE");
  if (familles != decrites.end() && familles->second)
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_SOUSFAMILLEFAMILLE", famille, familles->second,
                                                                   familles->second->ChercherChamp("IDENT")));
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_SOUSFAMILLE", std::vector<TStructureChamp*>{nom, famille}, true));
  return true;
}

void TNetSousFamille::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  // Byte 8 is the length and the characters start at 9: a length of 12 takes bytes 9 to 20. The
  // bound of 30 keeps the read within the name, up to byte 38, whatever the length byte says.
  r.Chaine("NOM", std::string(reinterpret_cast<const char*>(s + 9), std::min<size_t>(s[8], 30)));
  r.Cardinal("IDENTFAMILLE", Lire32(s + 4));
}

// ---------------------------------------------------------------- routines

void InitialiserSousFamille(TypeSousFamilleMemoire& sousFamille) { sousFamille = {}; }

// Goes with RestaurerPositionSousFamilles. Each looks up the current base's table anew, so the
// same base must be current at both calls.
void SauverPositionSousFamilles() {
  if (TNetSousFamille* t = TableSousFamillesCourante()) t->SauverPosition();
}

void RestaurerPositionSousFamilles() {
  if (TNetSousFamille* t = TableSousFamillesCourante()) t->RestaurerPosition();
}

int32_t ListerSousFamillesDeFamille(uint32_t famille, std::vector<uint32_t>& sousFamilles) {
  sousFamilles.clear();
  if (TNetSousFamille* t = TableSousFamillesCourante())
    t->PourSousFamillesDe(famille, [&](uint32_t a, const MemSousFamille&) {
      sousFamilles.push_back(a);
      return false;
    });
  return static_cast<int32_t>(sousFamilles.size());
}

uint32_t ChercherSousFamilleParNom(const std::string& nom, uint32_t famille) {
  TNetSousFamille* t = TableSousFamillesCourante();
  return t ? t->NumeroDeFamilleEtNom(famille, nom) : 0;
}

// Calls routine with the cursor on each sub-family in turn, since it receives donnees alone. The
// articles are listed beforehand, so the walk does not depend on what routine does to the index.
// If it returns true on the second of three, the third is not read and the result is true.
bool PourChaqueSousFamilleDeFamille(uint32_t famille, TRoutineXi routine, void* donnees, bool garderPosition) {
  TNetSousFamille* t = TableSousFamillesCourante();
  std::vector<uint32_t> sousFamilles;
  ListerSousFamillesDeFamille(famille, sousFamilles);
  if (!t || sousFamilles.empty()) return false;
  // Saved only after the early return above, so that each save has its restore below.
  if (garderPosition) t->SauverPosition();
  bool arret = false;
  // An article that can no longer be read, for instance deleted by an earlier call of routine, is
  // passed over.
  for (uint32_t a : sousFamilles)
    if (XiLire(t->GetXi(), a) && routine(donnees)) {
      arret = true;
      break;
    }
  if (garderPosition) t->RestaurerPosition();
  return arret;
}

// The current family is taken once, before the walk: routine may move the family cursor without
// changing the set.
bool PourChaqueSousFamilleDeFamilleCourante(TRoutineXi routine, void* donnees, bool garderPosition) {
  return PourChaqueSousFamilleDeFamille(FamilleCourante(), routine, donnees, garderPosition);
}

uint32_t NombreSousFamillesDeFamille(uint32_t famille) {
  TNetFamille* familles = TableFamilleCourante();
  TNetSousFamille* t = TableSousFamillesCourante();
  // Stricter than the listing: the family itself must exist, or the count is 0.
  if (!familles || !t || !famille || !familles->ExisteArticle(famille)) return 0;
  uint32_t n = 0;
  t->PourSousFamillesDe(famille, [&](uint32_t, const MemSousFamille&) {
    ++n;
    return false;
  });
  return n;
}

uint32_t NombreSousFamillesDeFamilleCourante() { return NombreSousFamillesDeFamille(FamilleCourante()); }

// The rank counts from 1 in the order of the walk: if it gives articles 8, 3 and 5, article 3 has
// rank 2. 0 is left for a sub-family that is not found.
uint32_t RangSousFamille(uint32_t sousFamille) {
  TNetSousFamille* t = TableSousFamillesCourante();
  const MemSousFamille* s = t ? t->Adresse(sousFamille) : nullptr;
  if (!s) return 0;
  uint32_t rang = 0;
  const bool trouvee = t->PourSousFamillesDe(s->Famille, [&](uint32_t a, const MemSousFamille&) {
    ++rang;
    return a == sousFamille;
  });
  return trouvee ? rang : 0;
}

// 0 means that the sub-family does not exist, as a valid one has a family other than 0.
uint32_t GetFamilleDeSousFamille(uint32_t sousFamille) {
  TNetSousFamille* t = TableSousFamillesCourante();
  const MemSousFamille* s = t ? t->Adresse(sousFamille) : nullptr;
  return s ? s->Famille : 0;
}

}  // namespace tq
