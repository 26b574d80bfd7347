// The TDOptions port: the partitions of the classes, their TD groups and the
// options. Beside the key checks that Etudiants calls, the key kinds, readers,
// properties and walks its catalogue rows name; the operations of its own
// are in tdoptions_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/entities/partition.h"
#include "soap/catalogue/messages_vrex.h"  // the failure keys its relation rows name
#include "soap/ports/diplomes_vrex.h"     // the readers and walks a TD or option shares with a class
#include "soap/ports/ressources_vrex.h"

namespace tq {

// A partition is a key once read and named: a class's unnamed partition,
// which holds its options, is never one. Counted and listed all the same.
struct TClePartitionVrex {
  using Enregistrement = TypePartitionMemoire;
  static void* Tampon() { return TamponTableVrex(TablePartitionsCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides, NonSupprimables;
  static bool Accepte(const TypePartitionMemoire& p) { return !p.Nom.Vue().empty(); }
  static bool EstArticleVide(const TypePartitionMemoire&) { return false; }
};

// The TD groups alone, reported with the TD forms.
struct TCleTDVrex : TCleRessourceVrex<GenreTD> {
  static const TFormesVrex Invalides, NonSupprimables;
};

bool EstClePartitionValide(uint32_t partition);
void InitialiserPartitionsInvalides(TypeChaineComposee& chaine);
// Raises the one-key sentence; else the partition is current.
void VerifierClePartition(uint32_t partition);

bool EstCleTDValide(uint32_t td);
bool EstCleOptionValide(uint32_t option);
// A TD group or an option, never a genre's unnamed resource.
bool EstCleTDOptionValide(uint32_t ressource);
void InitialiserTDInvalides(TypeChaineComposee& chaine);
void InitialiserTDOptionsInvalides(TypeChaineComposee& chaine);
// Raises the one-key sentence; else the resource is current.
void VerifierCleTDOption(uint32_t ressource);

// Reads of the current partition.
std::string LireNomPartitionVrex(const TypePartitionMemoire& p);
// Its class while it is the one it was given, 0 otherwise.
uint32_t LirePromotionPartitionVrex(const TypePartitionMemoire& p);

// Reads of the current TD group or option.
bool EstTDRessourceVrex(const TypeRessourceMemoire& r);
bool EstOptionRessourceVrex(const TypeRessourceMemoire& r);
bool LireHorsDecompteTDOptionVrex(const TypeRessourceMemoire& r);
// The class owning its partition, 0 without one.
uint32_t LirePromotionTDOptionVrex(const TypeRessourceMemoire& r);
// Its partition, 0 when the partition it names is gone.
uint32_t LirePartitionTDVrex(const TypeRessourceMemoire& r);

extern const TProprieteVrex<TClePartitionVrex, std::string> kNomPartitionVrex;
extern const TProprieteVrex<TCleTDOptionVrex, std::string> kNomTDOptionVrex;
// Codes compare ignoring case.
extern const TProprieteVrex<TCleTDOptionVrex, std::string> kCodeTDOptionVrex;
extern const TProprieteVrex<TCleTDOptionVrex, std::string> kIdentifiantTDOptionVrex;
extern const TProprieteVrex<TCleTDOptionVrex, std::string> kLibelleLongTDOptionVrex;
extern const TProprieteVrex<TCleTDOptionVrex, uint32_t> kMHJTDOptionVrex;
extern const TProprieteVrex<TCleTDOptionVrex, uint32_t> kMHHTDOptionVrex;

// Walks of the relation rows.
void PartitionsPromotionVrex(uint32_t promotion, std::vector<uint32_t>& partitions);
void TDOptionsPromotionVrex(uint32_t promotion, std::vector<uint32_t>& ressources);
void TDOptionsPartitionVrex(uint32_t partition, std::vector<uint32_t>& ressources);
void RegroupementsTDOptionVrex(uint32_t ressource, std::vector<uint32_t>& regroupements);
void TDOptionsRegroupementVrex(uint32_t regroupement, std::vector<uint32_t>& ressources);
void TDOptionsLiesVrex(uint32_t ressource, std::vector<uint32_t>& ressources);

// The TD groups and options of a code cut to 16 characters, byte for byte;
// ascending.
std::vector<uint32_t> TDOptionsDeCodeVrex(const std::string& code);
// Every valid key in the order of its class (index 3), then its partition
// (index 3), then itself (index 3); the TDs before the options. Duplicates stay.
std::vector<uint32_t> TrierTDOptionsParPromotionEtPartitionVrex(const std::vector<uint32_t>& cles);
std::vector<uint32_t> TrierPartitionsParPromotionVrex(const std::vector<uint32_t>& cles);

}  // namespace tq
