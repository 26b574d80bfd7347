// The stored forms of the establishment-header set (its logo a BMP picture)
// and of the task set on any bytes, read into sets kept from input to input
// as a base keeps them. First byte: bit 0 the set (0 header, 1 tasks), bits
// 1-2 the base's version for the task set (7.0.7, 7.0.5, 6.0.4, 5.0.4).
// Every input ends in a set read, or an exception of ours that leaves the set
// as it was.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/flux/flux.h"
#include "fuzz/collecte_fuzz.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/tests/entites_trans_essai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  TCollecteFinEntree collecte;
  if (taille == 0) return 0;
  static essai::TBaseTransEssai* base = essai::BaseTransOuverte().release();
  static TParametresEtablissementEntete* etab = [] {
    auto* e = Nouveau<TParametresEtablissementEntete>(base);
    e->InitialiserValeurs();
    return e;
  }();
  static TParametresParametresTaches* taches = [] {
    auto* t = Nouveau<TParametresParametresTaches>(base);
    t->InitialiserValeurs();
    return t;
  }();
  static const uint32_t versions[4][3] = {{7, 0, 7}, {7, 0, 5}, {6, 0, 4}, {5, 0, 4}};
  const uint32_t* v = versions[(donnees[0] >> 1) & 3];
  base->SetVersionBase(essai::Version(v[0], v[1], v[2], 0), false);
  TParametresBase* ensemble = donnees[0] & 1 ? static_cast<TParametresBase*>(taches) : etab;
  TMemoryStream avant;
  {
    TBinaryFormatter f(&avant, false, nullptr);
    ensemble->Ecrire(&f);
  }
  TMemoryStream flux;
  flux.Write(donnees + 1, static_cast<int32_t>(taille - 1));
  flux.SetPosition(0);
  TBinaryFormatter f(&flux, false, nullptr);
  try {
    ensemble->Lire(&f);
  } catch (const Exception&) {
    TMemoryStream apres;
    TBinaryFormatter g(&apres, false, nullptr);
    ensemble->Ecrire(&g);
    if (apres.Contenu() != avant.Contenu()) __builtin_trap();
  }
  return 0;
}
