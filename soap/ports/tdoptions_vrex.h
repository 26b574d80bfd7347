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

}  // namespace tq
