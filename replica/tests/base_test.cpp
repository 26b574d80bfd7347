// The base object: states, versions and rebuilds, files, snapshots, copies,
// the control object, the application's bases and the hooks it installs.
#include <gtest/gtest.h>

#include "base/resultats/resultat_base.h"
#include "base/xi/curseur_xi.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/cryptage/cryptage.h"
#include "net/proxies/proxy_service.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/application_netlib.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {
namespace {

// Two exits answer the two entries, so the test holds both for a simple flag and for a nesting
// counter. What it fixes is that the table hears of state 7 once, and that nothing of the state is
// left after the last exit.
TEST(BaseObjet, EntrerDeuxFoisDansUnEtatPrevientUneFois) {
  auto b = BaseOuverte();
  b->EntrerDansEtat(7);
  b->EntrerDansEtat(7);
  EXPECT_EQ(b->noms->entrees[7], 1);
  EXPECT_TRUE(b->EstDansEtat(7));
  // State 7 switches partial writing on for every data object.
  ASSERT_NE(b->noms->ListeEcriturePartielle(), nullptr);
  b->SortirDeEtat(7);
  b->SortirDeEtat(7);
  EXPECT_FALSE(b->EstDansEtat(7));
  EXPECT_EQ(b->noms->ListeEcriturePartielle(), nullptr);
}

TEST(BaseObjet, VersionEtReconstructionDesTables) {
  auto b = BaseOuverte();
  EXPECT_EQ(b->creations, 1);
  TNetNoms* avant = b->noms;
  CreerNom(b->noms, "Alpha");
  // Equal on three components: no rebuild, even with another build.
  b->SetVersionBase(Version(7, 0, 1, 9), true);
  EXPECT_EQ(b->creations, 1);
  // The same pointer shows that the table holding "Alpha" was kept, not replaced by an equal one.
  EXPECT_EQ(b->noms, avant);
  // The second argument is true, so the reading version takes the new build 9 although no table
  // was rebuilt.
  EXPECT_EQ(b->VersionLecture().Build, 9u);
  // Another version rebuilds the tables; the IDENT counters are kept by name.
  b->SetVersionBase(Version(7, 0, 2, 0), false);
  EXPECT_EQ(b->creations, 2);
  // "Alpha" had taken IDENT 1. The rebuilt NOMS is a new table but carries that 1 on, so an IDENT
  // already given out is not given again.
  EXPECT_EQ(b->ChercherTable("NOMS")->PlusGrandIdent(), 1u);
  EXPECT_EQ(b->NombreTables(), 2);
  EXPECT_EQ(b->GetTable(1)->Nom(), "REFS");
  EXPECT_EQ(b->VersionLecture().Release, 1u);
  // The zero version leaves the control object only.
  b->SetVersionBase(TypeVersion{}, false);
  EXPECT_EQ(b->NombreTables(), 0);
  EXPECT_EQ(b->NombreDonnees(), 0);
  EXPECT_EQ(b->NombreFichiers(), 1);
  EXPECT_EQ(b->GetFichierIndex(0), b->Controle());
  // The zero version clears the reading version too, although the second argument is false as in
  // the step before.
  EXPECT_EQ(b->VersionLecture().Majeur, 0u);
}

TEST(BaseObjet, LesTablesSAttachentAuFichierDeControleQuandLaBaseNAPasDeNom) {
  auto b = BaseOuverte();
  // No file name (a base read from the server's stream): both empty names match.
  EXPECT_EQ(b->NombreFichiers(), 1);
  EXPECT_EQ(b->noms->Fichier(), b->Controle());
  EXPECT_EQ(b->Controle()->GetNombreDonnees(), 2);
  // Two data objects occupy indexes 0 and 1; an index just past the end answers null instead of
  // failing.
  EXPECT_EQ(b->Controle()->GetDonnee(2), nullptr);
  EXPECT_EQ(b->ChercherDonnee("REFS"), b->refs);
  EXPECT_TRUE(b->Controle()->PeutEtreLu());
}

TEST(BaseObjet, SetNomFichierRenommeEtPrevient) {
  auto b = BaseOuverte();
  struct Abonne : TObjetAbonne {
    int appels = 0;
    bool TraiterEvenement(TObject*, TypeEventId, void*) override { return ++appels, true; }
  } abonne;
  // Subscribed to the name event alone, so the count below is not disturbed by other events of the
  // base.
  b->AjouterAbonne(&abonne, {TNetBase::EventChangementNom()});
  EXPECT_TRUE(b->SetNomFichier("/tmp/bases/Planning.old"));
  // The base replaces the extension it is given: ".old" becomes the control file's ".tvq".
  EXPECT_EQ(b->GetNomFichier(), "/tmp/bases/Planning.tvq");
  EXPECT_EQ(b->Controle()->GetExtension(), ".tvq");
  EXPECT_TRUE(b->SetNomFichier("/tmp/bases/Planning.tvq"));
  // The first call already led to Planning.tvq, so the second one changes nothing. It still
  // returns true, but sends no event.
  EXPECT_EQ(abonne.appels, 1);
  // The subscriber is a local declared after the base and so dies before it; without this the base
  // would keep a pointer to a dead object.
  b->SupprimerAbonne(&abonne);
  // The file object's own rule.
  TNetFichier f(nullptr, ".tvq", nullptr);
  // The second argument tells whose extension wins: true takes the one in the name, false puts the
  // object's own ".tvq" in its place.
  f.SetNomFichier("C:\\Bases\\Planning.old", true);
  EXPECT_EQ(f.GetExtension(), ".old");
  EXPECT_EQ(f.GetNomFichier(), "C:\\Bases\\Planning.old");
  TNetFichier g(nullptr, ".tvq", nullptr);
  g.SetNomFichier("C:\\Bases\\Planning.old", false);
  EXPECT_EQ(g.GetNomFichier(), "C:\\Bases\\Planning.tvq");
  // An empty name is ignored even with true, and the earlier name stays.
  g.SetNomFichier("", true);
  EXPECT_EQ(g.GetNomFichier(), "C:\\Bases\\Planning.tvq");
}

TEST(BaseObjet, LeFichierDesParametresUtilisateurResteDansLeDossierDeLaBase) {
  auto b = BaseOuverte();
  b->SetNomFichier("/tmp/bases/Planning.tvq");
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant("../x/y%z"));
  // The file is the base's path without its extension, a dot, then the identifier in capitals.
  // Each "/" is written %2F, so the identifier cannot open a folder of its own, and "%" itself is
  // written %25 so that it cannot be mistaken for an escape. The two leading dots stay, which
  // gives three dots in a row after "Planning".
  EXPECT_EQ(b->GetNomFichierParametresUtilisateur(), "/tmp/bases/Planning...%2FX%2FY%25Z");
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant("DUPONT"));
  EXPECT_EQ(b->GetNomFichierParametresUtilisateur(), "/tmp/bases/Planning.DUPONT");
  // The current user is kept outside the base, so it would still be DUPONT for the tests that run
  // after this one.
  BaseUtilisateurs().EffacerUtilisateurCourant();
}

TEST(BaseObjet, SnapshotRestaurationEtOubli) {
  auto b = BaseOuverte();
  TNetXi* t = b->noms;
  uint32_t a = CreerNom(t, "Alpha");
  ASSERT_EQ(b->MemoriserEtat(), 0);
  EXPECT_TRUE(b->EnSnapshot());
  CreerNom(t, "Beta");
  // A null result means success. The Ref takes the result over, so an error would be freed as
  // well.
  ASSERT_EQ(Ref<IResultat>(t->SupprimerArticle(a)).get(), nullptr);
  // The deletion does not lower the counter: "Beta" took 2 and the counter stays there with one
  // article left.
  EXPECT_EQ(t->PlusGrandIdent(), 2u);
  // Kept: the copy serves again.
  ASSERT_EQ(b->RestaurerEtat(true), 0);
  EXPECT_EQ(t->NombreArticles(), 1u);
  EXPECT_EQ(NomDe(t, a), "Alpha");
  // The restoration also brings the counter back from 2 to 1, so "Gamma" below can take the IDENT
  // that "Beta" had.
  EXPECT_EQ(t->PlusGrandIdent(), 1u);
  EXPECT_TRUE(b->EnSnapshot());
  CreerNom(t, "Gamma");
  // With false the copy is used for the last time: the state returns to "Alpha" alone and the
  // snapshot ends for the base and for its table.
  ASSERT_EQ(b->RestaurerEtat(false), 0);
  EXPECT_EQ(t->NombreArticles(), 1u);
  EXPECT_FALSE(b->EnSnapshot());
  EXPECT_FALSE(t->ASnapshot());
  // Forgotten: the changes stay.
  ASSERT_EQ(b->MemoriserEtat(), 0);
  CreerNom(t, "Delta");
  ASSERT_EQ(b->OublierEtat(), 0);
  EXPECT_EQ(t->NombreArticles(), 2u);
  // With no snapshot left, restoring reports success and changes nothing, so "Delta" survives.
  EXPECT_EQ(b->RestaurerEtat(false), 0);
  EXPECT_EQ(t->NombreArticles(), 2u);
}

TEST(BaseObjet, DupliquerDonneLaStructureEtLesCompteurs) {
  auto b = BaseOuverte();
  CreerNom(b->noms, "Alpha");
  std::unique_ptr<TNetBase> copie(b->Dupliquer());
  // The copy can be recognised by state 8, which it is already in when Dupliquer returns.
  EXPECT_TRUE(copie->EstDansEtat(8));
  EXPECT_EQ(copie->NombreTables(), 2);
  EXPECT_EQ(copie->ChercherTable("NOMS")->PlusGrandIdent(), 1u);
  // The articles are not copied. The counter is 1 with no article present, so the two must not be
  // derived from each other.
  EXPECT_EQ(copie->ChercherTable("NOMS")->NombreArticles(), 0u);
}

TEST(BaseObjet, LocaliteProxiesEtGroupes) {
  auto b0 = BaseOuverte(0);
  auto b2 = BaseOuverte(2);
  EXPECT_FALSE(b0->EstLocale());
  EXPECT_TRUE(b2->EstLocale());
  EXPECT_FALSE(b0->EstEnTransaction());
  // The list of services follows the locality: the server's proxies for index 0, the local ones
  // for index 2.
  EXPECT_EQ(b0->GetListeProxiesServices(), b0->ProxiesServeur());
  EXPECT_EQ(b2->GetListeProxiesServices(), b2->ProxiesLocaux());
  Ref<IBaseDeDonnees> bd = Interroger<IBaseDeDonnees>(static_cast<TObjetEvent*>(b2.get()));
  ASSERT_TRUE(bd);
  EXPECT_TRUE(bd->EstLocale());
  EXPECT_TRUE(b0->DebuterGroupeNotifications());
  // Only the call that opens the group returns true. A caller that gets false must not close it:
  // the single end below closes the group, as the next start returning true shows.
  EXPECT_FALSE(b0->DebuterGroupeNotifications());
  b0->TerminerGroupeNotifications();
  EXPECT_TRUE(b0->DebuterGroupeNotifications());
  b0->TerminerGroupeNotifications();
}

// A parameters' data object: it only records the dictionary it is given.
class TDonneeParametres : public TCustomNetDonnee {
 public:
  TQ_CLASSE(TDonneeParametres, TCustomNetDonnee)
  explicit TDonneeParametres(TNetBase* base) : TCustomNetDonnee(base, "PARAMBASE", "") {}
  TResultat* LireEntete(IFormatter*) override { return nullptr; }
  void LireDonnees(IFormatter*, TResultat*& r) override { r = nullptr; }
  TResultat* EcrireEntete(IFormatter*) override { return nullptr; }
  void EcrireDonnees(IFormatter*, TResultat*& r) override { r = nullptr; }
  void SetDictionnaireParametres(TDictionnaireParametresBase* d) override { dictionnaire = d; }
  // Not owned. It is null until CreerParametresBase hands a dictionary over, and null again after
  // LibererParametresBase.
  TDictionnaireParametresBase* dictionnaire = nullptr;
};

class TBaseAvecParametres : public TBaseEssai {
 public:
  using TBaseEssai::TBaseEssai;
  // Dupliquer must give a base of this same class, since the test casts the copy to it to reach
  // its parameters' data object.
  TNetBase* CreerSemblable() override { return new TBaseAvecParametres(Index()); }
  void CreerTables() override {
    TBaseEssai::CreerTables();
    parametres = new TDonneeParametres(this);
  }
  // Filled by CreerTables, so it must not be used before a version has been set.
  TDonneeParametres* parametres = nullptr;
};

TEST(BaseObjet, LeDictionnaireDesParametresEstDonneEtPartage) {
  auto b = std::make_unique<TBaseAvecParametres>();
  // The tables come first: the dictionary created next is handed to a data object that has to
  // exist already.
  b->SetVersionBase(Version(7, 0, 1, 0), true);
  b->CreerParametresBase();
  ASSERT_NE(b->Parametres(), nullptr);
  EXPECT_EQ(b->parametres->dictionnaire, b->Parametres());
  b->Parametres()->Ajouter("TEMPS", std::unique_ptr<TObject>(new TObject));
  std::unique_ptr<TNetBase> copie(b->Dupliquer());
  auto* c = static_cast<TBaseAvecParametres*>(copie.get());
  // The same pointer, not an equal content: the copy shares the dictionary, and an entry added
  // through one base is seen by the other.
  EXPECT_EQ(c->Parametres(), b->Parametres());
  EXPECT_EQ(c->parametres->dictionnaire, b->Parametres());
  // The original frees its parameters: the copy's dictionary lives on.
  b->LibererParametresBase();
  // The data object is given null when the parameters are freed, so it does not keep the old
  // pointer.
  EXPECT_EQ(b->parametres->dictionnaire, nullptr);
  EXPECT_EQ(b->Parametres(), nullptr);
  ASSERT_NE(c->Parametres(), nullptr);
  EXPECT_NE(c->Parametres()->Chercher("TEMPS"), nullptr);
  // Destroying the original altogether is a second way to lose the dictionary; the copy must hold
  // it by itself.
  b.reset();
  EXPECT_NE(c->Parametres()->Chercher("TEMPS"), nullptr);
}

TEST(BaseObjet, DeclarerUneTableAvecOuSansClasse) {
  auto b = BaseOuverte();
  TNetXi* t = b->DeclarerTable(&TNetXi::Fabriquer<TNetSimples>, "AUTRES", "");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(b->ChercherTable("AUTRES"), t);
  // NOMS and REFS have the numbers 0 and 1, so the next table declared gets 2.
  EXPECT_EQ(t->Numero(), 2);
  // With no factory nothing can be built: the answer is null.
  EXPECT_EQ(b->DeclarerTable(nullptr, "RIEN", ""), nullptr);
  // Without a class: the record table joins the extra ones, freed with the
  // parameters (the variable cleared); an empty variable adds nothing.
  void* xi = nullptr;
  XiCreer(xi, -1, 8, 0);
  void* vide = nullptr;
  // This form returns null even when it accepts the variable, so the result says nothing about
  // success; the count below does.
  EXPECT_EQ(b->DeclarerTable(&xi), nullptr);
  b->DeclarerTable(&vide);
  b->DeclarerTable(static_cast<void**>(nullptr));
  // Three calls, one table kept: the variable holding null and the null address are both passed
  // over.
  EXPECT_EQ(b->NombreTablesSupplementaires(), 1);
  b->LibererParametresBase();
  EXPECT_EQ(xi, nullptr);
  EXPECT_EQ(b->NombreTablesSupplementaires(), 0);
  // One still declared when the base goes is freed with it.
  XiCreer(xi, -1, 8, 0);
  b->DeclarerTable(&xi);
  // The base remembers the address of the variable in order to clear it. As b is declared before
  // xi it would otherwise be destroyed after it, and would write to a variable that no longer
  // exists.
  b.reset();
}

TEST(BaseObjet, VersionDeLectureRefuseeQuandUlterieureAuProgramme) {
  struct Cas {
    TypeVersion stockee;
    bool refusee;
  } cas[] = {
      {Version(7, 0, 7, 5), false},
      {Version(7, 0, 7, 9), false},  // the build does not count
      {Version(6, 0, 98, 0), false},
      {Version(7, 0, 8, 0), true},
      {Version(8, 0, 0, 0), true},
  };
  auto b = BaseOuverte();
  b->programme = Version(7, 0, 7, 5);
  for (const Cas& c : cas) {
    TErreur* erreur = nullptr;
    EXPECT_EQ(b->VerifierVersionLecture(0, nullptr, c.stockee, erreur), c.refusee) << c.stockee.Release;
    // Holds the error before the checks, so that it is freed even when an ASSERT leaves the test
    // early.
    Ref<IResultat> tenu(erreur);
    if (c.refusee) {
      ASSERT_NE(erreur, nullptr);
      EXPECT_EQ(erreur->GetMessage(), "Lecture de base ultérieure impossible");
    } else {
      EXPECT_EQ(erreur, nullptr);
    }
  }
  EXPECT_EQ(b->GetTexteConversion(Version(7, 0, 2, 0)), "Conversion de la base de 7.0.1.0 en 7.0.2.0");
  EXPECT_EQ(b->GetModesOuverture(), (std::vector<TypeModeOuvertureFichier>{GOF_LectureEcriture}));
}

TEST(BaseObjet, IdentifiantEcriture) {
  auto b = BaseOuverte();
  EXPECT_EQ(b->GetIdentifiantEcriture(), "");
  b->RenouvelerIdentifiantEcriture();
  const std::string premier = b->GetIdentifiantEcriture();
  EXPECT_EQ(premier.size(), 38u);
  b->RenouvelerIdentifiantEcriture();
  EXPECT_NE(b->GetIdentifiantEcriture(), premier);
  b->EntrerDansEtat(11);
  // State 11 hides the identifier: the getter answers an empty string although one has just been
  // renewed.
  EXPECT_EQ(b->GetIdentifiantEcriture(), "");
}

class TBaseParametresUtilisateur : public TBaseEssai {
 public:
  using TBaseEssai::TBaseEssai;
  // The answer is set by the test, whatever the argument.
  bool GererParametresUtilisateur(int) override { return gerer; }
  TResultat* EnregistrerParametresUtilisateur(IProgression*) override {
    ++enregistrements;
    return nullptr;
  }
  bool gerer = false;
  int enregistrements = 0;
};

TEST(BaseObjet, FermerEnregistreLesParametresUtilisateurSeulementSiDemandeEtGeres) {
  struct Cas {
    bool demande, gerer;
    int enregistrements;
  } cas[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
  for (const Cas& c : cas) {
    // A new base for each case, since Fermer leaves it without records or parameters.
    TBaseParametresUtilisateur b;
    b.SetVersionBase(Version(7, 0, 1, 0), true);
    b.CreerParametresBase();
    CreerNom(b.noms, "Alpha");
    // Entered by hand so that the check after Fermer proves that closing leaves the state.
    b.EntrerDansEtat(13);
    b.gerer = c.gerer;
    b.Fermer(c.demande, nullptr);
    EXPECT_EQ(b.enregistrements, c.enregistrements);
    EXPECT_FALSE(b.EstDansEtat(13));
    // The table object outlives the closing; only its record table is gone, so GetXi must be
    // checked before use on a closed base.
    EXPECT_EQ(b.noms->GetXi(), nullptr);
    EXPECT_EQ(b.Parametres(), nullptr);
  }
}

class TSessionSuivieBaseObjet : public TNetSessionDeTravail {
 public:
  static TNetSessionDeTravail* Fabriquer() { return Nouveau<TSessionSuivieBaseObjet>(); }
  // Lets the session notice changes to the tables; the test below relies on it for EstModifiee.
  bool SuivreModifications() override { return true; }
};

TEST(BaseObjet, LaBaseRepondDesInterfacesParSonControleEtSaSession) {
  auto b = std::make_unique<TBaseEssai>(0, &TSessionSuivieBaseObjet::Fabriquer);
  b->SetVersionBase(Version(7, 0, 1, 0), true);
  b->CreerParametresBase();
  auto* objet = static_cast<TObjetEvent*>(b.get());
  Ref<INetFichierParametres> parametres = Interroger<INetFichierParametres>(objet);
  ASSERT_TRUE(parametres);
  // The cast gives the address of the control object's interface part, the only one that can be
  // compared with the pointer the query returns.
  EXPECT_EQ(parametres.get(), static_cast<INetFichierParametres*>(b->Controle()));
  EXPECT_EQ(Interroger<INetFichier>(objet).get(), static_cast<INetFichier*>(b->Controle()));
  // The control file gives the base back.
  Ref<IControleBase> controle = Interroger<IControleBase>(parametres->GetBase());
  ASSERT_TRUE(controle);
  EXPECT_EQ(controle->GetConnecte(), 1);

  Ref<ISessionDeTravail> session = Interroger<ISessionDeTravail>(objet);
  ASSERT_TRUE(session);
  EXPECT_EQ(session.get(), static_cast<ISessionDeTravail*>(b->GetSessionDeTravail()));
  struct Abonne : TObjetAbonne {
    int appels = 0;
    bool TraiterEvenement(TObject*, TypeEventId, void*) override { return ++appels, true; }
  } abonne;
  b->GetSessionDeTravail()->AjouterAbonne(&abonne, {TNetSessionDeTravail::EventSession()});
  EXPECT_FALSE(session->EstModifiee());
  CreerNom(b->noms, "Alpha");
  CreerNom(b->noms, "Beta");
  EXPECT_TRUE(session->EstModifiee());
  session->MarquerEnregistree();
  session->MarquerEnregistree();
  EXPECT_FALSE(session->EstModifiee());
  // An event marks a change of the flag, not each call: one for "Alpha", none for "Beta", one for
  // the first MarquerEnregistree, none for the second.
  EXPECT_EQ(abonne.appels, 2);
  b->GetSessionDeTravail()->SupprimerAbonne(&abonne);
}

TEST(BaseObjet, SauverLesParametresSansFichierOuvertEchoueSelonLaBase) {
  auto b = BaseOuverte();
  Ref<INetFichierParametres> parametres = Interroger<INetFichierParametres>(static_cast<TObjetEvent*>(b.get()));
  ASSERT_TRUE(parametres);
  // A failed write stops the server unless the control object says otherwise.
  EXPECT_THROW(parametres->Ecrire(false, false), EExceptionArretServeurNecessaire);
  // With the server stop switched off, the same failed write comes back as an error result instead
  // of an exception.
  b->Controle()->SetArretServeurSurEchecEcriture(false);
  Ref<IResultat> echec = parametres->Ecrire(false, false);
  ASSERT_TRUE(echec);
  EXPECT_TRUE(echec->EstErreur());
}

// Index 0 counts the signals "taken", index 1 the signals "free". They are global because the hook
// is a plain function and receives nothing but the new state.
int signaux[2];
void CompterSignal(bool libre) { ++signaux[libre ? 1 : 0]; }

TEST(ControleBase, LOctetDisponiblePrevientAChaqueChangementSeulement) {
  auto b = BaseOuverte();
  signaux[0] = signaux[1] = 0;
  TSignalDisponibiliteBase avant = InstallerSignalDisponibiliteBase(&CompterSignal);
  EXPECT_TRUE(b->GetDisponible());
  EXPECT_EQ(b->GetConnecte(), 1);
  b->SetDisponible(false);
  // A repeated value is no change, so the count stays at 1.
  b->SetDisponible(false);
  EXPECT_EQ(signaux[0], 1);
  b->SetDisponible(true);
  b->SetDisponible(true);
  EXPECT_EQ(signaux[1], 1);
  // The hook is shared by the whole program: the earlier one is put back so that later tests do
  // not count here.
  InstallerSignalDisponibiliteBase(avant);
  b->SetConnecte(0);
  EXPECT_EQ(b->GetConnecte(), 0);
  EXPECT_TRUE(b->ArretServeurSurEchecEcriture());
  EXPECT_FALSE(b->FichierControleOuvert());
}

class TApplicationEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationEssai, TApplicationNetlib)
  std::vector<int32_t> creees;

 protected:
  TNetBase* CreerNetBase(int32_t index) override {
    creees.push_back(index);
    // The base is handed over to the application, which frees it; the unique_ptr must let go of
    // it.
    return BaseOuverte(index).release();
  }
};

TEST(ApplicationNetlib, BasesParIndex) {
  std::unique_ptr<TApplicationEssai> app(Nouveau<TApplicationEssai>());
  TNetBase* b3 = app->GetNetBase(3);
  ASSERT_NE(b3, nullptr);
  EXPECT_EQ(b3->Index(), 3);
  EXPECT_EQ(app->creees, (std::vector<int32_t>{3}));
  // The list grows up to the index asked for: index 3 gives four entries, of which 0 to 2 stay
  // empty and are not created.
  EXPECT_EQ(app->NombreEntrees(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(app->ExisteNetBase(i));
  EXPECT_TRUE(app->ExisteNetBase(3));
  // An index beyond the list is answered with false, not treated as an error.
  EXPECT_FALSE(app->ExisteNetBase(4));
  EXPECT_EQ(app->GetNetBase(3), b3);
  // Null means freed. A second call finds the entry empty and returns an error, which the caller
  // owns.
  EXPECT_EQ(app->LibererNetBase(3), nullptr);
  Ref<IResultat> deux(app->LibererNetBase(3));
  ASSERT_TRUE(deux);
  EXPECT_EQ(deux->GetMessage(), "NetBase déjà libérée");
  // Freeing empties the entry but does not shorten the list, so the other bases keep their
  // indexes.
  EXPECT_EQ(app->NombreEntrees(), 4);
}

}  // namespace
}  // namespace tq::essai
