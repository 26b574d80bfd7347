/*
 * Keeps the partitions of classes: their layouts, their link to the owning class, lookups, walks
 * and colours. A partition holds its class both as an article number, Classe, and as the IDENT
 * that class had, IdentClasse. A deleted class's number can go to a new resource, so lookups by
 * class, the verifier and the writing of records compare the two before trusting the number.
 * IdentClasse is refreshed when a record is created, changed or read, which needs the resources
 * table of the same base. The free functions work on the current base.
 */
#include "model/entities/partition.h"

#include <cstring>

#include "base/core/format.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "model/entities/ressource.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemPartition = TypePartitionMemoire;
using MemRessource = TypeRessourceMemoire;

// Calls f(article, record) for the partitions of the class in name order
// until it answers true; those of a class that had the article before are
// not its own.
template <class F>
bool PourPartitionsDeClasse(const TNetPartition* t, uint32_t classe, F f) {
  // Class 0 is no class, and a missing table ends the walk as if nothing had been found.
  if (!t || !t->GetXi() || !classe) return false;
  // Looked up once: it stays the same for the whole walk.
  const uint32_t ident = t->IdentDeClasse(classe);
  MemPartition cle{};
  // With the name left empty, the key stands before every name of the class, so the iteration
  // starts at its first partition, the unnamed one if there is one.
  cle.Classe = classe;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), TNetPartition::kIndexClasseNom, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* p = static_cast<const MemPartition*>(adresse);
    // The index sorts by class first, so the first record of another class means that no more will
    // follow.
    if (p->Classe != classe) break;
    // A partition left by the former holder of the number is passed over without ending the walk,
    // since the class's own partitions may come after it.
    if (p->IdentClasse == ident && f(it.Article, *p)) return true;
  }
  return false;
}

// The resources of a partition in the resources' (partition, name) order,
// those of the genre only when genre is not 0xFF.
int32_t RessourcesDePartition(uint32_t partition, uint8_t genre, std::vector<uint32_t>& ressources) {
  ListerRessourcesDeLaPartition(partition, ressources);
  if (genre == 0xFF) return static_cast<int32_t>(ressources.size());
  TNetRessource* t = TableRessourcesCourante();
  // A resource without a readable record is dropped as well, so with no resources table the
  // filtered list ends up empty.
  std::erase_if(ressources, [&](uint32_t r) {
    const MemRessource* e = t ? t->Adresse(r) : nullptr;
    return !e || e->Genre != genre;
  });
  return static_cast<int32_t>(ressources.size());
}

// A cancelled change counts as a failure, while a null result means success.
bool EstEchec(IResultat* r) { return r && (r->EstErreur() || r->EstAnnulation()); }

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetPartition::Description() {
  // In the current layout the name takes a length byte and 30 characters from byte 4, which puts
  // the class at 35 and the colour at 39. The oldest layout has a 15-character name, so its IDENT
  // is at 16; the middle one has 30 characters and its IDENT at 32, leaving byte 31 unused. Both
  // older layouts refer to the class through ChampReferenceNumero. The offsets 35 and 39 are used
  // again in ApresEcrireEnregistrement and RemplirLigneSQL and must change with them.
  static const TDescriptionTable d{
      .Nom = "PARTITION",
      .Fichier = ".PRT",
      .NomClasse = "TNetPartition",
      .TailleMemoire = sizeof(MemPartition),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemPartition, Classe))),
                          CleChaine(Off(offsetof(MemPartition, Nom)), 30)},
                 .Unique = true}},
      .Courante = {.Taille = kTaillePartitionStockee,
                   .Champs = {ChampIdent(0), ChampChaine(4, 30, Off(offsetof(MemPartition, Nom))),
                              ChampReference(35, Off(offsetof(MemPartition, Classe)), kTableRessources,
                                             kReferenceZeroErreur),
                              ChampEntier(39, 4, Off(offsetof(MemPartition, CouleurParties)))}},
      .Anciennes = {{.Taille = kTaillePartitionStockeeAvant4_0_8,
                     .Champs = {ChampChaine(0, 15, Off(offsetof(MemPartition, Nom)), 30), ChampIdent(16),
                                ChampReferenceNumero(20, Off(offsetof(MemPartition, Classe)), kTableRessources,
                                                     kReferenceZeroErreur),
                                ChampEntier(24, 4, Off(offsetof(MemPartition, CouleurParties)))},
                     .Avant = {4, 0, 8, 0},
                     .NomClasse = "TNetPartitionAvant4_0_8"},
                    {.Taille = kTaillePartitionStockeeAvant7,
                     .Champs = {ChampChaine(0, 30, Off(offsetof(MemPartition, Nom))), ChampIdent(32),
                                ChampReferenceNumero(36, Off(offsetof(MemPartition, Classe)), kTableRessources,
                                                     kReferenceZeroErreur),
                                ChampEntier(40, 4, Off(offsetof(MemPartition, CouleurParties)))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetPartitionAvant7_0_0"}},
  };
  return d;
}

TNetPartition* DeclarerTablePartition(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetPartition>(base, version);
}

TNetXi* DeclarerTablePartitionModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTablePartition(base, version);
}

TNetPartition* TablePartitionsDe(TNetBase* base) {
  return TableEntiteDe<TNetPartition>(base);
}

TNetPartition* TablePartitionsCourante() { return TablePartitionsDe(GetBaseCourante()); }

const TypePartitionMemoire* TNetPartition::Adresse(uint32_t partition) const {
  // A deleted article keeps its place in the block: it is no article.
  const TOldXi* xi = XiObjet(GetXi());
  return xi && xi->EstArticleValide(partition) ? reinterpret_cast<const MemPartition*>(xi->AdresseArticle(partition))
                                               : nullptr;
}

// Gives 0 when there is no such partition. An empty name is a valid key and finds the unnamed
// partition of the class.
uint32_t TNetPartition::NumeroDeClasseEtNom(uint32_t classe, const std::string& nom) const {
  if (!GetXi() || !classe) return 0;
  MemPartition cle{};
  cle.Classe = classe;
  cle.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  const uint32_t partition = XiChercherNumero(GetXi(), kIndexClasseNom, &cle);
  const MemPartition* p = partition ? Adresse(partition) : nullptr;
  // The index knows only the class number, so a partition of a deleted class can match; comparing
  // the IDENT refuses it.
  return p && p->IdentClasse == IdentDeClasse(classe) ? partition : 0;
}

// Uses the resources of this table's own base, which need not be the current one. Gives 0 when the
// class is 0 or the resources table is missing.
uint32_t TNetPartition::IdentDeClasse(uint32_t classe) const {
  TNetRessource* ressources = classe ? TableRessourcesDe(Base()) : nullptr;
  return ressources ? ressources->IdentDe(classe) : 0;
}

// The caller's record is changed: whatever IdentClasse it carried is replaced by the IDENT now
// found at Classe.
TResultat* TNetPartition::CreerArticle(void* enregistrement, uint32_t& article) {
  auto* p = static_cast<MemPartition*>(enregistrement);
  p->IdentClasse = IdentDeClasse(p->Classe);
  return TNetXiTQ::CreerArticle(enregistrement, article);
}

// Only a new Classe, or an article without a previous record, looks the owner up again. Otherwise
// a mere colour change would hand a partition of a deleted class over to the resource that took
// its number.
TResultat* TNetPartition::ModifierArticle(uint32_t article, void* enregistrement) {
  auto* p = static_cast<MemPartition*>(enregistrement);
  // The same class article keeps the owner it had, whatever now lives there.
  const MemPartition* avant = Adresse(article);
  p->IdentClasse = avant && avant->Classe == p->Classe ? avant->IdentClasse : IdentDeClasse(p->Classe);
  return TNetXiTQ::ModifierArticle(article, enregistrement);
}

// The stored record has no separate owner field, so IdentClasse is worked out from the class just
// read. The resources must therefore already be able to answer when partitions are read; otherwise
// it stays 0.
void TNetPartition::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int, TErreur*&) {
  auto* p = reinterpret_cast<MemPartition*>(memoire);
  p->IdentClasse = IdentDeClasse(p->Classe);
}

// Runs once the stored bytes are filled, when byte 35 holds the IDENT of whatever resource now
// lives at Classe. Say a class of IDENT 500 at article 12 was deleted and a resource of IDENT 900
// took its place: the bytes say 900, IdentClasse says 500, so 0 is written and an error is
// chained.
void TNetPartition::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t, TErreur*& erreurs) {
  const auto* p = reinterpret_cast<const MemPartition*>(memoire);
  constexpr int kClasseStockee = 35;
  const uint32_t ecrit = Lire32(stocke + kClasseStockee);
  // Another resource at the class's article: written as the class that is
  // gone, never as a partition of the newcomer.
  if (!p->IdentClasse || !ecrit || ecrit == p->IdentClasse) return;
  Ecrire32(stocke + kClasseStockee, 0);
  TNetRessource* ressources = TableRessourcesDe(Base());
  const std::string libelle = ressources ? ressources->GetLibelleArticleInexistant() : kTableRessources;
  // The message gives the article number, as the class itself no longer exists to be named. The
  // error is added to the chain and the record keeps its other fields.
  ChainerErreur(TErreur::Create(Formater("%s - Numero = %d", {libelle, p->Classe})),
                erreurs, Formater("Erreur conversion sérialisation %s", {Nom()}));
}

// Refuses a partition without a class, without a known owner, or whose class number now belongs to
// another resource. A missing resources table gives the same error, because the link cannot be
// confirmed.
TErreur* TVerificateurClasseDePartition::Verifier(TOptionsVerification*) {
  const MemPartition& p = *static_cast<const MemPartition*>(EnregistrementCourant());
  TNetRessource* ressources = TableRessourcesDe(GetBase());
  return p.Classe && p.IdentClasse && ressources && ressources->IdentDe(p.Classe) == p.IdentClasse
             ? nullptr
             : CreerErreur("NumeroClasse incorrect");
}

// The inherited checks are declared first, so this one adds to them.
void TNetPartition::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurClasseDePartition);
}

bool TNetPartition::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_PARTITION");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 30);
  auto* classe = t.AjouterChamp<TStructureChampReference>("IDENTCLASSE");
  classe->SetNonNul(true);
  t.AjouterChamp<TStructureChampCouleur>("COULEURPARTIES");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_PARTITION", std::vector<TStructureChamp*>{ident}));
  // The foreign key needs the description of TVQ_RESSOURCE. When it is absent from decrites,
  // IDENTCLASSE remains a plain column without the constraint.
  auto ressources = decrites.find("TVQ_RESSOURCE");
  if (ressources != decrites.end() && ressources->second)
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_PARTITIONRESSOURCE", classe, ressources->second,
                                                                   ressources->second->ChercherChamp("IDENT")));
  // Unique on the pair, as in memory: two classes may use the same name, one class may not use it
  // twice.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_PARTITION", std::vector<TStructureChamp*>{nom, classe}, true));
  return true;
}

void TNetPartition::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  // The cap at 30 ends the read at byte 35, where the class begins, even when the length byte is
  // larger.
  r.Chaine("NOM", std::string(reinterpret_cast<const char*>(s + 5), std::min<size_t>(s[4], 30)));
  r.Cardinal("IDENTCLASSE", Lire32(s + 35));
  r.Entier("COULEURPARTIES", static_cast<int32_t>(Lire32(s + 39)));
}

// ------------------------------------------------------------- the lookups

bool TPartition::ChercherParIdent(uint32_t ident, uint32_t& partition) {
  // Cleared before any test, so a failed search cannot leave the caller with an old number.
  partition = 0;
  TNetPartition* t = TablePartitionsCourante();
  return t && ident && t->ChercherArticleIdent(ident, partition) && partition != 0;
}

bool TPartition::ExisteIdent(uint32_t ident) {
  uint32_t partition = 0;
  return ChercherParIdent(ident, partition);
}

int32_t TPartition::ListerRessourcesDePartition(uint32_t ident, std::vector<uint32_t>& ressources) {
  ressources.clear();
  uint32_t partition = 0;
  // The list is already empty here, so an unknown IDENT gives 0 and no leftovers from an earlier
  // call.
  if (!ChercherParIdent(ident, partition)) return 0;
  return RessourcesDePartition(partition, 0xFF, ressources);
}

void InitialiserPartition(TypePartitionMemoire& partition) { partition = {}; }

void SauverPositionPartitions() {
  if (TNetPartition* t = TablePartitionsCourante()) t->SauverPosition();
}

void RestaurerPositionPartitions() {
  if (TNetPartition* t = TablePartitionsCourante()) t->RestaurerPosition();
}

// On success the partition found becomes the table's current one. A caller that needs its former
// position must save it first and restore it afterwards.
bool ChercherPartitionParNom(uint32_t classe, const std::string& nom) {
  TNetPartition* t = TablePartitionsCourante();
  const uint32_t partition = t ? t->NumeroDeClasseEtNom(classe, nom) : 0;
  return partition && XiLire(t->GetXi(), partition);
}

bool ChercherPartitionSansNom(uint32_t classe) { return ChercherPartitionParNom(classe, {}); }

uint32_t GetPartitionSansNom(uint32_t classe) {
  TNetPartition* t = TablePartitionsCourante();
  return t ? t->NumeroDeClasseEtNom(classe, {}) : 0;
}

// Same lookup as ChercherPartitionParNom, but it only returns the number and does not read the
// article as the current one.
uint32_t ChercherPartitionParNomSansCasse(uint32_t classe, const std::string& nom) {
  TNetPartition* t = TablePartitionsCourante();
  return t ? t->NumeroDeClasseEtNom(classe, nom) : 0;
}

int32_t ListerPartitionsDeClasse(uint32_t classe, std::vector<uint32_t>& partitions) {
  partitions.clear();
  PourPartitionsDeClasse(TablePartitionsCourante(), classe, [&](uint32_t a, const MemPartition&) {
    partitions.push_back(a);
    // Answering false keeps the walk going, so that every partition of the class is collected.
    return false;
  });
  return static_cast<int32_t>(partitions.size());
}

// The genre of the groups decides which partitions count: GenreTD takes the named ones,
// GenreOption the unnamed one. Another genre gives an empty list.
int32_t ListerPartitionsDeClasseSelonGenre(uint32_t classe, uint8_t genre, std::vector<uint32_t>& partitions) {
  partitions.clear();
  if (genre != GenreTD && genre != GenreOption) return 0;
  const bool nommees = genre == GenreTD;
  PourPartitionsDeClasse(TablePartitionsCourante(), classe, [&](uint32_t a, const MemPartition& p) {
    // One comparison serves both genres: with nommees true it keeps names that are not empty, with
    // nommees false it keeps the empty name.
    if ((p.Nom.Longueur() != 0) == nommees) partitions.push_back(a);
    return false;
  });
  return static_cast<int32_t>(partitions.size());
}

int32_t ListerTDsDePartition(uint32_t partition, std::vector<uint32_t>& ressources) {
  return RessourcesDePartition(partition, GenreTD, ressources);
}

int32_t ListerOptionsDePartition(uint32_t partition, std::vector<uint32_t>& ressources) {
  return RessourcesDePartition(partition, GenreOption, ressources);
}

uint32_t GetIdentPartition(uint32_t partition) {
  TNetPartition* t = TablePartitionsCourante();
  const MemPartition* p = t ? t->Adresse(partition) : nullptr;
  return p ? p->Ident : 0;
}

uint32_t GetPartitionDeIdent(uint32_t ident) {
  uint32_t partition = 0;
  return TPartition::ChercherParIdent(ident, partition) ? partition : 0;
}

namespace {

// The class of a partition, while it is the one it was given: a class
// deleted since leaves its number to whatever resource is created next.
uint32_t ClasseVivanteDePartition(TNetBase* base, TNetPartition* t, uint32_t partition) {
  const MemPartition* p = t ? t->Adresse(partition) : nullptr;
  if (!p || !p->Classe) return 0;
  TNetRessource* ressources = TableRessourcesDe(base);
  const MemRessource* r = ressources ? ressources->Adresse(p->Classe) : nullptr;
  // The genre is tested as well as the IDENT, so the number is returned only while it still leads
  // to the same resource and that resource is a class.
  return r && r->Genre == GenreClasse && r->Ident == p->IdentClasse ? p->Classe : 0;
}

}  // namespace

// Takes the base from the partitions table itself, so that the class is looked up in the same base
// as the partition.
uint32_t GetClasseDePartition(uint32_t partition) {
  TNetPartition* t = TablePartitionsCourante();
  return ClasseVivanteDePartition(t ? t->Base() : nullptr, t, partition);
}

uint32_t ProprietairePartition(TNetBase* base, uint32_t partition) {
  return ClasseVivanteDePartition(base, TablePartitionsDe(base), partition);
}

// ------------------------------------------------------------------- walks

bool PourChaquePartition(TRoutineXi routine, void* donnees) {
  TNetPartition* t = TablePartitionsCourante();
  return t && t->GetXi() && XiPourChaque(t->GetXi(), 0, routine, donnees, nullptr, nullptr, true);
}

// The numbers are gathered before the routine is first called, so a routine that changes
// partitions does not disturb the index iteration. One deleted meanwhile fails in XiLire and is
// skipped. The answer is true when the routine stopped the walk.
bool PourChaquePartitionNommeeDeClasse(uint32_t classe, TRoutineXi routine, void* donnees) {
  TNetPartition* t = TablePartitionsCourante();
  std::vector<uint32_t> nommees;
  PourPartitionsDeClasse(t, classe, [&](uint32_t a, const MemPartition& p) {
    if (p.Nom.Longueur() != 0) nommees.push_back(a);
    return false;
  });
  // Made before XiLire moves the cursor, and in scope for both returns. Without a table the list
  // is empty, so the loop never uses t.
  TPositionGardee garde(t);
  for (uint32_t a : nommees)
    if (XiLire(t->GetXi(), a) && routine(donnees)) return true;
  return false;
}

// The partition is taken from the cursor once, at the start, so the walk stays with it even if the
// routine moves to another partition.
bool PourChaqueRessourceDePartitionCourante(TRoutineXi routine, void* donnees) {
  TNetPartition* partitions = TablePartitionsCourante();
  TNetRessource* ressources = TableRessourcesCourante();
  const uint32_t partition = partitions && partitions->GetXi() ? XiArticleCourant(partitions->GetXi()) : 0;
  if (!partition || !ressources || !ressources->GetXi()) return false;
  // Index 3 from (TD, partition, no names) while the genre is TD or option.
  MemRessource cle{};
  cle.Genre = GenreTD;
  cle.Partition = partition;
  std::vector<uint32_t> siennes;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, ressources->GetXi(), kIndexRessourceGenrePartitionNomPrenomCode, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* r = static_cast<const MemRessource*>(adresse);
    // The walk runs on from TD into option, which relies on the two genres following each other in
    // the index.
    if (r->Genre != GenreTD && r->Genre != GenreOption) break;
    // After the starting point come other partitions too, later ones under TD and any under
    // option, so each record is checked.
    if (r->Partition == partition) siennes.push_back(it.Article);
  }
  // Both positions are kept: the loop moves the resources' cursor, and the routine may move
  // either.
  TPositionGardee gardePartitions(partitions);
  TPositionGardee gardeRessources(ressources);
  for (uint32_t a : siennes)
    if (XiLire(ressources->GetXi(), a) && routine(donnees)) return true;
  return false;
}

// Counts TD and option groups together; other genres in the partition's list are left out, as are
// resources without a record.
uint32_t CompterRessourcesDePartition(uint32_t partition) {
  std::vector<uint32_t> ressources;
  TNetRessource* t = TableRessourcesCourante();
  uint32_t n = 0;
  ListerRessourcesDeLaPartition(partition, ressources);
  for (uint32_t r : ressources)
    if (const MemRessource* e = t ? t->Adresse(r) : nullptr; e && (e->Genre == GenreTD || e->Genre == GenreOption)) ++n;
  return n;
}

// Gives neighbouring filled partitions alternating colours. With three named partitions P1, P2 and
// P3 where P2 has no groups, P1 takes kCouleurPartitionA, P2 keeps its colour and P3 takes
// kCouleurPartitionB. This relies on courante starting at a value other than kCouleurPartitionA.
bool AttribuerCouleursPartitions(uint32_t classe) {
  TNetPartition* t = TablePartitionsCourante();
  if (!t || !t->GetXi()) return false;
  uint32_t courante = kCouleurPartitionSansNom;
  std::vector<uint32_t> partitions;
  for (uint8_t genre : {GenreTD, GenreOption}) {
    // The list is complete before the first change, so ModifierArticle does not run during an
    // index walk.
    ListerPartitionsDeClasseSelonGenre(classe, genre, partitions);
    for (uint32_t a : partitions) {
      MemPartition p{};
      // The colour is set in a copy, which goes back through ModifierArticle so that the owner's
      // IDENT is kept. An article that cannot be read is skipped.
      if (!t->GetArticle(a, &p)) continue;
      if (p.Nom.Longueur() == 0) {
        p.CouleurParties = kCouleurPartitionSansNom;
        courante = kCouleurPartitionA;
      } else if (CompterRessourcesDePartition(a) > 0) {
        courante = courante == kCouleurPartitionA ? kCouleurPartitionB : kCouleurPartitionA;
        p.CouleurParties = courante;
      }
      Ref<IResultat> r(t->ModifierArticle(a, &p));
      // Stops at the first failure; the colours already written to earlier partitions stay.
      if (EstEchec(r.get())) return false;
    }
  }
  return true;
}

}  // namespace tq
