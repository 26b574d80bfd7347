// The student service on the current base, run locally: creation, the
// fields and their array forms, membership in resources with the partial
// links, and deletion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/civilite.h"
#include "model/entities/courriers.h"
#include "model/entities/eleve.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/sms.h"
#include "replica/base/publisher.h"
#include "services/interfaces/service_courrier_envoye.h"
#include "services/interfaces/service_eleve.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// Drives the student service through the local proxies of a base and judges each step twice: by
// the result the call returns or raises, and by what the tables hold afterwards. SetUp takes the
// service and keeps direct pointers to the student and membership tables, so that the tests read
// records without going back through the service under test. The helpers make students, supporting
// articles and memberships, and fail the running test themselves when a step goes wrong. The
// letter service is replaced by a fake whose recorded calls the deletion test reads. Memberships
// are checked both as links and as the head count stored in the resource.
class ServiceEleve : public EssaiServiceRessource {
 protected:
  void SetUp() override {
    EssaiServiceRessource::SetUp();
    // A fatal assertion in the parent's SetUp only returns from that function. Without this check
    // the lines below would go on with a base that may not be ready.
    if (HasFatalFailure()) return;
    eleves = ServiceDeListe<IServiceEleve>(base->ProxiesLocaux());
    ASSERT_TRUE(eleves);
    table = TableEntiteDe<TNetEleve>(base);
    liensEleves = TableEntiteDe<TNetRelationRessourceEleve>(base);
    // The fake takes the letter service's place among the local proxies, so a call the student
    // service makes to it is recorded as text and can be read through Appels().
    courriers = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceCourrierEnvoye>());
  }

  // Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. If
  // creation fails without setting the number, the caller gets 0.
  uint32_t Eleve(const std::string& nom) {
    uint32_t e = 0;
    EXPECT_EQ(eleves->Creer(nom, "Jean", 38000.0, e), nullptr);
    return e;
  }
  // The record starts zeroed, so a failed read marks the test as failed and still returns defined
  // contents. The student number is added to the message.
  TypeEleveMemoire LuE(uint32_t e) {
    TypeEleveMemoire m{};
    EXPECT_TRUE(table->GetArticle(e, &m)) << e;
    return m;
  }
  // Writes straight into the table, without a service or its checks. The record must be fully
  // initialised by the caller first. A null result means success, and the Ref holds whatever
  // result comes back.
  template <class T>
  uint32_t Article(TNetXi* t, T& enregistrement) {
    uint32_t a = 0;
    EXPECT_FALSE(Ref<IResultat>(t->CreerArticle(&enregistrement, a)));
    return a;
  }
  uint32_t Lieu(const std::string& libelle) {
    TypeLieuMemoire l;
    InitialiserLieu(l);
    l.Libelle = Type_ChaineCourte30::DepuisTexte(libelle);
    return Article(TableEntiteDe<TNetLieu>(base), l);
  }
  // For insertions that must succeed: the result has to be null and the link number has to be set.
  // An insertion expected to be refused calls the service directly instead, inside
  // ClasseResultatLeve.
  void Inserer(uint32_t e, uint32_t r) {
    uint32_t lien = 0;
    EXPECT_EQ(eleves->InsererDansLaRessource(e, r, lien), nullptr) << e << " " << r;
    EXPECT_NE(lien, 0u);
  }
  // The lookup takes the resource first and the student second, the reverse of this helper's own
  // order. A link number of 0 means that the student is not in the resource.
  bool Dans(uint32_t e, uint32_t r) { return GetRelationRessourceEleve(r, e) != 0; }
  // Reads the count stored in the resource's record and does not count links, so a test sees
  // whether the service kept that count in step with the memberships.
  uint32_t Effectif(uint32_t r) { return Lue(r).EffectifCalcule; }

  Ref<IServiceEleve> eleves;
  TNetEleve* table = nullptr;
  TNetRelationRessourceEleve* liensEleves = nullptr;
  TFauxService* courriers = nullptr;
};

// The surname of 30 letters comes back as its first 25, with no error raised for the excess. The
// other expectations fix a new student's starting values: published, without birthplace or
// country, and without SMS.
TEST_F(ServiceEleve, ANewStudentIsPublishedWithItsNamesCut) {
  const uint32_t e = Eleve(std::string(30, 'N'));
  const TypeEleveMemoire m = LuE(e);
  EXPECT_EQ(m.Nom.Texte(), std::string(25, 'N'));
  EXPECT_EQ(m.Prenom.Texte(), "Jean");
  EXPECT_EQ(m.NaissanceDate, 38000.0);
  EXPECT_EQ(m.EstPublie, 1);
  EXPECT_EQ(m.NaissanceLieu, 0u);
  EXPECT_EQ(m.NaissancePays, 0u);
  EXPECT_EQ(m.AvecReceptionSMS, 0);
  // Rights: 24 to create, 26 to change a field.
  ConnecterAvecDroits({26});
  uint32_t cree = 0;
  // A refusal is raised, not returned. ClasseResultatLeve gives the class name of the raised
  // result, or an empty string when the call ends normally, which the case tables below rely on.
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->Creer("X", "Y", 0, cree); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(eleves->ModifierNom(e, "Autre"), nullptr);
  ConnecterAvecDroits({24});
  EXPECT_EQ(eleves->Creer("X", "Y", 0, cree), nullptr);
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->ModifierNom(e, "Encore"); }), "TResultatBaseDroitsInsuffisants");
  // "Encore" was refused before anything was written, so the name set under right 26 is still
  // there.
  EXPECT_EQ(LuE(e).Nom.Texte(), "Autre");
}

// The rows run in order on one student, and some depend on the row before. "civilité 0" expects
// the civility set just above it, and "lieu absent" expects the 0 left by "lieu 0". Moving a row
// can therefore change what another one must expect.
TEST_F(ServiceEleve, EachFieldWithItsWidthAndItsReference) {
  const uint32_t e = Eleve("DURAND");
  const uint32_t ville = Lieu("Lyon");
  TypePaysMemoire p;
  InitialiserPays(p);
  const uint32_t pays = Article(TableEntiteDe<TNetPays>(base), p);
  TypeModaliteAdmissionMemoire ma;
  InitialiserModaliteAdmission(ma);
  const uint32_t modalite = Article(TableEntiteDe<TNetModaliteAdmission>(base), ma);
  TypeCiviliteMemoire c;
  ViderEnregistrementCivilite(c);
  SetNomCivilite(c, "Dr");
  const uint32_t civilite = Article(TableEntiteDe<TNetCivilite>(base), c);
  using TAppel = std::function<Ref<IResultat>()>;
  using TLu = std::function<std::string(const TypeEleveMemoire&)>;
  // Both are longer than the fields they are written to, so the cut shows. For example, 30
  // characters become 25 in a name, 16 in the national number and 20 in a telephone number, and 90
  // become 60 in an address or 80 in the identifier.
  const std::string s30(30, 'x'), s90(90, 'y');
  // One call and what it leaves behind. An empty echec means that nothing is raised; lu turns the
  // field into text, so that strings, flags, dates and article numbers can share one table.
  struct Cas {
    std::string nom;
    TAppel appel;
    std::string echec;
    TLu lu;
    std::string attendu;
  } cas[] = {
      {"nom", [&] { return eleves->ModifierNom(e, s30); }, "", [](auto& m) { return m.Nom.Texte(); },
       s30.substr(0, 25)},
      {"nom de jeune fille", [&] { return eleves->ModifierNomJF(e, s30); }, "",
       [](auto& m) { return m.NomJF.Texte(); }, s30.substr(0, 25)},
      {"prénom", [&] { return eleves->ModifierPrenom(e, s30); }, "", [](auto& m) { return m.Prenom.Texte(); },
       s30.substr(0, 25)},
      {"numéro national", [&] { return eleves->ModifierNumeroNational(e, s30); }, "",
       [](auto& m) { return m.NumeroNational.Texte(); }, s30.substr(0, 16)},
      {"code postal", [&] { return eleves->ModifierCodePostal(e, "69003-ABCDE"); }, "",
       [](auto& m) { return m.CodePostal.Texte(); }, "69003"},
      {"cursus", [&] { return eleves->ModifierCursus(e, s90); }, "", [](auto& m) { return m.Cursus.Texte(); },
       s90.substr(0, 60)},
      {"e-mail", [&] { return eleves->ModifierEmail(e, s90); }, "", [](auto& m) { return m.Email.Texte(); },
       s90.substr(0, 60)},
      {"adresse 1", [&] { return eleves->ModifierAdresse1(e, s90); }, "", [](auto& m) { return m.Adresse1.Texte(); },
       s90.substr(0, 60)},
      {"adresse 2", [&] { return eleves->ModifierAdresse2(e, s90); }, "", [](auto& m) { return m.Adresse2.Texte(); },
       s90.substr(0, 60)},
      {"fixe", [&] { return eleves->ModifierTelephoneFixe(e, s30); }, "",
       [](auto& m) { return m.TelephoneFixe.Texte(); }, s30.substr(0, 20)},
      {"portable", [&] { return eleves->ModifierTelephonePortable(e, s30); }, "",
       [](auto& m) { return m.TelephonePortableNumero.Texte(); }, s30.substr(0, 20)},
      {"indicatif", [&] { return eleves->ModifierTelephonePortableIndicatif(e, "+33"); }, "",
       [](auto& m) { return m.TelephonePortableIndicatif.Texte(); }, "+33"},
      {"identifiant", [&] { return eleves->ModifierIdentifiant(e, s90); }, "",
       [](auto& m) { return m.Identifiant.Texte(); }, s90.substr(0, 80)},
      {"date", [&] { return eleves->ModifierDate(e, 40000.5); }, "",
       [](auto& m) { return std::to_string(m.NaissanceDate); }, std::to_string(40000.5)},
      {"sexe", [&] { return eleves->ModifierSexe(e, true); }, "",
       [](auto& m) { return std::to_string(m.NaissanceSexe); }, "1"},
      {"redoublant", [&] { return eleves->ModifierRedoublant(e, true); }, "",
       [](auto& m) { return std::to_string(m.Redoublant); }, "1"},
      {"publication", [&] { return eleves->ModifierPublication(e, false); }, "",
       [](auto& m) { return std::to_string(m.EstPublie); }, "0"},
      {"civilité", [&] { return eleves->ModifierCivilite(e, civilite); }, "",
       [](auto& m) { return std::to_string(m.Civilite); }, std::to_string(civilite)},
      // A civility is required: 0 is refused and the former one stays.
      {"civilité 0", [&] { return eleves->ModifierCivilite(e, 0); }, "TResultatBaseArticleInexistant",
       [](auto& m) { return std::to_string(m.Civilite); }, std::to_string(civilite)},
      {"lieu", [&] { return eleves->ModifierLieu(e, ville); }, "",
       [](auto& m) { return std::to_string(m.NaissanceLieu); }, std::to_string(ville)},
      {"lieu 0", [&] { return eleves->ModifierLieu(e, 0); }, "",
       [](auto& m) { return std::to_string(m.NaissanceLieu); }, "0"},
      {"lieu absent", [&] { return eleves->ModifierLieu(e, 0xFFFF); }, "TResultatBaseArticleInexistant",
       [](auto& m) { return std::to_string(m.NaissanceLieu); }, "0"},
      {"ville", [&] { return eleves->ModifierVille(e, ville); }, "", [](auto& m) { return std::to_string(m.Lieu); },
       std::to_string(ville)},
      {"ville 0", [&] { return eleves->ModifierVille(e, 0); }, "", [](auto& m) { return std::to_string(m.Lieu); },
       "0"},
      {"pays", [&] { return eleves->ModifierPays(e, pays); }, "",
       [](auto& m) { return std::to_string(m.NaissancePays); }, std::to_string(pays)},
      {"pays 0", [&] { return eleves->ModifierPays(e, 0); }, "",
       [](auto& m) { return std::to_string(m.NaissancePays); }, "0"},
      {"modalité", [&] { return eleves->ModifierModaliteAdmission(e, modalite); }, "",
       [](auto& m) { return std::to_string(m.ModaliteAdmission); }, std::to_string(modalite)},
      {"modalité 0", [&] { return eleves->ModifierModaliteAdmission(e, 0); }, "",
       [](auto& m) { return std::to_string(m.ModaliteAdmission); }, "0"},
      {"propriétaire", [&] { return eleves->ModifierProprio(e, "ADMIN"); }, "",
       [](auto& m) { return ConvertirReferenceUtilisateurEnTexte(m.Proprietaire); }, "ADMIN"},
      {"identifiant vidé", [&] { return eleves->ModifierIdentifiant(e, ""); }, "",
       [](auto& m) { return m.Identifiant.Texte(); }, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The inner comparison runs only when the call returns. A refused call leaves the lambda
    // before it, and only the class name is then compared.
    EXPECT_EQ(ClasseResultatLeve([&] { EXPECT_EQ(c.appel(), nullptr); }), c.echec);
    // The record is read again after refused calls too, which proves that a refusal leaves the
    // field as it was.
    EXPECT_EQ(c.lu(LuE(e)), c.attendu);
  }
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->ModifierNom(0xFFFF, "X"); }), "TResultatBaseArticleInexistant");
}

TEST_F(ServiceEleve, AnUnchangedSMSFlagWritesNothing) {
  const uint32_t e = Eleve("DURAND");
  int ecritures = 0;
  // Publications of the student table stand for writes here. The counter is subscribed after the
  // student is created, so the creation itself is not counted.
  base->Publisher()->Abonner("NETXI.ELEVE.", [&](const std::vector<std::string>&, void*) { ++ecritures; });
  base->Publisher()->AjouterTablePubliante(table);
  // A new student already has this flag at 0, so false is no change: the call succeeds and nothing
  // is published.
  EXPECT_EQ(eleves->ModifierReceptionSMS(e, false), nullptr);
  EXPECT_EQ(ecritures, 0);
  EXPECT_EQ(eleves->ModifierReceptionSMS(e, true), nullptr);
  // Only asks for at least one notice, since the number of notices per write is not what this test
  // fixes.
  EXPECT_GT(ecritures, 0);
  EXPECT_EQ(LuE(e).AvecReceptionSMS, 1);
}

TEST_F(ServiceEleve, ArrayFormsGatherEachStudentUnderEachOption) {
  const uint32_t a = Eleve("A"), b = Eleve("B");
  EXPECT_EQ(eleves->ModifierIdentifiant(a, "ida"), nullptr);
  EXPECT_EQ(eleves->ModifierIdentifiant(b, "idb"), nullptr);
  // Under this option a complete success returns null. The same call below, with the option that
  // also returns successes, gives an object to count them in.
  EXPECT_EQ(eleves->EffacerIdentifiantTableau({a, b}, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(LuE(a).Identifiant.Texte(), "");
  EXPECT_EQ(LuE(b).Identifiant.Texte(), "");
  // Both identifiers are already empty at this point, yet the two students still count as two
  // successes.
  Ref<IResultat> r = eleves->EffacerIdentifiantTableau({a, b}, OOT_ContinuerSiErreurRetourSucces);
  auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 2);
  // A missing student is its own failure; the first cancels the rest.
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->ModifierSexeTableau({0xFFFF, a}, true, OOT_AnnulerSiErreur); }),
            "TResultatBaseModificationTableauPartielle");
  EXPECT_EQ(LuE(a).NaissanceSexe, 0);
  // Same list, other option. Before, the missing student came first, the result was raised and a
  // kept 0. Now the failure is returned as a result and a, next in the list, is still changed to
  // 1.
  r = eleves->ModifierSexeTableau({0xFFFF, a}, true, OOT_ContinuerSiErreur);
  EXPECT_NE(r, nullptr);
  EXPECT_EQ(LuE(a).NaissanceSexe, 1);
}

TEST_F(ServiceEleve, LeavingAClassLeavesItsTDsThenItsOptions) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  // The TD group and the option hang from the class through this partition, which is how leaving
  // the class can reach them.
  const uint32_t partition = Partition(classe, "Langues");
  const uint32_t td = Creer(TypeGenreRessource::TD, "6A1", partition);
  const uint32_t option = Creer(TypeGenreRessource::Option, "Latin", partition);
  const uint32_t e = Eleve("DURAND"), autre = Eleve("MARTIN");
  for (uint32_t r : {classe, td, option}) Inserer(e, r);
  Inserer(autre, classe);
  EXPECT_EQ(Effectif(classe), 2u);
  EXPECT_EQ(Effectif(td), 1u);
  // This student is in the class but not in the TD group. Removing a membership that does not
  // exist is raised as a missing article, not ignored.
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->RetirerDeLaRessource(autre, td, false); }),
            "TResultatBaseArticleInexistant");
  // One removal, from the class alone, must end all three memberships. The class count goes from 2
  // to 1 because the other student stays, and the TD group and the option go from 1 to 0.
  EXPECT_EQ(eleves->RetirerDeLaRessource(e, classe, false), nullptr);
  for (uint32_t r : {classe, td, option}) EXPECT_FALSE(Dans(e, r)) << r;
  EXPECT_EQ(Effectif(classe), 1u);
  EXPECT_EQ(Effectif(td), 0u);
  EXPECT_EQ(Effectif(option), 0u);
  EXPECT_TRUE(Dans(autre, classe));
}

TEST_F(ServiceEleve, ARefusedInsertionMakesNothing) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  TypeRessourceMemoire c = Lue(classe);
  c.Eleves.LiensSelonEleves = 1;
  // The whole record is written back after being read, so that only the field set above changes.
  // This goes directly to the table and not through the resource service.
  ASSERT_FALSE(Ref<IResultat>(ressources->ModifierArticle(classe, &c)));
  const uint32_t p1 = Partition(classe, "P1");
  const uint32_t td1 = Creer(TypeGenreRessource::TD, "6A1", p1);
  const uint32_t voisin = Creer(TypeGenreRessource::TD, "6A2", p1);
  const uint32_t e = Eleve("DURAND");
  Inserer(e, classe);
  Inserer(e, td1);
  // Two TD groups of one class the student would join together: refused.
  uint32_t lien = 0;
  // Taken after the two accepted insertions, so that any link left by the refused one would show
  // as a difference.
  const uint32_t avant = liensEleves->NombreArticles();
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->InsererDansLaRessource(e, voisin, lien); }),
            "TResultatBaseCreationImpossible");
  EXPECT_EQ(liensEleves->NombreArticles(), avant);
  EXPECT_EQ(Effectif(voisin), 0u);
  // The refusal leaves by a raised result, and the transaction must be closed on that way out as
  // well.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceEleve, InsertionRightsByGenre) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t partition = Partition(classe, "Langues");
  const uint32_t td = Creer(TypeGenreRessource::TD, "6A1", partition);
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  const uint32_t e = Eleve("DURAND");
  // Right 20 opens classes, 23 opens TD groups, and a grouping needs neither. For each resource
  // the refused rows come before the accepted one, because the loop expects the student to be
  // absent after a refusal; an earlier success would break that.
  struct Cas {
    std::initializer_list<int> droits;
    uint32_t ressource;
    std::string echec;
  } cas[] = {
      {{}, classe, "TResultatBaseDroitsInsuffisants"}, {{23}, classe, "TResultatBaseDroitsInsuffisants"},
      {{20}, classe, ""},                              {{20}, td, "TResultatBaseDroitsInsuffisants"},
      {{23}, td, ""},                                  {{}, groupe, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ressource);
    ConnecterAvecDroits(c.droits);
    uint32_t lien = 0;
    EXPECT_EQ(ClasseResultatLeve([&] { eleves->InsererDansLaRessource(e, c.ressource, lien); }), c.echec);
    EXPECT_EQ(Dans(e, c.ressource), c.echec.empty());
  }
  // A caller's removal asks the insertion's right; a grouping none.
  ConnecterAvecDroits({});
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->RetirerDeLaRessource(e, td, false); }),
            "TResultatBaseDroitsInsuffisants");
  // The grouping can be left with no rights at all, while the refused removal above must have kept
  // the TD membership.
  EXPECT_EQ(eleves->RetirerDeLaRessource(e, groupe, false), nullptr);
  EXPECT_TRUE(Dans(e, td));
  EXPECT_FALSE(Dans(e, groupe));
}

TEST_F(ServiceEleve, TheDiplomaIsAddedOrEveryClassLeft) {
  const uint32_t c1 = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t c2 = Creer(TypeGenreRessource::Classe, "6B");
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  const uint32_t e = Eleve("DURAND");
  EXPECT_EQ(eleves->ModifierDiplome(e, c1), nullptr);
  EXPECT_EQ(eleves->ModifierDiplome(e, c2), nullptr);
  // This membership is there to show that the 0 below empties classes only.
  Inserer(e, groupe);
  // A class number only adds the student there.
  EXPECT_TRUE(Dans(e, c1) && Dans(e, c2));
  EXPECT_EQ(eleves->ModifierDiplome(e, 0), nullptr);
  EXPECT_FALSE(Dans(e, c1));
  EXPECT_FALSE(Dans(e, c2));
  EXPECT_TRUE(Dans(e, groupe));
  // Without a class: nothing to do.
  EXPECT_EQ(eleves->ModifierDiplome(e, 0), nullptr);
  // Only 0 means no class. A number that matches no resource is raised as a missing article.
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->ModifierDiplome(e, 0xFFFF); }), "TResultatBaseArticleInexistant");
}

// The link between the two TD groups is expected to last while some student belongs to both. The
// groups are in different classes, so one student can be in the two at once.
TEST_F(ServiceEleve, AStudentLeavingTakesThePartialLinksOnlyItNeeded) {
  const uint32_t c1 = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t c2 = Creer(TypeGenreRessource::Classe, "6B");
  const uint32_t td1 = Creer(TypeGenreRessource::TD, "6A1", Partition(c1, "P1"));
  const uint32_t td2 = Creer(TypeGenreRessource::TD, "6B1", Partition(c2, "P2"));
  const uint32_t e = Eleve("DURAND"), autre = Eleve("MARTIN");
  // In the first round only one student is in both groups, so the link must go when that student
  // leaves. In the second round the other student is in both as well, and the link must stay.
  struct Cas {
    bool autreDansLesDeux;
    bool lienReste;
  } cas[] = {{false, false}, {true, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.autreDansLesDeux);
    for (uint32_t r : {td1, td2}) {
      Inserer(e, r);
      if (c.autreDansLesDeux) Inserer(autre, r);
    }
    uint32_t lien = 0;
    // Made only when it is not there yet, as the groups may already be linked by this point.
    if (!ExisteLienPartie(td1, td2)) { ASSERT_EQ(service->AjouterLien(td1, td2, true, lien), nullptr); }
    EXPECT_EQ(eleves->RetirerDeLaRessource(e, td1, false), nullptr);
    EXPECT_EQ(ExisteLienPartie(td1, td2), c.lienReste);
    EXPECT_FALSE(Dans(e, td1));
    // Empties both groups so that the next round starts from nothing. The first student has
    // already left td1, and in the first round the other was in neither group. These missing
    // memberships are not failures, even under the option that cancels on error.
    EXPECT_EQ(eleves->RetirerTableauDuTableauRessources({e, autre}, {td1, td2}, OOT_AnnulerSiErreur), nullptr);
    for (uint32_t r : {td1, td2}) EXPECT_EQ(Effectif(r), 0u) << r;
  }
}

TEST_F(ServiceEleve, TheArrayOfResourcesSkipsAResourceWithoutTheStudents) {
  const uint32_t g1 = Creer(TypeGenreRessource::Groupe, "G1");
  const uint32_t g2 = Creer(TypeGenreRessource::Groupe, "G2");
  const uint32_t g3 = Creer(TypeGenreRessource::Groupe, "G3");
  const uint32_t a = Eleve("A"), b = Eleve("B");
  Inserer(a, g1);
  Inserer(b, g1);
  Inserer(b, g3);
  // b is listed twice and a is not in g3, and neither is an error. Three memberships are removed,
  // two in g1 and one in g3, but successes are counted by resource, which gives 2.
  Ref<IResultat> r =
      eleves->RetirerTableauDuTableauRessources({b, a, b}, {g1, g2, g3}, OOT_ContinuerSiErreurRetourSucces);
  auto* t = dynamic_cast<TResultatBaseSuppressionTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  // One entry per resource that held any of them: g2 has none.
  EXPECT_EQ(t->GetNombreSucces(), 2);
  for (uint32_t g : {g1, g3}) EXPECT_EQ(Effectif(g), 0u) << g;
  EXPECT_FALSE(Dans(a, g1) || Dans(b, g1) || Dans(b, g3));
}

TEST_F(ServiceEleve, ADeletedStudentLeavesNoMembershipNoSMSNorLetter) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t td = Creer(TypeGenreRessource::TD, "6A1", Partition(classe, "P"));
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  const uint32_t e = Eleve("DURAND"), autre = Eleve("MARTIN");
  for (uint32_t r : {classe, td, groupe}) Inserer(e, r);
  Inserer(autre, groupe);
  // A recipient is a kind together with a number, so both fields must be set for the message to
  // belong to the student.
  auto sms = [&](uint32_t destinataire, const std::string& id) {
    TypeSMSMemoire s;
    InitialiserSMS(s);
    s.GenreDestinataire = kDestinataireEleve;
    s.Destinataire = destinataire;
    s.PNSMID = Type_ChaineCourte15::DepuisTexte(id);
    return Article(TableEntiteDe<TNetSMS>(base), s);
  };
  // One message for each student, to show that the deletion takes only those of the deleted one.
  const uint32_t sien = sms(e, "1"), sienAutre = sms(autre, "2");
  TypeCourrierEnvoyeMemoire c;
  InitialiserCourrierEnvoye(c);
  c.GenreDestinataire = kDestinataireEleve;
  c.Destinataire = e;
  const uint32_t courrier = Article(TableEntiteDe<TNetCourrierEnvoye>(base), c);

  ConnecterAvecDroits({26});
  EXPECT_EQ(ClasseResultatLeve([&] { eleves->Supprimer(e); }), "TResultatBaseDroitsInsuffisants");
  // 25 is the right that was lacking above. 20 and 23 are those that leaving a class and a TD
  // group ask of a caller.
  ConnecterAvecDroits({25, 20, 23});
  EXPECT_EQ(eleves->Supprimer(e), nullptr);
  EXPECT_FALSE(table->ExisteArticle(e));
  std::vector<uint32_t> restants;
  EXPECT_EQ(ListerRelationsDeEleve(e, restants), 0);
  // The grouping is not in this list because the other student still belongs to it.
  for (uint32_t r : {classe, td}) EXPECT_EQ(Effectif(r), 0u) << r;
  EXPECT_TRUE(Dans(autre, groupe));
  EXPECT_FALSE(TableEntiteDe<TNetSMS>(base)->ExisteArticle(sien));
  EXPECT_TRUE(TableEntiteDe<TNetSMS>(base)->ExisteArticle(sienAutre));
  // Must stop the test if it fails, since back() on an empty vector is undefined.
  ASSERT_FALSE(courriers->Appels().empty());
  // The letter is passed to the fake, so the check bears on the recorded call and not on the
  // letter table. The text holds the list of letter numbers, here just one, then the option as 0.
  EXPECT_EQ(courriers->Appels().back(), "SupprimerTableau([" + std::to_string(courrier) + "], 0)");
  EXPECT_TRUE(table->ExisteArticle(autre));
}

TEST_F(ServiceEleve, ADeletedTDGroupLetsItsStudentsGoFirst) {
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t td = Creer(TypeGenreRessource::TD, "6A1", Partition(classe, "P"));
  const uint32_t e = Eleve("DURAND");
  Inserer(e, classe);
  Inserer(e, td);
  // The deletion goes through the resource service, not the student service. It must succeed
  // although a student is still in the group, and must take only that membership away.
  EXPECT_EQ(service->Supprimer(td), nullptr);
  EXPECT_FALSE(ressources->ExisteArticle(td));
  EXPECT_FALSE(Dans(e, td));
  EXPECT_TRUE(Dans(e, classe));
  // Of the two links made above, only the one to the class is left.
  EXPECT_EQ(liensEleves->NombreArticles(), 1u);
}

TEST_F(ServiceEleve, EveryStudentDeleted) {
  const uint32_t groupe = Creer(TypeGenreRessource::Groupe, "G");
  for (const char* nom : {"A", "B", "C"}) Inserer(Eleve(nom), groupe);
  EXPECT_EQ(eleves->SupprimerTous(OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(table->NombreArticles(), 0u);
  // No membership was removed by hand, so these links went with their students.
  EXPECT_EQ(liensEleves->NombreArticles(), 0u);
  // With no student left, the call is still a success and returns null.
  EXPECT_EQ(eleves->SupprimerTous(OOT_AnnulerSiErreur), nullptr);
}

}  // namespace
}  // namespace tq
