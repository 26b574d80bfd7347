// The course typologies "TYPOLOGIECOURS": the kinds of courses (lecture,
// TD, TP, option...), each with a name unique ignoring case, a colour, a
// default duration in grid steps and the kind of resource its courses are
// built around. "Aucun", "Cours", "TD", "TP" and "Option" are the default
// typologies, made through the typology service after a load from own
// files. Stored in 27 bytes; bases older than 6.0.99 in 28 bytes and older
// than 4.0.99 in 20 bytes (no duration nor structure), both with 15-character
// names cut to 13 and new IDENTs.
//
// The routines without a base work on the current base and keep the
// table's cursor unless they say they move it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

enum TypeStructureTypologie : uint8_t { ST_Aucune = 0, ST_Classe = 1, ST_Td = 2, ST_Option = 3 };

struct TypeTypologieCoursMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Couleur;
  Type_ChaineCourte13 Nom;
  int32_t Duree;  // grid steps
  uint8_t Structure;  // TypeStructureTypologie
};
static_assert(offsetof(TypeTypologieCoursMemoire, Duree) == 28 && sizeof(TypeTypologieCoursMemoire) == 36);

inline constexpr int32_t kTailleTypologieCoursStockee = 27;
inline constexpr int32_t kTailleTypologieCoursStockeeAvant7 = 28;
inline constexpr int32_t kTailleTypologieCoursStockeeAvant4_0_99 = 20;
inline constexpr uint32_t kCouleurTypologieParDefaut = 0xFF00000F;

class TNetTypologieCours : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetTypologieCours, TNetXiTQ)
  // Index 3: the name, unique ignoring case.
  static constexpr int kIndexNom = 3;
  // Creates one typology; true when it was created.
  using TCreationTypologie = std::function<bool(const std::string& nom, int32_t structure)>;

  TNetTypologieCours(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // CreerTypologiesParDefaut through the typology service.
  void ApresChargement() override;
  // The name is one of the defaults' exactly (case counts).
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // Each default typology whose name (ignoring case) no typology has, in the
  // order "Aucun", "Cours", "TD", "TP", "Option", through creer (none:
  // CreerTypologieCoursParService); a refusal is left as it is. Then no
  // article is current. Without a typology service nothing is created, and
  // the table says so once in the trace.
  void CreerTypologiesParDefaut(const TCreationTypologie& creer = {});
  // The typology of that name cut to 13 (ignoring case), 0 when none; the
  // cursor does not move.
  uint32_t ArticleDeNom(std::string_view nom) const;
  bool LireTypologie(uint32_t typologie, TypeTypologieCoursMemoire& enregistrement) const;
  // One hour in the steps of the base's grid.
  int32_t DureeUneHeure() const;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;

 private:
  bool sansServiceSignale_ = false;
};

// Registers "TYPOLOGIECOURS" in base with the layout of that stored version.
TNetTypologieCours* DeclarerTableTypologieCours(TNetBase* base, const TypeVersion& version);
TNetTypologieCours* TableTypologieCoursDe(TNetBase* base);
TNetTypologieCours* TableTypologieCoursCourante();

// Zero-filled, then colour 0xFF00000F, one hour, ST_Aucune.
void InitialiserTypologie(TypeTypologieCoursMemoire& typologie);
void CreerTypologiesParDefaut();
uint32_t ChercherTypologieParNom(std::string_view nom);
// "Aucun" / "Cours", 0 when absent (also without the table).
uint32_t ArticleTypologieAucun();
uint32_t ArticleTypologieAucun(TNetBase* base);
uint32_t ArticleTypologieCours(TNetBase* base);
// The table is left on "Aucun" / "Cours"; false when there is none.
bool PositionnerTypologieAucun();
bool PositionnerTypologieCours();
// 0 when "Aucun" is absent.
int32_t DureeTypologieAucun();
// ST_Classe for an article that does not exist.
uint8_t GetStructureTypologie(uint32_t typologie);
uint8_t StructureTypologieCours(TNetBase* base, uint32_t typologie);
// Empty for an article that does not exist.
std::string NomTypologie(uint32_t typologie);
// The stored name of an existing typology.
bool LibelleTypologieCours(TNetBase* base, uint32_t typologie, std::string& libelle);
// Empty for ST_Aucune, else "ST_Classe", "ST_Td", "ST_Option".
std::string StructureTypologieEnTexte(uint8_t structure);
// The new structure is ST_Aucune while a subject contribution uses the
// typology.
bool ModificationStructureInterdite(uint32_t typologie, uint8_t structure);
void SauverPositionTypologies();
void RestaurerPositionTypologies();

// Names of 13 characters.
inline std::string TexteDeChaineCourte(const Type_ChaineCourte13& s) { return ChaineCourte13VersChaine(s); }
inline Type_ChaineCourte13 ChaineCourte13DeTexte(std::string_view texte) { return ChaineVersChaineCourte13(texte); }
template <int M>
Type_ChaineCourte13 CopierVersChaineCourte13(const TChaineCourte<M>& source) {
  return CopierChaineCourte13(source);
}
inline bool ChaineCourte13Egales(const Type_ChaineCourte13& a, const Type_ChaineCourte13& b) {
  return ChaineCourte13Egale(a, b);
}

}  // namespace tq
