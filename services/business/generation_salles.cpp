// The generation of a room group's rooms: every placed course holding the
// group on weeks of the domain gets, week by week, a room of the candidates
// free at its place; a room taken from another course of the group gives
// that course the group back, and the passes go on while a course was
// displaced. The whole generation is one transaction: a course left without
// a room, or passes that never settle, roll everything back.
#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/occupations.h"
#include "replica/base/net_xi.h"
#include "replica/parameters/grille.h"
#include "services/business/service_salle.h"
#include "services/business/tableau_cardinaux.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_cours.h"

namespace tq {

namespace {

constexpr int kDroitGenerationSalles = 29;
constexpr int32_t kCandidatsMaximum = 100;

uint64_t SemainesGeneration(const TypeDomaine& d) { return BitsValides(d); }
TypeDomaineHebdomadaire VersHebdomadaire(uint64_t s) { return DomaineVersHebdomadaire(TypeDomaine{s}); }
bool TientSemaine(uint64_t s, int w) { return (s >> w) & 1; }

// A course service's answer: a failure it gives back ends the generation as
// if it had been raised.
void Appliquer(const Ref<IResultat>& r) {
  if (r && r->EstErreur()) r->Declencher();
}

}  // namespace

// One generation's state: the group, the candidates, the fathers to
// reconcile, the pass's flags and the rooms' occupation grids of the pass.
class TGenerationSallesGroupe {
 public:
  TGenerationSallesGroupe(TServiceSalle& service, IServiceCours& cours, uint32_t groupe, uint64_t domaine)
      : service_(service), cours_(cours), groupe_(groupe), domaine_(domaine) {}

  // Positions 1 to 100, 0 beyond the last room.
  void PreparerCandidats(const std::vector<uint32_t>& salles) {
    candidats_.SetNombre(kCandidatsMaximum);
    int32_t i = 1;
    for (uint32_t s : salles) candidats_.Put(i++, s);
  }

  void Executer() {
    const std::vector<uint32_t> tenants = CoursTenantLeGroupe();
    // Two courses may take a room from each other for ever: each pass
    // settles at least one course, or the generation gives up.
    const size_t passesMaximum = tenants.size() + 1;
    do {
      if (passes_ == passesMaximum) RefuserAvec<TResultatBaseModificationImpossible>();
      ++passes_;
      change_ = false;
      grilles_.clear();
      for (uint32_t c : CoursTenantLeGroupe()) TraiterCoursPourGroupeDeSalles(c);
    } while (change_);
    for (uint32_t pere : peres_) {
      ReconcilierCoursPereGroupeDeSalles(pere);
      service_.CalculerCompactabiliteCoursPere(pere);
    }
  }

  size_t Passes() const { return passes_; }
  size_t Reconstructions() const { return reconstructions_; }

 private:
  using TGrille = std::array<std::vector<uint32_t>, 53>;

  // The placed courses holding the group on weeks of the domain, by place
  // then article.
  std::vector<uint32_t> CoursTenantLeGroupe() {
    std::vector<std::pair<uint32_t, uint32_t>> lus;
    std::vector<uint32_t> vus;
    ParcourirRelationsDeRessource(TableRelationsCoursCourante(), groupe_, 0,
                                  [&](uint32_t, const TypeRelationCoursMemoire& r) {
                                    if (!vus.empty() && vus.back() == r.Cours) return false;
                                    vus.push_back(r.Cours);
                                    TypeCoursMemoire c{};
                                    if (TCours::Lire(r.Cours, c) && EstPlace(c)) lus.emplace_back(c.Place, r.Cours);
                                    return false;
                                  });
    std::sort(lus.begin(), lus.end());
    lus.erase(std::unique(lus.begin(), lus.end()), lus.end());
    std::vector<uint32_t> cours;
    cours.reserve(lus.size());
    for (const auto& [place, c] : lus) cours.push_back(c);
    return cours;
  }

  static bool EstPlace(const TypeCoursMemoire& c) {
    return EstCoursPlace(c.Etat) && c.Place < static_cast<uint32_t>(NombrePlacesParSemaine());
  }

  static TypeCoursMemoire LireCours(uint32_t c) {
    TypeCoursMemoire r{};
    TCours::Lire(c, r);
    return r;
  }
  static TypeRelationCoursMemoire LireRelation(uint32_t relation) {
    TypeRelationCoursMemoire r{};
    TRelationCours::Lire(relation, r);
    return r;
  }
  // The relations of (resource, course), index 3 order.
  static std::vector<uint32_t> RelationsDe(uint32_t ressource, uint32_t cours) {
    std::vector<uint32_t> l;
    ParcourirRelationsDeRessource(TableRelationsCoursCourante(), ressource, cours,
                                  [&](uint32_t a, const TypeRelationCoursMemoire&) {
                                    l.push_back(a);
                                    return false;
                                  });
    return l;
  }

  // The room's occupation words per week with its availability blocks,
  // kept for the pass until its relations change.
  const TGrille& Grille(uint32_t salle) {
    auto it = grilles_.find(salle);
    if (it != grilles_.end()) return it->second;
    ++reconstructions_;
    TGrille& g = grilles_[salle];
    TSupNetBase* base = GetBaseCourante();
    TNetRessource* ressources = TableRessourcesCourante();
    TPositionGardee garde(ressources);
    if (base && ChargerArticle(ressources, salle)) {
      TOccupationHebdomadairePtr gardee = std::move(base->Contexte().OccupationCourante());
      CalculerOccupationRessourceCourante(true, TypeDomaine{kSemainesValides});
      if (TypeOccupationHebdomadaire* o = OccupationCourante()) g = o->Semaines;
      base->Contexte().OccupationCourante() = std::move(gardee);
    }
    return g;
  }
  void OublierGrille(uint32_t salle) { grilles_.erase(salle); }

  static uint32_t Occupant(const TGrille& g, int w, uint32_t p) {
    const auto& s = g[static_cast<size_t>(w)];
    return p < s.size() ? s[p] & kMasqueValeurOccupation : 0;
  }
  static bool Indisponible(const TGrille& g, int w, uint32_t p) {
    const auto& s = g[static_cast<size_t>(w)];
    return p < s.size() && (s[p] & kBitOccupationA);
  }

  // A relation's weeks emptied: deleted in the table itself when the
  // course is no child, else given its empty weeks by the course service.
  void RetirerSemaines(uint32_t relation, const TypeCoursMemoire& c, uint64_t restantes) {
    if (!restantes && c.Parente != CoursFils)
      service_.SupprimerArticle(TableRelationsCoursCourante(), relation);
    else
      Appliquer(cours_.ModifierRelationCours(relation, VersHebdomadaire(restantes)));
  }

  void TraiterCoursPourGroupeDeSalles(uint32_t c) {
    positionDepart_ = 1;
    bool traite = false;
    for (uint32_t r : RelationsDe(groupe_, c)) {
      TypeCoursMemoire cours = LireCours(c);
      if (!EstPlace(cours)) return;
      const uint64_t semainesCours = SemainesGeneration(cours.DomaineCours) & domaine_;
      uint64_t w = SemainesGeneration(LireRelation(r).Semaines) & semainesCours;
      if (!w) continue;
      traite = true;
      while (w) {
        uint64_t prises = 0;
        const int32_t k = ChoisirSalleDuGroupe(c, cours, w, prises);
        if (!k) RefuserAvec<TResultatBaseModificationImpossible>();
        const uint32_t salle = candidats_.Get(k);
        DeplacerCoursOccupantsSalle(c, cours, salle, prises);
        const uint32_t existante = TRelationCours::ChercherRelationRessourceCours(salle, c);
        if (existante) {
          Appliquer(cours_.ModifierRelationCours(
              existante, VersHebdomadaire(SemainesGeneration(LireRelation(existante).Semaines) | prises)));
        } else {
          uint32_t cree = 0;
          Appliquer(cours_.CreerRelationCours(c, salle, VersHebdomadaire(prises), true, cree));
        }
        OublierGrille(salle);
      }
      const uint64_t restantes = SemainesGeneration(LireRelation(r).Semaines) & ~semainesCours;
      RetirerSemaines(r, cours, restantes);
      if (cours.Parente == CoursFils && restantes) AjouterPere(TCours::GetCoursPere(c));
    }
    if (!traite) return;
    const TypeCoursMemoire cours = LireCours(c);
    const uint32_t pere = cours.Parente == CoursFils ? TCours::GetCoursPere(c) : c;
    if (pere && TCours::EstCoursPere(pere)) Appliquer(cours_.MAJRelationsCoursPourPereNumero(pere));
    std::vector<uint32_t> compactes;
    Appliquer(cours_.CompacterTableau({c}, compactes, OOT_AnnulerSiErreur));
  }

  void AjouterPere(uint32_t pere) {
    if (!pere) return;
    auto it = std::lower_bound(peres_.begin(), peres_.end(), pere);
    if (it == peres_.end() || *it != pere) peres_.insert(it, pere);
  }

  // The score of a room for the course on one week; false when the room's
  // place s is taken. libre: the course's whole span is free.
  bool NoterSemaine(uint32_t article, const TypeCoursMemoire& c, const TGrille& g, uint64_t tenues, int w, int32_t& note, bool& libre) {
    const uint32_t s = c.Place;
    const uint32_t e = c.Place + c.Duree;
    const uint32_t parJour = static_cast<uint32_t>(std::max(1, NombrePlacesParJour()));
    note = 0;
    if ((w > 1 && TientSemaine(tenues, w - 1)) || (w < 52 && TientSemaine(tenues, w + 1))) note += 1000;
    if (s % parJour == 0 || Occupant(g, w, s - 1)) note += 400;
    uint32_t j = s;
    while (j != e && !Occupant(g, w, j)) {
      note += Indisponible(g, w, j) ? -10 : 1;
      ++j;
    }
    if (j == e && (e % parJour == 0 || Occupant(g, w, e))) note += 400;
    note += ProximiteRessources(article, c, g, w);
    libre = j == e;
    return j > s;
  }

  // Earlier that day, the first course met in the room: each resource it
  // shares with the course on the week, a teacher 100, another 200.
  int32_t ProximiteRessources(uint32_t article, const TypeCoursMemoire& c, const TGrille& g, int w) {
    const uint32_t parJour = static_cast<uint32_t>(std::max(1, NombrePlacesParJour()));
    uint32_t autre = 0;
    for (uint32_t p = c.Place; p % parJour != 0 && !autre;) autre = Occupant(g, w, --p);
    if (!autre) return 0;
    const TNetRelationCours* t = TableRelationsCoursCourante();
    int32_t note = 0;
    ParcourirRelationsDuCours(t, autre, 0, [&](uint32_t, const TypeRelationCoursMemoire& x) {
      if (!TientSemaine(SemainesGeneration(x.Semaines), w) || x.GenreRessource == GenreSalle || x.GenreRessource == GenreGroupe)
        return false;
      bool partagee = false;
      ParcourirRelationsDeRessource(t, x.Ressource, article,
                                    [&](uint32_t, const TypeRelationCoursMemoire& y) {
                                      partagee = TientSemaine(SemainesGeneration(y.Semaines), w);
                                      return true;
                                    });
      if (partagee) note += x.GenreRessource == GenreProfesseur ? 100 : 200;
      return false;
    });
    return note;
  }

  // The position of the best room for the weeks, the weeks it takes
  // removed from them; 0 when no room is free at the course's first place.
  int32_t ChoisirSalleDuGroupe(uint32_t article, const TypeCoursMemoire& c, uint64_t& semaines, uint64_t& prises) {
    toutLibre_ = true;
    prises = 0;
    int32_t meilleure = 0, k = 0;
    int32_t i = positionDepart_;
    do {
      const uint32_t salle = candidats_.Get(i);
      if (salle) {
        const TGrille& g = Grille(salle);
        uint64_t tenues = 0;
        if (const uint32_t r = TRelationCours::ChercherRelationRessourceCours(salle, article))
          tenues = SemainesGeneration(LireRelation(r).Semaines) & SemainesGeneration(c.DomaineCours);
        uint64_t a = 0;
        int32_t score = 0;
        for (uint64_t reste = semaines; reste; reste &= reste - 1) {
          const int w = std::countr_zero(reste);
          int32_t note = 0;
          bool libre = false;
          const bool prise = NoterSemaine(article, c, g, tenues, w, note, libre);
          toutLibre_ = toutLibre_ && libre;
          if (prise) {
            a |= uint64_t{1} << w;
            score += note;
          }
          if ((a & ~prises) || (a == prises && score > meilleure)) {
            k = i;
            prises = a;
            meilleure = score;
          }
          if (!prise) break;
        }
      }
      ++i;
      if (i > kCandidatsMaximum || candidats_.Get(i) == 0) i = 1;
    } while (i != positionDepart_);
    semaines &= ~prises;
    return prises ? k : 0;
  }

  // The courses holding the room over the course's places on the weeks
  // lose it there.
  void DeplacerCoursOccupantsSalle(uint32_t article, const TypeCoursMemoire& c, uint32_t salle, uint64_t prises) {
    if (toutLibre_ || !prises) return;
    for (uint64_t reste = prises; reste; reste &= reste - 1) {
      const int w = std::countr_zero(reste);
      for (uint32_t p = c.Place; p < c.Place + c.Duree;) {
        const uint32_t autre = Occupant(Grille(salle), w, p);
        if (autre && autre != article) {
          LibererSalleDuCours(autre, salle, prises);
          p += std::max<uint32_t>(1, LireCours(autre).Duree);
        } else {
          ++p;
        }
      }
    }
    OublierGrille(salle);
  }

  void LibererSalleDuCours(uint32_t o, uint32_t salle, uint64_t prises) {
    const TypeCoursMemoire cours = LireCours(o);
    const uint32_t r = TRelationCours::ChercherRelationRessourceCours(salle, o);
    if (!r) return;
    const uint64_t relation = SemainesGeneration(LireRelation(r).Semaines);
    const uint64_t f = SemainesGeneration(cours.DomaineCours) & relation & prises;
    // Freed in the grid at once, so that the next weeks do not meet it.
    TGrille& g = grilles_[salle];
    const uint32_t fin = std::min<uint32_t>(cours.Place + cours.Duree, static_cast<uint32_t>(NombrePlacesParSemaine()));
    for (uint64_t reste = f; reste; reste &= reste - 1)
      for (uint32_t p = cours.Place; p < fin && p < g[static_cast<size_t>(std::countr_zero(reste))].size(); ++p)
        g[static_cast<size_t>(std::countr_zero(reste))][p] &= ~kMasqueValeurOccupation;
    uint64_t gg = (SemainesGeneration(cours.DomaineCours) & domaine_) & ~f;
    RetirerSemaines(r, cours, relation & ~f);
    if (gg) gg = LibererSemainesSallesDuGroupe(o, cours, gg);
    Appliquer(cours_.AjouterGroupeDeSalles(o, groupe_, VersHebdomadaire(f | gg)));
    change_ = true;
  }

  // The course's other rooms of the group whose weeks within the course and
  // the domain all lie in w are released, first week first; the weeks
  // taken from them.
  uint64_t LibererSemainesSallesDuGroupe(uint32_t o, const TypeCoursMemoire& cours, uint64_t w) {
    std::vector<std::pair<uint32_t, uint64_t>> liste;
    ParcourirRelationsDuCours(TableRelationsCoursCourante(), o, GenreSalle,
                              [&](uint32_t a, const TypeRelationCoursMemoire& x) {
                                if (x.GenreRessource != GenreSalle) return true;
                                const uint64_t s = SemainesGeneration(x.Semaines);
                                if (x.Ressource != groupe_ && (s & w) && ExisteRelationRessources(groupe_, x.Ressource))
                                  liste.emplace_back(a, s);
                                return false;
                              });
    uint64_t liberees = 0;
    while (w) {
      const int premiere = std::countr_zero(w);
      auto it = std::find_if(liste.begin(), liste.end(), [&](const auto& x) {
        return TientSemaine(x.second, premiere) && !((SemainesGeneration(cours.DomaineCours) & x.second & domaine_) & ~w);
      });
      if (it == liste.end()) {
        w &= ~(uint64_t{1} << premiere);
        continue;
      }
      liberees |= w & it->second;
      const uint64_t avant = it->second;
      it->second &= ~w;
      const uint32_t salle = LireRelation(it->first).Ressource;
      RetirerSemaines(it->first, cours, it->second);
      OublierGrille(salle);
      w &= ~avant;
    }
    return liberees;
  }

  // A father's emptied relations to the group go; a father whose children
  // overlap keeps on its rooms of the group the weeks all placed children
  // hold them.
  void ReconcilierCoursPereGroupeDeSalles(uint32_t pere) {
    const TypeCoursMemoire p = LireCours(pere);
    const bool superposable = p.Fractionnement == 2;
    const std::vector<uint32_t> fils = TCours::GetCoursFils(pere);
    for (uint32_t r : RelationsDe(groupe_, pere)) {
      if (SemainesGeneration(LireRelation(r).Semaines)) continue;
      const bool horsDomaine = superposable && std::any_of(fils.begin(), fils.end(), [&](uint32_t f) {
        const uint32_t x = TRelationCours::ChercherRelationRessourceCours(groupe_, f);
        return x && (SemainesGeneration(LireRelation(x).Semaines) & SemainesGeneration(LireCours(f).DomaineCours) & ~domaine_);
      });
      if (!horsDomaine) Appliquer(cours_.SupprimerRelationCours(r, true));
    }
    if (!superposable) return;
    std::vector<std::pair<uint32_t, TypeRelationCoursMemoire>> salles;
    ParcourirRelationsDuCours(TableRelationsCoursCourante(), pere, GenreSalle,
                              [&](uint32_t a, const TypeRelationCoursMemoire& x) {
                                if (x.GenreRessource != GenreSalle) return true;
                                if (x.Ressource != groupe_ && ExisteRelationRessources(groupe_, x.Ressource))
                                  salles.emplace_back(a, x);
                                return false;
                              });
    for (const auto& [a, x] : salles) {
      uint64_t v = domaine_;
      for (uint32_t f : fils) {
        const TypeCoursMemoire cf = LireCours(f);
        if (!EstCoursPlace(cf.Etat)) continue;
        const uint32_t y = TRelationCours::ChercherRelationRessourceCours(x.Ressource, f);
        v &= y ? SemainesGeneration(LireRelation(y).Semaines) & SemainesGeneration(cf.DomaineCours) : 0;
      }
      const uint64_t tenues = SemainesGeneration(LireRelation(a).Semaines);
      if (v & ~tenues) Appliquer(cours_.ModifierRelationCours(a, VersHebdomadaire(tenues | v)));
    }
  }

  TServiceSalle& service_;
  IServiceCours& cours_;
  const uint32_t groupe_;
  const uint64_t domaine_;
  TTableauCardinaux candidats_;
  std::vector<uint32_t> peres_;
  bool change_ = false;
  int32_t positionDepart_ = 1;
  bool toutLibre_ = true;
  std::map<uint32_t, TGrille> grilles_;
  size_t passes_ = 0;
  size_t reconstructions_ = 0;
};

Ref<IResultat> TServiceSalle::GenererSallesDuGroupe(const uint32_t& ANumeroGroupeDeSalles,
                                                    const std::vector<uint32_t>& ASallesChoisies,
                                                    const TypeDomaineHebdomadaire& ADomaine) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  operation.VerifierDroitAjoute(kDroitGenerationSalles);
  if (ASallesChoisies.size() > static_cast<size_t>(kCandidatsMaximum)) RefuserAvec<TResultatBaseContexteIncorrect>();
  TypeRessourceMemoire g;
  LireSalle(ANumeroGroupeDeSalles, 0, g);
  if (g.Salle.NombreSalles <= 1) RefuserAvec<TResultatBaseContexteIncorrect>();
  for (uint32_t s : ASallesChoisies) {
    TypeRessourceMemoire r;
    LireSalle(s, 0, r);
    if (r.Salle.NombreSalles > 1) RefuserAvec<TResultatBaseContexteIncorrect>();
  }
  Ref<IServiceCours> cours;
  GetServiceCoursDeListe(ListeProxies(), cours);
  if (!cours) RefuserAvec<TResultatBaseContexteIncorrect>();
  TGenerationSallesGroupe generation(*this, *cours, ANumeroGroupeDeSalles,
                                     SemainesGeneration(DomaineDepuisHebdomadaire(ADomaine)));
  generation.PreparerCandidats(ASallesChoisies);
  generation.Executer();
  dernieresPasses_ = generation.Passes();
  dernieresReconstructions_ = generation.Reconstructions();
  return resultat;
}

}  // namespace tq
