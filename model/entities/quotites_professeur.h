// The teachers' quotas "QUOTITEPROF": for at most one record per teacher,
// the hours due week by week over weeks 1 to 52. Each memory record owns its
// weekly values object: the table's copy routine copies it, its
// finalisation frees it (with its record, before a deletion, when the table
// is emptied), so a record read out of the table (GetArticle, the cursor)
// owns a copy that the reader frees with LibererQuotitesProfesseur.
// Stored in 216 bytes; bases older than 7.0.0 in 212 bytes, older than
// 4.0.99 in 420 bytes (208 unread), the teacher by its Numero.
#pragma once

#include <cstdint>

#include "replica/base/net_xi_tq.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

struct TypeQuotitesProfesseurMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Professeur;
  uint32_t Reserve;
  TFixedArrayOfValeurHebdomadaire* Quotites;
};
static_assert(sizeof(TypeQuotitesProfesseurMemoire) == 16 + sizeof(void*));

inline constexpr int32_t kTailleQuotitesProfesseurStocke = 216;
inline constexpr int32_t kTailleQuotitesProfesseurStockeAvant7_0_0 = 212;
inline constexpr int32_t kTailleQuotitesProfesseurStockeAvant4_0_99 = 420;

class TNetQuotitesProfesseur : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetQuotitesProfesseur, TNetXiTQ)
  static constexpr int kIndexProfesseur = 3;

  TNetQuotitesProfesseur(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The teacher's quota record, 0 when none; no cursor moves.
  uint32_t ChercherQuotitesProfesseur(uint32_t professeur) const;
  // Makes the teacher's record current; false when it has none.
  bool PositionnerQuotitesProfesseur(uint32_t professeur);
  // The weekly values of a record as they are in the table (none when the
  // record does not exist); valid until the table changes.
  const TFixedArrayOfValeurHebdomadaire* QuotitesDe(uint32_t article) const;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

TNetQuotitesProfesseur* DeclarerTableQuotitesProfesseur(TNetBase* base, const TypeVersion& version);
TNetQuotitesProfesseur* TableQuotitesProfesseurCourante();

// Frees the weekly values that a record read out of the table owns.
void LibererQuotitesProfesseur(TypeQuotitesProfesseurMemoire& quotites);

// A new record for the teacher (0: none), with its own weekly values: with
// the configuration's CFA counters on, the quota of the teacher's status
// (the default status's yearly time when the teacher has none of its own)
// on that status's weeks of application, divided by their number when the
// teachers' quotas are annual; otherwise the teacher's service (the
// teachers' default quota without a teacher) on weeks 1 to 52, divided by
// 52 when annual. The caller owns the record's weekly values. On the
// current base.
void InitialiserQuotitesProfesseur(TypeQuotitesProfesseurMemoire& quotites, uint32_t professeur);

// On the current base.
uint32_t ChercherQuotitesProfesseur(uint32_t professeur);
bool PositionnerQuotitesProfesseur(uint32_t professeur);
// For the current article of RESSOURCE.
bool PositionnerQuotitesRessourceCourante();

}  // namespace tq
