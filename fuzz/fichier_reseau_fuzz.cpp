// A base file read as the replica reads it: seen through a network file (the
// first byte chooses its formatter: even without value sizes, odd with them),
// its reading class chosen from its first Word among registered classes, its
// version header read, then values read through the file (the objects of a
// stream have their own target). Damaged input ends in an error of ours.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "net/fichiers/fichier_reseau.h"
#include "net/fichiers/net_formatter.h"
#include "net/tests/essais_fichiers.h"

namespace {

using namespace tq;

// Accepts the files that begin with at least four bytes 0xFF, reading them
// one by one from the start and putting the position back.
class TFormatterSansEntete : public TNetFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TFormatterSansEntete, TNetFormatter)
  using TNetFormatter::TNetFormatter;
  static bool AccepteLecture(uint16_t signature, const std::string&, IFormatter* formatter) {
    if (signature != 0xFFFF || !formatter) return false;
    TStream* flux = formatter->GetFlux();
    const int64_t position = flux->Position();
    flux->SetPosition(0);
    int n = 0;
    uint8_t o = 0;
    while (n < 4 && formatter->LireOctet(o) == 1 && o == 0xFF) ++n;
    flux->SetPosition(position);
    return n >= 4;
  }
  int32_t LireVersion(TypeVersion&) override { return -4; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille == 0) return 0;
  static const bool enregistrees = [] {
    TNetFormatter::EnregistrerClasse(TFormatterSansEntete::ClasseStatique());
    TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
    return true;
  }();
  (void)enregistrees;
  auto* flux = new TStringStream(std::string_view(reinterpret_cast<const char*>(donnees) + 1, taille - 1));
  TClasse classe = donnees[0] & 1 ? TBinaryFormatterWithSize::ClasseStatique() : TBinaryFormatter::ClasseStatique();
  std::unique_ptr<TFichierReseau> fichier(Nouveau<TFichierReseau>(flux, true, classe));
  try {
    TypeVersion entete{};
    TClasse lecteur = nullptr;
    TNetFormatter::LireVersionFlux(fichier.get(), ".tvq", entete, lecteur);
    IFormatter* f = fichier.get();
    for (int64_t avant = -1; flux->Position() < flux->GetSize() && flux->Position() != avant;) {
      avant = flux->Position();
      uint16_t mot = 0;
      std::string chaine;
      std::u16string large;
      TGUID guid;
      f->LireWord(mot);
      f->LireChaine(chaine);
      f->LireWideString(large);
      f->LireGuid(guid);
    }
  } catch (const Exception&) {
  }
  return 0;
}
