// TServiceDonnee: the base of the resource and course services, which keeps
// the availabilities of a resource or a course: rectangles of places (first
// to last) times a set of weeks, as wishes or availabilities. For each owner
// and genre the records stay in normal form: no two overlap, and two with
// adjacent places and the same weeks are one; a place and week is a wish or
// an availability, never both. A change rebuilds the owner's records of the
// places from what they cover, in one transaction, changing only the records
// that differ.
#pragma once

#include <cstdint>

#include "base/domaines/type_domaine.h"
#include "services/framework/services_tq.h"

namespace tq {

class TNetXi;
class TNetXiTQ;

// The owner kind of the routines: a resource, or any other value for a course.
inline constexpr int kDisponibilitesRessource = 1;

class TServiceDonnee : public TServicesTQ {
 public:
  TQ_CLASSE(TServiceDonnee, TServicesTQ)
  using TServicesTQ::TServicesTQ;

  // The routines clear the result and never set it. A child course, first
  // above last, or a place at or beyond the week's places raise
  // TResultatBaseContexteIncorrect; a missing owner or an empty week set
  // changes nothing. An availability replaces the wishes it covers; a wish
  // is kept only where no availability is.
  void AjouterDisponibilite(int genreProprietaire, uint32_t proprietaire, Ref<IResultat>& resultat, uint8_t genre,
                            const TypeDomaine& semaines, uint32_t derniere, uint32_t premiere);
  void EnleverDisponibilite(int genreProprietaire, uint32_t proprietaire, Ref<IResultat>& resultat, uint8_t genre,
                            const TypeDomaine& semaines, uint32_t derniere, uint32_t premiere);
  // Every record of the source, both genres, made again for the target.
  void CopierDisponibilites(int genreProprietaire, uint32_t source, Ref<IResultat>& resultat, uint32_t cible);
  void SupprimerDisponibilites(int genreProprietaire, uint32_t proprietaire, Ref<IResultat>& resultat);
  void SupprimerDisponibilitesDuGenre(int genreProprietaire, uint32_t proprietaire, uint8_t genre,
                                      Ref<IResultat>& resultat);
  // The compactability of the course's family (its father's, for a child):
  // how its children differ, pair by pair, written into the father and every
  // child. Nothing for a simple or missing course; the courses table's
  // position is kept.
  void CalculerCompactabiliteCoursPere(uint32_t cours);

 protected:
  // No interface of its own.
  void DeclarerProxies() override {}

 private:
  TNetXiTQ* TableDisponibilites(int genreProprietaire) const;
  // Whether the owner exists; raises for a child course.
  bool VerifierProprietaire(int genreProprietaire, uint32_t proprietaire, bool refuserFils);
  void Changer(int genreProprietaire, uint32_t proprietaire, uint8_t genre, const TypeDomaine& semaines,
               uint32_t derniere, uint32_t premiere, bool ajout);
  void SupprimerDe(int genreProprietaire, uint32_t proprietaire, int genre);
};

}  // namespace tq
