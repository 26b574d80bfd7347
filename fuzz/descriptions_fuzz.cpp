// Proxy method descriptions read from any bytes (first byte even), as the
// server's proxy table brings them, or (first byte odd) one value read by a
// serialiser that the second byte chooses. Damaged input ends in an error
// of ours; a description read cleanly, written and read again, is written
// the same way twice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "services/framework/info_methode.h"
#include "services/framework/serialisateurs.h"

namespace {

using namespace tq;

constexpr TInfoType kChaineFuzz{.Nom = "string", .Genre = TypeGenreType::Chaine};
constexpr TInfoType kChainesFuzz{.Nom = "TStringDynArray",
                                 .Genre = TypeGenreType::Tableau,
                                 .Element = &kChaineFuzz,
                                 .Tableau = &kOperationsTableau<std::vector<std::string>>};

// The description read, written again; empty when the bytes are refused.
std::string RelireDescriptionFuzz(std::string_view octets) {
  auto* flux = new TStringStream(octets);
  std::unique_ptr<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(flux, true));
  f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
  f->SetLeverExceptions(true);
  Ref<IInterface> lu;
  try {
    lu = f->LireObjet(TFSComplet::Format());
  } catch (const Exception&) {
    return {};
  }
  Ref<IObjetSerialisable> s = Interroger<IObjetSerialisable>(lu);
  auto* methode = dynamic_cast<TInfoMethode*>(s.get());
  std::string ecrit;
  if (methode) {
    TMemoryStream sortie;
    TBinaryFormatter e(&sortie, false);
    e.EcrireObjet(s.get(), TFSComplet::Format());
    ecrit = std::string(sortie.Contenu());
  }
  s = nullptr;
  LibererObjetLu(lu);
  return ecrit;
}

void LireValeurFuzz(uint8_t choix, std::string_view octets) {
  std::vector<TSerialisateurParametre*> serialiseurs{
      Nouveau<TSerialisateurParametreCardinal>(false, nullptr, false),
      Nouveau<TSerialisateurParametreWideString>(false, nullptr, false),
      TSerialisateurParametreRaw::Creer(7),
      TSerialisateurParametreDynArray::Creer(Nouveau<TSerialisateurParametreString>(false, nullptr, false)),
      Nouveau<TSerialisateurParametreStream>(false, nullptr, false),
      TSerialisateurParametreInterface::Creer(IResultat::IID),
      TSerialisateurParametreObject::Creer(TArrayOfNumero::ClasseStatique()),
  };
  TSerialisateurParametre* s = serialiseurs[choix % serialiseurs.size()];
  auto* flux = new TStringStream(octets);
  std::unique_ptr<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(flux, true));
  f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
  f->SetLeverExceptions(true);
  TParametrePossede p(s->CreerParametre());
  if (auto* d = dynamic_cast<TParametreDynArray*>(p.get())) d->Typer(&kChainesFuzz);
  try {
    s->DeserialiserValeur(p.get(), f.get(), false);
  } catch (const Exception&) {
  }
  p.reset();
  for (auto* x : serialiseurs) x->Liberer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille < 2) return 0;
  const std::string_view reste(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  if (donnees[0] & 1) {
    LireValeurFuzz(donnees[1], reste.substr(1));
    return 0;
  }
  const std::string une = RelireDescriptionFuzz(reste);
  if (une.empty()) return 0;
  if (RelireDescriptionFuzz(une) != une) __builtin_trap();
  return 0;
}
