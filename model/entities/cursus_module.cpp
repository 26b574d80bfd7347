/*
 * Declares the tables of curricula, modules and the links that pair them, checks and exports their
 * records, and answers questions about who is linked to whom. Each table has a description giving
 * its indexes, its current stored layout and the older layouts it can still read. Lookups start
 * from a partly filled key in a link index and walk forward until the key changes, which is why
 * the two link indexes hold the same pair in opposite orders. Routines on the "current" element
 * depend on the table cursor, so a caller positions it first, and the code here saves and restores
 * cursors around its own moves.
 */
#include "model/entities/cursus_module.h"

#include <algorithm>
#include <cstring>

#include "base/core/ressources.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/ressource.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(RelationCursusModule, RS_CursusInaccessible, "Impossible d'accèder au cursus = ");
TQ_RESSOURCE(RelationCursusModule, RS_ModuleInaccessible, "Impossible d'accèder au module = ");

namespace {

using MemCursus = TypeCursusMemoire;
using MemRelationCursusModule = TypeRelationCursusModuleMemoire;

// The link table's reference fields and its verifiers look up their targets by these names, so
// they must stay equal to the .Nom of the two descriptions.
constexpr const char* kTableCursus = "CURSUS";
constexpr const char* kTableModules = "MODULE";

// Curricula and modules: one record, one set of indexes.
std::vector<TIndexEntite> IndexCursus() {
  // Libelle and Code are keyed with the full capacity of their memory fields, 50 and 20
  // characters.
  const TCleIndex libelle = CleChaine(Off(offsetof(MemCursus, Libelle)), 50);
  const TCleIndex code = CleChaine(Off(offsetof(MemCursus, Code)), 20);
  const TCleIndex extrait{Off(offsetof(MemCursus, EstExtrait)), &ComparerOctetInverse, 0};
  // The position in this list fixes the index number used by searches: the first entry is
  // kIndexCursusLibelleCode (3), the last kIndexCursusExtraitLibelle (5). Inserting or reordering
  // entries means renumbering those constants. The first two enforce the same unique pair and
  // differ in which half can lead a search; the third allows duplicates.
  return {{.Cles = {libelle, code}, .Unique = true},
          {.Cles = {code, libelle}, .Unique = true},
          {.Cles = {extrait, libelle}}};
}

TDispositionStockee DispositionCouranteCursus(int32_t taille) {
  // A stored string takes one byte more than its capacity, for its length: the label runs from 4
  // to 54 (51 bytes) and the code from 55 to 75 (21 bytes), 76 in all. A module passes 77 as its
  // size, so its last byte belongs to no field.
  return {.Taille = taille,
          .Champs = {ChampIdent(0), ChampChaine(4, 50, Off(offsetof(MemCursus, Libelle))),
                     ChampChaine(55, 20, Off(offsetof(MemCursus, Code)))}};
}

// Below 6.0.99: a label of 30 characters at 0, the code at 31.
TDispositionStockee DispositionAvant7(const char* classe) {
  // The label occupies 31 bytes and the code 21, which gives the 52 bytes of this layout. The
  // trailing 50 is the capacity of the label in memory, wider than the 30 characters stored. The
  // version bound is 6.0.99 although the size constant is named after 7.0.0.
  return {.Taille = kTailleCursusStockeAvant7_0_0,
          .Champs = {ChampChaine(0, 30, Off(offsetof(MemCursus, Libelle)), 50),
                     ChampChaine(31, 20, Off(offsetof(MemCursus, Code)))},
          .Avant = {6, 0, 99, 0},
          .NomClasse = classe,
          .SansIdent = true};
}

// Lists the articles of an index from the key while garder holds.
template <class T, class F>
int32_t ListerSelonCle(const TNetXi* t, int index, const T& cle, F&& garder, std::vector<uint32_t>& liste) {
  // Emptied before the table is tested, so a missing table gives an empty list and not the
  // caller's old content.
  liste.clear();
  if (!t || !t->GetXi()) return 0;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    // The callback's answer has three meanings: 0 ends the walk, UINT32_MAX keeps the article the
    // iterator stands on, and another value is itself what gets listed.
    const uint32_t article = garder(*static_cast<const T*>(adresse));
    // Entries with the same leading key are adjacent in the index, so the first one that does not
    // belong means that no later one does.
    if (!article) break;
    liste.push_back(article == UINT32_MAX ? it.Article : article);
  }
  return static_cast<int32_t>(liste.size());
}

// The links of a curriculum: their article (UINT32_MAX), their module or 0
// past them.
int32_t LiensDuCursus(uint32_t cursus, bool modules, std::vector<uint32_t>& liste) {
  // Module stays 0, which sorts ahead of the real modules of the curriculum. For curriculum 7 the
  // key (7, 0) comes before (7, 3) and (7, 9); the walk lists those two and stops at (8, 1).
  MemRelationCursusModule cle{};
  cle.Cursus = cursus;
  return ListerSelonCle(
      TableRelationsCursusModuleCourante(), kIndexRelationCursusModule, cle,
      [&](const MemRelationCursusModule& l) { return l.Cursus != cursus ? 0u
                                                     : modules          ? l.Module
                                                                        : UINT32_MAX; },
      liste);
}

int32_t LiensDuModule(uint32_t module, bool cursus, std::vector<uint32_t>& liste) {
  // The mirror of LiensDuCursus: here Module leads and Cursus stays 0, which needs the (module,
  // curriculum) index for the entries of one module to be adjacent.
  MemRelationCursusModule cle{};
  cle.Module = module;
  return ListerSelonCle(
      TableRelationsCursusModuleCourante(), kIndexRelationModuleCursus, cle,
      [&](const MemRelationCursusModule& l) { return l.Module != module ? 0u
                                                     : cursus           ? l.Cursus
                                                                        : UINT32_MAX; },
      liste);
}

// Works from a list of articles gathered beforehand, not from a live iterator, so the routine may
// delete links or move the link cursor without upsetting the loop. elements is the table whose
// current article chose the links, and may be null.
bool PourChaqueLien(TNetXi* elements, const std::vector<uint32_t>& liens, TRoutineXi routine, void* donnees) {
  TNetRelationCursusModule* t = TableRelationsCursusModuleCourante();
  if (!t || !t->GetXi() || !routine) return false;
  t->SauverPosition();
  if (elements) elements->SauverPosition();
  bool resultat = false;
  for (uint32_t lien : liens) {
    // An earlier call of the routine may have deleted this link, so its existence is tested again
    // before it is made current.
    if (!t->ExisteArticle(lien) || !XiLire(t->GetXi(), lien)) continue;
    if ((resultat = routine(donnees))) break;
  }
  if (elements) elements->RestaurerPosition();
  t->RestaurerPosition();
  return resultat;
}

// element is an article of either table, and the same number can exist in both; genre tells
// whether it means a curriculum or a module. Contributions that cannot be read are left out of the
// sum.
int32_t SommeApports(uint32_t element, uint8_t genre) {
  TNetApportMatiere* t = TableApportMatiereCourante();
  if (!t) return 0;
  std::vector<uint32_t> apports;
  ListerApportsMatiere(element, genre, apports);
  int32_t somme = 0;
  TypeApportMatiereMemoire a{};
  for (uint32_t apport : apports)
    if (t->GetArticle(apport, &a)) somme += a.Apport;
  return somme;
}

void EnleverExtraction(uint8_t* memoire, int genre) {
  // Modules go through the same cast because TypeModuleMemoire is an alias of the curriculum
  // record. The flag has no stored field to fill it, hence the explicit value.
  if (genre == 0) reinterpret_cast<MemCursus*>(memoire)->EstExtrait = 0;
}

// Shared by both tables, whose columns are identical. IDENT must keep its name, as the link table
// looks it up by that name for its foreign keys. CODE is the one column that is not marked
// non-null.
void DecrireCursusOuModule(TStructureTable& t, const char* nom, const char* cle, const char* index) {
  t.SetNom(nom);
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* libelle = t.AjouterChamp<TStructureChampChaine>("LIBELLE", 50);
  libelle->SetNonNul(true);
  auto* code = t.AjouterChamp<TStructureChampChaine>("CODE", 20);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>(cle, std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>(index, std::vector<TStructureChamp*>{libelle, code}, true));
}

// s is a record in the current stored layout. The offsets 0, 4 and 55 repeat those of
// DispositionCouranteCursus, and the column names those of DecrireCursusOuModule, so a change to
// one of the three must be carried to the others.
void RemplirCursusOuModule(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("LIBELLE", ChaineStockee(s + 4, 50));
  r.Chaine("CODE", ChaineStockee(s + 55, 20));
}

}  // namespace

// ------------------------------------------------------------------ the tables

const TDescriptionTable& TNetCursus::Description() {
  // Built on the first call and shared afterwards, so the returned reference stays valid. The
  // oldest layout holds just a label of 30 characters with its length byte, 31 bytes; the code it
  // lacks is filled with zeros, which reads as an empty string.
  static const TDescriptionTable d{
      .Nom = kTableCursus,
      .Fichier = ".CUR",
      .NomClasse = "TNetCursus",
      .TailleMemoire = sizeof(MemCursus),
      .Index = IndexCursus(),
      .Courante = DispositionCouranteCursus(kTailleCursusStocke),
      .Anciennes = {{.Taille = kTailleCursusStockeAvant4_0_99,
                     .Champs = {ChampChaine(0, 30, Off(offsetof(MemCursus, Libelle)), 50),
                                ChampConstante(Off(offsetof(MemCursus, Code)), sizeof(MemCursus::Code), 0)},
                     .Avant = {4, 0, 99, 0},
                     .NomClasse = "TNetCursusAvant4_0_99",
                     .SansIdent = true},
                    DispositionAvant7("TNetCursusAvant7_0_0")},
  };
  return d;
}

const TDescriptionTable& TNetModule::Description() {
  // Same memory record and indexes as the curricula. What differs is the stored size of 77 bytes
  // and the older layouts: there is a single one here, since the layout without a code exists for
  // curricula alone.
  static const TDescriptionTable d{
      .Nom = kTableModules,
      .Fichier = ".MDL",
      .NomClasse = "TNetModule",
      .TailleMemoire = sizeof(MemCursus),
      .Index = IndexCursus(),
      .Courante = DispositionCouranteCursus(kTailleModuleStocke),
      .Anciennes = {DispositionAvant7("TNetModuleAvant7_0_0")},
      .Version = {5, 0, 0, 0},
  };
  return d;
}

const TDescriptionTable& TNetRelationCursusModule::Description() {
  // Both indexes are unique on the same pair, so a module is linked to a given curriculum at most
  // once. The current record is three 4-byte values, 12 bytes; the older one has no IDENT, so its
  // two references start at 0 and 4 instead of 4 and 8.
  static const TDescriptionTable d{
      .Nom = "RELATIONCURSUSMODULE",
      .Fichier = ".RCM",
      .NomClasse = "TNetRelationCursusModule",
      .TailleMemoire = sizeof(MemRelationCursusModule),
      .Index = {{.Cles = {CleCardinal(offsetof(MemRelationCursusModule, Cursus)),
                          CleCardinal(offsetof(MemRelationCursusModule, Module))},
                 .Unique = true},
                {.Cles = {CleCardinal(offsetof(MemRelationCursusModule, Module)),
                          CleCardinal(offsetof(MemRelationCursusModule, Cursus))},
                 .Unique = true}},
      .Courante = {.Taille = kTailleRelationCursusModuleStockee,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, offsetof(MemRelationCursusModule, Cursus), kTableCursus,
                                             kReferenceZeroErreur),
                              ChampReference(8, offsetof(MemRelationCursusModule, Module), kTableModules,
                                             kReferenceZeroErreur)}},
      .Anciennes = {{.Taille = kTailleRelationCursusModuleStockeeAvant7_0_0,
                     .Champs = {ChampReferenceNumero(0, offsetof(MemRelationCursusModule, Cursus), kTableCursus,
                                                     kReferenceZeroErreur),
                                ChampReferenceNumero(4, offsetof(MemRelationCursusModule, Module), kTableModules,
                                                     kReferenceZeroErreur)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetRelationCursusModuleAvant7_0_0",
                     .SansIdent = true}},
      .Version = {5, 0, 0, 0},
  };
  return d;
}

TNetCursus* DeclarerTableCursus(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetCursus>(base, version);
}
TNetModule* DeclarerTableModule(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetModule>(base, version);
}
TNetRelationCursusModule* DeclarerTableRelationCursusModule(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationCursusModule>(base, version);
}
// The three "Modele" forms perform the same registration but return the common base type, so that
// different tables can be declared through one signature.
TNetXi* DeclarerTableCursusModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableCursus(base, version);
}
TNetXi* DeclarerTableModuleModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableModule(base, version);
}
TNetXi* DeclarerTableRelationCursusModuleModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationCursusModule(base, version);
}

TNetCursus* TableCursusDe(TNetBase* base) { return TableEntiteDe<TNetCursus>(base); }
TNetModule* TableModulesDe(TNetBase* base) { return TableEntiteDe<TNetModule>(base); }
TNetRelationCursusModule* TableRelationsCursusModuleDe(TNetBase* base) {
  return TableEntiteDe<TNetRelationCursusModule>(base);
}
// The current base is looked up on each call, so a pointer obtained here should not be kept across
// a change of base. Callers test the result for null before using it.
TNetCursus* TableCursusCourante() { return TableCursusDe(GetBaseCourante()); }
TNetModule* TableModulesCourante() { return TableModulesDe(GetBaseCourante()); }
TNetRelationCursusModule* TableRelationsCursusModuleCourante() {
  return TableRelationsCursusModuleDe(GetBaseCourante());
}

void TNetCursus::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int genre, int, TErreur*&) {
  EnleverExtraction(memoire, genre);
}

void TNetModule::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int genre, int, TErreur*&) {
  EnleverExtraction(memoire, genre);
}

bool TNetCursus::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  DecrireCursusOuModule(t, "TVQ_CURSUS", "PK_TVQ_CURSUS", "IX_TVQ_CURSUS");
  return true;
}
void TNetCursus::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) { RemplirCursusOuModule(ligne, stocke); }

bool TNetModule::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  DecrireCursusOuModule(t, "TVQ_MODULE", "PK_TVQ_MODULE", "IX_TVQ_MODULE");
  return true;
}
void TNetModule::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) { RemplirCursusOuModule(ligne, stocke); }

// ------------------------------------------------------------- the verifiers

namespace {

// Needs a current record in the verification: the pointer is dereferenced without a test.
const MemRelationCursusModule& LienVerifie(const TVerificationArticle& v) {
  return *static_cast<const MemRelationCursusModule*>(v.EnregistrementCourant());
}

}  // namespace

// A null answer means that the link is valid. The curriculum is sought in the base under
// verification, GetBase(), which need not be the current base.
TErreur* TVerificateurCursusRelationCursusModule::Verifier(TOptionsVerification*) {
  const uint32_t cursus = LienVerifie(*this).Cursus;
  if (ExisteArticleDans(GetBase(), kTableCursus, cursus)) return nullptr;
  return CreerErreur(ChargerRessource(RelationCursusModule_RS_CursusInaccessible) + std::to_string(cursus));
}

// Same check for the other end of the link; each verifier reports its own missing article, with
// the article number at the end of the message.
TErreur* TVerificateurModuleRelationCursusModule::Verifier(TOptionsVerification*) {
  const uint32_t module = LienVerifie(*this).Module;
  if (ExisteArticleDans(GetBase(), kTableModules, module)) return nullptr;
  return CreerErreur(ChargerRessource(RelationCursusModule_RS_ModuleInaccessible) + std::to_string(module));
}

void TNetRelationCursusModule::DeclarerVerificateurs() {
  // The inherited verifiers are registered first, ahead of the two for the ends of the link.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurCursusRelationCursusModule);
  AjouterVerificateur(new TVerificateurModuleRelationCursusModule);
}

bool TNetRelationCursusModule::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONCURSUSMODULE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* cursus = t.AjouterChamp<TStructureChampReference>("IDENTCURSUS");
  cursus->SetNonNul(true);
  auto* module = t.AjouterChamp<TStructureChampReference>("IDENTMODULE");
  module->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONCURSUSMODULE", std::vector<TStructureChamp*>{ident}));
  // The curricula and modules are described before this table.
  const auto fk = [&](const char* nom, TStructureChamp* champ, const char* table) {
    // A foreign key needs the structure of its target table. If that table has not been described,
    // the constraint is left out and the description of this one still succeeds.
    auto it = decrites.find(table);
    if (it == decrites.end() || !it->second) return;
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>(nom, champ, it->second, it->second->ChercherChamp("IDENT")));
  };
  fk("FK_RELATIONCURSUSMODULECURSUS", cursus, "TVQ_CURSUS");
  fk("FK_RELATIONCURSUSMODULEMODULE", module, "TVQ_MODULE");
  // Carries the uniqueness of the (curriculum, module) pair over to SQL.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_RELATIONCURSUSMODULE",
                                                   std::vector<TStructureChamp*>{cursus, module}, true));
  return true;
}

// The offsets 0, 4 and 8 are those of the current 12-byte layout.
void TNetRelationCursusModule::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTCURSUS", Lire32(s + 4));
  r.Cardinal("IDENTMODULE", Lire32(s + 8));
}

// ----------------------------------------------------------------- records

void InitialiserCursus(TypeCursusMemoire& cursus) {
  // Zero bytes also make both short strings empty, since their length byte becomes 0.
  std::memset(static_cast<void*>(&cursus), 0, sizeof cursus);
  // A new record belongs to the extraction, in contrast to one that passes through
  // ApresLireEnregistrement with genre 0, where the flag is cleared.
  cursus.EstExtrait = 1;
}
void InitialiserModule(TypeModuleMemoire& module) { InitialiserCursus(module); }
void InitialiserRelationCursusModule(TypeRelationCursusModuleMemoire& relation) {
  std::memset(&relation, 0, sizeof relation);
}
std::string LibelleCursus(const TypeCursusMemoire& cursus) { return cursus.Libelle.Texte(); }
std::string CodeCursus(const TypeCursusMemoire& cursus) { return cursus.Code.Texte(); }

// This and the following pairs do nothing when the current base lacks the table. Each call finds
// the table again, so a save and its restore must happen under the same current base.
void SauverPositionCursus() {
  if (TNetCursus* t = TableCursusCourante()) t->SauverPosition();
}
void RestaurerPositionCursus() {
  if (TNetCursus* t = TableCursusCourante()) t->RestaurerPosition();
}
void SauverPositionModules() {
  if (TNetModule* t = TableModulesCourante()) t->SauverPosition();
}
void RestaurerPositionModules() {
  if (TNetModule* t = TableModulesCourante()) t->RestaurerPosition();
}
void SauverPositionRelationsCursusModule() {
  if (TNetRelationCursusModule* t = TableRelationsCursusModuleCourante()) t->SauverPosition();
}
void RestaurerPositionRelationsCursusModule() {
  if (TNetRelationCursusModule* t = TableRelationsCursusModuleCourante()) t->RestaurerPosition();
}

// ---------------------------------------------------------------- the links

bool ChercherRelationCursusModule(uint32_t module, uint32_t cursus, uint32_t& lien) {
  const TNetRelationCursusModule* t = TableRelationsCursusModuleCourante();
  MemRelationCursusModule cle{};
  cle.Cursus = cursus;
  cle.Module = module;
  // lien is written in every case, so the caller's former value does not survive a failed search;
  // 0 stands for "no link". With both halves of a unique key given, at most one link can match.
  lien = t && t->GetXi() ? XiChercherNumero(t->GetXi(), kIndexRelationModuleCursus, &cle) : 0;
  return lien != 0;
}

// In these four lists the boolean chooses what is collected: false gives the articles of the links
// themselves, true the articles at their other end.
int32_t ListerRelationsDeModule(uint32_t module, std::vector<uint32_t>& relations) {
  return LiensDuModule(module, false, relations);
}
int32_t ListerRelationsDeCursus(uint32_t cursus, std::vector<uint32_t>& relations) {
  return LiensDuCursus(cursus, false, relations);
}
int32_t ListerCursusDeModule(uint32_t module, std::vector<uint32_t>& cursus) {
  return LiensDuModule(module, true, cursus);
}
int32_t ListerModulesDeCursus(uint32_t cursus, std::vector<uint32_t>& modules) {
  return LiensDuCursus(cursus, true, modules);
}

// Looks at a single index entry instead of building a list.
bool EstModuleDansUnCursus(uint32_t module) {
  const TNetRelationCursusModule* t = TableRelationsCursusModuleCourante();
  if (!module || !t || !t->GetXi()) return false;
  MemRelationCursusModule cle{};
  cle.Module = module;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), kIndexRelationModuleCursus, &cle);
  const void* adresse = nullptr;
  // The iterator may land on the next module when this one has no link: for module 5 with entries
  // (4, 9) and (6, 1), it gives (6, 1), and the comparison turns that into false.
  return XiIterateurSuivantAdresse(it, adresse) &&
         static_cast<const MemRelationCursusModule*>(adresse)->Module == module;
}

bool PourChaqueRelationDuCursusCourant(TRoutineXi routine, void* donnees) {
  TNetCursus* cursus = TableCursusCourante();
  std::vector<uint32_t> liens;
  // The links are collected before any call of the routine, from the curriculum that is current at
  // this moment; the routine can then move that cursor freely.
  LiensDuCursus(ArticleCourantDe(cursus), false, liens);
  return PourChaqueLien(cursus, liens, routine, donnees);
}

bool PourChaqueRelationDuModuleCourant(TRoutineXi routine, void* donnees) {
  TNetModule* modules = TableModulesCourante();
  std::vector<uint32_t> liens;
  LiensDuModule(ArticleCourantDe(modules), false, liens);
  return PourChaqueLien(modules, liens, routine, donnees);
}

bool CursusCourantAUneClasse() {
  // The callback accepts the first class it is given, which ends the enumeration, so the answer is
  // true as soon as one class exists.
  return PourChaqueClasseDuCursus([] { return true; });
}

bool CursusAUneClasse(uint32_t cursus) {
  TNetCursus* t = TableCursusCourante();
  if (!cursus || !t || !t->GetXi() || !t->ExisteArticle(cursus)) return false;
  t->SauverPosition();
  // The class test works on the current curriculum, so the requested one is made current first; if
  // it cannot be read, the test is skipped and the answer is false.
  const bool oui = XiLire(t->GetXi(), cursus) && CursusCourantAUneClasse();
  t->RestaurerPosition();
  return oui;
}

int32_t DureeApportsModuleCourant() {
  const uint32_t module = ArticleCourantDe(TableModulesCourante());
  return module ? SommeApports(module, ApportModule) : 0;
}

// Example: 200 of its own and two linked modules of 150 and 300 give 650, that is 6.5 hours. A
// module shared by several curricula counts in full for each of them.
int32_t DureeApportsCursusCourant() {
  const uint32_t cursus = ArticleCourantDe(TableCursusCourante());
  if (!cursus) return 0;
  int32_t somme = SommeApports(cursus, ApportCursus);
  std::vector<uint32_t> modules;
  ListerModulesDeCursus(cursus, modules);
  for (uint32_t module : modules) somme += SommeApports(module, ApportModule);
  return somme;
}

}  // namespace tq
