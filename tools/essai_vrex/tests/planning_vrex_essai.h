// The fixture of the service's tests: a generated planning of a few hundred
// courses (fixed seed, teachers, rooms, classes, groupings, TD groups and
// students) on a hosted base made current, recounted as the host does after a
// load, with the edge-case articles made locally, each under a symbolic name.
// The hosted base calls its own business services (its local list, every
// right), so the ports' changes come back into it. The service's texts are
// the shipped French module's. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/core/objet.h"
#include "base/temps/date_heure.h"
#include "base/traduction/changement_langue.h"
#include "base/traduction/dictionnaire.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/civilite.h"
#include "model/entities/cours.h"
#include "model/entities/cursus_module.h"
#include "model/entities/eleve.h"
#include "model/entities/famille.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/liens_partie.h"
#include "model/entities/lieu.h"
#include "model/entities/matiere.h"
#include "model/entities/partition.h"
#include "model/entities/ponderation.h"
#include "model/entities/relation_famille.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/walks/composantes_groupe.h"
#include "model/walks/totaux_occupation.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "net/utilisateurs/types_utilisateurs.h"
#include "platform/tests/chemins_essai.h"
#include "replica/parameters/designation_utilisateur.h"
#include "tools/essai_vrex/tests/services_vrex_essai.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq::essai {

// A date as xsd:date writes it, "2026-08-31".
inline std::string DateXsdEssai(TDateTime d) {
  int a = 0, m = 0, j = 0;
  DecoderDate(d, a, m, j);
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", a, m, j);
  return texte;
}

class EssaiPlanningVrex : public EssaiBaseCouranteModele {
 protected:
  static bool PlanningVrexLocal() { return true; }

  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetListeProxiesServices(), base->ProxiesLocaux());
    SetIndexBaseCourante(1);
    InstallerBaseCouranteLocale(&PlanningVrexLocal);
    services.Installer(base->ProxiesLocaux());
    TDictionnaire::Finaliser();
    TChangementDeLangue::Finaliser();
    TChangementDeLangue::DefinirRepertoireExecutable(CheminEssai("langues"));
    bilan = GenererPlanning(*base, {.NombreCours = 300, .Graine = 89, .NombreEleves = 60});
    RecompterToutesRessources();
    InitialiserPlacesExclues();
    TNetMatiere* matieres = TableMatiereCourante();
    articles["matiere_vide"] = NumeroMatiereVide();
    // Two subjects of known fields.
    articles["maths"] = CreerMatiereEssai("Essai mathématiques", "EMATHS", [](TypeMatiereMemoire& m) {
      std::memcpy(m.Identifiant, "\x06MAT-01", 7);
      std::memcpy(m.NomComplet, "\x0dMaths du soir", 14);
      m.Coefficient = 150;
      m.MaxHeuresJour = 5;
      m.MaxHeuresHebdo = 20;
    });
    articles["physique"] = CreerMatiereEssai("Essai physique", "APHYS", [](TypeMatiereMemoire& m) {
      m.Coefficient = 100;
    });
    CreerModulesCursusEssai();
    CreerCoursEssai();
    // A teacher and a room of no course, free on every place (before the
    // teacher made and deleted, whose number stays free).
    for (const auto& [nom, genre] : {std::pair{"prof_libre", GenreProfesseur}, {"salle_libre", GenreSalle}}) {
      TypeRessourceMemoire r;
      TRessource::InitialiserEnregistrement(r, genre, 30);
      r.Nom = Type_ChaineCourte30::DepuisTexte(std::string("Essai ") + nom);
      EXPECT_EQ(Ref<IResultat>(TableRessourcesCourante()->CreerArticle(&r, articles[nom])).get(), nullptr) << nom;
    }
    CreerEnseignantsEssai();
    CreerDiplomesEssai();
    CreerEtudiantsEssai();
    CreerSallesEssai();
    CreerRegroupementsEssai();
    CreerAjoutRefuseEssai();
    CreerFamillesEssai();
    CreerTDOptionsEssai();
    // A subject made, then deleted: its number is free.
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, "Matière supprimée");
    uint32_t supprimee = 0;
    ASSERT_EQ(Ref<IResultat>(matieres->CreerArticle(&m, supprimee)).get(), nullptr);
    ASSERT_EQ(Ref<IResultat>(matieres->SupprimerArticle(supprimee)).get(), nullptr);
    articles["matiere_supprimee"] = supprimee;
    // Subjects by their label order's rank, the empty one left out.
    uint32_t rang = 0;
    for (uint32_t p = 1; p <= XiNombreArticles(matieres->GetXi()); ++p) {
      const uint32_t a = XiArticleALaPosition(matieres->GetXi(), p, TNetMatiere::kIndexLibelleCode);
      if (a != articles["matiere_vide"]) articles["matiere" + std::to_string(++rang)] = a;
    }
  }

  template <class F>
  uint32_t CreerMatiereEssai(const std::string& libelle, const std::string& code, F&& completer) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, libelle);
    SetCodeMatiere(m, code);
    completer(m);
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(TableMatiereCourante()->CreerArticle(&m, article)).get(), nullptr);
    return article;
  }

  // Modules ue1 (UE Essai 1, UE1) and ue2 (UE Essai 2, abc) and curricula
  // licence (Licence essai, LIC), with ue1 and the class "classe", and master
  // (Master essai, AMAS); typologies td (TD essai, TD groups) and
  // sans_structure (Réunion, none); the
  // contributions apport_module (maths, td, 1 h 30 to ue1) and apport_cursus
  // (physique, td, 45 min to licence).
  void CreerModulesCursusEssai() {
    const auto cursusOuModule = [this](TNetXi* table, const char* nom, const char* libelle, const char* code) {
      TypeCursusMemoire c;
      InitialiserCursus(c);
      c.Libelle = Type_ChaineCourte50::DepuisTexte(libelle);
      c.Code = Type_ChaineCourte20::DepuisTexte(code);
      EXPECT_EQ(Ref<IResultat>(table->CreerArticle(&c, articles[nom])).get(), nullptr) << nom;
    };
    cursusOuModule(TableModulesCourante(), "ue1", "UE Essai 1", "UE1");
    cursusOuModule(TableModulesCourante(), "ue2", "UE Essai 2", "abc");
    cursusOuModule(TableCursusCourante(), "licence", "Licence essai", "LIC");
    cursusOuModule(TableCursusCourante(), "master", "Master essai", "AMAS");
    TypeRelationCursusModuleMemoire lien;
    InitialiserRelationCursusModule(lien);
    lien.Cursus = articles["licence"];
    lien.Module = articles["ue1"];
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsCursusModuleCourante()->CreerArticle(&lien, numero)).get(), nullptr);
    for (const auto& [nom, libelle, structure] :
         {std::tuple{"td", "TD essai", ST_Td}, std::tuple{"sans_structure", "Réunion", ST_Aucune}}) {
      TypeTypologieCoursMemoire t;
      InitialiserTypologie(t);
      t.Nom = Type_ChaineCourte13::DepuisTexte(libelle);
      t.Structure = structure;
      EXPECT_EQ(Ref<IResultat>(TableTypologieCoursCourante()->CreerArticle(&t, articles[nom])).get(), nullptr);
    }
    for (const auto& [nom, matiere, genre, element, duree] :
         {std::tuple{"apport_module", "maths", ApportModule, "ue1", 150},
          std::tuple{"apport_cursus", "physique", ApportCursus, "licence", 75}}) {
      TypeApportMatiereMemoire a;
      InitialiserApportMatiere(a);
      a.Matiere = articles[matiere];
      a.Genre = genre;
      a.Element = articles[element];
      a.Typologie = articles["td"];
      a.Apport = duree;
      EXPECT_EQ(Ref<IResultat>(TableApportMatiereCourante()->CreerArticle(&a, articles[nom])).get(), nullptr);
    }
    // The first class follows licence.
    TNetRessource* ressources = TableRessourcesCourante();
    for (uint32_t p = 1; p <= XiNombreArticles(ressources->GetXi()); ++p) {
      TypeRessourceMemoire r;
      const uint32_t a = XiArticleALaPosition(ressources->GetXi(), p, 0);
      if (!XiLireDans(ressources->GetXi(), a, &r) || r.Genre != GenreClasse || r.Nom.Longueur() == 0) continue;
      r.Eleves.Cursus = articles["licence"];
      EXPECT_EQ(Ref<IResultat>(ressources->ModifierArticle(a, &r)).get(), nullptr);
      articles["classe"] = a;
      break;
    }
  }

  // The weighting septieme (1/7: 5142) beside the generated demi (18000);
  // three unplaced courses of physique on weeks 3 and 5, last changed by a
  // creation (code 3) on 2 March 2026 at 10:30: pere (a father, 3 places,
  // demi, typology td), its son fils (3 places, demi) and simple (6 places,
  // septieme, extracted); verrouille, unplaced on the locked weeks 1 and 2.
  void CreerCoursEssai() {
    TNetPonderation* ponderations = TablePonderationCourante();
    TypePonderationMemoire p;
    ViderEnregistrementPonderation(p);
    p.Valeur = 5142;
    EXPECT_EQ(Ref<IResultat>(ponderations->CreerArticle(&p, articles["septieme"])).get(), nullptr);
    articles["demi"] = ponderations->ArticleDeValeur(18000);
    for (const auto& [nom, parente, duree, ponderation, extrait] :
         {std::tuple{"pere", CoursPere, 3u, "demi", 0}, std::tuple{"fils", CoursFils, 3u, "demi", 0},
          std::tuple{"simple", CoursSimple, 6u, "septieme", 1}}) {
      TypeCoursMemoire c{};
      c.Parente = parente;
      c.Etat = APoser;
      c.DomaineCours.Bits = c.DomainePotentiel.Bits = (uint64_t{1} << 3) | (uint64_t{1} << 5);
      c.Place = GetPlaceNonPlace(base);
      c.Duree = duree;
      c.NombreSemaines = 2;
      c.Matiere = articles["physique"];
      c.Ponderation = c.PonderationT2 = articles[ponderation];
      c.Typologie = std::string(nom) == "pere" ? articles["td"] : ArticleTypologieAucun();
      c.Extrait = static_cast<uint8_t>(extrait);
      c.DerniereModif = 3;
      c.DateModif = EncoderDate(2026, 3, 2) + EncoderTemps(10, 30, 0, 0);
      // Owned as the generated courses are: a course read without an owner
      // is damaged.
      AffecterReferenceUtilisateur(c.Proprietaire, CrypterIdentifiant(kIdentifiantSuperviseur));
      EXPECT_EQ(Ref<IResultat>(TableCoursCourante()->CreerArticle(&c, articles[nom])).get(), nullptr) << nom;
    }
    // A course on the locked weeks alone, which a deletion cannot take.
    TypeCoursMemoire verrouille{};
    verrouille.Parente = CoursSimple;
    verrouille.Etat = APoser;
    verrouille.DomaineCours.Bits = verrouille.DomainePotentiel.Bits = (uint64_t{1} << 1) | (uint64_t{1} << 2);
    verrouille.Place = GetPlaceNonPlace(base);
    verrouille.Duree = 2;
    verrouille.NombreSemaines = 2;
    verrouille.Matiere = articles["physique"];
    verrouille.Ponderation = verrouille.PonderationT2 = articles["demi"];
    verrouille.Typologie = ArticleTypologieAucun();
    AffecterReferenceUtilisateur(verrouille.Proprietaire, CrypterIdentifiant(kIdentifiantSuperviseur));
    EXPECT_EQ(Ref<IResultat>(TableCoursCourante()->CreerArticle(&verrouille, articles["verrouille"])).get(), nullptr);
    TypeRelationParenteCoursMemoire lien{};
    lien.CoursPere = articles["pere"];
    lien.CoursFils = articles["fils"];
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsParenteCoursCourante()->CreerArticle(&lien, numero)).get(), nullptr);
  }

  // The teachers dupont (Dupont Jean JDU, every field known, extracted,
  // teaching maths and in the course simple on weeks 3 and 5, living in the
  // town paris "Paris essai") and martin (martin Alice abc, nothing else),
  // the unnamed teacher prof_vide and a teacher made, then deleted,
  // prof_supprime; the first room salle.
  void CreerEnseignantsEssai() {
    TNetRessource* ressources = TableRessourcesCourante();
    TypeLieuMemoire lieu;
    InitialiserLieu(lieu);
    lieu.Libelle = Type_ChaineCourte30::DepuisTexte("Paris essai");
    EXPECT_EQ(Ref<IResultat>(TableLieuxCourante()->CreerArticle(&lieu, articles["paris"])).get(), nullptr);
    articles["civilite_m"] = TableCiviliteCourante()->ChercherCivilite("M.");
    const auto professeur = [&](const char* nom, const char* prenom, const char* code, auto&& completer) {
      TypeRessourceMemoire r;
      TRessource::InitialiserEnregistrement(r, GenreProfesseur, 0);
      r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
      r.Prenom = Type_ChaineCourte30::DepuisTexte(prenom);
      r.Code = Type_ChaineCourte16::DepuisTexte(code);
      completer(r);
      uint32_t article = 0;
      EXPECT_EQ(Ref<IResultat>(ressources->CreerArticle(&r, article)).get(), nullptr) << nom;
      TypeRelationRessourcesMemoire propre;
      InitialiserRelationRessources(propre);
      propre.Ressource1 = propre.Ressource2 = article;
      propre.Extrait = 0;
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsRessourcesCourante()->CreerArticle(&propre, numero)).get(), nullptr);
      return article;
    };
    articles["dupont"] = professeur("Dupont", "Jean", "JDU", [this](TypeRessourceMemoire& r) {
      r.Identifiant = Type_ChaineCourte80::DepuisTexte("ENS-01");
      r.Email = Type_ChaineCourte50::DepuisTexte("jean.dupont_essai.fr");
      r.NomJF = Type_ChaineCourte30::DepuisTexte("Durand");
      r.Adresse1 = Type_ChaineCourte60::DepuisTexte("1 rue de l'Essai");
      r.Adresse2 = Type_ChaineCourte60::DepuisTexte("Batiment B");
      r.CodePostal = Type_ChaineCourte5::DepuisTexte("75001");
      r.Lieu = articles["paris"];
      r.TelephoneFixe = Type_ChaineCourte20::DepuisTexte("0102030405");
      r.TelephonePortableNumero = Type_ChaineCourte20::DepuisTexte("0607080910");
      r.InfoNaissanceDate = EncoderDate(1980, 5, 17);
      r.MaxHeuresJour = 9;
      r.MaxHeuresHebdo = 40;
      r.Professeur.QuotiteService = 1250;
      r.Professeur.Civilite = articles["civilite_m"];
      r.MotDePasse = Type_ChaineCourte30::DepuisTexte("secret");
    });
    articles["martin"] = professeur("martin", "Alice", "abc", [](TypeRessourceMemoire&) {});
    const uint32_t supprime = professeur("Efface", "Paul", "EFF", [](TypeRessourceMemoire&) {});
    articles["prof_supprime"] = supprime;
    std::vector<uint32_t> relationsSupprime;
    ListerRelationsDeRessource(supprime, relationsSupprime);
    for (uint32_t rel : relationsSupprime)
      EXPECT_EQ(Ref<IResultat>(TableRelationsRessourcesCourante()->SupprimerArticle(rel)).get(), nullptr);
    EXPECT_EQ(Ref<IResultat>(ressources->SupprimerArticle(supprime)).get(), nullptr);
    articles["prof_vide"] = ChercherRessourceSansCurseur(GenreProfesseur);
    // dupont extracted.
    ASSERT_TRUE(ExisteRelationRessources(articles["dupont"], articles["dupont"]));
    TNetRelationRessources* relations = TableRelationsRessourcesCourante();
    TypeRelationRessourcesMemoire propre = *relations->Courant();
    propre.Extrait = 1;
    EXPECT_EQ(Ref<IResultat>(relations->ModifierArticle(XiArticleCourant(relations->GetXi()), &propre)).get(), nullptr);
    TypeRelationRessourceMatiereMemoire enseigne{};
    enseigne.Genre = GenreProfesseur;
    enseigne.Ressource = articles["dupont"];
    enseigne.Matiere = articles["maths"];
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsRessourceMatiereCourante()->CreerArticle(&enseigne, numero)).get(), nullptr);
    TypeRelationCoursMemoire dans{};
    dans.Ressource = articles["dupont"];
    dans.Cours = articles["simple"];
    dans.Semaines.Bits = (uint64_t{1} << 3) | (uint64_t{1} << 5);
    EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&dans, articles["dupont_simple"])).get(),
              nullptr);
    AjouterRessourceARecompter(articles["dupont"]);
    void* t = ressources->GetXi();
    TypeRessourceMemoire r;
    for (uint32_t p = 1; p <= XiNombreArticles(t) && !articles["salle"]; ++p) {
      const uint32_t a = XiArticleALaPosition(t, p, 0);
      if (XiLireDans(t, a, &r) && r.Genre == GenreSalle && r.Nom.Longueur() > 0) articles["salle"] = a;
    }
  }

  // The students claire (Petit Claire, born 9 April 2002 in paris, female,
  // every field known, repeating, extracted) and paul (Essai Paul, born 2
  // January 2003, male, nothing else, enrolled nowhere), beside the
  // generated students.
  void CreerEtudiantsEssai() {
    TNetEleve* eleves = TableElevesCourante();
    const auto etudiant = [&](const char* nom, const char* prenom, TDateTime date, auto&& completer) {
      TypeEleveMemoire e;
      InitialiserEleveParDefaut(e);
      e.Nom = Type_ChaineCourte25::DepuisTexte(nom);
      e.Prenom = Type_ChaineCourte25::DepuisTexte(prenom);
      e.NaissanceDate = date;
      completer(e);
      uint32_t article = 0;
      EXPECT_EQ(Ref<IResultat>(eleves->CreerArticle(&e, article)).get(), nullptr) << nom;
      return article;
    };
    articles["claire"] = etudiant("Petit", "Claire", EncoderDate(2002, 4, 9), [this](TypeEleveMemoire& e) {
      e.Identifiant = Type_ChaineCourte80::DepuisTexte("ETU-01");
      e.Email = Type_ChaineCourte60::DepuisTexte("claire_essai.fr");
      e.NaissanceSexe = 1;
      e.NumeroNational = Type_ChaineCourte16::DepuisTexte("NAT-01");
      e.NomJF = Type_ChaineCourte25::DepuisTexte("Blanc");
      e.Adresse1 = Type_ChaineCourte60::DepuisTexte("2 rue de l'Essai");
      e.Adresse2 = Type_ChaineCourte60::DepuisTexte("Escalier C");
      e.CodePostal = Type_ChaineCourte5::DepuisTexte("75002");
      e.Lieu = e.NaissanceLieu = articles["paris"];
      e.TelephoneFixe = Type_ChaineCourte20::DepuisTexte("0111111111");
      e.TelephonePortableNumero = Type_ChaineCourte20::DepuisTexte("0622222222");
      e.Redoublant = 1;
      e.Cursus = Type_ChaineCourte60::DepuisTexte("Licence 1");
      e.Civilite = articles["civilite_m"];
    });
    articles["paul"] = etudiant("Essai", "Paul", EncoderDate(2003, 1, 2), [](TypeEleveMemoire&) {});
    for (const auto& [nom, extrait] : {std::pair{"claire", true}, std::pair{"paul", false}}) {
      ASSERT_TRUE(XiLire(eleves->GetXi(), articles[nom]));
      SetEleveCourantExtrait(extrait);
    }
    // The promotions promo (in the course simple) and promo2 and the TD group
    // groupe_td (in the course fils), claire enrolled in promo and groupe_td.
    for (const auto& [nom, genre, libelle] : {std::tuple{"promo", GenreClasse, "Promo essai"},
                                              std::tuple{"promo2", GenreClasse, "Promo essai 2"},
                                              std::tuple{"groupe_td", GenreTD, "Groupe TD essai"}}) {
      TypeRessourceMemoire r;
      TRessource::InitialiserEnregistrement(r, genre, 0);
      r.Nom = Type_ChaineCourte30::DepuisTexte(libelle);
      EXPECT_EQ(Ref<IResultat>(TableRessourcesCourante()->CreerArticle(&r, articles[nom])).get(), nullptr) << nom;
    }
    for (const auto& [genre, ressource] : {std::pair{GenreClasse, "promo"}, std::pair{GenreTD, "groupe_td"}}) {
      TypeRelationRessourceEleveMemoire m;
      InitialiserRelationRessourceEleve(m);
      m.Genre = genre;
      m.Ressource = articles[ressource];
      m.Eleve = articles["claire"];
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsRessourceEleveCourante()->CreerArticle(&m, numero)).get(), nullptr);
    }
    for (const auto& [ressource, cours] : {std::pair{"promo", "simple"}, std::pair{"groupe_td", "fils"}}) {
      TypeRelationCoursMemoire dans{};
      dans.Ressource = articles[ressource];
      dans.Cours = articles[cours];
      dans.Semaines.Bits = (uint64_t{1} << 3) | (uint64_t{1} << 5);
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&dans, numero)).get(), nullptr);
    }
  }

  // The classes l1 (Licence 1 L1, identifier PRO-01, labelled "Licence
  // première année", 30 entered and 28 counted, 8 and 40 places, links
  // following its students, extracted, maths personalised as physique, in
  // the course simple on weeks 3 and 5 and in the grouping groupe_essai
  // (Groupe essai GE)) and l2 (Licence 2 abc, nothing else); the unnamed
  // class classe_vide; the cursus cursus_diplomes (Cursus des diplômes CDI).
  void CreerDiplomesEssai() {
    TNetRessource* ressources = TableRessourcesCourante();
    void* t = ressources->GetXi();
    const auto relation = [](const TypeRessourceMemoire& r1, uint32_t a1, const TypeRessourceMemoire& r2, uint32_t a2,
                             uint8_t extrait) {
      TypeRelationRessourcesMemoire rel;
      InitialiserRelationRessources(rel);
      rel.Ressource1 = a1;
      rel.Genre1 = r1.Genre;
      rel.Code1 = r1.Code;
      rel.Nom1 = r1.Nom;
      rel.Ressource2 = a2;
      rel.Genre2 = r2.Genre;
      rel.Code2 = r2.Code;
      rel.Nom2 = r2.Nom;
      rel.Extrait = extrait;
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsRessourcesCourante()->CreerArticle(&rel, numero)).get(), nullptr);
    };
    const auto classe = [&](const char* nom, const char* code, uint8_t extrait, auto&& completer) {
      TypeRessourceMemoire r;
      TRessource::InitialiserEnregistrement(r, GenreClasse, 0);
      r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
      r.Code = Type_ChaineCourte16::DepuisTexte(code);
      completer(r);
      uint32_t article = 0;
      EXPECT_EQ(Ref<IResultat>(ressources->CreerArticle(&r, article)).get(), nullptr) << nom;
      relation(r, article, r, article, extrait);
      return article;
    };
    articles["l1"] = classe("Licence 1", "L1", 1, [](TypeRessourceMemoire& r) {
      r.Identifiant = Type_ChaineCourte80::DepuisTexte("PRO-01");
      r.EffectifSaisi = 30;
      r.EffectifCalcule = 28;
      r.MaxHeuresJour = 8;
      r.MaxHeuresHebdo = 40;
      r.Eleves.LiensSelonEleves = 1;
    });
    articles["l2"] = classe("Licence 2", "abc", 0, [](TypeRessourceMemoire&) {});
    articles["classe_vide"] = ChercherRessourceSansCurseur(GenreClasse);
    // A cursus of their own, which the new classes join.
    TypeCursusMemoire cursus;
    InitialiserCursus(cursus);
    cursus.Libelle = Type_ChaineCourte50::DepuisTexte("Cursus des diplômes");
    cursus.Code = Type_ChaineCourte20::DepuisTexte("CDI");
    EXPECT_EQ(Ref<IResultat>(TableCursusCourante()->CreerArticle(&cursus, articles["cursus_diplomes"])).get(), nullptr);
    // A grouping of its own: l1 alone.
    TypeRessourceMemoire groupe, l1;
    TRessource::InitialiserEnregistrement(groupe, GenreGroupe, 0);
    groupe.Nom = Type_ChaineCourte30::DepuisTexte("Groupe essai");
    groupe.Code = Type_ChaineCourte16::DepuisTexte("GE");
    EXPECT_EQ(Ref<IResultat>(ressources->CreerArticle(&groupe, articles["groupe_essai"])).get(), nullptr);
    relation(groupe, articles["groupe_essai"], groupe, articles["groupe_essai"], 0);
    ASSERT_TRUE(XiLireDans(t, articles["l1"], &l1));
    relation(groupe, articles["groupe_essai"], l1, articles["l1"], 0);
    TypeLibelleRessourceMemoire libelle;
    InitialiserLibelle(libelle);
    libelle.Ressource = articles["l1"];
    libelle.Libelle = Type_ChaineCourte73::DepuisTexte("Licence première année");
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableLibelleClasseCourante()->CreerArticle(&libelle, numero)).get(), nullptr);
    TypeRelationRessourceMatiereMemoire perso{};
    perso.Genre = GenreClasse;
    perso.Ressource = articles["l1"];
    perso.Matiere = articles["maths"];
    perso.MatierePerso = articles["physique"];
    EXPECT_EQ(Ref<IResultat>(TableRelationsRessourceMatiereCourante()->CreerArticle(&perso, numero)).get(), nullptr);
    TypeRelationCoursMemoire dans{};
    dans.Ressource = articles["l1"];
    dans.Cours = articles["simple"];
    dans.Semaines.Bits = (uint64_t{1} << 3) | (uint64_t{1} << 5);
    EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&dans, numero)).get(), nullptr);
    AjouterRessourceARecompter(articles["l1"]);
  }

  // The group of rooms groupe_a (Essai groupe A, EGA, 2 rooms, 50 places,
  // extracted, twice in the course pere) holding salle_a1 (Essai salle A1,
  // ESA1, SAL-01, 20 places, the long label "Amphi nord") and salle_a2 (Essai
  // salle A2, esa2, 25 places); salle_simple (Essai salle simple, ESS, 30
  // places, in the course simple on weeks 3 and 5); the nameless salle_vide.
  void CreerSallesEssai() {
    TNetRessource* ressources = TableRessourcesCourante();
    TNetRelationRessources* relations = TableRelationsRessourcesCourante();
    const auto lien = [&](uint32_t a, uint32_t b, uint8_t extrait) {
      TypeRelationRessourcesMemoire l;
      InitialiserRelationRessources(l);
      l.Ressource1 = a;
      l.Ressource2 = b;
      l.Extrait = extrait;
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(relations->CreerArticle(&l, numero)).get(), nullptr);
    };
    const auto salle = [&](const char* nom, const char* code, uint32_t capacite, uint32_t nombre, uint8_t extrait) {
      TypeRessourceMemoire r;
      TRessource::InitialiserEnregistrement(r, GenreSalle, capacite);
      r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
      r.Code = Type_ChaineCourte16::DepuisTexte(code);
      r.EffectifSaisi = capacite;
      r.Salle.NombreSalles = nombre;
      uint32_t article = 0;
      EXPECT_EQ(Ref<IResultat>(ressources->CreerArticle(&r, article)).get(), nullptr) << nom;
      lien(article, article, extrait);
      return article;
    };
    articles["groupe_a"] = salle("Essai groupe A", "EGA", 50, 2, 1);
    articles["salle_a1"] = salle("Essai salle A1", "ESA1", 20, 1, 0);
    articles["salle_a2"] = salle("Essai salle A2", "esa2", 25, 1, 0);
    articles["salle_simple"] = salle("Essai salle simple", "ESS", 30, 1, 0);
    articles["salle_vide"] = ChercherRessourceSansCurseur(GenreSalle);
    lien(articles["groupe_a"], articles["salle_a1"], 0);
    lien(articles["groupe_a"], articles["salle_a2"], 0);
    TypeRessourceMemoire r;
    ASSERT_TRUE(XiLireDans(ressources->GetXi(), articles["salle_a1"], &r));
    r.Identifiant = Type_ChaineCourte80::DepuisTexte("SAL-01");
    EXPECT_EQ(Ref<IResultat>(ressources->ModifierArticle(articles["salle_a1"], &r)).get(), nullptr);
    TypeLibelleSalleMemoire libelle;
    InitialiserLibelle(libelle);
    libelle.Ressource = articles["salle_a1"];
    libelle.Libelle = ChaineCourte73DeTexte("Amphi nord");
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableLibelleSalleCourante()->CreerArticle(&libelle, numero)).get(), nullptr);
    const auto dans = [&](const char* salle, const char* cours) {
      TypeRelationCoursMemoire d{};
      d.Ressource = articles[salle];
      d.Cours = articles[cours];
      d.Semaines.Bits = (uint64_t{1} << 3) | (uint64_t{1} << 5);
      uint32_t n = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&d, n)).get(), nullptr);
      AjouterRessourceARecompter(articles[salle]);
    };
    dans("salle_simple", "simple");
    dans("groupe_a", "pere");
    dans("groupe_a", "pere");
  }

  // The grouping reg (Essai regroupement, ERG, REG-01, 40 students, holding
  // the class classe, in the course fils on weeks 3 and 5, not extracted)
  // and the unnamed grouping groupe_vide.
  void CreerRegroupementsEssai() {
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, GenreGroupe, 40);
    r.Nom = Type_ChaineCourte30::DepuisTexte("Essai regroupement");
    r.Code = Type_ChaineCourte16::DepuisTexte("ERG");
    r.Identifiant = Type_ChaineCourte80::DepuisTexte("REG-01");
    r.EffectifSaisi = 40;
    EXPECT_EQ(Ref<IResultat>(TableRessourcesCourante()->CreerArticle(&r, articles["reg"])).get(), nullptr);
    for (uint32_t membre : {articles["reg"], articles["classe"]}) {
      TypeRelationRessourcesMemoire l;
      InitialiserRelationRessources(l);
      l.Ressource1 = articles["reg"];
      l.Ressource2 = membre;
      l.Extrait = 0;
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsRessourcesCourante()->CreerArticle(&l, numero)).get(), nullptr);
    }
    TypeRelationCoursMemoire dans{};
    dans.Ressource = articles["reg"];
    dans.Cours = articles["fils"];
    dans.Semaines.Bits = (uint64_t{1} << 3) | (uint64_t{1} << 5);
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&dans, numero)).get(), nullptr);
    AjouterRessourceARecompter(articles["reg"]);
    articles["groupe_vide"] = ChercherRessourceSansCurseur(GenreGroupe);
  }

  // The class classe_refusee and the grouping groupe_refus, both in the
  // course verrouille: the group service refuses the class for the
  // grouping's timetable.
  void CreerAjoutRefuseEssai() {
    TNetRessource* ressources = TableRessourcesCourante();
    for (const auto& [nom, genre, libelle, code] :
         {std::tuple{"classe_refusee", GenreClasse, "Classe refusée", "CRF"},
          std::tuple{"groupe_refus", GenreGroupe, "Groupe refus", "GRF"}}) {
      TypeRessourceMemoire r;
      TRessource::InitialiserEnregistrement(r, genre, 0);
      r.Nom = Type_ChaineCourte30::DepuisTexte(libelle);
      r.Code = Type_ChaineCourte16::DepuisTexte(code);
      EXPECT_EQ(Ref<IResultat>(ressources->CreerArticle(&r, articles[nom])).get(), nullptr) << nom;
      TypeRelationRessourcesMemoire propre;
      InitialiserRelationRessources(propre);
      propre.Ressource1 = propre.Ressource2 = articles[nom];
      propre.Genre1 = propre.Genre2 = r.Genre;
      propre.Code1 = propre.Code2 = r.Code;
      propre.Nom1 = propre.Nom2 = r.Nom;
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsRessourcesCourante()->CreerArticle(&propre, numero)).get(), nullptr);
      TypeRelationCoursMemoire dans{};
      dans.Ressource = articles[nom];
      dans.Cours = articles["verrouille"];
      dans.Semaines.Bits = (uint64_t{1} << 1) | (uint64_t{1} << 2);
      EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&dans, numero)).get(), nullptr);
      AjouterRessourceARecompter(articles[nom]);
    }
    EXPECT_NE(VerifierAjoutComposante(articles["classe_refusee"], articles["groupe_refus"]), kComposanteAcceptee);
  }

  // Beside the generated families, in this order: fam_mixte (Essai mixte,
  // subjects and rooms; its rubriques rub_b "beta", then rub_a "Alpha", both
  // held by maths, rub_b also by the room salle_simple), fam_matieres (Essai
  // matières, subjects; rub_m "Niveau 1"), one family of each other kind
  // with one rubrique: fam_enseignants (rub_ens "Titulaire"), fam_classes
  // (rub_cla "Internat"), fam_etudiants (rub_etu "Boursier"), fam_cursus
  // (rub_cur "Alternance"), fam_modules (Essai modules; rub_mod "Semestre
  // 1"), then fam_modules2 (autres modules, none).
  void CreerFamillesEssai() {
    const auto famille = [&](const char* nom, const char* libelle, TypeGenresFamilles genres) {
      TypeFamilleMemoire f;
      InitialiserFamille(f);
      f.Genres = genres;
      SetNomFamille(f, libelle);
      EXPECT_EQ(Ref<IResultat>(TableFamilleCourante()->CreerArticle(&f, articles[nom])).get(), nullptr) << nom;
    };
    const auto rubrique = [&](const char* nom, const char* famille, const char* libelle) {
      TypeSousFamilleMemoire s;
      InitialiserSousFamille(s);
      s.Famille = articles[famille];
      s.Nom = Type_ChaineCourte30::DepuisTexte(libelle);
      EXPECT_EQ(Ref<IResultat>(TableSousFamillesCourante()->CreerArticle(&s, articles[nom])).get(), nullptr) << nom;
    };
    famille("fam_mixte", "Essai mixte", GenresFamilles(GF_Matieres) | GenresFamilles(GF_Salles));
    rubrique("rub_b", "fam_mixte", "beta");
    rubrique("rub_a", "fam_mixte", "Alpha");
    famille("fam_matieres", "Essai matières", GenresFamilles(GF_Matieres));
    rubrique("rub_m", "fam_matieres", "Niveau 1");
    for (const auto& [nom, libelle, genre, rub, libelleRubrique] :
         {std::tuple{"fam_enseignants", "Essai enseignants", GF_Professeurs, "rub_ens", "Titulaire"},
          std::tuple{"fam_classes", "Essai classes", GF_Classes, "rub_cla", "Internat"},
          std::tuple{"fam_etudiants", "Essai étudiants", GF_Eleves, "rub_etu", "Boursier"},
          std::tuple{"fam_cursus", "Essai cursus", GF_Cursus, "rub_cur", "Alternance"},
          std::tuple{"fam_modules", "Essai modules", GF_Modules, "rub_mod", "Semestre 1"}}) {
      famille(nom, libelle, GenresFamilles(genre));
      rubrique(rub, nom, libelleRubrique);
    }
    famille("fam_modules2", "autres modules", GenresFamilles(GF_Modules));
    for (const auto& [element, genre, fam, rub] :
         {std::tuple{"maths", GF_Matieres, "fam_mixte", "rub_b"}, std::tuple{"maths", GF_Matieres, "fam_mixte", "rub_a"},
          std::tuple{"salle_simple", GF_Salles, "fam_mixte", "rub_b"}}) {
      TypeRelationFamilleMemoire l{};
      l.Element = articles[element];
      l.Genre = genre;
      l.Famille = articles[fam];
      l.SousFamille = articles[rub];
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsFamilleCourante()->CreerArticle(&l, numero)).get(), nullptr);
    }
  }

  // The class ptd (Essai promo TD EPTD), its unnamed partition ptd_sans_nom
  // and its partitions part_a (Essai A) and part_b (Essai B); the TD groups
  // td_a (Essai TD A TDA, identifier TDO-01, labelled "TD du matin", 12
  // entered and 10 counted, 6 and 30 places, maths personalised as physique,
  // in the course simple on weeks 3 and 5, in groupe_essai, related to td_b
  // and linked to it as parts) in part_a and td_b (Essai TD B, a
  // 16-character code) in part_b; the option opt (Essai option OPT) in
  // ptd_sans_nom. ptd contains all three. The unnamed TD and option td_vide
  // and opt_vide.
  void CreerTDOptionsEssai() {
    TNetRessource* ressources = TableRessourcesCourante();
    TypeRessourceMemoire classe;
    TRessource::InitialiserEnregistrement(classe, GenreClasse, 0);
    classe.Nom = Type_ChaineCourte30::DepuisTexte("Essai promo TD");
    classe.Code = Type_ChaineCourte16::DepuisTexte("EPTD");
    EXPECT_EQ(Ref<IResultat>(ressources->CreerArticle(&classe, articles["ptd"])).get(), nullptr);
    const auto relation = [&](uint32_t a, uint32_t b) {
      TypeRelationRessourcesMemoire l;
      InitialiserRelationRessources(l);
      l.Ressource1 = a;
      l.Ressource2 = b;
      l.Extrait = 0;
      uint32_t numero = 0;
      EXPECT_EQ(Ref<IResultat>(TableRelationsRessourcesCourante()->CreerArticle(&l, numero)).get(), nullptr);
    };
    const auto partition = [&](const char* nom) {
      TypePartitionMemoire p;
      InitialiserPartition(p);
      p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
      p.Classe = articles["ptd"];
      uint32_t article = 0;
      EXPECT_EQ(Ref<IResultat>(TablePartitionsCourante()->CreerArticle(&p, article)).get(), nullptr) << nom;
      return article;
    };
    relation(articles["ptd"], articles["ptd"]);
    articles["ptd_sans_nom"] = partition("");
    articles["part_a"] = partition("Essai A");
    articles["part_b"] = partition("Essai B");
    const auto ressource = [&](const char* nom, uint8_t genre, const char* code, const char* part,
                               auto&& completer) {
      TypeRessourceMemoire r;
      TRessource::InitialiserEnregistrement(r, genre, 0);
      r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
      r.Code = Type_ChaineCourte16::DepuisTexte(code);
      r.Partition = articles[part];
      completer(r);
      uint32_t article = 0;
      EXPECT_EQ(Ref<IResultat>(ressources->CreerArticle(&r, article)).get(), nullptr) << nom;
      relation(articles["ptd"], article);
      return article;
    };
    articles["td_a"] = ressource("Essai TD A", GenreTD, "TDA", "part_a", [](TypeRessourceMemoire& r) {
      r.Identifiant = Type_ChaineCourte80::DepuisTexte("TDO-01");
      r.EffectifSaisi = 12;
      r.EffectifCalcule = 10;
      r.MaxHeuresJour = 6;
      r.MaxHeuresHebdo = 30;
    });
    articles["td_b"] = ressource("Essai TD B", GenreTD, "CODE-DE-SEIZE-16", "part_b", [](TypeRessourceMemoire&) {});
    articles["opt"] = ressource("Essai option", GenreOption, "OPT", "ptd_sans_nom", [](TypeRessourceMemoire&) {});
    articles["td_vide"] = ChercherRessourceSansCurseur(GenreTD);
    articles["opt_vide"] = ChercherRessourceSansCurseur(GenreOption);
    relation(articles["groupe_essai"], articles["td_a"]);
    relation(articles["td_a"], articles["td_b"]);
    TypeLienPartieMemoire lien;
    InitialiserLienPartie(lien);
    lien.Ressource1 = articles["td_a"];
    lien.Ressource2 = articles["td_b"];
    EXPECT_EQ(Ref<IResultat>(TableLiensPartieCourante()->CreerArticle(&lien, articles["lien_td"])).get(), nullptr);
    TypeLibelleRessourceMemoire libelle;
    InitialiserLibelle(libelle);
    libelle.Ressource = articles["td_a"];
    libelle.Libelle = Type_ChaineCourte73::DepuisTexte("TD du matin");
    uint32_t numero = 0;
    EXPECT_EQ(Ref<IResultat>(TableLibelleClasseCourante()->CreerArticle(&libelle, numero)).get(), nullptr);
    TypeRelationRessourceMatiereMemoire perso{};
    perso.Genre = GenreTD;
    perso.Ressource = articles["td_a"];
    perso.Matiere = articles["maths"];
    perso.MatierePerso = articles["physique"];
    EXPECT_EQ(Ref<IResultat>(TableRelationsRessourceMatiereCourante()->CreerArticle(&perso, numero)).get(), nullptr);
    TypeRelationCoursMemoire dans{};
    dans.Ressource = articles["td_a"];
    dans.Cours = articles["simple"];
    dans.Semaines.Bits = (uint64_t{1} << 3) | (uint64_t{1} << 5);
    EXPECT_EQ(Ref<IResultat>(TableRelationsCoursCourante()->CreerArticle(&dans, numero)).get(), nullptr);
    AjouterRessourceARecompter(articles["td_a"]);
  }

  // The supervisor (authorised on every profile) and the user DUPONT in the
  // application's user base, taken out again at the end.
  void AjouterUtilisateursEssai() {
    for (const auto& [numero, login] : {std::pair{9101u, std::string(kIdentifiantSuperviseur)}, {9102u, "DUPONT"}}) {
      if (BaseUtilisateurs().ChercherUtilisateurParIdentifiant(CrypterIdentifiant(login))) continue;
      TypeUtilisateur u;
      InitialiserEnregistrementUtilisateur(u);
      u.Numero = numero;
      u.Nom = Type_ChaineCourte32::DepuisTexte("Nom " + login);
      u.Identifiant = CrypterIdentifiant(login);
      ASSERT_TRUE(BaseUtilisateurs().AjouterUtilisateur(u)) << login;
      utilisateursAjoutes.push_back(numero);
    }
  }

  void TearDown() override {
    BaseUtilisateurs().EffacerUtilisateurCourant();
    for (uint32_t n : utilisateursAjoutes)
      if (BaseUtilisateurs().ChercherUtilisateur(n)) BaseUtilisateurs().SupprimerUtilisateurCourant();
    InstallerBaseCouranteLocale(nullptr);
    TDictionnaire::Finaliser();
    TChangementDeLangue::Finaliser();
    TChangementDeLangue::DefinirRepertoireExecutable("");
    EssaiBaseCouranteModele::TearDown();
  }

  TEnregistreurServicesVrex services;
  TBilanPlanning bilan;
  std::vector<uint32_t> utilisateursAjoutes;
  std::map<std::string, uint32_t> articles;
};

}  // namespace tq::essai
