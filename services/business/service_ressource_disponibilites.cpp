// The resource service's availabilities: days and slots turned into places,
// locked weeks kept out, and the rooms of a group of rooms tied to their
// group (a room is available only where its group is; a group keeps what
// its rooms use).
#include <algorithm>
#include <set>
#include <vector>

#include "base/domaines/domaine_hebdomadaire.h"
#include "base/resultats/catalogue.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/disponibilites.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/parameters/parametres_temps.h"
#include "services/business/service_ressource.h"
#include "services/framework/operation_service.h"
#include "services/framework/protection_salle.h"

namespace tq {

// Adds and removes the availabilities of resources, held as intervals of place numbers with a mask
// of weeks. A request by days and slots first goes through PreparerDisponibilite, which checks it
// and fills this structure; it then becomes one interval, or one per day. Adding to a single room
// cuts the request down to what its group has, and removing from a group spares the weeks its
// rooms use. The versions for a list of resources choose the order that these two rules need, call
// the single versions and count their outcomes. The methods that take place numbers directly, or
// delete everything, check only the right and go straight to TServiceDonnee.
struct TDemandeDisponibilite {
  uint32_t premierJour, dernierJour, debut, fin;  // days and slots of a day
  // At least 1 once PreparerDisponibilite has filled it, because a slot must be below it; the
  // divisions in AjouterUneDisponibilite rely on that.
  uint32_t placesParJour;
  uint64_t semaines;  // W: asked, valid and not locked
  // One interval from the first day's slot to the last day's.
  bool UnIntervalle() const { return premierJour == dernierJour || (debut == 0 && fin + 1 == placesParJour); }
  // Numbers the places through the week from 0: with 20 places a day, day 2 and slot 5 give 45.
  uint32_t Place(uint32_t jour, uint32_t creneau) const { return jour * placesParJour + creneau; }
};

namespace {

// The records of one genre of the resource, copied.
std::vector<TypeDisponibiliteMemoire> DisponibilitesDe(uint32_t ressource, uint8_t genre, uint64_t semaines) {
  // Copies are returned because AjouterUneDisponibilite adds availabilities while it walks through
  // the list; pointers from Adresse would depend on the table staying unchanged meanwhile. The
  // callers intersect the weeks of each record with their own again. Without a table the list is
  // empty.
  std::vector<uint32_t> articles;
  ListerDisponibilitesSemaines(ressource, TypeDomaine{semaines}, articles);
  std::vector<TypeDisponibiliteMemoire> lues;
  TNetDisponibiliteRessource* table = TableDisponibilitesRessourcesCourante();
  for (uint32_t a : articles)
    if (const TypeDisponibiliteMemoire* d = table ? table->Adresse(a) : nullptr; d && d->Genre == genre)
      lues.push_back(*d);
  return lues;
}

// A room whose NombreSalles is 0 passes neither test, so it is handled like a resource without any
// tie to a group.
bool EstSalleSimple(const TypeRessourceMemoire& r) { return r.Genre == GenreSalle && r.Salle.NombreSalles == 1; }
bool EstGroupeSalles(const TypeRessourceMemoire& r) { return r.Genre == GenreSalle && r.Salle.NombreSalles > 1; }

}  // namespace

// Reads the resource, asks its right, checks the grid and answers the
// protection; the weeks to work on. False when the resource is protected.
bool TServiceRessource::PreparerDisponibilite(uint32_t ressource, const TypeDomaineHebdomadaire& domaine,
                                              uint32_t premierJour, uint32_t dernierJour, uint32_t debut, uint32_t fin,
                                              TypeRessourceMemoire& r, TDemandeDisponibilite& d,
                                              Ref<IResultat>& resultat, TypeResultatModificationDisponibilite& etat) {
  LireRessource(ressource, kRefuserArticleParDefaut, r);
  // TD groups and options have no availability of their own.
  if (r.Genre == GenreTD || r.Genre == GenreOption) RefuserAvec<TResultatBaseDroitsInsuffisants>();
  VerifierDroitModification(r);
  // Both numbers are signed; raising negatives to 0 before the cast makes an empty grid refuse
  // every request instead of turning into a huge limit.
  const int32_t jours = JoursOuvresCourants().GetNombreJoursOuvres();
  const int32_t places = NombrePlacesParJour();
  if (premierJour > dernierJour || debut > fin || dernierJour >= static_cast<uint32_t>(std::max(jours, 0)) ||
      fin >= static_cast<uint32_t>(std::max(places, 0)))
    RefuserAvec<TResultatBaseContexteIncorrect>();
  // A protected room is not raised as an exception: the state and the result go back through the
  // references, so that DisponibiliteDuTableau can count it apart.
  if (EstSalleProtegeePourService(ressource)) {
    etat = RMI_Protege;
    resultat = Nouveau<TResultatBaseDroitsInsuffisants>();
    return false;
  }
  // Without time parameters no week counts as locked. Locked weeks are dropped silently: asking
  // for weeks 1110 in binary with 0100 locked leaves 1010, and the mask may end up 0.
  const TParametresTemps* temps = GetParametresTemps();
  const uint64_t verrouillees = temps ? DomaineDepuisHebdomadaire(temps->DomaineVerrouillage()).Bits : 0;
  d = {premierJour,
       dernierJour,
       debut,
       fin,
       static_cast<uint32_t>(places),
       DomaineDepuisHebdomadaire(domaine).Bits & kSemainesValides & ~verrouillees};
  return true;
}

Ref<IResultat> TServiceRessource::AjouterUneDisponibilite(
    const uint32_t& ANumeroRessource, const TypeGenreDisponibilite& AGenreDispo,
    const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour, const uint32_t& ADernierJour,
    const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin, TypeResultatModificationDisponibilite& AResultat) {
  TOperationService operation;
  // Set before anything can throw, so a caller that catches an exception finds RMI_Erreur and not
  // an old value.
  AResultat = RMI_Erreur;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire r;
  TDemandeDisponibilite d{};
  if (!PreparerDisponibilite(ANumeroRessource, ADomaine, APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin, r,
                             d, resultat, AResultat))
    return resultat;
  // Only plain availability of a single room is tied to its group; for another genre or resource
  // the group is 0 and the request is added as it stands.
  const uint32_t groupe =
      AGenreDispo == GRDisponibilite && EstSalleSimple(r) ? TSalle::GetGroupeDeSalle(ANumeroRessource) : 0;
  Ref<IResultat> ignore;
  // Takes the first place before the last, while TServiceDonnee wants the last one first. The
  // results of these additions go to ignore and are not the one returned.
  auto ajouter = [&](uint64_t semaines, uint32_t premiere, uint32_t derniere) {
    TServiceDonnee::AjouterDisponibilite(kDisponibilitesRessource, ANumeroRessource, ignore, AGenreDispo,
                                         TypeDomaine{semaines}, derniere, premiere);
  };
  // With 20 places a day, days 1 to 3 over all slots make the single interval 20 to 79.
  if (d.UnIntervalle()) {
    const uint32_t s = d.Place(APremierJour, APlaceJourDebut), e = d.Place(ADernierJour, APlaceJourFin);
    if (!groupe) {
      AResultat = RMI_OK;
      ajouter(d.semaines, s, e);
      return resultat;
    }
    // Partial until a group record proves otherwise, so a group with no matching record adds
    // nothing and reports RMI_Partielle.
    AResultat = RMI_Partielle;
    for (const TypeDisponibiliteMemoire& g : DisponibilitesDe(groupe, GRDisponibilite, d.semaines)) {
      const uint64_t communes = g.Semaines.Bits & d.semaines;
      if (!communes || g.PlaceFin < s || g.PlaceDebut > e) continue;
      // Full success needs one record that holds the whole interval and all the weeks asked;
      // coverage is not summed over several records.
      if (g.PlaceDebut <= s && g.PlaceFin >= e && (d.semaines & ~g.Semaines.Bits) == 0) AResultat = RMI_OK;
      // Only the common part is added: a request for 20 to 45 against a group record of 30 to 60
      // gives 30 to 45, in the weeks they share.
      ajouter(communes, std::max(s, g.PlaceDebut), std::min(e, g.PlaceFin));
    }
    return resultat;
  }
  AResultat = RMI_OK;
  if (!groupe) {
    // The slots between two days must stay out, so each day gets its own interval: days 0 to 2,
    // slots 4 to 7, at 20 places a day, give 4 to 7, 24 to 27 and 44 to 47.
    for (uint32_t jour = APremierJour; jour <= ADernierJour; ++jour)
      ajouter(d.semaines, d.Place(jour, APlaceJourDebut), d.Place(jour, APlaceJourFin));
    return resultat;
  }
  // Days for which one group record holds all the slots and weeks asked. Being a set, it counts a
  // day once even if several records cover it.
  std::set<uint32_t> couverts;
  for (const TypeDisponibiliteMemoire& g : DisponibilitesDe(groupe, GRDisponibilite, d.semaines)) {
    const uint64_t communes = g.Semaines.Bits & d.semaines;
    // The reverse of Place: with 20 places a day, 45 is day 2, slot 5.
    const uint32_t gj1 = g.PlaceDebut / d.placesParJour, gs1 = g.PlaceDebut % d.placesParJour;
    const uint32_t gj2 = g.PlaceFin / d.placesParJour, gs2 = g.PlaceFin % d.placesParJour;
    const uint32_t j1 = std::max(APremierJour, gj1), j2 = std::min(ADernierJour, gj2);
    const uint32_t c1 = std::max(APlaceJourDebut, gs1), c2 = std::min(APlaceJourFin, gs2);
    if (!communes || j1 > j2 || c1 > c2) continue;
    const bool plein = c1 == APlaceJourDebut && c2 == APlaceJourFin && (d.semaines & ~g.Semaines.Bits) == 0;
    for (uint32_t jour = j1; jour <= j2; ++jour) {
      if (plein) couverts.insert(jour);
      ajouter(communes, d.Place(jour, c1), d.Place(jour, c2));
    }
  }
  // Each day asked must be covered for RMI_OK; days 1 to 3 need three entries.
  if (couverts.size() < ADernierJour - APremierJour + 1) AResultat = RMI_Partielle;
  return resultat;
}

// For each place, usage gathers the weeks in which at least one room of the group is available.
// The caller sizes it and fills it with zeros, because bits are only added here; places beyond its
// end are ignored.
void TServiceRessource::CumulerDisponibilitesSalles(uint32_t groupe, uint64_t semaines, std::vector<uint64_t>& usage) {
  std::vector<uint32_t> salles;
  ListerSallesDuGroupe(groupe, salles);
  for (uint32_t salle : salles)
    for (const TypeDisponibiliteMemoire& s : DisponibilitesDe(salle, GRDisponibilite, semaines))
      for (uint32_t p = s.PlaceDebut; p <= s.PlaceFin && p < usage.size(); ++p) usage[p] |= s.Semaines.Bits & semaines;
}

Ref<IResultat> TServiceRessource::EnleverUneDisponibilite(
    const uint32_t& ANumeroRessource, const TypeGenreDisponibilite& AGenreDispo,
    const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour, const uint32_t& ADernierJour,
    const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin, TypeResultatModificationDisponibilite& AResultat) {
  TOperationService operation;
  AResultat = RMI_Erreur;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire r;
  TDemandeDisponibilite d{};
  if (!PreparerDisponibilite(ANumeroRessource, ADomaine, APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin, r,
                             d, resultat, AResultat))
    return resultat;
  AResultat = RMI_OK;
  // Only a group losing plain availability has to look at its rooms. Removing from a single room
  // does not touch its group.
  const bool groupe = AGenreDispo == GRDisponibilite && EstGroupeSalles(r);
  std::vector<uint64_t> usage;
  if (groupe) {
    usage.assign(static_cast<size_t>(std::max(NombrePlacesParSemaine(), 0)), 0);
    CumulerDisponibilitesSalles(ANumeroRessource, d.semaines, usage);
  }
  Ref<IResultat> ignore;
  // Weeks can come out as 0 when the rooms use all those asked; there is then nothing to remove.
  auto enlever = [&](uint64_t semaines, uint32_t premiere, uint32_t derniere) {
    if (semaines)
      TServiceDonnee::EnleverDisponibilite(kDisponibilitesRessource, ANumeroRessource, ignore, AGenreDispo,
                                           TypeDomaine{semaines}, derniere, premiere);
  };
  // The places s to e, in runs of the same use by the rooms.
  auto intervalle = [&](uint32_t s, uint32_t e) {
    if (!groupe) return enlever(d.semaines, s, e);
    // Neighbouring places with the same use are removed in one call. For weeks 111 in binary and
    // use 0, 0, 101, 101 at places 4 to 7, all three weeks go from 4 to 5, only 010 goes from 6 to
    // 7, and the state becomes partial.
    for (uint32_t debut = s; debut <= e;) {
      const uint64_t u = usage[debut];
      uint32_t fin = debut;
      while (fin < e && usage[fin + 1] == u) ++fin;
      // usage was already limited to the weeks asked, so any bit here means that the group keeps
      // something the caller wanted removed.
      if (u) AResultat = RMI_Partielle;
      enlever(d.semaines & ~u, debut, fin);
      debut = fin + 1;
    }
  };
  if (d.UnIntervalle()) {
    intervalle(d.Place(APremierJour, APlaceJourDebut), d.Place(ADernierJour, APlaceJourFin));
  } else {
    // Day by day, as in the addition, so that the slots outside the asked range keep their
    // availability.
    for (uint32_t jour = APremierJour; jour <= ADernierJour; ++jour)
      intervalle(d.Place(jour, APlaceJourDebut), d.Place(jour, APlaceJourFin));
  }
  return resultat;
}

// Takes places of the week, not days and slots, and does not go through PreparerDisponibilite, so
// locked weeks are not taken out here. It returns null whenever it returns; a caller learns of a
// failure only from an exception.
Ref<IResultat> TServiceRessource::AjouterDisponibilite(const uint32_t& ANumeroRessource, const uint32_t& ADebut,
                                                       const uint32_t& AFin, const TypeDomaineHebdomadaire& ADomaine,
                                                       const TypeGenreDisponibilite& AGenre) {
  TOperationService operation;
  VerifierDroitDisponibiliteAjoute(operation, ANumeroRessource);
  Ref<IResultat> resultat;
  TServiceDonnee::AjouterDisponibilite(kDisponibilitesRessource, ANumeroRessource, resultat, AGenre,
                                       DomaineDepuisHebdomadaire(ADomaine), AFin, ADebut);
  return nullptr;
}

Ref<IResultat> TServiceRessource::SupprimerDisponibilites(const uint32_t& ANumeroRessource) {
  TOperationService operation;
  VerifierDroitDisponibiliteAjoute(operation, ANumeroRessource);
  Ref<IResultat> resultat;
  TServiceDonnee::SupprimerDisponibilites(kDisponibilitesRessource, ANumeroRessource, resultat);
  return nullptr;
}

Ref<IResultat> TServiceRessource::SuppressionDisponibiliteTableau(const std::vector<uint32_t>& ATableauRessources) {
  TOperationService operation;
  // All rights are checked before the transaction opens and before the first deletion, so a
  // refusal for the last resource leaves the earlier ones untouched.
  for (uint32_t r : ATableauRessources) VerifierDroitDisponibiliteAjoute(operation, r);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  for (uint32_t r : ATableauRessources) SupprimerDisponibilites(r);
  return resultat;
}

// The right depends on the genre of the resource, read from its record; 0 stands for no right to
// ask.
void TServiceRessource::VerifierDroitDisponibiliteAjoute(const TOperationService& operation, uint32_t ressource) {
  const TypeRessourceMemoire* r = GetNetRessource()->Adresse(ressource);
  if (const int droit = r ? DroitModification(r->Genre) : 0) operation.VerifierDroitAjoute(droit);
}

// The order matters because each step reads what the previous ones wrote. A room added before its
// group would be cut down to the group's old availability; a group emptied before its rooms would
// keep places that the rooms are about to give up.
Ref<IResultat> TServiceRessource::DisponibiliteDuTableau(const std::vector<uint32_t>& ressources, bool ajout,
                                                         const TOperationDisponibilite& operationArticle,
                                                         uint32_t& totalementTraites, uint32_t& partiellementTraites,
                                                         uint32_t& proteges, TypeOptionOperationTableau option) {
  TOperationService operation;
  totalementTraites = partiellementTraites = proteges = 0;
  // Additions: groups of rooms before their rooms; removals: rooms first.
  TNetRessource* table = GetNetRessource();
  std::vector<uint32_t> ordre, ensuite;
  for (uint32_t a : ressources) {
    const TypeRessourceMemoire* r = table->Adresse(a);
    // A number without a record goes into the first list, so it still reaches the operation
    // instead of being dropped.
    const bool second = r && (ajout ? EstSalleSimple(*r) : EstGroupeSalles(*r));
    (second ? ensuite : ordre).push_back(a);
  }
  // Only the second list is sorted and rid of duplicates; the first keeps the caller's order and
  // any repeats.
  std::sort(ensuite.begin(), ensuite.end());
  ensuite.erase(std::unique(ensuite.begin(), ensuite.end()), ensuite.end());
  ordre.insert(ordre.end(), ensuite.begin(), ensuite.end());
  return ExecuterTableau(table, ordre, option, [&](uint32_t a, uint32_t&) {
    // Starts afresh for each resource. One that ends in RMI_Erreur or throws enters none of the
    // three counts, so their sum can be lower than the number of resources.
    TypeResultatModificationDisponibilite etat = RMI_Erreur;
    Ref<IResultat> r = operationArticle(a, etat);
    if (etat == RMI_OK)
      ++totalementTraites;
    else if (etat == RMI_Partielle)
      ++partiellementTraites;
    else if (etat == RMI_Protege)
      ++proteges;
    return r;
  });
}

Ref<IResultat> TServiceRessource::AjouterUneDisponibiliteDuTableau(
    const std::vector<uint32_t>& ATableauRessources, const TypeGenreDisponibilite& AGenreDispo,
    const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour, const uint32_t& ADernierJour,
    const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin, uint32_t& ANbTotalementTraites,
    uint32_t& ANbTraitesPartiellement, uint32_t& ANbProteges, const TypeOptionOperationTableau& AOption) {
  // true asks for the order of additions, so a group and its rooms can be given in one call in any
  // order.
  return DisponibiliteDuTableau(
      ATableauRessources, true,
      [&](uint32_t a, TypeResultatModificationDisponibilite& etat) {
        return AjouterUneDisponibilite(a, AGenreDispo, ADomaine, APremierJour, ADernierJour, APlaceJourDebut,
                                       APlaceJourFin, etat);
      },
      ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges, AOption);
}

Ref<IResultat> TServiceRessource::EnleverUneDisponibiliteDuTableau(
    const std::vector<uint32_t>& ATableauRessources, const TypeGenreDisponibilite& AGenreDispo,
    const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour, const uint32_t& ADernierJour,
    const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin, uint32_t& ANbTotalementTraites,
    uint32_t& ANbTraitesPartiellement, uint32_t& ANbProteges, TypeOptionOperationTableau AOption) {
  // false asks for the order of removals: the rooms release their places first, and their group
  // can then lose them too.
  return DisponibiliteDuTableau(
      ATableauRessources, false,
      [&](uint32_t a, TypeResultatModificationDisponibilite& etat) {
        return EnleverUneDisponibilite(a, AGenreDispo, ADomaine, APremierJour, ADernierJour, APlaceJourDebut,
                                       APlaceJourFin, etat);
      },
      ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges, AOption);
}

}  // namespace tq
