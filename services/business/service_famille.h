// The family service: families and their genres, and the sub-families
// given to the elements of a genre. No operation asks a right.
#pragma once

#include <cstdint>
#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_famille.h"

namespace tq {

// Implements IServiceFamille on top of TServicesTQ, whose constructors it inherits. Families and
// sub-families are named by plain numbers, while an element goes by its number together with a
// genre, held in one TNumeroEtGenreFamille. Operations that work on a whole table also take a
// TypeOptionOperationTableau. The private helpers work below these signatures, on bare numbers and
// genres.
class TServiceFamille : public TServicesTQ, public virtual IServiceFamille {
 public:
  TQ_CLASSE(TServiceFamille, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceFamille)
  using TServicesTQ::TServicesTQ;

  // Takes a set of genres at once, where AjouterGenre takes a single one. The new number comes
  // back through ANumeroCree, apart from the result.
  Ref<IResultat> Creer(TypeGenresFamilles AGenres, const std::string& ANom, uint32_t& ANumeroCree) override;
  Ref<IResultat> AjouterSousFamilleAElement(uint32_t ANumeroSousFamille, TNumeroEtGenreFamille* ANumeroEtGenreElement,
                                            uint32_t& ANumeroCree) override;
  Ref<IResultat> AffecterSousFamillesElements(TTableauNumerosEtGenreFamille* ANumerosEtGenreElements,
                                              TArrayOfNumero* ATableauSousFamillesCocheVerte,
                                              TArrayOfNumero* ATableauSousFamillesCocheGrise,
                                              TypeOptionOperationTableau AOption) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroFamille, const std::string& ANom) override;
  Ref<IResultat> AjouterGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) override;
  // Genres to add and genres to take off come as two separate sets in the same call.
  Ref<IResultat> ModifierGenres(uint32_t ANumeroFamille, TypeGenresFamilles AGenresAjoutes,
                                TypeGenresFamilles AGenresSoustraits, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroFamille) override;
  Ref<IResultat> SupprimerTableau(TArrayOfNumero* ATableauFamilles, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> SupprimerTableauRelationsFamille(TArrayOfNumero* ATableauRelationsFamilles,
                                                  TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EnleverSousFamilleAElement(uint32_t ANumeroSousFamille,
                                            TNumeroEtGenreFamille* ANumeroEtGenreElement) override;
  // No sub-family is named here: the element and its genre alone select the assignments, whereas
  // EnleverSousFamilleAElement is given the one to take off.
  Ref<IResultat> EnleverSousFamillesAElementDuGenre(TNumeroEtGenreFamille* ANumeroEtGenreElement,
                                                    TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EnleverGenre(uint32_t ANumeroFamille, TypeGenreFamilles AGenre) override;

 protected:
  void DeclarerProxies() override;

 private:
  // The family of the sub-family, which must hold the element's genre.
  uint32_t FamilleDeSousFamille(uint32_t sousFamille, uint8_t genre);
  // Every assignment of the element in that family, which must hold the
  // genre.
  Ref<IResultat> EnleverSousFamillesDeFamilleAElement(uint32_t famille, uint32_t element, uint8_t genre);
  // One helper for both directions, chosen by ajout.
  Ref<IResultat> ChangerGenre(uint32_t famille, TypeGenreFamilles genre, bool ajout);
};

}  // namespace tq
