/*
 * Fills a planning base with the records about people: students and what they are enrolled in,
 * curricula, teachers' extras, labels, reservation requests, SMS and letters. TPersonnes runs one
 * creation step after another; the early steps keep the article numbers they receive in vectors,
 * and the later ones pick from these to fill their references. The choices come from constant
 * tables, from the loop rank, or from one random stream shared by the steps, so the order of steps
 * and draws decides what a given seed produces. Counts go to the caller's TBilanPlanning along the
 * way, and an exception from a creation ends the run with the earlier records left in place.
 */
#include "tools/generateur_planning/planning_personnes.h"

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/temps/date_heure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/courriers.h"
#include "model/entities/cursus_module.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/demande_reservation_destinataire.h"
#include "model/entities/demande_reservation_famille.h"
#include "model/entities/demande_reservation_ressource.h"
#include "model/entities/eleve.h"
#include "model/entities/famille.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/partition.h"
#include "model/entities/pays.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/relation_professeur_diplome.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/entities/sms.h"
#include "model/entities/sous_famille.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/articles_par_defaut.h"
#include "tools/generateur_planning/creations_planning.h"

namespace tq {

namespace {

constexpr const char* kModalites[] = {"Concours", "Dossier", "Entretien", "Validation des acquis", "Passerelle"};

struct TPaysPlanning {
  const char* Code;
  const char* Nom;
  const char* Nationalite;
};
// The order matters twice: kLieux refers to these rows by rank, and CreerEleves takes rank 0 as
// the home country when it draws a birth abroad. New countries go at the end.
constexpr TPaysPlanning kPays[] = {
    {"FRA", "France", "Française"},  {"BEL", "Belgique", "Belge"},      {"CHE", "Suisse", "Suisse"},
    {"ESP", "Espagne", "Espagnole"}, {"DEU", "Allemagne", "Allemande"}, {"MAR", "Maroc", "Marocaine"},
};

struct TLieuPlanning {
  const char* Libelle;
  // Used as an index into pays_ without a check, so it must be below the number of rows in kPays.
  int Pays;  // rank in kPays
};
// Five of the twelve places lie outside France, so a student born in a listed place can be foreign
// too.
constexpr TLieuPlanning kLieux[] = {
    {"Paris", 0},    {"Lyon", 0},      {"Marseille", 0}, {"Toulouse", 0}, {"Lille", 0},   {"Nantes", 0},
    {"Besançon", 0}, {"Bruxelles", 1}, {"Liège", 1},     {"Genève", 2},   {"Séville", 3}, {"Rabat", 5},
};

constexpr const char* kNomsEleves[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert",  "Richard",
                                       "Petit",  "Durand",  "Leroy",  "Moreau", "Lefèvre", "Garçon"};
constexpr const char* kPrenomsEleves[] = {"Léa",   "Hugo", "Chloé", "Lucas",   "Zoé",    "Noé",   "Inès",  "Théo",
                                          "Anaïs", "Enzo", "Jade",  "Raphaël", "Maëlys", "Louis", "Célia", "Adam"};

// The curricula, four modules each and the one they all share.
struct TCursusPlanning {
  const char* Libelle;
  // Also the prefix of the module codes: "L1" gives "L1-U1" to "L1-U4".
  const char* Code;
};
constexpr TCursusPlanning kCursus[] = {
    {"Licence 1re année", "L1"}, {"Licence 2e année", "L2"}, {"Licence 3e année", "L3"},
    {"Master 1re année", "M1"},  {"Master 2e année", "M2"},  {"Diplôme d'université", "DU"},
};
constexpr uint32_t kModulesParCursus = 4;

// The names of the two partitions of TD groups a class gets, and their
// groups.
constexpr const char* kPartitionsEleves[] = {"Groupes de TD", "Groupes de TP"};
// A class that gets its own partitions therefore gains two times three, six groups.
constexpr uint32_t kGroupesParPartition = 3;

// One teacher in this many has a preferred diploma, one in so many a quota
// record, one request per so many teachers; one room in so many has a long
// label; one student in so many gets an SMS and one in so many a letter.
constexpr uint32_t kUnDiplomeSur = 5;
// These intervals are applied to zero-based ranks, so the first item is taken whenever there is
// one: ten teachers give three quota records, for ranks 0, 4 and 8.
constexpr uint32_t kUneQuotiteSur = 4;
constexpr uint32_t kUneDemandeSur = 20;
constexpr uint32_t kUnLibelleSalleSur = 5;
// Also the interval for teachers' SMS and for the students' AvecReceptionSMS flag. CreerEleves and
// CreerSMS must both go on using it, or messages would go to students whose flag is off.
constexpr uint32_t kUnSMSEleveSur = 20;
constexpr uint32_t kUnCourrierEleveSur = 200;
constexpr uint32_t kUnCourrierProfesseurSur = 100;

// The request recipients' user group; the room equipment family of the
// requests when the base has no sub-family yet.
constexpr const char* kGroupeDestinataire = "Gestion des salles";
constexpr const char* kFamilleEquipements = "Équipements";
constexpr const char* kSousFamillesEquipements[] = {"Vidéoprojecteur", "Tableau interactif"};

struct TLettrePlanning {
  const char* Libelle;
  int32_t Destinataire;
  const char* Fichier;
  const char* Texte;
};
// CreerCourriers picks a row by rank, 0 for students and 1 for teachers, so the order must be kept
// and a new letter goes at the end.
constexpr TLettrePlanning kLettres[] = {
    {"Convocation aux examens", kDestinataireEleve, "Lettre type convocation.cou",
     "Madame, Monsieur, vous êtes convoqué(e) aux examens.\r\n"},
    {"Service prévisionnel", kDestinataireRessource, "Lettre type service.cou",
     "Madame, Monsieur, voici votre service prévisionnel.\r\n"},
};

// The number is padded with zeros to at least chiffres digits; a longer number is kept whole.
// Numeroter("etu", 42, 6) gives "etu000042". Prefix and digits together must stay under 64
// characters, as snprintf cuts what goes beyond.
std::string Numeroter(const char* prefixe, uint32_t numero, int chiffres) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%s%0*u", prefixe, chiffres, numero);
  return texte;
}

// N is deduced from the field, so the text is converted for the capacity of the field it goes
// into.
template <int N>
void Ecrire(TChaineCourte<N>& champ, std::string_view texte) {
  champ = TChaineCourte<N>::DepuisTexte(texte);
}

// Raises when the table is missing, so the callers use the result without testing it for null.
TNetXi* TableNommee(TSupNetBase& base, const std::string& nom) {
  TNetXi* t = base.ChercherTable(nom);
  if (!t) throw Exception("table " + nom + " absente de la base");
  return t;
}

// A quota record's weekly values, freed whatever happens.
struct TQuotitesTenues {
  // Zeroed at once, so that the destructor finds defined values even if the initialisation of the
  // quotas raises.
  TypeQuotitesProfesseurMemoire Q{};
  ~TQuotitesTenues() { LibererQuotitesProfesseur(Q); }
};

class TPersonnes {
 public:
  // Keeps references and copies nothing: the four arguments must outlive the object.
  TPersonnes(TSupNetBase& base, const TOptionsPlanning& options, const TPlanningFait& fait, TBilanPlanning& bilan)
      // A stream of its own, so that the draws of the other records stay
      // what they were.
      : base_(base), options_(options), fait_(fait), bilan_(bilan), alea_(options.Graine ^ 0x50A5EEDu) {}

  // The order is a requirement. Students index modalites_, pays_ and lieux_, which must be filled
  // by then; SMS and letters go through eleves_, and would reach no student if they ran earlier.
  // Since the steps share alea_, moving one or adding a draw to it also changes the records of the
  // steps after it for the same seed.
  void Creer() {
    CreerModalites();
    CreerPaysEtLieux();
    CreerEleves();
    CreerCursusEtModules();
    CreerDiplomesEtQuotites();
    CreerLibelles();
    CreerDemandes();
    CreerSMS();
    CreerCourriers();
  }

 private:
  // Gives a rank from 0 to nombre - 1. A plain modulo on mt19937, whose sequence the C++ standard
  // fixes, does not depend on the library as std::uniform_int_distribution would. For zero it
  // returns 0 and consumes no draw, so a caller must still check that a list is not empty before
  // indexing it with the result.
  uint32_t Tirer(uint32_t nombre) { return nombre ? static_cast<uint32_t>(alea_() % nombre) : 0; }
  // jours counts from zero: Date(2026, 0) is 1 January and Date(2026, 240) is 29 August.
  TDateTime Date(int annee, uint32_t jours) { return EncoderDate(annee, 1, 1) + jours; }

  void CreerModalites() {
    TNetXi* t = TableNommee(base_, TNetModaliteAdmission::Description().Nom);
    for (const char* libelle : kModalites) {
      TypeModaliteAdmissionMemoire m;
      InitialiserModaliteAdmission(m);
      Ecrire(m.Libelle, libelle);
      modalites_.push_back(CreerArticlePlanning(t, &m));
    }
    bilan_.ModalitesAdmission = static_cast<uint32_t>(modalites_.size());
  }

  // Countries come first because a place stores the article number of its country.
  void CreerPaysEtLieux() {
    TNetXi* t = TableNommee(base_, TNetPays::Description().Nom);
    for (const TPaysPlanning& p : kPays) {
      TypePaysMemoire r;
      InitialiserPays(r);
      Ecrire(r.Code, p.Code);
      Ecrire(r.Nom, p.Nom);
      Ecrire(r.Nationalite, p.Nationalite);
      // Appended in table order, so that pays_[k] is the article of kPays[k]. lieux_ follows
      // kLieux in the same way, and CreerEleves relies on both.
      pays_.push_back(CreerArticlePlanning(t, &r));
    }
    TNetXi* lieux = TableNommee(base_, TNetLieu::Description().Nom);
    for (const TLieuPlanning& l : kLieux) {
      TypeLieuMemoire r;
      InitialiserLieu(r);
      Ecrire(r.Libelle, l.Libelle);
      r.Pays = pays_[static_cast<size_t>(l.Pays)];
      lieux_.push_back(CreerArticlePlanning(lieux, &r));
    }
    bilan_.Pays = static_cast<uint32_t>(pays_.size());
    bilan_.Lieux = static_cast<uint32_t>(lieux_.size());
  }

  // For each class, the TD groups of its first two named partitions that
  // hold some; the classes with fewer get two partitions of their own.
  std::vector<std::vector<std::vector<uint32_t>>> GroupesDesClasses() {
    TNetRessource* ressources = TableRessourcesDe(&base_);
    TNetPartition* partitions = TablePartitionsDe(&base_);
    // From a class's article number to its rank in fait_.Classes, the rank by which the result is
    // indexed.
    std::map<uint32_t, size_t> rangs;
    for (size_t k = 0; k < fait_.Classes.size(); ++k) rangs[fait_.Classes[k]] = k;
    // partition -> its TD groups, by class, in article order.
    std::vector<std::map<uint32_t, std::vector<uint32_t>>> existants(fait_.Classes.size());
    std::vector<uint32_t> tds;
    TRessource::ListerRessourcesDuGenre(GenreTD, tds);
    for (uint32_t td : tds) {
      const TypePartitionMemoire* p = partitions->Adresse(ressources->Partition(td));
      // Groups whose partition has no record or no name are left out; the next test also drops
      // those of a class the generator did not list.
      if (!p || p->Nom.Longueur() == 0) continue;
      auto classe = rangs.find(p->Classe);
      if (classe != rangs.end()) existants[classe->second][ressources->Partition(td)].push_back(td);
    }
    std::vector<std::vector<std::vector<uint32_t>>> groupes(fait_.Classes.size());
    for (size_t k = 0; k < fait_.Classes.size(); ++k) {
      // The map is sorted by partition number, so the two lowest numbers win. The lists are moved
      // out because existants is not read again for this class.
      for (auto& [partition, membres] : existants[k])
        if (groupes[k].size() < 2) groupes[k].push_back(std::move(membres));
      // A class with a single usable partition loses it here: the new pair replaces the list and
      // is not added to it. So each entry of the result holds exactly two partitions, none of them
      // empty, which CreerEleves needs to draw a group.
      if (groupes[k].size() < 2) groupes[k] = CreerGroupes(fait_.Classes[k]);
    }
    return groupes;
  }

  // Returns one list of groups per name in kPartitionsEleves. For a class of code "X1" the groups
  // are "X1 TD1" to "X1 TD3", then "X1 TP1" to "X1 TP3"; both kinds are resources of GenreTD.
  std::vector<std::vector<uint32_t>> CreerGroupes(uint32_t classe) {
    TNetRessource* ressources = TableRessourcesDe(&base_);
    TNetPartition* partitions = TablePartitionsDe(&base_);
    const TypeRessourceMemoire* c = ressources->Adresse(classe);
    // Copied into a string before any group is created, so that nothing below reads through c
    // while resources are being added. Without a class record the names just start with a blank.
    const std::string code = c ? c->Code.Texte() : std::string();
    std::vector<std::vector<uint32_t>> groupes;
    for (uint32_t rang = 0; rang < std::size(kPartitionsEleves); ++rang) {
      // Zero means that the class has no partition of that name. One that exists is reused and not
      // counted in PartitionsEleves.
      uint32_t partition = partitions->NumeroDeClasseEtNom(classe, kPartitionsEleves[rang]);
      if (!partition) {
        TypePartitionMemoire p;
        InitialiserPartition(p);
        Ecrire(p.Nom, kPartitionsEleves[rang]);
        p.Classe = classe;
        partition = CreerArticlePlanning(partitions, &p);
        ++bilan_.PartitionsEleves;
      }
      // This reference holds for the current turn only: the next emplace_back may move the lists.
      std::vector<uint32_t>& membres = groupes.emplace_back();
      for (uint32_t g = 1; g <= kGroupesParPartition; ++g) {
        const std::string nom = code + (rang == 0 ? " TD" : " TP") + std::to_string(g);
        TypeRessourceMemoire r;
        TRessource::InitialiserEnregistrement(r, GenreTD, 0);
        Ecrire(r.Code, nom);
        Ecrire(r.Nom, nom);
        r.Partition = partition;
        r.Proprietaire = fait_.Proprietaire;
        const uint32_t td = CreerRessourcePlanning(base_, r);
        // Comes after the creation of the group, whose article number it needs, and ties the group
        // to its class.
        CreerRelationRessourcesPlanning(base_, classe, td);
        membres.push_back(td);
        ++bilan_.GroupesTD;
      }
    }
    return groupes;
  }

  // Spreads the students over the classes in turn and writes three enrolments for each: the class,
  // then one group in each of its two partitions. A hundred students thus give 300 enrolments.
  void CreerEleves() {
    const uint32_t n = options_.NombreEleves;
    // With no student asked for or no class, no partition or group is made either, and eleves_
    // stays empty, so the later steps write to teachers only.
    if (!n || fait_.Classes.empty()) return;
    const auto groupes = GroupesDesClasses();
    TNetXi* eleves = TableNommee(base_, TNetEleve::Description().Nom);
    TNetXi* inscriptions = TableNommee(base_, TNetRelationRessourceEleve::Description().Nom);
    const auto inscrire = [&](uint8_t genre, uint32_t ressource, uint32_t eleve) {
      TypeRelationRessourceEleveMemoire m;
      InitialiserRelationRessourceEleve(m);
      m.Genre = genre;
      m.Ressource = ressource;
      m.Eleve = eleve;
      CreerArticlePlanning(inscriptions, &m);
      ++bilan_.InscriptionsEleves;
    };
    for (uint32_t i = 1; i <= n; ++i) {
      TypeEleveMemoire e;
      InitialiserEleveParDefaut(e);
      // The number keeps (name, first name, birth date) unique.
      e.Nom = ChaineVersNomCourt(std::string(kNomsEleves[Tirer(static_cast<uint32_t>(std::size(kNomsEleves)))]) +
                                 Numeroter(" ", i, 6));
      e.Prenom = ChaineVersNomCourt(kPrenomsEleves[Tirer(static_cast<uint32_t>(std::size(kPrenomsEleves)))]);
      e.NaissanceSexe = static_cast<uint8_t>(Tirer(2));
      e.NaissanceDate = Date(2000 + static_cast<int>(Tirer(8)), Tirer(365));
      // One in ten born abroad with no place given.
      if (Tirer(10) == 0) {
        // Rank 0 is left out: with six countries the draw gives 0 to 4, hence ranks 1 to 5.
        // NaissanceLieu keeps its initial value.
        e.NaissancePays = pays_[1 + Tirer(static_cast<uint32_t>(pays_.size() - 1))];
      } else {
        // The same rank serves for lieux_ and kLieux, so the country agrees with the place: rank 9
        // is Genève, whose Pays is 2, hence Suisse.
        const uint32_t lieu = Tirer(static_cast<uint32_t>(lieux_.size()));
        e.NaissanceLieu = lieux_[lieu];
        e.NaissancePays = pays_[static_cast<size_t>(kLieux[lieu].Pays)];
      }
      e.Lieu = lieux_[Tirer(static_cast<uint32_t>(lieux_.size()))];
      Ecrire(e.Adresse1, std::to_string(1 + Tirer(120)) + " rue de la République");
      // The draw runs from 10000 to 89999, so the code always has five digits.
      Ecrire(e.CodePostal, Numeroter("", 10000 + Tirer(80000), 5));
      Ecrire(e.TelephonePortableNumero, Numeroter("06", Tirer(100000000), 8));
      Ecrire(e.NumeroNational, Numeroter("INE", i, 8));
      Ecrire(e.Identifiant, Numeroter("etu", i, 6));
      Ecrire(e.Email, Numeroter("etu", i, 6) + "@etudiants.exemple.fr");
      e.ModaliteAdmission = modalites_[Tirer(static_cast<uint32_t>(modalites_.size()))];
      e.Redoublant = Tirer(20) == 0;
      // The students sent an SMS below.
      e.AvecReceptionSMS = static_cast<uint8_t>((i - 1) % kUnSMSEleveSur == 0);
      e.Proprietaire = fait_.Proprietaire;
      const uint32_t eleve = CreerArticlePlanning(eleves, &e);
      eleves_.push_back(eleve);
      // Students are numbered from 1 and classes from 0. With 40 classes, students 1, 41 and 81 go
      // to the first class, and class sizes differ by one at most.
      const size_t k = (i - 1) % fait_.Classes.size();
      inscrire(GenreClasse, fait_.Classes[k], eleve);
      // One draw per partition, so a student is in exactly one group of each.
      for (const std::vector<uint32_t>& partition : groupes[k])
        inscrire(GenreTD, partition[Tirer(static_cast<uint32_t>(partition.size()))], eleve);
    }
    bilan_.Eleves = n;
  }

  // Makes 25 modules, four for each of the six curricula plus the shared one, and 30 links, five
  // per curriculum.
  void CreerCursusEtModules() {
    TNetXi* cursus = TableNommee(base_, TNetCursus::Description().Nom);
    TNetXi* modules = TableNommee(base_, TNetModule::Description().Nom);
    TNetXi* relations = TableNommee(base_, TNetRelationCursusModule::Description().Nom);
    // Returns the new article number, which lier then stores in the link.
    const auto module = [&](const std::string& libelle, const std::string& code) {
      TypeModuleMemoire m;
      InitialiserModule(m);
      Ecrire(m.Libelle, libelle);
      Ecrire(m.Code, code);
      ++bilan_.Modules;
      return CreerArticlePlanning(modules, &m);
    };
    const auto lier = [&](uint32_t c, uint32_t m) {
      TypeRelationCursusModuleMemoire r;
      InitialiserRelationCursusModule(r);
      r.Cursus = c;
      r.Module = m;
      CreerArticlePlanning(relations, &r);
      ++bilan_.RelationsCursusModules;
    };
    // Created once, before the loop, so that the curricula all link to the same record.
    const uint32_t commun = module("Langue vivante étrangère", "LVE");
    for (const TCursusPlanning& c : kCursus) {
      TypeCursusMemoire r;
      InitialiserCursus(r);
      Ecrire(r.Libelle, c.Libelle);
      Ecrire(r.Code, c.Code);
      const uint32_t article = CreerArticlePlanning(cursus, &r);
      ++bilan_.Cursus;
      for (uint32_t k = 1; k <= kModulesParCursus; ++k)
        lier(article,
             module(std::string(c.Libelle) + Numeroter(", unité ", k, 1), std::string(c.Code) + Numeroter("-U", k, 1)));
      lier(article, commun);
    }
  }

  // A teacher's preferred diploma is a class.
  void CreerDiplomesEtQuotites() {
    TNetXi* diplomes = TableNommee(base_, TNetRelationProfesseurDiplome::Description().Nom);
    TNetXi* quotites = TableNommee(base_, TNetQuotitesProfesseur::Description().Nom);
    for (size_t i = 0; i < fait_.Professeurs.size(); ++i) {
      const uint32_t professeur = fait_.Professeurs[i];
      if (i % kUnDiplomeSur == 0 && !fait_.Classes.empty()) {
        TypeRelationProfesseurDiplomeMemoire r;
        InitialiserRelationProfesseurDiplome(r);
        r.Professeur = professeur;
        // Classes are handed out by teacher rank: with seven classes, teacher rank 10 gets class
        // rank 3. The test above on an empty class list also protects this modulo from a division
        // by zero.
        r.Diplome = fait_.Classes[i % fait_.Classes.size()];
        CreerArticlePlanning(diplomes, &r);
        ++bilan_.DiplomesProfesseurs;
      }
      if (i % kUneQuotiteSur == 0) {
        // Declared inside the block, so that the values are freed at the end of each turn, after
        // the creation has used them.
        TQuotitesTenues q;
        InitialiserQuotitesProfesseur(q.Q, professeur);
        CreerArticlePlanning(quotites, &q.Q);
        ++bilan_.QuotitesProfesseurs;
      }
    }
  }

  void CreerLibelles() {
    TNetRessource* ressources = TableRessourcesDe(&base_);
    TNetXi* classes = TableNommee(base_, TNetLibelleClasse::Description().Nom);
    TNetXi* salles = TableNommee(base_, TNetLibelleSalle::Description().Nom);
    for (size_t k = 0; k < fait_.Classes.size(); ++k) {
      const TypeRessourceMemoire* c = ressources->Adresse(fait_.Classes[k]);
      TypeLibelleClasseMemoire l;
      InitialiserLibelle(l);
      l.Ressource = fait_.Classes[k];
      // The curriculum is taken by class rank, in rotation, and serves only as text: class rank 7
      // shows "Licence 2e année". No link between the class and the curriculum is recorded.
      const TCursusPlanning& cursus = kCursus[k % std::size(kCursus)];
      l.Libelle = ChaineCourte73DeTexte((c ? c->Nom.Texte() : std::string()) + ", " + cursus.Libelle);
      CreerArticlePlanning(classes, &l);
      ++bilan_.LibellesClasses;
    }
    for (size_t k = 0; k < fait_.Salles.size(); k += kUnLibelleSalleSur) {
      const TypeRessourceMemoire* s = ressources->Adresse(fait_.Salles[k]);
      TypeLibelleSalleMemoire l;
      InitialiserLibelle(l);
      l.Ressource = fait_.Salles[k];
      // The building letter changes at each labelled room and starts again after F, while the
      // floor follows the room rank modulo 4. Room rank 35 gives 35 / 5 = 7, 7 % 6 = 1, hence
      // building B, and floor 3. The cast makes the sum a character, which can be appended to the
      // text.
      l.Libelle = ChaineCourte73DeTexte((s ? s->Nom.Texte() : std::string()) + ", bâtiment " +
                                        static_cast<char>('A' + k / kUnLibelleSalleSur % 6) + ", étage " +
                                        std::to_string(k % 4));
      CreerArticlePlanning(salles, &l);
      ++bilan_.LibellesSalles;
    }
  }

  // The sub-families the requests ask for: those of the base, or the
  // equipment ones made here.
  std::vector<uint32_t> SousFamillesDemandees() {
    TNetXi* sousFamilles = TableNommee(base_, TNetSousFamille::Description().Nom);
    std::vector<uint32_t> articles;
    // Article numbers start at 1 and may have gaps, hence the existence test. The first four found
    // are enough.
    for (uint32_t a = 1; a <= sousFamilles->NombreArticles() && articles.size() < 4; ++a)
      if (sousFamilles->ExisteArticle(a)) articles.push_back(a);
    if (!articles.empty()) return articles;
    auto* familles = dynamic_cast<TNetFamille*>(TableNommee(base_, TNetFamille::Description().Nom));
    // Looked up by name first, so that a family already there is reused. Zero, which also results
    // when the table is not a TNetFamille, leads to the creation below.
    uint32_t famille = familles ? familles->NumeroFamilleDeNom(kFamilleEquipements) : 0;
    if (!famille) {
      TypeFamilleMemoire f;
      InitialiserFamille(f);
      f.Genres = GenresFamilles(GF_Salles);
      SetNomFamille(f, kFamilleEquipements);
      famille = CreerArticlePlanning(TableNommee(base_, TNetFamille::Description().Nom), &f);
      ++bilan_.FamillesEquipements;
    }
    for (const char* nom : kSousFamillesEquipements) {
      TypeSousFamilleMemoire s;
      InitialiserSousFamille(s);
      s.Famille = famille;
      Ecrire(s.Nom, nom);
      articles.push_back(CreerArticlePlanning(sousFamilles, &s));
      // The same counter takes the family and its sub-families: a base with neither adds three.
      ++bilan_.FamillesEquipements;
    }
    // Never empty, since two sub-families were just added; CreerDemandes takes a modulo by the
    // size of this list.
    return articles;
  }

  // One request for teacher ranks 0, 20, 40 and so on, each with two resources (the teacher and a
  // drawn room), one recipient and one sub-family. The request is created first because the other
  // records store its number.
  void CreerDemandes() {
    if (fait_.Professeurs.empty() || fait_.Salles.empty()) return;
    TNetXi* demandes = TableNommee(base_, TNetDemandeReservation::Description().Nom);
    TNetXi* ressources = TableNommee(base_, TNetDemandeReservationRessource::Description().Nom);
    TNetXi* destinataires = TableNommee(base_, TNetDemandeReservationDestinataire::Description().Nom);
    TNetXi* familles = TableNommee(base_, TNetDemandeReservationFamille::Description().Nom);
    const std::vector<uint32_t> sousFamilles = SousFamillesDemandees();
    const TGrille& grille = GrilleCourante();
    // One hour, expressed in places of the current grid, the unit of Place and Duree.
    const uint32_t duree = static_cast<uint32_t>(grille.NbPlacesParHeure());
    const uint32_t places = static_cast<uint32_t>(grille.NbPlacesParSemaine());
    const uint32_t site = GetArticleSiteParDefaut(base_.ChercherTable("SITE"));
    const uint32_t typologie = TypologieParDefautPlanning(base_);
    TypeDesignationUtilisateur groupe;
    SetNomGroupeDesignation(groupe, kGroupeDestinataire);
    for (size_t i = 0; i < fait_.Professeurs.size(); i += kUneDemandeSur) {
      const uint32_t rang = static_cast<uint32_t>(i / kUneDemandeSur);
      TypeDemandeReservationMemoire d;
      InitialiserDemandeReservation(d);
      d.Demandeur = fait_.Professeurs[i];
      d.Duree = duree;
      const int premiere = 1 + static_cast<int>(Tirer(40));
      // Sets four consecutive bits. premiere is at most 40, so the highest bit is 43: the shift
      // must be made on 64 bits, as an int would overflow.
      for (int s = premiere; s < premiere + 4; ++s) d.Domaine.Bits |= uint64_t{1} << s;
      d.Typologie = typologie;
      d.Matiere = fait_.Matieres.empty() ? 0 : fait_.Matieres[Tirer(static_cast<uint32_t>(fait_.Matieres.size()))];
      d.Effectif = 10 + Tirer(30);
      d.Site = site;
      // The draw is rounded down to a multiple of the duration, so that the request starts on a
      // whole hour and ends within the week. With 2 places an hour and 100 a week, a draw of 97
      // gives place 96. The test keeps the unsigned subtraction from wrapping on a very small
      // grid.
      d.Place = places > duree ? Tirer(places - duree) / duree * duree : 0;
      d.EtatLorsDemande = static_cast<uint8_t>(Tirer(4) == 0 ? eld_Problemes : eld_Libre);
      // A date of the planning's year, not today's: the same seed gives
      // the same records.
      d.DateDemande = Date(2026, 240 + rang % 60);
      // Decided by rank and not by a draw: the fifth request, the tenth and so on are cancelled,
      // the others are waiting.
      d.EtatDemande = static_cast<uint8_t>(rang % 5 == 4 ? tdrDemandeAnnulee : tdrDemandeAttente);
      const uint32_t demande = CreerArticlePlanning(demandes, &d);
      ++bilan_.DemandesReservation;
      const uint32_t salle = fait_.Salles[Tirer(static_cast<uint32_t>(fait_.Salles.size()))];
      // The teacher is recorded as free in both cases; only the room carries the problem that
      // EtatLorsDemande announces, so the two records stay consistent.
      for (auto [ressource, etat] :
           {std::pair{fait_.Professeurs[i], erd_InitialLibre},
            std::pair{salle, d.EtatLorsDemande == eld_Problemes ? erd_InitialProblemes : erd_InitialLibre}}) {
        TypeDemandeReservationRessourceMemoire r;
        ViderEnregistrementDemandeRessource(r);
        r.Demande = demande;
        r.Ressource = ressource;
        r.Etat = etat;
        CreerArticlePlanning(ressources, &r);
        ++bilan_.RessourcesDemandes;
      }
      TypeDemandeReservationDestinataireMemoire r;
      InitialiserDemandeReservationDestinataire(r);
      r.Demande = demande;
      r.Designation = groupe;
      CreerArticlePlanning(destinataires, &r);
      ++bilan_.DestinatairesDemandes;
      TypeDemandeReservationFamilleMemoire f;
      InitialiserDemandeReservationFamille(f);
      f.Demande = demande;
      f.SousFamille = sousFamilles[rang % sousFamilles.size()];
      CreerArticlePlanning(familles, &f);
      ++bilan_.FamillesDemandes;
    }
  }

  // From the example template (the default articles made it); to the
  // students who receive SMS and to one teacher in kUnSMSEleveSur.
  void CreerSMS() {
    TNetXi* types = TableNommee(base_, TNetSMSType::Description().Nom);
    TNetXi* sms = TableNommee(base_, TNetSMS::Description().Nom);
    uint32_t modele = 0;
    // Stops at the first template that exists. If there is none, modele stays 0 and the messages
    // are still created, with no template number.
    for (uint32_t a = 1; a <= types->NombreArticles() && !modele; ++a)
      if (types->ExisteArticle(a)) modele = a;
    // Shared by students and teachers, so that the message identifiers run on from one group to
    // the other without repeating.
    uint32_t numero = 0;
    const auto envoyer = [&](int32_t genre, uint32_t destinataire, const std::string& texte) {
      TypeSMSMemoire s;
      InitialiserSMS(s);
      Ecrire(s.PNSMID, Numeroter("PN", ++numero, 10));
      // numero was raised just above, so the first message is dated 251 days after 1 January. The
      // fraction 0.375 of a day is nine o'clock.
      s.DateEnvoi = Date(2026, 250 + numero % 90) + 0.375;
      s.GenreDestinataire = genre;
      s.Destinataire = destinataire;
      Ecrire(s.Texte, texte);
      s.SMSType = modele;
      Ecrire(s.Telephone, Numeroter("+336", Tirer(100000000), 8));
      // Most delivered, a few refused by the gateway.
      s.CodeStatut = Tirer(10) == 0 ? 2 : 0;
      if (s.CodeStatut) Ecrire(s.Erreur, "Numéro inconnu");
      s.Cout = 0.07;
      CreerArticlePlanning(sms, &s);
      ++bilan_.SMS;
    };
    // Zero-based ranks 0, 20, 40 here are students 1, 21, 41 of CreerEleves, the ones whose
    // AvecReceptionSMS is set.
    for (size_t i = 0; i < eleves_.size(); i += kUnSMSEleveSur)
      envoyer(kDestinataireEleve, eleves_[i], "Votre emploi du temps de la semaine a changé.");
    for (size_t i = 0; i < fait_.Professeurs.size(); i += kUnSMSEleveSur)
      envoyer(kDestinataireRessource, fait_.Professeurs[i], "Réunion pédagogique jeudi à 17 h.");
  }

  // Only with a base file: the letters' files go into its folder.
  void CreerCourriers() {
    if (base_.GetNomFichier().empty()) return;
    TNetFichierExterne* fichiers = TableFichiersExternesDe(&base_);
    TNetXi* types = TableNommee(base_, TNetLettreType::Description().Nom);
    TNetXi* courriers = TableNommee(base_, TNetCourrierEnvoye::Description().Nom);
    // Stores a text as an external file of the base and returns its article number, which the
    // template or letter record then refers to.
    const auto fichier = [&](const std::string& nom, uint32_t genre, const std::string& texte) {
      TMemoryStream contenu;
      contenu.Write(texte.data(), static_cast<int32_t>(texte.size()));
      // Writing leaves the position at the end of the stream; it is put back so that the content
      // is read from its first byte.
      contenu.SetPosition(0);
      uint32_t article = 0;
      fichiers->AjouterFichier(TNetLettreType::GetNomFichierStocke(nom), genre, article, contenu);
      return article;
    };
    // Article numbers of the templates, in the order of kLettres, so that one rank gives a
    // letter's template, label and text.
    uint32_t modeles[std::size(kLettres)] = {};
    for (size_t k = 0; k < std::size(kLettres); ++k) {
      const TLettrePlanning& l = kLettres[k];
      TypeLettreTypeMemoire r;
      InitialiserLettreType(r);
      Ecrire(r.Libelle, l.Libelle);
      r.Destinataire = l.Destinataire;
      r.FichierExterne = fichier(l.Fichier, kGenreLettreType, l.Texte);
      r.DateCreation = Date(2026, 200);
      r.EstModifiable = 1;
      r.EstDefaut = 1;
      modeles[k] = CreerArticlePlanning(types, &r);
      ++bilan_.LettresTypes;
    }
    uint32_t numero = 0;
    // Each letter gets a file of its own, though the text is the same for a whole group; the
    // number in the name keeps these files apart across students and teachers.
    const auto envoyer = [&](int32_t genre, uint32_t destinataire, size_t modele) {
      TypeCourrierEnvoyeMemoire c;
      InitialiserCourrierEnvoye(c);
      c.GenreDestinataire = genre;
      c.Destinataire = destinataire;
      // Reads numero before it is raised for the file name: the first letter is dated 18 September
      // 2026 and its file is "Courrier 000001.cou".
      c.Date = Date(2026, 260 + numero % 60);
      Ecrire(c.Commentaire, kLettres[modele].Libelle);
      c.FichierExterne =
          fichier(Numeroter("Courrier ", ++numero, 6) + ".cou", kGenreCourrierEnvoye, kLettres[modele].Texte);
      c.LettreType = modeles[modele];
      CreerArticlePlanning(courriers, &c);
      ++bilan_.CourriersEnvoyes;
    };
    // With 450 students and 250 teachers this makes six letters: student ranks 0, 200 and 400,
    // then teacher ranks 0, 100 and 200.
    for (size_t i = 0; i < eleves_.size(); i += kUnCourrierEleveSur) envoyer(kDestinataireEleve, eleves_[i], 0);
    for (size_t i = 0; i < fait_.Professeurs.size(); i += kUnCourrierProfesseurSur)
      envoyer(kDestinataireRessource, fait_.Professeurs[i], 1);
  }

  TSupNetBase& base_;
  const TOptionsPlanning& options_;
  const TPlanningFait& fait_;
  TBilanPlanning& bilan_;
  // The single source of draws for the steps; the sequence continues from one to the next.
  std::mt19937 alea_;
  // Article numbers in order of creation, each list filled by its own step and only read
  // afterwards.
  std::vector<uint32_t> modalites_, pays_, lieux_, eleves_;
};

}  // namespace

// The object lives for this one statement, so the references it keeps stay valid. Exceptions pass
// through to the caller, and nothing is undone here.
void CreerPersonnesPlanning(TSupNetBase& base, const TOptionsPlanning& options, const TPlanningFait& fait,
                            TBilanPlanning& bilan) {
  TPersonnes(base, options, fait, bilan).Creer();
}

}  // namespace tq
