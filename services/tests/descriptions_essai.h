// Helpers of the services' tests: a proxy described from a declaration, a
// short text of a serialiser, and a formatter that spells out the readable
// descriptions. Test support only.
#pragma once

#include <string>

#include "base/serialisation/binary_formatter.h"
#include "base/tests/banc_formatter.h"
#include "services/framework/proxy_auto.h"
#include "replica/base/net_xi.h"
#include "services/framework/serialisateurs_articles.h"

namespace tq::essai {

inline Possede<TProxyAutoServiceInvocable> ProxyDe(const TInfoInterfaceService& info) {
  Possede<TProxyAutoServiceInvocable> p(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false));
  p->DeclarerInterface(info);
  return p;
}

// "Cardinal", "Raw(7)", "DynArray(String)", "Interface", "NIL"...
inline std::string ResumeSerialisateur(const TSerialisateurParametre* s) {
  if (!s) return "NIL";
  std::string nom = s->ClassName();
  for (const char* prefixe : {"TSerialisateurParametre", "TSerialisateur"})
    if (nom.rfind(prefixe, 0) == 0) {
      nom = nom.substr(std::string(prefixe).size());
      break;
    }
  if (auto* r = dynamic_cast<const TSerialisateurParametreRaw*>(s)) return nom + "(" + std::to_string(r->GetTaille()) + ")";
  if (auto* d = dynamic_cast<const TSerialisateurParametreDynArray*>(s))
    return nom + "(" + ResumeSerialisateur(d->SerialisateurElements()) + ")";
  return nom;
}

// Writes what Decrire gives as text: "Bloc{...}" for a block, the values in
// between.
class TFormatterDescription : public TBinaryFormatter {
 public:
  TQ_CLASSE(TFormatterDescription, TBinaryFormatter)
  using TBinaryFormatter::TBinaryFormatter;
  std::string texte;
  int32_t EcrireDebutBloc(const std::string& nom) override {
    texte += nom + "{";
    return 0;
  }
  int32_t EcrireFinBloc() override {
    texte += "}";
    return 0;
  }
  int32_t EcrireChaine(const std::string& v) override {
    texte += v;
    return 0;
  }
  int32_t EcrireInteger(int32_t v) override {
    texte += std::to_string(v);
    return 0;
  }
  int32_t EcrireGuid(const TGUID& v) override {
    texte += v.VersChaine();
    return 0;
  }
};

}  // namespace tq::essai
