// The course service's attribute operations: the values that may differ
// from week to week (weightings, typology, site, memo, subject, duration)
// through the per-course frame on a week set, and those of the whole course
// and its family (head count, export status, grouping, pause rule,
// placement properties).
#include <algorithm>
#include <bit>
#include <map>
#include <utility>

#include "base/domaines/methodes_domaine.h"
#include "base/xi/curseur_xi.h"
#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/memo_cours.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/placement_cours.h"
#include "model/entities/protection_cours.h"
#include "model/entities/ponderation.h"
#include "model/entities/regroupement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/site.h"
#include "model/entities/typologie_cours.h"
#include "model/entities/matiere.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "services/business/service_cours.h"
#include "services/client/journal_operations.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_regroupement_cours.h"

namespace tq {

namespace {

// The operations below that open their own transaction verify this right before they read or write
// the course.
constexpr int kDroitAttributsCours = 32;
// Each code is handed to ExecuterTableauCours to identify the operation. ModifierMatiere and
// ModifierMatiereTableauPere share the subject code, since they change the same field on two kinds
// of course.
constexpr uint8_t kOperationPonderation = 6;
constexpr uint8_t kOperationPonderationT2 = 7;
constexpr uint8_t kOperationTypologie = 8;
constexpr uint8_t kOperationMemo = 11;
constexpr uint8_t kOperationMatiere = 12;
constexpr uint8_t kOperationDuree = 13;
constexpr uint8_t kOperationEffectif = 16;
constexpr uint8_t kOperationRegroupement = 17;
constexpr uint8_t kOperationProprietesPlacement = 19;
constexpr uint8_t kOperationSite = 20;
constexpr uint8_t kOperationStatusExport = 40;
constexpr uint8_t kOperationRespecterPauses = 42;

// Week sets go through SemainesValides before they are compared or combined, so that the masks
// built here are normalised in the same way.
TypeDomaine SemainesTraitees(const TypeDomaineHebdomadaire& d) { return SemainesValides(DomaineDepuisHebdomadaire(d)); }

TypeDomaine SemainesVerrouillees(TParametresTemps* temps) {
  return SemainesValides(DomaineDepuisHebdomadaire(temps->DomaineVerrouillage()));
}

// Three states count as not placed; SemainesRequises takes every other value as placed and then
// reads DomaineCours.
bool EstEtatNonPlace(uint8_t etat) { return etat == EnEchec || etat == APoser || etat == NonPlacable; }

// The weeks a change must meet: the wished weeks of a course that is not
// placed, its placed weeks otherwise.
TypeDomaine SemainesRequises(const TypeCoursMemoire& c) {
  // A course in EnEchec wished for weeks 3 to 6 is met by a change on week 6. Once placed on weeks
  // 3 and 4, the same change on week 6 no longer meets it.
  return EstEtatNonPlace(c.Etat) ? c.DomainePotentiel : c.DomaineCours;
}

}  // namespace

// Runs ModifierAttributSurDomaine on each course under the frame of ExecuterTableauCours. The
// attribute is described by the two functions in attribut, so a new weekly attribute needs no new
// loop. The course reported through dest may differ from the one asked for, which is why a
// destination table is handed over here while the whole-course operations pass a null one.
Ref<IResultat> TServiceCours::ModifierAttributTableau(uint8_t code, const std::vector<uint32_t>& cours,
                                                      const TypeDomaine& semaines, const TAttributCours& attribut,
                                                      std::vector<uint32_t>& destination,
                                                      TypeOptionOperationTableau option) {
  return ExecuterTableauCours(
      code, cours, option,
      [&](uint32_t c, uint32_t& dest) { return ModifierAttributSurDomaine(c, semaines, attribut, dest); },
      &destination);
}

// ------------------------------------------------------------ weightings, typology, site

Ref<IResultat> TServiceCours::ModifierChampTableau(uint8_t code, const std::vector<uint32_t>& cours, TNetXi* table,
                                                   uint32_t TypeCoursMemoire::*champ, uint32_t valeur,
                                                   const TypeDomaineHebdomadaire& semaines,
                                                   std::vector<uint32_t>& destination,
                                                   TypeOptionOperationTableau option) {
  // One description serves four fields: champ is a pointer to the member, tient tells whether a
  // course already holds the value, and affecter writes it. Both functions capture champ and
  // valeur by copy, so they don't depend on this call's parameters staying alive.
  TAttributCours a;
  a.table = table;
  a.valeur = valeur;
  a.tient = [=](const TypeCoursMemoire& c) { return c.*champ == valeur; };
  a.affecter = [=](TypeCoursMemoire& c) { c.*champ = valeur; };
  return ModifierAttributTableau(code, cours, SemainesTraitees(semaines), a, destination, option);
}

Ref<IResultat> TServiceCours::ModifierPonderationTableau(const std::vector<uint32_t>& ATableauCours,
                                                         uint32_t ANumeroPonderation,
                                                         const TypeDomaineHebdomadaire& ADomaineTraitement,
                                                         std::vector<uint32_t>& ATableauCoursDest,
                                                         TypeOptionOperationTableau AOption) {
  return ModifierChampTableau(kOperationPonderation, ATableauCours, GetNetPonderation(), &TypeCoursMemoire::Ponderation,
                              ANumeroPonderation, ADomaineTraitement, ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::ModifierPonderationT2Tableau(const std::vector<uint32_t>& ATableauCours,
                                                           uint32_t ANumeroPonderation,
                                                           const TypeDomaineHebdomadaire& ADomaineTraitement,
                                                           std::vector<uint32_t>& ATableauCoursDest,
                                                           TypeOptionOperationTableau AOption) {
  return ModifierChampTableau(kOperationPonderationT2, ATableauCours, GetNetPonderation(),
                              &TypeCoursMemoire::PonderationT2, ANumeroPonderation, ADomaineTraitement,
                              ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::ModifierTypologieTableau(const std::vector<uint32_t>& ATableauCours,
                                                       uint32_t ANumeroTypologie,
                                                       const TypeDomaineHebdomadaire& ADomaineTraitement,
                                                       std::vector<uint32_t>& ATableauCoursDest,
                                                       TypeOptionOperationTableau AOption) {
  return ModifierChampTableau(kOperationTypologie, ATableauCours, GetNetTypologieCours(), &TypeCoursMemoire::Typologie,
                              ANumeroTypologie, ADomaineTraitement, ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::ModifierSiteTableau(const std::vector<uint32_t>& ATableauCours, uint32_t ANumeroSite,
                                                  const TypeDomaineHebdomadaire& ADomaineTraitement,
                                                  std::vector<uint32_t>& ATableauCoursDest,
                                                  TypeOptionOperationTableau AOption) {
  // Site 0 takes the courses off every site (a site's deletion asks it).
  return ModifierChampTableau(kOperationSite, ATableauCours, ANumeroSite ? GetNetSite() : nullptr,
                              &TypeCoursMemoire::Site, ANumeroSite, ADomaineTraitement, ATableauCoursDest, AOption);
}

// ------------------------------------------------------------ memo

void TServiceCours::AffecterMemoCours(TypeCoursMemoire& c, const std::string& texte) {
  // Brings the memo row in line with texte and leaves its number, or 0, in c. The course itself is
  // changed in memory only, so the caller must store c afterwards or the new number is lost.
  TNetMemoCours* memos = GetNetMemoCours();
  if (c.Memo && memos->ExisteArticle(c.Memo)) {
    if (texte.empty()) {
      try {
        SupprimerArticle(memos, c.Memo);
      } catch (EResultat&) {
        // The course lets go of it all the same; the memo check removes
        // what no course refers to.
      }
      c.Memo = 0;
      return;
    }
    // The row is rewritten in place, so c.Memo keeps its number.
    ChangerArticle<TypeMemoCoursMemoire>(
        memos, c.Memo, 0, [&](TypeMemoCoursMemoire& m) { m.Texte = Type_ChaineCourte255::DepuisTexte(texte); });
    return;
  }
  // Reached with no memo or with a number whose row no longer exists. Clearing it first means that
  // an empty text ends with 0 rather than a dangling number; otherwise CreerArticle puts the new
  // number in c.Memo.
  c.Memo = 0;
  if (texte.empty()) return;
  TypeMemoCoursMemoire m{};
  m.Texte = Type_ChaineCourte255::DepuisTexte(texte);
  CreerArticle(memos, &m, c.Memo);
}

Ref<IResultat> TServiceCours::ModifierMemoTableau(const std::vector<uint32_t>& ATableauCours, const std::string& AMemo,
                                                  const TypeDomaineHebdomadaire& ADomaine,
                                                  std::vector<uint32_t>& ATableauCoursDest,
                                                  TypeOptionOperationTableau AOption) {
  // As stored: a longer text would never compare equal to its own memo.
  const std::string texte = Type_ChaineCourte255::DepuisTexte(AMemo).Texte();
  TAttributCours a;
  // The comparison is on the text and not on the memo number: two courses with separate rows
  // holding the same words both count as having the value. texte is captured by reference, so it
  // must outlive the table operation started below.
  a.tient = [this, &texte](const TypeCoursMemoire& c) { return TexteMemoCours(&BaseCouranteTQ(), c.Memo) == texte; };
  a.affecter = [this, &texte](TypeCoursMemoire& c) { AffecterMemoCours(c, texte); };
  return ModifierAttributTableau(kOperationMemo, ATableauCours, SemainesTraitees(ADomaine), a, ATableauCoursDest,
                                 AOption);
}

// ------------------------------------------------------------ subject

Ref<IResultat> TServiceCours::ModifierMatiere(uint32_t ANumeroCours, uint32_t ANumeroMatiere,
                                              const TypeDomaineHebdomadaire& ADomaineTraitement,
                                              uint32_t& ANumeroCoursDest) {
  // Changes the subject of one course, or of the children when a father is given. The result is
  // declared outside the inner block because the transaction guard holds it; the block closes the
  // transaction before the destination is handed back.
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationMatiere);
  uint32_t destination = ANumeroCours;
  Ref<IResultat> resultat;
  {
    TGardeTransaction transaction(*this, resultat);
    TOperationService::VerifierDroit(kDroitAttributsCours);
    if (EstCoursProtegePourUtilisateur(ANumeroCours)) Lever(Nouveau<TResultatBaseDroitsInsuffisants>());
    VerifierArticle(GetNetMatiere(), ANumeroMatiere, 0);
    // Locked weeks are taken out before any test. With weeks 2, 3 and 4 asked for and week 2
    // locked, only 3 and 4 remain; if all of them are locked the set is empty and no course can
    // meet it.
    const TypeDomaine semaines{SemainesTraitees(ADomaineTraitement).Bits & ~SemainesVerrouillees(GetParametresTemps()).Bits};
    TypeCoursMemoire c;
    LireArticle(GetNetCours(), ANumeroCours, 0, &c);
    // Each course the frame will treat must meet the weeks, and so must
    // the weeks that decide its split.
    const std::vector<uint32_t> traites =
        c.Parente == CoursPere ? TCours::GetCoursFils(ANumeroCours) : std::vector<uint32_t>{ANumeroCours};
    // All the courses are tested before the first one is changed, so a single child that misses
    // the weeks refuses the whole request.
    for (uint32_t k : traites) {
      TypeCoursMemoire t;
      LireArticle(GetNetCours(), k, 0, &t);
      // A mobile course that has no place yet only has to meet the weeks through GetDomaineCours.
      const bool libre = t.Mobile && t.Place == GetPlaceNonPlace(&BaseCouranteTQ());
      // The other courses must also meet these weeks: DomaineCours for a mobile course whose state
      // is not APoser, DomainePotentiel for a fixed one or one still in APoser. If these weeks are
      // 3 and 4 and only week 5 is treated, the change is refused even when GetDomaineCours
      // includes week 5.
      const TypeDomaine& requis = (t.Etat != APoser && t.Mobile) ? t.DomaineCours : t.DomainePotentiel;
      if (!DomainesSeRencontrent(TCours::GetDomaineCours(k), semaines) ||
          (!libre && !DomainesSeRencontrent(requis, semaines)))
        Lever(Nouveau<TResultatBaseModificationHorsDomaine>());
    }
    TAttributCours a;
    a.table = GetNetMatiere();
    a.valeur = ANumeroMatiere;
    a.tient = [=](const TypeCoursMemoire& k) { return k.Matiere == ANumeroMatiere; };
    // The course only: a father keeps its own subject.
    a.affecter = [=](TypeCoursMemoire& k) {
      if (k.Parente != CoursPere) k.Matiere = ANumeroMatiere;
    };
    // From here the frame may move the change to another course; destination starts as the course
    // asked for and keeps that number unless the frame replaces it.
    Ref<IResultat> r = ModifierAttributSurDomaine(ANumeroCours, semaines, a, destination);
    // The frame can hand back an error or a cancellation as a value instead of raising it. It is
    // triggered here, ahead of the journal entry.
    if (r && (r->EstErreur() || r->EstAnnulation())) {
      r->Declencher();
    }
    // The journal names the course the user asked for, not the destination.
    JournaliserOperation(kOperationMatiere, true, ANumeroCours);
  }
  // Assigned only when the block above ended without an exception; after a refusal the caller's
  // variable is untouched.
  ANumeroCoursDest = destination;
  return resultat;
}

Ref<IResultat> TServiceCours::ModifierMatiereTableauPere(const std::vector<uint32_t>& ATableauCours,
                                                         uint32_t ANumeroMatiere, TypeOptionOperationTableau AOption) {
  // The counterpart of ModifierMatiere, which leaves the father's own subject alone: this one
  // writes the father's record and none of its children's. No weeks are asked for, because the
  // change concerns the whole record.
  return ExecuterTableauCours(
      kOperationMatiere, ATableauCours, AOption,
      [&](uint32_t k, uint32_t&) -> Ref<IResultat> {
        TOperationService operation;
        Ref<IResultat> resultat;
        TGardeTransaction transaction(*this, resultat);
        TOperationService::VerifierDroit(kDroitAttributsCours);
        VerifierArticle(GetNetMatiere(), ANumeroMatiere, 0);
        TypeCoursMemoire c;
        LireArticle(GetNetCours(), k, 0, &c);
        // A course that is not a father is passed over without an error, so a mixed selection can
        // be given.
        if (c.Parente != CoursPere) return resultat;
        const TypeDomaine verrouillees = SemainesVerrouillees(GetParametresTemps());
        // At least one wished week must be unlocked. Wished weeks 2 and 3 with week 2 locked are
        // accepted through week 3; with both locked the change is refused.
        if ((SemainesValides(c.DomainePotentiel).Bits & ~verrouillees.Bits) == 0)
          Lever(Nouveau<TResultatBaseModificationHorsDomaine>());
        c.Matiere = ANumeroMatiere;
        ModifierArticle(GetNetCours(), k, &c);
        return resultat;
      },
      nullptr);
}

// ------------------------------------------------------------ duration

Ref<IResultat> TServiceCours::ModifierDureeTableau(const std::vector<uint32_t>& ATableauCours, uint32_t ADuree,
                                                   bool AParLeHaut, bool /*AAutoriseSurIndisp*/,
                                                   const TypeDomaineHebdomadaire& ADomaineTraitement,
                                                   std::vector<uint32_t>& ATableauCOursDest,
                                                   TypeOptionOperationTableau AOption) {
  // Worked out once, since every course of the table is treated on the same weeks.
  const TypeDomaine semaines = SemainesTraitees(ADomaineTraitement);
  return ExecuterTableauCours(
      kOperationDuree, ATableauCours, AOption,
      [&](uint32_t k, uint32_t& destination) -> Ref<IResultat> {
        TOperationService operation;
        // Set before anything can be refused, so the destination names the original course until
        // the frame supplies another.
        destination = k;
        Ref<IResultat> resultat;
        TGardeTransaction transaction(*this, resultat);
        TOperationService::VerifierDroit(kDroitAttributsCours);
        TypeCoursMemoire c;
        LireArticle(GetNetCours(), k, 0, &c);
        // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
        // unsigned number. With 0 places per day every duration is refused by the test below.
        const auto parJour = static_cast<uint32_t>(std::max(0, NombrePlacesParJour()));
        const uint32_t nonPlace = GetPlaceNonPlace(&BaseCouranteTQ());
        // A father is not tested here on its own weeks, unlike a child or a simple course.
        const bool requisAbsent = c.Parente != CoursPere && !DomainesSeRencontrent(SemainesRequises(c), semaines);
        // The new duration must stay within the day. With 20 places per day, place 45 is position
        // 5 of its day. Extending downwards, a duration of 15 ends exactly at 20 and 16 is
        // refused. From the top, a course of 4 places ends at 9, so 9 is the longest duration that
        // still starts in the same day. The test on parJour prevents a division by zero, and
        // unplaced courses skip the whole check.
        const bool placeHorsJour =
            c.Place < nonPlace && parJour &&
            (AParLeHaut ? c.Place % parJour + c.Duree < ADuree : c.Place % parJour + ADuree > parJour);
        // A zero duration, one longer than a day, missed weeks, an overrun of the day and a
        // protected course all give the same result, so the caller can't tell them apart.
        if (ADuree == 0 || ADuree > parJour || requisAbsent || placeHorsJour || EstCoursProtegePourUtilisateur(k))
          Lever(Nouveau<TResultatBaseModificationHorsDomaine>());
        TAttributCours a;
        a.tient = [=](const TypeCoursMemoire& t) { return t.Duree == ADuree; };
        a.affecter = [=](TypeCoursMemoire& t) {
          // From the top, the course keeps its end.
          if (AParLeHaut && t.Parente != CoursPere && t.Place < nonPlace) t.Place = t.Place + t.Duree - ADuree;
          // Written last, because the shift above needs the old duration. A course at place 45
          // lasting 4 that goes to 6 from the top moves to 43 and still ends at 49.
          t.Duree = ADuree;
        };
        Ref<IResultat> r = ModifierAttributSurDomaine(k, semaines, a, destination);
        if (r && (r->EstErreur() || r->EstAnnulation())) return r;
        // The resources are refreshed over all valid weeks, not just the treated ones. For a
        // father, the children are listed after the change, so the list reflects what the frame
        // left; for another course it is the destination that is refreshed. Existe skips a number
        // that no longer names a course.
        for (uint32_t t : c.Parente == CoursPere ? TCours::GetCoursFils(k) : std::vector<uint32_t>{destination})
          if (TCours::Existe(t)) TCours::ActualiserRessourcesCours(t, 1, TypeDomaine{kSemainesValides}, 0);
        return resultat;
      },
      &ATableauCOursDest);
}

// ------------------------------------------------------------ whole-course attributes

Ref<IResultat> TServiceCours::ModifierFamilleTableau(uint8_t code, const std::vector<uint32_t>& cours,
                                                     TypeOptionOperationTableau option, bool versLePere,
                                                     const std::function<void(TypeCoursMemoire&)>& affecter) {
  // Writes an attribute that doesn't depend on weeks to a course and its family, in one
  // transaction per requested course. The same affecter runs on each record, so it must suit
  // fathers and children alike.
  return ExecuterTableauCours(
      code, cours, option,
      [&](uint32_t k, uint32_t&) -> Ref<IResultat> {
        TOperationService operation;
        Ref<IResultat> resultat;
        TGardeTransaction transaction(*this, resultat);
        TOperationService::VerifierDroit(kDroitAttributsCours);
        TypeCoursMemoire c;
        LireArticle(GetNetCours(), k, 0, &c);
        std::vector<uint32_t> famille{k};
        if (c.Parente == CoursPere) {
          const auto fils = TCours::GetCoursFils(k);
          famille.insert(famille.end(), fils.begin(), fils.end());
        } else if (versLePere && c.Parente == CoursFils) {
          // A child may carry the value up to its father, but its siblings are not touched. With
          // father 10 and children 11 and 12, a request on 10 writes all three; a request on 11
          // writes 11 and 10 if versLePere is set, and 11 alone otherwise.
          if (const uint32_t pere = TCours::GetCoursPere(k)) famille.push_back(pere);
        }
        for (uint32_t f : famille) ChangerArticle<TypeCoursMemoire>(GetNetCours(), f, 0, affecter);
        return resultat;
      },
      nullptr);
}

Ref<IResultat> TServiceCours::ModifierEffectifTableau(const std::vector<uint32_t>& ATableauCours, uint32_t AEffectif,
                                                      TypeOptionOperationTableau AOption) {
  // A head count set on a child is also written to its father.
  return ModifierFamilleTableau(kOperationEffectif, ATableauCours, AOption, true,
                                [=](TypeCoursMemoire& c) { c.Effectif = AEffectif; });
}

Ref<IResultat> TServiceCours::ModifierStatusExportVornexaTableau(const std::vector<uint32_t>& ATableauCours,
                                                                 TypeStatusExportationVornexa AStatusExportVornexa,
                                                                 TypeOptionOperationTableau AOption) {
  // Here a request on a child stays on that child; one on a father still reaches all its children.
  return ModifierFamilleTableau(kOperationStatusExport, ATableauCours, AOption, false, [=](TypeCoursMemoire& c) {
    c.StatusExportation = static_cast<uint8_t>(AStatusExportVornexa);
  });
}

Ref<IResultat> TServiceCours::ModifierRegroupementDuTableau(const std::vector<uint32_t>& ATableauCours,
                                                            uint32_t ANumeroRegroupementCours,
                                                            TypeOptionOperationTableau AOption) {
  // The courses table has no index by grouping: the uses are counted by one
  // walk and kept up to date, so that a former grouping is offered for
  // deletion only once no course holds it.
  std::map<uint32_t, uint32_t> usages;
  TNetCours* table = GetNetCours();
  if (table->GetXi()) {
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, table->GetXi(), 0);
    const void* adresse = nullptr;
    // Grouping 0 means no grouping and is not counted, as in compter below.
    while (XiIterateurSuivantAdresse(it, adresse))
      if (const uint32_t g = static_cast<const TypeCoursMemoire*>(adresse)->Regroupement) ++usages[g];
  }
  return ExecuterTableauCours(
      kOperationRegroupement, ATableauCours, AOption,
      [&](uint32_t k, uint32_t&) -> Ref<IResultat> {
        TOperationService operation;
        Ref<IResultat> resultat;
        TGardeTransaction transaction(*this, resultat);
        TOperationService::VerifierDroit(kDroitAttributsCours);
        // 0 takes the courses out of their grouping, so there is no record to check.
        if (ANumeroRegroupementCours) VerifierArticle(GetNetRegroupementCours(), ANumeroRegroupementCours, 0);
        TypeCoursMemoire c;
        LireArticle(table, k, 0, &c);
        // Kept before the writes below replace it; it decides whether a grouping may have become
        // empty.
        const uint32_t ancien = c.Regroupement;
        std::vector<uint32_t> famille{k};
        if (c.Parente == CoursPere) {
          const auto fils = TCours::GetCoursFils(k);
          famille.insert(famille.end(), fils.begin(), fils.end());
        }
        // The counts change only with the course's own transaction.
        std::vector<std::pair<uint32_t, uint32_t>> avant;
        // Each change first records the count it is about to replace, so that a failure can put
        // the shared map back for the next courses of the table.
        const auto compter = [&](uint32_t g, int delta) {
          if (!g) return;
          avant.emplace_back(g, usages[g]);
          usages[g] = static_cast<uint32_t>(static_cast<int>(usages[g]) + delta);
        };
        try {
          for (uint32_t f : famille)
            ChangerArticle<TypeCoursMemoire>(table, f, 0, [&](TypeCoursMemoire& m) {
              // The old grouping must be counted down before the field is overwritten. If it
              // equals the new one, the two steps cancel out and the count stays as it was.
              compter(m.Regroupement, -1);
              compter(ANumeroRegroupementCours, 1);
              m.Regroupement = ANumeroRegroupementCours;
            });
          // Tested once the whole family has moved: a father and one child leaving a grouping used
          // twice bring it from 2 to 0, and only then is it offered for deletion.
          if (ancien && ancien != ANumeroRegroupementCours && usages[ancien] == 0) {
            Ref<IServiceRegroupementCours> service;
            GetServiceRegroupementCoursDeListe(ListeProxies(), service);
            // A refused deletion is absorbed here. If it reached the outer handler, the counts
            // would be restored and the course's own change would fail with it.
            try {
              service->Supprimer(ancien);
            } catch (EResultat&) {
              // Kept: still referred to elsewhere.
            }
          }
        } catch (...) {
          // Undone from last to first, because a grouping can be recorded several times. If two
          // records leave grouping 7, its saved counts are 2 then 1; going backwards ends on 2,
          // while going forwards would leave 1.
          for (auto it = avant.rbegin(); it != avant.rend(); ++it) usages[it->first] = it->second;
          throw;
        }
        return resultat;
      },
      nullptr);
}

Ref<IResultat> TServiceCours::ModifierRespecterPausesTableau(const std::vector<uint32_t>& ATableauCours,
                                                             bool ARespecterPauses,
                                                             TypeOptionOperationTableau AOption) {
  return ExecuterTableauCours(
      kOperationRespecterPauses, ATableauCours, AOption,
      [&](uint32_t k, uint32_t&) -> Ref<IResultat> {
        TOperationService operation;
        // Every other attribute asks for it; a direct call does here too.
        operation.VerifierDroitAjoute(kDroitAttributsCours);
        TypeCoursMemoire c;
        LireArticle(GetNetCours(), k, 0, &c);
        // A child can't be set on its own: the rule is written to a father together with all its
        // children, or to a simple course.
        if (c.Parente == CoursFils) Lever(Nouveau<TResultatBaseContexteIncorrect>());
        const auto ecrire = [&](TypeCoursMemoire& m) { m.RespecterPauses = ARespecterPauses ? 1 : 0; };
        if (c.Parente == CoursPere)
          for (uint32_t f : TCours::GetCoursFils(k)) ChangerArticle<TypeCoursMemoire>(GetNetCours(), f, 0, ecrire);
        ChangerArticle<TypeCoursMemoire>(GetNetCours(), k, 0, ecrire);
        return nullptr;
      },
      nullptr);
}

// ------------------------------------------------------------ placement properties

void TServiceCours::ChangerMobiliteCours(uint32_t cours, TypeMobiliteCours mobilite) {
  // Moves a course and its children to another mobility level: the relations are adjusted first,
  // then the week sets, then the flags, and compaction comes last. It opens no transaction of its
  // own and relies on the one its caller holds.
  TNetCours* table = GetNetCours();
  TypeCoursMemoire c;
  LireArticle(table, cours, 0, &c);
  if (c.Parente == CoursFils) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  if (!(TCours::GetMobilitesPossibles(cours) & EnsembleMobilite(mobilite)))
    Lever(Nouveau<TResultatBaseModificationImpossible>());
  // Read now, because affecter may replace this value before the end of the method.
  const bool etaitSuperposable = c.Fractionnement == Superposable;
  // Every level except Determine counts as mobile, so moving between two mobile levels changes
  // neither the relations nor the week sets.
  const bool devientMobile = mobilite != Determine;
  const std::vector<uint32_t> fils = c.Parente == CoursPere ? TCours::GetCoursFils(cours) : std::vector<uint32_t>{};
  if (devientMobile && !c.Mobile) {
    // Every child of a fixed father may then take any of its siblings' resources.
    std::vector<TypeRelationCoursMemoire> toutes;
    for (uint32_t f : fils)
      ParcourirRelationsDuCours(GetNetRelationCours(), f, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
        toutes.push_back(r);
        return false;
      });
    for (uint32_t f : fils)
      for (const TypeRelationCoursMemoire& r : toutes) {
        if (r.Cours == f) continue;
        // A child that already has the resource gets the weeks added to its existing relation
        // instead of a second one. If one child holds a resource on weeks 1 and 2 and another
        // holds it on week 3, both end with weeks 1 to 3.
        const uint32_t existante = TRelationCours::ChercherRelationRessourceCours(r.Ressource, f);
        TypeRelationCoursMemoire n = r;
        if (existante) {
          LireArticle(GetNetRelationCours(), existante, 0, &n);
          n.Semaines.Bits |= r.Semaines.Bits;
          ModifierArticle(GetNetRelationCours(), existante, &n);
        } else {
          n.Cours = f;
          uint32_t cree = 0;
          CreerArticle(GetNetRelationCours(), &n, cree);
        }
      }
  } else if (!devientMobile && c.Mobile) {
    // A fixed child keeps its resources only on its own weeks: the placed ones if it is placed,
    // the wished ones otherwise. This runs before the week sets are recalculated, so it uses those
    // the child had while mobile.
    for (uint32_t f : fils) {
      TypeCoursMemoire k;
      LireArticle(table, f, 0, &k);
      RestreindreRelationsCours(f, EstCoursPlace(k.Etat) ? k.DomaineCours : k.DomainePotentiel);
    }
  }
  // This rewrites the stored week sets. c was read earlier and must not be saved after this point,
  // or it would bring the old ones back; the flags are therefore changed through ChangerArticle.
  if (devientMobile != (c.Mobile != 0)) RecalculerDomainesMobilite(cours, devientMobile);
  // Cumulable and Superposable go together: taking that level sets the value, and leaving it falls
  // back to SansSuperposition. A course that is NonFractionnable keeps that value at the other
  // levels.
  const auto affecter = [&](TypeCoursMemoire& m) {
    m.Mobile = devientMobile ? 1 : 0;
    if (mobilite == Cumulable) {
      m.Fractionnement = Superposable;
    } else if (m.Fractionnement == Superposable) {
      m.Fractionnement = SansSuperposition;
    }
  };
  ChangerArticle<TypeCoursMemoire>(table, cours, 0, affecter);
  for (uint32_t f : fils) ChangerArticle<TypeCoursMemoire>(table, f, 0, affecter);
  // Compaction waits until the father and the children all carry their new values.
  if (etaitSuperposable) CompacterCours(cours);
}

// Rebuilds DomaineCours and DomainePotentiel when a course passes between fixed and mobile. Placed
// weeks are kept; what changes is whether an unplaced course holds definite weeks or only wished
// ones. A father is worked out from its children, then passes its free weeks down to the unplaced
// ones.
void TServiceCours::RecalculerDomainesMobilite(uint32_t cours, bool devientMobile) {
  TNetCours* table = GetNetCours();
  TypeCoursMemoire c;
  LireArticle(table, cours, 0, &c);
  if (c.Parente != CoursPere) {
    if (devientMobile) {
      // An unplaced mobile course holds no definite week, only its wished ones. A placed course
      // keeps both sets as they are.
      if (!EstCoursPlace(c.Etat)) c.DomaineCours = TypeDomaine{};
    } else if (EstCoursPlace(c.Etat)) {
      c.DomainePotentiel = c.DomaineCours;
    } else {
      // A fixed, unplaced course takes its first wished weeks up to its week count, and both sets
      // become equal. Wished weeks 2, 4, 6 and 8 with a count of 2 give weeks 2 and 4.
      TypeDomaine premieres{};
      TMethodesDomaine::PremieresSemaines(SemainesValides(c.DomainePotentiel), static_cast<int>(c.NombreSemaines),
                                          premieres);
      c.DomaineCours = c.DomainePotentiel = premieres;
    }
    ModifierArticle(table, cours, &c);
    return;
  }
  const std::vector<uint32_t> fils = TCours::GetCoursFils(cours);
  TypeDomaine placees{};
  for (uint32_t f : fils) {
    TypeCoursMemoire k;
    LireArticle(table, f, 0, &k);
    if (EstCoursPlace(k.Etat)) placees.Bits |= k.DomaineCours.Bits;
  }
  placees = SemainesValides(placees);
  if (devientMobile) {
    c.DomaineCours = placees;
  } else {
    // The placed weeks count towards the father's total and only the remainder is picked. With
    // wished weeks 1 to 6, a count of 4 and children placed on 2 and 3, weeks 1 and 4 are added,
    // which gives 1 to 4. The max covers children already placed on more weeks than the count.
    const auto dejaPlacees = static_cast<int>(std::popcount(placees.Bits));
    TypeDomaine premieres{};
    TMethodesDomaine::PremieresSemaines(SemainesValides(TypeDomaine{c.DomainePotentiel.Bits & ~placees.Bits}),
                                        std::max(0, static_cast<int>(c.NombreSemaines) - dejaPlacees), premieres);
    c.DomaineCours = SemainesValides(TypeDomaine{placees.Bits | premieres.Bits});
    c.DomainePotentiel = c.DomaineCours;
  }
  ModifierArticle(table, cours, &c);
  // The unplaced children follow their father.
  const TypeDomaine libres = SemainesValides(TypeDomaine{c.DomainePotentiel.Bits & ~placees.Bits});
  for (uint32_t f : fils) {
    TypeCoursMemoire k;
    LireArticle(table, f, 0, &k);
    if (EstCoursPlace(k.Etat)) continue;
    if (devientMobile) {
      // The child's former definite weeks join its wished ones, so they must be read before the
      // next line clears them.
      k.DomainePotentiel = SemainesValides(TypeDomaine{libres.Bits | k.DomaineCours.Bits});
      k.DomaineCours = TypeDomaine{};
    } else {
      // The reverse case: the child holds the free weeks as well as its own, and its wished weeks
      // are then made identical.
      k.DomaineCours = SemainesValides(TypeDomaine{libres.Bits | k.DomaineCours.Bits});
      k.DomainePotentiel = k.DomaineCours;
    }
    ModifierArticle(table, f, &k);
  }
}

void TServiceCours::ChangerFractionnementCours(uint32_t cours, bool fractionnable) {
  TNetCours* table = GetNetCours();
  TypeCoursMemoire c;
  LireArticle(table, cours, 0, &c);
  // The new setting is tested against the mobility level stored at this moment, so the result
  // depends on whether ChangerMobiliteCours has already run.
  if (!TCours::TesterProprietesPlacement(cours, fractionnable, GetNiveauMobiliteCours(c)))
    Lever(Nouveau<TResultatBaseModificationImpossible>());
  const bool etaitSuperposable = c.Fractionnement == Superposable;
  const auto affecter = [&](TypeCoursMemoire& m) {
    // Neither outcome is Superposable, so a course that had that value loses it here and is
    // compacted at the end.
    m.Fractionnement = fractionnable ? SansSuperposition : NonFractionnable;
  };
  ChangerArticle<TypeCoursMemoire>(table, cours, 0, affecter);
  if (c.Parente == CoursPere)
    for (uint32_t f : TCours::GetCoursFils(cours)) ChangerArticle<TypeCoursMemoire>(table, f, 0, affecter);
  if (etaitSuperposable) CompacterCours(cours);
}

Ref<IResultat> TServiceCours::ModifierProprietesPlacementTableau(const std::vector<uint32_t>& ATableauCours,
                                                                 const bool& AFractionnable,
                                                                 const TypeMobiliteCours& AMobilite,
                                                                 TypeOptionOperationTableau AOption) {
  // The parameters are references; these copies keep both values constant through the whole table,
  // even if the caller's variables change meanwhile.
  const bool fractionnable = AFractionnable;
  const TypeMobiliteCours mobilite = AMobilite;
  return ExecuterTableauCours(
      kOperationProprietesPlacement, ATableauCours, AOption,
      [&](uint32_t k, uint32_t&) -> Ref<IResultat> {
        TOperationService operation;
        Ref<IResultat> resultat;
        TGardeTransaction transaction(*this, resultat);
        TOperationService::VerifierDroit(kDroitAttributsCours);
        TypeCoursMemoire c;
        LireArticle(GetNetCours(), k, 0, &c);
        const bool fractionChange = EstCoursFractionnable(c) != fractionnable;
        const bool mobiliteChange = GetNiveauMobiliteCours(c) != mobilite;
        // A child, a request that changes nothing and a combination the course doesn't allow are
        // refused alike. The pair is tested as a whole here, before the two changes are applied
        // one after the other.
        if (c.Parente == CoursFils || (!fractionChange && !mobiliteChange) ||
            !TCours::TesterProprietesPlacement(k, fractionnable, mobilite))
          Lever(Nouveau<TResultatBaseAnnulationTraitementAvecErreur>());
        // The order matters because each step sees what the other has stored. A superposable
        // course first leaves that mobility level, and its splitting is then tested against the
        // new one. Otherwise splitting goes first: a course becoming both splittable and Cumulable
        // must end as Superposable, and changing the splitting last would overwrite that with
        // SansSuperposition.
        if (c.Fractionnement == Superposable) {
          if (mobiliteChange) ChangerMobiliteCours(k, mobilite);
          if (fractionChange) ChangerFractionnementCours(k, fractionnable);
        } else {
          if (fractionChange) ChangerFractionnementCours(k, fractionnable);
          if (mobiliteChange) ChangerMobiliteCours(k, mobilite);
        }
        return resultat;
      },
      nullptr);
}

}  // namespace tq
