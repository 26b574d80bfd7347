// The article a service call carries, read on any bytes into the current
// base of an application kept from input to input. First byte even: the
// rest is the object's state as it stands (Temporaire flag, table name,
// stored record). Odd: the table of registry row (byte / 2) mod 58, its name
// well-formed, then the rest as its stored record, so that inputs reach
// every table's conversion. Every input ends in an object holding a memory
// record of its table, or an exception of ours that leaves the object as it
// was; the stream never stands past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "fuzz/application_fuzz.h"
#include "fuzz/collecte_fuzz.h"
#include "model/base/registre_tables.h"
#include "model/base/sup_net_base.h"
#include "services/framework/objet_net_article.h"

namespace tq {
namespace {

std::string ChaineArticleFuzz(const std::string& s) {
  std::string r(4, '\0');
  for (int i = 0; i < 4; ++i) r[static_cast<size_t>(i)] = static_cast<char>(s.size() >> (8 * i));
  return r + s;
}

}  // namespace
}  // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  TCollecteFinEntree collecte;
  if (taille == 0) return 0;
  TNetBase* base = BaseApplicationFuzz();
  std::string etat(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  if (donnees[0] & 1)
    etat = std::string(1, '\0') + ChaineArticleFuzz(kRegistreTables[(donnees[0] >> 1) % kNombreTablesModele].Nom) + etat;
  TStringStream flux(etat);
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<TObjetNetArticle> article(Nouveau<TObjetNetArticle>());
  try {
    article->Deserialiser(&f, TClasseFormat{});
    if (!article->Enregistrement() || !base->ChercherTable(article->NomTable())) std::abort();
  } catch (const Exception&) {
    if (article->Enregistrement() || !article->NomTable().empty()) std::abort();
  }
  if (flux.Position() > flux.Size()) std::abort();
  return 0;
}
