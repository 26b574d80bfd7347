// Descriptions of C++ values for the serialisers' tests, as the generated
// declarations describe them. Test support only.
#pragma once

#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/domaines/domaine_hebdomadaire.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "services/framework/info_type.h"

namespace tq::essai {

// Array descriptions further down hold the address of their element's description, so these are
// namespace constants that live as long as the program, declared before the arrays that point to
// them.
inline constexpr TInfoType kTypeCardinalEssai{.Nom = "Cardinal", .Genre = TypeGenreType::Entier, .Taille = 4};
inline constexpr TInfoType kTypeWordEssai{.Nom = "Word", .Genre = TypeGenreType::Entier, .Taille = 2};
// A Boolean is described as a one-byte enumeration with the bounds 0 and 1; it has no genre of its
// own.
inline constexpr TInfoType kTypeBooleenEssai{
    .Nom = "Boolean", .Genre = TypeGenreType::Enumeration, .Taille = 1, .Minimum = 0, .Maximum = 1};
inline constexpr TInfoType kTypeOctetBooleenEssai = kTypeBooleenEssai;
inline constexpr TInfoType kTypeOptionEssai{
    .Nom = "TypeOptionOperationTableau", .Genre = TypeGenreType::Enumeration, .Taille = 1, .Minimum = 0, .Maximum = 2};
// A set with one bit per week: 52 weeks need more than the 48 bits of 6 bytes, hence 7.
inline constexpr TInfoType kTypeSemainesEssai{
    .Nom = "TypeDomaineHebdomadaire", .Genre = TypeGenreType::Ensemble, .Taille = 7, .Minimum = 1, .Maximum = 52};
inline constexpr TInfoType kTypeReelEssai{.Nom = "Double", .Genre = TypeGenreType::Reel, .Taille = 8};
inline constexpr TInfoType kTypeInt64Essai{.Nom = "Int64", .Genre = TypeGenreType::Int64, .Taille = 8};
// The length belongs to each string value, so no Taille is given.
inline constexpr TInfoType kTypeChaineEssai{.Nom = "string", .Genre = TypeGenreType::Chaine};
inline constexpr TInfoType kTypeChaineLargeEssai{.Nom = "WideString", .Genre = TypeGenreType::ChaineLarge};
// Guid and the two function pointers must name the same interface; change them together.
inline constexpr TInfoType kTypeResultatEssai{.Nom = "IResultat",
                                              .Genre = TypeGenreType::Interface,
                                              .Guid = IResultat::IID,
                                              .LireInterface = &LireInterfaceDe<IResultat>,
                                              .EcrireInterface = &EcrireInterfaceDe<IResultat>};
inline constexpr TInfoType kTypeFluxEssai{.Nom = "TStream",
                                          .Genre = TypeGenreType::Classe,
                                          .Classe = &ClasseDe<TStream>,
                                          .LireObjet = &LireObjetDe<TStream>,
                                          .EcrireObjet = &EcrireObjetDe<TStream>};
inline constexpr TInfoType kTypeNumerosEssai{.Nom = "TArrayOfNumero",
                                             .Genre = TypeGenreType::Classe,
                                             .Classe = &ClasseDe<TArrayOfNumero>,
                                             .LireObjet = &LireObjetDe<TArrayOfNumero>,
                                             .EcrireObjet = &EcrireObjetDe<TArrayOfNumero>};
// Element describes one item and Tableau handles the container, so the vector's item type must be
// the one Element describes.
inline constexpr TInfoType kTypeChainesEssai{.Nom = "TStringDynArray",
                                             .Genre = TypeGenreType::Tableau,
                                             .Element = &kTypeChaineEssai,
                                             .Tableau = &kOperationsTableau<std::vector<std::string>>};
// The items are uint8_t because std::vector<bool> packs its bits and cannot give the address of
// one item.
inline constexpr TInfoType kTypeBooleensEssai{.Nom = "TBooleanDynArray",
                                              .Genre = TypeGenreType::Tableau,
                                              .Element = &kTypeOctetBooleenEssai,
                                              .Tableau = &kOperationsTableau<std::vector<uint8_t>>};
inline constexpr TInfoType kTypeCardinauxEssai{.Nom = "TCardinalDynArray",
                                               .Genre = TypeGenreType::Tableau,
                                               .Element = &kTypeCardinalEssai,
                                               .Tableau = &kOperationsTableau<std::vector<uint32_t>>};

template <class T>
TValeurTrame ValeurEssai(T& v, const TInfoType& type) {
  // Only addresses are kept: v and type must outlive the result. Nothing here checks that type
  // describes a T, so the caller must pair them correctly.
  return {&v, &type};
}

// Bytes from their hexadecimal pairs ("0a0b...").
inline std::string OctetsDeHex(const std::string& hex) {
  std::string r;
  // The bound i + 1 drops an odd last digit: "0a41f" gives the two bytes 0x0a and 0x41. The cast
  // keeps values above 127 as a single byte.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) r += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return r;
}

}  // namespace tq::essai
