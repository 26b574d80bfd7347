// The partitions "PARTITION": the ways a class is divided. Each TD group and
// each option of the resources table belongs to one partition of its class;
// a class has named partitions for its TD groups and one partition without a
// name for its options. Names are unique in a class ignoring case. Stored in
// 43 bytes; bases from 4.0.8 to before 6.0.99 in 44 bytes, older ones in 28
// bytes (a 15-character name), the class as a Numero; the stored IDENT is
// kept in every layout.
//
// The routines work on the current base's tables and keep the cursors of
// the partitions and resources tables unless they say the partition becomes
// current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/meta/classes_finalisables.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypePartitionMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte30 Nom;
  uint8_t Reserve;
  uint32_t Classe;          // article of "RESSOURCE"
  uint32_t CouleurParties;  // 0x00BBGGRR
  // The IDENT of Classe when the partition was given it, kept by the table
  // (filled on reading and by a local change): a class deleted and another
  // created at its article is not this partition's owner. Not stored: the
  // stored record holds the class by IDENT already.
  uint32_t IdentClasse;
};
static_assert(offsetof(TypePartitionMemoire, Classe) == 40);
static_assert(sizeof(TypePartitionMemoire) == 52);

inline constexpr int32_t kTaillePartitionStockee = 43;
inline constexpr int32_t kTaillePartitionStockeeAvant7 = 44;
inline constexpr int32_t kTaillePartitionStockeeAvant4_0_8 = 28;

// The colours given by AttribuerCouleursPartitions.
inline constexpr uint32_t kCouleurPartitionSansNom = 0xFFFF;
inline constexpr uint32_t kCouleurPartitionA = 0x808000;
inline constexpr uint32_t kCouleurPartitionB = 0x800080;

class TNetPartition : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetPartition, TNetXiTQ)
  // Index 3 (class, name ignoring case), unique.
  static constexpr int kIndexClasseNom = 3;

  TNetPartition(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  // The record's IdentClasse is the table's: the class's IDENT when the
  // change gives another class, else the article's own.
  TResultat* CreerArticle(void* enregistrement, uint32_t& article) override;
  TResultat* ModifierArticle(uint32_t article, void* enregistrement) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  TypePartitionMemoire* Courant() const { return static_cast<TypePartitionMemoire*>(GetXi()); }
  // The record of an article, none when it is no article.
  const TypePartitionMemoire* Adresse(uint32_t partition) const;
  // The partition of (class, name) by index 3, 0 when none; the cursor
  // does not move.
  uint32_t NumeroDeClasseEtNom(uint32_t classe, const std::string& nom) const;
  // The IDENT of the resource at article classe, 0 when none.
  uint32_t IdentDeClasse(uint32_t classe) const;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  // A class that is no longer the partition's owner is written as a
  // partition without class.
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

// The class of the partition must exist, and be the one the partition was
// given (its IDENT); corrected by deleting the partition.
class TVerificateurClasseDePartition : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurClasseDePartition, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Registers "PARTITION" in base with the layout of that stored version.
TNetPartition* DeclarerTablePartition(TNetBase* base, const TypeVersion& version);
TNetPartition* TablePartitionsDe(TNetBase* base);
TNetPartition* TablePartitionsCourante();

class TPartition : public TClasseNonInstanciable {
 public:
  static int32_t GetTDs(uint32_t partition, std::vector<uint32_t>& ressources);
  // Through index 1; the cursor does not move.
  static bool ChercherParIdent(uint32_t ident, uint32_t& partition);
  static bool ExisteIdent(uint32_t ident);
  // The resources of the partition of that IDENT, in the resources'
  // (partition, name) order.
  static int32_t ListerRessourcesDePartition(uint32_t ident, std::vector<uint32_t>& ressources);
};

void InitialiserPartition(TypePartitionMemoire& partition);
void SauverPositionPartitions();
void RestaurerPositionPartitions();
// The partition of the class with that name (index 3, ignoring case)
// becomes current; false when none.
bool ChercherPartitionParNom(uint32_t classe, const std::string& nom);
bool ChercherPartitionSansNom(uint32_t classe);
// The unnamed partition of the class, 0 when none.
uint32_t GetPartitionSansNom(uint32_t classe);
// Index 3 compares names ignoring case already: the same partition, found
// in log time rather than by a walk of every partition.
uint32_t ChercherPartitionParNomSansCasse(uint32_t classe, const std::string& nom);
// Empty partitions, then the partitions of the class in name order; their
// number.
int32_t ListerPartitionsDeClasse(uint32_t classe, std::vector<uint32_t>& partitions);
// Genre 3 (TD): the named partitions; genre 4 (option): the unnamed ones;
// none for any other genre.
int32_t ListerPartitionsDeClasseSelonGenre(uint32_t classe, uint8_t genre, std::vector<uint32_t>& partitions);
// The TD groups / options whose partition is that one, in the resources'
// (partition, name) order.
int32_t ListerTDsDePartition(uint32_t partition, std::vector<uint32_t>& ressources);
inline int32_t TPartition::GetTDs(uint32_t partition, std::vector<uint32_t>& ressources) {
  return ListerTDsDePartition(partition, ressources);
}
int32_t ListerOptionsDePartition(uint32_t partition, std::vector<uint32_t>& ressources);
// 0 when the article is none.
uint32_t GetIdentPartition(uint32_t partition);
uint32_t GetPartitionDeIdent(uint32_t ident);
// The class owning the partition, 0 when none; the second in base.
uint32_t GetClasseDePartition(uint32_t partition);
uint32_t ProprietairePartition(TNetBase* base, uint32_t partition);

// Walks: the article made current for the routine, which gets donnees,
// until it answers true; that answer. The next article is found before the
// call, so the routine may delete the one it sees.
bool PourChaquePartition(TRoutineXi routine, void* donnees);
// The named partitions of the class in name order.
bool PourChaquePartitionNommeeDeClasse(uint32_t classe, TRoutineXi routine, void* donnees);
// The TD groups and options of the current partition, each made current
// in the resources table.
bool PourChaqueRessourceDePartitionCourante(TRoutineXi routine, void* donnees);
uint32_t CompterRessourcesDePartition(uint32_t partition);

// Colours the partitions of the class: the unnamed one 0xFFFF, the named
// ones that have TD groups or options alternately 0x808000 and 0x800080 in
// name order; each partition is modified locally. False once a
// modification fails, the remaining partitions then untouched.
bool AttribuerCouleursPartitions(uint32_t classe);

}  // namespace tq
