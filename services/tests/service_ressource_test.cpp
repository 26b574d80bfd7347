// The resource service's creation, duplication, whole-record change and
// field changes on the current base, through the base's own proxies.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/calendrier.h"
#include "model/entities/libelle_ressource.h"
#include "model/tests/modele_essai.h"
#include "services/framework/objet_net_article.h"
#include "services/framework/services_tq.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

class ServiceRessource : public EssaiServiceRessource {};

std::string Appel(const std::string& methode, std::initializer_list<std::string> valeurs) {
  std::string s = methode + "(";
  // The flag keeps the separator out before the first value; without it no expected string would
  // match a recorded call.
  bool premier = true;
  for (const std::string& v : valeurs) {
    s += (premier ? "" : ", ") + v;
    premier = false;
  }
  return s + ")";
}
// Article numbers are written in decimal, the form in which they appear in the recorded calls.
std::string N(uint32_t v) { return std::to_string(v); }

TEST_F(ServiceRessource, EachKindGetsItsCompanions) {
  // The relations are counted first because the base may already hold some; the test then reasons
  // on the difference.
  const uint32_t avant = relations->NombreArticles();
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  EXPECT_NE(ChercherLibelleClasse(classe), 0u);
  // Comparing the whole list checks the arguments and also that nothing else was asked of the
  // partition service.
  EXPECT_EQ(partitions->Appels(), std::vector<std::string>{Appel("Creer", {"''", N(classe)})});
  std::vector<uint32_t> rel;
  ListerRelationsDeRessource(classe, rel);
  ASSERT_EQ(rel.size(), 1u);
  // EXPECT_EQ takes its arguments by reference, and a reference cannot bind to a packed field, so
  // the braces make a temporary copy to compare.
  EXPECT_EQ(uint32_t{relations->Adresse(rel[0])->Ressource2}, classe);  // a packed field
  EXPECT_EQ(Lue(classe).Eleves.Calendrier, GetCalendrierParDefaut());
  // A grouping: its relation with itself only.
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  EXPECT_EQ(ChercherLibelleClasse(groupe), 0u);
  // The vector still holds the class's relation from the earlier call, so a size of 1 also
  // requires the listing to replace its content rather than add to it.
  ListerRelationsDeRessource(groupe, rel);
  EXPECT_EQ(rel.size(), 1u);
  // One relation for the class and one for the grouping, hence two more than at the start.
  EXPECT_EQ(relations->NombreArticles(), avant + 2);
  // Still the single call made for the class: a grouping asks nothing of the partition service.
  EXPECT_EQ(partitions->Appels().size(), 1u);
  const uint32_t salle = Creer(TypeGenreRessource::Salle, "S1");
  EXPECT_EQ(salles->Appels(), std::vector<std::string>{Appel("AjouterLibelleSalle", {N(salle), "''"})});
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "Martin");
  EXPECT_EQ(professeurs->Appels(), std::vector<std::string>{Appel("AjouterQuotites", {N(prof)})});
  // The password: 12 characters without repeat, kept in the record.
  const std::string mdp = Lue(prof).MotDePasse.Texte();
  EXPECT_EQ(mdp.size(), 12u);
  // A set drops repeated characters, so equal sizes mean that the twelve characters all differ.
  EXPECT_EQ(std::set<char>(mdp.begin(), mdp.end()).size(), mdp.size());
  // A second teacher must get another password, which rules out a constant one.
  EXPECT_NE(Lue(Creer(TypeGenreRessource::Professeur, "Durand")).MotDePasse.Texte(), mdp);
}

TEST_F(ServiceRessource, ATdIsLinkedToTheTdsOfTheOtherPartitionsOnly) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  // Two partitions of one class: Langues will hold Anglais and Allemand, Groupes will hold G1.
  const uint32_t langues = Partition(classe, "Langues"), groupes = Partition(classe, "Groupes");
  const uint32_t anglais = Creer(TypeGenreRessource::TD, "Anglais", langues);
  const uint32_t g1 = Creer(TypeGenreRessource::TD, "G1", groupes);
  // Made after G1 on purpose: Anglais gets its link when G1 is created later, Allemand gets its
  // own at its creation, so both orders are covered.
  const uint32_t allemand = Creer(TypeGenreRessource::TD, "Allemand", langues);
  // Anglais and Allemand share a partition and must not be linked to one another; G1, in the other
  // partition, is linked to both.
  EXPECT_EQ(Liees(anglais), std::vector<uint32_t>{g1});
  EXPECT_EQ(Liees(g1), (std::vector<uint32_t>{anglais, allemand}));
  TypeLienPartieMemoire lien;
  ASSERT_NE(ChercherLienPartie(allemand, g1, false, lien), 0u);
  // A link made automatically starts with Obligatoire at 0.
  EXPECT_EQ(lien.Obligatoire, 0);
  // The owner's relation to its TD, and the TD's calendar is the class's.
  uint32_t ab = 0, ba = 0;
  EXPECT_TRUE(ChercherRelationsRessources(classe, g1, ab, ba));
  EXPECT_NE(ab, 0u);
  EXPECT_EQ(Lue(g1).Eleves.Calendrier, Lue(classe).Eleves.Calendrier);
  EXPECT_EQ(Lue(g1).Partition, groupes);
  // Without partition only the default TD may be made.
  uint32_t cree = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerRessource(TypeGenreRessource::TD, "X", "", "", 0, true, 0, cree); }),
            "TResultatBaseCreationImpossible");
  // An option is refused with the same result class as the TD above.
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerRessource(TypeGenreRessource::Option, "", "Y", "", 0, true, 0, cree); }),
            "TResultatBaseCreationImpossible");
}

TEST_F(ServiceRessource, TheDefaultTdGetsNoCompanions) {
  // A default TD already in the base is removed first, so that the creation below has one to make.
  // SupprimerArticle returns a result object when it fails, and the Ref takes hold of it so that
  // it is released.
  const uint32_t defaut = ressources->ArticleParDefaut(GenreTD);
  if (defaut) {
    ASSERT_FALSE(Ref<IResultat>(ressources->SupprimerArticle(defaut)));
  }
  // Counted after the removal, so that the comparison at the end measures the creation alone.
  const uint32_t avant = relations->NombreArticles();
  uint32_t cree = 0;
  ASSERT_EQ(service->CreerRessource(TypeGenreRessource::TD, "", "", "", 0, true, 0, cree), nullptr);
  // The new record must be the one the table now gives as the default of its kind.
  EXPECT_EQ(ressources->ArticleParDefaut(GenreTD), cree);
  EXPECT_EQ(ChercherLibelleClasse(cree), 0u);
  EXPECT_EQ(relations->NombreArticles(), avant);
}

TEST_F(ServiceRessource, ARaisingCompanionLeavesTheBaseAsItWas) {
  Creer(TypeGenreRessource::Classe, "6A");
  // The whole base is written out as text, so one comparison covers every table it writes,
  // companions included, and not just the teacher's record.
  const std::string avant = EcrireBaseModele(*base);
  // The quota request carries the number of the teacher being made, so this failure strikes while
  // the creation is under way and there is something to undo.
  professeurs->Repondre("AjouterQuotites", [](uint32_t&) -> Ref<IResultat> {
    RefuserOperation("quotas refusés");
    return nullptr;
  });
  uint32_t cree = 0;
  // The exception must reach the caller; swallowing it would hide that nothing was created.
  EXPECT_THROW(service->CreerRessource(TypeGenreRessource::Professeur, "P", "P", "", 0, true, 0, cree), EResultat);
  EXPECT_EQ(EcrireBaseModele(*base), avant);
  // A transaction left open here would take in the operations that follow.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceRessource, DuplicationNamesTheCopyAndKeepsTheSourceFields) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t p1 = Partition(classe, "Langues");
  // A value set by hand, so that finding 6 in the copy shows that the field was copied from the
  // source.
  ASSERT_EQ(service->ModifierMaxHeuresJour(classe, 6), nullptr);
  uint32_t copie = 0;
  ASSERT_EQ(service->Dupliquer(classe, 0, copie), nullptr);
  EXPECT_NE(copie, classe);
  EXPECT_NE(Lue(copie).Nom.Texte(), "6A");
  // rfind with a start of 0 can match at the very beginning alone, so a result of 0 means the
  // copy's name starts with "6A"; with the line above, something must follow it.
  EXPECT_EQ(Lue(copie).Nom.Texte().rfind("6A", 0), 0u);
  EXPECT_EQ(Lue(copie).MaxHeuresJour, 6u);
  // Only the last call is compared, because making the class has already recorded others. It names
  // the source partition and the new class.
  EXPECT_EQ(partitions->Appels().back(), Appel("DupliquerPourLaClasseNumero", {N(p1), N(copie)}));
  // A TD copied into another partition keeps its name.
  const uint32_t p2 = Partition(classe, "Groupes");
  const uint32_t td = Creer(TypeGenreRessource::TD, "Anglais", p1);
  uint32_t copieTD = 0;
  // The second argument is the partition that receives the copy; the class above was duplicated
  // with 0.
  ASSERT_EQ(service->Dupliquer(td, p2, copieTD), nullptr);
  EXPECT_EQ(Lue(copieTD).Nom.Texte(), "Anglais");
  EXPECT_EQ(Lue(copieTD).Partition, p2);
  // Teachers and rooms are not duplicated.
  const uint32_t salle = Creer(TypeGenreRessource::Salle, "S");
  // The count is kept to show that the refused duplication left no half-made record behind.
  const uint32_t n = ressources->NombreArticles();
  EXPECT_EQ(ClasseResultatLeve([&] { service->Dupliquer(salle, 0, copie); }), "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ressources->NombreArticles(), n);
}

TEST_F(ServiceRessource, AWholeRecordKeepsItsIdentItsKindAndThePassword) {
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "Martin");
  TypeRessourceMemoire r = Lue(prof);
  // Kept before the changes below, since r is about to carry values that the service must not
  // store.
  const TypeRessourceMemoire avant = r;
  r.Nom = Type_ChaineCourte30::DepuisTexte("Dupont");
  // The number and the password are altered along with the name. The call still succeeds: both
  // alterations are ignored, not refused, and only the name is expected to change.
  r.Ident += 1000;
  r.MotDePasse = Type_ChaineCourte30::DepuisTexte("secret");
  Ref<TObjetNetArticle> article(TObjetNetArticle::Creer(TNetRessource::Description().Nom, &r));
  ASSERT_EQ(service->Modifier(prof, article.get()), nullptr);
  const TypeRessourceMemoire apres = Lue(prof);
  EXPECT_EQ(apres.Nom.Texte(), "Dupont");
  EXPECT_EQ(apres.Ident, avant.Ident);
  EXPECT_TRUE(apres.MotDePasse.Egale(avant.MotDePasse));
  // A change of kind, unlike the two fields above, is refused outright.
  r.Genre = GenreSalle;
  Ref<TObjetNetArticle> autreGenre(TObjetNetArticle::Creer(TNetRessource::Description().Nom, &r));
  EXPECT_EQ(ClasseResultatLeve([&] { service->Modifier(prof, autreGenre.get()); }), "TResultatBaseContexteIncorrect");
  Ref<TObjetNetArticle> autreTable(TObjetNetArticle::Creer("CALENDRIER", &r));
  EXPECT_EQ(ClasseResultatLeve([&] { service->Modifier(prof, autreTable.get()); }), "TResultatBaseContexteIncorrect");
  EXPECT_EQ(Lue(prof).Genre, GenreProfesseur);
}

TEST_F(ServiceRessource, RightsByKindAndTheAddedRightsOnADirectCallOnly) {
  // Both records are made before the user with limited rights connects, because making a class is
  // refused from then on.
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  ConnecterAvecDroits({21});
  uint32_t cree = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerRessource(TypeGenreRessource::Classe, "6B", "6B", "", 0, true, 0, cree); }),
            "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierNom(classe, "5A"); }), "TResultatBaseDroitsInsuffisants");
  // Groupings ask no right.
  EXPECT_EQ(service->ModifierNom(groupe, "G2"), nullptr);
  // A subject of a class asks the class's modification right (20) when called.
  EXPECT_EQ(ClasseResultatLeve([&] { service->AjouterMatiere(classe, 1, TypeGenreRessource::Classe, cree, 0); }),
            "TResultatBaseDroitsInsuffisants");
  // None of the refused calls may have touched the name.
  EXPECT_EQ(Lue(classe).Nom.Texte(), "6A");
}

TEST_F(ServiceRessource, ARenameIsSeenOnBothSidesOfTheRelations) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  uint32_t rel = 0;
  // The grouping is the first resource of this relation and the class the second.
  ASSERT_EQ(service->CreerRelationRessources(groupe, classe, rel, false), nullptr);
  ASSERT_EQ(service->ModifierNom(classe, "Sixième A"), nullptr);
  // Twenty characters are sent and sixteen are expected in the relations, so the code is cut
  // before it is copied there.
  ASSERT_EQ(service->ModifierCode(classe, std::string(20, 'c')), nullptr);
  std::vector<uint32_t> liste;
  ListerRelationsDeRessource(classe, liste);
  // The class's relation with itself, made at its creation, and the one with the grouping.
  ASSERT_EQ(liste.size(), 2u);
  for (uint32_t l : liste) {
    const TypeRelationRessourcesMemoire* r = relations->Adresse(l);
    // A relation keeps its own copies of the names and codes of its two resources, so a rename has
    // to rewrite them. The class stands second in both relations.
    EXPECT_EQ(r->Nom2.Texte(), "Sixième A");
    EXPECT_EQ(r->Code2.Texte(), std::string(16, 'c'));
    // True for the relation of the class with itself alone; in the other one, Nom1 is the
    // grouping's name and must not be tested here.
    if (r->Ressource1 == classe) {
      EXPECT_EQ(r->Nom1.Texte(), "Sixième A");
    }
  }
  // The base's default class is used, or one is made when there is none, because its renaming is
  // refused whatever the new name.
  uint32_t defaut = ressources->ArticleParDefaut(GenreClasse);
  if (!defaut) defaut = Creer(TypeGenreRessource::Classe, "");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierNom(defaut, "X"); }), "TResultatBaseArticleParDefaut");
}

TEST_F(ServiceRessource, AnArrayRenameUndoneByItsThirdItem) {
  const uint32_t a = Creer(TypeGenreRessource::Groupe, "A"), b = Creer(TypeGenreRessource::Groupe, "B");
  Ref<IResultat> r;
  // A and B are renamed before 9999 is reached, so the failure has two changes to undo.
  EXPECT_THROW(service->ModifierNomTableau({a, b, 9999}, "Nouveau", OOT_AnnulerSiErreur), EResultat);
  // Joining the two names checks both records at once: "AB" means that neither kept "Nouveau".
  EXPECT_EQ(Lue(a).Nom.Texte() + Lue(b).Nom.Texte(), "AB");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  // Going on: the first two renamed, the missing one in error.
  r = service->ModifierCodeTableau({a, 9999, b}, "X", OOT_ContinuerSiErreur);
  // The service returns the general result type; the cast reaches the counts. t points into the
  // object held by r, which must outlive it.
  auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 2);
  EXPECT_EQ(ArticlesDe(t->GetArticlesEnErreur()), std::vector<uint32_t>{9999});
  EXPECT_EQ(Lue(a).Code.Texte() + Lue(b).Code.Texte(), "XX");
}

TEST_F(ServiceRessource, IdentifiersAreUniqueByKindAndAcrossClassTdAndOption) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t p = Partition(classe, "Langues");
  const uint32_t td1 = Creer(TypeGenreRessource::TD, "T1", p), td2 = Creer(TypeGenreRessource::TD, "T2", p);
  const uint32_t salle = Creer(TypeGenreRessource::Salle, "S");
  ASSERT_EQ(service->ModifierIdentifiant(td1, "ID-TD"), nullptr);
  ASSERT_EQ(service->ModifierIdentifiant(classe, "ID-C"), nullptr);
  const std::string long90(90, 'i');
  // One row is one call: the identifier sent, the result class expected, and the identifier stored
  // afterwards. A null apres stands for 80 times 'i'. Rows run in order on shared records: td1
  // must still hold ID-TD when td2 asks for it, so the rows that change td1 come last.
  struct Cas {
    uint32_t ressource;
    const char* identifiant;
    const char* leve;
    const char* apres;
  } cas[] = {
      {td1, "ID-TD", "", "ID-TD"},                                       // its own: nothing to do
      {td2, "ID-TD", "TResultatBaseIdentifiantDejaAffecte", ""},         // another TD's
      {td2, "ID-C", "TResultatBaseModificationImpossible", ""},          // a class's
      {salle, "ID-C", "", "ID-C"},                                       // rooms are apart
      {td1, long90.c_str(), "", nullptr},                  // cut to 80
      {td1, "", "", ""},                                                 // cleared
  };
  // A clash inside one kind and a clash between a TD and a class raise two different result
  // classes, hence the separate rows.
  for (const Cas& c : cas) {
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierIdentifiant(c.ressource, c.identifiant); }), c.leve)
        << c.identifiant;
    const std::string apres = c.apres ? c.apres : std::string(80, 'i');
    EXPECT_EQ(Lue(c.ressource).Identifiant.Texte(), apres) << c.identifiant;
  }
  // Both records still hold "ID-C" from the setup and the table above, so there is something to
  // clear in each.
  ASSERT_EQ(service->EffacerIdentifiantTableau({classe, salle}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Lue(classe).Identifiant.Texte() + Lue(salle).Identifiant.Texte(), "");
}

TEST_F(ServiceRessource, HeadCountsRecountTheGroupingsThatHoldTheClass) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t g1 = Creer(TypeGenreRessource::Groupe, "G1"), g2 = Creer(TypeGenreRessource::Groupe, "G2");
  uint32_t rel = 0;
  // The class is placed in two groupings, so that a recount stopping at the first would be
  // noticed.
  service->CreerRelationRessources(g1, classe, rel, false);
  service->CreerRelationRessources(g2, classe, rel, false);
  ASSERT_EQ(service->ModifierEffectifSaisi(classe, 28), nullptr);
  // Compared with the class's own head count rule rather than with 28, so the test holds whichever
  // count that rule picks.
  EXPECT_EQ(Lue(g1).EffectifCalcule, TRessource::GetEffectif(classe));
  EXPECT_EQ(Lue(g2).EffectifCalcule, TRessource::GetEffectif(classe));
  EXPECT_EQ(Lue(classe).EffectifSaisi, 28u);
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "P");
  const uint32_t salle = Creer(TypeGenreRessource::Salle, "S");
  // Teachers and rooms carry no head count of this sort: setting one or recomputing one is refused
  // by kind.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierEffectifSaisi(prof, 3); }), "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ClasseResultatLeve([&] { service->MettreAJourEffectifCalcule(salle); }), "TResultatBaseContexteIncorrect");
  ASSERT_EQ(service->MettreAJourEffectifCalcule(classe), nullptr);
  EXPECT_EQ(Lue(classe).EffectifCalcule, 0u);  // no students
}

TEST_F(ServiceRessource, CalendarCurriculumPublicationAndModifiedWeeks) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "P");
  uint32_t autre = 0;
  TypeCalendrierMemoire c;
  InitialiserCalendrier(c);
  SetLibelleCalendrier(c, "Semestre");
  // The second calendar is written straight to its table, since the test needs one different from
  // the default.
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCalendrier>(base)->CreerArticle(&c, autre)));
  ASSERT_EQ(service->ModifierCalendrier(classe, autre), nullptr);
  EXPECT_EQ(Lue(classe).Eleves.Calendrier, autre);
  // 0 is not stored as such: the class goes back to the default calendar.
  ASSERT_EQ(service->ModifierCalendrier(classe, 0), nullptr);
  EXPECT_EQ(Lue(classe).Eleves.Calendrier, GetCalendrierParDefaut());
  // An unchanged value asks nothing of the personalisations.
  ASSERT_EQ(service->ModifierCalendrier(classe, 0), nullptr);
  // Three calls were made, but the last one changed nothing, so two requests are expected.
  EXPECT_EQ(personnalisations->Appels(), (std::vector<std::string>{Appel("EnleverTousDeRessource", {N(classe), "0"}),
                                                                   Appel("EnleverTousDeRessource", {N(classe), "0"})}));
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierCalendrier(prof, 0); }), "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierCursus(classe, 9999); }), "TResultatBaseArticleInexistant");
  ASSERT_EQ(service->ModifierPublicationTableau({classe, prof}, false, OOT_AnnulerSiErreur), nullptr);
  // The sum is 0 when both flags are cleared, so the array form must have reached the class and
  // the teacher.
  EXPECT_EQ(Lue(classe).EstPublie + Lue(prof).EstPublie, 0);
  // The modified weeks: within the valid ones, written only on a change.
  TypeDomaineHebdomadaire d = DOMAINE_VIDE;
  d.Inclure(3);
  // The call with false comes first, while week 3 is not marked, and must leave it so; the call
  // with true then marks it. Week 3 is bit 3 of the domain, mask 8.
  ASSERT_EQ(service->MettreAJourDomaineModifie(prof, false, d), nullptr);
  EXPECT_FALSE(Lue(prof).DomaineModifie.Bits & (1ull << 3));
  ASSERT_EQ(service->MettreAJourDomaineModifie(prof, true, d), nullptr);
  EXPECT_TRUE(Lue(prof).DomaineModifie.Bits & (1ull << 3));
}

TEST_F(ServiceRessource, RoomProtectionAndOwner) {
  const uint32_t salle = Creer(TypeGenreRessource::Salle, "S");
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  ASSERT_EQ(service->ModifierAccesLimite(salle, AccesProtege, "DUPONT"), nullptr);
  EXPECT_EQ(Lue(salle).Salle.Protection, 1);
  // The other kinds hold other fields where a room's protection is.
  const TypeRessourceMemoire avant = Lue(classe);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierAccesLimite(classe, AccesProtege, "X"); }),
            "TResultatBaseContexteIncorrect");
  EXPECT_EQ(Lue(classe).Eleves.Calendrier, avant.Eleves.Calendrier);
  EXPECT_EQ(Lue(classe).Eleves.LiensSelonEleves, avant.Eleves.LiensSelonEleves);
}

}  // namespace
}  // namespace tq
