// The student service: creation, the fields of one student or of a list of
// students, membership in resources with the partial links it requires,
// and deletion. Rights: 24 to create, 26 to modify, 25 to delete; an
// insertion the modification right of the resource's kind (none for a
// grouping), which a caller's direct removal asks too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_eleve.h"

namespace tq {

class TNetXi;
struct TypeEleveMemoire;

// The right to change students, their memberships included.
inline constexpr int kDroitModifierEleves = 26;

class TServiceEleve : public TServicesTQ, public virtual IServiceEleve {
 public:
  TQ_CLASSE(TServiceEleve, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceEleve)
  using TServicesTQ::TServicesTQ;

  // Names cut to 25 characters; published, no birth place nor country.
  Ref<IResultat> Creer(const std::string& ANom, const std::string& APrenom, double ADate,
                       uint32_t& ANumeroCree) override;
  Ref<IResultat> InsererDansLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                        uint32_t& ANumeroCree) override;
  Ref<IResultat> InsererTableauDansLaRessource(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroRessource,
                                               TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierCivilite(uint32_t ANumeroEleve, uint32_t ANumeroCivilite) override;
  Ref<IResultat> ModifierCiviliteTableau(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroCivilite,
                                         TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroEleve, const std::string& ANom) override;
  Ref<IResultat> ModifierNomJF(uint32_t ANumeroEleve, const std::string& ANom) override;
  Ref<IResultat> ModifierPrenom(uint32_t ANumeroEleve, const std::string& APrenom) override;
  Ref<IResultat> ModifierNumeroNational(uint32_t ANumeroEleve, const std::string& ANumeroNational) override;
  Ref<IResultat> ModifierDate(uint32_t ANumeroEleve, double ADate) override;
  // 0 clears the birth place, the country, the admission mode or the town.
  Ref<IResultat> ModifierLieu(uint32_t ANumeroEleve, uint32_t ANumeroLieu) override;
  Ref<IResultat> ModifierLieuTableau(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroLieu,
                                     TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierPays(uint32_t ANumeroEleve, uint32_t ANumeroNationalite) override;
  Ref<IResultat> ModifierPaysTableau(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroPays,
                                     TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierSexe(uint32_t ANumeroEleve, bool ASexe) override;
  Ref<IResultat> ModifierSexeTableau(const std::vector<uint32_t>& ATableauEleves, bool ASexe,
                                     TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierCursus(uint32_t ANumeroEleve, const std::string& ACursus) override;
  Ref<IResultat> ModifierRedoublant(uint32_t ANumeroEleve, bool ARedoublant) override;
  Ref<IResultat> ModifierModaliteAdmission(uint32_t ANumeroEleve, uint32_t ANumeroModaliteAdmission) override;
  Ref<IResultat> ModifierModaliteAdmissionTableau(const std::vector<uint32_t>& ATableauEleves,
                                                  uint32_t ANumeroModalite,
                                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierEmail(uint32_t ANumeroEleve, const std::string& AEmail) override;
  Ref<IResultat> ModifierAdresse1(uint32_t ANumeroEleve, const std::string& AAdresse1) override;
  Ref<IResultat> ModifierAdresse2(uint32_t ANumeroEleve, const std::string& AAdresse2) override;
  Ref<IResultat> ModifierCodePostal(uint32_t ANumeroEleve, const std::string& ACodePostal) override;
  Ref<IResultat> ModifierVille(uint32_t ANumeroEleve, uint32_t ANumeroVille) override;
  Ref<IResultat> ModifierVilleTableau(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroVille,
                                      TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierTelephoneFixe(uint32_t ANumeroEleve, const std::string& ATelephone) override;
  Ref<IResultat> ModifierTelephonePortable(uint32_t ANumeroEleve, const std::string& ATelephone) override;
  Ref<IResultat> ModifierTelephonePortableIndicatif(uint32_t ANumeroEleve, const std::string& AIndicatif) override;
  Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const std::vector<uint32_t>& ATableauEleves,
                                                          const std::string& AIndicatif,
                                                          TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierProprio(uint32_t ANumeroEleve, const std::string& AProprietaire) override;
  // The flag already stored: nothing written.
  Ref<IResultat> ModifierReceptionSMS(uint32_t ANumeroEleve, bool AAvecReceptionSMS) override;
  Ref<IResultat> ModifierReceptionSMSTableau(const std::vector<uint32_t>& ATableauEleves, bool AAvecReceptionSMS,
                                             TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierProprioTableau(const std::vector<uint32_t>& ATableauEleves,
                                        const std::string& ACodeUtilisateur,
                                        TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EffacerIdentifiantTableau(const std::vector<uint32_t>& ATableauEleves,
                                           TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierIdentifiant(uint32_t ANumeroEleve, const std::string& AIdentifiant) override;
  Ref<IResultat> ModifierPublication(uint32_t ANumeroEleve, bool AEstPublie) override;
  Ref<IResultat> ModifierPublicationTableau(const std::vector<uint32_t>& ATableauEleves, bool AEstPublie,
                                            TypeOptionOperationTableau AOption) override;
  // 0 takes the student out of every class; a resource only adds it there.
  Ref<IResultat> ModifierDiplome(uint32_t ANumeroEleve, uint32_t ANumeroRessource) override;
  Ref<IResultat> ModifierDiplomeDuTableau(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroRessource,
                                          TypeOptionOperationTableau AOption) override;
  // With its memberships, sub-families, letters and SMS.
  Ref<IResultat> Supprimer(uint32_t ANumeroEleve) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauEleves,
                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerTous(TypeOptionOperationTableau AOption) override;
  // Out of a class, first out of its TD groups and options.
  Ref<IResultat> RetirerDeLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                      bool ASupprimerLiensAuto) override;
  Ref<IResultat> RetirerTableauDeLaRessource(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroRessource,
                                             TypeOptionOperationTableau AOption) override;
  // A resource none of the students is in gets no entry.
  Ref<IResultat> RetirerTableauDuTableauRessources(const std::vector<uint32_t>& ATableauEleves,
                                                   const std::vector<uint32_t>& ATableauRessources,
                                                   TypeOptionOperationTableau AOption) override;

  // Whether a student other than eleve is in both resources.
  static bool ExisteAutreEleveDansLesDeuxRessources(uint32_t ressource1, uint32_t ressource2, uint32_t eleve);

 protected:
  void DeclarerProxies() override;

 private:
  using TChangementEleve = std::function<void(TypeEleveMemoire&)>;
  // Right 26, the student read, changed and written back.
  void ChangerEleve(uint32_t eleve, const TChangementEleve& changer);
  // The same for a reference checked in its table with those options.
  void ChangerReference(uint32_t eleve, TNetXi* table, uint32_t article, uint32_t options,
                        uint32_t TypeEleveMemoire::*champ);
  Ref<IResultat> ChangerEleves(const std::vector<uint32_t>& eleves, TypeOptionOperationTableau option,
                               const std::function<Ref<IResultat>(uint32_t)>& changer);
  void RelacherLienPartie(uint32_t ressource, uint32_t liee, bool supprimerLiensAuto, uint32_t eleve);
};

}  // namespace tq
