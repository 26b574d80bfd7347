// The room reservation requests: a teacher asks for rooms and resources for
// a duration, weeks and a place; the request gets its recipients (the users
// and groups responsible for the rooms) and at once a course imposed at the
// place, protected for exactly those recipients. A recipient validates it
// (the rooms its placed course holds are recorded), refuses or cancels it
// (the course is deleted). Course changes go through the course service of
// the service's own list.
//
// Every operation asks, at the outermost call, that the current user may use
// the current server profile; an answer's hexadecimal login must be the
// current user's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "replica/parameters/designation_utilisateur.h"
#include "services/framework/operation_service.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_demande_reservation.h"

namespace tq {

struct TypeDemandeReservationMemoire;

class TServiceDemandeReservation : public TServicesTQ, public virtual IServiceDemandeReservation {
 public:
  TQ_CLASSE(TServiceDemandeReservation, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceDemandeReservation)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(uint32_t ANumeroRessourceDemandeur, uint32_t ADureeDemande,
                       const TypeDomaineHebdomadaire& ADomaineDemande, uint32_t ANumeroMatiere, uint32_t ANumeroSite,
                       uint32_t ANumeroTypologie, uint32_t AEffectif, uint32_t APlace,
                       TypeEtatLorsDemande AEtatLorsDemande, const std::vector<uint32_t>& ATableauRessource,
                       const std::vector<uint32_t>& ATableauRessourceProbleme,
                       const std::vector<uint32_t>& ATableauSousFamille, uint32_t& ANumeroCoursCree,
                       uint32_t& ANumeroCree) override;
  Ref<IResultat> AjouterDemandeReservationDestinatairesTableau(
      const std::vector<uint32_t>& ATableauDemandeReservation, const std::vector<std::string>& ATableauLoginUtilisateur,
      const std::vector<std::string>& ATableauNomGroupeUtilisateurs, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerDemandeReservationDestinatairesTableau(
      const std::vector<uint32_t>& ATableauDemandeReservation, const std::vector<std::string>& ATableauLoginUtilisateur,
      const std::vector<std::string>& ATableauNomGroupeUtilisateurs, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierEtatDemandeTableau(const std::vector<uint32_t>& ATableauDemandeReservation,
                                            TypeEtatDemandeReservation AEtatDemande,
                                            const std::string& ALoginUtilisateurEnHexa,
                                            TypeOptionOperationTableau AOption) override;
  Ref<IResultat> CopierSallesDemandeReservationDansCoursAssocie(const std::vector<uint32_t>& ATableauDemandeReservation,
                                                               TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauDemandeReservation, bool AOnForce,
                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerLienDuCours(uint32_t ANumeroCours) override;
  Ref<IResultat> CreerCoursTableau(const std::vector<uint32_t>& ATableauDemandeReservation,
                                   std::vector<uint32_t>& ATableauCoursCrees,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

 private:
  // The array form over requests, in an operation of its own that asks, at
  // the outermost call, that the user may use the server profile.
  Ref<IResultat> ExecuterSurDemandes(const std::vector<uint32_t>& demandes, TypeOptionOperationTableau option,
                                     TGenreOperationTableau genre,
                                     const std::function<Ref<IResultat>(uint32_t)>& operation,
                                     bool verifierAutorise = true);
  // The item operations of the array forms.
  void AjouterDestinataires(uint32_t demande, const std::vector<std::string>& logins,
                            const std::vector<std::string>& groupes);
  Ref<IResultat> SupprimerDestinataires(uint32_t demande, const std::vector<std::string>& logins,
                                        const std::vector<std::string>& groupes);
  Ref<IResultat> ModifierEtatDemande(uint32_t demande, TypeEtatDemandeReservation etat, const std::string& loginHexa);
  void CopierSallesDansCours(uint32_t demande);
  Ref<IResultat> SupprimerDemande(uint32_t demande, bool force);
  Ref<IResultat> CreerCoursDepuisDemande(uint32_t demande, uint32_t& cours);

  void AjouterDestinataire(uint32_t demande, TypeGenreAdministre genre, const std::string& texte);
  void SupprimerDestinataire(uint32_t demande, TypeGenreAdministre genre, const std::string& texte);
  void AppliquerProtectionsDemande(uint32_t demande);
  // The request read (option 0); raises when it is none.
  TypeDemandeReservationMemoire LireDemande(uint32_t demande);
  // The course itself, or its children for a father course.
  static std::vector<uint32_t> CoursDeDemande(uint32_t cours);
};

}  // namespace tq
