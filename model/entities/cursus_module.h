// The curricula "CURSUS", the modules "MODULE" and the links between them
// "RELATIONCURSUSMODULE": a curriculum is a course of study that classes
// follow, made of modules (teaching units). Curricula and modules share one
// memory record: a label and a code, each pair unique both ways, and the
// memory-only flag of the current extraction. Stored in 76 bytes (a module
// 77, its last byte unused); older bases: 52 bytes below 6.0.99, a
// curriculum 31 bytes below 4.0.99 (no code), each read with a new IDENT.
// A link is stored in 12 bytes (8 below 6.0.99, Numeros); a link whose
// curriculum or module is missing is deleted by its verifier.
//
// The routines work on the current base; those named for the current
// curriculum or module read the table's current article.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/meta/classes_finalisables.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypeCursusMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte50 Libelle;
  Type_ChaineCourte20 Code;
  uint8_t EstExtrait;  // not stored: in the current extraction
};
static_assert(offsetof(TypeCursusMemoire, Code) == 59 && sizeof(TypeCursusMemoire) == 84);
using TypeModuleMemoire = TypeCursusMemoire;

struct TypeRelationCursusModuleMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Cursus;  // article of "CURSUS"
  uint32_t Module;  // article of "MODULE"
};
static_assert(sizeof(TypeRelationCursusModuleMemoire) == 16);

inline constexpr int32_t kTailleCursusStocke = 76;
inline constexpr int32_t kTailleModuleStocke = 77;
inline constexpr int32_t kTailleCursusStockeAvant7_0_0 = 52;
inline constexpr int32_t kTailleCursusStockeAvant4_0_99 = 31;
inline constexpr int32_t kTailleRelationCursusModuleStockee = 12;
inline constexpr int32_t kTailleRelationCursusModuleStockeeAvant7_0_0 = 8;

// Indexes of curricula and modules.
inline constexpr int kIndexCursusLibelleCode = 3;  // unique
inline constexpr int kIndexCursusCodeLibelle = 4;  // unique
inline constexpr int kIndexCursusExtraitLibelle = 5;
// Indexes of the links.
inline constexpr int kIndexRelationCursusModule = 3;  // (curriculum, module), unique
inline constexpr int kIndexRelationModuleCursus = 4;  // (module, curriculum), unique

class TNetCursus : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetCursus, TNetXiTQ)
  TNetCursus(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  TypeCursusMemoire* Courant() const { return static_cast<TypeCursusMemoire*>(GetXi()); }

 protected:
  // A record read from a file or created by an order is not extracted.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

class TNetModule : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetModule, TNetXiTQ)
  TNetModule(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  TypeModuleMemoire* Courant() const { return static_cast<TypeModuleMemoire*>(GetXi()); }

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

class TNetRelationCursusModule : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationCursusModule, TNetXiTQ)
  TNetRelationCursusModule(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // The curriculum, then the module, must exist; corrected by deletion.
  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
};

class TVerificateurCursusRelationCursusModule : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurCursusRelationCursusModule, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};
class TVerificateurModuleRelationCursusModule : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurModuleRelationCursusModule, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Register the tables in base with the layout of that stored version.
TNetCursus* DeclarerTableCursus(TNetBase* base, const TypeVersion& version);
TNetModule* DeclarerTableModule(TNetBase* base, const TypeVersion& version);
TNetRelationCursusModule* DeclarerTableRelationCursusModule(TNetBase* base, const TypeVersion& version);
TNetCursus* TableCursusDe(TNetBase* base);
TNetModule* TableModulesDe(TNetBase* base);
TNetRelationCursusModule* TableRelationsCursusModuleDe(TNetBase* base);
TNetCursus* TableCursusCourante();
TNetModule* TableModulesCourante();
TNetRelationCursusModule* TableRelationsCursusModuleCourante();

// A new curriculum or module: zero, extracted.
void InitialiserCursus(TypeCursusMemoire& cursus);
void InitialiserModule(TypeModuleMemoire& module);
void InitialiserRelationCursusModule(TypeRelationCursusModuleMemoire& relation);
std::string LibelleCursus(const TypeCursusMemoire& cursus);
std::string CodeCursus(const TypeCursusMemoire& cursus);

void SauverPositionCursus();
void RestaurerPositionCursus();
void SauverPositionModules();
void RestaurerPositionModules();
void SauverPositionRelationsCursusModule();
void RestaurerPositionRelationsCursusModule();

// The link of the pair (index 4) into lien; false and 0 when none.
bool ChercherRelationCursusModule(uint32_t module, uint32_t cursus, uint32_t& lien);
// The lists empty their array, append in index order and answer their length.
int32_t ListerRelationsDeModule(uint32_t module, std::vector<uint32_t>& relations);
int32_t ListerRelationsDeCursus(uint32_t cursus, std::vector<uint32_t>& relations);
int32_t ListerCursusDeModule(uint32_t module, std::vector<uint32_t>& cursus);
int32_t ListerModulesDeCursus(uint32_t cursus, std::vector<uint32_t>& modules);
bool EstModuleDansUnCursus(uint32_t module);

// The links of the current curriculum / module are listed first; each one
// that still exists is then made current and the routine called, until it
// answers true (the answer). The cursors of the links and of the curricula
// / modules are given back.
bool PourChaqueRelationDuCursusCourant(TRoutineXi routine, void* donnees);
bool PourChaqueRelationDuModuleCourant(TRoutineXi routine, void* donnees);
inline bool PourChaqueModuleDuCursus(TRoutineXi routine, void* donnees) {
  return PourChaqueRelationDuCursusCourant(routine, donnees);
}

// A class follows the current curriculum / the curriculum (cursor kept).
bool CursusCourantAUneClasse();
bool CursusAUneClasse(uint32_t cursus);

// In hundredths of an hour: the contributions of the current module; those
// of the modules linked to the current curriculum plus its own.
int32_t DureeApportsModuleCourant();
int32_t DureeApportsCursusCourant();
inline int32_t DureeModuleCourant() { return DureeApportsModuleCourant(); }
inline int32_t DureeCursusCourant() { return DureeApportsCursusCourant(); }

// The other units' names, the curriculum first.
class TRelationCursusModule : public TClasseNonInstanciable {
 public:
  static bool ChercherRelationCursusModule(uint32_t cursus, uint32_t module, uint32_t& lien) {
    return tq::ChercherRelationCursusModule(module, cursus, lien);
  }
};

}  // namespace tq
