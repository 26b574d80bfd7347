/*
 * Fills a planning base with the default articles it lacks by walking a constant table of rows and
 * calling each row's creator in turn. Some creators hand the work to the table's own after-load
 * reaction; the others look for what is present, build the missing records and pass them to
 * CreerArticlePlanning, which raises a refusal as EResultat and so ends the walk. A table that
 * cannot be found is passed over. The last two functions look up the weighting and typology that
 * generated courses name, so they are of use only once the walk is done.
 */
#include "tools/generateur_planning/articles_par_defaut.h"

#include <exception>
#include <string>

#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/entities/civilite.h"
#include "model/entities/etablissements.h"
#include "model/entities/famille.h"
#include "model/entities/matiere.h"
#include "model/entities/ponderation.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "model/entities/statut_professeur.h"
#include "model/entities/typologie_cours.h"
#include "model/settings/parametres_configuration.h"
#include "tools/generateur_planning/creations_planning.h"

namespace tq {

namespace {

// The table's own after-load reaction, which creates its defaults locally.
void ReactionApresChargement(TSupNetBase& base, const char* table) {
  if (TNetXi* t = base.ChercherTable(table)) t->ApresChargement();
}

void CreerCalendrierParDefaut(TSupNetBase& base) {
  auto* t = dynamic_cast<TNetCalendrier*>(base.ChercherTable("CALENDRIER"));
  // The cast gives null for an absent table and for one of another type alike; an existing default
  // calendar is kept.
  if (!t || t->NumeroCalendrierParDefaut()) return;
  TypeCalendrierMemoire c;
  InitialiserCalendrier(c);
  CreerArticlePlanning(t, &c);
}

void CreerMatiereParDefaut(TSupNetBase& base) { ReactionApresChargement(base, "MATIERE"); }
void CreerSiteParDefaut(TSupNetBase& base) { ReactionApresChargement(base, "SITE"); }
void CreerTrajetsSiteParDefaut(TSupNetBase& base) { ReactionApresChargement(base, "TRAJETSITE"); }

void CreerRessourcesParDefaut(TSupNetBase& base) {
  TNetRessource* t = TableRessourcesDe(&base);
  if (!t) return;
  // The genres from GenreProfesseur to GenreSalle are walked by value, both ends included, so a
  // genre inserted between them gets a default resource as well.
  for (uint8_t genre = GenreProfesseur; genre <= GenreSalle; ++genre) {
    if (t->ArticleParDefaut(genre)) continue;
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, genre, 0);
    // Made through CreerRessourcePlanning, not CreerArticlePlanning, so that the default resource
    // also gets its relation with itself.
    CreerRessourcePlanning(base, r);
  }
}

// "CFA" while the configuration's CFA counters are on.
void CreerFamilleCFA(TSupNetBase& base) {
  auto* t = dynamic_cast<TNetFamille*>(base.ChercherTable("FAMILLE"));
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base.EnsembleParametres(TParametresConfiguration::kNom));
  // The name lookup keeps a second family of that name from being made when the base already has
  // one.
  if (!t || !cfg || !cfg->ActivationCFA() || t->NumeroFamilleDeNom(kNomFamilleCFA)) return;
  TypeFamilleMemoire f;
  InitialiserFamille(f);
  f.Genres = GenresFamilles(GF_Matieres);
  SetNomFamille(f, kNomFamilleCFA);
  CreerArticlePlanning(t, &f);
}

// The four civilities the civility service would make, by name.
void CreerCivilitesPlanning(TSupNetBase& base) {
  auto* t = dynamic_cast<TNetCivilite*>(base.ChercherTable(TNetCivilite::Description().Nom));
  if (!t || !t->GetXi()) return;
  for (int rang = 0; rang < kNombreCivilitesParDefaut; ++rang) {
    const std::string nom = NomCiviliteParDefaut(rang);
    // Each name is looked up by itself, so a table holding only some of the civilities is
    // completed without duplicates.
    if (t->ChercherCivilite(nom)) continue;
    TypeCiviliteMemoire c;
    ViderEnregistrementCivilite(c);
    SetNomCivilite(c, nom);
    CreerArticlePlanning(t, &c);
  }
}

// The six statuses, then, with no default one, the one nearest the default
// ratio gets the flag, as the status service would do.
void CreerStatutsPlanning(TSupNetBase& base) {
  TNetStatutProfesseur* t = StatutsDeBase(&base);
  if (!t || !t->GetXi()) return;
  for (const TStatutParDefaut& d : kStatutsParDefaut) {
    if (t->ChercherStatutParNom(d.Nom)) continue;
    TypeStatutProfesseurMemoire s;
    InitialiserEnregistrementStatut(s);
    SetNomStatut(s, d.Nom);
    s.QuotiteAnnuelle = d.QuotiteAnnuelle;
    s.T1 = d.T1;
    s.T3 = d.T3;
    CreerArticlePlanning(t, &s);
  }
  // A default status already in the table wins. This test comes after the loop because the search
  // below must be able to pick one of the statuses just made.
  if (t->GetStatutParDefaut()) return;
  const uint32_t statut = t->ChercherStatutProfesseur(kCibleRatioStatutParDefaut);
  TypeStatutProfesseurMemoire s;
  // When no status can be read there is nothing to flag, and the base is left without a default.
  if (!t->LireStatut(statut, s)) return;
  // The record was read whole and is written back whole, so only the flag changes.
  s.Defaut = 1;
  Ref<IResultat> refus(t->ModifierArticle(statut, &s));
  // CreerArticlePlanning covers creations only; a refused change has to be raised here.
  if (refus && refus->EstErreur()) throw EResultat(refus);
}

// The thirteen weightings, only into an empty table.
void CreerPonderationsPlanning(TSupNetBase& base) {
  TNetPonderation* t = TablePonderationDe(&base);
  if (!t) return;
  // The table chooses the values and calls back for each. A refusal leaves as an exception through
  // the table's own loop, so the callback has no failure to return.
  t->CreerPonderationsParDefaut([t](int32_t valeur) {
    TypePonderationMemoire p;
    ViderEnregistrementPonderation(p);
    p.Valeur = static_cast<uint32_t>(valeur);
    CreerArticlePlanning(t, &p);
    return true;
  });
}

// The five typologies; the table leaves a refusal as it is, the planning
// raises it once the others are made.
void CreerTypologiesPlanning(TSupNetBase& base) {
  TNetTypologieCours* t = TableTypologieCoursDe(&base);
  if (!t) return;
  // Holds the first refusal while the table goes on with its list, as the callback must not let
  // the exception out.
  std::exception_ptr refus;
  t->CreerTypologiesParDefaut([t, &refus](const std::string& nom, int32_t structure) {
    TypeTypologieCoursMemoire r;
    InitialiserTypologie(r);
    r.Nom = ChaineCourte13DeTexte(nom);
    r.Structure = static_cast<uint8_t>(structure);
    try {
      CreerArticlePlanning(t, &r);
    } catch (...) {
      if (!refus) refus = std::current_exception();
      // Tells the table that this typology was not made.
      return false;
    }
    return true;
  });
  if (refus) std::rethrow_exception(refus);
}

void CreerGenresEtablissementPlanning(TSupNetBase& base) { ReactionApresChargement(base, "GENREETABLISSEMENT"); }
void CreerEtablissementPlanning(TSupNetBase& base) { ReactionApresChargement(base, "ETABLISSEMENT"); }

// The example SMS template, as the SMS template service would make it, only
// into an empty table.
void CreerSMSTypeExemplePlanning(TSupNetBase& base) {
  TNetSMSType* t = TableSMSTypesDe(&base);
  // An article of any kind in the table, not just the example, prevents the creation.
  if (!t || !t->GetXi() || t->NombreArticles() != 0) return;
  TypeSMSTypeMemoire exemple = TNetSMSType::SMSTypeExemple();
  CreerArticlePlanning(t, &exemple);
}

// The reference tables come first: a teacher, the default one too, takes the
// default civility and status when it is made.
constexpr TArticleParDefautPlanning kArticlesParDefaut[] = {
    {"CALENDRIER", &CreerCalendrierParDefaut},
    {"CIVILITE", &CreerCivilitesPlanning},
    {"STATUTPROFESSEUR", &CreerStatutsPlanning},
    {"PONDERATION", &CreerPonderationsPlanning},
    {"TYPOLOGIECOURS", &CreerTypologiesPlanning},
    {"MATIERE", &CreerMatiereParDefaut},
    {"SITE", &CreerSiteParDefaut},
    {"TRAJETSITE", &CreerTrajetsSiteParDefaut},
    {"RESSOURCE", &CreerRessourcesParDefaut},
    {"FAMILLE", &CreerFamilleCFA},
    {"GENREETABLISSEMENT", &CreerGenresEtablissementPlanning},
    {"ETABLISSEMENT", &CreerEtablissementPlanning},
    {"SMSTYPE", &CreerSMSTypeExemplePlanning},
};

}  // namespace

// The rows are constants with static lifetime, so the span stays valid for the whole run.
std::span<const TArticleParDefautPlanning> ArticlesParDefautPlanning() { return kArticlesParDefaut; }

void CreerArticlesParDefautPlanning(TSupNetBase& base) {
  // A refusal stops here: the later rows are not run, and what the earlier ones created stays in
  // the base.
  for (const TArticleParDefautPlanning& a : ArticlesParDefautPlanning()) a.Creer(base);
}

uint32_t PonderationParDefautPlanning(TSupNetBase& base) {
  TNetPonderation* t = TablePonderationDe(&base);
  // 0 stands for no weighting, whether the table is absent or lacks that value.
  return t ? t->ArticleDeValeur(kPonderationUnite) : 0;
}

uint32_t TypologieParDefautPlanning(TSupNetBase& base) { return ArticleTypologieAucun(&base); }

}  // namespace tq
