// The SMS templates "SMSTYPE" and the SMS sent "SMS", both kept in the base
// file from layout 7.0.0.0 on (no older layout). A template is a text of at
// most 160 characters with mail-merge tags, by recipient kind (0 teachers,
// 1 students) and category; an SMS sent keeps the gateway's identifier
// (unique ignoring case), its recipient in the table of its kind, its
// template, telephone, the gateway's status and error, its cost and text.
// An SMS of another recipient kind is read with no recipient and an error,
// and is written with recipient 0.
//
// After a load, a templates table with no article asks the SMS template
// service for an example template.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/temps/date_heure.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeSMSTypeMemoire {
  int32_t Numero;
  uint32_t Ident;
  int32_t Destinataire;  // 0 resources, 1 students
  int32_t Categorie;
  Type_ChaineCourte20 Libelle;
  Type_ChaineCourte160 Texte;
  uint8_t EstDefaut;
};
static_assert(offsetof(TypeSMSTypeMemoire, Texte) == 37);
static_assert(sizeof(TypeSMSTypeMemoire) == 200);

// The status code of an SMS not yet answered by the gateway.
inline constexpr int32_t kCodeStatutSMSNouveau = -1;

struct TypeSMSMemoire {
  int32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte15 PNSMID;  // the gateway's identifier
  TDateTime DateEnvoi;
  int32_t GenreDestinataire;  // 0 a resource, 1 a student
  uint32_t Destinataire;      // article of the table of its kind, 0 for none
  Type_ChaineCourte160 Texte;
  uint32_t SMSType;  // article of "SMSTYPE", 0 for none
  Type_ChaineCourte20 Telephone;
  int32_t CodeStatut;
  Type_ChaineCourte100 Erreur;
  double Cout;
};
static_assert(offsetof(TypeSMSMemoire, DateEnvoi) == 24);
static_assert(offsetof(TypeSMSMemoire, SMSType) == 204);
static_assert(offsetof(TypeSMSMemoire, Cout) == 344);
static_assert(sizeof(TypeSMSMemoire) == 352);

inline constexpr int32_t kTailleSMSTypeStocke = 195;
inline constexpr int32_t kTailleSMSStocke = 335;

inline int64_t TailleEnregistrementSMSType(int64_t nombre) { return nombre * int64_t{sizeof(TypeSMSTypeMemoire)}; }
inline int64_t TailleEnregistrementSMS(int64_t nombre) { return nombre * int64_t{sizeof(TypeSMSMemoire)}; }

class TNetSMSType : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetSMSType, TNetXiTQ)
  // Index 3 (recipient kind, category, label ignoring case), unique.
  static constexpr int kIndexDestinataireCategorieLibelle = 3;

  TNetSMSType(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // CreerSMSTypeExemple.
  void ApresChargement() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // With no template, the example one is asked of the SMS template service.
  void CreerSMSTypeExemple();
  // The example: recipient kind 0, category 0, the translated label cut to
  // 20; the text «tag» CR LF and the translated example text, cut to 160.
  static TypeSMSTypeMemoire SMSTypeExemple();
};

class TNetSMS : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetSMS, TNetXiTQ)
  // Index 3 the gateway's identifier ignoring case, unique; index 4
  // (recipient kind, recipient).
  static constexpr int kIndexPNSMID = 3;
  static constexpr int kIndexDestinataire = 4;

  TNetSMS(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;
  // The table of a recipient kind's articles ("RESSOURCE", "ELEVE"); none
  // for another kind.
  TNetXi* TableDestinataires(int32_t genre) const;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

// Registers the two tables in the base file (one layout whatever the version).
TNetSMSType* DeclarerTableSMSType(TNetBase* base, const TypeVersion& version);
TNetSMS* DeclarerTableSMS(TNetBase* base, const TypeVersion& version);
TNetSMSType* TableSMSTypesDe(TNetBase* base);
TNetSMS* TableSMSDe(TNetBase* base);
TNetSMSType* TableSMSTypesCourante();
TNetSMS* TableSMSCourante();

// Zero-filled; an SMS gets the status code -1.
void InitialiserSMSType(TypeSMSTypeMemoire& enregistrement);
void InitialiserSMS(TypeSMSMemoire& enregistrement);
// On the current base; no cursor moves. The SMS sent from a template / to
// that recipient of that kind, ascending, each once.
void ListerSMSDeSMSType(uint32_t smsType, std::vector<uint32_t>& sms);
void ListerSMSDeDestinataire(int32_t genre, uint32_t destinataire, std::vector<uint32_t>& sms);
inline void ListerSMSDuType(uint32_t smsType, std::vector<uint32_t>& sms) { ListerSMSDeSMSType(smsType, sms); }
inline void ListerSMSDeRessource(int32_t genre, uint32_t destinataire, std::vector<uint32_t>& sms) {
  ListerSMSDeDestinataire(genre, destinataire, sms);
}

}  // namespace tq
