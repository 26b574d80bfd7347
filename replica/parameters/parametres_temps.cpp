/*
 * Keeps the time settings of the timetable and moves them between the setters, incoming changes,
 * the binary stream and an SQL row. Four values sit together in v_, while the working days live in
 * their own object, so copying, reading and writing must each handle both. Every setter ties its
 * value to an index from 0 to 3, and AppliquerModification routes a received change by that same
 * index.
 */
#include "replica/parameters/parametres_temps.h"

#include <cmath>

#include "replica/parameters/horloge_parametres.h"

namespace tq {

namespace {

constexpr const char* kTableTemps = "TVQ_PARAMETRESBASES_TEMPS";

}  // namespace

void TParametresTemps::InitialiserValeurs() {
  const TDateTime maintenant = MaintenantParametres();
  // Dropping the fraction removes the time of day, so the first date falls on midnight. On a
  // Thursday, ISO day 4, three days are then subtracted to reach Monday.
  const TDateTime aujourdhui = std::floor(maintenant);
  // The Monday of the current week.
  v_.PremiereDate = aujourdhui - (JourDeLaSemaineIso(aujourdhui) - 1);
  v_.DomaineVerrouillage = DOMAINE_VIDE;
  v_.ClotureAutomatique = false;
  v_.DateMajSMS = maintenant;
}

void TParametresTemps::SetPremiereDate(TDateTime valeur) {
  Modifier(v_.PremiereDate, valeur, 0, [&] {
    return std::vector<TCustomParametre*>{CreerParametreDateTime(std::string(), valeur)};
  });
}

void TParametresTemps::SetDomaineVerrouillage(const TypeDomaineHebdomadaire& valeur) {
  if (DomainesEgaux(v_.DomaineVerrouillage, valeur)) return;
  // Must precede the assignment, so that the state kept for rollback still holds the old domain.
  // An equal domain has already returned, with nothing to undo or send.
  MemoriserPourAnnulation();
  v_.DomaineVerrouillage = valeur;
  if (!EstModificationLocale())
    EnvoyerModification(1, {CreerParametreDomaine(DomaineDepuisHebdomadaire(valeur), std::string())});
}

void TParametresTemps::SetClotureAutomatique(bool valeur) {
  Modifier(v_.ClotureAutomatique, valeur, 2, [&] {
    return std::vector<TCustomParametre*>{CreerParametreBooleen(valeur, std::string())};
  });
}

void TParametresTemps::SetDateMajSMS(TDateTime valeur) {
  Modifier(v_.DateMajSMS, valeur, 3, [&] {
    return std::vector<TCustomParametre*>{CreerParametreDateTime(std::string(), valeur)};
  });
}

// Assigns v_ as a whole, without going through the setters of the four values.
void TParametresTemps::RecopierValeurs(const TParametresBase& source) {
  const auto& s = MemeClasse<TParametresTemps>(source);
  v_ = s.v_;
  joursOuvres_.SetJoursOuvres(s.joursOuvres_.GetJoursOuvres());
}

// Received values pass through the ordinary setters, so one equal to the current domain has no
// effect. An unknown index is ignored.
void TParametresTemps::AppliquerModification(int32_t index, const TDictionnaireParametres& p) {
  const std::string sansNom;
  switch (index) {
    case 0: SetPremiereDate(p.LireDateTime(sansNom)); break;
    case 1: SetDomaineVerrouillage(DomaineVersHebdomadaire(p.LireDomaine(sansNom))); break;
    case 2: SetClotureAutomatique(p.LireBooleen(sansNom)); break;
    case 3: SetDateMajSMS(p.LireDateTime(sansNom)); break;
    default: break;
  }
}

// The order and widths here are the stream format: Lire must take the same fields in the same
// order, after the base class part.
void TParametresTemps::Ecrire(IFormatter* w) {
  TParametresBase::Ecrire(w);
  w->EcrireDouble(v_.PremiereDate);
  w->EcrireInt64(DomaineVersInt64(v_.DomaineVerrouillage));
  w->EcrireBooleen(v_.ClotureAutomatique);
  w->EcrireCardinal(static_cast<uint32_t>(TJourTQ::EnsembleVersEntier(joursOuvres_.GetJoursOuvres())));
  w->EcrireDouble(v_.DateMajSMS);
}

void TParametresTemps::Lire(IFormatter* r) {
  TParametresBase::Lire(r);
  TValeurs lu;
  int64_t domaine = 0;
  uint32_t jours = 0;
  VerifierLecture(r->LireDouble(lu.PremiereDate));
  VerifierLecture(r->LireInt64(domaine));
  VerifierLecture(r->LireBooleen(lu.ClotureAutomatique));
  VerifierLecture(r->LireCardinal(jours));
  VerifierLecture(r->LireDouble(lu.DateMajSMS));
  // Decoded only once the last field has been read, just before v_ is replaced in one assignment.
  lu.DomaineVerrouillage = Int64VersDomaine(domaine);
  v_ = lu;
  joursOuvres_.SetJoursOuvres(TJourTQ::EntierVersEnsemble(static_cast<int32_t>(jours)));
}

// The column names must match those filled in RemplirLigneSQL.
bool TParametresTemps::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom(kTableTemps);
  t.AjouterChamp<TStructureChampDate>("PREMIEREDATE");
  t.AjouterChamp<TStructureChampDomaine>("DOMAINEVERROUILLAGE");
  t.AjouterChamp<TStructureChampBoolean>("CLOTUREAUTOMATIQUE");
  t.AjouterChamp<TStructureChampChaine>("JOURSOUVRES", 84);
  t.AjouterChamp<TStructureChampDate>("DATEMAJSMS");
  t.AjouterChamp<TStructureChampCardinal>("PLACESPARJOUR");
  t.AjouterChamp<TStructureChampCardinal>("HEURESPARJOUR");
  return true;
}

void TParametresTemps::RemplirLigneSQL(TLigneSQL& ligne, uint32_t) {
  TRemplissageLigneSQL r(ligne);
  r.Reel("PREMIEREDATE", v_.PremiereDate);
  r.Domaine("DOMAINEVERROUILLAGE", v_.DomaineVerrouillage);
  r.Booleen("CLOTUREAUTOMATIQUE", v_.ClotureAutomatique);
  r.Chaine("JOURSOUVRES", joursOuvres_.GetLibelleJoursOuvres());
  r.Reel("DATEMAJSMS", v_.DateMajSMS);
  // The last two columns are not values of this set: they come from the base's grid, or from the
  // current grid when the base has none, and so are absent from the stream.
  const TGrille* grille = GrilleDe(Base());
  const TGrille& g = grille ? *grille : GrilleCourante();
  r.Cardinal("PLACESPARJOUR", static_cast<uint32_t>(g.NbPlacesParJour()));
  r.Cardinal("HEURESPARJOUR", static_cast<uint32_t>(g.NbHeuresParJour()));
}

}  // namespace tq
