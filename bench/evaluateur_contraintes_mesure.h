// What the benchmarks of the constraint kinds add to a generated planning:
// the settings and records the kinds read, the grid widened to 6 days of
// 144 slots, and the bound of the quick evaluation at one start.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/evaluateur_mesure.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/matiere.h"
#include "model/settings/parametres_demi_pension.h"
#include "replica/parameters/jours_ouvres.h"

namespace tq::mesure {

// The articles of a table, in article order.
inline std::vector<uint32_t> ArticlesMesure(TNetXi* table) {
  std::vector<uint32_t> tous;
  if (!table || !table->GetXi()) return tous;
  const uint32_t n = XiNombreArticles(table->GetXi());
  for (uint32_t k = 1; tous.size() < n && k <= 2 * n + 16; ++k)
    if (table->ExisteArticle(k)) tous.push_back(k);
  return tous;
}

// What the constraint kinds read, on top of the generated planning: the
// lunch rule on for teachers and classes, gaps of one slot, the pauses kept
// by one course in three, hour limits on the subjects and on one teacher in
// two, and one course in ten wishing for the end of its day and the start
// of the next.
inline void AjouterMelangeEvaluateur(TSupNetBase& base) {
  auto* dp = dynamic_cast<TParametresDemiPension*>(base.Parametres()->Chercher(TParametresDemiPension::kNom));
  dp->SetActivation(true);
  dp->SetGenresRessources(static_cast<TypeListeGenreRessource>((1u << GenreProfesseur) | (1u << GenreClasse)));
  dp->SetDuree(1);
  dp->SetEspacementMinimumProfesseur(1);
  dp->SetEspacementMinimumClasse(1);
  const int32_t parJour = NombrePlacesParJour(), places = NombrePlacesParSemaine();
  uint32_t k = 0;
  for (uint32_t c : ArticlesMesure(TableCoursCourante())) {
    TypeCoursMemoire e;
    if (!TCours::Lire(c, e)) continue;
    if (k % 3 == 0) {
      e.RespecterPauses = 1;
      Ref<IResultat>(TableCoursCourante()->ModifierArticle(c, &e));
    }
    if (k % 10 == 0 && parJour > 1) {
      TypeDisponibiliteMemoire d{};
      d.Genre = GRVoeu;
      d.Article = c;
      const uint32_t jour = (e.Place % static_cast<uint32_t>(places)) / static_cast<uint32_t>(parJour);
      d.PlaceDebut = (jour + 1) * static_cast<uint32_t>(parJour) - 2;
      d.PlaceFin = std::min<uint32_t>(d.PlaceDebut + 3, static_cast<uint32_t>(places - 1));
      d.Semaines = e.DomaineCours;
      uint32_t a = 0;
      Ref<IResultat>(TableDisponibilitesCoursCourante()->CreerArticle(&d, a));
    }
    ++k;
  }
  k = 0;
  for (uint32_t m : ArticlesMesure(TableMatiereCourante())) {
    TypeMatiereMemoire e;
    if (!TMatiere::Lire(m, e)) continue;
    e.MaxHeuresJour = static_cast<uint32_t>(parJour / 4);
    e.MaxHeuresHebdo = k++ % 2 ? static_cast<uint32_t>(parJour) : 0;
    Ref<IResultat>(TableMatiereCourante()->ModifierArticle(m, &e));
  }
  k = 0;
  for (uint32_t r : ArticlesMesure(TableRessourcesCourante())) {
    TypeRessourceMemoire e;
    if (!TRessource::Lire(r, e) || e.Genre != GenreProfesseur || k++ % 2) continue;
    e.MaxHeuresJour = static_cast<uint32_t>(parJour / 2);
    e.MaxHeuresHebdo = static_cast<uint32_t>(2 * parJour);
    Ref<IResultat>(TableRessourcesCourante()->ModifierArticle(r, &e));
  }
}

// The grid widened to 6 days of 144 slots: each slot of the 5 days of 22
// becomes the sixth slot of its own, courses, wishes, the lunch window and
// the pauses with it.
inline void ElargirGrilleMesure(TSupNetBase& base) {
  const int32_t avant = NombrePlacesParJour();
  constexpr int32_t kApres = 144, kFacteur = 6;
  JoursOuvresDe(&base)->SetJoursOuvres(TJoursOuvres::kLundiASamedi);
  TGrille* g = GrilleDe(&base);
  g->SetNbHeuresParJour(1);
  g->SetNbPlacesParJour(kApres);
  g->SetNbHeuresParJour(12);
  g->RecalculerGrille(6);
  auto elargir = [&](uint32_t place) {
    return place / static_cast<uint32_t>(avant) * kApres + place % static_cast<uint32_t>(avant) * kFacteur;
  };
  for (uint32_t c : ArticlesMesure(TableCoursCourante())) {
    TypeCoursMemoire e;
    if (!TCours::Lire(c, e)) continue;
    e.Place = elargir(e.Place);
    Ref<IResultat>(TableCoursCourante()->ModifierArticle(c, &e));
  }
  auto* dp = dynamic_cast<TParametresDemiPension*>(base.Parametres()->Chercher(TParametresDemiPension::kNom));
  dp->SetDebut(dp->Debut() * kFacteur);
  dp->SetFin(dp->Fin() * kFacteur);
  dp->SetDuree(dp->Duree() * kFacteur);
  for (int32_t p = 1; p <= TParametresDemiPension::kNombrePauses; ++p)
    dp->SetPausePlace(p, static_cast<uint8_t>(std::min(255, dp->GetPausePlace(p) * kFacteur)));
}

// BorneBitset at one start: the weeks in which the course's resources are
// busy over its duration from that grid index.
inline TypeDomaine BorneBitsetPlace(uint32_t cours, const TypeDomaine& semaines, int32_t indice) {
  const int32_t places = NombrePlacesParSemaine();
  TypeCoursMemoire c;
  if (!TCours::Lire(cours, c)) return {};
  const uint64_t a = semaines.Bits & kSemainesValides;
  const int64_t debut = indice, fin = int64_t(indice) + c.Duree;
  std::vector<uint32_t> relations, liees, autres;
  TRelationCours::GetRessourcesCours(cours, relations);
  uint64_t m = 0;
  for (uint32_t r : relations) {
    TypeRelationCoursMemoire rel;
    if (!TRelationCours::Lire(r, rel)) continue;
    ListerRessourcesLieesParMode(rel.Ressource, 7, liees);
    for (uint32_t p : liees) {
      TRelationCours::ListerRelationsRessourceSemaines(p, TypeDomaine{a}, autres);
      for (uint32_t q : autres) {
        TypeRelationCoursMemoire rq;
        TypeCoursMemoire cq;
        if (!TRelationCours::Lire(q, rq) || rq.Cours == cours || !TCours::Lire(rq.Cours, cq)) continue;
        if ((cq.Etat != Impose && cq.Etat != Pose) || cq.Place >= static_cast<uint32_t>(places)) continue;
        if (int64_t(cq.Place) < fin && debut < int64_t(cq.Place) + cq.Duree)
          m |= rq.Semaines.Bits & cq.DomaineCours.Bits & a;
      }
    }
  }
  return TypeDomaine{m};
}

}  // namespace tq::mesure
