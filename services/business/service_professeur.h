// The teacher service: teachers on top of the resource service's
// operations, with their identity and contact fields, their password, their
// service quota split into the shares T1, T2 and T3 after their status, the
// weekly quotas of their quota article, the day maxima and the preferred
// diplomas. Right 17 guards every change of a teacher; the weekly quota
// operations test it when a caller asks them directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/business/service_ressource.h"
#include "services/interfaces/service_professeur.h"

namespace tq {

struct TypeStatutProfesseurMemoire;

class TServiceProfesseur : public TServiceRessource, public virtual IServiceProfesseur {
 public:
  TQ_CLASSE(TServiceProfesseur, TServiceRessource)
  TQ_INTERFACES(TServiceRessource, IServiceProfesseur)
  using TServiceRessource::TServiceRessource;

  Ref<IResultat> Creer(const std::string& ACode, const std::string& ANom, const std::string& APrenom,
                       uint32_t& ANumeroCree) override;
  Ref<IResultat> AjouterQuotites(uint32_t ANumeroProfesseur, uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierCivilite(uint32_t ANumeroRessource, uint32_t ANumeroCivilite) override;
  Ref<IResultat> ModifierCiviliteDuTableau(const std::vector<uint32_t>& ATableauRessources, uint32_t ANumeroCivilite,
                                           TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierMotDePasse(uint32_t ANumeroRessource, const std::string& AMotDePasse) override;
  Ref<IResultat> ModifierMotDePasseDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                             const std::string& AMotDePasse,
                                             TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierPrenom(uint32_t ANumeroRessource, const std::string& APrenom) override;
  Ref<IResultat> ModifierEmail(uint32_t ANumeroRessource, const std::string& AEmail) override;
  Ref<IResultat> ModifierNomJF(uint32_t ANumeroRessource, const std::string& ANom) override;
  Ref<IResultat> ModifierDate(uint32_t ANumeroRessource, double ADate) override;
  Ref<IResultat> ModifierAdresse1(uint32_t ANumeroRessource, const std::string& AAdresse) override;
  Ref<IResultat> ModifierAdresse2(uint32_t ANumeroRessource, const std::string& AAdresse) override;
  Ref<IResultat> ModifierCodePostal(uint32_t ANumeroRessource, const std::string& ACodePostal) override;
  Ref<IResultat> ModifierVille(uint32_t ANumeroRessource, uint32_t ANumeroVille) override;
  Ref<IResultat> ModifierTelephonePortable(uint32_t ANumeroRessource, const std::string& ATelephonePortable) override;
  Ref<IResultat> ModifierTelephonePortableIndicatif(uint32_t ANumeroRessource,
                                                    const std::string& AIndicatifPortable) override;
  Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const std::vector<uint32_t>& ATableauRessources,
                                                           const std::string& AIndicatif,
                                                           TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierTelephoneFixe(uint32_t ANumeroRessource, const std::string& ATelephoneFixe) override;
  Ref<IResultat> ModifierApportAnnuelDuTableau(const std::vector<uint32_t>& ATableauRessources, int32_t AQuotite,
                                               TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierQuotiteService(uint32_t ANumeroRessource, int32_t AQuotite) override;
  Ref<IResultat> ModifierNombreMoisDeTravail(uint32_t ANumeroRessource, int32_t ANombreMois) override;
  Ref<IResultat> ModifierModeCalculHS(uint32_t ANumeroRessource, TypeModeCalculHS AModeCalculHS) override;
  Ref<IResultat> ModifierQuotiteMensuelle(uint32_t ANumeroRessource, int32_t AQuotiteMensuelle) override;
  Ref<IResultat> ModifierQuotiteT1(uint32_t ANumeroRessource, int32_t AQuotiteT1) override;
  Ref<IResultat> ModifierStatut(uint32_t ANumeroRessource, uint32_t ANumeroStatutProfesseur,
                                bool AAvecApportHebdo) override;
  Ref<IResultat> ModifierQuotiteT3(uint32_t ANumeroRessource, int32_t AQuotiteT3) override;
  Ref<IResultat> ModifierQuotiteT1MaxHebdo(uint32_t ANumeroRessource, int32_t AQuotiteT1MaxHebdo) override;
  Ref<IResultat> ModifierQuotiteT1MaxCycle(uint32_t ANumeroRessource, int32_t AQuotiteT1MaxCycle) override;
  Ref<IResultat> ModifierQuotiteHebdomadaire(uint32_t ANumeroProfesseur, uint32_t AQuotite,
                                             const TypeDomaineHebdomadaire& ADomaineFiltre) override;
  Ref<IResultat> AffecterQuotites(uint32_t ANumeroProfesseur, uint32_t AQuotiteService) override;
  Ref<IResultat> EnleverQuotites(uint32_t ANumeroProfesseur) override;
  Ref<IResultat> ModifierJoursParAnMaximum(uint32_t ANumeroRessource, int32_t AValeur) override;
  Ref<IResultat> ModifierJoursParAnMaximumTableau(const std::vector<uint32_t>& ATableau, int32_t AValeur,
                                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) override;
  Ref<IResultat> ModifierJoursParSemaineMaximumTableau(const std::vector<uint32_t>& ATableau, int32_t AValeur,
                                                       TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierDemiJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) override;
  Ref<IResultat> ModifierDemiJoursParSemaineMaximumTableau(const std::vector<uint32_t>& ATableau, int32_t AValeur,
                                                           TypeOptionOperationTableau AOption) override;
  Ref<IResultat> AjouterDiplomePreferentielTableau(const std::vector<uint32_t>& ATableau, uint32_t ANumeroDiplome,
                                                   TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerDiplomePreferentielTableau(const std::vector<uint32_t>& ATableau, uint32_t ANumeroDiplome,
                                                     TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerDiplomePreferentiel(uint32_t ANumeroDiplome) override;
  Ref<IResultat> GenererAutomatiquementMotDePasseTableau(const std::vector<uint32_t>& ATableau, uint32_t ANbCarcateres,
                                                         TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierReceptionSMS(uint32_t ANumeroRessource, bool AAvecReceptionSMS) override;
  Ref<IResultat> ModifierReceptionSMSTableau(const std::vector<uint32_t>& ATableauRessources, bool AAvecReceptionSMS,
                                             TypeOptionOperationTableau AOption) override;

  // The bounds of the day maxima: 364 days a year, the grid's working days a
  // week, twice as many half-days.
  static int32_t NombreMaxJoursParAn();
  static int32_t NombreMaxJoursParSemaine();
  static int32_t NombreMaxDemiJoursParSemaine();
  // The bound of every quota value.
  static constexpr int64_t kQuotiteMaximale = 50000000;

 protected:
  void DeclarerProxies() override;

 private:
  // A teacher read with default articles refused; another kind is the wrong
  // context.
  void LireProfesseur(uint32_t professeur, TypeRessourceMemoire& r);
  // Right 17, the teacher read, changer applied, the record written (only
  // when changer answers true).
  Ref<IResultat> ChangerProfesseur(uint32_t professeur, const std::function<bool(TypeRessourceMemoire&)>& changer);
  // The teacher's status, TResultatBaseArticleInexistant when none.
  void LireStatutDe(const TypeRessourceMemoire& r, TypeStatutProfesseurMemoire& s);
  // The teacher's quota article, made when it has none.
  uint32_t QuotitesDe(uint32_t professeur);
  // Right 17, the bound, the teacher and its status read, the shares set
  // by repartir, the record written.
  Ref<IResultat> ModifierPartQuotite(
      uint32_t professeur, int32_t valeur,
      const std::function<void(TypeRessourceMemoire&, const TypeStatutProfesseurMemoire&)>& repartir);
  void GenererMotDePasse(uint32_t professeur, uint32_t longueur);
  void AjouterDiplomePreferentiel(uint32_t professeur, uint32_t diplome);
  Ref<IResultat> ModifierMaximumJours(uint32_t professeur, int32_t valeur, int32_t borne,
                                      int32_t TypeRessourceMemoire::*champ);
};

}  // namespace tq
