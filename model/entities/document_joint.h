// The documents attached to teachers "DOJ" and their links to programme
// contents "RDJ", both kept from layout 7.0.0.0 on (no older layout). A
// document names its teacher (a resource), its file (kind 1 of the
// attached-file store) and the path the file had on the client machine; a
// link joins one document to one programme content, at most once. A link
// whose content or document is missing is reported by its verifiers and
// deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/meta/classes_finalisables.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeDocumentJointMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Professeur;      // article of "RESSOURCE"
  uint32_t FichierExterne;  // article of "FICHIEREXTERNE"
  Type_ChaineCourte255 CheminOriginalSurClient;
};
static_assert(offsetof(TypeDocumentJointMemoire, CheminOriginalSurClient) == 16);
static_assert(sizeof(TypeDocumentJointMemoire) == 272);

struct TypeRelationDocumentJointMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t ProgrammeContenu;  // article of "CTN"
  uint32_t DocumentJoint;     // article of "DOJ"
};
static_assert(sizeof(TypeRelationDocumentJointMemoire) == 16);

inline constexpr int32_t kTailleDocumentJointStocke = 268;
inline constexpr int32_t kTailleRelationDocumentJointStockee = 12;

class TNetDocumentJoint : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetDocumentJoint, TNetXiTQ)
  // Index 3 the teacher.
  static constexpr int kIndexProfesseur = 3;

  TNetDocumentJoint(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The path of a teacher's document under the documents' folder: the
  // teacher's IDENT in decimal, "\" and the name. A name that is empty or
  // holds "/", "\", "..", ":" or NUL, and a teacher that is not an article,
  // raise EResultat.
  void CheminRelatifRessource(uint32_t professeur, const std::string& nomFichier, std::string& chemin) const;
  // Empty the list, then the teacher's documents in index 3 order.
  void GetDocumentsProfesseur(uint32_t professeur, std::vector<uint32_t>& documents) const;
  bool LireDocument(uint32_t article, TypeDocumentJointMemoire& enregistrement) const;
};

class TNetRelationDocumentJoint : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationDocumentJoint, TNetXiTQ)
  // Index 3 (document, content), unique; 4 the content; 5 the document.
  static constexpr int kIndexDocumentContenu = 3;
  static constexpr int kIndexContenu = 4;
  static constexpr int kIndexDocument = 5;

  TNetRelationDocumentJoint(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // Empty the list, then the contents the document is linked to (index 5
  // order) / the documents linked to the content (index 4 order).
  void GetContenusDocument(uint32_t document, std::vector<uint32_t>& contenus) const;
  void GetDocumentsContenu(uint32_t contenu, std::vector<uint32_t>& documents) const;
  // The link of the pair, 0 when none; enregistrement receives it (zeros
  // when none).
  uint32_t ChercherRelation(uint32_t contenu, uint32_t document, TypeRelationDocumentJointMemoire& enregistrement) const;
};

// Register the two tables (one layout whatever the version).
TNetDocumentJoint* DeclarerTableDocumentJoint(TNetBase* base, const TypeVersion& version);
TNetRelationDocumentJoint* DeclarerTableRelationDocumentJoint(TNetBase* base, const TypeVersion& version);
TNetDocumentJoint* TableDocumentsJointsDe(TNetBase* base);
TNetRelationDocumentJoint* TableRelationsDocumentsJointsDe(TNetBase* base);
TNetDocumentJoint* TableDocumentsJointsCourante();
TNetRelationDocumentJoint* TableRelationsDocumentsJointsCourante();

// Zero-filled.
void ViderEnregistrementDocumentJoint(TypeDocumentJointMemoire& enregistrement);
void ViderEnregistrementRelationDocumentJoint(TypeRelationDocumentJointMemoire& enregistrement);
inline void InitialiserEnregistrementDocumentJoint(TypeDocumentJointMemoire& e) { ViderEnregistrementDocumentJoint(e); }
inline void InitialiserRelationDocumentJoint(TypeRelationDocumentJointMemoire& e) {
  ViderEnregistrementRelationDocumentJoint(e);
}

// On the current base; no cursor moves; empty lists without the tables.
void ListerProgrammesContenusDocumentJoint(uint32_t document, std::vector<uint32_t>& contenus);
void ListerDocumentsJointsProgrammeContenu(uint32_t contenu, std::vector<uint32_t>& documents);
uint32_t ChercherRelationDocumentJoint(uint32_t contenu, uint32_t document, TypeRelationDocumentJointMemoire& relation);

class TDocumentJoint : public TClasseNonInstanciable {
 public:
  static void ListerDocumentsDeProfesseur(uint32_t professeur, std::vector<uint32_t>& documents);
};

}  // namespace tq
