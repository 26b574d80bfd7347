/*
 * Pins down the bytes that orders produce and how orders behave when they are executed, sent or
 * queued. The format tests write an order through a Banc in request or answer mode, compare the
 * bytes with literals or with the lines a Python script gives for them, then read them back into a
 * new order. The sending tests create a ServeurEssai first and look at the sends that its
 * communiquant records. The remaining tests cover damaged streams, failures carried as answers,
 * the notification queue, code generation and the network exceptions.
 */
#include "net/ordres/ordre_reseau.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/resultats/resultat_par_code.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"
#include "net/ordres/codage.h"
#include "net/ordres/commande_composee.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/ordres/notifiant_reseau.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/tests/essais_ordres.h"

namespace tq {
namespace {

TQ_DECLARER_CLASSE(TOrdreEssai);
TQ_DECLARER_CLASSE(TCommandeEssai);
TQ_DECLARER_CLASSE(TOrdreParametres);

// An order that carries another one in a parameter.
class TOrdreEnveloppe : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreEnveloppe, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<TOrdreReseau*>("Interne", 1))
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};
TQ_DECLARER_CLASSE(TOrdreEnveloppe);

template <class T>
using PossedeOrdres = std::unique_ptr<T>;

// A null object is written as this name alone, with nothing after it.
const std::string kNil = Chaine("NIL");
// Parameter 0 without its value: flags, name, reserved integer.
const std::string kEnteteResultat =
    std::string(1, '\0') + Chaine("ResultatTraiter") + std::string(1, '\0') + std::string(4, '\0');

// Gives the class name, the synchronous flag in one byte, then the order's own parameters. A new
// Banc for each call keeps earlier writes out of the result.
std::string Requete(IInterface* o) {
  Banc b;
  b.f->EcrireObjet(o, TFSModeRequete::Format());
  return b.Octets();
}

// Writes the same object in answer mode: the synchronous flag and the request parameters are
// absent, and parameter 0, the result, is there instead.
std::string Reponse(IInterface* o) {
  Banc b;
  b.f->EcrireObjet(o, TFSModeReponse::Format());
  return b.Octets();
}

// Chooses one interface of the order before converting to IInterface, so that the helpers write
// and read it through the same one.
IInterface* I(TOrdreReseau* o) { return static_cast<IOrdreReseauRequete*>(o); }

// Reads an answer part into an order, as the requester does.
void LireReponse(const std::string& octets, TOrdreReseau* ordre) {
  Banc b;
  b.flux->Write(octets.data(), static_cast<int64_t>(octets.size()));
  b.Rembobiner();
  std::string nom;
  // The name is consumed by hand because LireObjet fills an existing order and expects the stream
  // to stand just after it. The position check at the end catches bytes left unread. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  b.f->LireChaine(nom);
  ASSERT_EQ(nom, ordre->GetMetaInfo()->GetNom());
  TFSModeReponse::Format()->LireObjet(I(ordre), b.f);
  EXPECT_EQ(b.flux->Position(), b.flux->Size());
}

TEST(Ordres, PartiesRequeteEtReponseSansParametrePropre) {
  PossedeOrdres<TOrdreEssai> o(Nouveau<TOrdreEssai>(nullptr));
  EXPECT_EQ(Hex(Requete(I(o.get()))), Hex(Chaine("TORDREESSAI") + std::string(1, '\0')));
  EXPECT_EQ(Hex(Reponse(I(o.get()))), Hex(Chaine("TORDREESSAI") + kEnteteResultat + kNil));

  // The value that the execution will return. Running the order locally stores it as the result
  // and turns the flag byte of the request from 0 to 1.
  o->aRendre = Ref<IResultat>(TErreur::Create("échec"));
  EXPECT_TRUE(o->Traiter(TComportementLocal::ClasseStatique(), 0));
  EXPECT_EQ(Hex(Requete(I(o.get()))), Hex(Chaine("TORDREESSAI") + std::string(1, '\1')));
  const std::string reponse = Reponse(I(o.get()));
  // The accented letter leaves as the single byte \xe9 and must come back equal to the literal
  // above.
  EXPECT_EQ(LignesPython("flux_objets.py", "--reponse --ordre TORDREESSAI=OBJECT", reponse),
            std::vector<std::string>{
                "TORDREESSAI(parametres=[TPARAMETREOBJECT(temporaire=0, nom='ResultatTraiter', liberer=0, "
                "reserve=0, valeur=TERREUR(temporaire=1, parametres=[TPARAMETRESTRING(temporaire=0, "
                "nom='LeMessage', liberer=0, reserve=0, valeur='\\xe9chec')], resultats=[]))])"});

  PossedeOrdres<TOrdreEssai> requerant(Nouveau<TOrdreEssai>(nullptr));
  LireReponse(reponse, requerant.get());
  // The sender is destroyed before the result is examined, so the requester's result must stand on
  // its own.
  o.reset();
  ASSERT_TRUE(requerant->ResultatTraiter());
  EXPECT_EQ(requerant->ResultatTraiter()->GetMessage(), "échec");
}

TEST(Ordres, ParametresPropresAllerRetour) {
  PossedeOrdres<TOrdreParametres> o(Nouveau<TOrdreParametres>(nullptr));
  // Index 0 is the result, so an order's own parameters start at 1: here the text is 1 and the
  // number is 2.
  o->SetChaine(1, "Salle é");
  o->SetInteger(2, -7);
  // Run before writing so that the request carries synchrone=1, which the order read back must
  // show too.
  o->Traiter(TComportementLocal::ClasseStatique(), 0);
  const std::string requete = Requete(I(o.get()));
  EXPECT_EQ(LignesPython("flux_objets.py", "--requete --ordre TORDREPARAMETRES=OBJECT,STRING,INTEGER", requete),
            std::vector<std::string>{
                "TORDREPARAMETRES(synchrone=1, parametres=[TPARAMETRESTRING(temporaire=0, nom='Texte', "
                "liberer=0, reserve=0, valeur='Salle \\xe9'), TPARAMETREINTEGER(temporaire=0, nom='Nombre', "
                "liberer=0, reserve=0, valeur=-7)])"});

  Banc b;
  b.flux->Write(requete.data(), static_cast<int64_t>(requete.size()));
  b.Rembobiner();
  PossedeOrdres<TOrdreReseau> lu(LireOrdreReseau(b.f, TFSModeRequete::Format()));
  // The reader gets no type from the caller: the concrete class must follow from the name in the
  // stream.
  auto* p = dynamic_cast<TOrdreParametres*>(lu.get());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Synchrone());
  EXPECT_EQ(p->GetChaine(1), "Salle é");
  EXPECT_EQ(p->GetInteger(2), -7);
  // Read from the peer: addressed to the default interlocutor.
  EXPECT_EQ(p->Interlocuteur(), TGestionnaireInterlocuteurs::InterlocuteurParDefaut());
}

TEST(Ordres, OrdreImbriqueDansLeMemeMode) {
  PossedeOrdres<TOrdreEnveloppe> o(Nouveau<TOrdreEnveloppe>(nullptr));
  auto* interne = Nouveau<TOrdreParametres>(nullptr);
  interne->SetInteger(2, 5);
  interne->SetTemporaire(false);
  // The envelope's parameter becomes responsible for freeing the inner order, and nothing else in
  // the test deletes it. The setting is visible in the stream as liberer=1.
  o->Parametre(1)->SetLibererValeur(true);
  o->SetObjet(1, interne);
  const std::string kinds = "--ordre TORDREENVELOPPE=OBJECT,OBJECT --ordre TORDREPARAMETRES=OBJECT,STRING,INTEGER";
  // The inner text was never set and is still written, as an empty string. Neither order was run,
  // so both show synchrone=0.
  EXPECT_EQ(LignesPython("flux_objets.py", "--requete " + kinds, Requete(I(o.get()))),
            std::vector<std::string>{
                "TORDREENVELOPPE(synchrone=0, parametres=[TPARAMETREOBJECT(temporaire=0, nom='Interne', "
                "liberer=1, reserve=0, valeur=TORDREPARAMETRES(synchrone=0, parametres=["
                "TPARAMETRESTRING(temporaire=0, nom='Texte', liberer=0, reserve=0, valeur=''), "
                "TPARAMETREINTEGER(temporaire=0, nom='Nombre', liberer=0, reserve=0, valeur=5)]))])"});
  // The answer part leaves the request parameters out, nested ones included.
  EXPECT_EQ(Hex(Reponse(I(o.get()))), Hex(Chaine("TORDREENVELOPPE") + kEnteteResultat + kNil));
}

TEST(Ordres, LectureRefuseCeQuiNEstPasUnOrdre) {
  // Covers names of classes that are not orders, an unknown name and the null marker: each must
  // count as a damaged stream, not yield an object.
  for (const char* nom : {"TERREUR", "TPARAMETRESTRING", "INCONNU", "NIL", "TREQUETERESEAU"}) {
    Banc b;
    b.f->EcrireChaine(nom);
    b.f->EcrireBooleen(false);
    b.Rembobiner();
    // The delete frees the object if the reading returns one instead of throwing.
    EXPECT_THROW(delete LireOrdreReseau(b.f, TFSModeRequete::Format()), EFluxEndommage) << nom;
  }
  Banc vide;
  // With nothing at all to read, the error is a reading error, distinct from the damage reported
  // for a bad name.
  EXPECT_THROW(delete LireOrdreReseau(vide.f, TFSModeRequete::Format()), EReadError);
}

TEST(Ordres, SynchroneSelonLeComportement) {
  ServeurEssai s;
  PossedeOrdres<TCommandeEssai> c(Nouveau<TCommandeEssai>(nullptr));
  EXPECT_FALSE(c->AttendReponse());
  c->Traiter(TComportementSynchrone::ClasseStatique(), 0);
  EXPECT_TRUE(c->Synchrone());
  c->Traiter(TComportementAsynchrone::ClasseStatique(), 0);
  EXPECT_FALSE(c->Synchrone());
  // Unlike the command above, this order stays Synchrone() after an asynchronous run, yet its
  // send, the third recorded, is marked as not synchronous. The order's flag and the way it is
  // sent are separate.
  PossedeOrdres<TOrdreEssai> o(Nouveau<TOrdreEssai>(nullptr));
  EXPECT_FALSE(o->Traiter(TComportementAsynchrone::ClasseStatique(), 0));
  EXPECT_TRUE(o->Synchrone());
  ASSERT_EQ(s.communiquant.envois.size(), 3u);
  EXPECT_FALSE(s.communiquant.envois[2].Synchrone);
}

// The answer made from an exception, read back by the requester.
PossedeOrdres<TOrdreDeclencherException> AllerRetour(const std::exception& e, std::string* octets = nullptr) {
  PossedeOrdres<TOrdreDeclencherException> o(TOrdreDeclencherException::Create(e, nullptr));
  const std::string reponse = Reponse(I(o.get()));
  if (octets) *octets = reponse;
  // Destroyed before the reading, so whatever lu carries can only come from the bytes.
  o.reset();
  PossedeOrdres<TOrdreDeclencherException> lu(Nouveau<TOrdreDeclencherException>(nullptr));
  LireReponse(reponse, lu.get());
  return lu;
}

TEST(Ordres, ExceptionNonSerialisable) {
  std::string octets;
  PossedeOrdres<TOrdreDeclencherException> lu;
  try {
    throw ERangeError("hors limites");
  } catch (const std::exception& e) {
    // The exception lives only until the handler ends, so the round trip is done inside it. The
    // order returned was rebuilt from bytes and can be used afterwards.
    lu = AllerRetour(e, &octets);
  }
  EXPECT_EQ(LignesPython("flux_objets.py", "--reponse", octets),
            std::vector<std::string>{
                "TORDREDECLENCHEREXCEPTION(parametres=[TPARAMETREOBJECT(temporaire=0, nom='ResultatTraiter', "
                "liberer=0, reserve=0, valeur=NIL), TPARAMETREOBJECT(temporaire=0, nom='ErreurPourException', "
                "liberer=0, reserve=0, valeur=TERREUR(temporaire=1, parametres=[TPARAMETRESTRING(temporaire=0, "
                "nom='LeMessage', liberer=0, reserve=0, valeur='ERangeError : hors limites')], resultats=[])), "
                "TPARAMETREOBJECT(temporaire=0, nom='ExceptionSerialisable', liberer=0, reserve=0, valeur=NIL)])"});
  // With no serialisable exception in the answer, the result is the error built from the class
  // name and the message.
  Ref<IResultat> r = lu->GetResultat();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(r->GetMessage(), "ERangeError : hors limites");
  try {
    lu->Traiter(TComportementLocal::ClasseStatique(), 0);
    // Reached only if Traiter returns normally, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "the carried failure is raised";
  } catch (const EResultat& x) {
    EXPECT_EQ(x.Message(), "ERangeError : hors limites");
  }
  // Received as the answer of an order sent without waiting: raised too.
  EXPECT_THROW(lu->TraiterReponse(), EResultat);
  // The name comes without its std:: qualifier.
  EXPECT_EQ(NomClasseException(std::runtime_error("x")), "runtime_error");
}

TEST(Ordres, ExceptionSerialisablePorteSonResultat) {
  PossedeOrdres<TOrdreDeclencherException> lu;
  try {
    throw EExceptionFichierManquant(Ref<IResultat>(TErreur::Create("fichier absent")));
  } catch (const std::exception& e) {
    PossedeOrdres<TOrdreDeclencherException> ici(TOrdreDeclencherException::Create(e, nullptr));
    // Before the trip the order only borrows the caught exception, at the same address, so it must
    // not outlive the handler. The order read back has an exception of its own.
    EXPECT_TRUE(ici->ExceptionEmpruntee());
    EXPECT_EQ(ici->ExceptionSerialisable(), dynamic_cast<const EExceptionSerialisable*>(&e));
    lu = AllerRetour(e);
  }
  ASSERT_NE(lu->ExceptionSerialisable(), nullptr);
  EXPECT_EQ(lu->ExceptionSerialisable()->ClassName(), "EExceptionFichierManquant");
  // The two texts differ: the error made for the exception is prefixed with the class name, while
  // GetResultat gives the message of the result the exception carried, inside a wrapper.
  EXPECT_EQ(lu->ErreurPourException()->GetMessage(), "EExceptionFichierManquant : fichier absent");
  Ref<IResultat> r = lu->GetResultat();
  EXPECT_EQ(dynamic_cast<TObject*>(r.get())->ClassType(), TWrapperResultat::ClasseStatique());
  EXPECT_EQ(r->GetMessage(), "fichier absent");

  // Results by code: the coded result itself; one that is no error never
  // passes for success.
  for (uint32_t module : {3u, 0u}) {
    try {
      throw TExceptionResultatParCode(Ref<IResultat>(TResultatParCode::Create(module, 12, 0)));
    } catch (const std::exception& e) {
      lu = AllerRetour(e);
    }
    r = lu->GetResultat();
    EXPECT_TRUE(r->EstErreur());
    // Module 3 comes back as the coded result, whereas module 0 is replaced by a TErreur. Both
    // answer true to EstErreur.
    EXPECT_EQ(dynamic_cast<TObject*>(r.get())->ClassType(),
              module ? TResultatParCode::ClasseStatique() : TErreur::ClasseStatique());
  }
}

TEST(Ordres, CommandeComposee) {
  PossedeOrdres<TCommandeReseauComposee> vide(Nouveau<TCommandeReseauComposee>(false, nullptr));
  const std::string octetsVide = Requete(I(vide.get()));
  // The five zero bytes are the synchronous flag (1) and the number of orders (4). In answer mode
  // only the name remains.
  EXPECT_EQ(Hex(octetsVide), Hex(Chaine("TCOMMANDERESEAUCOMPOSEE") + std::string(5, '\0')));
  EXPECT_EQ(Hex(Reponse(I(vide.get()))), Hex(Chaine("TCOMMANDERESEAUCOMPOSEE")));

  PossedeOrdres<TNotificationsReseau> c(Nouveau<TNotificationsReseau>(nullptr));
  // The raw pointer stays usable after Ajouter because the batch keeps the order alive. It serves
  // to check that the temporary mark is cleared and that the order ran once.
  auto* a = Nouveau<TOrdreEssai>(nullptr);
  c->Ajouter(a);
  c->Ajouter(Nouveau<TCommandeEssai>(nullptr));
  EXPECT_FALSE(a->GetTemporaire());
  EXPECT_FALSE(c->Traiter(TComportementLocal::ClasseStatique(), 0));
  EXPECT_EQ(a->executions, 1);
  const std::string octets = Requete(I(c.get()));
  // Each contained order keeps its own flag: the batch is written with synchrone=0 while
  // TORDREESSAI inside it has 1.
  EXPECT_EQ(LignesPython("flux_objets.py", "--requete --ordre TORDREESSAI=OBJECT --ordre TCOMMANDEESSAI=OBJECT",
                         octets),
            std::vector<std::string>{
                "TNOTIFICATIONSRESEAU(synchrone=0, ordres=[TORDREESSAI(synchrone=1, parametres=[]), "
                "TCOMMANDEESSAI(synchrone=0, parametres=[])])"});
  for (const std::string& s : {octetsVide, octets}) {
    Banc b;
    b.flux->Write(s.data(), static_cast<int64_t>(s.size()));
    b.Rembobiner();
    PossedeOrdres<TOrdreReseau> lu(LireOrdreReseau(b.f, TFSModeRequete::Format()));
    auto* composee = dynamic_cast<TCommandeReseauComposee*>(lu.get());
    ASSERT_NE(composee, nullptr);
    EXPECT_EQ(composee->Ordres().size(), s == octets ? 2u : 0u);
  }
}

TEST(Ordres, CommandeComposeeEndommagee) {
  // Writes a composed command by hand with the announced number of orders, optionally followed by
  // one object that is an error and not an order.
  auto lire = [](int32_t nombre, bool avecObjet) {
    Banc b;
    b.f->EcrireChaine("TCOMMANDERESEAUCOMPOSEE");
    b.f->EcrireBooleen(false);
    b.f->EcrireInteger(nombre);
    if (avecObjet) {
      PossedeOrdres<TErreur> e(Nouveau<TErreur>(false, nullptr, false));
      b.f->EcrireObjet(static_cast<IResultat*>(e.get()), TFSModeRequete::Format());
    }
    b.Rembobiner();
    delete LireOrdreReseau(b.f, TFSModeRequete::Format());
  };
  // A count of 1000 with nothing behind it, like a negative one, must be reported as damage and
  // not as a plain reading error. In the last case the count is right but the object is of the
  // wrong kind.
  EXPECT_THROW(lire(1000, false), EFluxEndommage);
  EXPECT_THROW(lire(-1, false), EFluxEndommage);
  EXPECT_THROW(lire(1, true), EFluxEndommage);
  // Two announced, one present: the formatter's reading error.
  Banc b;
  PossedeOrdres<TCommandeReseauComposee> c(Nouveau<TCommandeReseauComposee>(false, nullptr));
  c->Ajouter(Nouveau<TCommandeEssai>(nullptr));
  b.f->EcrireObjet(I(c.get()), TFSModeRequete::Format());
  std::string s = b.Octets();
  // Skips the name as written and the flag byte, landing on the first byte of the count, which
  // goes from 1 to 2.
  s[Chaine("TCOMMANDERESEAUCOMPOSEE").size() + 1] = 2;
  Banc tronque;
  tronque.flux->Write(s.data(), static_cast<int64_t>(s.size()));
  tronque.Rembobiner();
  EXPECT_ANY_THROW(delete LireOrdreReseau(tronque.f, TFSModeRequete::Format()));
}

TEST(Ordres, FileDeNotifications) {
  ServeurEssai s;
  // Threshold 10, packets of 5. Nine orders send nothing; the tenth triggers one packet of 5 and
  // leaves 5 queued, which FinGroupe then sends.
  TNetNotifiantReseau file(10, 5);
  for (int i = 0; i < 9; ++i) file.AjouterNotification(Nouveau<TCommandeEssai>(nullptr));
  EXPECT_TRUE(s.communiquant.envois.empty());
  file.AjouterNotification(Nouveau<TCommandeEssai>(nullptr));
  ASSERT_EQ(s.communiquant.envois.size(), 1u);
  EXPECT_EQ(s.communiquant.envois[0].Classe, "TNotificationsReseau");
  EXPECT_EQ(s.communiquant.envois[0].Ordres, 5);
  EXPECT_EQ(file.Nombre(), 5);
  file.FinGroupe();
  ASSERT_EQ(s.communiquant.envois.size(), 2u);
  EXPECT_EQ(s.communiquant.envois[1].Ordres, 5);
  EXPECT_EQ(file.Nombre(), 0);

  // Threshold 2, packets of 1: the second order triggers a send, and a packet of one order leaves
  // as that order, without a batch around it.
  TNetNotifiantReseau seul(2, 1);
  seul.AjouterNotification(Nouveau<TCommandeEssai>(nullptr));
  seul.AjouterNotification(Nouveau<TCommandeEssai>(nullptr));
  ASSERT_EQ(s.communiquant.envois.size(), 3u);
  EXPECT_EQ(s.communiquant.envois[2].Classe, "TCommandeEssai");
  EXPECT_EQ(seul.Nombre(), 1);
}

TEST(Ordres, SeuilEtTailleDePaquet) {
  TNetNotifiantReseau f(10, 5);
  // A packet size above the threshold is ignored, not cut down to it: the value stays 5, not 10.
  f.SetTaillePaquet(20);
  EXPECT_EQ(f.TaillePaquet(), 5);
  // Lowering the threshold below the packet size brings the packet size down with it, from 5 to 4.
  f.SetSeuil(4);
  EXPECT_EQ(f.Seuil(), 4);
  EXPECT_EQ(f.TaillePaquet(), 4);
  // The setter ignores a zero threshold, although the constructor below accepts one and raises the
  // negative packet size to 0.
  f.SetSeuil(0);
  EXPECT_EQ(f.Seuil(), 4);
  TNetNotifiantReseau nul(0, -3);
  EXPECT_EQ(nul.Seuil(), 0);
  EXPECT_EQ(nul.TaillePaquet(), 0);
  // Orders still queued are freed with the queue.
  TNetNotifiantReseau garde(100, 50);
  garde.AjouterNotification(Nouveau<TCommandeEssai>(nullptr));
}

TEST(Ordres, GenererCode) {
  // The letters G, I, L and O, in both cases, and the digits 0, 1 and 6 belong to no set. That
  // leaves 22 + 7 + 22 = 51 characters.
  const std::string majuscules = "ABCDEFHJKMNPQRSTUVWXYZ";
  const std::string tout = majuscules + "2345789abcdefhjkmnpqrstuvwxyz";
  // A length of zero or less gives an empty string, whether or not a character set is enabled.
  EXPECT_EQ(TCustomCodage::GenererCode(0, {}), "");
  EXPECT_EQ(TCustomCodage::GenererCode(-2, {true, true, true}), "");
  // 30 characters from 22 letters: repetition cannot be avoided.
  const std::string long_ = TCustomCodage::GenererCode(30, {true, false, false});
  ASSERT_EQ(long_.size(), 30u);
  EXPECT_EQ(long_.find_first_not_of(majuscules), std::string::npos);
  std::set<char> vus;
  // With even draws, a given character is in a password of 6 with a chance of 6 in 51, so the
  // chance that 200 passwords all miss it is around one in 10^11. The final check on the whole
  // alphabet can therefore rely on random draws.
  for (int i = 0; i < 200; ++i) {
    const std::string c = TCustomCodage::GenererMotDePasse(6, {true, true, true});
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c.find_first_not_of(tout), std::string::npos) << c;
    // Six distinct characters: a password repeats none while the alphabet is large enough.
    EXPECT_EQ(std::set<char>(c.begin(), c.end()).size(), 6u) << c;
    vus.insert(c.begin(), c.end());
  }
  // Every character of the alphabet is drawn.
  EXPECT_EQ(vus.size(), tout.size());
}

TEST(Ordres, ExceptionsReseau) {
  EExceptionAbandonLecture a(6, Ref<IResultat>(TErreur::Create("abandon")));
  EXPECT_EQ(a.Code(), 6);
  EXPECT_EQ(a.Message(), "abandon");
  EExceptionArretServeurNecessaire arret("arrêt");
  EXPECT_TRUE(EstArretServeurNecessaire(arret));
  EXPECT_FALSE(EstArretServeurNecessaire(a));
  // The reference keeps the whole temporary alive until the end of the test, so the cast below
  // sees the real derived type and checks the inheritance between the two write exceptions.
  const EExceptionNet& n = EExceptionEcritureFichierPhysique("x");
  EXPECT_NE(dynamic_cast<const EExceptionEcritureFichier*>(&n), nullptr);
  // Exception classes can also be found by their name in capitals.
  EXPECT_TRUE(TSingletonMetaInfo::MetaInfoDeNom("EEXCEPTIONARRETSERVEURNECESSAIRE"));
}

}  // namespace
}  // namespace tq
