// The partial links table "LIENSPARTIE": two classes, TD groups or options
// that share students across the containment of the resource relations (a
// TD group of one class with one of another class, two options), each link
// mandatory or optional. A link is directed as stored; the helpers look
// both ways where it matters. Layout version 5.0.0.0; stored in 13 bytes,
// 12 below 6.0.99 (Numeros, no IDENT).
//
// A link is internal to an owner (GetProprietaireRessource) when both of
// its resources have that owner, external when their owners differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/entities/ressource.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

#pragma pack(push, 1)
struct TypeLienPartieMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint8_t Obligatoire;
  uint32_t Ressource1;  // articles of "RESSOURCE"
  uint32_t Ressource2;
  uint8_t Reserve;  // the table's records have an even size
};
#pragma pack(pop)
static_assert(sizeof(TypeLienPartieMemoire) == 18);

inline constexpr int32_t kTailleLienPartieStocke = 13;
inline constexpr int32_t kTailleLienPartieStockeAvant7_0_0 = 12;

// (resource 1, resource 2), unique, and (resource 2, resource 1).
inline constexpr int kIndexLiensPartie12 = 3;
inline constexpr int kIndexLiensPartie21 = 4;

class TNetLiensPartie : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetLiensPartie, TNetXiTQ)
  TNetLiensPartie(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  TypeLienPartieMemoire* Courant() const { return static_cast<TypeLienPartieMemoire*>(GetXi()); }
  const TypeLienPartieMemoire* Adresse(uint32_t lien) const;
  // The link (a, b) by index 3 without moving the cursor; 0 when none.
  uint32_t Chercher(uint32_t a, uint32_t b) const;
};

class TVerificateurRessource1DeLiensPartie : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessource1DeLiensPartie, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};
class TVerificateurRessource2DeLiensPartie : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessource2DeLiensPartie, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Registers "LIENSPARTIE" in base with the layout of that stored version.
TNetLiensPartie* DeclarerTableLiensPartie(TNetBase* base, const TypeVersion& version);
TNetLiensPartie* TableLiensPartieDe(TNetBase* base);
TNetLiensPartie* TableLiensPartieCourante();

void InitialiserLienPartie(TypeLienPartieMemoire& lien);
void SauverPositionLiensPartie();
void RestaurerPositionLiensPartie();

// The link (a, b) made current; with restreint, only between classes, TD
// groups or options.
bool ChercherLienPartieDirect(uint32_t a, uint32_t b, bool restreint);
// A link (a, b) or (b, a) between two classes, TD groups or options.
bool ExisteLienPartie(uint32_t a, uint32_t b);
// The same, with the mandatory flag of the link found ((a, b) first; 0
// when none); the links table's cursor is kept.
bool ChercherLienPartieMutuel(uint32_t a, uint32_t b, uint8_t& obligatoire);

// The codes of VerifierLienPartie.
inline constexpr int32_t kLienPartiePossible = 0;
inline constexpr int32_t kLienPartieContexteIncorrect = 1;
inline constexpr int32_t kLienPartieIncompatibiliteAffiliation = 2;
inline constexpr int32_t kLienPartieIncompatibiliteEmploiDuTemps = 3;
inline constexpr int32_t kLienPartieRessourceErronee = 4;
// Whether a link may be created between a and b.
int32_t VerifierLienPartie(uint32_t a, uint32_t b);

// The link (a, b) and a copy of its record; 0 (and a cleared record) when none.
uint32_t ChercherLienPartie(uint32_t a, uint32_t b, bool restreint, TypeLienPartieMemoire& lien);
bool EstLienPartieInterne(uint32_t lien, uint32_t proprietaire);
bool EstLienPartieExterne(uint32_t lien);

// The lists empty the array first and return its length.
int32_t ListerLiensPartie(std::vector<uint32_t>& liens);
// The links (r, x); with externesSeulement, those where x's owner is not r's.
int32_t ListerLiensPartieDeRessource(uint32_t ressource, bool externesSeulement, std::vector<uint32_t>& liens);
int32_t ListerLiensPartieInternes(uint32_t proprietaire, std::vector<uint32_t>& liens);
int32_t ListerLiensPartieExternes(std::vector<uint32_t>& liens);
// The resources x of the links (r, x), of r's owner only / of another owner
// only (neither flag: all).
int32_t ListerRessourcesLieesParLiensPartie(uint32_t ressource, bool memeProprietaire, bool autreProprietaire,
                                            std::vector<uint32_t>& ressources);
// The students of a and of b; true when they share one.
bool OntElevesCommuns(uint32_t a, uint32_t b, std::vector<uint32_t>& elevesA, std::vector<uint32_t>& elevesB);
// For the current resource r: each existing x other than r of the links
// (r, x) passing the owner filters, made current, until the routine answers
// true; both tables' cursors are kept.
bool PourChaqueRessourceLieeParLienPartie(bool memeProprietaire, bool autreProprietaire,
                                          const TRoutineRessource& routine);
inline bool PourChaqueRessourceLieeParLienPartieMethode(bool memeProprietaire, bool autreProprietaire,
                                                        const TRoutineRessource& routine) {
  return PourChaqueRessourceLieeParLienPartie(memeProprietaire, autreProprietaire, routine);
}

}  // namespace tq
