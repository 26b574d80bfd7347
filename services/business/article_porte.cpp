/*
 * Gives out the record inside a call's article object once the object, the table and the record
 * size agree, so that the caller can cast the pointer.
 */
#include "services/business/article_porte.h"

#include <cctype>
#include <string_view>

#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi.h"
#include "services/framework/objet_net_article.h"

namespace tq {

namespace {

// The casts matter: toupper is undefined for negative char values, which accented letters can
// have.
bool MemeNomTable(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const void* EnregistrementPorte(TObjetNetArticle* article, TNetXi* table, const char* nomTable, size_t taille) {
  // Tested left to right, so null pointers are caught before they are used. Declencher leaves by
  // exception; the return is not reached after it.
  if (!article || !article->Enregistrement() || !MemeNomTable(article->NomTable(), nomTable) || !table ||
      !table->GetXi() || XiTailleArticle(table->GetXi()) != static_cast<int32_t>(taille))
    Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  return article->Enregistrement();
}

}  // namespace tq
