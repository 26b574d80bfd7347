// What the benchmarks of the model's bases share: a timetable base in
// memory, of the program's stored version with its parameters unless asked
// bare, the application whose current base it is, and the bytes a base
// writes (its data server's stream value).
#pragma once

#include <sys/resource.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/sup_net_base.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"

namespace tq::mesure {

inline TNetControleBase* FabriquerControleModeleMesure(TBaseDesFichiers* base, TClasse classeFlux) {
  return Nouveau<TNetControleBase>(base, ".tvq", classeFlux);
}

class TBaseModeleMesure : public TSupNetBase {
 public:
  TQ_CLASSE(TBaseModeleMesure, TSupNetBase)
  explicit TBaseModeleMesure(bool preparee = true)
      : TSupNetBase(0, &FabriquerControleModeleMesure), preparee_(preparee) {
    if (!preparee) return;
    TypeVersion v{};
    RemplirVersionProduit(v);
    SetVersionBase(v, true);
    CreerParametresBase();
  }
  TNetBase* CreerSemblable() override { return new TBaseModeleMesure(preparee_); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }

 private:
  bool preparee_;
};

// The application of the benchmarks: its bases are TBaseModeleMesure.
class TApplicationModeleMesure : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationModeleMesure, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t) override { return new TBaseModeleMesure(); }
};

// The fixture a program's benchmarks keep from run to run (a generated
// planning and what stands on it), made from its numeric arguments (a
// size). All stand on the one application and its base 0, so one is kept
// at a time: asking for another type or other arguments ends the kept one
// first, its application with it, and the new one starts on an empty base.
// The last one is left to the end of the process.
struct TFixtureGardeeMesure {
  std::string cle;
  std::shared_ptr<void> objet;
};
inline TFixtureGardeeMesure& FixtureGardeeMesure() {
  static auto* gardee = new TFixtureGardeeMesure;
  return *gardee;
}
inline void LibererFixtureGardee() {
  TFixtureGardeeMesure& g = FixtureGardeeMesure();
  g.cle.clear();
  g.objet.reset();
}
template <class T, class... A>
T& FixtureGardee(A... arguments) {
  std::string cle = typeid(T).name();
  ((cle += "/" + std::to_string(arguments)), ...);
  TFixtureGardeeMesure& g = FixtureGardeeMesure();
  if (g.cle != cle) {
    LibererFixtureGardee();
    std::shared_ptr<T> objet = std::make_shared<T>(arguments...);
    g.objet = objet;
    g.cle = std::move(cle);
  }
  return *static_cast<T*>(g.objet.get());
}

// Ends the application that earlier benchmarks left, a kept fixture's or
// the default one that a stream spilled to a temporary file makes: a
// benchmark's own application class would not be made while it stands.
inline void TerminerApplicationLaissee() {
  LibererFixtureGardee();
  TInstanceApplicationQuorv::Finaliser();
}

// That application started while the object lives; base (index 0) is its
// current base.
struct TApplicationModeleEnCours {
  TApplicationModeleEnCours() {
    TerminerApplicationLaissee();
    DefinirClasseApplication(TApplicationModeleMesure::ClasseStatique());
    GetApplicationQuorv();
    base = dynamic_cast<TBaseModeleMesure*>(GetNetBaseApplication(0));
  }
  ~TApplicationModeleEnCours() {
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }
  TApplicationModeleEnCours(const TApplicationModeleEnCours&) = delete;
  TApplicationModeleEnCours& operator=(const TApplicationModeleEnCours&) = delete;
  TBaseModeleMesure* base = nullptr;
};

// The base written as the data server's stream value holds it.
inline std::string ValeurEcrite(TSupNetBase& base) {
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat>(base.Ecrire(&f, nullptr));
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

// The process's peak resident memory, in MiB.
inline double RssMaxMio() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace tq::mesure
