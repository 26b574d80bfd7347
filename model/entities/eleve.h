// The students "ELEVE": identity, civil status, addresses, telephones,
// birth data, curriculum text, admission modality, publication and SMS
// flags, a scrambled password and the user who owns the record. Their
// classes, TD groups and options are the student memberships
// (RelationRessourceEleve). Stored in 577 bytes; older bases in 573, 551,
// 536 (two layouts), 456, 448 and 184 bytes, whose references are Numeros
// below 6.0.99, whose password is a 13-byte field scrambled again on
// reading and whose owner is a login name.
//
// The password stays the 16 scrambled bytes the server gave: it is never
// traced, exported (the SQL row leaves it out) nor answered in clear.
//
// A civility missing on reading becomes the default civility; the other
// references become none, without error. EstExtrait and EstCharge are not
// stored: a read or a creation order gives (false, true), a modification
// order keeps them.
//
// The routines work on the current base and keep the table's cursor unless
// they say otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/meta/classes_finalisables.h"
#include "net/cryptage/cryptage.h"
#include "replica/base/net_xi_tq.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

// Not packed: its numbers stay aligned, so that they may be read through
// references.
struct TypeEleveMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte80 Identifiant;
  uint8_t Reserve1[3];
  uint32_t Civilite;  // CIVILITE, never 0 after reading while a default exists
  Type_ChaineCourte25 Nom;
  Type_ChaineCourte25 NomJF;
  Type_ChaineCourte25 Prenom;
  Type_ChaineCourte60 Adresse1;
  Type_ChaineCourte60 Adresse2;
  Type_ChaineCourte5 CodePostal;
  uint8_t Reserve2[2];
  uint32_t Lieu;  // LIEU, the town of residence; 0 for none
  Type_ChaineCourte20 TelephoneFixe;
  Type_ChaineCourte20 TelephonePortableIndicatif;
  Type_ChaineCourte20 TelephonePortableNumero;
  Type_ChaineCourte16 NumeroNational;
  uint8_t Reserve3[4];
  double NaissanceDate;
  uint32_t NaissanceLieu;  // LIEU
  uint32_t NaissancePays;  // PAYS
  uint8_t NaissanceSexe;   // 1: feminine
  uint8_t Redoublant;
  Type_ChaineCourte60 Cursus;
  uint8_t Reserve4[1];
  uint32_t ModaliteAdmission;  // MODALITEADMISSION
  Type_ChaineCourte60 Email;
  uint8_t EstExtrait;  // not stored: in the current extraction
  uint8_t EstPublie;
  uint8_t EstCharge;  // not stored: set on every article read or created
  TypeMotDePasseCrypte MotDePasse;  // opaque
  TypeReferenceUtilisateur Proprietaire;
  uint8_t AvecReceptionSMS;
  uint8_t Reserve5[3];
};
static_assert(offsetof(TypeEleveMemoire, Civilite) == 92);
static_assert(offsetof(TypeEleveMemoire, Lieu) == 304);
static_assert(offsetof(TypeEleveMemoire, NaissanceDate) == 392);
static_assert(offsetof(TypeEleveMemoire, ModaliteAdmission) == 472);
static_assert(offsetof(TypeEleveMemoire, EstExtrait) == 537);
static_assert(offsetof(TypeEleveMemoire, MotDePasse) == 540);
static_assert(offsetof(TypeEleveMemoire, Proprietaire) == 556);
static_assert(sizeof(TypeEleveMemoire) == 600);

inline constexpr int32_t kTailleEleveStockee = 577;
inline constexpr int32_t kTailleEleveStockeeAvant7_0_5 = 573;
inline constexpr int32_t kTailleEleveStockeeAvant7_0_2 = 551;
inline constexpr int32_t kTailleEleveStockeeAvant7_0_0 = 536;
inline constexpr int32_t kTailleEleveStockeeAvant5_0_9 = 536;
inline constexpr int32_t kTailleEleveStockeeAvant4_0_9 = 456;
inline constexpr int32_t kTailleEleveStockeeAvant4_0_5 = 448;
inline constexpr int32_t kTailleEleveStockeeAvant4_0_0 = 184;

inline constexpr int kIndexEleveIdent = 1;
inline constexpr int kIndexEleveNumero = 2;
inline constexpr int kIndexEleveNomPrenomDate = 3;  // unique
inline constexpr int kIndexEleveChargeExtraitNomPrenom = 4;
inline constexpr int kIndexEleveNumeroNational = 5;
inline constexpr int kIndexEleveIdentifiant = 6;
inline constexpr int kIndexEleveNomDate = 7;
inline constexpr int kIndexEleveNomPrenom = 8;
inline constexpr int kIndexEleveNaissance = 9;  // birth place, birth country
inline constexpr int kIndexEleveLieu = 10;
inline constexpr int kIndexEleveModaliteAdmission = 11;

class TNetEleve : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetEleve, TNetXiTQ)
  TNetEleve(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  TypeEleveMemoire* Courant() const { return static_cast<TypeEleveMemoire*>(GetXi()); }
  const TypeEleveMemoire* Adresse(uint32_t eleve) const;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

TNetEleve* DeclarerTableEleve(TNetBase* base, const TypeVersion& version);
TNetEleve* TableElevesDe(TNetBase* base);
TNetEleve* TableElevesCourante();

// A new student: zero; the default civility; extracted, loaded and
// published; owned by the current user; no birth place nor country; the
// configuration's default SMS prefix; no SMS.
void InitialiserEleveParDefaut(TypeEleveMemoire& eleve);
inline void InitialiserEnregistrementEleve(TypeEleveMemoire& eleve) { InitialiserEleveParDefaut(eleve); }
void SauverPositionEleves();
void RestaurerPositionEleves();

// Exact search on index 3: the student current when found; otherwise false
// and the former current student loaded again.
bool ChercherEleveParNomPrenomEtDate(const Type_ChaineCourte25& nom, const Type_ChaineCourte25& prenom, double date);
inline bool ChercherEleveParNomPrenomDate(const Type_ChaineCourte25& nom, const Type_ChaineCourte25& prenom,
                                          double date) {
  return ChercherEleveParNomPrenomEtDate(nom, prenom, date);
}

// The lists empty the array first and return its length.
int32_t ListerTousLesEleves(std::vector<uint32_t>& eleves);  // IDENT order
int32_t ListerElevesDeCivilite(uint32_t civilite, std::vector<uint32_t>& eleves);
inline int32_t ListerElevesDeLaCivilite(uint32_t civilite, std::vector<uint32_t>& eleves) {
  return ListerElevesDeCivilite(civilite, eleves);
}
int32_t ListerElevesDeLieuDeNaissance(uint32_t lieu, std::vector<uint32_t>& eleves);
inline int32_t ListerElevesNesALieu(uint32_t lieu, std::vector<uint32_t>& eleves) {
  return ListerElevesDeLieuDeNaissance(lieu, eleves);
}
// Only the students born in that country without a birth place.
int32_t ListerElevesDePaysDeNaissanceSansLieu(uint32_t pays, std::vector<uint32_t>& eleves);
inline int32_t ListerElevesDuPays(uint32_t pays, std::vector<uint32_t>& eleves) {
  return ListerElevesDePaysDeNaissanceSansLieu(pays, eleves);
}
int32_t ListerElevesDeLieu(uint32_t lieu, std::vector<uint32_t>& eleves);
inline int32_t ListerElevesDeVille(uint32_t lieu, std::vector<uint32_t>& eleves) {
  return ListerElevesDeLieu(lieu, eleves);
}
int32_t ListerElevesDeModaliteAdmission(uint32_t modalite, std::vector<uint32_t>& eleves);
// The students of the resource's memberships under its own genre.
int32_t ListerElevesDeRessource(uint32_t ressource, std::vector<uint32_t>& eleves);

// 0: every student; 1: the loaded ones; 2: the loaded and extracted ones;
// another kind: 0. From positions in index 4; no cursor moves.
uint32_t NombreEleves(int genre);
inline uint32_t CompterEleves() { return NombreEleves(0); }

// Each student made current in the order of the index until the routine
// answers true; that answer. The cursor is kept.
using TRoutineEleve = std::function<bool()>;
bool PourChaqueEleve(int index, const TRoutineEleve& routine);

// The current student's extraction flag, rewritten in place (no event, no
// transaction, nothing sent); nothing for a default article.
void SetEleveCourantExtrait(bool valeur);
inline void ExtraireEleveCourant(bool valeur) { SetEleveCourantExtrait(valeur); }

// The texts of the current student.
std::string GetTexteSexeEleveCourant(bool formeLongue);
inline std::string TexteSexeEleveCourant(bool formeLongue) { return GetTexteSexeEleveCourant(formeLongue); }
std::string GetLieuEleveCourant();
std::string GetLieuDeNaissanceEleveCourant();
std::string GetNationaliteEleveCourant();
std::string GetLibelleModaliteAdmissionEleveCourant();

}  // namespace tq
