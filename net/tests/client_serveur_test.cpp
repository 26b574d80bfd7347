/*
 * Tests the client side of the network orders, user requests and streams against a real peer over
 * TCP. The peer is this same program started again as a child: DISABLED_EnfantServeur runs a
 * TPairClientServeur, prints its port and serves until it is stopped. Orders go through Recevoir,
 * which misbehaves in a chosen way for certain class names and serves the others normally. The
 * fixture ClientServeur starts the child, reads its port and connects; FluxClientServeur adds
 * stream requests, for which the peer is first told how to serve the next one. Everything runs on
 * the main loop, so waits pump events and carry a timer that ends them.
 */
#include "net/client_serveur/client_serveur.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/dialogue/message.h"
#include "base/tests/reference_python.h"
#include "net/client_serveur/flux_debordement.h"
#include "net/client_serveur/routine_ordres.h"
#include "net/client_serveur/transfert_stream.h"
#include "platform/compression/compression.h"
#include "net/commun/octets.h"
#include "net/cryptage/cryptage.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "net/protocole/codes_messages.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "base/tests/banc_formatter.h"
#include "net/tests/processus_essai.h"
#include "net/transport/serveur_tcp.h"
#include "platform/boucle/boucle.h"

namespace tq {

// Doubles its number where it runs; a negative number fails.
class TOrdreDoubler : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreDoubler, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<int32_t>("Nombre", 1), Publier<std::string>("Charge", 2))
  using TOrdreReseau::TOrdreReseau;
  // Only properties up to index 1 travel back, so the answer holds Nombre but not Charge, however
  // large the request was.
  bool EstParametreReponse(int32_t index, TClasseFormat& format) override { return index <= 1; }
  Ref<IResultat> Executer() override {
    // Thrown before Nombre is changed, so the caller sees the failure as its result and still
    // finds the number it sent.
    if (GetInteger(1) < 0) throw Exception("nombre négatif");
    SetInteger(1, GetInteger(1) * 2);
    return {};
  }
  // The answers of orders sent without waiting, in their order of arrival.
  static std::vector<int32_t>& Reponses() {
    // Shared by the whole process, so the fixture clears it before each test.
    static std::vector<int32_t> r;
    return r;
  }
  void TraiterReponse() override { Reponses().push_back(GetInteger(1)); }
};

// The peer never answers it.
class TOrdreSilence : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreSilence, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer closes the connection when it receives it.
class TOrdreCoupure : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreCoupure, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer answers it with the answer of another class.
class TOrdreEtranger : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreEtranger, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer answers it with its class name in lower case (and doubles).
class TOrdreCasse : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreCasse, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<int32_t>("Nombre", 1))
  using TOrdreReseau::TOrdreReseau;
  bool EstParametreReponse(int32_t index, TClasseFormat& format) override { return index <= 1; }
  Ref<IResultat> Executer() override {
    SetInteger(1, GetInteger(1) * 2);
    return {};
  }
};

// The peer answers it with an empty request answer (CM_REPONDRE_REQUETE).
class TOrdreRequeteVide : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreRequeteVide, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer answers it after DelaiMs.
class TOrdreLent : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreLent, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<int32_t>("DelaiMs", 1))
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer sends the client an order of an unknown class awaiting an answer,
// the same without awaiting one, then a known one, and answers this order
// with the class names of the client's answers, as they came.
class TOrdreSonde : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreSonde, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<std::string>("Texte", 1))
  using TOrdreReseau::TOrdreReseau;
  // Lets Texte travel back, since the peer puts its findings there.
  bool EstParametreReponse(int32_t index, TClasseFormat& format) override { return index <= 1; }
  Ref<IResultat> Executer() override { return {}; }
};

namespace {

// The peer runs the same executable, so these declarations make the classes known on both sides.
// TOrdreInconnu, which the peer sends in the probe, has none and so plays the unknown class.
TQ_DECLARER_CLASSE(TOrdreDoubler);
TQ_DECLARER_CLASSE(TOrdreSilence);
TQ_DECLARER_CLASSE(TOrdreCoupure);
TQ_DECLARER_CLASSE(TOrdreLent);
TQ_DECLARER_CLASSE(TOrdreEtranger);
TQ_DECLARER_CLASSE(TOrdreSonde);
TQ_DECLARER_CLASSE(TOrdreCasse);
TQ_DECLARER_CLASSE(TOrdreRequeteVide);

// The peer sends back the 16 bytes it deciphered from an identification.
constexpr uint32_t CM_ESSAI_POSITIONS = 0x7FFF0101;

// Tells the peer how to serve the next stream: mode (1), 3 bytes, size (4).
constexpr uint32_t CM_ESSAI_FLUX = 0x7FFF0102;
// The mode stays in force on the peer until the next CM_ESSAI_FLUX message, so several streams can
// be served the same way.
enum : uint8_t {
  FLUX_Clair = 0,         // size plain bytes
  FLUX_Compresse = 1,     // a stream of exactly size compressed bytes
  FLUX_Annonce = 2,       // only the announcement of size
  FLUX_BlocTropGrand = 3, // a block of count 5000
  FLUX_BlocOrphelin = 4,  // a block before any announcement, then as FLUX_Clair
  FLUX_Refus = 5,         // CM_STREAM_REFUSE
};

// Deterministic bytes that do not compress.
std::string Pseudo(size_t n) {
  // The seed is fixed, so client and peer produce the same bytes and a test can compare with
  // Pseudo(n) without sending a reference. The shift keeps bits 23 to 30, since the low bits of
  // such a generator repeat after short periods.
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  return s;
}

// The plain length whose zlib stream is exactly n bytes (0 for n = 0).
size_t LongueurPourCompresse(size_t n) {
  // An empty zlib stream does not exist, so 0 is answered without a search. For the other sizes
  // the format adds a few bytes to data that does not compress, so the wanted length lies just
  // below n and the search goes down from there. It compresses again at each step and gives 0 if
  // no length fits.
  if (n == 0) return 0;
  std::vector<uint8_t> z;
  for (size_t l = n; l > 0; --l) {
    const std::string p = Pseudo(l);
    Deflater(p.data(), p.size(), z);
    if (z.size() == n) return l;
  }
  return 0;
}

// Write takes a 32-bit signed length, so the text goes out in slices of at most 64 KiB; 20 MiB
// makes 320 of them.
void Ecrire(TStream& flux, const std::string& s) {
  for (size_t i = 0; i < s.size(); i += 1 << 16)
    flux.Write(s.data() + i, static_cast<int32_t>(std::min<size_t>(1 << 16, s.size() - i)));
}

// Builds a request by hand, the class name followed by one byte that says whether an answer is
// awaited. It serves for a class that has no object to serialize.
std::vector<uint8_t> RequeteBrute(const std::string& nom, bool synchrone) {
  std::string s = Chaine(nom) + std::string(1, synchrone ? '\1' : '\0');
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The peer: the accepting side serving orders with the one routine, plus the
// behaviours the tests ask by class name.
class TPairClientServeur {
 public:
  // Sets up the whole behaviour of the peer through handlers on its TCP server. Port 0 lets the
  // system choose a free port, which Port() gives once the server is active.
  TPairClientServeur() {
    serveur_.AdresseLocale = "127.0.0.1";
    serveur_.PortLocal = "0";
    serveur_.ExecuterOrdreReseau = [this](TCommunicationTcp&, const TypeInfosEchange& a, const TypeNomOrdreReseau& nom,
                                          int32_t autorisations, const uint8_t* d, uint32_t n) {
      // The bytes are copied because some orders are answered from a timer, long after this
      // handler has returned.
      Recevoir(static_cast<int32_t>(a.Ident), nom.Texte(), autorisations, std::vector<uint8_t>(d, d + n));
    };
    // User-base requests: creating a user answers 77 after 300 ms; deleting
    // answers no; the base state answers yes.
    serveur_.EnregistrerMessage(
        CM_CREER_UTILISATEUR, "CM_CREER_UTILISATEUR",
        [this](auto&, auto& a, uint32_t, const uint8_t*, uint32_t) {
          // The identifier is copied out, because the answer leaves 300 ms later, when the
          // reference a can no longer be used.
          const int32_t ident = static_cast<int32_t>(a.Ident);
          // The timer is owned by its own handler, which keeps it alive until it fires. The
          // handler then drops its reference, and the empty function posted to the loop holds the
          // last one, so the timer is destroyed after its event has ended.
          auto t = std::make_shared<TKrwTimer>();
          t->SetInterval(300);
          t->SetOnTimer([this, t, ident](TObject*) mutable {
            t->SetEnabled(false);
            serveur_.RepondreOrdreUtil(ident, true, 77);
            TBoucle::Principale().Poster([t] {});
            t.reset();
          });
          return true;
        },
        36, 36);
    serveur_.EnregistrerMessage(
        CM_SUPPRIMER_UTILISATEUR, "CM_SUPPRIMER_UTILISATEUR",
        [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) {
          // Sends the number from the request back along with the refusal.
          serveur_.RepondreOrdreUtil(static_cast<int32_t>(a.Ident), false, LireCardinalLE(d));
          return true;
        },
        4, 4);
    serveur_.EnregistrerMessage(
        CM_SIGNALER_ETAT_BASE, "CM_SIGNALER_ETAT_BASE",
        [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) {
          serveur_.RepondreOrdreUtil(static_cast<int32_t>(a.Ident), true, d[0]);
          return true;
        },
        1, 1);
    serveur_.EnregistrerMessage(
        CM_DEMANDER_PROFILS_SRV, "CM_DEMANDER_PROFILS_SRV",
        [this](auto&, auto& a, uint32_t, const uint8_t*, uint32_t) {
          // Ends the list at once, without a single profile: the tests only look at how the wait
          // ends.
          serveur_.EnvoyerOrdre(a, CM_FIN_ENVOI_PROFILS_SRV);
          return true;
        },
        0, 0);
    serveur_.EnregistrerMessage(
        CM_DEMANDER_IDENTIFICATION, "CM_DEMANDER_IDENTIFICATION",
        [this](auto&, auto& a, uint32_t l, const uint8_t* d, uint32_t) {
          TClassCryptageClientServeur c;
          c.Sens = TClassCryptageClientServeur::kSensDecrypter;
          // The test identifies itself with these two names in lower case, so the bytes decipher
          // only if the client's key is made from the capital letters.
          c.TexteCle = TexteCleIdentification("DUPONT", "SECOND");
          c.DefinirEntree(d, l);
          std::vector<uint8_t> clair(c.TailleSortie());
          // Anything that does not decipher to 16 bytes gets no answer, and the test then fails on
          // its own time limit.
          if (clair.size() == 16 && c.Traiter(clair.data()))
            serveur_.EnvoyerOrdre(a, CM_ESSAI_POSITIONS, 1, 16, clair.data());
          return true;
        },
        -1, 0);
    serveur_.EnregistrerMessage(
        CM_ESSAI_FLUX, "CM_ESSAI_FLUX",
        [this](auto&, auto&, uint32_t, const uint8_t* d, uint32_t) {
          modeFlux_ = d[0];
          // The size sits at offset 4, after the mode and three unused bytes.
          tailleFlux_ = LireCardinalLE(d + 4);
          return true;
        },
        8, 8);
    serveur_.EnregistrerMessage(
        CM_DEMANDER_STREAM, "CM_DEMANDER_STREAM",
        [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) {
          ServirFlux(a, d[0]);
          return true;
        },
        1, 1);
    serveur_.EnregistrerMessage(
        CM_DEMANDER_STREAM_SUIVANT, "CM_DEMANDER_STREAM_SUIVANT",
        [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) {
          // The stream was announced normally; only the block sent on request is wrong, with a
          // count of 5000. The remaining modes are served by the regular routine.
          if (modeFlux_ == FLUX_BlocTropGrand) {
            TypeBlocStream bloc{};
            bloc[0] = d[0];
            EcrireCardinalLE(bloc.data() + 4, 5000);
            serveur_.EnvoyerBlocStreamBrut(a, bloc);
          } else {
            ServirBlocStream(serveur_, a, d);
          }
          return true;
        },
        12, 12);
    serveur_.EnregistrerMessage(
        CM_STREAM_BIEN_RECU, "CM_STREAM_BIEN_RECU",
        [this](auto&, auto& a, uint32_t, const uint8_t* d, uint32_t) {
          TerminerEnvoiStream(serveur_, a, d[0]);
          return true;
        },
        1, 1);
    // Only the class names of the client's answers matter here, since the probe checks which
    // orders were answered and in what sequence.
    serveur_.OnReceptionReponseOrdre = [this](const TypeInfosEchange&, const TypeNomOrdreReseau& nom, const uint8_t*,
                                              uint32_t) { ReponseDuClient(nom.Texte()); };
  }
  bool Activer() { return serveur_.Activer(); }
  uint16_t Port() const { return serveur_.Port(); }

 private:
  // Picks the peer's behaviour by the class name received. Each special case returns after its own
  // answer or silence, and any other order reaches ServirOrdreReseau at the end, which executes it
  // and answers.
  void Recevoir(int32_t ident, const std::string& nom, int32_t autorisations, std::vector<uint8_t> d) {
    if (nom == "TOrdreSilence") return;
    if (nom == "TOrdreCoupure") {
      serveur_.Fermer(ident);
      return;
    }
    if (nom == "TOrdreRequeteVide") {
      serveur_.RepondreRequete(serveur_.AdresseReponse(ident), nullptr, 0);
      return;
    }
    if (nom == "TOrdreCasse") {
      Banc b;
      b.flux->Write(d.data(), static_cast<int32_t>(d.size()));
      b.Rembobiner();
      // Runs the order here instead of through the usual routine, so that the bytes of its answer
      // can be altered before they leave.
      std::unique_ptr<TOrdreReseau> o(LireOrdreReseau(b.f, TFSModeRequete::Format()));
      o->ExecuterLocalement();
      Banc e;
      e.f->EcrireObjet(static_cast<IOrdreReseauRequete*>(o.get()), TFSModeReponse::Format());
      std::string octets = e.Octets();
      const size_t i = octets.find("TORDRECASSE");
      if (i == std::string::npos) {  // fails the test at once
        serveur_.RepondreRequete(serveur_.AdresseReponse(ident), nullptr, 0);
        return;
      }
      // Both spellings have 11 characters, so the replacement moves nothing and any length written
      // before the name stays right.
      octets.replace(i, 11, "tOrdreCasse");
      serveur_.RepondreOrdreReseau(serveur_.AdresseReponse(ident), "TOrdreCasse", static_cast<uint32_t>(octets.size()),
                                   octets.data());
      return;
    }
    if (nom == "TOrdreEtranger") {
      // A new doubling order, unrelated to the request, is sent under the identifier of the one
      // that waits.
      std::unique_ptr<TOrdreDoubler> autre(Nouveau<TOrdreDoubler>(nullptr));
      RepondreOrdreReseau(serveur_, autre.get(), ident);
      return;
    }
    if (nom == "TOrdreLent") {
      Banc b;
      b.flux->Write(d.data(), static_cast<int32_t>(d.size()));
      b.Rembobiner();
      // The order is read here only to learn its delay. The timer later serves the original bytes,
      // which the handler keeps in its own copy of d.
      std::unique_ptr<TOrdreReseau> o(LireOrdreReseau(b.f, TFSModeRequete::Format()));
      auto t = std::make_shared<TKrwTimer>();
      t->SetInterval(static_cast<uint32_t>(o->GetInteger(1)));
      t->SetOnTimer([this, t, ident, autorisations, d](TObject*) mutable {
        t->SetEnabled(false);
        ServirOrdreReseau(serveur_, ident, d.data(), static_cast<uint32_t>(d.size()), autorisations);
        TBoucle::Principale().Poster([t] {});  // frees the timer outside its own event
        t.reset();
      });
      return;
    }
    if (nom == "TOrdreSonde") {
      Banc b;
      b.flux->Write(d.data(), static_cast<int32_t>(d.size()));
      b.Rembobiner();
      // The probe is kept aside unanswered; ReponseDuClient answers it once the client's own
      // answers have come.
      sonde_.reset(LireOrdreReseau(b.f, TFSModeRequete::Format()));
      identSonde_ = ident;
      reponses_.clear();
      const TypeInfosEchange a{static_cast<uint32_t>(ident), GIE_Connexion};
      // The first unknown order awaits an answer and the second does not, so exactly one of the
      // two should bring something back.
      for (bool synchrone : {true, false}) {
        const auto r = RequeteBrute("TORDREINCONNU", synchrone);
        serveur_.EnvoyerOrdreReseau(a, "TOrdreInconnu", static_cast<uint32_t>(r.size()), r.data(), 0);
      }
      std::unique_ptr<TOrdreDoubler> connu(Nouveau<TOrdreDoubler>(nullptr));
      connu->SetInteger(1, 5);
      connu->Traiter(TComportementSynchrone::ClasseStatique(), 0);
      Banc e;
      e.f->EcrireObjet(static_cast<IOrdreReseauRequete*>(connu.get()), TFSModeRequete::Format());
      const std::string octets = e.Octets();
      // The known order is sent last: its answer then marks the end of what the client had to say.
      serveur_.EnvoyerOrdreReseau(a, "TOrdreDoubler", static_cast<uint32_t>(octets.size()), octets.data(), 0);
      return;
    }
    ServirOrdreReseau(serveur_, ident, d.data(), static_cast<uint32_t>(d.size()), autorisations);
  }

  // Answers a stream request according to the last CM_ESSAI_FLUX message. Regular streams are only
  // prepared and announced here; their blocks leave later, as the client asks for them.
  void ServirFlux(const TypeInfosEchange& a, uint8_t genre) {
    switch (modeFlux_) {
      case FLUX_Refus:
        serveur_.StreamRefuse(a, genre);
        return;
      case FLUX_Annonce:
      case FLUX_BlocTropGrand:
        // Only announces the size, without preparing anything to send. What follows depends on the
        // client: it may refuse the size, or ask for a block and get the oversized one.
        serveur_.StreamPret(a, genre, tailleFlux_);
        return;
      case FLUX_Compresse: {
        const std::string clair = Pseudo(LongueurPourCompresse(tailleFlux_));
        // Compressing nothing still gives some bytes, so an empty stream cannot come from
        // PreparerEnvoiStream. The sending slot is filled by hand with an empty stream before size
        // 0 is announced.
        if (tailleFlux_ == 0) {
          TTransfertStream* slot = serveur_.TransfertEnvoi(static_cast<int32_t>(a.Ident));
          slot->Liberer();
          slot->Flux = std::make_unique<TMemoryStream>();
          slot->Genre = genre;
          serveur_.StreamPret(a, genre, 0);
          return;
        }
        PreparerEnvoiStream(serveur_, a, genre, [&](TStream& f) {
          Ecrire(f, clair);
          return true;
        });
        return;
      }
      case FLUX_BlocOrphelin: {
        // A block of 10 bytes that nothing announced goes out first, then the fall through to the
        // default case serves a complete stream after it.
        TypeBlocStream bloc{};
        bloc[0] = genre;
        EcrireCardinalLE(bloc.data() + 4, 10);
        serveur_.EnvoyerBlocStreamBrut(a, bloc);
        [[fallthrough]];
      }
      default: {
        // Here the size counts plain bytes; what crosses the network is their compressed form.
        const std::string clair = Pseudo(tailleFlux_);
        PreparerEnvoiStream(serveur_, a, genre, [&](TStream& f) {
          Ecrire(f, clair);
          return true;
        });
      }
    }
  }

  // Collects the class names, separated by commas, until the answer of the doubling order arrives.
  // That one closes the list, which is then sent as the probe's own answer. Answers that come
  // while no probe is held are ignored.
  void ReponseDuClient(const std::string& nom) {
    if (!sonde_) return;
    reponses_ += (reponses_.empty() ? "" : ",") + nom;
    if (nom != "TOrdreDoubler") return;
    sonde_->SetChaine(1, reponses_);
    RepondreOrdreReseau(serveur_, sonde_.get(), identSonde_);
    sonde_.reset();
  }

  TCommunicationTcpServeur serveur_;
  // Set only while a probe awaits its answer; identSonde_ is the connection to answer on and has a
  // meaning only during that time.
  std::unique_ptr<TOrdreReseau> sonde_;
  int32_t identSonde_ = 0;
  std::string reponses_;
  uint8_t modeFlux_ = FLUX_Clair;
  uint32_t tailleFlux_ = 0;
};

// A wait indicator that counts what it is asked.
class TProgressionEssai : public TObjetInterfacable, public virtual IProgression {
 public:
  TQ_CLASSE(TProgressionEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IProgression)
  TProgressionEssai(int& affichee, int& masquee) : TObjetInterfacable(nullptr, true), a_(affichee), m_(masquee) {}
  void Afficher() override { ++a_; }
  void Masquer() override { ++m_; }

 private:
  // References to the client's counters, because the indicator itself may be gone by the time a
  // test reads them.
  int& a_;
  int& m_;
};

class TClientEssai : public TWzClientServeur {
 public:
  int Affichee = 0, Masquee = 0;
  // Where the reassembled compressed stream is copied, when set.
  std::string CopieCompresse;

 protected:
  // Optionally copies the compressed bytes to a file before they are inflated, so that another
  // zlib can check them. The copy reads the stream to its end, so it must be set back to 0 or the
  // inflation would find nothing.
  bool DecompresserStream(TStream& compresse, TStream& clair) override {
    if (!CopieCompresse.empty()) {
      std::ofstream f(CopieCompresse, std::ios::binary);
      std::vector<char> t(1 << 16);
      for (int32_t n; (n = compresse.Read(t.data(), static_cast<int32_t>(t.size()))) > 0;) f.write(t.data(), n);
      compresse.SetPosition(0);
    }
    return TWzClientServeur::DecompresserStream(compresse, clair);
  }
  bool AvecProgressionAttente() override { return true; }
  // Hands out a new indicator at each call, but they add to the same two counters, so a test sees
  // the total.
  Ref<IProgression> GetProgressionAttente() override {
    return Ref<IProgression>(Nouveau<TProgressionEssai>(Affichee, Masquee));
  }
};


}  // namespace

// The peer's process (a child the tests start, not a test of its own): prints
// its port, serves until it is stopped.
TEST(PairClientServeurEssai, DISABLED_EnfantServeur) {
  // Running the disabled tests by hand would otherwise start a server that nobody uses. Only the
  // fixture sets this variable.
  if (!std::getenv("TQ_PAIR_CS_ESSAI")) GTEST_SKIP() << "the peer of the client/server tests";
  TPairClientServeur pair;
  ASSERT_TRUE(pair.Activer());
  std::printf("PORT %u\n", pair.Port());
  // The parent waits for this line through a pipe, where output is held back until flushed, and
  // the loop below does not return for a long time.
  std::fflush(stdout);
  TKrwTimer garde;  // never outlives a test that went wrong
  garde.SetInterval(120000);
  garde.SetOnTimer([](TObject*) { TBoucle::Principale().Terminer(); });
  TBoucle::Principale().Executer({});
}

namespace {

class ClientServeur : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts this same executable, limited to the one disabled test that acts as the server.
    ASSERT_TRUE(pair_.Lancer({"/proc/self/exe", "--gtest_filter=PairClientServeurEssai.DISABLED_EnfantServeur",
                              "--gtest_also_run_disabled_tests"},
                             {"TQ_PAIR_CS_ESSAI=1"}));
    // The test framework prints lines of its own before the port, so the others are skipped. If
    // the child ends without giving a port, port_ stays 0 and the next check fails.
    for (std::string ligne; pair_.LireLigne(ligne);)
      if (std::sscanf(ligne.c_str(), "PORT %hu", &port_) == 1) break;
    ASSERT_NE(port_, 0);
    auto tcp = std::make_unique<TCommunicationTcpClient>();
    tcp->AdresseServeur = "127.0.0.1";
    tcp->PortServeur = std::to_string(port_);
    client_.SetCommunicationTcp(std::move(tcp));
    // The process number and the test name make the folder distinct, so tests run in parallel do
    // not share their overflow files.
    dossier_ = ::testing::TempDir() + "client-serveur-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    client_.DossierDebordement = dossier_;
    client_.SurCommunicationPrete = [this](TWzClientServeur&, int32_t) { pret_ = true; };
    serveur_.reset(Nouveau<TInterlocuteurServeur>(&client_, 0));
    Connecter();
    TOrdreDoubler::Reponses().clear();
  }
  void TearDown() override {
    serveur_.reset();
    pair_.Arreter();
    std::filesystem::remove_all(dossier_);
  }

  // Activates TCP and runs the loop until the client reports that it is ready. Also used in the
  // middle of tests, to show that a client whose connection was closed can start again. After 10
  // seconds the timer ends the wait, and the test fails instead of hanging.
  void Connecter() {
    pret_ = false;
    client_.Activer({TModeCommunication::Tcp});
    bool garde = false;
    TKrwTimer t;
    t.SetInterval(10000);
    t.SetOnTimer([&](TObject*) { garde = true; });
    TBoucle::Principale().Attendre([&] { return pret_ || garde; });
    ASSERT_TRUE(pret_);
  }

  template <class T>
  std::unique_ptr<T> Ordre() {
    return std::unique_ptr<T>(Nouveau<T>(serveur_.get()));
  }

  // Sends a doubling order and waits: its result and the number it came back with.
  std::pair<Ref<IResultat>, int32_t> Doubler(int32_t n, const std::string& charge = {}) {
    auto o = Ordre<TOrdreDoubler>();
    o->SetInteger(1, n);
    o->SetChaine(2, charge);
    // With no behaviour given, the call waits for the answer. An empty result means success, and
    // the answer has by then been read back into the order, so the number below is the peer's.
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    return {r, o->GetInteger(1)};
  }

  TProcessusEssai pair_;
  uint16_t port_ = 0;
  TClientEssai client_;
  Possede<TInterlocuteurServeur> serveur_;
  bool pret_ = false;
  std::string dossier_;
};

TEST_F(ClientServeur, MilleOrdresSynchronesDeSuite) {
  for (int32_t i = 0; i < 1000; ++i) {
    auto [r, n] = Doubler(i);
    // The message is evaluated only when the assertion fails, so r is not read while it is empty.
    ASSERT_FALSE(r) << i << " : " << r->GetMessage();
    ASSERT_EQ(n, 2 * i);
  }
  EXPECT_TRUE(client_.OrdresEnAttente().empty());
  EXPECT_EQ(client_.Affichee, 0);  // every answer came within the indicator's delay
}

TEST_F(ClientServeur, EchecDistantDevientLeResultat) {
  auto [r, n] = Doubler(-1);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_NE(r->GetMessage().find("nombre négatif"), std::string::npos) << r->GetMessage();
  // Still the number sent: the order failed before doubling it. The call after it shows that a
  // remote failure leaves the connection usable.
  EXPECT_EQ(n, -1);
  EXPECT_FALSE(Doubler(4).first);
}

TEST_F(ClientServeur, AsynchronesPuisSynchroneDansLOrdre) {
  for (int32_t n : {1, 2}) {
    auto o = Ordre<TOrdreDoubler>();
    o->SetInteger(1, n);
    EXPECT_FALSE(o->Traiter(TComportementAsynchrone::ClasseStatique(), 0));
  }
  // Both answers are still to come, because no loop has run since the orders were sent. The wait
  // of the third order reads them on the way, so 2 and 4 are recorded before its own 6 arrives.
  ASSERT_EQ(client_.OrdresEnAttente().size(), 2u);
  // The class name is kept in capitals, whatever its spelling in the code.
  EXPECT_EQ(client_.OrdresEnAttente()[0].NomClasse, "TORDREDOUBLER");
  auto [r, n] = Doubler(3);
  EXPECT_FALSE(r);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(TOrdreDoubler::Reponses(), (std::vector<int32_t>{2, 4}));
  EXPECT_TRUE(client_.OrdresEnAttente().empty());
}

TEST_F(ClientServeur, DeconnexionPendantLAttentePuisNouvelOrdre) {
  auto o = Ordre<TOrdreDoubler>();
  o->SetInteger(1, 1);
  // Leaves one order pending, so the cut has to clear that list as well as end the wait of the
  // second order.
  o->Traiter(TComportementAsynchrone::ClasseStatique(), 0);
  auto c = Ordre<TOrdreCoupure>();
  Ref<IResultat> r = c->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "TWzClientServeur.EnvoyerOrdreReseauSynchrone : BufferReponse = NIL");
  EXPECT_FALSE(client_.EstTcpActif());
  EXPECT_TRUE(client_.OrdresEnAttente().empty());
  EXPECT_FALSE(client_.EnvoiSynchroneEnCours());
  Connecter();
  auto [r2, n] = Doubler(21);
  EXPECT_FALSE(r2);
  EXPECT_EQ(n, 42);
}

TEST_F(ClientServeur, AttenteSansReponseExpireEtFerme) {
  // Shortens the wait so that the test ends quickly. The connection must be closed after it, since
  // a late answer could otherwise be taken for that of the next order.
  client_.DelaiAttenteMs = 300;
  auto s = Ordre<TOrdreSilence>();
  Ref<IResultat> r = s->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  // The message names the order that got no answer, which tells it from a plain disconnection.
  EXPECT_NE(r->GetMessage().find("TOrdreSilence"), std::string::npos) << r->GetMessage();
  EXPECT_FALSE(client_.EstTcpActif());
  EXPECT_TRUE(client_.OrdresEnAttente().empty());
  Connecter();
  EXPECT_FALSE(Doubler(1).first);
}

TEST_F(ClientServeur, IndicateurDAttenteApresLeDelai) {
  // The answer takes 600 ms and the indicator is due after 100, so it must be shown once and
  // hidden once when the answer comes.
  client_.DelaiProgressionMs = 100;
  auto o = Ordre<TOrdreLent>();
  o->SetInteger(1, 600);
  EXPECT_FALSE(o->Traiter(nullptr, 0));
  EXPECT_EQ(client_.Affichee, 1);
  EXPECT_EQ(client_.Masquee, 1);
}

TEST_F(ClientServeur, UnOrdreEnAttenteALaFois) {
  // An order sent from inside the wait of another is not sent.
  Ref<IResultat> interieur;
  auto lent = Ordre<TOrdreLent>();
  lent->SetInteger(1, 400);
  TKrwTimer t;
  // Fires at 100 ms, well within the 400 ms the outer order waits, so the inner order starts from
  // inside that wait.
  t.SetInterval(100);
  t.SetOnTimer([&](TObject*) {
    t.SetEnabled(false);
    interieur = Doubler(1).first;
  });
  EXPECT_FALSE(lent->Traiter(nullptr, 0));
  ASSERT_TRUE(interieur);
  EXPECT_TRUE(interieur->EstErreur());
  // The inner refusal must not disturb the connection: the outer order got its answer and a new
  // one works.
  EXPECT_FALSE(Doubler(2).first);
}

TEST_F(ClientServeur, ChaqueOrdreRecuAttendantReponseEnAUneSeule) {
  auto o = Ordre<TOrdreSonde>();
  EXPECT_FALSE(o->Traiter(nullptr, 0));
  // Unknown class awaiting an answer: an exception answer; without awaiting
  // one: nothing; the known order: its own answer.
  EXPECT_EQ(o->GetChaine(1), "TOrdreDeclencherException,TOrdreDoubler");
}

TEST_F(ClientServeur, ReponseDUneAutreClasseFermeLaConnexion) {
  auto o = Ordre<TOrdreEtranger>();
  Ref<IResultat> r = o->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  // The error names the class that was received, which here is not the one that was asked for.
  EXPECT_NE(r->GetMessage().find("TOrdreDoubler"), std::string::npos) << r->GetMessage();
  EXPECT_FALSE(client_.EstTcpActif());
  Connecter();
  EXPECT_FALSE(Doubler(1).first);
}

TEST_F(ClientServeur, ReponseAuNomDansUneAutreCasse) {
  auto o = Ordre<TOrdreCasse>();
  o->SetInteger(1, 8);
  EXPECT_FALSE(o->Traiter(nullptr, 0));
  // 8 was sent, so 16 shows that the answer was accepted and read into the order despite the other
  // spelling of its name.
  EXPECT_EQ(o->GetInteger(1), 16);
}

TEST_F(ClientServeur, ReponseDeRequeteVidePendantUnOrdre) {
  // It ends the wait with nothing to read; the order's own answer could no
  // longer be matched, so the connection ends.
  auto o = Ordre<TOrdreRequeteVide>();
  // The message is the same as for a lost connection: in both cases the wait ended without an
  // answer to read.
  Ref<IResultat> r = o->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "TWzClientServeur.EnvoyerOrdreReseauSynchrone : BufferReponse = NIL");
  EXPECT_EQ(client_.OctetReponseRequete(), 0);
  EXPECT_FALSE(client_.EstTcpActif());
  Connecter();
  EXPECT_FALSE(Doubler(2).first);
}

TEST(ClientServeurActivation, VetosEtEchecsDesDeuxCommunications) {
  TWzClientServeur c;
  auto udp = std::make_unique<TCommunicationUdpClient>();
  udp->AdresseLocale = "127.0.0.1";
  // Port 0 leaves the choice of the local port to the system, so the test does not collide with a
  // port in use.
  udp->PortLocal = "0";
  udp->PortServeur = "1";
  udp->DestinationRecherche = "127.0.0.1";
  c.SetCommunicationUdp(std::move(udp));
  auto tcp = std::make_unique<TCommunicationTcpClient>();
  tcp->AdresseServeur = "127.0.0.1";
  // A name that resolves to no port makes the TCP activation fail at once, before any connection
  // attempt.
  tcp->PortServeur = "aucun-service-de-ce-nom";
  c.SetCommunicationTcp(std::move(tcp));
  // A failed TCP activation takes UDP down again.
  c.Activer({TModeCommunication::Udp, TModeCommunication::Tcp});
  EXPECT_FALSE(c.EstUdpActif());
  EXPECT_FALSE(c.EstTcpActif());
  // Nobody listens on port 1, but that is only known later, from the loop.
  c.SetPortTcpServeur("1");
  EXPECT_EQ(c.PortTcpServeur(), "1");
  // Here both activations succeed: the TCP connection attempt is only started, and its failure
  // would need the loop to run.
  c.Activer({TModeCommunication::Udp, TModeCommunication::Tcp});
  ASSERT_TRUE(c.EstUdpActif());
  ASSERT_TRUE(c.EstTcpActif());
  // A vetoed UDP deactivation keeps TCP.
  c.SurRequeteDesactivationUdp = [](TWzClientServeur&) { return false; };
  // The last argument asks without forcing, so the UDP handler is consulted. Its refusal stops the
  // whole request, although TCP had no objection.
  c.Desactiver(0, {TModeCommunication::Udp, TModeCommunication::Tcp}, false);
  EXPECT_TRUE(c.EstUdpActif());
  EXPECT_TRUE(c.EstTcpActif());
  // With TCP alone in the set, the UDP handler, still refusing, has no say and UDP stays active.
  c.Desactiver(0, {TModeCommunication::Tcp}, false);
  EXPECT_TRUE(c.EstUdpActif());
  EXPECT_FALSE(c.EstTcpActif());
  // Forced: no veto is asked; the empty set means both.
  c.Activer({TModeCommunication::Tcp});
  c.Desactiver(0, {}, true);
  EXPECT_FALSE(c.EstUdpActif());
  EXPECT_FALSE(c.EstTcpActif());
}

TEST_F(ClientServeur, GrandsParametres) {
  // The 102400 characters go only one way: Charge is not part of the answer, which brings back
  // just the doubled number.
  const std::string charge(100 * 1024, 'x');
  auto [r, n] = Doubler(7, charge);
  EXPECT_FALSE(r);
  EXPECT_EQ(n, 14);
}

TEST_F(ClientServeur, RequetesUtilisateursImbriqueesChacuneSonResultat) {
  TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
  std::vector<std::string> etapes;
  bool interieur = true;
  // Made from inside the outer request's wait: it goes out once that one is
  // answered, and reads only its own answer.
  TKrwTimer t;
  // The peer takes 300 ms to answer the creation, so a timer at 50 ms makes the second request
  // while the first is still waiting.
  t.SetInterval(50);
  t.SetOnTimer([&](TObject*) {
    t.SetEnabled(false);
    etapes.push_back("interieure");
    // The peer answers no to a deletion. The variable started as true, so false shows that this
    // request read its own answer and not the yes meant for the creation.
    interieur = tcp.SupprimerUtilisateur(5, true, 0);
    etapes.push_back("interieure finie");
  });
  uint32_t numero = 0;
  EXPECT_TRUE(tcp.CreerUtilisateur(CrypterIdentifiant("DUPONT"), true, 0, numero));
  EXPECT_EQ(numero, 77u);
  EXPECT_FALSE(interieur);
  // Both steps are there when the outer call has returned, so the inner request was completed from
  // within it.
  EXPECT_EQ(etapes, (std::vector<std::string>{"interieure", "interieure finie"}));
  EXPECT_FALSE(tcp.AttenteEnCours());

  EXPECT_TRUE(tcp.EnvoyerEtatBase(tcp.AdresseReponse(0), 1));
  // An asynchronous request answers at once; its answer ends no wait.
  uint32_t n = 9;
  EXPECT_TRUE(tcp.CreerUtilisateur(CrypterIdentifiant("MARTIN"), false, 0, n));
  // n started at 9, so 0 shows that the call cleared it instead of leaving the caller's value.
  EXPECT_EQ(n, 0u);
  // A list request ends at the end-of-list message (the owner's handler).
  tcp.EnregistrerMessage(
      CM_FIN_ENVOI_PROFILS_SRV, "CM_FIN_ENVOI_PROFILS_SRV",
      [&tcp](auto&, auto&, uint32_t, const uint8_t*, uint32_t) {
        // No answer message follows a list, so the handler of its last message must release the
        // wait itself.
        tcp.FinAttente(CM_FIN_ENVOI_PROFILS_SRV, true);
        return true;
      },
      0, 0);
  EXPECT_TRUE(tcp.DemanderProfilsServeur());
}

TEST_F(ClientServeur, RequeteSansReponseExpireEtFerme) {
  TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
  // Kept short, since the peer has no handler for this request and the wait can only end by its
  // time limit.
  tcp.DelaiAttenteMs = 200;
  // Nobody answers a user-profile deletion.
  EXPECT_FALSE(tcp.SupprimerProfilUtilisateur(3, true, 0));
  EXPECT_FALSE(tcp.Actif);
  EXPECT_FALSE(tcp.AttenteEnCours());
}

TEST_F(ClientServeur, IdentificationSeizePositionsDistinctes) {
  TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
  std::vector<uint8_t> recues;
  tcp.EnregistrerMessage(
      CM_ESSAI_POSITIONS, "CM_ESSAI_POSITIONS",
      [&](auto&, auto&, uint32_t, const uint8_t* d, uint32_t) {
        recues.assign(d, d + 16);
        return true;
      },
      16, 16);
  // Repeated because the positions are drawn anew for each identification; one good draw would
  // prove little.
  for (int essai = 0; essai < 20; ++essai) {
    recues.clear();
    tcp.DemanderIdentification(0, CrypterIdentifiant("dupont"), CrypterIdentifiant("second"));
    std::set<int> basses;
    for (uint8_t p : tcp.PositionsDefi) basses.insert(p & 0x1F);
    // Only the low five bits select a place in the 32-byte block, so two positions that share them
    // would put two challenge bytes in one place.
    ASSERT_EQ(basses.size(), 16u);
    bool fini = false;
    TKrwTimer garde;
    garde.SetInterval(10000);
    garde.SetOnTimer([&](TObject*) { fini = true; });
    // Stops on the guard as well. In that case recues is still empty, and the comparison below
    // fails.
    TBoucle::Principale().Attendre([&] { return !recues.empty() || fini; });
    ASSERT_EQ(recues, std::vector<uint8_t>(tcp.PositionsDefi.begin(), tcp.PositionsDefi.end()));
  }
  // The challenge lands at the positions' low five bits.
  for (uint8_t i = 0; i < 16; ++i) tcp.PositionsDefi[i] = static_cast<uint8_t>(i + 32 * (i % 8));
  // The positions now have low five bits 0 to 15, in order, with other high bits: index 9 gives 9
  // + 32 = 41, whose low five bits are 9. If the high bits are ignored, the challenge fills the
  // first 16 bytes of the block unchanged.
  std::array<uint8_t, 16> defi;
  for (uint8_t i = 0; i < 16; ++i) defi[i] = static_cast<uint8_t>(0xA0 + i);
  std::array<uint8_t, 32> bloc;
  tcp.MasquerDefi(defi, bloc);
  EXPECT_TRUE(std::equal(defi.begin(), defi.end(), bloc.begin()));
}

TEST_F(ClientServeur, EtatDeSessionEtSesEvenements) {
  TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
  int modes = 0, traitements = 0;
  tcp.SurChangementModeExclusif = [&](auto&, bool, TypeGenreProcess, int32_t, bool, TypeActionExclusive, int32_t) {
    ++modes;
  };
  tcp.SurChangementTraitementLongEnCours = [&](auto&, bool, TypeGenreProcess, int32_t) { ++traitements; };
  EXPECT_TRUE(tcp.ChangerModeExclusif(true, GP_Client, 4));
  // Repeating the same state changes nothing, so the call returns false and signals no event.
  EXPECT_FALSE(tcp.ChangerModeExclusif(true, GP_Client, 4));
  EXPECT_TRUE(client_.EstModeSessionTcp());
  // Accepted although the client's mode is already on, since the server's mode is a separate
  // state. The controller's call below is refused, which leaves two events in all.
  EXPECT_TRUE(tcp.ChangerModeExclusif(true, GP_Serveur, 0));
  EXPECT_FALSE(tcp.ChangerModeExclusif(false, GP_Controleur, 0));
  EXPECT_EQ(modes, 2);
  EXPECT_TRUE(tcp.ChangerTraitementLong(true, GP_Client, 0));
  // Unlike the exclusive mode, a repeated long operation is accepted and signalled again.
  EXPECT_TRUE(tcp.ChangerTraitementLong(true, GP_Client, 0));
  EXPECT_EQ(traitements, 2);
  tcp.FermerLogin(0);
  // Closing the login must clear both exclusive states, the client's and the server's.
  EXPECT_FALSE(tcp.ModeExclusif);
  EXPECT_FALSE(tcp.ModeExclusifServeur);
}

// Asks the peer for a stream served in mode; the plain bytes, or the failure.
struct TFluxRecu {
  // Set when the stream has been handed over. Either this or a text in Echec ends the wait in
  // Demander.
  bool Fini = false;
  bool EnFichier = false;  // handed over from a file
  std::string Clair;
  std::string Echec;
  std::vector<std::pair<int32_t, int32_t>> Progressions;
};

class FluxClientServeur : public ClientServeur {
 protected:
  // How the peer serves the streams asked from now on.
  void Servir(uint8_t mode, uint32_t taille) {
    TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
    // The bytes after the mode are zero; the size then takes the last four, where the peer reads
    // it.
    uint8_t d[8] = {mode};
    EcrireCardinalLE(d + 4, taille);
    tcp.EnvoyerOrdre(tcp.AdresseReponse(0), CM_ESSAI_FLUX, 1, 8, d);
  }
  // Runs the loop until the condition holds or 60 seconds have passed. It does not tell which, so
  // the caller must check its own state afterwards.
  void AttendreAuPlus60s(const std::function<bool()>& fini) {
    bool garde = false;
    TKrwTimer t;
    t.SetInterval(60000);
    t.SetOnTimer([&](TObject*) { garde = true; });
    TBoucle::Principale().Attendre([&] { return fini() || garde; });
  }
  // Asks for one stream and collects what happens to it: its bytes, its failure or its progress.
  // The three handlers are set before the request goes out, so nothing that comes back is missed.
  TFluxRecu Demander(uint8_t mode, uint32_t taille) {
    TFluxRecu r;
    client_.SurLireStream = [&](TWzClientServeur&, TStream* f, uint8_t, const TypeIdentifiantCrypte&) {
      auto* d = dynamic_cast<TFluxDebordement*>(f);
      // Tells whether the content went past the memory threshold into a file; a stream of any
      // other type counts as memory.
      r.EnFichier = d && d->EnFichier();
      r.Clair.resize(static_cast<size_t>(f->GetSize()));
      if (!r.Clair.empty()) f->Read(r.Clair.data(), static_cast<int32_t>(r.Clair.size()));
      r.Fini = true;
      return true;
    };
    client_.SurEchecStream = [&](TWzClientServeur&, uint8_t, const std::string& raison) { r.Echec = raison; };
    client_.SurProgressionStream = [&](TWzClientServeur&, uint8_t, int32_t p, int32_t t) {
      r.Progressions.emplace_back(p, t);
    };
    TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
    // Sent on the same connection just before the request, so the peer knows the mode by the time
    // the request reaches it.
    Servir(mode, taille);
    tcp.DemanderStream(tcp.AdresseReponse(0), StreamBase);
    AttendreAuPlus60s([&] { return r.Fini || !r.Echec.empty(); });
    // The handlers refer to the local r, so they must be removed before it is returned.
    client_.SurLireStream = nullptr;
    client_.SurEchecStream = nullptr;
    client_.SurProgressionStream = nullptr;
    return r;
  }
};

TEST_F(FluxClientServeur, TaillesCompresseesAuxBordsDesBlocs) {
  // The sizes are those of the compressed bytes: none, exactly one block of 4096, and one byte
  // more, which needs a second block.
  for (uint32_t n : {0u, 4096u, 4097u}) {
    const TFluxRecu r = Demander(FLUX_Compresse, n);
    ASSERT_TRUE(r.Fini) << n << " : " << r.Echec;
    EXPECT_EQ(r.Clair, Pseudo(LongueurPourCompresse(n))) << n;
    // The announcement, then one call per block that carried bytes.
    const size_t blocs = (n + 4095) / 4096;
    // Rounded up, 0, 4096 and 4097 bytes make 0, 1 and 2 blocks, so 1, 2 and 3 calls are expected
    // with the announcement.
    ASSERT_EQ(r.Progressions.size(), 1 + blocs) << n;
    EXPECT_EQ(r.Progressions.front(), (std::pair<int32_t, int32_t>(0, static_cast<int32_t>(n))));
    EXPECT_EQ(r.Progressions.back().first, static_cast<int32_t>(n));
    // The receiving slot must be free again, or the next size would start on an unfinished
    // transfer.
    EXPECT_FALSE(client_.CommunicationTcp()->TransfertReception(0)->Flux);
  }
}

TEST_F(FluxClientServeur, VingtMegaOctetsParFichierEtRelusParPython) {
  // 1 MiB, far below the 20 MiB requested, so the stream must pass through a file.
  client_.SeuilFichierStream = 1 << 20;
  // This copy is the one file the folder may contain afterwards, which is why one entry is
  // expected below.
  client_.CopieCompresse = dossier_ + "/compresse";
  const TFluxRecu r = Demander(FLUX_Clair, 20u << 20);
  ASSERT_TRUE(r.Fini) << r.Echec;
  EXPECT_TRUE(r.EnFichier);
  EXPECT_TRUE(r.Clair == Pseudo(20u << 20));
  // The unnamed files leave nothing behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier_), {}), 1);
  // The bytes reassembled inflate the same under Python's zlib.
  {
    std::ofstream f(dossier_ + "/clair", std::ios::binary);
    f.write(r.Clair.data(), static_cast<std::streamsize>(r.Clair.size()));
  }
  // 20 MiB is 20 x 1048576 = 20971520 bytes, the count the script prints when both contents agree.
  EXPECT_EQ(LignesPython("zlib_ref.py", "comparer " + client_.CopieCompresse + " " + dossier_ + "/clair", "",
                         "net/tests/tools"),
            std::vector<std::string>{"IDENTIQUE 20971520"});
}

TEST_F(FluxClientServeur, FichierDeDebordementImpossible) {
  client_.SeuilFichierStream = 1000;
  std::filesystem::create_directories(dossier_);
  std::ofstream(dossier_ + "/fichier") << "x";
  // The parent of this path is an ordinary file, so the folder cannot be created and the overflow
  // file cannot be opened. It matters only above the threshold of 1000 bytes: 5000 fails, 500 does
  // not.
  client_.DossierDebordement = dossier_ + "/fichier/dessous";
  TFluxRecu r = Demander(FLUX_Clair, 5000);
  EXPECT_FALSE(r.Fini);
  EXPECT_NE(r.Echec.find("fichier temporaire"), std::string::npos) << r.Echec;
  // A failed reception must also free its slot, since the same client asks for another stream
  // right after.
  EXPECT_FALSE(client_.CommunicationTcp()->TransfertReception(0)->Flux);
  // Small enough for memory: it arrives.
  r = Demander(FLUX_Clair, 500);
  ASSERT_TRUE(r.Fini) << r.Echec;
  EXPECT_FALSE(r.EnFichier);
  EXPECT_EQ(r.Clair, Pseudo(500));
}

TEST_F(FluxClientServeur, BlocsEtAnnoncesRefuses) {
  // The announced 10000 bytes would leave room for 5000, so the refusal comes from the size of the
  // block itself. The reason must quote that count.
  TFluxRecu r = Demander(FLUX_BlocTropGrand, 10000);
  EXPECT_FALSE(r.Fini);
  EXPECT_NE(r.Echec.find("5000"), std::string::npos) << r.Echec;
  EXPECT_FALSE(client_.CommunicationTcp()->TransfertReception(0)->Flux);

  client_.TailleMaxStream = 1000;
  // Here the announcement alone is refused, being above the limit of 1000, before any block is
  // requested.
  r = Demander(FLUX_Annonce, 5000);
  EXPECT_FALSE(r.Fini);
  EXPECT_NE(r.Echec.find("5000"), std::string::npos) << r.Echec;
  // Raised again so that the next stream is not stopped by its size.
  client_.TailleMaxStream = 1u << 30;

  // A block that no announcement asked for is ignored; the stream after it
  // arrives whole.
  r = Demander(FLUX_BlocOrphelin, 3000);
  ASSERT_TRUE(r.Fini) << r.Echec;
  EXPECT_EQ(r.Clair, Pseudo(3000));
}

TEST_F(FluxClientServeur, FluxDeBaseJusquALaFinDesInfosUtilisateurs) {
  // As the host loads: the base, then from its reading the user information.
  TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
  std::vector<std::string> etapes;
  // Notes the two flags beside each step, so the expected list below checks the sequence of events
  // and the state seen during each one.
  auto etat = [&tcp] { return std::string(tcp.StreamBaseEnCours ? " base" : "") + (tcp.FinStreamBaseEnCours ? " fin" : ""); };
  tcp.SurDebutStreamBase = [&](TCommunicationTcpClient&) { etapes.push_back("debut" + etat()); };
  tcp.SurFinStreamBase = [&](TCommunicationTcpClient&) { etapes.push_back("fin" + etat()); };
  bool fini = false;
  client_.SurLireStream = [&](TWzClientServeur&, TStream* f, uint8_t genre, const TypeIdentifiantCrypte&) {
    etapes.push_back("lire " + std::to_string(genre) + " " + std::to_string(f->GetSize()) + etat());
    // The second stream is requested while the first is still being read, which keeps the base
    // loading open until the user information has arrived.
    if (genre == StreamBase) tcp.DemanderStream(tcp.AdresseReponse(0), StreamInfosUtilisateur);
    else fini = true;
    return true;
  };
  Servir(FLUX_Clair, 1000);
  tcp.DemanderStream(tcp.AdresseReponse(0), StreamBase);
  AttendreAuPlus60s([&] { return fini; });
  // Both flags are still set while the end event runs, and the checks below expect them cleared
  // once it is over.
  EXPECT_EQ(etapes, (std::vector<std::string>{"debut base", "lire 0 1000 base", "lire 1 1000 base", "fin base fin"}));
  EXPECT_FALSE(tcp.EstStreamBaseEnCours());
  EXPECT_FALSE(tcp.FinStreamBaseEnCours);
  client_.SurLireStream = nullptr;
}

TEST_F(FluxClientServeur, RequeteSynchroneDepuisLeGestionnaireDUnEnregistrement) {
  // The answer comes while the handler of the last block still runs.
  TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
  tcp.DelaiAttenteMs = 10000;
  // -1 means that the handler has not run, 0 that its request failed and 1 that it succeeded; the
  // wait ends on either of the last two.
  int etat = -1;
  client_.SurLireStream = [&](TWzClientServeur&, TStream*, uint8_t, const TypeIdentifiantCrypte&) {
    // Waits for an answer inside the handler of a received message, so the connection must go on
    // reading while that handler is still on the stack.
    etat = tcp.EnvoyerEtatBase(tcp.AdresseReponse(0), 1) ? 1 : 0;
    return true;
  };
  Servir(FLUX_Clair, 100);
  tcp.DemanderStream(tcp.AdresseReponse(0), StreamBase);
  AttendreAuPlus60s([&] { return etat >= 0; });
  EXPECT_EQ(etat, 1);
  EXPECT_TRUE(tcp.Actif);
  client_.SurLireStream = nullptr;
}

TEST_F(FluxClientServeur, AttenteDUneDemandeDeFluxFinieParLaReception) {
  struct Cas {
    uint8_t mode;
    bool attendu;
  };
  TCommunicationTcpClient& tcp = *client_.CommunicationTcp();
  // One case for each way the wait can end: the stream is read, the peer refuses it, or the
  // reception is abandoned on a bad block.
  for (const Cas& c : {Cas{FLUX_Clair, true}, Cas{FLUX_Refus, false}, Cas{FLUX_BlocTropGrand, false}}) {
    bool lu = false;
    client_.SurLireStream = [&](TWzClientServeur&, TStream*, uint8_t, const TypeIdentifiantCrypte&) {
      return lu = true;
    };
    Servir(c.mode, 2000);
    TAttenteRequete a;
    // The code is that of the request itself. The peer sends no such message, so it is the end of
    // the reception, good or bad, that must release the wait.
    a.CodeReponse = CM_DEMANDER_STREAM;
    const uint8_t genre = StreamBase;
    EXPECT_EQ(tcp.EnvoyerRequeteEtAttendre(a, tcp.AdresseReponse(0), CM_DEMANDER_STREAM, 1, 30000, 1, &genre),
              c.attendu)
        << int(c.mode);
    EXPECT_EQ(lu, c.attendu) << int(c.mode);
    // A refused or abandoned stream ends only its own transfer; the connection stays open for the
    // next case.
    EXPECT_TRUE(tcp.Actif) << int(c.mode);
  }
  client_.SurLireStream = nullptr;
}

TEST_F(ClientServeur, MessageDuServeur) {
  std::vector<std::pair<std::string, std::string>> vus;
  // Replaces the display of messages with a function that records text and title, so no window is
  // needed and the calls can be counted.
  InstallerPresentationMessage([&](bool, std::string_view texte, std::string_view titre, TGenreMessage,
                                   TBoutonsMessage, IControle*, int, int, int, bool) {
    vus.emplace_back(texte, titre);
    return 1;
  });
  TypeMessageStr m{};
  // Byte 96 gives the length of the text that begins at byte 97. Ten characters are copied but the
  // length is 7, so only Bonjour may be shown.
  m[96] = 7;
  std::memcpy(m.data() + 97, "Bonjourxxx", 10);
  EXPECT_TRUE(client_.TraiterMessage(m));
  // A handler that returns true has dealt with the message itself, so the second call must add
  // nothing to vus.
  client_.SurReceptionMessage = [](const TypeMessageStr&) { return true; };
  EXPECT_TRUE(client_.TraiterMessage(m));
  // The installed function refers to the local vus, so it is removed before the test ends.
  InstallerPresentationMessage({});
  ASSERT_EQ(vus.size(), 1u);
  EXPECT_EQ(vus[0].first, "Bonjour");
  EXPECT_EQ(vus[0].second, TraduireDefaut("VclCommIpMessageDuServeur"));
}

}  // namespace
}  // namespace tq
