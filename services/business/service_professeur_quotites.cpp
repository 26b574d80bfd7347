// The teacher service's service quota and its shares, status, weekly
// quotas, day maxima and preferred diplomas.
#include <cstdlib>

#include "base/domaines/type_domaine.h"
#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/relation_professeur_diplome.h"
#include "model/entities/ressource.h"
#include "model/entities/statut_professeur.h"
#include "model/settings/parametres_configuration.h"
#include "platform/arithmetique/muldiv.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "services/business/service_professeur.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

// The same right as kDroitProfesseurs in the file of the identity fields; the two constants must
// change together.
constexpr int kDroitQuotitesProfesseurs = 17;

// A quota record read out of the table owns its weekly values.
struct TQuotitesLues {
  // Zeroed from the start, because the destructor also runs when the read that should fill the
  // record is refused, and it must not meet an indeterminate pointer.
  TypeQuotitesProfesseurMemoire q{};
  ~TQuotitesLues() { LibererQuotitesProfesseur(q); }
};

// Tests the upper bound only; the bound itself passes. The parameter is 64 bits wide so that both
// signed and unsigned 32-bit quotas arrive unchanged. An accepted unsigned quota also fits an
// int32_t, which the cast in ModifierQuotiteHebdomadaire needs.
void VerifierBorneQuotite(int64_t valeur) {
  if (valeur > TServiceProfesseur::kQuotiteMaximale) RefuserAvec<TResultatBaseContexteIncorrect>();
}

// MulDiv, whose -1 also stands for a zero divisor and an overflow: those
// are refused before anything is stored, rather than kept as a share.
int32_t MulDivVerifie(int32_t a, int32_t b, int32_t c) {
  // Callers pass figures of the status as divisor, so a status whose annual quota, or whose T1 and
  // T2 together, come to zero ends here.
  if (c == 0) RefuserAvec<TResultatBaseContexteIncorrect>();
  // The product of two 32-bit values fits 64 bits, so only the quotient can go out of range.
  const int64_t produit = static_cast<int64_t>(a) * b;
  int64_t q = produit / c;
  const int64_t reste = produit % c;
  // Rounds to the nearest, halves away from zero. For 7 * 1 / 2 the quotient is 3 and the
  // remainder 1; twice 1 reaches 2, so it becomes 4. For -7 the quotient -3 becomes -4.
  if (2 * std::llabs(reste) >= std::llabs(static_cast<int64_t>(c))) q += ((produit < 0) != (c < 0)) ? -1 : 1;
  if (q < INT32_MIN || q > INT32_MAX) RefuserAvec<TResultatBaseContexteIncorrect>();
  // The quotient above serves only to detect the overflow; MulDiv gives the value returned, and a
  // -1 that reaches the caller is then a true result.
  return MulDiv(a, b, c);
}

// T2 is derived as what the annual quota leaves. An annual 1000 with T1 600, T3 100 and T2Forfait
// 50 gives 250.
int32_t PartT2(const TypeStatutProfesseurMemoire& s) { return s.QuotiteAnnuelle - s.T1 - s.T3 - s.T2Forfait; }

// T1 out of what the service leaves once T3 and the fixed T2 are taken.
int32_t QuotiteT1Selon(const TypeStatutProfesseurMemoire& s, int64_t reste) {
  // reste comes in 64 bits because it is a difference of quotas; it is tested before the cast,
  // which would otherwise change its value.
  if (reste < INT32_MIN || reste > INT32_MAX) RefuserAvec<TResultatBaseContexteIncorrect>();
  // Shares reste in the proportion T1 to T1 plus T2. With T1 600 and a T2 part of 250, a rest of
  // 425 gives 425 * 600 / 850 = 300.
  return MulDivVerifie(static_cast<int32_t>(reste), s.T1, s.T1 + PartT2(s));
}

}  // namespace

int32_t TServiceProfesseur::NombreMaxJoursParAn() { return 364; }
// Asked of the current working days at each call, so the weekly bounds follow a change of the
// grid. Five working days allow 5 days and 10 half-days.
int32_t TServiceProfesseur::NombreMaxJoursParSemaine() { return JoursOuvresCourants().GetNombreJoursOuvres(); }
int32_t TServiceProfesseur::NombreMaxDemiJoursParSemaine() { return 2 * NombreMaxJoursParSemaine(); }

void TServiceProfesseur::LireStatutDe(const TypeRessourceMemoire& r, TypeStatutProfesseurMemoire& s) {
  LireArticle(GetNetStatutProfesseur(), r.Professeur.Statut, 0, &s);
}

Ref<IResultat> TServiceProfesseur::AjouterQuotites(uint32_t ANumeroProfesseur, uint32_t& ANumeroCree) {
  TOperationService operation;
  // The weekly quota operations ask the operation just opened, not the static VerifierDroit, since
  // they also run inside other operations: this one is reached from QuotitesDe too.
  operation.VerifierDroitAjoute(kDroitQuotitesProfesseurs);
  VerifierArticle(GetNetRessource(), ANumeroProfesseur, 0);
  TQuotitesLues nouveau;
  InitialiserQuotitesProfesseur(nouveau.q, ANumeroProfesseur);
  nouveau.q.Professeur = ANumeroProfesseur;
  CreerArticle(GetNetQuotitesProfesseur(), &nouveau.q, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceProfesseur::EnleverQuotites(uint32_t ANumeroProfesseur) {
  TOperationService operation;
  operation.VerifierDroitAjoute(kDroitQuotitesProfesseurs);
  // The search answers 0 for a teacher without a quota article, so the number is verified before
  // it reaches the deletion.
  const uint32_t q = ChercherQuotitesProfesseur(ANumeroProfesseur);
  VerifierArticle(GetNetQuotitesProfesseur(), q, 0);
  SupprimerArticle(GetNetQuotitesProfesseur(), q);
  return nullptr;
}

// The search answers 0 when there is no article, and AjouterQuotites then puts the new number in
// q. As this may write to the table, both callers open their transaction first, so that the new
// article belongs to the same unit as the change that needed it.
uint32_t TServiceProfesseur::QuotitesDe(uint32_t professeur) {
  uint32_t q = ChercherQuotitesProfesseur(professeur);
  if (!q) Ref<IResultat> ignore = AjouterQuotites(professeur, q);
  return q;
}

// Fills the weekly values with one flat figure taken from the teacher's stored service. The second
// parameter is unnamed because it plays no part, so a caller that changes the service must write
// the teacher's record before calling.
Ref<IResultat> TServiceProfesseur::AffecterQuotites(uint32_t ANumeroProfesseur, uint32_t) {
  TOperationService operation;
  operation.VerifierDroitAjoute(kDroitQuotitesProfesseurs);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire r;
  LireRessource(ANumeroProfesseur, 0, r);
  const uint32_t article = QuotitesDe(ANumeroProfesseur);
  TQuotitesLues lues;
  LireArticle(GetNetQuotitesProfesseur(), article, 0, &lues.q);
  // Only the weeks that already hold a nonzero value are filled again. Weeks that ModifierStatut
  // set to zero outside the status's domain therefore stay at zero. When no week has a value, as
  // nothing then tells them apart, the full domain is taken.
  TypeDomaineHebdomadaire semaines = lues.q.Quotites->GetDomaineNonNul(DOMAINE_COMPLET);
  if (DomaineDepuisHebdomadaire(semaines).EstVide()) semaines = DOMAINE_COMPLET;
  // The stored service, whatever the caller passed.
  int64_t valeur = r.Professeur.QuotiteService;
  // An annual service is brought down to a weekly figure, by 41 or 52 according to ActivationCFA;
  // otherwise the stored value is used as it is. The division drops the remainder: 1640 / 41 gives
  // 40, and 2100 / 52 gives 40 too.
  if (GetParametresStatutProfesseur()->ApportEnAnnuel())
    valeur /= GetParametresConfiguration()->ActivationCFA() ? 41 : 52;
  lues.q.Quotites->Remplir(static_cast<int32_t>(valeur), semaines);
  ModifierArticle(GetNetQuotitesProfesseur(), article, &lues.q);
  return resultat;
}

Ref<IResultat> TServiceProfesseur::ModifierQuotiteHebdomadaire(uint32_t ANumeroProfesseur, uint32_t AQuotite,
                                                               const TypeDomaineHebdomadaire& ADomaineFiltre) {
  TOperationService operation;
  operation.VerifierDroitAjoute(kDroitQuotitesProfesseurs);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  const uint32_t article = QuotitesDe(ANumeroProfesseur);
  // Tested while still unsigned, before the cast to int32_t below. The article that QuotitesDe may
  // just have made is inside the transaction opened above.
  VerifierBorneQuotite(AQuotite);
  TQuotitesLues lues;
  LireArticle(GetNetQuotitesProfesseur(), article, 0, &lues.q);
  // Weeks outside the filter keep their values. Zero is an ordinary value here: ModifierStatut
  // uses it to clear weeks.
  PourChaqueSemaineValide(DomaineDepuisHebdomadaire(ADomaineFiltre),
                          [&](int semaine) { lues.q.Quotites->SetValeur(semaine, static_cast<int32_t>(AQuotite)); });
  ModifierArticle(GetNetQuotitesProfesseur(), article, &lues.q);
  return resultat;
}

// Splits a new service into its shares in a fixed order: T3 from the service, T1 from what
// remains, T2 from T1. Each step reads the one before it, so the order cannot change. The record
// is then written, and the weekly values may follow, all in one transaction.
Ref<IResultat> TServiceProfesseur::ModifierQuotiteService(uint32_t ANumeroRessource, int32_t AQuotite) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitQuotitesProfesseurs);
  TypeRessourceMemoire r;
  LireProfesseur(ANumeroRessource, r);
  VerifierBorneQuotite(AQuotite);
  // Kept before it is overwritten: the test after the write needs to know whether the teacher
  // already had a service.
  const uint32_t ancienne = r.Professeur.QuotiteService;
  r.Professeur.QuotiteService = static_cast<uint32_t>(AQuotite);
  TypeStatutProfesseurMemoire s;
  LireStatutDe(r, s);
  // The minimum T3 is scaled by the service over the annual quota. A service of 500, a minimum of
  // 100 and an annual quota of 1000 give 50.
  r.Professeur.QuotiteT3 = MulDivVerifie(AQuotite, GetParametresStatutProfesseur()->T3Min(), s.QuotiteAnnuelle);
  // Continuing with T2Forfait 50, T1 600 and a T2 part of 250, the rest is 500 - 50 - 50 = 400,
  // and T1 is 400 * 600 / 850, rounded to 282.
  r.Professeur.QuotiteT1 = QuotiteT1Selon(s, int64_t{AQuotite} - r.Professeur.QuotiteT3 - s.T2Forfait);
  r.Professeur.QuotiteT2 = GetQuotiteStatut(r.Professeur.Statut, r.Professeur.QuotiteT1);
  // Must come before AffecterQuotites, which reads the service back from the table and ignores its
  // argument.
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  // With ActivationCFA the weekly values are filled only when the old service was zero, and later
  // changes leave them alone. Without it, every change fills them again.
  if (!(GetParametresConfiguration()->ActivationCFA() && ancienne != 0))
    Ref<IResultat> ignore = AffecterQuotites(ANumeroRessource, static_cast<uint32_t>(AQuotite));
  return resultat;
}

Ref<IResultat> TServiceProfesseur::ModifierApportAnnuelDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                                 int32_t AQuotite, TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption, [&](uint32_t p) { return ModifierQuotiteService(p, AQuotite); });
}

// The common path of the two share changes. repartir edits a local copy and the write comes last,
// so a refusal raised while sharing, as QuotiteT1Selon can do, leaves the stored teacher
// unchanged. Unlike the changer of ChangerProfesseur, repartir cannot decline the write.
Ref<IResultat> TServiceProfesseur::ModifierPartQuotite(
    uint32_t professeur, int32_t valeur,
    const std::function<void(TypeRessourceMemoire&, const TypeStatutProfesseurMemoire&)>& repartir) {
  TOperationService::VerifierDroit(kDroitQuotitesProfesseurs);
  VerifierBorneQuotite(valeur);
  TypeRessourceMemoire r;
  LireProfesseur(professeur, r);
  TypeStatutProfesseurMemoire s;
  LireStatutDe(r, s);
  repartir(r, s);
  ModifierArticle(GetNetRessource(), professeur, &r);
  return nullptr;
}

Ref<IResultat> TServiceProfesseur::ModifierQuotiteT1(uint32_t ANumeroRessource, int32_t AQuotiteT1) {
  TOperationService operation;
  return ModifierPartQuotite(
      ANumeroRessource, AQuotiteT1, [&](TypeRessourceMemoire& r, const TypeStatutProfesseurMemoire& s) {
        r.Professeur.QuotiteT1 = AQuotiteT1;
        r.Professeur.QuotiteT2 = GetQuotiteStatut(r.Professeur.Statut, AQuotiteT1);
        // T3 takes the balance, so that T1, T2, T3 and T2Forfait add up to the service: 500 with
        // T1 300, T2 100 and T2Forfait 50 leaves 50. QuotiteService is unsigned, hence the 64
        // bits: in 32 bits a negative difference would wrap round.
        r.Professeur.QuotiteT3 = static_cast<int32_t>(int64_t{r.Professeur.QuotiteService} - AQuotiteT1 -
                                                      r.Professeur.QuotiteT2 - s.T2Forfait);
      });
}

Ref<IResultat> TServiceProfesseur::ModifierQuotiteT3(uint32_t ANumeroRessource, int32_t AQuotiteT3) {
  TOperationService operation;
  return ModifierPartQuotite(
      ANumeroRessource, AQuotiteT3, [&](TypeRessourceMemoire& r, const TypeStatutProfesseurMemoire& s) {
        r.Professeur.QuotiteT3 = AQuotiteT3;
        // Here T3 is given and T1 is drawn from the rest. A service of 500 less T3 100 and
        // T2Forfait 50 leaves 350; with T1 600 and a T2 part of 250 that gives 247. T2 comes last
        // because it depends on the new T1.
        r.Professeur.QuotiteT1 = QuotiteT1Selon(s, int64_t{r.Professeur.QuotiteService} - AQuotiteT3 - s.T2Forfait);
        r.Professeur.QuotiteT2 = GetQuotiteStatut(r.Professeur.Statut, r.Professeur.QuotiteT1);
      });
}

Ref<IResultat> TServiceProfesseur::ModifierStatut(uint32_t ANumeroRessource, uint32_t ANumeroStatutProfesseur,
                                                  bool AAvecApportHebdo) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitQuotitesProfesseurs);
  TypeRessourceMemoire r;
  LireProfesseur(ANumeroRessource, r);
  VerifierArticle(GetNetStatutProfesseur(), ANumeroStatutProfesseur, 0);
  // Set before LireStatutDe, which takes the status number from r; the other way round, the old
  // status would supply the figures.
  r.Professeur.Statut = ANumeroStatutProfesseur;
  TypeStatutProfesseurMemoire s;
  LireStatutDe(r, s);
  // The former service is dropped: the new one is the status's annual quota under ActivationCFA,
  // and the general default otherwise.
  r.Professeur.QuotiteService = static_cast<uint32_t>(GetParametresConfiguration()->ActivationCFA()
                                                          ? s.QuotiteAnnuelle
                                                          : GetParametresStatutProfesseur()->ApportParDefaut());
  // The status's T1 is taken whole, not scaled to the service as in ModifierQuotiteService; T3
  // absorbs the difference below.
  r.Professeur.QuotiteT1 = s.T1;
  r.Professeur.QuotiteT2 = GetQuotiteStatut(ANumeroStatutProfesseur, s.T1);
  r.Professeur.QuotiteT3 = static_cast<int32_t>(int64_t{r.Professeur.QuotiteService} - r.Professeur.QuotiteT1 -
                                                r.Professeur.QuotiteT2 - s.T2Forfait);
  r.Professeur.QuotiteT1MaxHebdo = s.MaxT1ParSemaine;
  r.Professeur.QuotiteT1MaxCycle = s.MaxT1ParCycle;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  if (AAvecApportHebdo) {
    const TypeDomaineHebdomadaire application = DomaineVersHebdomadaire(s.DomaineApplication);
    // The complement also sets bits that stand for no week, so it is masked with the valid ones:
    // with valid bits 1111 and a domain of 0011, 1100 remains.
    const TypeDomaineHebdomadaire ailleurs =
        DomaineVersHebdomadaire(TypeDomaine{kSemainesValides & ~s.DomaineApplication.Bits});
    // The two calls cover separate weeks: zero outside the status's domain, its weekly quota
    // inside. Values left by the former status are thus replaced in every valid week, and the
    // transaction above keeps both calls with the change of status.
    Ref<IResultat> ignore = ModifierQuotiteHebdomadaire(ANumeroRessource, 0, ailleurs);
    ignore = ModifierQuotiteHebdomadaire(ANumeroRessource, static_cast<uint32_t>(s.QuotiteHebdomadaire), application);
  }
  return resultat;
}

// The plain quota fields, written whatever their stored value.
#define TQ_QUOTITE_PROFESSEUR(Operation, Type, Parametre, Champ, Borne)                     \
  Ref<IResultat> TServiceProfesseur::Operation(uint32_t ANumeroRessource, Type Parametre) { \
    TOperationService operation;                                                            \
    TOperationService::VerifierDroit(kDroitQuotitesProfesseurs);                            \
    if (Borne) VerifierBorneQuotite(Parametre);                                             \
    TypeRessourceMemoire r;                                                                 \
    LireProfesseur(ANumeroRessource, r);                                                    \
    r.Professeur.Champ = Parametre;                                                         \
    ModifierArticle(GetNetRessource(), ANumeroRessource, &r);                               \
    return nullptr;                                                                         \
  }
// The last argument says whether the quota bound applies: it does to the three quotas, not to the
// months or the mode. The bound test is compiled in either case, so each parameter's type must
// convert to int64_t, even where the argument is false.
TQ_QUOTITE_PROFESSEUR(ModifierNombreMoisDeTravail, int32_t, ANombreMois, NombreMoisDeTravail, false)
TQ_QUOTITE_PROFESSEUR(ModifierModeCalculHS, TypeModeCalculHS, AModeCalculHS, ModeCalculHS, false)
TQ_QUOTITE_PROFESSEUR(ModifierQuotiteMensuelle, int32_t, AQuotiteMensuelle, QuotiteMensuelle, true)
TQ_QUOTITE_PROFESSEUR(ModifierQuotiteT1MaxHebdo, int32_t, AQuotiteT1MaxHebdo, QuotiteT1MaxHebdo, true)
TQ_QUOTITE_PROFESSEUR(ModifierQuotiteT1MaxCycle, int32_t, AQuotiteT1MaxCycle, QuotiteT1MaxCycle, true)
#undef TQ_QUOTITE_PROFESSEUR

Ref<IResultat> TServiceProfesseur::ModifierMaximumJours(uint32_t professeur, int32_t valeur, int32_t borne,
                                                        int32_t TypeRessourceMemoire::*champ) {
  TOperationService::VerifierDroit(kDroitQuotitesProfesseurs);
  // The bound itself is accepted: under a limit of 5, 5 passes and 6 is refused. The test comes
  // before the read, so a value too high is refused whatever the teacher.
  if (valeur > borne) RefuserAvec<TResultatBaseContexteIncorrect>();
  TypeRessourceMemoire r;
  LireProfesseur(professeur, r);
  // The same maximum given again ends without a write, but only after the right, the bound and the
  // teacher have been checked.
  if (r.*champ == valeur) return nullptr;
  r.*champ = valeur;
  ModifierArticle(GetNetRessource(), professeur, &r);
  return nullptr;
}

Ref<IResultat> TServiceProfesseur::ModifierJoursParAnMaximum(uint32_t ANumeroRessource, int32_t AValeur) {
  TOperationService operation;
  return ModifierMaximumJours(ANumeroRessource, AValeur, NombreMaxJoursParAn(),
                              &TypeRessourceMemoire::JoursParAnMaximum);
}
Ref<IResultat> TServiceProfesseur::ModifierJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) {
  TOperationService operation;
  return ModifierMaximumJours(ANumeroRessource, AValeur, NombreMaxJoursParSemaine(),
                              &TypeRessourceMemoire::JoursParSemaineMaximum);
}
Ref<IResultat> TServiceProfesseur::ModifierDemiJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) {
  TOperationService operation;
  return ModifierMaximumJours(ANumeroRessource, AValeur, NombreMaxDemiJoursParSemaine(),
                              &TypeRessourceMemoire::DemiJoursParSemaineMaximum);
}
Ref<IResultat> TServiceProfesseur::ModifierJoursParAnMaximumTableau(const std::vector<uint32_t>& ATableau,
                                                                    int32_t AValeur,
                                                                    TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // The bound is tested again for each teacher, inside the single operation, and not once for the
  // array; the two weekly variants below work the same way.
  return ModifierTableau(ATableau, AOption, [&](uint32_t p) { return ModifierJoursParAnMaximum(p, AValeur); });
}
Ref<IResultat> TServiceProfesseur::ModifierJoursParSemaineMaximumTableau(const std::vector<uint32_t>& ATableau,
                                                                         int32_t AValeur,
                                                                         TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableau, AOption, [&](uint32_t p) { return ModifierJoursParSemaineMaximum(p, AValeur); });
}
Ref<IResultat> TServiceProfesseur::ModifierDemiJoursParSemaineMaximumTableau(const std::vector<uint32_t>& ATableau,
                                                                             int32_t AValeur,
                                                                             TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableau, AOption, [&](uint32_t p) { return ModifierDemiJoursParSemaineMaximum(p, AValeur); });
}

void TServiceProfesseur::AjouterDiplomePreferentiel(uint32_t professeur, uint32_t diplome) {
  TOperationService::VerifierDroit(kDroitQuotitesProfesseurs);
  TypeRessourceMemoire p, d;
  LireProfesseur(professeur, p);
  LireRessource(diplome, kRefuserArticleParDefaut, d);
  // A diploma is read from the resource table like a teacher, so its kind has to be checked before
  // a link is made to it.
  VerifierGenreDiplome(d);
  // A link that already exists ends the work without a refusal, so adding the same diploma twice,
  // or listing a teacher twice, leaves one link.
  if (ChercherRelationProfesseurDiplome(professeur, diplome)) return;
  TypeRelationProfesseurDiplomeMemoire lien;
  InitialiserRelationProfesseurDiplome(lien);
  lien.Professeur = professeur;
  lien.Diplome = diplome;
  // CreerArticle needs somewhere to put the new number; the link is found again by its teacher and
  // diploma, so the number is not kept.
  uint32_t cree = 0;
  CreerArticle(GetNetRelationProfesseurDiplome(), &lien, cree);
}

Ref<IResultat> TServiceProfesseur::AjouterDiplomePreferentielTableau(const std::vector<uint32_t>& ATableau,
                                                                     uint32_t ANumeroDiplome,
                                                                     TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableau, AOption, [&](uint32_t p) -> Ref<IResultat> {
    AjouterDiplomePreferentiel(p, ANumeroDiplome);
    return nullptr;
  });
}

Ref<IResultat> TServiceProfesseur::SupprimerDiplomePreferentielTableau(const std::vector<uint32_t>& ATableau,
                                                                       uint32_t ANumeroDiplome,
                                                                       TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableau, AOption, [&](uint32_t p) -> Ref<IResultat> {
    SupprimerLienDiplomePreferentiel(p, ANumeroDiplome);
    return nullptr;
  });
}

Ref<IResultat> TServiceProfesseur::SupprimerDiplomePreferentiel(uint32_t ANumeroDiplome) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // A failure half way would leave some teachers without the diploma.
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire d;
  LireRessource(ANumeroDiplome, kRefuserArticleParDefaut, d);
  VerifierGenreDiplome(d);
  std::vector<uint32_t> professeurs;
  // The teachers are gathered in a vector before the first deletion, so the loop does not walk the
  // links while it removes them. A diploma that no teacher prefers gives an empty list, and
  // nothing is deleted.
  ProfesseursDuDiplome(ANumeroDiplome, professeurs);
  for (uint32_t p : professeurs) SupprimerLienDiplomePreferentiel(p, ANumeroDiplome);
  return resultat;
}

}  // namespace tq
