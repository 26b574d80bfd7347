/*
 * Reworks an already generated planning into a varied test set, by random draws from one seeded
 * generator. Student resources and, if need be, a room group are created first and the resources
 * listed, as the extra relations are drawn from that list. One pass over the courses then either
 * splits a simple course into a father and two children, or may change its state, place and
 * potential weeks and add relations. Day limits, annex sites and the rooms and courses put on them
 * come last. As the draws share one sequence, adding, removing or reordering one changes those
 * after it.
 */
#include "tools/generateur_planning/melange_evaluateur.h"

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/etats_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/entities/trajet_site.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/creations_planning.h"

namespace tq {

namespace {

// Out of 100 courses.
constexpr uint32_t kEtatsSur100 = 15;
constexpr uint32_t kConflitsSur100 = 12;
// Drawn when the course was not put in conflict, so the real share is a little lower: 2 % of the
// remaining 88, about 1.8 courses in 100.
constexpr uint32_t kHorsGrilleSur100 = 2;
constexpr uint32_t kRessourcesEnPlusSur100 = 30;
constexpr uint32_t kPotentielSur100 = 10;
// A drawn course with fewer than two weeks cannot be split and takes the ordinary path, so this is
// an upper bound.
constexpr uint32_t kFamillesSur100 = 5;
// Out of 100 resources or courses.
constexpr uint32_t kLimitesJoursSur100 = 25;
constexpr uint32_t kSallesAnnexeSur100 = 35;
constexpr uint32_t kCoursSurSiteSur100 = 8;

// State of one mix, meant for a single call of Melanger: a second call would create the options
// again and list the resources twice. The classes are a span, so the caller's array must stay
// alive until the mix is over.
class TMelange {
 public:
  // The seed is XORed with a constant so that the draws do not follow the sequence of an mt19937
  // started on the bare seed.
  TMelange(TSupNetBase& base, std::span<const uint32_t> classes, uint32_t graine)
      : base_(base), classes_(classes), alea_(graine ^ 0xE7A1u) {}

  // The order matters: the student resources are created before the listing so that they can be
  // drawn too, and the listing comes before the courses, since AjouterRelations and the limits
  // work from ressources_.
  void Melanger() {
    cours_ = TableCoursDe(&base_);
    relations_ = base_.ChercherTable("RELATIONCOURS");
    if (!cours_ || !relations_) throw EResultat(std::string("table des cours absente"));
    places_ = static_cast<uint32_t>(GrilleCourante().NbPlacesParSemaine());
    CreerRessourcesEleves();
    ListerRessources();
    // The count is taken once because CreerFamille adds courses to this same table. A child met by
    // the loop would be passed over in any case, its Parente no longer being CoursSimple.
    const uint32_t n = cours_->NombreArticles();
    for (uint32_t a = 1; a <= n; ++a) {
      TypeCoursMemoire c{};
      if (!cours_->LireCours(a, c) || c.Parente != CoursSimple) continue;
      // The draw comes before the week test, so it is consumed whatever the course's weeks. Two
      // weeks are the least that give both children a non-empty part.
      if (Tirer(100) < kFamillesSur100 && std::popcount(c.DomaineCours.Bits) >= 2) {
        CreerFamille(a, c);
        // A family takes neither the changes of Modifier nor extra relations; its children get
        // their own variations in CreerFamille.
        continue;
      }
      Modifier(a, c);
      if (Tirer(100) < kRessourcesEnPlusSur100) AjouterRelations(a, c);
    }
    MelangerSitesEtLimites();
  }

 private:
  // Gives 0 to n - 1, or 0 without consuming a draw when n is 0. The plain modulo keeps the values
  // the same with any standard library, which std::uniform_int_distribution does not promise.
  uint32_t Tirer(uint32_t n) { return n ? static_cast<uint32_t>(alea_() % n) : 0; }
  // Keeps a random part of the weeks, empty only if the input is. With weeks 0110, a draw of 1100
  // gives 0100; a draw of 1001 has nothing in common with them, so 0110 comes back whole.
  uint64_t SousSemaines(uint64_t semaines) {
    const uint64_t s = semaines & (uint64_t(alea_()) << 32 | alea_());
    return s ? s : semaines;
  }

  // Options of the classes and a grouping of two, when the planning has none.
  void CreerRessourcesEleves() {
    if (classes_.empty()) return;
    TypeRessourceMemoire modele;
    // The first class is read for its owner, which the new resources take over. If it cannot be
    // read, neither options nor grouping are made.
    if (!TRessource::Lire(classes_[0], modele)) return;
    // One class in three gets an option: indexes 0, 3 and 6 receive the options numbered 1, 2 and
    // 3.
    for (size_t k = 0; k < classes_.size(); k += 3) {
      const uint32_t option = Creer(GenreOption, modele, "OPT", static_cast<uint32_t>(k / 3 + 1));
      CreerRelationRessourcesPlanning(base_, classes_[k], option);
    }
    if (classes_.size() >= 2) {
      const uint32_t groupe = Creer(GenreGroupe, modele, "RGM", 1);
      CreerRelationRessourcesPlanning(base_, groupe, classes_[0]);
      CreerRelationRessourcesPlanning(base_, groupe, classes_[1]);
    }
  }

  uint32_t Creer(uint8_t genre, const TypeRessourceMemoire& modele, const char* prefixe, uint32_t numero) {
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, genre, 10);
    r.Code = Type_ChaineCourte16::DepuisTexte(Numerote(prefixe, numero, 4));
    r.Nom = Type_ChaineCourte30::DepuisTexte(Numerote(prefixe, numero, 4));
    r.Proprietaire = modele.Proprietaire;
    return CreerRessourcePlanning(base_, r);
  }

  // Every resource; a group of the first three rooms when no room group
  // is there.
  void ListerRessources() {
    TNetRessource* t = TableRessourcesDe(&base_);
    std::vector<uint32_t> salles;
    bool groupe = false;
    TypeRessourceMemoire modele{};
    for (uint32_t a = 1; t && a <= t->NombreArticles(); ++a) {
      TypeRessourceMemoire r;
      if (!TRessource::Lire(a, r)) continue;
      ressources_.push_back(a);
      if (r.Genre != GenreSalle) continue;
      // A room record standing for more than one room is a group; one such record is enough to
      // make the creation below needless.
      groupe |= r.Salle.NombreSalles > 1;
      if (r.Salle.NombreSalles <= 1) salles.push_back(a);
      // The last room read, group or not, gives its owner to the new group.
      modele = r;
    }
    if (groupe || salles.size() < 3) return;
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, GenreSalle, 60);
    r.Code = Type_ChaineCourte16::DepuisTexte("GSM");
    r.Nom = Type_ChaineCourte30::DepuisTexte("GSM");
    r.Proprietaire = modele.Proprietaire;
    r.Salle.NombreSalles = 3;
    const uint32_t g = CreerRessourcePlanning(base_, r);
    for (size_t k = 0; k < 3; ++k) CreerRelationRessourcesPlanning(base_, g, salles[k]);
    // The group was created after the listing loop, so it has to be added by hand to be drawn
    // later.
    ressources_.push_back(g);
  }

  // Writes through the table so that its checks run. An error result stops the whole mix, while a
  // result that is not an error is let through.
  void Ecrire(uint32_t article, TypeCoursMemoire& c) {
    Ref<IResultat> refus(cours_->ModifierArticle(article, &c));
    if (refus && refus->EstErreur()) throw EResultat(refus);
  }

  // Applies independent draws to the record in memory, then writes it once, and not at all when
  // nothing was drawn. The place draws come after the state draw and may override it.
  void Modifier(uint32_t a, TypeCoursMemoire& c) {
    bool modifie = false;
    if (Tirer(100) < kEtatsSur100) {
      c.Etat = static_cast<uint8_t>(Tirer(5));
      modifie = true;
    }
    if (Tirer(100) < kConflitsSur100 && places_) {
      // Any place of the week, 0 to places_ - 1, with no look at what the resources already hold
      // there: this is what produces the conflicts. An imposed course stays imposed; other states
      // become Pose so that the place counts.
      c.Place = Tirer(places_);
      if (c.Etat != Impose) c.Etat = Pose;
      modifie = true;
    } else if (Tirer(100) < kHorsGrilleSur100) {
      // Beyond the week's last place, which is places_ - 1: with 100 places, this gives 101 to
      // 105.
      c.Place = places_ + 1 + Tirer(5);
      c.Etat = Pose;
      modifie = true;
    }
    if (Tirer(100) < kPotentielSur100) {
      // Weeks are added to the potential ones, so those already there are kept.
      c.DomainePotentiel.Bits |= SousSemaines(MASQUE_SEMAINES_VALIDES);
      modifie = true;
    }
    if (modifie) Ecrire(a, c);
  }

  void AjouterRelations(uint32_t a, const TypeCoursMemoire& c) {
    // One or two relations. Two times in three the resource takes the course's full weeks,
    // otherwise a random part of them.
    for (uint32_t k = 0, n = 1 + Tirer(2); k < n && !ressources_.empty(); ++k) {
      TypeRelationCoursMemoire l{};
      l.Ressource = ressources_[Tirer(static_cast<uint32_t>(ressources_.size()))];
      l.Cours = a;
      l.Semaines.Bits = Tirer(3) ? c.DomaineCours.Bits : SousSemaines(c.DomaineCours.Bits);
      CreerArticlePlanning(relations_, &l);
    }
  }

  // The course becomes a father of two children sharing its weeks and
  // resources: mobile ones now and then, one left out of the evaluation.
  void CreerFamille(uint32_t pere, TypeCoursMemoire& c) {
    const uint64_t semaines = c.DomaineCours.Bits;
    const uint64_t premieres = SousSemaines(semaines);
    // Cuts the weeks into two disjoint, non-empty parts that together give them all. If the draw
    // kept every week, the lowest one is split off: 1011 becomes 1010 and 0001. Otherwise the
    // parts are the draw and its complement.
    const uint64_t parts[2] = {premieres == semaines ? semaines & (semaines - 1) : premieres,
                               premieres == semaines ? semaines & ~(semaines & (semaines - 1)) : semaines & ~premieres};
    std::vector<uint32_t> liens;
    TRelationCours::GetRessourcesCours(pere, liens);
    c.Parente = CoursPere;
    Ecrire(pere, c);
    TNetXi* parentes = base_.ChercherTable("RELATIONPARENTECOURS");
    for (uint64_t part : parts) {
      TypeCoursMemoire f = c;
      f.Parente = CoursFils;
      f.DomaineCours.Bits = part;
      f.DomainePotentiel.Bits = part | SousSemaines(c.DomainePotentiel.Bits);
      f.Mobile = static_cast<uint8_t>(Tirer(2));
      f.NombreSemaines = static_cast<uint32_t>(std::popcount(part));
      // A mobile child may ask for fewer weeks than its part holds, but at least one: with 4
      // weeks, 4 minus 0 to 3 gives 1 to 4.
      if (f.Mobile && f.NombreSemaines > 1) f.NombreSemaines -= Tirer(f.NombreSemaines);
      if (Tirer(5) == 0) f.Compactabilite = static_cast<uint8_t>(1u << NonEvaluable);
      if (Tirer(3) == 0) f.Etat = Impose;
      const uint32_t fils = CreerArticlePlanning(cours_, &f);
      for (uint32_t lien : liens) {
        TypeRelationCoursMemoire l;
        if (!TRelationCours::Lire(lien, l)) continue;
        l.Cours = fils;
        // The child holds the father's resource only on the weeks of its own part, and the father
        // keeps his own relations.
        l.Semaines.Bits &= part;
        CreerArticlePlanning(relations_, &l);
      }
      if (parentes) {
        TypeRelationParenteCoursMemoire r;
        ViderEnregistrementRelationParenteCours(r);
        r.CoursPere = pere;
        r.CoursFils = fils;
        CreerArticlePlanning(parentes, &r);
      }
    }
  }

  // Limits of days a week, half-days a week and days a year on some
  // teachers and classes; two annex sites reached in days and in a week
  // beside the default site's journey in slots; some rooms and courses on
  // them. A change a verifier refuses is left out.
  void MelangerSitesEtLimites() {
    TNetRessource* ressources = TableRessourcesDe(&base_);
    TNetXi* sites = base_.ChercherTable("SITE");
    TNetXi* trajets = base_.ChercherTable("TRAJETSITE");
    std::vector<uint32_t> annexes;
    if (sites && trajets) {
      const uint32_t defaut = GetArticleSiteParDefaut(sites);
      // Existing sites are collected before the new ones are created, so that none enters the list
      // twice.
      for (uint32_t a = 1; a <= sites->NombreArticles(); ++a)
        if (a != defaut && sites->ExisteArticle(a)) annexes.push_back(a);
      if (defaut) {
        // Days (2), then one week (the code whose low byte is 1).
        const int32_t durees[] = {-2, -255};
        for (int k = 0; k < 2; ++k) {
          TypeSiteMemoire s;
          InitialiserSite(s);
          SetNomSite(s, Numerote("Annexe ", static_cast<uint32_t>(k + 2), 1));
          const uint32_t site = CreerArticlePlanning(sites, &s);
          // A journey is stored for one direction, so the pair is written both ways. None is
          // created between the two annexes.
          for (const auto& [x, y] : {std::pair{defaut, site}, std::pair{site, defaut}}) {
            TypeTrajetSiteMemoire t;
            InitialiserTrajetSite(t);
            t.SiteA = x;
            t.SiteB = y;
            t.DureeTrajet = durees[k];
            CreerArticlePlanning(trajets, &t);
          }
          annexes.push_back(site);
        }
      }
    }
    for (uint32_t a : ressources_) {
      TypeRessourceMemoire r;
      if (!TRessource::Lire(a, r)) continue;
      bool modifie = false;
      if ((r.Genre == GenreProfesseur || EstGenreEleves(r.Genre)) && Tirer(100) < kLimitesJoursSur100) {
        // One limit per drawn resource: 1 to 4 days a week, 2 to 7 half-days a week, or 5 to 64
        // days a year.
        switch (Tirer(3)) {
          case 0: r.JoursParSemaineMaximum = static_cast<int32_t>(1 + Tirer(4)); break;
          case 1: r.DemiJoursParSemaineMaximum = static_cast<int32_t>(2 + Tirer(6)); break;
          default: r.JoursParAnMaximum = static_cast<int32_t>(5 + Tirer(60)); break;
        }
        modifie = true;
      }
      if (r.Genre == GenreSalle && r.Salle.NombreSalles <= 1 && !annexes.empty() &&
          Tirer(100) < kSallesAnnexeSur100) {
        r.Salle.Site = annexes[Tirer(static_cast<uint32_t>(annexes.size()))];
        modifie = true;
      }
      // Unlike in Ecrire, the result is dropped: a refused change does not stop the mix.
      if (modifie) Ref<IResultat>(ressources->ModifierArticle(a, &r));
    }
    if (annexes.empty()) return;
    // The count is read again here, so the children created by CreerFamille can be put on an annex
    // too.
    for (uint32_t a = 1; a <= cours_->NombreArticles(); ++a) {
      TypeCoursMemoire c{};
      if (!cours_->LireCours(a, c) || Tirer(100) >= kCoursSurSiteSur100) continue;
      c.Site = annexes[Tirer(static_cast<uint32_t>(annexes.size()))];
      Ref<IResultat>(cours_->ModifierArticle(a, &c));
    }
  }

  TSupNetBase& base_;
  std::span<const uint32_t> classes_;
  std::mt19937 alea_;
  TNetCours* cours_ = nullptr;
  TNetXi* relations_ = nullptr;
  uint32_t places_ = 0;
  std::vector<uint32_t> ressources_;
};

}  // namespace

void MelangerPlanningEvaluateur(TSupNetBase& base, std::span<const uint32_t> classes, uint32_t graine) {
  TMelange(base, classes, graine).Melanger();
}

}  // namespace tq
