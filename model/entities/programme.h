// The programmes "PRO", their contents "CTN" and the links of programmes to
// further resources "RELATIONPROGRAMMERESSOURCE", all kept from layout
// 7.0.0.0 on (no older layout, no default articles). A programme belongs to
// one resource and may concern a subject; its contents are its ordered
// sessions, each with a position from 1. A link whose programme or resource
// is missing is reported by its verifiers and deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeProgrammeMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte40 Nom;
  uint32_t Ressource;  // article of "RESSOURCE", the owner
  uint32_t Matiere;    // article of "MATIERE", 0 for none
  uint8_t EstDeploye;
};
static_assert(offsetof(TypeProgrammeMemoire, Ressource) == 52);
static_assert(sizeof(TypeProgrammeMemoire) == 64);

struct TypeProgrammeContenuMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Programme;  // article of "PRO"
  Type_ChaineCourte20 Nom;
  Type_ChaineCourte80 Description;
  int32_t NbSeance;
  int32_t NoOrdre;  // from 1
};
static_assert(offsetof(TypeProgrammeContenuMemoire, Description) == 33);
static_assert(offsetof(TypeProgrammeContenuMemoire, NbSeance) == 116);
static_assert(sizeof(TypeProgrammeContenuMemoire) == 124);

struct TypeRelationProgrammeRessourceMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Programme;  // article of "PRO"
  uint32_t Ressource;  // article of "RESSOURCE"
};
static_assert(sizeof(TypeRelationProgrammeRessourceMemoire) == 16);

inline constexpr int32_t kTailleProgrammeStocke = 60;
inline constexpr int32_t kTailleProgrammeContenuStocke = 120;
inline constexpr int32_t kTailleRelationProgrammeRessourceStockee = 12;

class TNetProgramme : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetProgramme, TNetXiTQ)
  // Index 3 (resource, name), unique; 4 the subject; 5 the resource.
  static constexpr int kIndexRessourceNom = 3;
  static constexpr int kIndexMatiere = 4;
  static constexpr int kIndexRessource = 5;

  TNetProgramme(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // Each empties the list and answers the number of articles put in it. The
  // programme's contents by name (index 3 of the contents) / on index 3 or
  // 4 of the contents; the programmes of a resource (index 5) / of a
  // subject (index 4).
  int32_t GetContenusProgramme(uint32_t programme, std::vector<uint32_t>& contenus) const;
  int32_t GetContenusProgrammeSelonIndex(uint32_t programme, std::vector<uint32_t>& contenus, int index) const;
  int32_t GetProgrammesRessource(uint32_t ressource, std::vector<uint32_t>& programmes) const;
  int32_t GetProgrammesMatiere(uint32_t matiere, std::vector<uint32_t>& programmes) const;
  bool LireProgramme(uint32_t article, TypeProgrammeMemoire& enregistrement) const;
};

class TNetProgrammeContenu : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetProgrammeContenu, TNetXiTQ)
  // Index 3 (programme, name), unique; 4 (programme, position).
  static constexpr int kIndexProgrammeNom = 3;
  static constexpr int kIndexProgrammeNoOrdre = 4;

  TNetProgrammeContenu(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The content of the programme at that position, 0 when none.
  uint32_t ChercherContenuParNoOrdre(uint32_t programme, int32_t position) const;
  // The programme's contents whose position is below limite (every one
  // for 0), in increasing article order, each made current in turn before
  // routine(donnees); stops at the first true answer, which it returns. The
  // table's position is kept.
  bool PourChaqueContenuProgramme(uint32_t programme, int32_t limite, TRoutineXi routine, void* donnees);
  // 1 + the largest position among the programme's contents; 1 without.
  int32_t GetProchainNoOrdre(uint32_t programme);
  // Each content of the programme above the position moves one place down
  // through the content service.
  void DecalerNoOrdreContenus(uint32_t programme, int32_t position);
  // Empty the list, then the documents linked to the content (its links'
  // index on the content).
  void GetDocumentsContenu(uint32_t contenu, std::vector<uint32_t>& documents) const;
  // 0 when the content does not exist; no cursor moves.
  uint32_t GetProgrammeContenu(uint32_t contenu) const;
  int32_t GetNoOrdreContenu(uint32_t contenu) const;
  int32_t GetNoOrdreContenuCourant() const;
  bool LireContenu(uint32_t article, TypeProgrammeContenuMemoire& enregistrement) const;
};

class TNetRelationProgrammeRessource : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationProgrammeRessource, TNetXiTQ)
  // Index 3 (programme, resource) and 4 (resource, programme), unique.
  static constexpr int kIndexProgrammeRessource = 3;
  static constexpr int kIndexRessourceProgramme = 4;

  TNetRelationProgrammeRessource(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The programmes linked to the resource (index 4 order) when its genre
  // is Professeur and professeur is set, or another genre and professeur is
  // not (a resource that does not exist counts as a teacher); none
  // otherwise. The count.
  int32_t GetProgrammesLiesRessource(uint32_t ressource, bool professeur, std::vector<uint32_t>& programmes) const;
  // The link articles of the programme, index 3 order; the count.
  int32_t GetRelationsProgramme(uint32_t programme, std::vector<uint32_t>& relations) const;
};

// Register the three tables (one layout whatever the version).
TNetProgramme* DeclarerTableProgramme(TNetBase* base, const TypeVersion& version);
TNetProgrammeContenu* DeclarerTableProgrammeContenu(TNetBase* base, const TypeVersion& version);
TNetRelationProgrammeRessource* DeclarerTableRelationProgrammeRessource(TNetBase* base, const TypeVersion& version);
TNetProgramme* TableProgrammesDe(TNetBase* base);
TNetProgrammeContenu* TableProgrammesContenusDe(TNetBase* base);
TNetRelationProgrammeRessource* TableRelationsProgrammeRessourceDe(TNetBase* base);
TNetProgramme* TableProgrammesCourante();
TNetProgrammeContenu* TableProgrammesContenusCourante();
TNetRelationProgrammeRessource* TableRelationsProgrammeRessourceCourante();

// Zero-filled.
void ViderEnregistrementProgramme(TypeProgrammeMemoire& enregistrement);
void ViderEnregistrementContenu(TypeProgrammeContenuMemoire& enregistrement);
void ViderEnregistrementRelationProgrammeRessource(TypeRelationProgrammeRessourceMemoire& enregistrement);

// The same operations on the current base, under the names the services
// use; empty answers without the tables.
int32_t ListerContenusDeProgramme(uint32_t programme, std::vector<uint32_t>& contenus);
int32_t ProchainNoOrdreProgrammeContenu(uint32_t programme);
void DecalerNoOrdresProgrammeContenus(uint32_t programme, int32_t position);
uint32_t ChercherProgrammeContenuParNoOrdre(int32_t position, uint32_t programme);
// The programmes linked to a resource that is not a teacher / to a teacher.
int32_t ListerProgrammesDeRessource(uint32_t ressource, std::vector<uint32_t>& programmes);
int32_t ListerProgrammesDeProfesseur(uint32_t professeur, std::vector<uint32_t>& programmes);

}  // namespace tq
