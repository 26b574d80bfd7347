// The print settings at the end of the user parameters stream, from any
// bytes. First byte even: the print definitions, read under the stored
// version of bits 1-2 (4.0.50, 4.0.99, 5.0.0 or 7.0.7); the read never
// raises, and definitions read cleanly from a current stream and written
// read back to the same bytes. Odd: the old print settings of a version
// before 5.0.0 (bits 1-4); the stream never stands past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/flux/flux.h"
#include "model/settings/definition_impression_client.h"
#include "model/settings/lecture_old_impression.h"

namespace {

tq::TypeVersion Version(uint32_t majeur, uint32_t mineur, uint32_t release) {
  tq::TypeVersion v;
  v.Majeur = majeur;
  v.Mineur = mineur;
  v.Release = release;
  return v;
}

// Empty when the definitions cannot be written (a tree read with an entry
// of empty name).
std::string Ecrire(const tq::TDefinitionImpressionClientSW& d) {
  tq::TMemoryStream flux;
  if (!d.Ecrire(flux)) return {};
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  const uint8_t choix = donnees[0];
  TStringStream flux(std::string_view(reinterpret_cast<const char*>(donnees + 1), taille - 1));
  if ((choix & 1) == 0) {
    static const TypeVersion versions[] = {Version(4, 0, 50), Version(4, 0, 99), Version(5, 0, 0), Version(7, 0, 7)};
    const TypeVersion& version = versions[(choix >> 1) & 3];
    TDefinitionImpressionClientSW d;
    d.ProprietesFormulaires.push_back({"CLE", nullptr});
    d.Formulaires.push_back({"SALLES.OCCUPATION", std::make_unique<TDefFormImpression>("CLE")});
    const bool lu = d.Lire(flux, version);
    if (flux.Position() > flux.GetSize()) std::abort();
    const std::string octets = lu && version.Majeur >= 5 ? Ecrire(d) : std::string();
    if (!octets.empty()) {
      TDefinitionImpressionClientSW relue;
      relue.ProprietesFormulaires.push_back({"CLE", nullptr});
      TStringStream again(octets);
      if (!relue.Lire(again, version) || Ecrire(relue) != octets) std::abort();
    }
    return 0;
  }
  static const TypeVersion versions[] = {Version(3, 1, 99), Version(3, 9, 0),  Version(4, 0, 0),  Version(4, 0, 3),
                                         Version(4, 0, 4),  Version(4, 0, 7),  Version(4, 0, 8),  Version(4, 0, 11),
                                         Version(4, 0, 12), Version(4, 0, 13), Version(4, 0, 98), Version(4, 0, 99),
                                         Version(4, 1, 0),  Version(4, 5, 5),  Version(4, 9, 99), Version(4, 0, 10)};
  const TypeVersion& version = versions[(choix >> 1) & 15];
  TLectureOldImpression::LirePartie1(flux, version);
  if (flux.Position() > flux.GetSize()) std::abort();
  TLectureOldImpression::LirePartie2(flux, version);
  if (flux.Position() > flux.GetSize()) std::abort();
  TLectureOldImpression::LirePartie3(flux, version);
  if (flux.Position() > flux.GetSize()) std::abort();
  return 0;
}
