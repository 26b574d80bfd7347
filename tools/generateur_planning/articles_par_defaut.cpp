#include "tools/generateur_planning/articles_par_defaut.h"

#include <vector>

#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/entities/famille.h"
#include "model/entities/matiere.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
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
  for (uint8_t genre = GenreProfesseur; genre <= GenreSalle; ++genre) {
    if (t->ArticleParDefaut(genre)) continue;
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, genre, 0);
    CreerRessourcePlanning(base, r);
  }
}

// "CFA" while the configuration's CFA counters are on.
void CreerFamilleCFA(TSupNetBase& base) {
  auto* t = dynamic_cast<TNetFamille*>(base.ChercherTable("FAMILLE"));
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base.EnsembleParametres(TParametresConfiguration::kNom));
  if (!t || !cfg || !cfg->ActivationCFA() || t->NumeroFamilleDeNom(kNomFamilleCFA)) return;
  TypeFamilleMemoire f;
  InitialiserFamille(f);
  f.Genres = GenresFamilles(GF_Matieres);
  SetNomFamille(f, kNomFamilleCFA);
  CreerArticlePlanning(t, &f);
}

// A blank article of the weightings' stand-in table when it has none.
void CreerPonderationParDefaut(TSupNetBase& base) {
  TNetXi* t = base.ChercherTable("PONDERATION");
  if (!t || !t->GetXi() || t->NombreArticles()) return;
  std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(t->GetXi())), 0);
  CreerArticlePlanning(t, r.data());
}

constexpr TArticleParDefautPlanning kArticlesParDefaut[] = {
    {"CALENDRIER", &CreerCalendrierParDefaut}, {"MATIERE", &CreerMatiereParDefaut},
    {"SITE", &CreerSiteParDefaut},             {"TRAJETSITE", &CreerTrajetsSiteParDefaut},
    {"RESSOURCE", &CreerRessourcesParDefaut},  {"FAMILLE", &CreerFamilleCFA},
    {"PONDERATION", &CreerPonderationParDefaut},
};

}  // namespace

std::span<const TArticleParDefautPlanning> ArticlesParDefautPlanning() { return kArticlesParDefaut; }

void CreerArticlesParDefautPlanning(TSupNetBase& base) {
  for (const TArticleParDefautPlanning& a : ArticlesParDefautPlanning()) a.Creer(base);
}

uint32_t PonderationParDefautPlanning(TSupNetBase& base) {
  TNetXi* t = base.ChercherTable("PONDERATION");
  void* xi = t ? t->GetXi() : nullptr;
  if (!xi) return 0;
  XiEmpilerPosition(xi);
  const uint32_t premier = XiPremier(xi, 1) ? XiArticleCourant(xi) : 0;
  XiDepilerPosition(xi);
  return premier;
}

}  // namespace tq
