// The course availabilities "DISPONIBILITECOURS": the wishes (GRVoeu) and
// the closed blocks (GRDisponibilite) of a course, each a block of places of
// the weekly grid over a set of weeks. The evaluator reads them for its
// unavailability constraint. A family's availabilities belong to its father.
//
// The routines work on the current base's tables.
#pragma once

#include <cstdint>
#include <vector>

#include "model/entities/disponibilites.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

class TNetDisponibiliteCours : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetDisponibiliteCours, TNetXiTQ)
  TNetDisponibiliteCours(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  const TypeDisponibiliteMemoire* Adresse(uint32_t article) const;

 protected:
  // With option 32 of the base's verification options, a block that does not
  // fit the week's working places loses its course (the verifier reports it).
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

// The course must exist; corrected by deletion.
class TVerificateurCoursDeDisponibiliteCours : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurCoursDeDisponibiliteCours, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// The bit of the base's verification options that drops such blocks' course.
inline constexpr uint8_t kOptionBaseDisponibilitesHorsJours = 32;

TNetDisponibiliteCours* DeclarerTableDisponibiliteCours(TNetBase* base, const TypeVersion& version);
TNetDisponibiliteCours* TableDisponibilitesCoursDe(TNetBase* base);
TNetDisponibiliteCours* TableDisponibilitesCoursCourante();

// The availabilities of genre of the family father of the current course
// (the course itself when it is no child), in index 3 order; unless tous,
// those whose weeks meet semaines. The availability is current during each
// call; the cursors of the courses and availabilities are restored after
// each call and at the end. The first true answer stops it.
bool ParcourirDisponibilitesCours(TRoutineXi routine, void* donnees, TypeGenreDisponibilite genre,
                                  const TypeDomaine& semaines, bool tous);
inline bool PourChaqueDisponibiliteCours(TRoutineXi routine, void* donnees, TypeGenreDisponibilite genre,
                                         const TypeDomaine& semaines, bool tous) {
  return ParcourirDisponibilitesCours(routine, donnees, genre, semaines, tous);
}
// The availabilities of the course (both genres) whose weeks meet semaines.
void ListerDisponibilitesCours(uint32_t cours, const TypeDomaine& semaines, std::vector<uint32_t>& liste);

}  // namespace tq
