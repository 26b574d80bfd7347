// The family memberships "RELATIONFAMILLE": an element (a subject, teacher,
// class, student, room, curriculum or module, by its family genre) in a
// family and one of its sub-families, at most once per element, family and
// sub-family. The element's table follows the genre. Stored in 17 bytes;
// bases older than 6.0.99 in 12 bytes (three Numeros, no IDENT, no genre:
// it is deduced from the family's genres).
//
// A membership of a subject changes the loads of the resources of that
// subject's courses: they are handed to the recount before a deletion and
// after a creation or a modification.
//
// The routines work on the current base's tables and keep every cursor
// unless they say otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "model/entities/famille.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypeRelationFamilleMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Element;  // article of the genre's table
  uint8_t Genre;     // TypeGenreFamilles
  uint8_t Reserve[3];
  uint32_t Famille;      // article of "FAMILLE"
  uint32_t SousFamille;  // article of "SOUSFAMILLE"
};
static_assert(offsetof(TypeRelationFamilleMemoire, Famille) == 16);
static_assert(sizeof(TypeRelationFamilleMemoire) == 24);

inline constexpr int32_t kTailleRelationFamilleStockee = 17;
inline constexpr int32_t kTailleRelationFamilleStockeeAvant7 = 12;

class TNetRelationFamille : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationFamille, TNetXiTQ)
  static constexpr int kIndexElementFamilleGenreSousFamille = 3;  // unique
  static constexpr int kIndexFamilleElement = 4;
  static constexpr int kIndexFamilleGenreElement = 5;
  static constexpr int kIndexFamilleSousFamille = 6;
  static constexpr int kIndexElementGenre = 7;

  TNetRelationFamille(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  void AvantModification(int genre, uint32_t article, const void* enregistrement) override;
  void ApresModification(int genre, uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  TypeRelationFamilleMemoire* Courant() const { return static_cast<TypeRelationFamilleMemoire*>(GetXi()); }
  // The record of an article, none when it is no article.
  const TypeRelationFamilleMemoire* Adresse(uint32_t relation) const;
  // The table of the elements of the genre in this base, none when absent;
  // looked up once (a base's tables live as long as this one).
  TNetXi* TableElements(uint8_t genre) const;

 protected:
  // The element by its genre's table; in the older layout the genre from
  // the family first.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;

 private:
  // By genre, the last for every value outside the genres.
  mutable TNetXi* tablesElements_[kNombreGenresFamilles + 1] = {};
  mutable bool tablesElementsCherchees_ = false;
};

// Each corrects by deleting the membership.
class TVerificateurFamilleDeRelationFamille : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurFamilleDeRelationFamille, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};
class TVerificateurSousFamilleDeRelationFamille : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurSousFamilleDeRelationFamille, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};
// The family must accept the genre, and the element exist in its table.
class TVerificateurElementDeRelationFamille : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurElementDeRelationFamille, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Registers "RELATIONFAMILLE" in base with the layout of that stored version.
TNetRelationFamille* DeclarerTableRelationFamille(TNetBase* base, const TypeVersion& version);
TNetRelationFamille* TableRelationsFamilleDe(TNetBase* base);
TNetRelationFamille* TableRelationsFamilleCourante();

// The table of the genre (NomTableGenreFamille); "RESSOURCE" for a value
// outside the genres.
const char* NomTableElementsDeGenre(uint8_t genre);
// The old layout's genre of an element of a family of those genres.
TypeGenreFamilles DeduireGenreRelationFamille(TypeGenresFamilles genres);
// "GF_Matieres" ... "GF_Modules" for 0 to 6, the top bit ignored; false and
// nothing for another value.
bool TexteGenreFamille(uint8_t genre, std::string& texte);

void SauverPositionRelationsFamille();
void RestaurerPositionRelationsFamille();
// Each empties the array, then lists the memberships in index order; their
// number.
// Of the family (index 6).
int32_t GetRelationsDeFamille(uint32_t famille, std::vector<uint32_t>& relations);
// Of the family and the genre (index 5).
int32_t GetRelationsDeFamilleDuGenre(uint32_t famille, uint8_t genre, std::vector<uint32_t>& relations);
// Of an element of the genre in the family (index 5).
int32_t GetRelationsElementDansFamille(uint32_t famille, uint32_t element, uint8_t genre,
                                       std::vector<uint32_t>& relations);
// Of the sub-family (index 6 with its family).
int32_t GetRelationsDeSousFamille(uint32_t sousFamille, std::vector<uint32_t>& relations);
// The sub-families of an element of the genre, sorted, each once.
void GetSousFamillesElement(uint32_t element, uint8_t genre, std::vector<uint32_t>& sousFamilles);
// The sub-families of a room in base, sorted, each once.
void CollecterSousFamillesDeRessource(TNetBase* base, uint32_t ressource, std::vector<uint32_t>& sousFamilles);
// The membership of the element of the genre in the sub-family, 0 when none.
uint32_t ChercherRelationElementSousFamille(uint32_t sousFamille, uint32_t element, uint8_t genre);

inline uint32_t ChercherRelationFamille(uint32_t sousFamille, uint32_t element, uint8_t genre) {
  return ChercherRelationElementSousFamille(sousFamille, element, genre);
}
inline int32_t ListerRelationsFamille(uint32_t famille, std::vector<uint32_t>& relations) {
  return GetRelationsDeFamille(famille, relations);
}
inline int32_t ListerRelationsFamilleDuGenre(uint32_t famille, uint8_t genre, std::vector<uint32_t>& relations) {
  return GetRelationsDeFamilleDuGenre(famille, genre, relations);
}
inline int32_t ListerRelationsFamilleElement(uint32_t famille, uint32_t element, uint8_t genre,
                                             std::vector<uint32_t>& relations) {
  return GetRelationsElementDansFamille(famille, element, genre, relations);
}
inline int32_t ListerRelationsFamilleDeSousFamille(uint32_t sousFamille, std::vector<uint32_t>& relations) {
  return GetRelationsDeSousFamille(sousFamille, relations);
}

// The routine sees each membership of the family (index 6) as the current
// article, with donnees, until it answers true (the next one is found
// before the call); that answer. The cursors of the families and the
// memberships are given back.
bool PourChaqueRelationDeFamille(uint32_t famille, TRoutineXi routine, void* donnees);
bool PourChaqueRelationDeFamilleCourante(TRoutineXi routine, void* donnees);

// The resources of the courses of the membership's subject, sorted, each
// once; none for a membership of another genre or one that is none.
void CollecterRessourcesApresRelationFamille(TNetBase* base, uint32_t relation, std::vector<uint32_t>& ressources);
// Those resources handed to the recount, each made current in turn.
void MettreAJourRessourcesApresRelationFamille(TNetBase* base, uint32_t relation);

}  // namespace tq
