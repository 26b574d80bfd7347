// The teacher statuses "STATUTPROFESSEUR": for each status its yearly
// working time and the parts of it that are T1, flat T2 and T3 hours
// (hundredths of an hour), weekly and per-cycle limits and the weeks over
// which it applies; one of them is the default status. Six named statuses
// are asked of the status service when missing after a load. A status
// converts hours into quota units by its ratio, the hours outside T1, T2 and
// T3 over T1. Stored in 72 bytes; bases older than 7.0.0 in 72 bytes
// without IDENT, older than 5.0.3 in 68 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "base/domaines/type_domaine.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeStatutProfesseurMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint8_t Nom[31];  // string[30]
  int32_t QuotiteAnnuelle;
  int32_t T1;
  int32_t T2Forfait;
  int32_t T3;
  uint8_t Defaut;
  int32_t QuotiteHebdomadaire;
  int32_t MaxT1ParSemaine;
  int32_t MaxT1ParCycle;
  TypeDomaine DomaineApplication;
};
static_assert(sizeof(TypeStatutProfesseurMemoire) == 80);

inline constexpr int32_t kTailleStatutProfesseurStocke = 72;
inline constexpr int32_t kTailleStatutProfesseurStockeAvant7_0_0 = 72;
inline constexpr int32_t kTailleStatutProfesseurStockeAvant5_0_2 = 68;
inline constexpr int32_t kQuotiteHebdomadaireParDefaut = 3500;
// The target of the default status: a ratio of 0.4887.
inline constexpr double kCibleRatioStatutParDefaut = 4887.0;

class TNetStatutProfesseur : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetStatutProfesseur, TNetXiTQ)
  static constexpr int kIndexNom = 3;
  static constexpr int kIndexDefaut = 4;

  TNetStatutProfesseur(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // CreerStatutsParDefaut.
  void ApresChargement() override;
  // The name is one of the six default names exactly.
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // Each missing default status is asked of the status service; then, with
  // no default status, the one nearest the ratio 0.4887 becomes it. Without
  // the service nothing is made (noted once in the journal).
  void CreerStatutsParDefaut();
  // The status of that name (ignoring case), 0 when none; no cursor moves.
  uint32_t ChercherStatutParNom(const std::string& nom) const;
  // The status whose ratio times 10,000 is nearest to cible, the first of
  // equals; 0 when there is none. The status exclu is left out.
  uint32_t ChercherStatutProfesseur(double cible, uint32_t exclu = 0) const;
  // Makes current the first status whose default flag is set; false when none.
  bool ChercherStatutParDefaut();
  // That status, 0 when none; the cursor is kept.
  uint32_t GetStatutParDefaut();
  // Through the status service: the current default loses its flag and
  // statut gets it; nothing without a status. The cursor is kept.
  void DefinirStatutParDefaut(uint32_t statut);
  void DefinirStatutParDefautSelonRatio(double cible) { DefinirStatutParDefaut(ChercherStatutProfesseur(cible)); }
  // Calls routine(argument) with each status current in storage order until
  // it answers true (the next is found first); the cursor is kept.
  bool PourChaqueStatut(TRoutineXi routine, void* argument);

  // The record of a status; false (a zero record) when it does not exist.
  bool LireStatut(uint32_t statut, TypeStatutProfesseurMemoire& enregistrement) const;
  // For a given status, 0 when it does not exist.
  int32_t GetHeuresHorsT1T3Statut(uint32_t statut) const;
  double GetRatioStatutDe(uint32_t statut) const;
  // The hours times the status's ratio, to the nearest integer (halves to
  // even); 0 when the status does not exist.
  int32_t GetQuotiteStatut(uint32_t statut, int32_t heures) const;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;

 private:
  bool serviceAbsentNote_ = false;
};

// Registers "STATUTPROFESSEUR" in base with the layout of that stored version.
TNetStatutProfesseur* DeclarerTableStatutProfesseur(TNetBase* base, const TypeVersion& version);
TNetStatutProfesseur* TableStatutProfesseurCourante();
TNetStatutProfesseur* StatutsDeBase(TNetBase* base);

// Zero but for the weekly time 3500 and the weeks 1 to 41.
void ViderEnregistrementStatut(TypeStatutProfesseurMemoire& statut);
inline void InitialiserEnregistrementStatut(TypeStatutProfesseurMemoire& statut) { ViderEnregistrementStatut(statut); }
std::string NomStatut(const TypeStatutProfesseurMemoire& statut);
void SetNomStatut(TypeStatutProfesseurMemoire& statut, const std::string& nom);
// The weeks 1 to 41.
TypeDomaine DomaineApplicationParDefaut();
// Yearly time minus T1, T3 and flat T2.
int32_t HeuresHorsT1T3(const TypeStatutProfesseurMemoire& statut);
// HeuresHorsT1T3 over T1; 0 when T1 is not positive.
double RatioStatut(const TypeStatutProfesseurMemoire& statut);
// The hours times the ratio to the nearest integer, halves to even.
int32_t ConvertirParRatio(const TypeStatutProfesseurMemoire& statut, int32_t heures);

// The six default statuses: name, yearly time, T1, T3.
struct TStatutParDefaut {
  const char* Nom;
  int32_t QuotiteAnnuelle;
  int32_t T1;
  int32_t T3;
};
inline constexpr int kNombreStatutsParDefaut = 6;
extern const TStatutParDefaut kStatutsParDefaut[kNombreStatutsParDefaut];

// On the current base; the "current status" is the table's current article.
void CreerStatutsParDefaut();
uint32_t ChercherStatutParNom(const std::string& nom);
bool PourChaqueStatut(TRoutineXi routine, void* argument);
uint32_t ChercherStatutProfesseur(double cible);
bool ChercherStatutParDefaut();
uint32_t GetStatutParDefaut();
void DefinirStatutParDefaut(uint32_t statut);
void DefinirStatutParDefautSelonRatio(double cible);
int32_t GetHeuresHorsT1T3();
int32_t GetHeuresHorsT1T3Statut(uint32_t statut);
double GetRatioStatut();
int32_t ConvertirParRatioStatut(int32_t heures);
int32_t GetQuotiteStatut(uint32_t statut, int32_t heures);
void SauverPositionStatuts();
void RestaurerPositionStatuts();

// What a new teacher takes of the statuses of base (the resources table):
// the status nearest a ratio given times 10,000, the default status (0 when
// none), and the quotas of a status in hundredths of an hour (false, all 0,
// when it does not exist).
struct TQuotitesStatut {
  int32_t Service = 0;
  int32_t T1 = 0;
  int32_t T2 = 0;
  int32_t T1MaxHebdo = 0;
  int32_t T1MaxCycle = 0;
};
uint32_t ArticleStatutSelonRatio(TNetBase* base, int32_t ratio);
uint32_t ArticleStatutParDefaut(TNetBase* base);
bool LireQuotitesStatut(TNetBase* base, uint32_t statut, TQuotitesStatut& quotites);

}  // namespace tq
