/*
 * Keeps the teacher statuses of a base: maps their stored records to memory, finds a status by
 * name, by ratio or by default flag, and converts hours by a status's ratio. After a load,
 * ApresChargement asks the status service for the missing default statuses, then has one flagged
 * as default if none is. Creations and flag changes go through service routines, which reach the
 * current base, so that base must be the table's own while they run. The member routines work on
 * their own table; most free routines below forward to the current base's table, or to a given
 * base's, and answer 0 or false when there is none.
 */
#include "model/entities/statut_professeur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/core/ressources.h"
#include "base/domaines/domaine_hebdomadaire.h"
#include "base/journal/journal_evenements.h"
#include "base/text/collation.h"
#include "model/base/base_rendue_courante.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

TQ_RESSOURCE(SupStatutProfesseur, RS_ServiceAbsent,
             "Statuts par défaut non créés : service des statuts d'enseignant absent");

// Hours are in hundredths: 143500 is 1435 hours. With no flat T2 the ratios are about 0.4887 for
// the first two, 0.4178 for the third and 0.3534 for the last three. The first two tie, so
// whichever is stored first wins a search by ratio.
const TStatutParDefaut kStatutsParDefaut[kNombreStatutsParDefaut] = {
    {"PEG", 143500, 84000, 18450},           {"PETT", 143500, 84000, 18450},
    {"PEPTP électricité", 143500, 88200, 18450}, {"PEPTP autre", 143500, 92400, 18450},
    {"Formateur EPS", 143500, 92400, 18450}, {"Educateur sportif", 143500, 92400, 18450}};

namespace {

using MemStatutProfesseur = TypeStatutProfesseurMemoire;

constexpr int kIndiceAvant5_0_2 = 1;

// Copied rather than read through a pointer, because the stored offsets, such as 35, are not
// aligned for a 32-bit integer.
int32_t EntierStocke(const uint8_t* s) {
  int32_t v;
  std::memcpy(&v, s, 4);
  return v;
}

TNetStatutProfesseur* StatutsDe(TNetBase* base) {
  return TableEntiteDe<TNetStatutProfesseur>(base);
}

// A signed 4-byte field: its offset in the stored record, then its offset in memory.
TChampStocke Signe(uint16_t stocke, size_t memoire) { return ChampEntierSigne(stocke, 4, Off(memoire)); }

}  // namespace

// Built once, on the first call. The current layout is packed: IDENT takes bytes 0 to 3, the name
// 31 bytes from 4, so the figures start at 35. The older ones have no IDENT and start with the
// name, their figures at 32. The current layout and the one before 7.0.0 are both 72 bytes long,
// so only the version tells them apart. The 68-byte layout lacks five fields, filled with
// constants; its zero weeks are then replaced in ApresLireEnregistrement. The order of the indexes
// must agree with kIndexNom and kIndexDefaut.
const TDescriptionTable& TNetStatutProfesseur::Description() {
  static const TDescriptionTable d{
      .Nom = "STATUTPROFESSEUR",
      .Fichier = ".STP",
      .NomClasse = "TNetStatutProfesseur",
      .TailleMemoire = sizeof(MemStatutProfesseur),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemStatutProfesseur, Nom)), 30)}, .Unique = true},
                {.Cles = {CleOctet(Off(offsetof(MemStatutProfesseur, Defaut)))}}},
      .Courante = {.Taille = kTailleStatutProfesseurStocke,
                   .Champs = {ChampIdent(0), ChampChaine(4, 30, Off(offsetof(MemStatutProfesseur, Nom))),
                              Signe(35, offsetof(MemStatutProfesseur, QuotiteAnnuelle)),
                              Signe(39, offsetof(MemStatutProfesseur, T1)),
                              Signe(43, offsetof(MemStatutProfesseur, T2Forfait)),
                              Signe(47, offsetof(MemStatutProfesseur, T3)),
                              ChampOctets(51, 1, Off(offsetof(MemStatutProfesseur, Defaut))),
                              Signe(52, offsetof(MemStatutProfesseur, QuotiteHebdomadaire)),
                              Signe(56, offsetof(MemStatutProfesseur, MaxT1ParSemaine)),
                              Signe(60, offsetof(MemStatutProfesseur, MaxT1ParCycle)),
                              ChampOctets(64, 8, Off(offsetof(MemStatutProfesseur, DomaineApplication)))}},
      .Anciennes = {{.Taille = kTailleStatutProfesseurStockeAvant5_0_2,
                     .Champs = {ChampChaine(0, 30, Off(offsetof(MemStatutProfesseur, Nom))),
                                Signe(32, offsetof(MemStatutProfesseur, QuotiteAnnuelle)),
                                Signe(36, offsetof(MemStatutProfesseur, T1)),
                                Signe(40, offsetof(MemStatutProfesseur, T3)),
                                ChampOctets(44, 1, Off(offsetof(MemStatutProfesseur, Defaut))),
                                ChampConstante(Off(offsetof(MemStatutProfesseur, T2Forfait)), 4, 0),
                                ChampConstante(Off(offsetof(MemStatutProfesseur, QuotiteHebdomadaire)), 4,
                                               kQuotiteHebdomadaireParDefaut),
                                ChampConstante(Off(offsetof(MemStatutProfesseur, MaxT1ParSemaine)), 4, 0),
                                ChampConstante(Off(offsetof(MemStatutProfesseur, MaxT1ParCycle)), 4, 0),
                                ChampConstante(Off(offsetof(MemStatutProfesseur, DomaineApplication)), 8, 0)},
                     .Avant = {5, 0, 3, 0},
                     .NomClasse = "TNetStatutProfesseurAvant5_0_2",
                     .SansIdent = true},
                    {.Taille = kTailleStatutProfesseurStockeAvant7_0_0,
                     .Champs = {ChampChaine(0, 30, Off(offsetof(MemStatutProfesseur, Nom))),
                                Signe(32, offsetof(MemStatutProfesseur, QuotiteAnnuelle)),
                                Signe(36, offsetof(MemStatutProfesseur, T1)),
                                Signe(40, offsetof(MemStatutProfesseur, T2Forfait)),
                                Signe(44, offsetof(MemStatutProfesseur, T3)),
                                ChampOctets(48, 1, Off(offsetof(MemStatutProfesseur, Defaut))),
                                Signe(52, offsetof(MemStatutProfesseur, QuotiteHebdomadaire)),
                                Signe(56, offsetof(MemStatutProfesseur, MaxT1ParSemaine)),
                                Signe(60, offsetof(MemStatutProfesseur, MaxT1ParCycle)),
                                ChampOctets(64, 8, Off(offsetof(MemStatutProfesseur, DomaineApplication)))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetStatutProfesseurAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetStatutProfesseur* DeclarerTableStatutProfesseur(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetStatutProfesseur>(base, version);
}

// The same registration, with the table returned as its base type TNetXi.
TNetXi* DeclarerTableStatutProfesseurModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableStatutProfesseur(base, version);
}

TNetStatutProfesseur* TableStatutProfesseurCourante() { return StatutsDe(GetBaseCourante()); }
TNetStatutProfesseur* StatutsDeBase(TNetBase* base) { return StatutsDe(base); }

// ----------------------------------------------------------------- records

TypeDomaine DomaineApplicationParDefaut() {
  // Week s is bit s, so bit 0 stays clear and bits 1 to 41 are set.
  TypeDomaine d{};
  for (int s = 1; s <= 41; ++s) d.Bits |= uint64_t{1} << s;
  return d;
}

// Clears the whole record, Numero, Ident and the default flag included, before setting the two
// fields whose starting value is not zero.
void ViderEnregistrementStatut(TypeStatutProfesseurMemoire& s) {
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  s.QuotiteHebdomadaire = kQuotiteHebdomadaireParDefaut;
  s.DomaineApplication = DomaineApplicationParDefaut();
}

std::string NomStatut(const TypeStatutProfesseurMemoire& s) { return ChaineStockee(s.Nom, 30); }

// The first byte holds the length and the text follows. A name over 30 bytes is cut; the rest of
// the field is zeroed so that nothing of a longer earlier name remains.
void SetNomStatut(TypeStatutProfesseurMemoire& s, const std::string& nom) {
  const size_t n = std::min<size_t>(nom.size(), 30);
  std::memset(s.Nom, 0, sizeof s.Nom);
  s.Nom[0] = static_cast<uint8_t>(n);
  std::memcpy(s.Nom + 1, nom.data(), n);
}

// For 143500 yearly, 84000 T1, 18450 T3 and no flat T2 this gives 41050. The result is negative
// when the parts exceed the yearly time.
int32_t HeuresHorsT1T3(const TypeStatutProfesseurMemoire& s) {
  // Computed wide: stored values are any 32-bit numbers.
  const int64_t h = int64_t{s.QuotiteAnnuelle} - s.T1 - s.T3 - s.T2Forfait;
  return static_cast<int32_t>(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX));
}

// With 41050 hours outside and 84000 of T1 the ratio is about 0.48869. The test on T1 avoids a
// division by zero and also gives 0 for a negative T1.
double RatioStatut(const TypeStatutProfesseurMemoire& s) {
  return s.T1 > 0 ? static_cast<double>(HeuresHorsT1T3(s)) / s.T1 : 0.0;
}

// At a ratio of 0.48869, 1000 becomes 488.69 and then 489. At a ratio of 0.5, 5 gives 2 and 7
// gives 4, since halves go to the even neighbour.
int32_t ConvertirParRatio(const TypeStatutProfesseurMemoire& s, int32_t heures) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double v = std::nearbyint(static_cast<double>(heures) * RatioStatut(s));
  // The limits are applied while the value is still a double: converting one outside the 32-bit
  // range would be undefined behaviour.
  return static_cast<int32_t>(std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// A status read with no valid week gets the weeks 1 to 41. This completes the records of the
// oldest layout, which stores no weeks, and also means that an empty set of weeks does not survive
// a reload.
void TNetStatutProfesseur::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int, TErreur*&) {
  auto& s = *reinterpret_cast<MemStatutProfesseur*>(memoire);
  if ((s.DomaineApplication.Bits & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)) == 0)
    s.DomaineApplication = DomaineApplicationParDefaut();
}

// The record is zeroed on failure, so a caller that ignores the answer still sees no leftover
// values. Article 0 stands for no status and is not looked up.
bool TNetStatutProfesseur::LireStatut(uint32_t statut, TypeStatutProfesseurMemoire& s) const {
  if (statut && GetArticle(statut, &s)) return true;
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  return false;
}

// The comparison is exact, whereas ChercherStatutParNom ignores case: a status named "peg" keeps
// "PEG" from being created but does not count as a default record.
bool TNetStatutProfesseur::EstEnregistrementParDefaut(const void* enregistrement) {
  if (!enregistrement) return false;
  const std::string nom = NomStatut(*static_cast<const MemStatutProfesseur*>(enregistrement));
  return std::any_of(std::begin(kStatutsParDefaut), std::end(kStatutsParDefaut),
                     [&](const TStatutParDefaut& d) { return nom == d.Nom; });
}

bool TNetStatutProfesseur::EstArticleParDefaut(uint32_t article) {
  MemStatutProfesseur s;
  return LireStatut(article, s) && EstEnregistrementParDefaut(&s);
}

// The key is cut to 30 bytes like a stored name, and the comparison uses the cut key, so a longer
// name finds the status that bears its first 30 bytes. The record found is read and compared
// again, so the answer does not rest on the index search alone.
uint32_t TNetStatutProfesseur::ChercherStatutParNom(const std::string& nom) const {
  if (!GetXi()) return 0;
  MemStatutProfesseur cle{};
  SetNomStatut(cle, nom);
  const uint32_t trouve = XiChercherNumero(GetXi(), kIndexNom, &cle);
  MemStatutProfesseur s;
  return trouve && LireStatut(trouve, s) && TextesEgaux(NomStatut(s), NomStatut(cle)) ? trouve : 0;
}

// Scans the whole table, since no index holds the ratio. A status without T1 has ratio 0 and still
// competes, so 0 comes back only when no status is left besides exclu.
uint32_t TNetStatutProfesseur::ChercherStatutProfesseur(double cible, uint32_t exclu) const {
  if (!GetXi()) return 0;
  uint32_t meilleur = 0;
  double distance = 0;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, GetXi(), 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    if (exclu && it.Article == exclu) continue;
    // For a ratio of 0.48869 and a target of 4887 the distance is about 0.095.
    const double d = std::fabs(RatioStatut(*static_cast<const MemStatutProfesseur*>(adresse)) * 10000.0 - cible);
    // The first candidate is taken whatever its distance; after it, the strict comparison keeps
    // the earlier of two equals.
    if (!meilleur || d < distance) {
      meilleur = it.Article;
      distance = d;
      if (d == 0) break;
    }
  }
  return meilleur;
}

// Moves the cursor only on success; callers that must keep it hold a TPositionGardee.
bool TNetStatutProfesseur::ChercherStatutParDefaut() {
  if (!GetXi()) return false;
  MemStatutProfesseur cle{};
  cle.Defaut = 1;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, GetXi(), kIndexDefaut, &cle);
  const void* adresse = nullptr;
  // The walk from the key may start on nothing or on a record without the flag, so the flag is
  // checked. Any non-zero value counts as set.
  if (!XiIterateurSuivantAdresse(it, adresse) || !static_cast<const MemStatutProfesseur*>(adresse)->Defaut)
    return false;
  return XiLire(GetXi(), it.Article);
}

uint32_t TNetStatutProfesseur::GetStatutParDefaut() {
  if (!GetXi()) return 0;
  TPositionGardee garde(this);
  // The article number is taken before garde goes out of scope and puts the cursor back.
  return ChercherStatutParDefaut() ? XiArticleCourant(GetXi()) : 0;
}

// The old flag is cleared before the new one is set, so the two statuses are not both flagged in
// between. The first service call acts on the current article, which ChercherStatutParDefaut has
// just set. Pass an existing status: the old default is given up before the new one is touched.
void TNetStatutProfesseur::DefinirStatutParDefaut(uint32_t statut) {
  if (!statut || !GetXi()) return;
  TPositionGardee garde(this);
  if (ChercherStatutParDefaut()) ModifierDefautStatutProfesseurCourantParService(false);
  ModifierDefautStatutProfesseurParService(statut, true);
}

bool TNetStatutProfesseur::PourChaqueStatut(TRoutineXi routine, void* argument) {
  if (!GetXi() || !routine) return false;
  TPositionGardee garde(this);
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, GetXi(), 0);
  // The iterator has moved to the next status before the routine runs, so
  // that the routine may delete the one it sees.
  std::vector<uint32_t> statuts;
  while (XiIterateurSuivant(it)) statuts.push_back(it.Article);
  // The list is fixed before the first call: a status deleted by the routine on the way is
  // skipped, and one added is not visited. Each status is made current again here, so the routine
  // may move the cursor.
  for (uint32_t statut : statuts)
    if (ExisteArticle(statut) && XiLire(GetXi(), statut) && routine(argument)) return true;
  return false;
}

int32_t TNetStatutProfesseur::GetHeuresHorsT1T3Statut(uint32_t statut) const {
  MemStatutProfesseur s;
  return LireStatut(statut, s) ? HeuresHorsT1T3(s) : 0;
}

double TNetStatutProfesseur::GetRatioStatutDe(uint32_t statut) const {
  MemStatutProfesseur s;
  return LireStatut(statut, s) ? RatioStatut(s) : 0.0;
}

// The article is validated before its address is taken, since the record is used without a copy.
int32_t TNetStatutProfesseur::GetQuotiteStatut(uint32_t statut, int32_t heures) const {
  // Read in place: the occupation totals call this for every teacher.
  const TOldXi* t = XiObjet(GetXi());
  if (!t || !t->EstArticleValide(statut)) return 0;
  return ConvertirParRatio(*reinterpret_cast<const MemStatutProfesseur*>(t->AdresseArticle(statut)), heures);
}

// Safe to repeat: names already present are left as they are, whatever their hours, and an
// existing default is kept.
void TNetStatutProfesseur::CreerStatutsParDefaut() {
  if (!CrochetsModele().Client.CreerStatutProfesseur) {
    // The flag belongs to this table object, so repeated loads through it add a single journal
    // entry.
    if (!serviceAbsentNote_)
      TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteInfo),
                                                    ChargerRessource(SupStatutProfesseur_RS_ServiceAbsent), Nom(), 1);
    serviceAbsentNote_ = true;
    return;
  }
  // The service routines reach the current base's services: this table's
  // base is made current, so that a local base loaded while another is
  // current makes its statuses through its own status service.
  TBaseRendueCourante courante(Base());
  for (const TStatutParDefaut& d : kStatutsParDefaut)
    if (!ChercherStatutParNom(d.Nom)) CreerStatutProfesseurParService(d.Nom, d.QuotiteAnnuelle, d.T1, d.T3);
  // Comes after the creations so that the new statuses can be chosen, and inside the scope of
  // courante because the flag is also changed through the service. Among the six default figures,
  // those of "PEG" and "PETT" lie nearest, at about 4886.9.
  if (!GetStatutParDefaut()) DefinirStatutParDefautSelonRatio(kCibleRatioStatutParDefaut);
}

void TNetStatutProfesseur::ApresChargement() {
  // The inherited work comes first; the creations then search a table that is completely loaded.
  TNetXiTQ::ApresChargement();
  CreerStatutsParDefaut();
}

// The column names must match those filled in RemplirLigneSQL. The unique index on NOM mirrors the
// table's own unique index on the name.
bool TNetStatutProfesseur::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_STATUTPROFESSEUR");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* nom = t.AjouterChamp<TStructureChampChaine>("NOM", 30);
  nom->SetNonNul(true);
  for (const char* c : {"QUOTITE", "T1", "T2FORFAIT", "T3"}) t.AjouterChamp<TStructureChampInteger>(c);
  t.AjouterChamp<TStructureChampBoolean>("DEFAUT");
  for (const char* c : {"QUOTITEHEBDOMADAIRE", "MAXT1PARSEMAINE", "MAXT1PARCYCLE"})
    t.AjouterChamp<TStructureChampInteger>(c);
  t.AjouterChamp<TStructureChampDomaine>("DOMAINEAPPLICATION");
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_STATUTPROFESSEUR", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_STATUTPROFESSEUR", std::vector<TStructureChamp*>{nom}, true));
  return true;
}

// Reads the stored bytes at the offsets of the current 72-byte layout, not the memory record. A
// change to that layout in Description must be repeated here.
void TNetStatutProfesseur::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident;
  std::memcpy(&ident, s, 4);
  r.Cardinal("IDENT", ident);
  r.Chaine("NOM", ChaineStockee(s + 4, 30));
  r.Entier("QUOTITE", EntierStocke(s + 35));
  r.Entier("T1", EntierStocke(s + 39));
  r.Entier("T2FORFAIT", EntierStocke(s + 43));
  r.Entier("T3", EntierStocke(s + 47));
  r.Booleen("DEFAUT", s[51] != 0);
  r.Entier("QUOTITEHEBDOMADAIRE", EntierStocke(s + 52));
  r.Entier("MAXT1PARSEMAINE", EntierStocke(s + 56));
  r.Entier("MAXT1PARCYCLE", EntierStocke(s + 60));
  TypeDomaine d;
  std::memcpy(&d.Bits, s + 64, 8);
  r.Domaine("DOMAINEAPPLICATION", DomaineVersHebdomadaire(d));
}

// ------------------------------------------------------- the current base

namespace {

// The current status of the current base's table, false when none.
bool StatutCourant(MemStatutProfesseur& s) {
  // Without a cursor the article is 0, which LireStatut answers with false. Without a table s is
  // left unset, so callers read it only after true.
  TNetStatutProfesseur* t = TableStatutProfesseurCourante();
  return t && t->LireStatut(t->GetXi() ? XiArticleCourant(t->GetXi()) : 0, s);
}

}  // namespace

void CreerStatutsParDefaut() {
  if (TNetStatutProfesseur* t = TableStatutProfesseurCourante()) t->CreerStatutsParDefaut();
}
uint32_t ChercherStatutParNom(const std::string& nom) {
  TNetStatutProfesseur* t = TableStatutProfesseurCourante();
  return t ? t->ChercherStatutParNom(nom) : 0;
}
bool PourChaqueStatut(TRoutineXi routine, void* argument) {
  TNetStatutProfesseur* t = TableStatutProfesseurCourante();
  return t && t->PourChaqueStatut(routine, argument);
}
uint32_t ChercherStatutProfesseur(double cible) {
  TNetStatutProfesseur* t = TableStatutProfesseurCourante();
  return t ? t->ChercherStatutProfesseur(cible) : 0;
}
// Unlike GetStatutParDefaut, this leaves the default status current in the table.
bool ChercherStatutParDefaut() {
  TNetStatutProfesseur* t = TableStatutProfesseurCourante();
  return t && t->ChercherStatutParDefaut();
}
uint32_t GetStatutParDefaut() {
  TNetStatutProfesseur* t = TableStatutProfesseurCourante();
  return t ? t->GetStatutParDefaut() : 0;
}
void DefinirStatutParDefaut(uint32_t statut) {
  if (TNetStatutProfesseur* t = TableStatutProfesseurCourante()) t->DefinirStatutParDefaut(statut);
}
void DefinirStatutParDefautSelonRatio(double cible) {
  if (TNetStatutProfesseur* t = TableStatutProfesseurCourante()) t->DefinirStatutParDefautSelonRatio(cible);
}
int32_t GetHeuresHorsT1T3() {
  MemStatutProfesseur s;
  return StatutCourant(s) ? HeuresHorsT1T3(s) : 0;
}
int32_t GetHeuresHorsT1T3Statut(uint32_t statut) {
  TNetStatutProfesseur* t = TableStatutProfesseurCourante();
  return t ? t->GetHeuresHorsT1T3Statut(statut) : 0;
}
double GetRatioStatut() {
  MemStatutProfesseur s;
  return StatutCourant(s) ? RatioStatut(s) : 0.0;
}
// Uses the current status, whereas GetQuotiteStatut takes the status as an argument and ignores
// the cursor.
int32_t ConvertirParRatioStatut(int32_t heures) {
  MemStatutProfesseur s;
  return StatutCourant(s) ? ConvertirParRatio(s, heures) : 0;
}
int32_t GetQuotiteStatut(uint32_t statut, int32_t heures) {
  TNetStatutProfesseur* t = TableStatutProfesseurCourante();
  return t ? t->GetQuotiteStatut(statut, heures) : 0;
}
void SauverPositionStatuts() {
  if (TNetStatutProfesseur* t = TableStatutProfesseurCourante()) t->SauverPosition();
}
void RestaurerPositionStatuts() {
  if (TNetStatutProfesseur* t = TableStatutProfesseurCourante()) t->RestaurerPosition();
}

// The ratio comes already multiplied by 10,000: 4887 asks for 0.4887.
uint32_t ArticleStatutSelonRatio(TNetBase* base, int32_t ratio) {
  TNetStatutProfesseur* t = StatutsDe(base);
  return t ? t->ChercherStatutProfesseur(ratio) : 0;
}

uint32_t ArticleStatutParDefaut(TNetBase* base) {
  TNetStatutProfesseur* t = StatutsDe(base);
  return t ? t->GetStatutParDefaut() : 0;
}

// q is cleared first, so it holds only zeros when the answer is false. T3 and the weekly time are
// not passed on.
bool LireQuotitesStatut(TNetBase* base, uint32_t statut, TQuotitesStatut& q) {
  q = {};
  TNetStatutProfesseur* t = StatutsDe(base);
  MemStatutProfesseur s;
  if (!t || !t->LireStatut(statut, s)) return false;
  q.Service = s.QuotiteAnnuelle;
  q.T1 = s.T1;
  q.T2 = s.T2Forfait;
  q.T1MaxHebdo = s.MaxT1ParSemaine;
  q.T1MaxCycle = s.MaxT1ParCycle;
  return true;
}

}  // namespace tq
