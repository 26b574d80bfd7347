/*
 * Fills a base that already holds resources and placed courses with the records around them, from
 * calendars and families to availabilities, sites and the publication tree. GenererEmploiDuTemps
 * counts the tables, runs TEmploiDuTemps::Generer, then turns the counts into differences. The
 * steps take article numbers from one copy of the resource lists and write through
 * CreerArticlePlanning and Modifier. Choices follow from an index or an article number by modulo;
 * the seeded draw picks just the memo texts. The grid must be set and the courses placed
 * beforehand, because the availabilities are worked out from the places of the courses.
 */
#include "tools/generateur_planning/planning_emploi_du_temps.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/cours.h"
#include "model/entities/cursus_module.h"
#include "model/entities/designations_protections.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/disponibilites.h"
#include "model/entities/etats_cours.h"
#include "model/entities/famille.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/liens_partie.h"
#include "model/entities/memo_cours.h"
#include "model/entities/partition.h"
#include "model/entities/placement_cours.h"
#include "model/entities/protection_cours.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/publication_internet.h"
#include "model/entities/regroupement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_famille.h"
#include "model/entities/relation_matieres.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/entities/sous_famille.h"
#include "model/entities/trajet_site.h"
#include "model/entities/typologie_cours.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/types_utilisateurs.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/creations_planning.h"
#include "tools/generateur_planning/generateur_planning.h"
#include "tools/generateur_planning/parametres_planning.h"

namespace tq {

namespace {

// One course in this many gets a memo, a grouping, availabilities, a
// protection; each kUnePaireSur courses may give one course family.
constexpr uint32_t kUnMemoSur = 25;
// The walk over the courses tests article numbers with remainder 1 for a memo, 2 for a grouping, 3
// for availabilities and 4 for a protection. The four divisors are multiples of 5, so those
// remainders also differ modulo 5 and no course gets two kinds of extra: 26 has a memo, 12 a
// grouping, 23 availabilities, 54 a protection. A divisor that is not a multiple of 5 would end
// that.
constexpr uint32_t kUnRegroupementSur = 10;
// Sets how many grouping records exist, not how many courses join one: 1000 courses give 5
// records, and anything from 1 to 399 courses gives one.
constexpr uint32_t kCoursParRegroupement = 200;
constexpr uint32_t kUneDisponibiliteCoursSur = 20;
constexpr uint32_t kUneProtectionCoursSur = 50;
constexpr uint32_t kUnePaireSur = 100;
// One teacher in this many has a closed block and, with an offset, a wish.
constexpr uint32_t kUneDisponibiliteProfesseurSur = 4;
constexpr uint32_t kUneProtectionSalleSur = 10;
constexpr uint32_t kUneClassePartitionneeSur = 4;
constexpr uint32_t kPairesMatieresIncompatibles = 10;
constexpr uint32_t kApportsParCursus = 4;
// Thirty hours, in hundredths.
constexpr int32_t kApport = 3000;
constexpr const char* kGroupeProtection = "Direction";

constexpr const char* kTextesMemos[] = {"Apporter le manuel", "Salle informatique réservée",
                                        "Cours rattrapé le mercredi", "Sortie pédagogique prévue",
                                        "Devoir surveillé en fin de séance"};

// A Pascal short string of at most maximum characters.
void CopierChaineCourte(uint8_t* cible, size_t maximum, const std::string& texte) {
  // The limit counts bytes, so an accented letter in UTF-8 uses two of them. The target needs
  // maximum + 1 bytes, the first for the length, and maximum must fit in that one byte. What lies
  // after the copied text is left as it was.
  const size_t n = std::min(texte.size(), maximum);
  cible[0] = static_cast<uint8_t>(n);
  std::copy_n(texte.data(), n, cible + 1);
}

// Finds the table by the name in T's description and checks its real type. A missing table, one of
// another class and one without its Xi all end in the same EResultat, so callers use the result
// without a null test.
template <class T>
T* TableDe(TSupNetBase& base) {
  auto* t = dynamic_cast<T*>(base.ChercherTable(T::Description().Nom));
  if (!t || !t->GetXi()) throw EResultat(std::string("table absente : ") + T::Description().Nom);
  return t;
}

// Writes a whole record back, so callers read the article first and change fields in that copy. A
// result that is not an error is let through; an error becomes an exception and stops the
// generation.
void Modifier(TNetXi* table, uint32_t article, void* enregistrement) {
  Ref<IResultat> refus(table->ModifierArticle(article, enregistrement));
  if (refus && refus->EstErreur()) throw EResultat(refus);
}

// Holds what the creation steps share: the base, the resource lists, the draw and the sizes of the
// grid. One object serves one run of Generer.
class TEmploiDuTemps {
 public:
  // The seed is mixed with a constant, so this draw does not follow the same sequence as an
  // mt19937 started from the plain seed. The grid sizes are read once here, so the grid has to be
  // in place before the object is built. On the default grid they are 22 places a day, 110 a week
  // and 2 an hour.
  TEmploiDuTemps(TSupNetBase& base, const TRessourcesPlanning& r, uint32_t graine)
      : base_(base), r_(r), alea_(graine ^ 0x5EED2026u) {
    // The grid the courses were placed on.
    const TGrille& g = GrilleCourante();
    placesParJour_ = static_cast<uint32_t>(g.NbPlacesParJour());
    placesParSemaine_ = static_cast<uint32_t>(g.NbPlacesParSemaine());
    duree_ = static_cast<uint32_t>(g.NbPlacesParHeure());
  }

  // An exception in one step ends the run, and nothing here removes the records that earlier steps
  // made. The availabilities of teachers read the course table, so they rely on courses that
  // already have their places.
  void Generer() {
    CreerCalendriers();
    CreerJoursFeries();
    CreerFamilles();
    CreerPartitionsEtLiens();
    CreerRelationsMatieres();
    CreerApports();
    CreerCoursEnrichis();
    CreerDisponibilitesProfesseurs();
    CreerProtectionsSalles();
    CreerSites();
    CreerArbrePublication();
  }

  // The half groups are resources, a table the summary does not count, so their number is kept
  // apart.
  uint32_t GroupesTD() const { return groupesTD_; }

 private:
  // ------------------------------------------------------------ calendars

  void CreerCalendriers() {
    // A default calendar number of 0 is taken as none, and the renaming is then passed over while
    // the two calendars below are still created.
    auto* t = TableDe<TNetCalendrier>(base_);
    // The default calendar keeps its weeks; its periods get their names.
    if (const uint32_t defaut = t->NumeroCalendrierParDefaut()) {
      TypeCalendrierMemoire c{};
      if (t->GetArticle(defaut, &c)) {
        const char* noms[kNombrePeriodesCalendrier] = {"Année", "Période 1", "Période 2", "Période 3", "Période 4"};
        for (int p = 0; p < kNombrePeriodesCalendrier; ++p) CopierChaineCourte(c.LibellesPeriodes[p], 12, noms[p]);
        Modifier(t, defaut, &c);
      }
    }
    // Bounds are first and last week, both included. Period 0 spans the year and the following
    // ones split it without gap or overlap; an unused period has an empty label and the bounds {0,
    // 0}.
    struct TCalendrier {
      const char* Libelle;
      const char* Periodes[kNombrePeriodesCalendrier];
      int Bornes[kNombrePeriodesCalendrier][2];
    };
    const TCalendrier calendriers[] = {
        {"Trimestres", {"Année", "Trimestre 1", "Trimestre 2", "Trimestre 3", ""}, {{1, 52}, {1, 14}, {15, 30}, {31, 52}, {0, 0}}},
        {"Semestres", {"Année", "Semestre 1", "Semestre 2", "", ""}, {{1, 52}, {1, 22}, {23, 52}, {0, 0}, {0, 0}}},
    };
    for (const TCalendrier& d : calendriers) {
      TypeCalendrierMemoire c;
      InitialiserCalendrier(c);
      SetLibelleCalendrier(c, d.Libelle);
      for (int p = 0; p < kNombrePeriodesCalendrier; ++p) {
        uint64_t bits = 0;
        // Week s is bit s, so bit 0 stays clear: weeks 1 to 14 give 0x7FFE. The test s >= 1 makes
        // the bounds {0, 0} yield no week at all.
        for (int s = d.Bornes[p][0]; s >= 1 && s <= d.Bornes[p][1]; ++s) bits |= uint64_t{1} << s;
        c.Periodes[p].Bits = bits;
        CopierChaineCourte(c.LibellesPeriodes[p], 12, d.Periodes[p]);
      }
      CreerArticlePlanning(t, &c);
    }
  }

  // The school holidays of the generated year, in weeks from its first day.
  void CreerJoursFeries() {
    auto* t = TableDe<TNetJourFerie>(base_);
    const TDateTime premiere = PremiereDatePlanning();
    // First day (weeks and days from the year's Monday), length in days.
    const int vacances[][3] = {{7, 5, 9}, {16, 5, 9}, {24, 5, 9}, {32, 5, 9}, {37, 2, 1}};
    for (const auto& v : vacances) {
      TypeJourFerieMemoire j;
      ViderEnregistrementJourFerie(j);
      j.DateDebut = premiere + 7 * v[0] + v[1];
      // The end date is included, hence the - 1: a length of one day gives the same start and end.
      j.DateFin = j.DateDebut + v[2] - 1;
      CreerArticlePlanning(t, &j);
    }
  }

  // ------------------------------------------------------------- families

  struct TFamilleDefinie {
    TypeGenreFamilles Genre;
    const char* Nom;
    std::vector<const char*> SousFamilles;
  };

  // Builds one family per kind of resource from the table below. The family is created first, then
  // its sub-families, since each record carries the article numbers of those above it; the
  // relations come last and need both.
  void CreerFamilles() {
    auto* familles = TableDe<TNetFamille>(base_);
    auto* sousFamilles = TableDe<TNetSousFamille>(base_);
    auto* relations = TableDe<TNetRelationFamille>(base_);
    // The spans point into r_, the object's own copy, so they stay valid for the whole loop.
    const std::pair<TFamilleDefinie, std::span<const uint32_t>> definies[] = {
        {{GF_Matieres, "Disciplines", {"Sciences", "Lettres", "Arts et sport"}}, r_.Matieres},
        {{GF_Professeurs, "Équipes pédagogiques", {"Équipe A", "Équipe B", "Équipe C", "Équipe D"}}, r_.Professeurs},
        {{GF_Classes, "Niveaux", {"Seconde", "Première", "Terminale"}}, r_.Classes},
        {{GF_Salles, "Bâtiments", {"Bâtiment A", "Bâtiment B"}}, r_.Salles},
    };
    for (const auto& [d, elements] : definies) {
      TypeFamilleMemoire f;
      InitialiserFamille(f);
      f.Genres = GenresFamilles(d.Genre);
      SetNomFamille(f, d.Nom);
      const uint32_t famille = CreerArticlePlanning(familles, &f);
      std::vector<uint32_t> articles;
      for (const char* nom : d.SousFamilles) {
        TypeSousFamilleMemoire s;
        InitialiserSousFamille(s);
        s.Famille = famille;
        s.Nom = Type_ChaineCourte30::DepuisTexte(nom);
        articles.push_back(CreerArticlePlanning(sousFamilles, &s));
      }
      for (size_t i = 0; i < elements.size(); ++i) {
        TypeRelationFamilleMemoire l{};
        l.Element = elements[i];
        l.Genre = d.Genre;
        l.Famille = famille;
        // Elements are dealt out in turn: with four teams, the teacher of index 5 goes to the
        // second, as 5 % 4 = 1. A family defined without any sub-family would divide by zero here.
        l.SousFamille = articles[i % articles.size()];
        CreerArticlePlanning(relations, &l);
      }
    }
  }

  // Every class its unnamed partition (the whole class); one class in
  // kUneClassePartitionneeSur also a partition of two half groups (TD
  // resources that the class contains), linked together: a link inside one
  // class asks for no student in common.
  void CreerPartitionsEtLiens() {
    auto* partitions = TableDe<TNetPartition>(base_);
    auto* liens = TableDe<TNetLiensPartie>(base_);
    TNetRessource* ressources = TableRessourcesDe(&base_);
    // The half groups are given the supervisor as owner, by its encrypted identifier. It is
    // computed once, as it is the same for all of them.
    TypeReferenceUtilisateur proprietaire;
    AffecterReferenceUtilisateur(proprietaire, CrypterIdentifiant(kIdentifiantSuperviseur));
    for (size_t i = 0; i < r_.Classes.size(); ++i) {
      TypePartitionMemoire p;
      InitialiserPartition(p);
      p.Classe = r_.Classes[i];
      p.CouleurParties = kCouleurPartitionSansNom;
      CreerArticlePlanning(partitions, &p);
      // Classes of index 0, 4, 8 and so on go further. The record p is used again for them, so the
      // named partition keeps the class set above.
      if (i % kUneClassePartitionneeSur != 0) continue;
      TypeRessourceMemoire classe{};
      // A class that cannot be read keeps its unnamed partition and gets no half groups, because
      // their code, name, size and calendar come from its record.
      if (!ressources->GetArticle(r_.Classes[i], &classe)) continue;
      p.Nom = Type_ChaineCourte30::DepuisTexte("Demi-groupes");
      // The split classes alternate: index 0 takes colour A and a link that is not mandatory,
      // index 4 colour B and a mandatory one. Obligatoire below uses the same quotient, so the two
      // go together.
      p.CouleurParties = (i / kUneClassePartitionneeSur) % 2 ? kCouleurPartitionB : kCouleurPartitionA;
      const uint32_t partition = CreerArticlePlanning(partitions, &p);
      uint32_t groupes[2] = {};
      for (uint32_t g = 0; g < 2; ++g) {
        TypeRessourceMemoire td;
        TRessource::InitialiserEnregistrement(td, GenreTD, 0);
        td.Code = Type_ChaineCourte16::DepuisTexte(classe.Code.Texte() + "-G" + std::to_string(g + 1));
        td.Nom = Type_ChaineCourte30::DepuisTexte(classe.Nom.Texte() + " groupe " + std::to_string(g + 1));
        // The group refers to its partition by article number, so the partition has to exist
        // before the groups.
        td.Partition = partition;
        // The first group takes the odd student: 31 gives (31 + 1) / 2 = 16, then 31 / 2 = 15. The
        // two sizes always add up to the class.
        td.EffectifSaisi = (classe.EffectifSaisi + 1 - g) / 2;
        td.Eleves.Calendrier = classe.Eleves.Calendrier;
        td.Proprietaire = proprietaire;
        groupes[g] = CreerRessourcePlanning(base_, td);
        // The link from class to group needs the group's article number, so it follows the
        // creation.
        CreerRelationRessourcesPlanning(base_, r_.Classes[i], groupes[g]);
      }
      TypeLienPartieMemoire l;
      InitialiserLienPartie(l);
      l.Ressource1 = groupes[0];
      l.Ressource2 = groupes[1];
      l.Obligatoire = static_cast<uint8_t>((i / kUneClassePartitionneeSur) % 2);
      CreerArticlePlanning(liens, &l);
      groupesTD_ += 2;
    }
  }

  // ------------------------------------------------------------- subjects

  void CreerRelationsMatieres() {
    auto* incompatibles = TableDe<TNetRelationMatieres>(base_);
    // Neighbours are paired, 0 with 1, 2 with 3, and no subject appears in two pairs. The test on
    // 2 * k + 1 stops short lists in time: seven subjects give three pairs and leave the last one
    // out.
    for (uint32_t k = 0; k < kPairesMatieresIncompatibles && 2 * k + 1 < r_.Matieres.size(); ++k) {
      TypeRelationMatieresMemoire m;
      InitialiserRelationMatieres(m);
      m.Matiere1 = r_.Matieres[2 * k];
      m.Matiere2 = r_.Matieres[2 * k + 1];
      CreerArticlePlanning(incompatibles, &m);
    }
    // Each teacher teaches the subject of its programme.
    auto* enseignees = TableDe<TNetRelationRessourceMatiere>(base_);
    // Subjects are given in turn by the teacher's index, starting again at the first when there
    // are more teachers than subjects. The test for an empty list protects the modulo.
    for (size_t i = 0; i < r_.Professeurs.size() && !r_.Matieres.empty(); ++i) {
      TypeRelationRessourceMatiereMemoire m;
      ViderEnregistrementRelationRessourceMatiere(m);
      m.Genre = GenreProfesseur;
      m.Ressource = r_.Professeurs[i];
      m.Matiere = r_.Matieres[i % r_.Matieres.size()];
      CreerArticlePlanning(enseignees, &m);
    }
  }

  // The contributions of the curricula (a base without any gets one), and
  // for each class the period of its calendar in which the first
  // contribution of a curriculum falls.
  void CreerApports() {
    // Without subjects there is nothing to contribute, and the modulo on their number below would
    // divide by zero.
    if (r_.Matieres.empty()) return;
    auto* cursus = TableDe<TNetCursus>(base_);
    // One curriculum at least is needed further down: premiers gets one entry per curriculum and
    // its size is used as a divisor for the classes.
    if (cursus->NombreArticles() == 0) {
      TypeCursusMemoire c;
      InitialiserCursus(c);
      c.Libelle = Type_ChaineCourte50::DepuisTexte("Tronc commun");
      c.Code = Type_ChaineCourte20::DepuisTexte("TC");
      CreerArticlePlanning(cursus, &c);
    }
    // The lookup is by name, and contributions cannot be made without the typology, so its absence
    // stops the generation before any contribution is created.
    const uint32_t typologie = ChercherTypologieParNom("Cours");
    if (!typologie) throw EResultat(std::string("typologie \"Cours\" absente"));
    auto* apports = TableDe<TNetApportMatiere>(base_);
    std::vector<uint32_t> premiers;
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, cursus->GetXi(), 0);
    const void* adresse = nullptr;
    // The article numbers are gathered first, so that the walk over the curricula is finished
    // before records are created.
    std::vector<uint32_t> elements;
    while (XiIterateurSuivantAdresse(it, adresse)) elements.push_back(it.Article);
    for (size_t k = 0; k < elements.size(); ++k) {
      for (uint32_t j = 0; j < kApportsParCursus; ++j) {
        TypeApportMatiereMemoire a;
        InitialiserApportMatiere(a);
        a.Apport = kApport;
        // Each curriculum continues where the one before stopped: with six subjects, the first
        // takes 0 to 3 and the second 4, 5, 0 and 1. With fewer than four subjects, a curriculum
        // gets the same one more than once.
        a.Matiere = r_.Matieres[(k * kApportsParCursus + j) % r_.Matieres.size()];
        a.Genre = ApportCursus;
        a.Element = elements[k];
        a.Typologie = typologie;
        const uint32_t apport = CreerArticlePlanning(apports, &a);
        if (j == 0) premiers.push_back(apport);
      }
    }
    auto* periodes = TableDe<TNetRelationApportPeriode>(base_);
    TNetRessource* ressources = TableRessourcesDe(&base_);
    for (size_t i = 0; i < r_.Classes.size(); ++i) {
      TypeRessourceMemoire classe{};
      if (!ressources->GetArticle(r_.Classes[i], &classe)) continue;
      TypeRelationApportPeriodeMemoire p{};
      p.Ressource = r_.Classes[i];
      p.Apport = premiers[i % premiers.size()];
      p.Calendrier = classe.Eleves.Calendrier;
      // Period 0 goes with the absence of a calendar. Otherwise the classes turn through periods 1
      // to 4, leaving out period 0 of the calendar, the whole year: class index 5 falls in period
      // 2.
      p.Periode = p.Calendrier ? 1 + static_cast<uint32_t>(i % 4) : 0;
      CreerArticlePlanning(periodes, &p);
    }
  }

  // -------------------------------------------------------------- courses

  // One walk over the courses, each changed once: a memo, a grouping,
  // availabilities and a protection of simple courses. Then the families:
  // in each hundred courses, three placed courses of every week that differ
  // become a father and its two children. The father's weeks are its
  // children's, its number of weeks their sum, its compactability what
  // comparing them gives, as the base tests would have them.
  void CreerCoursEnrichis() {
    TNetCours* cours = TableCoursDe(&base_);
    auto* memos = TableDe<TNetMemoCours>(base_);
    auto* regroupements = TableDe<TNetRegroupementCours>(base_);
    auto* disponibilites = TableDe<TNetDisponibiliteCours>(base_);
    auto* protections = TableDe<TNetProtectionCours>(base_);
    const uint32_t n = cours->NombreArticles();
    std::vector<uint32_t> groupes;
    // At least one grouping is made as soon as there is a course, which keeps groupes.size() from
    // being zero in the modulo below. Without courses neither loop runs.
    for (uint32_t g = 0; n && g < std::max<uint32_t>(1, n / kCoursParRegroupement); ++g) {
      TypeRegroupementCoursMemoire r;
      InitialiserRegroupement(r);
      r.Nom = ChaineCourte8DeTexte(Numerote("GRP", g + 1, 4));
      groupes.push_back(CreerArticlePlanning(regroupements, &r));
    }
    const uint64_t annee = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
    std::vector<uint32_t> famille;
    std::vector<std::vector<uint32_t>> familles;
    for (uint32_t a = 1; a <= n; ++a) {
      TypeCoursMemoire c{};
      if (!cours->LireCours(a, c)) continue;
      bool modifie = false;
      if (a % kUnMemoSur == 1) {
        TypeMemoCoursMemoire m{};
        m.Texte = Type_ChaineCourte255::DepuisTexte(kTextesMemos[Tirer(std::size(kTextesMemos))]);
        c.Memo = CreerArticlePlanning(memos, &m);
        modifie = true;
      }
      if (a % kUnRegroupementSur == 2) {
        // The quotient steps through the groupings: with two of them, course 2 joins the first, 12
        // the second and 22 the first again.
        c.Regroupement = groupes[(a / kUnRegroupementSur) % groupes.size()];
        modifie = true;
      }
      // Memo and grouping go through a single write, and courses with neither are not written at
      // all.
      if (modifie) Modifier(cours, a, &c);
      // Article 100 opens a new block and may itself be a member, since its remainder 0 is below
      // 50. The candidates of that block are therefore 100 to 149, and the first three that
      // qualify are taken. In the first block they are 1 to 49.
      if (a % kUnePaireSur == 0) famille.clear();
      // The family members keep apart from the availabilities: a father's
      // would close its children's places too.
      const bool membre = famille.size() < 3 && a % kUnePaireSur < kUnePaireSur / 2 && c.Etat == Pose &&
                          (c.DomaineCours.Bits & annee) == annee;
      if (membre) {
        famille.push_back(a);
        // A block with fewer than three qualifying courses gives no family, though the ones
        // already taken still skip the steps below.
        if (famille.size() == 3) familles.push_back(famille);
        continue;
      }
      // The record c read at the top is still right for place and weeks, as only its memo or
      // grouping can have changed.
      if (a % kUneDisponibiliteCoursSur == 3 && EstCoursPlace(c.Etat)) CreerDisponibilitesCours(disponibilites, a, c);
      if (a % kUneProtectionCoursSur == 4) {
        TypeProtectionCoursMemoire p;
        ViderEnregistrementProtectionCours(p);
        p.Cours = a;
        p.Designation = DesignationDeGroupe(kGroupeProtection);
        CreerArticlePlanning(protections, &p);
      }
    }
    // Families are written once the walk is over, so that membership is judged on courses whose
    // parentage and weeks this step has not yet touched. Members are in article order: the lowest
    // number becomes the father.
    for (const std::vector<uint32_t>& f : familles) CreerFamilleCours(cours, f[0], f[1], f[2]);
  }

  // Turns three simple courses into a father and two children, or leaves them as they are when the
  // children do not differ or one of the three cannot be read.
  void CreerFamilleCours(TNetCours* cours, uint32_t pere, uint32_t fils1, uint32_t fils2) {
    // Every field group, as the base tests compare children.
    constexpr uint16_t kComparerTout = 0x7FFF;
    // The NonIdentique bit is taken out before the test for zero and before the value is stored,
    // so neither depends on it.
    const auto compactabilite = static_cast<TypeEnsembleCompactabilite>(ComparerCours(fils1, fils2, kComparerTout) &
                                                                        ~(1u << NonIdentique));
    // Alike children would be compacted back into one course.
    if (!compactabilite) return;
    TypeCoursMemoire p{}, f1{}, f2{};
    // All three are read again, because the walk may have given them a memo or a grouping, and
    // before the first write, so that a failed read leaves no half-made family.
    if (!cours->LireCours(pere, p) || !cours->LireCours(fils1, f1) || !cours->LireCours(fils2, f2)) return;
    p.Parente = CoursPere;
    p.Compactabilite = compactabilite;
    p.DomaineCours.Bits = f1.DomaineCours.Bits | f2.DomaineCours.Bits;
    // The father's actual weeks, set just above, are added to the potential ones, so that a week
    // in use is always a possible week too.
    p.DomainePotentiel.Bits = f1.DomainePotentiel.Bits | f2.DomainePotentiel.Bits | p.DomaineCours.Bits;
    // A sum, not the size of the union: two children of 30 weeks over the same weeks give the
    // father 60, while its week bits stay those 30.
    p.NombreSemaines = f1.NombreSemaines + f2.NombreSemaines;
    Modifier(cours, pere, &p);
    auto* parentes = TableDe<TNetRelationParenteCours>(base_);
    for (const auto& [article, enfant] : {std::pair{fils1, &f1}, std::pair{fils2, &f2}}) {
      enfant->Parente = CoursFils;
      // The changed record is the local f1 or f2, reached through the pointer. The relation is
      // created after both of its courses have been marked.
      Modifier(cours, article, enfant);
      TypeRelationParenteCoursMemoire r;
      ViderEnregistrementRelationParenteCours(r);
      r.CoursPere = pere;
      r.CoursFils = article;
      CreerArticlePlanning(parentes, &r);
    }
  }

  // A wish on the course's own place, a closed block on the same hour of
  // the next working day: never where the course is.
  void CreerDisponibilitesCours(TNetXi* table, uint32_t cours, const TypeCoursMemoire& c) {
    // With a one-day week the next day would be the same day, and the closed block would fall on
    // the course itself. A place outside the week has nothing to attach to.
    if (placesParSemaine_ <= placesParJour_ || c.Place >= placesParSemaine_) return;
    // PlaceFin is included in the range, hence the - 1. On the default grid, a course at place 5
    // lasting 4 places gives a wish from 5 to 8.
    const uint32_t fin = std::min(c.Place + c.Duree, placesParSemaine_) - 1;
    TypeDisponibiliteMemoire d{};
    d.Genre = GRVoeu;
    d.Article = cours;
    d.PlaceDebut = c.Place;
    d.PlaceFin = fin;
    d.Semaines.Bits = c.DomaineCours.Bits;
    CreerArticlePlanning(table, &d);
    d.Genre = GRDisponibilite;
    // One day further, back to the first day after the last: place 5 gives 27, and place 93 on the
    // fifth day gives 115 % 110 = 5. The length is kept by the next line.
    d.PlaceDebut = (c.Place + placesParJour_) % placesParSemaine_;
    d.PlaceFin = d.PlaceDebut + (fin - c.Place);
    // The wish covers just the weeks of the course; the closed block holds for all valid weeks.
    d.Semaines.Bits = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
    CreerArticlePlanning(table, &d);
  }

  // ------------------------------------------------------------ resources

  // The places each teacher teaches on (any week), from the course links:
  // a closed block is put only on an hour on which it never teaches.
  void CreerDisponibilitesProfesseurs() {
    // Marks the taken places of all teachers in one pass over the course links, then looks for
    // free hours in that table, which avoids going through the links again for each teacher.
    if (r_.Professeurs.empty() || !duree_) return;
    TNetRessource* ressources = TableRessourcesDe(&base_);
    // Maps a resource's article number to its index among the teachers, -1 for other resources.
    // Articles count from 1, hence the extra element.
    std::vector<int32_t> rang(ressources->NombreArticles() + 1, -1);
    for (size_t i = 0; i < r_.Professeurs.size(); ++i)
      if (r_.Professeurs[i] < rang.size()) rang[r_.Professeurs[i]] = static_cast<int32_t>(i);
    // One row of a week's places per teacher, laid end to end: on the default grid, place 30 of
    // teacher 2 is element 2 * 110 + 30 = 250.
    std::vector<uint8_t> occupees(r_.Professeurs.size() * placesParSemaine_, 0);
    TNetCours* cours = TableCoursDe(&base_);
    TNetRelationCours* liens = TableRelationsCoursDe(&base_);
    for (uint32_t l = 1; l <= liens->NombreArticles(); ++l) {
      const TypeRelationCoursMemoire* r = liens->Adresse(l);
      // Also drops the links of classes, rooms and other resources, which have no row.
      if (!r || r->Ressource >= rang.size() || rang[r->Ressource] < 0) continue;
      TypeCoursMemoire c{};
      if (!cours->LireCours(r->Cours, c) || !EstCoursPlace(c.Etat)) continue;
      uint8_t* o = &occupees[static_cast<size_t>(rang[r->Ressource]) * placesParSemaine_];
      // The weeks of the course are ignored: a place taken in a single week counts as taken all
      // year, as the closed block will cover the year.
      for (uint32_t p = c.Place; p < c.Place + c.Duree && p < placesParSemaine_; ++p) o[p] = 1;
    }
    auto* table = TableDe<TNetDisponibiliteRessource>(base_);
    const uint64_t annee = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
    for (size_t i = 0; i < r_.Professeurs.size(); ++i) {
      const uint8_t* o = &occupees[i * placesParSemaine_];
      TypeDisponibiliteMemoire d{};
      d.Article = r_.Professeurs[i];
      d.Semaines.Bits = annee;
      if (i % kUneDisponibiliteProfesseurSur == 0) {
        // The last free hour of the week, from the end of the last day.
        for (uint32_t debut = placesParSemaine_ - duree_ + 1; debut-- > 0;) {
          // An hour must not run over into the next day. With 22 places a day and 2 an hour, the
          // search starts at 108, the last hour of the week; 87 is refused because 87 % 22 + 2 =
          // 23. The countdown goes to 0 included and moves by one place, so a block may start on a
          // half hour.
          if (debut % placesParJour_ + duree_ > placesParJour_) continue;
          if (std::any_of(o + debut, o + debut + duree_, [](uint8_t x) { return x != 0; })) continue;
          d.Genre = GRDisponibilite;
          d.PlaceDebut = debut;
          d.PlaceFin = debut + duree_ - 1;
          CreerArticlePlanning(table, &d);
          // The first hour found is the latest one free, and one is enough. A teacher with no free
          // hour gets no closed block.
          break;
        }
      } else if (i % kUneDisponibiliteProfesseurSur == 2) {
        // A wish for the first hour of each day's morning, weeks of the first half.
        d.Genre = GRVoeu;
        d.PlaceDebut = 0;
        d.PlaceFin = duree_ - 1;
        // The mask keeps bits 0 to 26, that is the weeks up to 26, among the valid ones.
        d.Semaines.Bits = annee & ((uint64_t{1} << 27) - 1);
        CreerArticlePlanning(table, &d);
      }
    }
  }

  void CreerProtectionsSalles() {
    auto* table = TableDe<TNetProtectionRessource>(base_);
    // Takes the rooms of index 0, 10, 20 and so on: 25 rooms give three protections, and a single
    // room is enough to give one.
    for (size_t i = 0; i < r_.Salles.size(); i += kUneProtectionSalleSur) {
      TypeProtectionRessourceMemoire p;
      InitialiserProtectionRessource(p);
      p.Genre = GenreSalle;
      p.Ressource = r_.Salles[i];
      p.Designation = DesignationDeGroupe(kGroupeProtection);
      CreerArticlePlanning(table, &p);
    }
  }

  // ---------------------------------------------------------------- sites

  // The default site alone holds no journey: an annex, and the journeys
  // both ways, so that the journeys' own reaction finds nothing to add.
  void CreerSites() {
    auto* trajets = TableDe<TNetTrajetSite>(base_);
    // A base that already has journeys is left as it is, without an annex; so is one without a
    // default site, as the journeys need both ends.
    if (trajets->NombreArticles() != 0) return;
    auto* sites = TableDe<TNetSite>(base_);
    const uint32_t defaut = GetArticleSiteParDefaut(sites);
    if (!defaut) return;
    TypeSiteMemoire s;
    InitialiserSite(s);
    SetNomSite(s, "Annexe");
    s.Couleur = 0x0080C0;
    const uint32_t annexe = CreerArticlePlanning(sites, &s);
    for (const auto& [a, b] : {std::pair{defaut, annexe}, std::pair{annexe, defaut}}) {
      TypeTrajetSiteMemoire t;
      InitialiserTrajetSite(t);
      t.SiteA = a;
      t.SiteB = b;
      t.DureeTrajet = 15;
      CreerArticlePlanning(trajets, &t);
    }
  }

  // ----------------------------------------------------------- publication

  // The tree the after-load pass declares, made by that pass itself through
  // a creation routine of this base's own for the length of the pass: a
  // later load then finds every variable and asks for nothing.
  void CreerArbrePublication() {
    auto* table = TableDe<TNetPublicationSurInternet>(base_);
    // These hooks are shared with the rest of the model, so the routine found there is set aside
    // and must be put back on every way out. While it is replaced, any creation of a publication
    // variable through the hook ends up in this table.
    TRoutinesParService& client = CrochetsModele().Client;
    auto avant = std::move(client.CreerPublicationSurInternet);
    std::exception_ptr refus;
    client.CreerPublicationSurInternet = [table, &refus](uint32_t pere, const std::string& nom, uint32_t indice,
                                                          const std::string& valeur, uint8_t type, bool publie,
                                                          bool modifie) {
      TypePublicationSurInternetMemoire v =
          THttpParametres::EnregistrementDeCreation(pere, nom, indice, valeur, type, publie, modifie);
      try {
        const uint32_t article = CreerArticlePlanning(table, &v);
        return XiLire(table->GetXi(), article);
      } catch (...) {
        // An exception is not let out through the pass that calls this routine: the first one is
        // kept, the creation is reported as failed, and the error is raised again at the end.
        if (!refus) refus = std::current_exception();
        return false;
      }
    };
    try {
      table->CreerArbreParDefaut();
    } catch (...) {
      // The replacement refers to the local refus, so it must not outlive this method, even when
      // the pass itself throws.
      client.CreerPublicationSurInternet = std::move(avant);
      throw;
    }
    client.CreerPublicationSurInternet = std::move(avant);
    // Comes after the hook is restored, so that the caller gets the error with the model's own
    // routine back in place.
    if (refus) std::rethrow_exception(refus);
  }

  // Gives a value from 0 to nombre - 1, or 0 for an empty set. The sequence of mt19937 is fixed by
  // the C++ standard, so the same seed gives the same draws with any library; an added draw would
  // shift those after it.
  uint32_t Tirer(size_t nombre) { return nombre ? static_cast<uint32_t>(alea_() % nombre) : 0; }

  TSupNetBase& base_;
  TRessourcesPlanning r_;
  std::mt19937 alea_;
  uint32_t placesParJour_ = 0, placesParSemaine_ = 0, duree_ = 0;
  uint32_t groupesTD_ = 0;
};

// The records a table holds.
template <class T>
uint32_t Nombre(TSupNetBase& base) {
  // Unlike TableDe, a missing table is not an error here and counts as zero.
  TNetXi* t = base.ChercherTable(T::Description().Nom);
  return t ? t->NombreArticles() : 0;
}

using TCompte = uint32_t (*)(TSupNetBase&);
// Each count of the summary with its table.
const std::pair<uint32_t TBilanPlanning::*, TCompte> kComptes[] = {
    {&TBilanPlanning::Calendriers, &Nombre<TNetCalendrier>},
    {&TBilanPlanning::JoursFeries, &Nombre<TNetJourFerie>},
    {&TBilanPlanning::Familles, &Nombre<TNetFamille>},
    {&TBilanPlanning::SousFamilles, &Nombre<TNetSousFamille>},
    {&TBilanPlanning::Partitions, &Nombre<TNetPartition>},
    {&TBilanPlanning::RelationsFamille, &Nombre<TNetRelationFamille>},
    {&TBilanPlanning::RelationsMatieres, &Nombre<TNetRelationMatieres>},
    {&TBilanPlanning::RelationsRessourceMatiere, &Nombre<TNetRelationRessourceMatiere>},
    {&TBilanPlanning::ApportsMatiere, &Nombre<TNetApportMatiere>},
    {&TBilanPlanning::RelationsApportPeriode, &Nombre<TNetRelationApportPeriode>},
    {&TBilanPlanning::LiensPartie, &Nombre<TNetLiensPartie>},
    {&TBilanPlanning::RegroupementsCours, &Nombre<TNetRegroupementCours>},
    {&TBilanPlanning::MemosCours, &Nombre<TNetMemoCours>},
    {&TBilanPlanning::RelationsParenteCours, &Nombre<TNetRelationParenteCours>},
    {&TBilanPlanning::DisponibilitesRessources, &Nombre<TNetDisponibiliteRessource>},
    {&TBilanPlanning::DisponibilitesCours, &Nombre<TNetDisponibiliteCours>},
    {&TBilanPlanning::ProtectionsRessources, &Nombre<TNetProtectionRessource>},
    {&TBilanPlanning::ProtectionsCours, &Nombre<TNetProtectionCours>},
    {&TBilanPlanning::Sites, &Nombre<TNetSite>},
    {&TBilanPlanning::TrajetsSite, &Nombre<TNetTrajetSite>},
    {&TBilanPlanning::VariablesPublication, &Nombre<TNetPublicationSurInternet>},
};

}  // namespace

// The counts before the step are kept in bilan itself, then replaced by the difference: 1 calendar
// before and 3 after give 2. If the step throws, bilan still holds the earlier counts. GroupesTD
// is added to what the caller passed, so it must come in with a meaningful value.
void GenererEmploiDuTemps(TSupNetBase& base, const TRessourcesPlanning& ressources, uint32_t graine,
                          TBilanPlanning& bilan) {
  // What the step adds: the default articles made before it are left out.
  for (const auto& [champ, compter] : kComptes) bilan.*champ = compter(base);
  TEmploiDuTemps e(base, ressources, graine);
  e.Generer();
  bilan.GroupesTD += e.GroupesTD();
  for (const auto& [champ, compter] : kComptes) bilan.*champ = compter(base) - bilan.*champ;
}

}  // namespace tq
