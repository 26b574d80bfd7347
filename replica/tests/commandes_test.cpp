/*
 * Checks the commands that carry changes of articles and parameters, from their bytes to their
 * effect on a base. The first half writes commands, compares the bytes with those of a Python
 * encoder, reads them back and makes sure damaged or foreign content is refused on reading. The
 * second half runs commands against the base of a test application, which a fixture installs
 * before each test and removes after it. There a command finds its data object by name and is
 * checked before it changes anything, and one that arrives during a transaction waits until the
 * outermost transaction ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/application/application_quorv.h"
#include "base/core/format.h"
#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/tests/reference_python.h"
#include "net/client/ordres_serveur_permis.h"
#include "net/ordres/commande_composee.h"
#include "replica/base/application_netlib.h"
#include "base/serialisation/flux_serialisable.h"
#include "platform/images/bitmap.h"
#include "replica/files/alias_commandes.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/tests/entites_trans_essai.h"

namespace tq {
namespace {

using namespace essai;

std::string Hexa(const std::string& octets) { return ChaineEnHexa(octets); }
std::string Octets(const std::string& hexa) { return HexaEnChaine(hexa); }

// Writes the command through its request interface, in the format used for requests, and returns
// the raw bytes. The command stays with the caller.
std::string Ecrire(TCommandeModification* c) {
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  f.EcrireObjet(static_cast<IOrdreReseauRequete*>(c), TFSModeRequete::Format());
  return std::string(flux.Contenu());
}

// The command read from the bytes; the caller owns it.
std::unique_ptr<TCommandeModification> Lire(const std::string& octets) {
  TMemoryStream flux;
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  // Writing leaves the position at the end; without going back, the reader would find no data.
  flux.SetPosition(0);
  TBinaryFormatter f(&flux, false, nullptr);
  TOrdreReseau* o = LireOrdreReseau(&f, TFSModeRequete::Format());
  // The unique_ptr returned below is to own the order, so it must not count as a temporary one.
  o->SetTemporaire(false);
  auto* c = dynamic_cast<TCommandeModification*>(o);
  // An order of another class is freed here, because the caller only gets null and could not do
  // it.
  if (!c) delete o;
  return std::unique_ptr<TCommandeModification>(c);
}

// Sends one line of JSON to the reference script and turns the first line of its answer, in
// hexadecimal, into bytes. With no answer the result is empty, so a comparison with real bytes
// fails.
std::string Python(const std::string& json) {
  std::vector<std::string> l = LignesPython("commandes.py", "", json + "\n", "replica/tests/tools");
  return l.empty() ? std::string() : Octets(l[0]);
}

// Builds an article command. As the tests use it, genre 0 creates, 1 modifies and 2 deletes; the
// record is the article as stored, empty for a deletion.
std::unique_ptr<TCommandeModificationArticle> MA(const std::string& donnee, int32_t genre, uint32_t ident,
                                                 const std::vector<uint8_t>& enregistrement) {
  auto c = NouvelleCommande<TCommandeModificationArticle>();
  c->SetNomDonnee(donnee);
  c->SetGenre(genre);
  c->SetIdent(ident);
  c->SetEnregistrement(enregistrement.data(), enregistrement.size());
  return c;
}

TEST(CommandesModification, ArticleCommandsMatchTheReferenceEncoder) {
  struct Cas {
    int32_t genre;
    uint32_t ident;
    std::vector<uint8_t> enregistrement;
  } cas[] = {{0, 0, PaysStocke(5, 33, "Brésil")}, {1, 5, PaysStocke(5, 34, "")}, {2, 5, {}}};
  for (const Cas& c : cas) {
    auto ma = MA("PAYS", c.genre, c.ident, c.enregistrement);
    const std::string octets = Ecrire(ma.get());
    const std::string attendu = Python(Formater(
        R"({"classe": "TCOMMANDEMODIFICATIONARTICLE", "donnee": "PAYS", "genre": %d, "ident": %d, "enregistrement": "%s"})",
        {c.genre, c.ident, Hexa(std::string(c.enregistrement.begin(), c.enregistrement.end()))}));
    // Compared in hexadecimal so that a difference can be read in the test's output.
    EXPECT_EQ(Hexa(octets), Hexa(attendu));
    auto relue = Lire(octets);
    auto* r = dynamic_cast<TCommandeModificationArticle*>(relue.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->NomDonnee(), "PAYS");
    EXPECT_EQ(r->Genre(), c.genre);
    EXPECT_EQ(r->Ident(), c.ident);
    EXPECT_EQ(r->Enregistrement(), c.enregistrement);
    // Writing the command just read must give the same bytes, which also covers whatever the field
    // checks above do not look at.
    EXPECT_EQ(Ecrire(r), octets);
  }
}

TEST(CommandesModification, ParameterCommandsMatchTheReferenceEncoder) {
  auto mp = NouvelleCommande<TCommandeModificationParametreBase>();
  mp->SetNomDonnee("PARAMBASE");
  mp->SetNomParametres("Temps");
  // Any value other than 0 will do: a command left at its default writes 0, as the empty one below
  // shows.
  mp->SetIndexParametre(4);
  // In the setter's order, not the names' order.
  mp->AjouterParametre(TParametresBase::CreerParametreString("été", "Z"));
  mp->AjouterParametre(TParametresBase::CreerParametreBooleen(true, "B"));
  mp->AjouterParametre(TParametresBase::CreerParametreInteger(-7, "I"));
  mp->AjouterParametre(TParametresBase::CreerParametreCardinal(4000000000u, "C"));
  mp->AjouterParametre(TParametresBase::CreerParametreDateTime("D", 45000.25));
  TParametreReal* reel = TParametreReal::CreateAvecNom("R", false);
  reel->SetValeur(1.5);
  mp->AjouterParametre(reel);
  TParametreInt64* grand = TParametreInt64::CreateAvecNom("G", false);
  grand->SetValeur(-5);
  mp->AjouterParametre(grand);
  TypeDomaine domaine{};
  // The bytes are set directly in memory order, lowest first. Read from the last to the first they
  // are 00 10 00 00 00 00 00 06, the text the reference encoder is given.
  std::memcpy(&domaine, "\x06\x00\x00\x00\x00\x00\x10\x00", 8);
  mp->AjouterParametre(TParametresBase::CreerParametreDomaine(domaine, "S"));
  const std::string octets = Ecrire(mp.get());
  const std::string attendu = Python(
      R"({"classe": "TCOMMANDEMODIFICATIONPARAMETREBASE", "donnee": "PARAMBASE", "ensemble": "Temps", "index": 4,)"
      R"( "parametres": [["Z", "STRING", "\u00e9t\u00e9"], ["B", "BOOLEEN", true], ["I", "INTEGER", -7],)"
      R"( ["C", "CARDINAL", 4000000000], ["D", "DATETIME", 45000.25], ["R", "REAL", 1.5], ["G", "INT64", -5],)"
      R"( ["S", "DOMAINE", "0010000000000006"]]})");
  EXPECT_EQ(Hexa(octets), Hexa(attendu));
  auto relue = Lire(octets);
  auto* r = dynamic_cast<TCommandeModificationParametreBase*>(relue.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->NomParametres(), "Temps");
  EXPECT_EQ(r->IndexParametre(), 4);
  // The order of adding survives the journey. Sorted by name, "Z" would come last instead of
  // first.
  EXPECT_EQ(r->Ordre(), (std::vector<std::string>{"Z", "B", "I", "C", "D", "R", "G", "S"}));
  EXPECT_EQ(r->Parametres().LireChaine("Z"), "été");
  EXPECT_EQ(r->Parametres().LireInteger("I"), -7);
  EXPECT_EQ(Ecrire(r), octets);
  // No parameter at all still travels.
  auto vide = NouvelleCommande<TCommandeModificationParametreBase>();
  vide->SetNomDonnee("PARAMBASE");
  vide->SetNomParametres("Temps");
  EXPECT_EQ(Hexa(Ecrire(vide.get())),
            Hexa(Python(R"({"classe": "TCOMMANDEMODIFICATIONPARAMETREBASE", "donnee": "PARAMBASE", "ensemble": "Temps", "index": 0, "parametres": []})")));
}

// As a server sends a planning's changes: a batch of "MA" and "MP", read
// back whole; a parameter the batch would hold itself is no order.
TEST(CommandesModification, ABatchCarriesParameterChangesButHoldsOrdersOnly) {
  auto lire = [](const std::string& octets) {
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    // Lets through any TObject at the outermost level, so the refusal at the end of the test has
    // to come from the batch's own rule about what it holds. It must stay in scope while the order
    // is read.
    TRestrictionClasses attendues(&f, {TObject::ClasseStatique()});
    return std::unique_ptr<TOrdreReseau>(LireOrdreReseau(&f, TFSModeRequete::Format()));
  };
  std::unique_ptr<TNotificationsReseau> paquet(Nouveau<TNotificationsReseau>(nullptr));
  paquet->SetTemporaire(false);
  auto mp = NouvelleCommande<TCommandeModificationParametreBase>();
  mp->SetNomDonnee("PARAMBASE");
  mp->SetNomParametres("CFG");
  mp->SetIndexParametre(3);
  mp->AjouterParametre(TParametresBase::CreerParametreBooleen(true, ""));
  mp->SetTemporaire(false);
  // The batch takes over the orders it is given, hence the release.
  paquet->Ajouter(MA("CALENDRIER", 0, 7, {1, 2}).release());
  paquet->Ajouter(mp.release());
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  f.EcrireObjet(static_cast<IOrdreReseauRequete*>(paquet.get()), TFSModeRequete::Format());
  const std::string octets(flux.Contenu());
  std::unique_ptr<TOrdreReseau> relu = lire(octets);
  auto* lu = dynamic_cast<TNotificationsReseau*>(relu.get());
  ASSERT_NE(lu, nullptr);
  ASSERT_EQ(lu->Ordres().size(), 2u);
  auto* r = dynamic_cast<TCommandeModificationParametreBase*>(lu->Ordres()[1]);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->NomParametres(), "CFG");
  // An empty name is a valid key: the single parameter of the set is found under it after the
  // journey.
  EXPECT_TRUE(r->Parametres().LireBooleen(""));

  // A batch of one "MA" whose order is replaced by a parameter.
  auto natif = [](TObject* o) {
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false, nullptr);
    // Writes the object in the form it has inside a batch, which the comparison of the tail below
    // confirms.
    f.EcrireObjetNatif(o, TFSModeRequete::Format());
    return std::string(flux.Contenu());
  };
  std::unique_ptr<TNotificationsReseau> seul(Nouveau<TNotificationsReseau>(nullptr));
  seul->SetTemporaire(false);
  auto ma = MA("CALENDRIER", 0, 7, {1, 2});
  // Taken before the batch receives the command, as the pointer is empty after the release.
  const std::string ordre = natif(ma.get());
  seul->Ajouter(ma.release());
  TMemoryStream fluxSeul;
  TBinaryFormatter g(&fluxSeul, false, nullptr);
  g.EcrireObjet(static_cast<IOrdreReseauRequete*>(seul.get()), TFSModeRequete::Format());
  const std::string lot(fluxSeul.Contenu());
  ASSERT_GT(lot.size(), ordre.size());
  // The splice below depends on this: the batch must end with the exact bytes of its only order,
  // so that cutting them off leaves a header still announcing one order.
  ASSERT_EQ(lot.substr(lot.size() - ordre.size()), ordre);
  std::unique_ptr<TCustomParametre> booleen(TParametresBase::CreerParametreBooleen(true, ""));
  // The parameter is a well-formed object and only its class is wrong, so the exception is due to
  // the class and not to unreadable bytes.
  EXPECT_THROW(lire(lot.substr(0, lot.size() - ordre.size()) + natif(booleen.get())), EFluxEndommage);
}

TEST(CommandesModification, AliasesNameTheirClasses) {
  Ref<IMetaInfoClasse> ma = ObtenirMetaInfo(TCommandeModificationArticle::ClasseStatique());
  Ref<IMetaInfoClasse> mp = ObtenirMetaInfo(TCommandeModificationParametreBase::ClasseStatique());
  // On writing, the short alias takes the place of the class name.
  EXPECT_EQ(MetaInfoAEcrire(ma.get())->GetNom(), "MA");
  EXPECT_EQ(MetaInfoAEcrire(mp.get())->GetNom(), "MP");
  // The lookup ignores case: "mp" finds the alias "MP".
  Ref<IMetaInfo> alias = TSingletonMetaInfo::MetaInfoDeNom("mp");
  ASSERT_TRUE(alias);
  EXPECT_EQ(Interroger<IMetaInfoGuid>(alias.get())->GetGuid(), TGUID::Lire("{D3580BD0-AD6B-4EFC-9406-D80C72135C16}"));
  // On reading the way is reversed: the alias is resolved to the class it stands for, so both
  // names create the same command.
  EXPECT_EQ(Interroger<IMetaInfoClasse>(MetaInfoLue(alias.get()).get())->GetClasse(),
            TCommandeModificationParametreBase::ClasseStatique());
  // The client component takes both from the server, under either name.
  EXPECT_EQ(ClasseOrdreServeurPermise("MA"), TCommandeModificationArticle::ClasseStatique());
  EXPECT_EQ(ClasseOrdreServeurPermise("TCommandeModificationParametreBase"),
            TCommandeModificationParametreBase::ClasseStatique());
  // A stream naming the alias reads as the class.
  auto relue = Lire(Python(R"({"classe": "MA", "donnee": "PAYS", "genre": 2, "ident": 9})"));
  auto* r = dynamic_cast<TCommandeModificationArticle*>(relue.get());
  ASSERT_NE(r, nullptr);
  // The JSON gives no record, as a deletion needs none; the other fields must still be read in
  // their places.
  EXPECT_EQ(r->Ident(), 9u);
}

TEST(CommandesModification, DamagedCommandsAreRefusedOnReading) {
  // The parameter's kind, "SINGLE", is the fault: the rest of the command is well formed, but the
  // reader does not accept a parameter of that kind.
  const std::string sans = R"({"classe": "MP", "donnee": "PARAMBASE", "ensemble": "Temps", "index": 0, "parametres": [["X", "SINGLE", 1.5]]})";
  EXPECT_THROW(Lire(Python(sans)), EFluxEndommage);
  std::string ma = Python(R"({"classe": "MA", "donnee": "PAYS", "genre": 1, "ident": 9, "enregistrement": "0102030405"})");
  // One byte less at the end, in the last field. The reader must throw rather than return a
  // command with a shortened record.
  EXPECT_THROW(Lire(ma.substr(0, ma.size() - 1)), EFluxEndommage);
}

// ---------------------------------------------------------------- applying

class TApplicationTransEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationTransEssai, TApplicationNetlib)

 protected:
  // The application becomes the owner of the base and frees it, so the tests only borrow it.
  TNetBase* CreerNetBase(int32_t index) override { return BaseTransOuverte(index).release(); }
};

class CommandesRecues : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class must be chosen before the application is first asked for, because that request
    // creates it; the cast on the next line checks that the choice was followed.
    ASSERT_TRUE(DefinirClasseApplication(TApplicationTransEssai::ClasseStatique()));
    ASSERT_NE(dynamic_cast<TApplicationTransEssai*>(GetApplicationQuorv()), nullptr);
    base = dynamic_cast<TBaseTransEssai*>(GetNetBaseApplication(0));
    ASSERT_NE(base, nullptr);
  }
  void TearDown() override {
    // The instance goes first, and its bases with it; then the default class is put back, so that
    // a later test does not create this application.
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }
  // Received as the data client does.
  std::string Recevoir(TCommandeModification* c) {
    // Null means success and becomes an empty text. The message is copied out before the Ref lets
    // the result go.
    Ref<IResultat> r = c->Executer();
    return r ? r->GetMessage() : std::string();
  }

  // Borrowed from the application; no longer valid once TearDown has run.
  TBaseTransEssai* base = nullptr;
};

TEST_F(CommandesRecues, ArticleCommandsAreCheckedBeforeAnythingChanges) {
  auto creation = MA("PAYS", 0, 0, PaysStocke(7, 70, "Chili"));
  EXPECT_EQ(Recevoir(creation.get()), "");
  // An ASSERT, because the cases below read article 1 and need it to exist.
  ASSERT_EQ(base->pays->NombreArticles(), 1u);
  // A stored record is 29 bytes long here. 28 and 30 are refused, as are an empty record for a
  // creation and the unknown genre 3, even with the right length. Only the last case is complete.
  struct Cas {
    int32_t genre;
    size_t taille;
    bool applique;
  } cas[] = {{1, 28, false}, {1, 30, false}, {0, 0, false}, {3, 29, false}, {1, 29, true}};
  for (const Cas& c : cas) {
    std::vector<uint8_t> e = PaysStocke(7, 71, "Chili");
    // Cuts the record or pads it with zeros, so that the length alone makes it wrong.
    e.resize(c.taille);
    auto m = MA("PAYS", c.genre, 7, e);
    std::string message = Recevoir(m.get());
    EXPECT_EQ(message.empty(), c.applique) << c.genre << " " << c.taille << " " << message;
    EXPECT_EQ(base->pays->NombreArticles(), 1u);
    // Each refused command must leave the code at 70. The accepted case has to come last, as it
    // changes the code to 71 for good.
    EXPECT_EQ(CodeDe(base->pays, 1), c.applique ? 71u : 70u) << c.genre << " " << c.taille;
  }
  // A deletion takes any record, ignored.
  auto suppression = MA("PAYS", 2, 7, {1, 2, 3, 4, 5});
  EXPECT_EQ(Recevoir(suppression.get()), "");
  EXPECT_EQ(base->pays->NombreArticles(), 0u);
  auto perdue = MA("INCONNUE", 0, 0, PaysStocke(8, 80, ""));
  // An unknown data object is an error that names the step, not a silent loss.
  EXPECT_EQ(Recevoir(perdue.get()), "TCommandeModificationArticle.Traiter : FNetDonnee non trouvée");
}

TEST_F(CommandesRecues, CommandsReceivedInsideATransactionApplyAfterIt) {
  base->pays->transactionApresCommande = true;
  TNetTransaction* t = base->DebuterTransaction();
  // An open transaction makes the base unavailable, and received commands are set aside for as
  // long as it lasts.
  EXPECT_FALSE(base->GetDisponible());
  CreerPays(base->pays, 1);
  auto ma = MA("PAYS", 0, 0, PaysStocke(50, 500, "Serveur"));
  auto mp = NouvelleCommande<TCommandeModificationParametreBase>();
  mp->SetNomDonnee(TNetParametresBase::kNom);
  mp->SetNomParametres("Temps");
  mp->AjouterParametre(TParametresBase::CreerParametreInteger(90, "Duree"));
  // A command set aside already reports success; the caller is not told that it has yet to be
  // applied.
  EXPECT_EQ(Recevoir(ma.get()), "");
  EXPECT_EQ(Recevoir(mp.get()), "");
  EXPECT_EQ(base->NombreCommandesRetenues(), 2);
  // The one article is the local one from CreerPays; the server's is still waiting.
  EXPECT_EQ(base->pays->NombreArticles(), 1u);
  EXPECT_EQ(base->temps->Duree(), 0);
  TNetTransaction* n = base->DebuterTransaction();
  n->Valider();
  // Ending the inner transaction frees nothing: the commands wait for the outermost one.
  EXPECT_EQ(base->NombreCommandesRetenues(), 2);
  // The rollback comes first and the waiting commands follow. In the other order the server's
  // article 50 would be undone together with the local one.
  t->Annuler();
  // The rollback undid the local change only.
  EXPECT_TRUE(base->GetDisponible());
  EXPECT_EQ(base->NombreCommandesRetenues(), 0);
  ASSERT_EQ(base->pays->NombreArticles(), 1u);
  uint32_t article = 0;
  // Found by IDENT 50, which comes from the record, as the command itself carried 0.
  ASSERT_TRUE(base->pays->ChercherArticleIdent(50, article));
  EXPECT_EQ(CodeDe(base->pays, article), 500u);
  EXPECT_EQ(base->temps->Duree(), 90);
}

TEST_F(CommandesRecues, ParameterCommandsGoToTheirSet) {
  // The set's name must match exactly: "temps" and "Autre" reach nothing. With index 9 the set
  // does receive the command but leaves its label alone, so receiving and applying are counted
  // apart.
  struct Cas {
    const char* ensemble;
    int32_t index;
    int recues;
    const char* libelle;
  } cas[] = {{"Temps", 1, 1, "reçu"}, {"temps", 1, 0, ""}, {"Autre", 1, 0, ""}, {"Temps", 9, 1, ""}};
  for (const Cas& c : cas) {
    // Clears the label and the counter, otherwise the "reçu" of the first case would still be
    // there in the next ones.
    base->temps->InitialiserValeurs();
    base->temps->modificationsRecues = 0;
    auto mp = NouvelleCommande<TCommandeModificationParametreBase>();
    mp->SetNomDonnee(TNetParametresBase::kNom);
    mp->SetNomParametres(c.ensemble);
    mp->SetIndexParametre(c.index);
    mp->AjouterParametre(TParametresBase::CreerParametreString("reçu", "Libelle"));
    // A command for an unknown set is dropped without an error, unlike one for an unknown data
    // object.
    EXPECT_EQ(Recevoir(mp.get()), "");
    EXPECT_EQ(base->temps->modificationsRecues, c.recues) << c.ensemble;
    EXPECT_EQ(base->temps->Libelle(), c.libelle) << c.ensemble;
  }
  // An article command for "PARAMBASE" changes nothing.
  auto ma = MA(TNetParametresBase::kNom, 0, 0, {});
  EXPECT_EQ(Recevoir(ma.get()), "");
}

// A received logo: the object parameter holding a serialisable stream is
// read from the wire and reaches the establishment-header set; an object
// parameter holding another class is refused on reading.
TEST_F(CommandesRecues, ALogoReceivedReachesTheEstablishmentSet) {
  auto* etab = Nouveau<TParametresEtablissementEntete>(base);
  etab->InitialiserValeurs();
  // The dictionary takes the set over; etab remains a borrowed pointer, valid as long as the set
  // stays in the dictionary.
  base->Parametres()->Ajouter(TParametresEtablissementEntete::kNom, std::unique_ptr<TObject>(etab));
  TBitmap image;
  image.SetTaille(3, 2, {10, 20, 30});
  const std::vector<uint8_t> bmp = image.EnregistrerEnOctets();
  // Returns the bytes of a command whose only parameter holds the given object. The object is used
  // up: the parameter is told to free its value and goes with the command.
  auto logo = [&](TObject* valeur) {
    auto mp = NouvelleCommande<TCommandeModificationParametreBase>();
    mp->SetNomDonnee(TNetParametresBase::kNom);
    mp->SetNomParametres(TParametresEtablissementEntete::kNom);
    mp->SetIndexParametre(0);
    TParametreObject* p = TParametreObject::CreateAvecNom("", false);
    p->SetValeur(valeur);
    p->SetLibererValeur(true);
    mp->AjouterParametre(p);
    return Ecrire(mp.get());
  };
  auto* flux = new TFluxSerialisable;
  flux->WriteBuffer(bmp.data(), static_cast<int32_t>(bmp.size()));
  auto recue = Lire(logo(flux));
  ASSERT_NE(recue, nullptr);
  EXPECT_EQ(Recevoir(recue.get()), "");
  // The images are compared in their encoded form, which covers the size and the pixels at once.
  EXPECT_EQ(etab->BitmapLogo().EnregistrerEnOctets(), bmp);
  // Another class inside the object parameter: refused before anything changes.
  EXPECT_THROW(Lire(logo(MA("PAYS", 2, 1, {}).release())), EFluxEndommage);
  EXPECT_EQ(etab->BitmapLogo().EnregistrerEnOctets(), bmp);
}

int32_t PlusCent(int32_t code) { return code + 100; }

TEST_F(CommandesRecues, RawOrdersAreCheckedThenIgnored) {
  auto ordre = [](uint8_t genre, int32_t table, size_t longueur) {
    // The filler only gives the order its length; the tests expect nothing of the bytes after the
    // table number.
    std::vector<uint8_t> o(longueur, 0xAB);
    if (longueur >= 9) {
      o[0] = genre;
      // The table number starts at offset 1, which is not aligned for an int32_t, so it is copied
      // byte by byte rather than written through a cast pointer.
      std::memcpy(o.data() + 1, &table, 4);
    }
    return o;
  };
  // Lengths from 9 to 2057 bytes pass, that is up to 2048 beyond the shortest order; 8 and 2058
  // are refused. At a length of 20, the table numbers 3 and -1 and the genre 3 are refused. 0
  // stands for accepted and -1 for refused.
  struct Cas {
    uint8_t genre;
    int32_t table;
    size_t longueur;
    int32_t code;
  } cas[] = {{0, 0, 8, -1}, {0, 0, 9, 0}, {1, 1, 2057, 0}, {1, 1, 2058, -1}, {2, 3, 20, -1}, {2, -1, 20, -1}, {3, 0, 20, -1}};
  for (const Cas& c : cas) {
    std::vector<uint8_t> o = ordre(c.genre, c.table, c.longueur);
    EXPECT_EQ(TraiterOrdreModificationRecu(o.data(), o.size()), c.code) << c.longueur << " " << c.table;
  }
  // Even the accepted orders create no article: they are checked and then dropped.
  EXPECT_EQ(base->pays->NombreArticles(), 0u);
  TPostTraitementOrdreModification ancienne = InstallerPostTraitementOrdreModification(&PlusCent);
  std::vector<uint8_t> o = ordre(0, 0, 40);
  // The installed function receives the code of the check and its answer is what the caller gets:
  // 0 for a valid order of 40 bytes, plus 100.
  EXPECT_EQ(AppliquerOrdreModification(o.data(), o.size()), 100);
  // The hook does not belong to the application, so TearDown would not remove it.
  InstallerPostTraitementOrdreModification(ancienne);
}

}  // namespace
}  // namespace tq
