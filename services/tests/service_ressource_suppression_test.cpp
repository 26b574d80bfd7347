// The deletion of a resource on the current base, run locally: what each
// kind takes with it, the rights, and a failure anywhere in the cascade
// undoing it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/courriers.h"
#include "model/entities/cours.h"
#include "model/entities/eleve.h"
#include "model/entities/programme.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/sms.h"
#include "base/xi/curseur_xi.h"
#include "services/business/service_ressource.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_courrier_envoye.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_document_joint.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_programme.h"
#include "services/interfaces/service_relation_ressources.h"
#include "services/interfaces/service_sms.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {

// The resource service with a failure raised, when asked, by one of the
// operations its deletion runs on itself.
class TServiceRessourceDefaillante : public TServiceRessource {
 public:
  TQ_CLASSE(TServiceRessourceDefaillante, TServiceRessource)
  using TServiceRessource::TServiceRessource;

  // Name of the one operation that must fail; when it is empty, the service behaves as its parent.
  std::string echec;

  // Raises before calling the parent, so the step has done nothing itself and what must be undone
  // is the work of the steps before it. The deletion reaches this override through the virtual
  // call on its own object.
  Ref<IResultat> EnleverToutesLesProtections(uint32_t r, TypeOptionOperationTableau o) override {
    Echouer("EnleverToutesLesProtections");
    return TServiceRessource::EnleverToutesLesProtections(r, o);
  }
  Ref<IResultat> SupprimerTousLesLiens(uint32_t r, bool m, TypeOptionOperationTableau o) override {
    Echouer("SupprimerTousLesLiens");
    return TServiceRessource::SupprimerTousLesLiens(r, m, o);
  }
  Ref<IResultat> EffacerLibelleClasse(uint32_t r) override {
    Echouer("EffacerLibelleClasse");
    return TServiceRessource::EffacerLibelleClasse(r);
  }
  // The names given to Echouer must match those in the table of cases letter for letter, or the
  // asked failure would not occur.
  Ref<IResultat> EnleverToutesLesMatieres(uint32_t r, TypeOptionOperationTableau o) override {
    Echouer("EnleverToutesLesMatieres");
    return TServiceRessource::EnleverToutesLesMatieres(r, o);
  }

 private:
  void Echouer(const std::string& methode) const {
    if (echec == methode) RefuserAvec<TResultatBaseModificationImpossible>();
  }
};
TQ_DECLARER_CLASSE(TServiceRessourceDefaillante);

namespace {

using namespace essai;

// Adds fakes for the student, sent-letter and class services, and helpers that write a resource's
// dependants straight in the tables, so that the deletion finds something to remove. The tests
// check real services by the tables and fakes by their recorded calls.
class SuppressionRessource : public EssaiServiceRessource {
 protected:
  void SetUp() override {
    EssaiServiceRessource::SetUp();
    if (HasFatalFailure()) return;
    TListeProxiesServicesInvocables* liste = base->ProxiesLocaux();
    eleves = RemplacerParFauxService(liste, InfoInterface<IServiceEleve>());
    // The letters' files are their own service's tests.
    courriers = RemplacerParFauxService(liste, InfoInterface<IServiceCourrierEnvoye>());
    classes = RemplacerParFauxService(liste, InfoInterface<IServiceClasse>());
    ASSERT_TRUE(eleves && classes);
  }

  // Whether a call of the fake starts so.
  static bool Appele(const TFauxService* f, const std::string& debut) {
    // rfind with position 0 tests the start alone. A text closed by its bracket fixes the whole
    // number: "EnleverQuotites(7)" does not match a call for 71.
    return std::any_of(f->Appels().begin(), f->Appels().end(),
                       [&](const std::string& a) { return a.rfind(debut, 0) == 0; });
  }
  // Makes a simple course and the relation that ties the resource to it, and returns the number of
  // the relation, not of the course.
  uint32_t Cours(uint32_t ressource) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    uint32_t cours = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCours>(base)->CreerArticle(&c, cours)));
    TypeRelationCoursMemoire r{};
    r.Ressource = ressource;
    r.Cours = cours;
    uint32_t relation = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetRelationCours>(base)->CreerArticle(&r, relation)));
    return relation;
  }
  uint32_t Courrier(uint32_t destinataire) {
    TypeCourrierEnvoyeMemoire c;
    InitialiserCourrierEnvoye(c);
    c.GenreDestinataire = kDestinataireRessource;
    c.Destinataire = destinataire;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCourrierEnvoye>(base)->CreerArticle(&c, article)));
    return article;
  }
  uint32_t SMS(uint32_t destinataire) {
    TypeSMSMemoire s;
    InitialiserSMS(s);
    s.GenreDestinataire = kDestinataireRessource;
    s.Destinataire = destinataire;
    // The counter gives each message of a test its own text: "ID1", then "ID2".
    s.PNSMID = Type_ChaineCourte15::DepuisTexte("ID" + std::to_string(++sms));
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetSMS>(base)->CreerArticle(&s, article)));
    return article;
  }
  // The teacher's quota record, made straight in the table: the teacher
  // service that would make it is a fake here.
  uint32_t Quotites(uint32_t professeur) {
    TypeQuotitesProfesseurMemoire q{};
    InitialiserQuotitesProfesseur(q, professeur);
    q.Professeur = professeur;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetQuotitesProfesseur>(base)->CreerArticle(&q, article)));
    // The record owns objects of its own, so the local one is released after the table has read
    // it, not before.
    LibererQuotitesProfesseur(q);
    return article;
  }
  // A student of the resource, made straight in the tables.
  uint32_t Eleve(uint32_t ressource, const std::string& nom) {
    TypeEleveMemoire e;
    InitialiserEnregistrementEleve(e);
    e.Nom = Type_ChaineCourte25::DepuisTexte(nom);
    uint32_t eleve = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetEleve>(base)->CreerArticle(&e, eleve)));
    TypeRelationRessourceEleveMemoire l;
    InitialiserRelationRessourceEleve(l);
    // The link's kind is read from the resource's own record, so the two cannot disagree. The call
    // returns the student's number, not the link's.
    l.Genre = Lue(ressource).Genre;
    l.Ressource = ressource;
    l.Eleve = eleve;
    uint32_t lien = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetRelationRessourceEleve>(base)->CreerArticle(&l, lien)));
    return eleve;
  }
  // Every record of every table with its article, in IDENT order.
  std::string Enregistrements() {
    std::string t;
    for (int32_t i = 0; i < base->NombreTables(); ++i) {
      void* xi = base->GetTable(i)->GetXi();
      if (!xi) continue;
      const uint32_t nombre = XiNombreArticles(xi);
      std::string e(static_cast<size_t>(XiTailleArticle(xi)), '\0');
      // Each table opens with its name and count, so an added or lost record shows even before the
      // contents: records 3 and 5 give "Nom:2;3=" and the bytes, then "5=" and the bytes.
      t += base->GetTable(i)->Nom() + ":" + std::to_string(nombre) + ";";
      // Positions run from 1 to nombre included; a position is not an article number and is turned
      // into one first.
      for (uint32_t p = 1; p <= nombre; ++p) {
        const uint32_t a = XiArticleALaPosition(xi, p, 1);
        // The bytes as they stand: a copy would duplicate the objects a
        // record owns (a teacher's weekly quotas).
        EXPECT_TRUE(XiLireOctets(xi, a, e.data(), static_cast<uint32_t>(e.size())));
        // e is added with its length, so zero bytes inside a record are kept.
        t += std::to_string(a) + "=" + e;
      }
    }
    return t;
  }
  std::vector<uint32_t> RelationsDe(uint32_t r) {
    std::vector<uint32_t> l;
    ListerRelationsDeRessource(r, l);
    return l;
  }

  TFauxService* eleves = nullptr;
  TFauxService* classes = nullptr;
  TFauxService* courriers = nullptr;
  int sms = 0;
};

TEST_F(SuppressionRessource, AMissingNumberSucceedsAndADefaultResourceIsKept) {
  const int32_t avant = ressources->NombreArticles();
  EXPECT_EQ(service->Supprimer(0xFFFFFF), nullptr);
  EXPECT_EQ(ressources->NombreArticles(), avant);
  const uint32_t defaut = Creer(TypeGenreRessource::Professeur, "");
  ASSERT_NE(defaut, 0u);
  // The result itself is needed to look at the cause inside it, so the failure is caught here;
  // ADD_FAILURE is reached when Supprimer returns without raising.
  try {
    service->Supprimer(defaut);
    ADD_FAILURE() << "no failure";
  } catch (EResultat& e) {
    const Ref<IResultat> r = e.GetResultat();
    EXPECT_EQ(dynamic_cast<TObject*>(r.get())->ClassName(), std::string("TResultatBaseSuppressionImpossible"));
    // The cause travels inside.
    ASSERT_EQ(r->NombreResultats(), 1);
    EXPECT_EQ(dynamic_cast<TObject*>(r->GetResultats()[0].get())->ClassName(),
              std::string("TResultatBaseArticleParDefaut"));
  }
  EXPECT_TRUE(ressources->ExisteArticle(defaut));
  // The failure must not leave a transaction open, or later work on the base would run inside it.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(SuppressionRessource, ATeacherLeavesNothingOfHisBehind) {
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "DUPONT");
  // The second teacher is the control: his letter and message must not be touched by the deletion
  // of the first.
  const uint32_t autre = Creer(TypeGenreRessource::Professeur, "MARTIN");
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  Quotites(prof);
  uint32_t cree = 0;
  ASSERT_EQ(service->CreerRelationRessources(groupe, prof, cree, false), nullptr);
  const uint32_t relationCours = Cours(prof);
  const uint32_t courrier = Courrier(prof), courrierAutre = Courrier(autre);
  // This local sms hides the fixture's counter of the same name; SMS still counts with the member.
  const uint32_t sms = SMS(prof), smsAutre = SMS(autre);
  TypeProgrammeMemoire programme{};
  programme.Ressource = prof;
  uint32_t sonProgramme = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetProgramme>(base)->CreerArticle(&programme, sonProgramme)));
  // The teacher is tied to the programme twice, by the programme's own Ressource and by this
  // association; both records must go.
  TypeRelationProgrammeRessourceMemoire associe{};
  associe.Programme = sonProgramme;
  associe.Ressource = prof;
  uint32_t association = 0;
  ASSERT_FALSE(
      Ref<IResultat>(TableEntiteDe<TNetRelationProgrammeRessource>(base)->CreerArticle(&associe, association)));
  // Without this, the empty list checked after the deletion could mean that no relation had been
  // made.
  ASSERT_FALSE(RelationsDe(prof).empty());

  EXPECT_EQ(service->Supprimer(prof), nullptr);
  EXPECT_FALSE(ressources->ExisteArticle(prof));
  EXPECT_TRUE(RelationsDe(prof).empty());
  std::vector<uint32_t> relations;
  TRelationCours::ListerRelationsRessource(prof, relations);
  EXPECT_TRUE(relations.empty());
  EXPECT_FALSE(TableEntiteDe<TNetRelationCours>(base)->ExisteArticle(relationCours));
  // The letters' service is a fake and deletes nothing, so the call is checked instead. The
  // bracket right after the first number shows that the list held his letter alone; the other
  // letter's number is printed if this fails.
  EXPECT_TRUE(Appele(courriers, "SupprimerTableau([" + std::to_string(courrier) + "], 1)")) << courrierAutre;
  EXPECT_FALSE(TableEntiteDe<TNetSMS>(base)->ExisteArticle(sms));
  EXPECT_TRUE(TableEntiteDe<TNetSMS>(base)->ExisteArticle(smsAutre));
  EXPECT_FALSE(TableEntiteDe<TNetProgramme>(base)->ExisteArticle(sonProgramme));
  EXPECT_FALSE(TableEntiteDe<TNetRelationProgrammeRessource>(base)->ExisteArticle(association));
  const std::string p = std::to_string(prof);
  EXPECT_TRUE(Appele(professeurs, "EnleverQuotites(" + p + ")"));
  EXPECT_TRUE(Appele(classes, "SupprimerDiplomePreferentiel(" + p + ")"));
  // Not a diploma: nobody's preferred one to forget.
  EXPECT_FALSE(Appele(professeurs, "SupprimerDiplomePreferentiel("));
  EXPECT_TRUE(Appele(personnalisations, "EnleverTousDeRessource(" + p));
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  // A teacher without a quota record has none to remove.
  EXPECT_EQ(service->Supprimer(autre), nullptr);
  EXPECT_FALSE(ressources->ExisteArticle(autre));
  // Calls of both deletions are kept in the fake, so the check names the second teacher's number.
  EXPECT_FALSE(Appele(professeurs, "EnleverQuotites(" + std::to_string(autre) + ")"));
}

TEST_F(SuppressionRessource, EachKindTakesItsOwnCascade) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t partition = Partition(classe, "Langues");
  const uint32_t td = Creer(TypeGenreRessource::TD, "6A1", partition);
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  const uint32_t salle = Creer(TypeGenreRessource::Salle, "S");

  // A TD group: its class stays, no partition deleted.
  EXPECT_EQ(service->Supprimer(td), nullptr);
  EXPECT_FALSE(ressources->ExisteArticle(td));
  EXPECT_TRUE(ressources->ExisteArticle(classe));
  EXPECT_TRUE(Appele(professeurs, "SupprimerDiplomePreferentiel(" + std::to_string(td) + ")"));
  // This holds because the TD goes before the class: the fakes keep their calls, and deleting the
  // class adds this one.
  EXPECT_FALSE(Appele(partitions, "SupprimerTableau("));
  // A class: its partitions first.
  EXPECT_EQ(service->Supprimer(classe), nullptr);
  EXPECT_TRUE(Appele(partitions, "SupprimerTableau("));
  EXPECT_FALSE(ressources->ExisteArticle(classe));
  // A room: its label through the room service; a room alone is no group.
  EXPECT_EQ(service->Supprimer(salle), nullptr);
  EXPECT_TRUE(Appele(salles, "EffacerLibelleSalle(" + std::to_string(salle) + ")"));
  EXPECT_FALSE(Appele(salles, "DissocierLesSallesDuGroupe("));
  // A grouping: no label, no diploma, no teacher's cascade.
  const size_t appelsProfesseurs = professeurs->Appels().size();
  EXPECT_EQ(service->Supprimer(groupe), nullptr);
  EXPECT_FALSE(ressources->ExisteArticle(groupe));
  EXPECT_EQ(professeurs->Appels().size(), appelsProfesseurs);
  EXPECT_TRUE(RelationsDe(groupe).empty());
}

TEST_F(SuppressionRessource, RightsByKindAndTheStudentsRight) {
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "P");
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t eleve = Eleve(classe, "DURAND");
  // The field classe is the class name of the expected failure, empty for a deletion that
  // succeeds; it is not the resource of that name.
  struct Cas {
    std::initializer_list<int> droits;
    uint32_t ressource;
    std::string classe;
  } cas[] = {
      {{}, prof, "TResultatBaseSuppressionImpossible"},
      {{19}, classe, "TResultatBaseSuppressionImpossible"},  // students need 26
      {{}, groupe, ""},                                      // a grouping needs none
      {{16}, prof, ""},
      // Its head count is recomputed as its relations go: 20 too.
      {{19, 20, 26}, classe, ""},
  };
  // The order matters: the refused cases come first and leave prof and classe in place for the
  // cases that delete them.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ressource);
    ConnecterAvecDroits(c.droits);
    EXPECT_EQ(ClasseResultatLeve([&] { EXPECT_EQ(service->Supprimer(c.ressource), nullptr); }), c.classe);
    // The resource must remain exactly when a failure was expected: with 19 alone classe stays,
    // with 19, 20 and 26 it goes.
    EXPECT_EQ(ressources->ExisteArticle(c.ressource), !c.classe.empty());
  }
  EXPECT_TRUE(Appele(eleves, "RetirerDeLaRessource(" + std::to_string(eleve) + ", " + std::to_string(classe) +
                                 ", 1)"));
}

TEST_F(SuppressionRessource, TheArrayFormUnderEachOption) {
  struct Cas {
    TypeOptionOperationTableau option;
    std::string resultat;
    bool troisiemeSupprime;
  } cas[] = {
      {OOT_AnnulerSiErreur, "! TResultatBaseSuppressionTableauPartielle", false},
      {OOT_ContinuerSiErreur, "TResultatBaseSuppressionTableauPartielle", true},
      {OOT_ContinuerSiErreurRetourSucces, "TResultatBaseSuppressionTableauPartielle", true},
  };
  // b is refused in every round and survives, so it is made once; a and d are made anew for each
  // option.
  const uint32_t b = Creer(TypeGenreRessource::Groupe, "");
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.option));
    const uint32_t a = Creer(TypeGenreRessource::Groupe, "A" + std::to_string(static_cast<int>(c.option)));
    const uint32_t d = Creer(TypeGenreRessource::Groupe, "D" + std::to_string(static_cast<int>(c.option)));
    // A failure that is raised is marked with "! " and one that is returned is not, so the two
    // ways cannot be confused.
    std::string texte;
    try {
      Ref<IResultat> r = service->SupprimerTableau({a, b, d}, c.option);
      texte = r ? dynamic_cast<TObject*>(r.get())->ClassName() : "nil";
      auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
      ASSERT_NE(t, nullptr);
      // Reached when the call returns: a and d succeed and b fails, so 2. Under
      // OOT_AnnulerSiErreur control goes to the catch instead.
      EXPECT_EQ(t->GetNombreSucces(), 2);
    } catch (EResultat& e) {
      texte = std::string("! ") + dynamic_cast<TObject*>(e.GetResultat().get())->ClassName();
    }
    EXPECT_EQ(texte, c.resultat);
    // Each item in its own transaction: the first stays deleted.
    EXPECT_FALSE(ressources->ExisteArticle(a));
    EXPECT_TRUE(ressources->ExisteArticle(b));
    // OOT_AnnulerSiErreur stops at b, so d is not tried; the two other options go on past it.
    EXPECT_EQ(ressources->ExisteArticle(d), !c.troisiemeSupprime);
  }
}

// Every service the cascade calls a fake, and the resource service's own
// steps able to fail: each failure in turn leaves the base as it was.
class SuppressionRessourceDefaillante : public SuppressionRessource {
 protected:
  // The resource service's own steps able to fail, then every other
  // service the cascade calls a fake.
  void Defaillir() {
    TListeProxiesServicesInvocables* liste = base->ProxiesLocaux();
    // The list must lose the first resource service before another for the same interface is built
    // in it. The new one enters the list when constructed, and the list keeps it after garde is
    // released, so the next fetch finds it.
    liste->SupprimerProxy(IServiceRessource::IID);
    { Ref<TServiceRessourceDefaillante> garde(Nouveau<TServiceRessourceDefaillante>(liste, base)); }
    service = ServiceDeListe<IServiceRessource>(liste);
    propre = dynamic_cast<TServiceRessourceDefaillante*>(service.get());
    ASSERT_NE(propre, nullptr);
    // The keys are the interface names used in the table of cases; the loop below takes the same
    // names from info->Nom.
    faux["IServiceSalle"] = salles;
    faux["IServicePartition"] = partitions;
    faux["IServiceEleve"] = eleves;
    faux["IServicePersonnalisationCursus"] = personnalisations;
    faux["IServiceProfesseur"] = professeurs;
    faux["IServiceClasse"] = classes;
    faux["IServiceCourrierEnvoye"] = courriers;
    for (const TInfoInterfaceService* info :
         {&InfoInterface<IServiceRelationRessources>(), &InfoInterface<IServiceFamille>(),
          &InfoInterface<IServiceApportMatiere>(), &InfoInterface<IServiceCours>(),
          &InfoInterface<IServiceProgramme>(), &InfoInterface<IServiceDocumentJoint>(),
          &InfoInterface<IServiceSMS>()})
      faux[info->Nom] = RemplacerParFauxService(liste, *info);
  }

  TServiceRessourceDefaillante* propre = nullptr;
  std::map<std::string, TFauxService*> faux;
};

TEST_F(SuppressionRessourceDefaillante, AFailureAtAnyStepUndoesTheWholeCascade) {
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "P");
  Quotites(prof);
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t partition = Partition(classe, "Langues");
  const uint32_t td = Creer(TypeGenreRessource::TD, "6A1", partition);
  const uint32_t groupe = Creer(TypeGenreRessource::Salle, "GS");
  TypeRessourceMemoire g = Lue(groupe);
  // A room with a number of rooms set counts as a group; the step that separates its rooms is not
  // run for a room alone.
  g.Salle.NombreSalles = 3;
  ASSERT_FALSE(Ref<IResultat>(ressources->ModifierArticle(groupe, &g)));
  Eleve(classe, "DURAND");
  Cours(prof);
  Courrier(prof);
  SMS(prof);
  // Everything is created before this call, while the real services answer; afterwards fakes stand
  // in for them and the relations would not be made.
  Defaillir();
  // The ASSERT in Defaillir ends that function alone; going on would use a null propre.
  if (HasFatalFailure()) return;
  auto refus = [](uint32_t&) -> Ref<IResultat> { RefuserAvec<TResultatBaseModificationImpossible>(); };
  // (resource, service or "" for the resource service itself, method), in
  // the cascade's order.
  const std::vector<std::pair<uint32_t, std::pair<std::string, std::string>>> cas = {
      {groupe, {"IServiceSalle", "DissocierLesSallesDuGroupe"}},
      {classe, {"IServicePartition", "SupprimerTableau"}},
      {classe, {"IServiceEleve", "RetirerDeLaRessource"}},
      {prof, {"IServicePersonnalisationCursus", "EnleverTousDeRessource"}},
      {prof, {"", "EnleverToutesLesProtections"}},
      {prof, {"IServiceRelationRessources", "SupprimerTableau"}},
      {prof, {"", "SupprimerTousLesLiens"}},
      {td, {"", "EffacerLibelleClasse"}},
      {td, {"IServiceProfesseur", "SupprimerDiplomePreferentiel"}},
      {groupe, {"IServiceSalle", "EffacerLibelleSalle"}},
      {prof, {"", "EnleverToutesLesMatieres"}},
      {prof, {"IServiceFamille", "EnleverSousFamillesAElementDuGenre"}},
      {groupe, {"IServiceApportMatiere", "SupprimerApportsDeLElementDuGenre"}},
      {prof, {"IServiceProfesseur", "EnleverQuotites"}},
      {prof, {"IServiceCourrierEnvoye", "SupprimerTableau"}},
      {prof, {"IServiceSMS", "SupprimerTableau"}},
      {prof, {"IServiceClasse", "SupprimerDiplomePreferentiel"}},
      {prof, {"IServiceCours", "SupprimerRelationCours"}},
  };
  // One snapshot serves the whole list: each failed deletion must bring the base back to it, so a
  // remnant of one case would also show in those after.
  const std::string avant = Enregistrements();
  for (const auto& [ressource, etape] : cas) {
    const auto& [nom, methode] = etape;
    SCOPED_TRACE(nom + "." + methode);
    if (nom.empty()) {
      propre->echec = methode;
    } else {
      // operator[] on an unknown name would insert a null pointer, so the name is checked first.
      ASSERT_TRUE(faux.count(nom));
      faux[nom]->Repondre(methode, refus);
    }
    // The step's own failure is TResultatBaseModificationImpossible; the deletion raises its own
    // class in its place.
    EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(ressource); }), "TResultatBaseSuppressionImpossible");
    // EXPECT_EQ would print both snapshots, raw bytes included, on a difference.
    EXPECT_TRUE(Enregistrements() == avant);
    EXPECT_EQ(base->TransactionCourante(), nullptr);
    propre->echec.clear();
    // An answer given to a fake stays, so it is replaced by a success; otherwise the next case
    // could fail at this step and not at its own.
    if (!nom.empty()) faux[nom]->Repondre(methode, [](uint32_t&) { return Ref<IResultat>(); });
  }
  // The programmes' associations alone may fail without stopping it.
  faux["IServiceProgramme"]->Repondre("EnleverLeServiceAssocie", refus);
  // td is still there because its own two cases above were undone.
  EXPECT_EQ(service->Supprimer(td), nullptr);
  EXPECT_FALSE(ressources->ExisteArticle(td));
}

}  // namespace
}  // namespace tq
