// The frame every client routine runs on: the service of the current base,
// the call, the success test, the created article read into its table, and
// every exception turned into the routine's failure value. The routines
// report nothing: a caller that needs the reason checks its arguments first.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "services/client/acces_services.h"

namespace tq {

class TArrayOfNumero;
class TNetXi;

// A nil result or one that is not an error.
bool ResultatSucces(const Ref<IResultat>& resultat);
// The table's cursor (XiLire, XiArticleCourant); none without table.
void* CurseurTable(TNetXi* table);

// The routine's value: the call's, or echec when the service is missing, the
// call raises or the value cannot be made. appel(I&) gives the value.
template <class I, class T, class F>
T ExecuterRoutineClient(T echec, F&& appel) noexcept {
  try {
    Ref<I> service = ServiceDeListe<I>(ListeProxiesDeBase(IndexBaseServices()));
    if (!service) return echec;
    return std::forward<F>(appel)(*service);
  } catch (...) {
    return echec;
  }
}

// A Boolean routine: appel(I&) gives the operation's result.
template <class I, class F>
bool RoutineClient(F&& appel) noexcept {
  return ExecuterRoutineClient<I>(false, [&](I& s) { return ResultatSucces(std::forward<F>(appel)(s)); });
}

// A creation: appel(I&, uint32_t& cree) gives the result and the new number,
// which is then read in table (the table's current article when found).
// True only when the operation succeeded and the article is found.
template <class I, class F>
bool RoutineCreationClient(TNetXi* table, F&& appel) noexcept {
  return ExecuterRoutineClient<I>(false, [&](I& s) {
    uint32_t cree = 0;
    if (!ResultatSucces(std::forward<F>(appel)(s, cree))) return false;
    void* curseur = CurseurTable(table);
    return curseur && XiLire(curseur, cree);
  });
}

// The same giving the new number whether the table has it or not; 0 on
// failure.
template <class I, class F>
uint32_t RoutineCreationNumeroClient(TNetXi* table, F&& appel) noexcept {
  return ExecuterRoutineClient<I>(uint32_t{0}, [&](I& s) {
    uint32_t cree = 0;
    if (!ResultatSucces(std::forward<F>(appel)(s, cree))) return uint32_t{0};
    if (void* curseur = CurseurTable(table)) XiLire(curseur, cree);
    return cree;
  });
}

// The current article of table, 0 when it has none (the current-article
// forms call their routine with it).
uint32_t ArticleCourantTable(TNetXi* table);

// An array routine: true at once for an empty array (no service asked),
// else the Boolean routine.
template <class I, class F>
bool RoutineTableauClient(bool vide, F&& appel) noexcept {
  return vide || RoutineClient<I>(std::forward<F>(appel));
}

// resultat, whose articles in error are copied into enErreur when it is a
// failure, an array-operation result and enErreur is given.
Ref<IResultat> CopierArticlesEnErreur(Ref<IResultat> resultat, TArrayOfNumero* enErreur);
// The same into a vector.
Ref<IResultat> CopierArticlesEnErreur(Ref<IResultat> resultat, std::vector<uint32_t>* enErreur);
// The articles in error of an array-operation result (0 for another result).
int32_t NombreArticlesEnErreur(const Ref<IResultat>& resultat);
// The first element, defaut for an empty array.
inline uint32_t PremierElement(const std::vector<uint32_t>& tableau, uint32_t defaut) {
  return tableau.empty() ? defaut : tableau.front();
}
// A failure that the routine does not report, for the debug log.
void JournaliserEchecIgnore(const char* routine, const Ref<IResultat>& resultat) noexcept;

}  // namespace tq
