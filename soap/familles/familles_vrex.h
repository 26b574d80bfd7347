// The operation families that the service's ports share, written once as
// templates over a key kind. A key kind A gives:
//   using Enregistrement = ...;                  its table's record type
//   static void* Tampon();                       the record buffer of the current base's table
//   static uint32_t ArticleExclu();              an article that is never a valid key (0: none)
//   static const TFormesVrex Invalides, NonSupprimables;
//   static bool EstArticleVide(const Enregistrement&);  the kind's empty article (full lists skip it)
// and, for extraction, static uint8_t& Extrait(Enregistrement&). A kind
// may also give:
//   static bool Accepte(const Enregistrement&);  a further test of a read article
//   static uint32_t Nombre();                    its count, in place of the table's
//   static void Tous(std::vector<uint32_t>&);    its full list, ascending
//   static bool EstExtrait(uint32_t), static void Extraire(bool);
//                                                extraction kept outside the record
//
// A key is valid when its table holds an article in use with that number;
// the test leaves it current, so the reads and change routines that follow
// act on it. Tables' buffers and current articles are shared: the host runs
// one request at a time. Change routines are the callers' (the business
// services' client routines): they answer false on failure.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "soap/messages/cles_messages_vrex.h"

namespace tq {

// The service's keys are enumerations over their number: the generated
// methods hand the families numbers and answer keys.
template <class E>
std::vector<uint32_t> NumerosVrex(const std::vector<E>& cles) {
  std::vector<uint32_t> r(cles.size());
  for (size_t i = 0; i < cles.size(); ++i) r[i] = static_cast<uint32_t>(cles[i]);
  return r;
}
template <class E>
std::vector<E> ClesDeNumerosVrex(const std::vector<uint32_t>& numeros) {
  std::vector<E> r(numeros.size());
  for (size_t i = 0; i < numeros.size(); ++i) r[i] = static_cast<E>(numeros[i]);
  return r;
}

// A table's record buffer; none without the table (no base loaded), which
// the cursor routines answer as holding no article.
template <class T>
void* TamponTableVrex(T* table) {
  return table ? table->GetXi() : nullptr;
}

template <class A>
typename A::Enregistrement& CourantVrex() {
  return *static_cast<typename A::Enregistrement*>(A::Tampon());
}

// Key check: never raises.
template <class A>
bool EstCleValideVrex(uint32_t cle) {
  if (cle == 0 || cle == A::ArticleExclu() || !XiLire(A::Tampon(), cle)) return false;
  if constexpr (requires(const typename A::Enregistrement& e) { A::Accepte(e); })
    return A::Accepte(CourantVrex<A>());
  else
    return true;
}

// Valid-key and invalid-key filters: order and duplicates kept.
template <class A>
std::vector<uint32_t> FiltrerClesVrex(const std::vector<uint32_t>& cles, bool valides) {
  std::vector<uint32_t> r;
  for (uint32_t c : cles)
    if (EstCleValideVrex<A>(c) == valides) r.push_back(c);
  return r;
}

// Single key check: the one-key sentence of the invalid forms, else the
// article is current.
template <class A>
void VerifierCleVrex(uint32_t cle) {
  if (!EstCleValideVrex<A>(cle)) LeverMessageVrex(PhraseClesVrex(A::Invalides, {cle}));
}

// Collected key check: action(index, key) for each valid key, its article
// current; then the sentence of the invalid keys, if any. What the action
// did stays done.
template <class A, class F>
void PourChaqueCleValideVrex(const std::vector<uint32_t>& cles, F&& action) {
  TypeChaineComposee invalides;
  InitialiserFormesVrex(A::Invalides, invalides);
  for (size_t i = 0; i < cles.size(); ++i) {
    if (EstCleValideVrex<A>(cles[i]))
      action(i, cles[i]);
    else
      AjouterCleVrex(cles[i], invalides);
  }
  LeverSiClesVrex(invalides);
}

// The articles of the table, the excluded one left out when sansExclu.
template <class A>
uint32_t NombreVrex(bool sansExclu) {
  if constexpr (requires { A::Nombre(); }) {
    return A::Nombre();
  } else {
    const uint32_t n = XiNombreArticles(A::Tampon());
    return sansExclu && n > 0 && A::ArticleExclu() != 0 ? n - 1 : n;
  }
}

// Full list: index 0 in number order, the empty article skipped, at most
// nombre keys.
template <class A>
std::vector<uint32_t> TousLesVrex(uint32_t nombre) {
  std::vector<uint32_t> r;
  r.reserve(nombre);
  if constexpr (requires { A::Tous(r); }) {
    A::Tous(r);
  } else {
    void* t = A::Tampon();
    const uint32_t articles = XiNombreArticles(t);
    for (uint32_t p = 1; p <= articles && r.size() < nombre; ++p) {
      if (!XiAllerAPosition(t, 0, p)) continue;
      if (!A::EstArticleVide(CourantVrex<A>())) r.push_back(XiArticleCourant(t));
    }
  }
  return r;
}

// Array read: lire(current record) at the place of each valid key; nothing
// is answered when a key is invalid.
template <class A, class F>
auto LireTableauVrex(const std::vector<uint32_t>& cles, F&& lire) {
  std::vector<decltype(lire(CourantVrex<A>()))> r(cles.size());
  PourChaqueCleValideVrex<A>(cles, [&](size_t i, uint32_t) { r[i] = lire(CourantVrex<A>()); });
  return r;
}

// Value read: the array read of one key, copied out of the array (an array
// of booleans answers a proxy into itself).
template <class A, class F>
auto LireValeurVrex(uint32_t cle, F&& lire) {
  using T = decltype(lire(CourantVrex<A>()));
  return static_cast<T>(LireTableauVrex<A>(std::vector<uint32_t>{cle}, lire)[0]);
}

// A property of a key kind: its stored form, how it reads as an answer, how
// a request's value is checked and converted, compared and changed.
template <class A, class Stocke>
struct TProprieteVrex {
  Stocke (*Valeur)(const typename A::Enregistrement&);
  void (*Valider)(std::string_view valeur);  // raises
  Stocke (*Convertir)(std::string_view valeur);
  bool (*Egal)(const Stocke&, const Stocke&);
  bool (*Modifier)(const Stocke&);  // the change routine, on the current article
  TCleMessageVrex<'D'> Echec;
};

// Value write: nothing is sent when the converted value equals the stored one.
template <class A, class Stocke>
void EcrireValeurVrex(const TProprieteVrex<A, Stocke>& p, uint32_t cle, std::string_view valeur) {
  VerifierCleVrex<A>(cle);
  p.Valider(valeur);
  const Stocke nouvelle = p.Convertir(valeur);
  if (p.Egal(nouvelle, p.Valeur(CourantVrex<A>()))) return;
  if (!p.Modifier(nouvelle)) LeverEchecServiceVrex(p.Echec, cle);
}

// Sort by the positions of the articles in an index (index 0: by key).
template <class A>
std::vector<uint32_t> TrierVrex(const std::vector<uint32_t>& cles, int index) {
  void* t = A::Tampon();
  std::vector<uint32_t> positions;
  positions.reserve(cles.size());
  PourChaqueCleValideVrex<A>(cles, [&](size_t, uint32_t c) { positions.push_back(XiPositionArticle(t, c, index)); });
  std::sort(positions.begin(), positions.end());
  for (uint32_t& p : positions) p = XiArticleALaPosition(t, p, index);
  return positions;
}

// Restriction: the valid keys whose current record satisfies the condition.
template <class A, class F>
std::vector<uint32_t> RestreindreVrex(const std::vector<uint32_t>& cles, F&& condition) {
  std::vector<uint32_t> r;
  PourChaqueCleValideVrex<A>(cles, [&](size_t, uint32_t c) {
    if (condition(CourantVrex<A>())) r.push_back(c);
  });
  return r;
}

// Extraction: the flag written locally for each valid key, never sent.
template <class A>
void ExtraireTableauVrex(const std::vector<uint32_t>& cles, bool extrait) {
  if constexpr (requires { A::Extraire(extrait); }) {
    PourChaqueCleValideVrex<A>(cles, [&](size_t, uint32_t) { A::Extraire(extrait); });
  } else {
    PourChaqueCleValideVrex<A>(cles, [&](size_t, uint32_t) {
      uint8_t& drapeau = A::Extrait(CourantVrex<A>());
      if ((drapeau != 0) == extrait) return;
      drapeau = extrait ? 1 : 0;
      XiModifierCourant(A::Tampon());
    });
  }
}
template <class A>
bool EstExtraitVrex(uint32_t cle) {
  VerifierCleVrex<A>(cle);
  if constexpr (requires { A::EstExtrait(cle); })
    return A::EstExtrait(cle);
  else
    return A::Extrait(CourantVrex<A>()) != 0;
}

// Ascending, without duplicates.
std::vector<uint32_t> TriesUniquesVrex(std::vector<uint32_t> cles);

// Deletion, variant A: the collected check first, as every other operation
// of the port makes it (an unknown key would otherwise answer success, and
// nothing is deleted when a key is invalid); then every key to the service,
// which answers the numbers it did not delete; those are reported in its
// order. A failed call that names none reports the keys whose article still
// exists.
template <class A, class F>
void SupprimerVarianteAVrex(const std::vector<uint32_t>& cles, F&& supprimer) {
  PourChaqueCleValideVrex<A>(cles, [](size_t, uint32_t) {});
  std::vector<uint32_t> restes;
  if (!supprimer(cles, restes) && restes.empty())
    for (uint32_t c : TriesUniquesVrex(cles))
      if (XiExiste(A::Tampon(), c)) restes.push_back(c);
  TypeChaineComposee chaine;
  InitialiserFormesVrex(A::NonSupprimables, chaine);
  for (uint32_t c : restes) AjouterCleVrex(c, chaine);
  LeverSiClesVrex(chaine);
}

// Variant B: the keys as a set; then every key whose article still exists.
template <class A, class F>
void SupprimerVarianteBVrex(const std::vector<uint32_t>& cles, F&& supprimer) {
  const std::vector<uint32_t> ensemble = TriesUniquesVrex(cles);
  supprimer(ensemble);
  TypeChaineComposee chaine;
  InitialiserFormesVrex(A::NonSupprimables, chaine);
  for (uint32_t c : ensemble)
    if (XiExiste(A::Tampon(), c)) AjouterCleVrex(c, chaine);
  LeverSiClesVrex(chaine);
}

// Variant C: the collected check first (nothing is deleted when a key is
// invalid); then the numbers of the service's answer that are still valid.
template <class A, class F>
void SupprimerVarianteCVrex(const std::vector<uint32_t>& cles, F&& supprimer) {
  std::vector<uint32_t> valides;
  PourChaqueCleValideVrex<A>(cles, [&](size_t, uint32_t c) { valides.push_back(c); });
  std::vector<uint32_t> restes;
  supprimer(TriesUniquesVrex(std::move(valides)), restes);
  TypeChaineComposee chaine;
  InitialiserFormesVrex(A::NonSupprimables, chaine);
  for (uint32_t c : restes)
    if (EstCleValideVrex<A>(c)) AjouterCleVrex(c, chaine);
  LeverSiClesVrex(chaine);
}

// Relation list: the keys that marcher(key, out) gives, ascending without duplicates.
template <class A, class F>
std::vector<uint32_t> RelationVrex(uint32_t cle, F&& marcher) {
  VerifierCleVrex<A>(cle);
  std::vector<uint32_t> r;
  marcher(cle, r);
  return TriesUniquesVrex(std::move(r));
}

// Relation add (ajout) or remove: both keys checked in order; nothing sent
// when the relation already is (or is not); a failure raises echec with the
// two keys.
template <class A1, class A2, class Existe, class Changer>
void ChangerRelationVrex(uint32_t cle1, uint32_t cle2, bool ajout, Existe&& existe, Changer&& changer,
                         const TCleMessageVrex<'D', 'D'>& echec) {
  VerifierCleVrex<A1>(cle1);
  VerifierCleVrex<A2>(cle2);
  if (existe(cle1, cle2) == ajout) return;
  if (!changer(cle1, cle2)) LeverEchecServiceVrex(echec, cle1, cle2);
}

// Lookup: the article whose key, set into the buffer, an index finds
// exactly equal; 0 when none.
uint32_t ChercherExactVrex(void* tampon, int index);

// Lookup family: remplir(record) sets the search key; introuvable() raises.
template <class A, class Remplir, class Introuvable>
uint32_t AccederVrex(int index, Remplir&& remplir, Introuvable&& introuvable) {
  remplir(CourantVrex<A>());
  const uint32_t article = ChercherExactVrex(A::Tampon(), index);
  if (article == 0) introuvable();
  return article;
}

// Creation, after the caller's validators: creer() is the client routine,
// which leaves the created article current; echec() raises the service form.
// With an identifier, identifier() sets it on that article afterwards and
// echecIdentifiant() raises; the created article stays.
template <class A, class Creer, class Echec>
uint32_t CreerVrex(Creer&& creer, Echec&& echec) {
  if (!creer()) echec();
  return XiArticleCourant(A::Tampon());
}
template <class A, class Creer, class Echec, class Identifier, class EchecIdentifiant>
uint32_t CreerAvecIdentifiantVrex(Creer&& creer, Echec&& echec, Identifier&& identifier,
                                  EchecIdentifiant&& echecIdentifiant) {
  const uint32_t article = CreerVrex<A>(creer, echec);
  if (!identifier()) echecIdentifiant();
  return article;
}

}  // namespace tq
