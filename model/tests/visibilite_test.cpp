// Visibility: the preferences completed for the connected user, the four
// stream blocks against the Python codec (both ways, records of vanished
// articles dropped, a block of another record size passed over, a short
// block), the rule of a record's creator, the visible flag of resource
// relations, the filtered flag of courses and of families, the tables made
// again with the base parameters, and the user states the host reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/eleve.h"
#include "model/entities/matiere.h"
#include "model/entities/partition.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/visibilite.h"
#include "model/entities/visibilite_eleves.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {
namespace {

using namespace essai;

// The local copy of users: RGK the supervisor (1), ABC (7) in "Vert" (21),
// DEF (9) in "Bleu" (22), XYZ (8) without assignment, on server profile 5;
// ABC connected.
struct TUtilisateursVisibilite {
  // Users, groups and the profile come before the assignments that refer to them by number, and
  // the current profile and user are chosen last. The users base is reached through a global
  // function, so what is added here lasts until the destructor takes it out.
  TUtilisateursVisibilite() {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    for (auto [n, login, genre] : {std::tuple{1u, "RGK", GU_Superviseur}, {7u, "ABC", GU_Standard},
                                   {8u, "XYZ", GU_Standard}, {9u, "DEF", GU_Standard}}) {
      TypeUtilisateur x;
      InitialiserEnregistrementUtilisateur(x);
      x.Numero = n;
      x.Nom = Type_ChaineCourte32::DepuisTexte(login);
      // The identifier is the login in encrypted form; DefinirUtilisateurCourant is given the same
      // form, so both must go through CrypterIdentifiant.
      x.Identifiant = CrypterIdentifiant(login);
      x.Genre = genre;
      EXPECT_TRUE(u.AjouterUtilisateur(x)) << login;
    }
    for (auto [n, nom] : {std::pair{21u, "Vert"}, {22u, "Bleu"}}) AjouterGroupe(n, nom);
    TypeProfilServeur p;
    InitialiserProfilServeur(p);
    p.Numero = 5;
    p.Nom = Type_ChaineCourte32::DepuisTexte("P5");
    EXPECT_TRUE(u.AjouterProfilServeur(p));
    // Only ABC and DEF are assigned. RGK and XYZ stay without a group, which gives the tests the
    // cases of a supervisor and of an unassigned user.
    for (auto [numero, groupe, utilisateur] : {std::tuple{31u, 21u, 7u}, {32u, 22u, 9u}}) {
      TypeAffectationUtilisateur a;
      InitialiserEnregistrementAffectation(a);
      a.Numero = numero;
      a.ProfilServeur = 5;
      a.GroupeUtilisateurs = groupe;
      a.Utilisateur = utilisateur;
      EXPECT_TRUE(u.AjouterAffectation(a));
    }
    u.SetNumeroProfilServeurCourant(5);
    u.DefinirUtilisateurCourant(CrypterIdentifiant("ABC"));
  }
  // Undoes the constructor in the opposite order, so that the next test starts from an empty copy:
  // the current user and profile first, then the assignments before the profile, groups and users
  // they name.
  ~TUtilisateursVisibilite() {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    u.EffacerUtilisateurCourant();
    u.SetNumeroProfilServeurCourant(0);
    // A successful search makes the record the current one, and the deletion works on the current
    // record; the two calls must stay together.
    for (uint32_t n : {31u, 32u})
      if (u.ChercherAffectation(n)) u.SupprimerAffectationCourante();
    if (u.ChercherProfilServeur(5)) u.SupprimerProfilServeurCourant();
    // Group 23 is added and group 22 deleted by the last test, so each number is searched for
    // before it is deleted.
    for (uint32_t n : {21u, 22u, 23u})
      if (u.ChercherGroupe(n)) u.SupprimerGroupeCourant();
    for (uint32_t n : {1u, 7u, 8u, 9u})
      if (u.ChercherUtilisateur(n)) u.SupprimerUtilisateurCourant();
  }
  // Static, so that a test can add a group later without building a second set of users.
  static void AjouterGroupe(uint32_t numero, const char* nom) {
    TypeGroupeUtilisateurs g;
    InitialiserEnregistrementGroupe(g);
    g.Numero = numero;
    g.Nom = Type_ChaineCourte32::DepuisTexte(nom);
    g.Genre = GG_Modification;
    EXPECT_TRUE(BaseUtilisateurs().AjouterGroupe(g)) << nom;
  }
};

// Runs the Python codec with the given arguments and input, and returns its line: hexadecimal for
// an encoding, or a readable list for a decoding.
std::string CodecVisibilite(const std::string& arguments, const std::string& entree) {
  return LignePythonModele("visibilite.py", arguments, entree);
}

// The records of a visibility table in index order, as the codec prints them.
std::string BlocVisibilite(bool (*ecrire)(TNetBase*, TStream&), TNetBase* base) {
  TMemoryStream flux;
  EXPECT_TRUE(ecrire(base, flux));
  return ChaineEnHexa(std::string(flux.Contenu()));
}

// Base of the visibility tests: it keeps the tables of the current base and offers short helpers
// that add articles and read flags back. The helpers use non-fatal expectations and return article
// numbers, not IDENTs; the codec's texts need IdentRessource or IdentMatiere.
class Visibilite : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp only leaves that function, so it has to be checked
    // here before base is used.
    if (HasFatalFailure()) return;
    ressources = TableRessourcesDe(base);
    matieres = TableMatiereCourante();
    relations = TableRelationsRessourcesDe(base);
    cours = TableCoursDe(base);
    relationsCours = dynamic_cast<TNetRelationCours*>(base->ChercherTable("RELATIONCOURS"));
    parentes = TableRelationsParenteCoursCourante();
    partitions = TablePartitionsDe(base);
    ASSERT_TRUE(ressources && matieres && relations && cours && relationsCours && parentes && partitions);
    // The tests run in state 13; the last one leaves it for a moment and sees
    // RafraichirEtatsUtilisateurs refuse to work.
    base->EntrerDansEtat(13);
  }
  // Adds a resource owned by the named user. Its visibility record is computed at creation, from
  // the preferences of that moment, so the tests that need a given value set it afterwards with
  // Voir. A room with nombreSalles above 1 serves as a room group.
  uint32_t Ressource(uint8_t genre, const std::string& nom, const char* createur = "ABC", uint32_t partition = 0,
                     uint32_t nombreSalles = 1) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    r.Partition = partition;
    if (genre == GenreSalle) r.Salle.NombreSalles = nombreSalles;
    AffecterReferenceUtilisateurParNom(r.Proprietaire, createur);
    uint32_t article = 0;
    Ref<IResultat> echec(ressources->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  // Adds a subject owned by the named user; like a resource, it gets its visibility record at
  // creation.
  uint32_t Matiere(const std::string& libelle, const char* createur = "ABC") {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, libelle);
    AffecterReferenceUtilisateurParNom(m.Proprietaire, createur);
    uint32_t article = 0;
    Ref<IResultat> echec(matieres->CreerArticle(&m, article));
    EXPECT_EQ(echec.get(), nullptr) << libelle;
    return article;
  }
  // Adds a student. Unlike resources and subjects, it has no visibility record until one is asked
  // for.
  uint32_t Eleve(const std::string& nom, const char* createur) {
    TypeEleveMemoire e;
    InitialiserEleveParDefaut(e);
    e.Nom = Type_ChaineCourte25::DepuisTexte(nom);
    AffecterReferenceUtilisateurParNom(e.Proprietaire, createur);
    uint32_t article = 0;
    Ref<IResultat> echec(TableElevesDe(base)->CreerArticle(&e, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  // Adds a partition of the class, which becomes the owner class of the TD groups and options
  // placed in it. The counter gives each partition its own name.
  uint32_t Partition(uint32_t classe) {
    TypePartitionMemoire p{};
    p.Nom = Type_ChaineCourte30::DepuisTexte("P" + std::to_string(++nombrePartitions));
    p.Classe = classe;
    uint32_t article = 0;
    Ref<IResultat> echec(partitions->CreerArticle(&p, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The relation (a, b), made when missing; its visible flag recomputed.
  uint8_t VisibleRelation(uint32_t a, uint32_t b) {
    uint32_t article = relations->Chercher(a, b);
    if (!article) {
      TypeRelationRessourcesMemoire r;
      InitialiserRelationRessources(r);
      r.Ressource1 = a;
      r.Ressource2 = b;
      Ref<IResultat> echec(relations->CreerArticle(&r, article));
      EXPECT_EQ(echec.get(), nullptr);
    }
    // The update works on the current relation, so the cursor is placed on it first. It runs for
    // existing relations too, which lets a test change a setting or a resource and ask again.
    EXPECT_TRUE(XiLire(relations->GetXi(), article));
    MettreAJourVisibiliteRelationRessources(base, GetParametresUtilisateur().GetReglage24());
    return relations->Adresse(article)->Visible;
  }
  void Voir(uint32_t ressource, bool visible) {
    // The record computed at creation is removed first, so that the value added is the one the
    // test wants.
    SupprimerVisibiliteRessource(base, ressource);
    EXPECT_TRUE(AjouterVisibiliteRessource(base, ressource, visible));
  }
  // Adds a course still to be placed; a subject of 0 means that it has none. Its links and family
  // are added afterwards, so the filtered flag has to be computed again before it is compared.
  uint32_t Cours(uint32_t matiere, uint8_t parente = CoursSimple) {
    TypeCoursMemoire c{};
    c.Parente = parente;
    c.Etat = APoser;
    c.Matiere = matiere;
    uint32_t article = 0;
    Ref<IResultat> echec(cours->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // Links a resource to a course for the weeks whose bits are set in semaines.
  void Relier(uint32_t c, uint32_t ressource, uint64_t semaines) {
    TypeRelationCoursMemoire r{};
    r.Cours = c;
    r.Ressource = ressource;
    r.Semaines.Bits = semaines;
    uint32_t article = 0;
    Ref<IResultat> echec(relationsCours->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
  }
  void Famille(uint32_t pere, uint32_t fils) {
    TypeRelationParenteCoursMemoire r{};
    r.CoursPere = pere;
    r.CoursFils = fils;
    uint32_t article = 0;
    Ref<IResultat> echec(parentes->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr);
  }
  // Reads the stored flag without computing it, which shows whether an update made through another
  // course of the family has reached this one.
  uint8_t Filtre(uint32_t c) {
    TypeCoursMemoire lu{};
    EXPECT_TRUE(cours->LireCours(c, lu));
    return lu.Filtre;
  }
  // The update takes the current course, so the cursor must be on c before it; the flag is then
  // read back from the table.
  uint8_t FiltreRecalcule(uint32_t c) {
    EXPECT_TRUE(XiLire(cours->GetXi(), c));
    MettreAJourVisibiliteCoursCourant(base);
    return Filtre(c);
  }
  uint32_t IdentRessource(uint32_t r) { return ressources->IdentDe(r); }
  // Returns 0 when the article has no IDENT to give.
  uint32_t IdentMatiere(uint32_t m) {
    uint32_t ident = 0;
    matieres->GetIdentArticle(m, ident);
    return ident;
  }

  TTraducteurModeleEssai traducteur;
  // Built with the test object, hence before SetUp, so ABC is already connected when the base is
  // prepared.
  TUtilisateursVisibilite utilisateurs;
  TNetRessource* ressources = nullptr;
  TNetMatiere* matieres = nullptr;
  TNetRelationRessources* relations = nullptr;
  TNetCours* cours = nullptr;
  TNetRelationCours* relationsCours = nullptr;
  TNetRelationParenteCours* parentes = nullptr;
  TNetPartition* partitions = nullptr;
  int nombrePartitions = 0;
};

TEST_F(Visibilite, PreferencesCompleteesPourLUtilisateurConnecte) {
  CompleterPreferencesVisibilite(base);
  // Groups by name ("Bleu" before "Vert"), visible for ABC's own group only;
  // the supervisor's own preference visible.
  EXPECT_EQ(CodecVisibilite("decode preferences", BlocVisibilite(EcrirePreferencesVisibilite, base)),
            "3 12; 0:21:1 0:22:0 1:1:1");

  // Kept as they are, except the connected user's own group and, for the
  // supervisor, its own preference, made visible.
  ASSERT_TRUE(ChercherPreferenceVisibiliteDe(base, kPreferenceGroupe, 21));
  // Changes the record that the search has just made current.
  SetPreferenceVisibiliteCourante(base, false);
  ASSERT_TRUE(ChercherPreferenceVisibiliteDe(base, kPreferenceUtilisateur, 1));
  SetPreferenceVisibiliteCourante(base, false);
  CompleterPreferencesVisibilite(base);
  // ABC's own group, 21, is put back to visible, but the supervisor's preference stays at 0
  // because ABC is not the supervisor.
  EXPECT_EQ(CodecVisibilite("decode preferences", BlocVisibilite(EcrirePreferencesVisibilite, base)),
            "3 12; 0:21:1 0:22:0 1:1:0");
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant("RGK"));
  CompleterPreferencesVisibilite(base);
  // Now that RGK is connected its own preference becomes visible again, while group 22, already
  // present, keeps its 0.
  EXPECT_EQ(CodecVisibilite("decode preferences", BlocVisibilite(EcrirePreferencesVisibilite, base)),
            "3 12; 0:21:1 0:22:0 1:1:1");

  // For the supervisor every new group is visible.
  CreerPreferencesVisibilite(base);
  CompleterPreferencesVisibilite(base);
  EXPECT_EQ(CodecVisibilite("decode preferences", BlocVisibilite(EcrirePreferencesVisibilite, base)),
            "3 12; 0:21:1 0:22:1 1:1:1");

  // A user group's preference deleted by the current group of the users table.
  ASSERT_TRUE(BaseUtilisateurs().ChercherGroupe(22));
  // The group to delete is not an argument: it is the one that ChercherGroupe made current. The
  // second call finds no preference left and answers false.
  EXPECT_TRUE(SupprimerPreferenceVisibilite(base, kPreferenceGroupe));
  EXPECT_FALSE(SupprimerPreferenceVisibilite(base, kPreferenceGroupe));
  EXPECT_FALSE(ChercherPreferenceVisibilite(base, kPreferenceGroupe));
  EXPECT_EQ(CodecVisibilite("decode preferences", BlocVisibilite(EcrirePreferencesVisibilite, base)),
            "2 12; 0:21:1 1:1:1");
}

TEST_F(Visibilite, BlocsLusDepuisLeCodec) {
  const uint32_t salle = Ressource(GenreSalle, "S1");
  const uint32_t prof = Ressource(GenreProfesseur, "P1");
  const uint32_t matiere = Matiere("Chimie");
  // The stream names articles by IDENT, so the codec's texts are built from IDENTs and not from
  // article numbers.
  const std::string is = std::to_string(IdentRessource(salle)), ip = std::to_string(IdentRessource(prof));
  const std::string im = std::to_string(IdentMatiere(matiere));
  uint32_t identEleve = 0;
  TableElevesDe(base)->GetIdentArticle(Eleve("Martin", "ABC"), identEleve);
  const std::string ie = std::to_string(identEleve);
  struct Cas {
    bool (*lire)(TNetBase*, TStream&);
    bool (*ecrire)(TNetBase*, TStream&);
    std::string genre, enregistrements, attendu;
  };
  // Each case gives the records sent and those expected back. The count written is that of the
  // records kept, 2 out of 5 for the preferences, and the order is that of the index: the teacher,
  // genre 0, comes before the room, genre 5, although it was sent after it.
  const Cas cas[] = {
      // Group 99 and user 50 are unknown; genre 2 is no genre.
      {LirePreferencesVisibilite, EcrirePreferencesVisibilite, "preferences",
       "0:22:1 0:99:1 1:50:1 1:8:0 2:21:1", "2 12; 0:22:1 1:8:0"},
      // The room's record with the teacher's genre, and an IDENT nobody has.
      {LireVisibiliteRessources, EcrireVisibiliteRessources, "ressources",
       is + ":5:1 " + is + ":0:1 " + ip + ":0:0 99999:0:1", "2 8; " + ip + ":0:0 " + is + ":5:1"},
      {LireVisibiliteMatieres, EcrireVisibiliteMatieres, "matieres", im + ":1 99999:1", "1 8; " + im + ":1"},
      {LireVisibiliteEleves, EcrireVisibiliteEleves, "eleves", "99999:1 " + ie + ":0", "1 8; " + ie + ":0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.genre);
    // Empties the tables, since the records computed when the articles were created would
    // otherwise mix with those read.
    CreerCachesModules(base);
    TMemoryStream flux;
    const std::string bloc = HexaEnChaine(CodecVisibilite("encode " + c.genre, c.enregistrements));
    flux.Write(bloc.data(), static_cast<int32_t>(bloc.size()));
    flux.SetPosition(0);
    EXPECT_TRUE(c.lire(base, flux));
    // Dropped records are still consumed, so the stream ends exactly after the block.
    EXPECT_EQ(flux.Position(), flux.Size());
    const std::string lu = BlocVisibilite(c.ecrire, base);
    EXPECT_EQ(CodecVisibilite("decode " + c.genre, lu), c.attendu);

    // Another record size: passed over whole, the table kept, the next block
    // read from its start.
    const std::string autre = HexaEnChaine(CodecVisibilite("encode " + c.genre + " 16", c.enregistrements));
    TMemoryStream deux;
    deux.Write(autre.data(), static_cast<int32_t>(autre.size()));
    deux.Write(bloc.data(), static_cast<int32_t>(bloc.size()));
    deux.SetPosition(0);
    EXPECT_FALSE(c.lire(base, deux));
    // The reader stands right after the foreign block, which is what allows the second reading
    // below to find the good one.
    EXPECT_EQ(deux.Position(), static_cast<int64_t>(autre.size()));
    EXPECT_EQ(BlocVisibilite(c.ecrire, base), lu);
    // The table is emptied once more, so the equality that follows comes from the second block and
    // not from what was there before.
    CreerCachesModules(base);
    EXPECT_TRUE(c.lire(base, deux));
    EXPECT_EQ(BlocVisibilite(c.ecrire, base), lu);

    // A short block: the whole records read are kept, the stream left at its
    // end; so is a header cut short.
    CreerCachesModules(base);
    TMemoryStream court;
    // Three bytes less cut the last record and leave the earlier ones whole.
    court.Write(bloc.data(), static_cast<int32_t>(bloc.size()) - 3);
    court.SetPosition(0);
    EXPECT_FALSE(c.lire(base, court));
    EXPECT_EQ(court.Position(), court.Size());
    TMemoryStream entete;
    entete.Write(bloc.data(), 6);
    entete.SetPosition(0);
    EXPECT_FALSE(c.lire(base, entete));
  }
  // A count that cannot be in the stream stops at its end.
  CreerCachesModules(base);
  TMemoryStream enorme;
  // The header announces 4294967295 records but one follows. The reader must go by what the stream
  // holds, not by the count, and still keep that one record.
  const std::string bloc = HexaEnChaine(CodecVisibilite("encode matieres 8 4294967295", im + ":1"));
  enorme.Write(bloc.data(), static_cast<int32_t>(bloc.size()));
  enorme.SetPosition(0);
  EXPECT_FALSE(LireVisibiliteMatieres(base, enorme));
  EXPECT_EQ(enorme.Position(), enorme.Size());
  EXPECT_TRUE(EstVisibiliteMatiereConnue(base, matiere));
}

// Subjects are written in the order of their IDENT's bytes: 256 (00 01)
// before 2 (02 00).
TEST_F(Visibilite, MatieresDansLOrdreDesOctetsDeLIdent) {
  std::vector<uint32_t> idents;
  // Creating 260 subjects is enough for IDENTs 2 and 256 to be both in use, which the two
  // assertions confirm before the order is compared.
  for (int i = 0; i < 260; ++i) idents.push_back(IdentMatiere(Matiere("O" + std::to_string(i))));
  ASSERT_TRUE(std::find(idents.begin(), idents.end(), 256u) != idents.end());
  ASSERT_TRUE(std::find(idents.begin(), idents.end(), 2u) != idents.end());
  // Compares the four bytes as they lie in memory; a sort by value would put 2 before 256 and hide
  // a wrong order.
  std::sort(idents.begin(), idents.end(), [](uint32_t a, uint32_t b) {
    return std::memcmp(&a, &b, 4) < 0;
  });
  const std::string decode = CodecVisibilite("decode matieres", BlocVisibilite(EcrireVisibiliteMatieres, base));
  std::vector<uint32_t> lus;
  // Skips the count and record size up to the semicolon, then takes the number at the start of
  // each record; stoul stops at the colon. The last record has no blank after it, which ends the
  // loop.
  for (size_t p = decode.find("; ") + 2; p < decode.size();) {
    lus.push_back(static_cast<uint32_t>(std::stoul(decode.substr(p))));
    const size_t blanc = decode.find(' ', p);
    p = blanc == std::string::npos ? decode.size() : blanc + 1;
  }
  EXPECT_EQ(lus, idents);
  EXPECT_LT(std::find(lus.begin(), lus.end(), 256u), std::find(lus.begin(), lus.end(), 2u));
}

TEST_F(Visibilite, SelonLeCreateur) {
  CompleterPreferencesVisibilite(base);  // Vert visible, Bleu not, RGK visible
  ASSERT_TRUE(ChercherPreferenceVisibiliteDe(base, kPreferenceUtilisateur, 1));
  // Removes the supervisor's own preference, to obtain the case of a supervisor without one.
  ASSERT_TRUE(SupprimerPreferenceVisibiliteCourante(base));
  struct Cas {
    const char* createur;
    uint8_t visible;
  };
  // Unknown or none: visible; the supervisor without preference: not; a
  // user by the group of the current server profile; no assignment: not.
  const Cas cas[] = {{"ZZZ", 1}, {"", 1}, {"RGK", 0}, {"ABC", 1}, {"DEF", 0}, {"XYZ", 0}};
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.createur);
    // The resource is first created for ABC, then given its real creator below, so that its record
    // can be computed on demand; the subject has its creator from the start and tests the
    // computation at creation.
    const uint32_t r = Ressource(GenreProfesseur, "P" + std::to_string(i));
    const uint32_t m = Matiere("M" + std::to_string(i++), c.createur);
    TypeRessourceMemoire lu{};
    ressources->LireRessource(r, lu);
    AffecterReferenceUtilisateurParNom(lu.Proprietaire, c.createur);
    // The record computed for ABC has to go, because an existing one is not computed again: the
    // first call below makes it and answers true, the second finds it and answers false.
    SupprimerVisibiliteRessource(base, r);
    XiModifier(ressources->GetXi(), r, &lu);
    EXPECT_TRUE(CalculerVisibiliteRessource(base, r));
    EXPECT_FALSE(CalculerVisibiliteRessource(base, r));
    EXPECT_EQ(EstRessourceVisible(base, r), c.visible != 0);
    // The subject's record was computed when it was created.
    EXPECT_TRUE(EstVisibiliteMatiereConnue(base, m));
    ASSERT_TRUE(XiLire(matieres->GetXi(), m));
    EXPECT_EQ(EstVisibiliteMatiereCourante(base), c.visible != 0);
    // Computing an article's visibility reads the preferences but adds none, even for a creator
    // who has no preference.
    EXPECT_EQ(CodecVisibilite("decode preferences", BlocVisibilite(EcrirePreferencesVisibilite, base)),
              "2 12; 0:21:1 0:22:0");
    // A student is computed on demand only.
    const uint32_t e = Eleve("E" + std::to_string(i), c.createur);
    EXPECT_FALSE(EstVisibiliteEleveConnue(base, e));
    EXPECT_TRUE(CalculerVisibiliteEleve(base, e));
    EXPECT_FALSE(CalculerVisibiliteEleve(base, e));
    ASSERT_TRUE(XiLire(TableElevesDe(base)->GetXi(), e));
    // Places the visibility table on the current student's record, which the next line then reads.
    ASSERT_TRUE(ChercherVisibiliteEleveCourant(base));
    EXPECT_EQ(VisibiliteEleves(base)->Visible, c.visible);
  }
  // A deleted article takes its record along; none is made while the base
  // is read.
  const uint32_t m = Matiere("Physique");
  ASSERT_TRUE(EstVisibiliteMatiereConnue(base, m));
  // The IDENT is taken before the deletion, as the article can no longer give it afterwards, and
  // it is the key of the visibility record.
  const uint32_t ident = IdentMatiere(m);
  Ref<IResultat> echec(matieres->SupprimerArticle(m));
  ASSERT_EQ(echec.get(), nullptr);
  TypeVisibiliteMatiere cle{};
  cle.Matiere = ident;
  EXPECT_FALSE(ChercherVisibiliteExacte(VisibiliteMatieres(base), &cle));
  const uint32_t r = Ressource(GenreSalle, "S9");
  ASSERT_TRUE(SupprimerVisibiliteRessource(base, r));
  // State 0 is that of a base being read: the call answers true but makes no record, as the check
  // after leaving the state shows.
  base->EntrerDansEtat(0);
  EXPECT_TRUE(CalculerVisibiliteRessource(base, r));
  base->SortirDeEtat(0);
  EXPECT_FALSE(EstVisibiliteRessourceConnue(base, r));
  // Fills in the records that are missing, here that of the room left without one.
  CalculerVisibiliteToutesRessources(base);
  EXPECT_TRUE(EstVisibiliteRessourceConnue(base, r));
  const uint32_t e = Eleve("Durand", "ZZZ");
  ASSERT_TRUE(XiLire(TableElevesDe(base)->GetXi(), e));
  CalculerVisibiliteTousEleves(base);
  // The computation goes through the whole table of students but must put the cursor back on the
  // one that was current.
  EXPECT_EQ(XiArticleCourant(TableElevesDe(base)->GetXi()), e);
  EXPECT_TRUE(EstVisibiliteEleveConnue(base, e));
  // Article 0 is no resource and counts as hidden.
  EXPECT_FALSE(EstRessourceVisible(base, 0));
}

TEST_F(Visibilite, RelationsDeRessources) {
  const uint32_t c = Ressource(GenreClasse, "C"), c2 = Ressource(GenreClasse, "C2");
  // T and T2 belong to partitions of class C, which is visible; O belongs to one of C2, which is
  // hidden. This separates a group's own flag from that of its owner class.
  const uint32_t t = Ressource(GenreTD, "T", "ABC", Partition(c)), t2 = Ressource(GenreTD, "T2", "ABC", Partition(c));
  const uint32_t o = Ressource(GenreOption, "O", "ABC", Partition(c2));
  const uint32_t g = Ressource(GenreGroupe, "G"), g2 = Ressource(GenreGroupe, "G2");
  const uint32_t rg = Ressource(GenreSalle, "RG", "ABC", 0, 3), s1 = Ressource(GenreSalle, "S1");
  const uint32_t s2 = Ressource(GenreSalle, "S2"), p = Ressource(GenreProfesseur, "P");
  for (uint32_t r : {c2, t2, g2, rg, s2, p}) Voir(r, false);
  for (uint32_t r : {c, t, o, g, s1}) Voir(r, true);
  // These relations make S1 and S2 the rooms of group RG; they must exist before the case of RG
  // with itself, which looks at the rooms.
  for (auto [a, b] : {std::pair{rg, s1}, {rg, s2}}) VisibleRelation(a, b);
  struct Cas {
    uint32_t a, b;
    uint8_t avecFiltre, sansFiltre;
  };
  // Between a class and its TD group the TD group decides: C with T gives 1, C with T2 gives 0.
  // Between a group and a class or TD group the group decides: G with T2 gives 1. O, visible
  // itself, gives 0 because its class C2 is hidden. RG, hidden itself, gives 1 through its visible
  // room S1. A room group with one of its rooms gives 0 under both settings.
  const Cas cas[] = {
      {c, t, 1, 1},   {c, t2, 0, 1},  {g, t2, 1, 1},   {g2, t, 0, 1},  {g, c2, 1, 1},   {g2, c, 0, 1},
      {c2, c2, 0, 1}, {c, c, 1, 1},   {t, t, 1, 1},    {t2, t2, 0, 1}, {o, o, 0, 1},    {c2, o, 0, 1},
      {rg, s1, 0, 0}, {s1, s1, 1, 1}, {s2, s2, 0, 1},  {rg, rg, 1, 1}, {p, p, 0, 1},
  };
  // The same relations are computed again under each setting: with 0 the hidden resources no
  // longer matter and only the pair RG and S1 stays at 0.
  for (int reglage : {1, 0}) {
    GetParametresUtilisateur().SetReglage24(static_cast<uint8_t>(reglage));
    for (const Cas& k : cas)
      EXPECT_EQ(VisibleRelation(k.a, k.b), reglage ? k.avecFiltre : k.sansFiltre)
          << ressources->NomDe(k.a) << "/" << ressources->NomDe(k.b) << " Reglage24 " << reglage;
  }
  // A room group whose rooms are all hidden stays hidden.
  GetParametresUtilisateur().SetReglage24(1);
  // S2 was hidden from the start, so hiding S1 leaves RG without a visible room.
  Voir(s1, false);
  EXPECT_EQ(VisibleRelation(rg, rg), 0);
}

TEST_F(Visibilite, CoursEtFamilles) {
  CompleterPreferencesVisibilite(base);
  const uint32_t visible = Matiere("Visible"), cachee = Matiere("Cachee");
  const uint32_t c = Ressource(GenreClasse, "C"), c2 = Ressource(GenreClasse, "C2");
  const uint32_t td = Ressource(GenreTD, "T", "ABC", Partition(c2)), p = Ressource(GenreProfesseur, "P");
  for (uint32_t r : {c2, p}) Voir(r, false);
  for (uint32_t r : {c, td}) Voir(r, true);
  ASSERT_TRUE(XiLire(matieres->GetXi(), cachee));
  // Replaces the record made at creation, which was visible since ABC's group is, by a hidden one.
  ASSERT_TRUE(SupprimerVisibiliteMatiere(base, cachee));
  ASSERT_TRUE(AjouterVisibiliteMatiere(base, cachee, false));
  // Only the week of bit 10 belongs to the user's domain; a link on other weeks does not make a
  // course visible.
  GetParametresTraitement().SetDomainePropre(TypeDomaine{uint64_t{1} << 10});
  GetParametresUtilisateur().SetReglage24(1);

  // Each course isolates one reason: a visible subject alone, a hidden teacher only, a visible
  // class beside that teacher, a class outside the domain, a TD group, and a class without any
  // subject.
  const uint32_t parMatiere = Cours(visible), sansRien = Cours(cachee), parClasse = Cours(cachee);
  const uint32_t horsSemaines = Cours(cachee), parTD = Cours(cachee), sansMatiere = Cours(0);
  Relier(sansRien, p, uint64_t{1} << 10);
  Relier(parClasse, p, uint64_t{1} << 10);
  Relier(parClasse, c, uint64_t{1} << 10);
  // Bit 11 lies outside the domain, so class C, though visible, does not count here.
  Relier(horsSemaines, c, uint64_t{1} << 11);
  Relier(parTD, td, uint64_t{1} << 10);
  Relier(sansMatiere, c, uint64_t{1} << 10);
  struct Cas {
    uint32_t cours;
    uint8_t filtre;
  };
  // A TD group counts by its owner class, hidden here.
  for (const Cas& k : {Cas{parMatiere, 1}, {sansRien, 0}, {parClasse, 1}, {horsSemaines, 0}, {parTD, 0},
                       {sansMatiere, 1}})
    EXPECT_EQ(FiltreRecalcule(k.cours), k.filtre) << k.cours;
  // Showing the owner class is enough to make the TD group's course visible; neither the course
  // nor its link has changed.
  Voir(c2, true);
  EXPECT_EQ(FiltreRecalcule(parTD), 1);

  // A family: visible as soon as one child is, father and children alike,
  // whichever member is updated.
  const uint32_t pere = Cours(cachee, CoursPere), f1 = Cours(visible, CoursFils), f2 = Cours(cachee, CoursFils);
  Famille(pere, f1);
  Famille(pere, f2);
  // The update is asked for f2, whose own subject is hidden, and yet all three members must
  // receive 1.
  EXPECT_EQ(FiltreRecalcule(f2), 1);
  EXPECT_EQ((std::vector<uint8_t>{Filtre(pere), Filtre(f1), Filtre(f2)}), (std::vector<uint8_t>{1, 1, 1}));
  TypeCoursMemoire lu{};
  ASSERT_TRUE(cours->LireCours(f1, lu));
  lu.Matiere = cachee;
  // Modifying f1 through the table brings the family up to date by itself: no update is called
  // before the flags are read, and with its last visible subject gone all three return to 0.
  Ref<IResultat> echec(cours->ModifierArticle(f1, &lu));
  ASSERT_EQ(echec.get(), nullptr);
  EXPECT_EQ((std::vector<uint8_t>{Filtre(pere), Filtre(f1), Filtre(f2)}), (std::vector<uint8_t>{0, 0, 0}));
  // The courses' cursor is kept.
  ASSERT_TRUE(XiLire(cours->GetXi(), f2));
  // The update of a family reads its other members, so the cursor has to be brought back to f2 at
  // the end.
  MettreAJourVisibiliteCoursCourant(base);
  EXPECT_EQ(XiArticleCourant(cours->GetXi()), f2);

  // With Reglage24 0 everything is filtered in.
  GetParametresUtilisateur().SetReglage24(0);
  for (uint32_t k : {sansRien, horsSemaines, parTD, pere, f1, f2}) EXPECT_EQ(FiltreRecalcule(k), 1) << k;
}

TEST_F(Visibilite, CachesEtEtatsUtilisateurs) {
  CompleterPreferencesVisibilite(base);
  const uint32_t r = Ressource(GenreProfesseur, "P");
  ASSERT_TRUE(EstVisibiliteRessourceConnue(base, r));
  // Made again empty with the base parameters.
  base->LibererParametresBase();
  base->CreerParametresBase();
  EXPECT_FALSE(EstVisibiliteRessourceConnue(base, r));
  EXPECT_EQ(CodecVisibilite("decode preferences", BlocVisibilite(EcrirePreferencesVisibilite, base)), "0 12; ");
  CompleterPreferencesVisibilite(base);

  // A new group reported, then a deleted one: refreshed for their value.
  TUtilisateursVisibilite::AjouterGroupe(23, "Rouge");
  // The arguments are the genre, the number and the state reported. Group 23 and user 8 exist and
  // are recorded; group 99 is unknown and refused.
  EXPECT_TRUE(EnregistrerEtatUtilisateur(base, 0, 23, 2));
  EXPECT_FALSE(EnregistrerEtatUtilisateur(base, 0, 99, 2));
  EXPECT_TRUE(EnregistrerEtatUtilisateur(base, 1, 8, 4));
  ASSERT_TRUE(BaseUtilisateurs().ChercherGroupe(22));
  // Deletes the group from the users only; its preference stays until the refresh below.
  BaseUtilisateurs().SupprimerGroupeCourant();
  base->SortirDeEtat(13);
  // Outside state 13 the refresh is refused, and what was reported is not lost: the same call
  // succeeds once the state is entered again.
  EXPECT_FALSE(RafraichirEtatsUtilisateurs(base, 2));
  base->EntrerDansEtat(13);
  EXPECT_TRUE(RafraichirEtatsUtilisateurs(base, 2));
  // Group 23 has been added, hidden since ABC is not in it, and the preference of the deleted
  // group 22 has gone.
  EXPECT_EQ(CodecVisibilite("decode preferences", BlocVisibilite(EcrirePreferencesVisibilite, base)),
            "3 12; 0:21:1 0:23:0 1:1:1");
  // Only the states reported with value 2 were used up; that of user 8, reported with 4, waits for
  // its own refresh.
  EXPECT_EQ(base->Contexte().TablesVisibilite().EtatsUtilisateurs.size(), 1u);
  // Frees the tables and also forgets the states still waiting, so the pointer must be null
  // afterwards and the list empty.
  LibererCachesModules(base);
  EXPECT_EQ(base->Contexte().TablesVisibilite().Preferences, nullptr);
  EXPECT_TRUE(base->Contexte().TablesVisibilite().EtatsUtilisateurs.empty());
}

}  // namespace
}  // namespace tq
