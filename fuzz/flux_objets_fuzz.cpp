// Objects read from a stream through either binary formatter (the first byte
// chooses: even without value sizes, odd with them), every class that can be
// created by name allowed. Damaged input ends in an error of ours.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  auto* flux = new TStringStream(std::string_view(reinterpret_cast<const char*>(donnees) + 1, taille - 1));
  std::unique_ptr<TBinaryFormatter> f(donnees[0] & 1 ? Nouveau<TBinaryFormatterWithSize>(flux, true)
                                                     : Nouveau<TBinaryFormatter>(flux, true));
  f->SetClassesPermises({TObject::ClasseStatique()});  // every class, as said above
  try {
    for (int64_t avant = -1; flux->Position() < flux->GetSize() && flux->Position() != avant;) {
      avant = flux->Position();
      TObject* o = f->LireObjetNatif(TFSComplet::Format());
      if (auto* i = dynamic_cast<IInterface*>(o)) {
        Ref<IInterface> lu(i);
        LibererObjetLu(lu);
      } else {
        delete o;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
