/*
 * Generates a whole planning in a base from a few options and a seed. TGenerateur sets the
 * parameters and default articles, then creates teachers, rooms, classes and subjects, keeping
 * their article numbers in vectors that the later steps draw from. Courses are placed greedily on
 * free slots, then come curricula, people, the timetable, the extras and a final recount of head
 * counts. Creations made here go through CreerArticlePlanning, whose exception abandons the
 * generation at the first refusal. The steps share one random generator, so their order is part of
 * the result.
 */
#include "tools/generateur_planning/generateur_planning.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/entities/civilite.h"
#include "model/entities/cours.h"
#include "model/entities/document_joint.h"
#include "model/entities/eleve.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/matiere.h"
#include "model/entities/programme.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/composantes_groupe.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/types_utilisateurs.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/articles_par_defaut.h"
#include "tools/generateur_planning/creations_planning.h"
#include "tools/generateur_planning/melange_evaluateur.h"
#include "tools/generateur_planning/parametres_planning.h"
#include "tools/generateur_planning/planning_emploi_du_temps.h"
#include "tools/generateur_planning/planning_personnes.h"

namespace tq {

// ------------------------------------------------------------ the creations

std::string Numerote(const char* prefixe, uint32_t numero, int chiffres) {
  char texte[64];
  // The width is a minimum: "GS", 1, 4 gives "GS0001", while "C", 12345, 4 gives "C12345", one
  // character longer but still distinct.
  std::snprintf(texte, sizeof texte, "%s%0*u", prefixe, chiffres, numero);
  return texte;
}

uint32_t CreerArticlePlanning(TNetXi* table, void* enregistrement) {
  uint32_t article = 0;
  Ref<IResultat> refus(table->CreerArticle(enregistrement, article));
  // A result that is not an error is let through, and the article number is then returned.
  if (refus && refus->EstErreur()) throw EResultat(refus);
  return article;
}

uint32_t CreerRessourcePlanning(TSupNetBase& base, TypeRessourceMemoire& ressource) {
  const uint32_t article = CreerArticlePlanning(TableRessourcesDe(&base), &ressource);
  // The relation names the article, so the resource must exist first. If the relation is refused,
  // the exception leaves the resource behind in the base.
  CreerRelationRessourcesPlanning(base, article, article);
  return article;
}

uint32_t CreerRelationRessourcesPlanning(TSupNetBase& base, uint32_t contenant, uint32_t contenu) {
  TypeRelationRessourcesMemoire r;
  InitialiserRelationRessources(r);
  // The order matters: the first resource is the container, the second what it contains.
  r.Ressource1 = contenant;
  r.Ressource2 = contenu;
  return CreerArticlePlanning(base.ChercherTable("RELATIONRESSOURCES"), &r);
}

namespace {

// Also the range of the subject draw in CreerCours and the modulus in CreerProgrammes, so
// CreerMatieres must make exactly this many.
constexpr uint32_t kNombreMatieres = 200;
// Must not exceed the 25 rooms counted for each group, or CreerSalles would index past the rooms
// it made.
constexpr uint32_t kSallesParGroupe = 4;
// One course in this many is left unplaced on purpose.
constexpr uint32_t kUnNonPlaceSur = 100;
constexpr uint32_t kContenusParProgramme = 3;
// One teacher in this many has a document attached.
constexpr uint32_t kUnDocumentSur = 20;

constexpr const char* kPrenoms[] = {"Alice", "Bernard", "Camille", "Denis", "Élise",  "François", "Gaëlle", "Hugo",
                                    "Inès",  "Jules",   "Karima",  "Louis", "Maëlle", "Nicolas",  "Océane", "Pierre"};

uint64_t Semaines(int premiere, int derniere, int pas = 1) {
  uint64_t bits = 0;
  // Bit s is week s and bit 0 stays unset, so 52 weeks fit in 64 bits. Semaines(1, 5, 2) sets bits
  // 1, 3 and 5, that is 0x2A.
  for (int s = premiere; s <= derniere; s += pas) bits |= uint64_t{1} << s;
  return bits;
}

// Half the courses every week, the others a half of the year's weeks, so
// that some resources hold two courses on one place in different weeks.
uint64_t SemainesDuCours(uint32_t tirage) {
  // Draws 0 to 3 take the whole year. Cases 4 and 5 are disjoint, as are 6 and 7, and only
  // disjoint courses can share a slot; odd weeks and the first half still overlap.
  switch (tirage % 8) {
    case 4: return Semaines(1, 52, 2);
    case 5: return Semaines(2, 52, 2);
    case 6: return Semaines(1, 26);
    case 7: return Semaines(27, 52);
    default: return Semaines(1, 52);
  }
}

// Serves for one generation: the vectors and the report only grow, so a second Generer on the same
// object would mix both runs.
class TGenerateur {
 public:
  TGenerateur(TSupNetBase& base, const TOptionsPlanning& options)
      : base_(base), options_(options), alea_(options.Graine) {
    // The planning is the supervisor's, whom every client's user base
    // holds: a course whose owner is no user is read with an error. One
    // scrambling for every record (its head is drawn at random).
    AffecterReferenceUtilisateur(proprietaire_, CrypterIdentifiant(kIdentifiantSuperviseur));
  }

  TBilanPlanning Generer() {
    // The parameters come first because CreerCours works out its slots from the current grid, and
    // the default articles next because courses name the default weighting and typology.
    ParametrerPlanning(base_, options_.Grille);
    CreerArticlesParDefautPlanning(base_);
    const uint32_t n = options_.NombreCours;
    // Keeps one teacher, one room and one class for small plannings, as courses index and take
    // modulo by these counts. 1000 courses give 100 teachers, 100 rooms, 25 classes and 2
    // groupings; 5 courses give 1, 1, 1 and 0.
    const uint32_t auMoinsUn = n ? 1 : 0;
    CreerProfesseurs(std::max(n / 10, auMoinsUn));
    CreerSalles(std::max(n / 10, auMoinsUn));
    CreerClasses(std::max(n / 40, auMoinsUn), n / 400);
    CreerMatieres();
    CreerCours(n);
    CreerProgrammes();
    CreerPersonnesPlanning(base_, options_,
                           {.Proprietaire = proprietaire_,
                            .Professeurs = professeurs_,
                            .Salles = salles_,
                            .Classes = classes_,
                            .Matieres = matieres_},
                           bilan_);
    // Last: it gives the curricula their contributions and declares the
    // publication tree with the establishment as it ends.
    GenererEmploiDuTemps(base_, {professeurs_, salles_, classes_, matieres_}, options_.Graine, bilan_);
    if (options_.MelangeEvaluateur) MelangerPlanningEvaluateur(base_, classes_, options_.Graine);
    CreerEnPlus();
    // Reads the enrolments and groupings the earlier steps left, so a step that changes them has
    // to come before it.
    RecompterEffectifs();
    return bilan_;
  }

 private:
  // Gives 0 to nombre - 1. The plain modulo keeps a seed's draws the same everywhere, which
  // std::uniform_int_distribution does not promise. A range of 0 consumes no draw.
  uint32_t Tirer(uint32_t nombre) { return nombre ? static_cast<uint32_t>(alea_() % nombre) : 0; }

  // The fields shared by the resources made here. valeur is the capacity of a room and the head
  // count of a class; teachers and groupings pass 0.
  TypeRessourceMemoire Ressource(uint8_t genre, uint32_t valeur, const std::string& code, const std::string& nom) {
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, genre, valeur);
    r.Code = Type_ChaineCourte16::DepuisTexte(code);
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Proprietaire = proprietaire_;
    return r;
  }

  void CreerProfesseurs(uint32_t nombre) {
    for (uint32_t i = 1; i <= nombre; ++i) {
      // The password stays empty.
      TypeRessourceMemoire r = Ressource(GenreProfesseur, 0, Numerote("P", i, 5), Numerote("Enseignant ", i, 5));
      r.Prenom = Type_ChaineCourte30::DepuisTexte(kPrenoms[Tirer(static_cast<uint32_t>(std::size(kPrenoms)))]);
      professeurs_.push_back(CreerRessourcePlanning(base_, r));
    }
    bilan_.Professeurs = nombre;
  }

  void CreerSalles(uint32_t nombre) {
    std::vector<uint32_t> capacites;
    for (uint32_t i = 1; i <= nombre; ++i) {
      // From 20 to 49 seats, kept by room rank so that the groups below can add them up.
      capacites.push_back(20 + Tirer(30));
      TypeRessourceMemoire r = Ressource(GenreSalle, capacites.back(), Numerote("S", i, 5), Numerote("Salle ", i, 5));
      salles_.push_back(CreerRessourcePlanning(base_, r));
    }
    bilan_.Salles = nombre;
    // One group of kSallesParGroupe rooms for every 25 rooms.
    const uint32_t groupes = nombre / 25;
    for (uint32_t g = 0; g < groupes; ++g) {
      uint32_t capacite = 0;
      // Group g takes four consecutive rooms: 50 rooms make 2 groups, over ranks 0 to 3 and 4 to
      // 7. The other rooms stay outside any group.
      for (uint32_t k = 0; k < kSallesParGroupe; ++k) capacite += capacites[g * kSallesParGroupe + k];
      TypeRessourceMemoire r =
          Ressource(GenreSalle, capacite, Numerote("GS", g + 1, 4), Numerote("Groupe de salles ", g + 1, 4));
      r.Salle.NombreSalles = kSallesParGroupe;
      // Not added to salles_, so CreerCours draws single rooms and not groups.
      const uint32_t groupe = CreerRessourcePlanning(base_, r);
      for (uint32_t k = 0; k < kSallesParGroupe; ++k)
        CreerRelationRessourcesPlanning(base_, groupe, salles_[g * kSallesParGroupe + k]);
    }
    bilan_.GroupesDeSalles = groupes;
  }

  // Grouping g holds the classes whose rank is g modulo the groupings.
  void CreerClasses(uint32_t nombre, uint32_t regroupements) {
    for (uint32_t i = 1; i <= nombre; ++i) {
      // From 15 to 34 students, at the same rank as the class in classes_; CreerCours relies on
      // that match for a course's head count.
      effectifs_.push_back(15 + Tirer(20));
      TypeRessourceMemoire r =
          Ressource(GenreClasse, effectifs_.back(), Numerote("C", i, 4), Numerote("Classe ", i, 4));
      classes_.push_back(CreerRessourcePlanning(base_, r));
    }
    bilan_.Classes = nombre;
    for (uint32_t g = 0; g < regroupements; ++g) {
      TypeRessourceMemoire r = Ressource(GenreGroupe, 0, Numerote("R", g + 1, 4), Numerote("Regroupement ", g + 1, 4));
      const uint32_t regroupement = CreerRessourcePlanning(base_, r);
      // With 25 classes and 2 groupings, the first holds ranks 0, 2, up to 24 and the second 1, 3,
      // up to 23, so a class is in one grouping only. The step cannot be 0, since the outer loop
      // then does not run.
      for (uint32_t k = g; k < nombre; k += regroupements)
        CreerRelationRessourcesPlanning(base_, regroupement, classes_[k]);
    }
    bilan_.Regroupements = regroupements;
  }

  void CreerMatieres() {
    // This is the current base's table, not one looked up from base_, so base_ must be the current
    // base during the generation.
    TNetMatiere* t = TableMatiereCourante();
    for (uint32_t i = 1; i <= kNombreMatieres; ++i) {
      TypeMatiereMemoire m;
      InitialiserMatiere(m);
      SetCodeMatiere(m, Numerote("M", i, 3));
      SetLibelleMatiere(m, Numerote("Matière ", i, 3));
      m.Proprietaire = proprietaire_;
      matieres_.push_back(CreerArticlePlanning(t, &m));
    }
    bilan_.Matieres = kNombreMatieres;
  }

  void CreerCours(uint32_t nombre) {
    // Without courses there may be no class or teacher, and the modulo below would divide by zero.
    if (!nombre) return;
    const TGrille* grille = &GrilleCourante();
    const uint32_t placesParJour = static_cast<uint32_t>(grille->NbPlacesParJour());
    // A course lasts one hour, that is as many places as the grid has in an hour.
    const uint32_t duree = static_cast<uint32_t>(grille->NbPlacesParHeure());
    const uint32_t jours = static_cast<uint32_t>(grille->NbPlacesParSemaine()) / placesParJour;
    // Slots are whole hours from the start of the day, and places left over at its end are unused.
    // 22 places a day at 2 an hour over 5 days give 11 slots a day and 55 a week.
    const uint32_t creneauxParJour = placesParJour / duree;
    const uint32_t creneaux = jours * creneauxParJour;
    const uint32_t nonPlace = GetPlaceNonPlace(&base_);
    const uint32_t ponderation = PonderationParDefautPlanning(base_);
    const uint32_t typologie = TypologieParDefautPlanning(base_);
    // The weeks each teacher, class and room holds on each slot.
    const size_t p = professeurs_.size(), s = salles_.size(), c = classes_.size();
    // One week mask for each resource and slot, in rows of creneaux entries: teachers first, then
    // rooms, then classes. The size is fixed here, as the loop keeps pointers into it.
    std::vector<uint64_t> occupees((p + s + c) * creneaux, 0);
    TNetCours* cours = TableCoursDe(&base_);
    TNetXi* relations = base_.ChercherTable("RELATIONCOURS");
    for (uint32_t i = 0; i < nombre; ++i) {
      // All draws for a course are made before the search and whatever its outcome, so the number
      // consumed does not depend on how full the planning is. Reordering them changes the planning
      // a seed gives.
      const uint32_t prof = Tirer(static_cast<uint32_t>(p));
      const uint32_t salle = Tirer(static_cast<uint32_t>(s));
      // Classes take turns, so their numbers of courses differ by one at most.
      const uint32_t classe = i % static_cast<uint32_t>(c);
      const uint32_t matiere = matieres_[Tirer(kNombreMatieres)];
      const uint64_t semaines = SemainesDuCours(Tirer(8));
      const bool laisse = Tirer(kUnNonPlaceSur) == 0;
      const uint32_t depart = Tirer(creneaux);
      uint64_t* occupation[3] = {&occupees[prof * creneaux], &occupees[(p + salle) * creneaux],
                                 &occupees[(p + s + classe) * creneaux]};
      uint32_t place = nonPlace;
      // Tries each slot once from a random start, wrapping round the week, and keeps the first
      // that suits. When none does, place stays at nonPlace, as for a course left out on purpose.
      for (uint32_t k = 0; !laisse && k < creneaux; ++k) {
        const uint32_t creneau = (depart + k) % creneaux;
        // The slot must be free for the teacher, the room and the class in every week of the
        // course. Weeks held by others do not count: an odd-week course fits where an even-week
        // one already is.
        if ((occupation[0][creneau] | occupation[1][creneau] | occupation[2][creneau]) & semaines) continue;
        for (uint64_t* o : occupation) o[creneau] |= semaines;
        // Turns a slot into a place. With 11 slots and 22 places a day, slot 13 is the third of
        // the second day: 1 * 22 + 2 * 2 = 26.
        place = creneau / creneauxParJour * placesParJour + creneau % creneauxParJour * duree;
        break;
      }
      TypeCoursMemoire r{};
      r.Parente = CoursSimple;
      // The state follows from the place, so the two cannot disagree.
      r.Etat = place == nonPlace ? APoser : Pose;
      r.DomaineCours.Bits = semaines;
      r.DomainePotentiel.Bits = semaines;
      r.Place = place;
      r.Duree = duree;
      // 52 for a course held all year, 26 for the half-year patterns.
      r.NombreSemaines = static_cast<uint32_t>(std::popcount(semaines));
      r.Matiere = matiere;
      r.Ponderation = r.PonderationT2 = ponderation;
      r.Typologie = typologie;
      r.Effectif = effectifs_[classe];
      r.Proprietaire = proprietaire_;
      r.DernierModificateur = proprietaire_;
      const uint32_t article = CreerArticlePlanning(cours, &r);
      // An unplaced course gets its three relations too, over the same weeks as the course itself.
      for (uint32_t ressource : {professeurs_[prof], classes_[classe], salles_[salle]}) {
        TypeRelationCoursMemoire l{};
        l.Ressource = ressource;
        l.Cours = article;
        l.Semaines.Bits = semaines;
        CreerArticlePlanning(relations, &l);
      }
      // Counts both the courses left out on purpose and those for which no slot was free.
      if (place == nonPlace) ++bilan_.CoursNonPlaces;
    }
    bilan_.Cours = nombre;
  }

  void CreerProgrammes() {
    TNetProgramme* programmes = TableProgrammesDe(&base_);
    TNetProgrammeContenu* contenus = TableProgrammesContenusDe(&base_);
    TNetRelationProgrammeRessource* relations = TableRelationsProgrammeRessourceDe(&base_);
    TNetDocumentJoint* documents = TableDocumentsJointsDe(&base_);
    TNetRelationDocumentJoint* liens = TableRelationsDocumentsJointsDe(&base_);
    TNetFichierExterne* fichiers = TableFichiersExternesDe(&base_);
    // Without a base file there is no documents' folder to write into.
    const bool avecDocuments = !base_.GetNomFichier().empty();
    for (uint32_t i = 0; i < professeurs_.size(); ++i) {
      TypeProgrammeMemoire p;
      ViderEnregistrementProgramme(p);
      p.Nom = Type_ChaineCourte40::DepuisTexte(Numerote("Programme ", i + 1, 5));
      p.Ressource = professeurs_[i];
      // Ranks wrap round the subjects, and round the classes further down. A teacher exists only
      // when there is at least one class, so that modulo is never by zero.
      p.Matiere = matieres_[i % kNombreMatieres];
      p.EstDeploye = static_cast<uint8_t>(i % 2);
      const uint32_t programme = CreerArticlePlanning(programmes, &p);
      uint32_t premier = 0;
      for (uint32_t k = 1; k <= kContenusParProgramme; ++k) {
        TypeProgrammeContenuMemoire c;
        ViderEnregistrementContenu(c);
        c.Programme = programme;
        c.Nom = Type_ChaineCourte20::DepuisTexte(Numerote("Séance ", k, 2));
        c.Description = Type_ChaineCourte80::DepuisTexte("Contenu de la séance");
        c.NbSeance = static_cast<int32_t>(1 + Tirer(4));
        c.NoOrdre = static_cast<int32_t>(k);
        const uint32_t contenu = CreerArticlePlanning(contenus, &c);
        // The first content is remembered because the document, if there is one, is linked to it.
        if (k == 1) premier = contenu;
      }
      bilan_.ContenusProgrammes += kContenusParProgramme;
      TypeRelationProgrammeRessourceMemoire r;
      ViderEnregistrementRelationProgrammeRessource(r);
      r.Programme = programme;
      r.Ressource = classes_[i % classes_.size()];
      CreerArticlePlanning(relations, &r);
      // Teachers of rank 0, 20, 40 and so on get a document, so a planning with a single teacher
      // has one too.
      if (avecDocuments && i % kUnDocumentSur == 0) CreerDocument(documents, liens, fichiers, i, premier);
    }
    bilan_.Programmes = static_cast<uint32_t>(professeurs_.size());
  }

  void CreerDocument(TNetDocumentJoint* documents, TNetRelationDocumentJoint* liens, TNetFichierExterne* fichiers,
                     uint32_t professeur, uint32_t contenu) {
    const std::string nom = Numerote("Support ", professeur + 1, 5) + ".txt";
    std::string chemin;
    documents->CheminRelatifRessource(professeurs_[professeur], nom, chemin);
    const std::string texte = "Support de cours " + std::to_string(professeur + 1) + "\r\n";
    TMemoryStream contenuFichier;
    contenuFichier.Write(texte.data(), static_cast<int32_t>(texte.size()));
    // Writing leaves the position at the end of the stream; it is put back so that the file is
    // taken from its first byte.
    contenuFichier.SetPosition(0);
    uint32_t fichier = 0;
    // The file comes first, then the document that names it, then the link that names the
    // document: each record needs the article number of the one before.
    fichiers->AjouterFichier(chemin, kGenreDocumentJoint, fichier, contenuFichier);
    TypeDocumentJointMemoire d;
    ViderEnregistrementDocumentJoint(d);
    d.Professeur = professeurs_[professeur];
    d.FichierExterne = fichier;
    d.CheminOriginalSurClient = Type_ChaineCourte255::DepuisTexte("C:\\Cours\\" + nom);
    TypeRelationDocumentJointMemoire l;
    ViderEnregistrementRelationDocumentJoint(l);
    l.DocumentJoint = CreerArticlePlanning(documents, &d);
    l.ProgrammeContenu = contenu;
    CreerArticlePlanning(liens, &l);
    ++bilan_.DocumentsJoints;
  }

  // The computed head counts as the server keeps them in a planning it
  // writes: a class's, TD group's or option's its enrolled students, then a
  // grouping's the sum of its components' head counts.
  void RecompterEffectifs() {
    TNetRessource* table = TableRessourcesCourante();
    std::vector<uint32_t> groupes, eleves;
    const auto ecrire = [&](uint32_t a, TypeRessourceMemoire& r, uint32_t effectif) {
      // An unchanged count is not written back, which spares a change to the table.
      if (r.EffectifCalcule == effectif) return;
      r.EffectifCalcule = effectif;
      Ref<IResultat> refus(table->ModifierArticle(a, &r));
      if (refus && refus->EstErreur()) throw EResultat(refus);
    };
    // Positions run from 1 to the number of articles, both included.
    for (uint32_t p = 1; p <= XiNombreArticles(table->GetXi()); ++p) {
      const uint32_t a = XiArticleALaPosition(table->GetXi(), p, 0);
      TypeRessourceMemoire r;
      if (!TRessource::Lire(a, r)) continue;
      // Groupings are only noted here. Their sum reads the counts of their components, which are
      // final only when this loop is over.
      if (r.Genre == GenreGroupe) groupes.push_back(a);
      if (!EstGenreEleves(r.Genre)) continue;
      eleves.clear();
      // A negative answer is taken as 0; cast as it is, -1 would become 4294967295.
      ecrire(a, r, static_cast<uint32_t>(std::max(0, ListerElevesDeRessource(a, eleves))));
    }
    std::vector<uint32_t> membres;
    for (uint32_t g : groupes) {
      membres.clear();
      ListerMembresDeRegroupement(g, membres);
      int32_t total = 0;
      // Adds the member's head count to total, which starts again from 0 for each grouping.
      for (uint32_t m : membres) AjouterEffectifRessource(m, total);
      TypeRessourceMemoire r;
      if (TRessource::Lire(g, r)) ecrire(g, r, static_cast<uint32_t>(std::max(0, total)));
    }
  }

  void CreerEnPlus() {
    auto* calendriers = dynamic_cast<TNetCalendrier*>(base_.ChercherTable(TNetCalendrier::Description().Nom));
    for (uint32_t i = 1; i <= options_.CalendriersEnPlus; ++i) {
      TypeCalendrierMemoire c;
      InitialiserCalendrier(c);
      SetLibelleCalendrier(c, "Calendrier " + std::to_string(i));
      CreerArticlePlanning(calendriers, &c);
      ++bilan_.Calendriers;
    }
    // Five characters in base 36 after a '#', which no default name has:
    // distinct below 36^4.
    auto* civilites = dynamic_cast<TNetCivilite*>(base_.ChercherTable(TNetCivilite::Description().Nom));
    // 36^4 = 1679616 names are available; a larger request is cut to that, as names would repeat
    // beyond it.
    for (uint32_t i = 0; i < std::min(options_.CivilitesEnPlus, 36u * 36 * 36 * 36); ++i) {
      std::string nom = "#";
      // Four digits, lowest first and padded with zeros: 35 gives "#z000" and 37 gives "#1100".
      for (uint32_t k = i, j = 0; j < 4; ++j, k /= 36) nom += "0123456789abcdefghijklmnopqrstuvwxyz"[k % 36];
      TypeCiviliteMemoire c;
      ViderEnregistrementCivilite(c);
      SetNomCivilite(c, nom);
      CreerArticlePlanning(civilites, &c);
      ++bilan_.Civilites;
    }
  }

  TSupNetBase& base_;
  TOptionsPlanning options_;
  std::mt19937 alea_;
  TypeReferenceUtilisateur proprietaire_;
  // Article numbers in order of creation. Code above uses the rank in these vectors, not the
  // article, to tie a resource to its occupation row or head count.
  std::vector<uint32_t> professeurs_, salles_, classes_, matieres_;
  std::vector<uint32_t> effectifs_;
  TBilanPlanning bilan_;
};

}  // namespace

TBilanPlanning GenererPlanning(TSupNetBase& base, const TOptionsPlanning& options) {
  return TGenerateur(base, options).Generer();
}

void AjouterSuperviseurPlanning() {
  // A supervisor already in the user base is left as it is, so calling this again adds nobody.
  if (BaseUtilisateurs().ChercherSuperviseur()) return;
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 1;
  u.Nom = Type_ChaineCourte32::DepuisTexte(std::string(kIdentifiantSuperviseur));
  // Built from the same constant as the owner's reference in TGenerateur, so that the owner of the
  // generated records is a user the base holds.
  u.Identifiant = CrypterIdentifiant(kIdentifiantSuperviseur);
  u.Genre = GU_Superviseur;
  BaseUtilisateurs().AjouterUtilisateur(u);
}

}  // namespace tq
