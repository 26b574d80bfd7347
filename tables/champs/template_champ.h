// TEMPLATE_CHAMP<A>: the one template behind the typed columns (the system's
// "_CHAMP_CLASS_"; a leading underscore and capital is reserved in C++). A is
// the storage array class; its value methods and parameter class are the
// column's. Each column class is one named instance (champs.h).
//
// Reads of a number without row give the type's default value; writes to it
// are ignored. SetValeur notifies nothing; CopierValeurDe notifies.
#pragma once

#include <type_traits>

#include "tables/champs/custom_champ.h"

namespace tq {

template <class A>
class TEMPLATE_CHAMP : public TCustomChamp {
 public:
  using Methodes = typename A::Methodes;
  using Parametre = typename A::Parametre;
  using TypeValeur = typename A::TypeValeur;

  TEMPLATE_CHAMP(const std::string& nom, TTableDesChamps* table, TGestionnaireIndicesExternes* gestionnaire,
                 bool libererValeurs)
      : TCustomChamp(nom, table, gestionnaire), valeurs_(A::CreateAvecTaille(0, 100)) {
    valeurs_->SetLibererElements(libererValeurs);
    SetStockage(valeurs_);
  }

  // The type's default value (an empty reset duration, nothing for objects).
  static TypeValeur Defaut() {
    TypeValeur v{};
    Methodes::Liberer(v, false);
    return v;
  }

  A* Valeurs() const { return valeurs_; }

  TypeValeur LireValeurStockee(int32_t n) const {
    int32_t position = 0;
    return Position(n, position) ? valeurs_->GetElementSansControle(position) : Defaut();
  }
  // An owned old value is released.
  void EcrireValeurStockee(int32_t n, TypeValeur valeur) {
    int32_t position = 0;
    if (Position(n, position)) valeurs_->SetElements(position, std::move(valeur));
  }
  TypeValeur LireValeurCache(int32_t n) const { return LireValeurStockee(n); }
  void MettreEnCache(TypeValeur valeur, int32_t n) {
    EcrireValeurStockee(n, std::move(valeur));
    NumerosEnCache()->Ajouter(n);
  }
  int ComparerValeur(const TypeValeur& valeur, int32_t n, TObject* parametre, int32_t mode) const {
    return Methodes::Comparer(valeur, GetValeur(n), static_cast<TypeModeComparaison>(mode), parametre);
  }
  // The number of a row holding the value: forwards the first at or after
  // the start, backwards the last at or before it; start 2147483647 is the
  // first (forwards) or last (backwards) row. False, with numero 2147483647,
  // when none or when the start has no row.
  bool ChercherValeur(const TypeValeur& valeur, int32_t& numero, bool versLaFin, int32_t depart) const {
    numero = NumeroArticleNul;
    int32_t debut = 0;
    if (depart == NumeroArticleNul) debut = versLaFin ? 0 : valeurs_->GetNombreElements() - 1;
    else if (!Position(depart, debut)) return false;
    int32_t position = 0;
    if (!valeurs_->Chercher(valeur, position, debut, versLaFin)) return false;
    return Gestionnaire()->GetNumero(position, numero);
  }

  virtual TypeValeur GetValeur(int32_t n) const { return EstCalcule() ? LireValeurCalculee(n) : LireValeurStockee(n); }
  virtual void SetValeur(int32_t n, TypeValeur valeur) { EcrireValeurStockee(n, std::move(valeur)); }

  // The value along the path for the first reference (the type's default for
  // none): the value of column k in that reference's table.
  virtual TypeValeur GetValeurParReferences(const std::vector<TypeReferenceArticle>& references, int32_t k) const {
    if (references.empty()) return Defaut();
    const TypeReferenceArticle& r = references.front();
    TCustomChamp* c = Table()->ChampDeReference(r, k);
    return c ? Meme(*c).GetValeur(r.Numero) : Defaut();
  }

  int32_t GetNombreValeurs() const override { return valeurs_->GetNombreElements(); }
  bool EstValeurVide(int32_t n) const override { return Methodes::EstVide(GetValeur(n)); }
  void ReinitialiserValeur(int32_t position) override { valeurs_->SetElements(position, Defaut()); }
  void InsererValeurDefaut(int32_t position) override { valeurs_->Inserer(Defaut(), position); }
  int ComparerAvec(const TCustomChamp& autre, int32_t nAutre, int32_t n, TObject* parametre,
                   int32_t mode) const override {
    return Methodes::Comparer(Meme(autre).GetValeur(nAutre), GetValeur(n), static_cast<TypeModeComparaison>(mode),
                              parametre);
  }
  void CopierValeurDe(const TCustomChamp& autre, int32_t nSource, int32_t nCible) override {
    SetValeur(nCible, Meme(autre).GetValeur(nSource));
    Notifier(IdEvenement(), nullptr);
  }
  void LireDansParametre(int32_t n, TCustomParametre* parametre) const override {
    auto* p = dynamic_cast<Parametre*>(parametre);
    if (!p) ErreurTranstypage();
    p->SetValeur(GetValeur(n));
  }
  void EcrireDepuisParametre(int32_t n, const TCustomParametre* parametre) override {
    auto* p = dynamic_cast<const Parametre*>(parametre);
    if (!p) ErreurTranstypage();
    SetValeur(n, p->GetValeur());
  }
  TCustomArray* CreerStockage(int32_t capacite) const override { return A::CreateAvecTaille(capacite, 100); }
  void CopierVersTableau(int32_t n, TCustomArray* tableau, int32_t indice) const override {
    auto* t = dynamic_cast<A*>(tableau);
    if (!t) ErreurTranstypage();
    if (indice < t->GetNombreElements()) t->SetElements(indice, GetValeur(n));
    else t->Ajouter(GetValeur(n));
  }
  std::string TracerElements(uint8_t option, TCustomTraceur* traceur) override {
    return valeurs_->Tracer(option, traceur);
  }

 protected:
  // Row n's value computed along the path, kept by the same column of the
  // table its reference designates (the origin's, for a transient table).
  TypeValeur LireValeurCalculee(int32_t n) const {
    TypeReferenceArticle r;
    Table()->GetReference(n, r);
    auto* c = dynamic_cast<TEMPLATE_CHAMP*>(Table()->ChampDeReference(r, IndiceChamp()));
    int32_t position = 0;
    if (!c || !c->EstCalcule() || !c->Gestionnaire()->GetPosition(r.Numero, position)) return Defaut();
    if (c->EstCacheInvalide()) c->NumerosEnCache()->Vider();
    if (!c->EstHorsCache(r.Numero)) return c->LireValeurCache(r.Numero);
    std::vector<TypeReferenceArticle> atteints;
    c->InfosAcces()->Calculer(r, atteints);
    TypeValeur v = GetValeurParReferences(atteints, c->InfosAcces()->IndiceChampFinal());
    c->MettreEnCache(v, r.Numero);
    return c->LireValeurCache(r.Numero);
  }

 private:
  static const TEMPLATE_CHAMP& Meme(const TCustomChamp& c) {
    auto* t = dynamic_cast<const TEMPLATE_CHAMP*>(&c);
    if (!t) ErreurTranstypage();
    return *t;
  }

  A* const valeurs_;
};

}  // namespace tq
