/*
 * Holds the non-template helpers of the client routines: the success test, access to a table's
 * cursor, and the extraction of the articles in error from a result. The Copier functions hand
 * back the result they were given, so they can wrap a service call inside a routine.
 */
#include "services/client/routine_client.h"

#include "base/containers/arrays.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "replica/base/net_xi.h"
#include "services/framework/services_base.h"

namespace tq {

bool ResultatSucces(const Ref<IResultat>& resultat) { return !resultat || !resultat->EstErreur(); }

void* CurseurTable(TNetXi* table) { return table ? table->GetXi() : nullptr; }

// A missing table and a missing cursor both give 0, the same value as no current article.
uint32_t ArticleCourantTable(TNetXi* table) {
  void* curseur = CurseurTable(table);
  return curseur ? XiArticleCourant(curseur) : 0;
}

namespace {
TArrayOfNumero* ArticlesEnErreurDe(const Ref<IResultat>& resultat) {
  // Other kinds of result do not offer this interface, and the callers then see a null array.
  Ref<IResultatOperationTableau> tableau = Interroger<IResultatOperationTableau>(resultat);
  return tableau ? tableau->GetArticlesEnErreur() : nullptr;
}
}  // namespace

Ref<IResultat> CopierArticlesEnErreur(Ref<IResultat> resultat, TArrayOfNumero* enErreur) {
  // On success the destination is not touched, so whatever it held before the call stays there.
  if (enErreur && !ResultatSucces(resultat))
    if (TArrayOfNumero* source = ArticlesEnErreurDe(resultat)) enErreur->Copier(*source);
  return resultat;
}

Ref<IResultat> CopierArticlesEnErreur(Ref<IResultat> resultat, std::vector<uint32_t>* enErreur) {
  if (enErreur && !ResultatSucces(resultat))
    if (TArrayOfNumero* source = ArticlesEnErreurDe(resultat)) source->GetTableau(*enErreur);
  return resultat;
}

int32_t NombreArticlesEnErreur(const Ref<IResultat>& resultat) {
  TArrayOfNumero* source = ArticlesEnErreurDe(resultat);
  return source ? source->GetNombreElements() : 0;
}

void JournaliserEchecIgnore(const char* routine, const Ref<IResultat>& resultat) noexcept {
  if (ResultatSucces(resultat)) return;
  // Building the message can raise, and an exception leaving a noexcept function would end the
  // program.
  try {
    JournaliserSansEchec(std::string(routine) + ": " + resultat->GetMessage());
  } catch (...) {
    // Only the log line is lost.
  }
}

}  // namespace tq
