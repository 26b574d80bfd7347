// The subject contributions "APPORTMATIERE": how much teaching of a subject,
// in one course typology, a curriculum (genre 0) or a module (genre 2)
// brings, in hundredths of an hour; (subject, typology) is unique within an
// element. Class contributions (genre 1) are no longer accepted: read with
// no element, then deleted by the genre check. Stored in 21 bytes; bases
// older than 7.0.0 in 20 bytes and older than 5.0.0 in 16 bytes (no
// typology: "Cours"), both with Numeros and no IDENT.
//
// The period links "RELATIONAPPORTPERIODE" (personalisations of a
// curriculum): a class, TD group or option follows a contribution in a
// calendar's period, and a TD group or option may be ticked as taking it.
// One link per resource and contribution. Stored in 21 bytes; older than
// 7.0.0 in 20 bytes with Numeros and no IDENT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/serialisation/objet_serialisable.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

enum TypeGenreApport : uint8_t { ApportCursus = 0, ApportClasse = 1, ApportModule = 2 };

struct TypeApportMatiereMemoire {
  int32_t Numero;
  uint32_t Ident;
  int32_t Apport;       // hundredths of an hour
  uint32_t Matiere;     // "MATIERE"
  uint8_t Genre;        // TypeGenreApport; any byte as stored
  uint32_t Element;     // "CURSUS", "MODULE" ("RESSOURCE" for genre 1)
  uint32_t Typologie;   // "TYPOLOGIECOURS", 0 for none
};
static_assert(sizeof(TypeApportMatiereMemoire) == 28);

struct TypeRelationApportPeriodeMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Ressource;   // "RESSOURCE"
  uint32_t Apport;      // "APPORTMATIERE"
  uint32_t Calendrier;  // "CALENDRIER", 0 for none
  uint32_t Periode;     // 0 to 4; 0 without calendar
  uint8_t Coche;
};
static_assert(sizeof(TypeRelationApportPeriodeMemoire) == 28);

inline constexpr int32_t kTailleApportMatiereStocke = 21;
inline constexpr int32_t kTailleApportMatiereStockeAvant7_0_0 = 20;
inline constexpr int32_t kTailleApportMatiereStockeAvant4_0_99 = 16;
inline constexpr int32_t kTailleRelationApportPeriodeStockee = 21;
inline constexpr int32_t kTailleRelationApportPeriodeStockeeAvant7_0_0 = 20;

class TNetApportMatiere : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetApportMatiere, TNetXiTQ)
  // Index 3 (genre, element, subject, typology), unique; 4 the subject.
  static constexpr int kIndexElement = 3;
  static constexpr int kIndexMatiere = 4;

  TNetApportMatiere(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // Subject, typology, genre, element; each deletes through the
  // contribution service.
  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

 protected:
  // The element, in the table of its genre; below 5.0.0 the typology "Cours".
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

class TNetRelationApportPeriode : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationApportPeriode, TNetXiTQ)
  // Index 3 (resource, contribution), unique; 4 the contribution; 5 the
  // calendar.
  static constexpr int kIndexRessourceApport = 3;
  static constexpr int kIndexApport = 4;
  static constexpr int kIndexCalendrier = 5;

  TNetRelationApportPeriode(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // Resource, contribution (both delete), calendar (cleared), tick
  // (cleared), through the curriculum-personalisation service.
  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

 protected:
  // The period only with a calendar; written 0 without one.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

// An element of a contribution genre, exchanged with the contribution
// services: written as the element's IDENT then the genre (cardinals), in the
// current base's table of the genre. An IDENT unknown there reads as no
// element; a genre other than 0 to 2 raises EFluxEndommage.
class TNumeroEtGenreApport : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TNumeroEtGenreApport, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;

  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

  // Checks that Numero is an article of the current base's table of the
  // genre, with the checked conversions' options (kRefuserArticleParDefaut,
  // kAccepterNul): raises EResultat carrying TResultatBaseArticleInexistant
  // or TResultatBaseArticleParDefaut, as the services' check of an article
  // does.
  void VerifierArticle(uint32_t options) const;

  uint32_t Numero = 0;
  uint8_t Genre = ApportCursus;
};

// Register the tables in base with the layout of that stored version.
TNetApportMatiere* DeclarerTableApportMatiere(TNetBase* base, const TypeVersion& version);
TNetRelationApportPeriode* DeclarerTableRelationApportPeriode(TNetBase* base, const TypeVersion& version);
TNetApportMatiere* TableApportMatiereCourante();
TNetRelationApportPeriode* TableRelationApportPeriodeCourante();
// The table that holds the elements of a contribution genre ("CURSUS",
// "RESSOURCE", "MODULE"); none for another genre.
const char* NomTableElementApport(uint8_t genre);

void InitialiserApportMatiere(TypeApportMatiereMemoire& apport);
void SauverPositionApportsMatiere();
void RestaurerPositionApportsMatiere();

// On the current base. Each list empties its array, appends the articles in
// index order and answers their number; no cursor moves.
int32_t ListerApportsMatiere(uint32_t element, uint8_t genre, std::vector<uint32_t>& apports);
int32_t ListerApportsDeMatiere(uint32_t matiere, std::vector<uint32_t>& apports);
int32_t ListerApportsDeTypologie(uint32_t typologie, std::vector<uint32_t>& apports);
// The contribution of the subject to the element, of the smallest typology;
// 0 when none.
uint32_t ChercherApportMatiere(uint32_t matiere, uint32_t element, uint8_t genre);
// Calls routine(argument) with each contribution of the element current,
// in index order, until it answers true; whether one did. The routine may
// change the current contribution; the positions of the curricula, the
// resources and the contributions are kept.
using TRoutineApportMatiere = bool (*)(void* argument);
bool PourChaqueApportMatiere(uint32_t element, uint8_t genre, TRoutineApportMatiere routine, void* argument);

int32_t ListerRelationsApportPeriodeDeRessource(uint32_t ressource, std::vector<uint32_t>& relations);
int32_t ListerRelationsApportPeriodeDApport(uint32_t apport, std::vector<uint32_t>& relations);
int32_t ListerRelationsApportPeriodeDeCalendrier(uint32_t calendrier, std::vector<uint32_t>& relations);
uint32_t ChercherRelationApportPeriode(uint32_t ressource, uint32_t apport);
// Other units' name.
inline uint32_t ChercherPersonnalisationCursus(uint32_t ressource, uint32_t apport) {
  return ChercherRelationApportPeriode(ressource, apport);
}

}  // namespace tq
