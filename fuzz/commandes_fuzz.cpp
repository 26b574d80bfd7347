// Modification commands on any bytes: an order read in the request mode and,
// when it is a modification command, applied to a base of two country tables
// and a parameter set, made for the input and freed after it with the
// temporary objects it left, so that no input keeps memory for the next.
// Every input ends in a command applied or refused, or an exception of ours.
// First byte: ignored (room for other modes).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/flux/flux.h"
#include "fuzz/collecte_fuzz.h"
#include "replica/tests/entites_trans_essai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  TCollecteFinEntree collecte;
  std::unique_ptr<essai::TBaseTransEssai> base = essai::BaseTransOuverte();
  TMemoryStream flux;
  flux.Write(donnees + 1, static_cast<int32_t>(taille - 1));
  flux.SetPosition(0);
  TBinaryFormatter f(&flux, false, nullptr);
  try {
    std::unique_ptr<TOrdreReseau> ordre(LireOrdreReseau(&f, TFSModeRequete::Format()));
    ordre->SetTemporaire(false);
    if (auto* commande = dynamic_cast<TCommandeModification*>(ordre.get()))
      Ref<IResultat> r(commande->Appliquer(base.get()));
  } catch (const Exception&) {
  }
  return 0;
}
