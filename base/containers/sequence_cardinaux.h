// TSequenceCardinaux: a sequence of 32-bit numbers held as a counted B-tree
// whose nodes are shared between copies. A copy costs O(1); a change copies
// only the nodes on its path, so a saved copy keeps its content. Reading or
// changing at a position and searching cost O(log n).
//
// Positions are 0-based. Copies of one sequence share nodes with non-atomic
// counts: a family of copies is used by one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace tq {

class TSequenceCardinaux {
 public:
  TSequenceCardinaux() = default;
  TSequenceCardinaux(const TSequenceCardinaux& autre);
  TSequenceCardinaux(TSequenceCardinaux&& autre) noexcept : racine_(autre.racine_) { autre.racine_ = nullptr; }
  TSequenceCardinaux& operator=(const TSequenceCardinaux& autre);
  TSequenceCardinaux& operator=(TSequenceCardinaux&& autre) noexcept;
  ~TSequenceCardinaux() { Relacher(racine_); }

  uint32_t Taille() const { return racine_ ? racine_->total : 0; }
  bool EstVide() const { return Taille() == 0; }
  // position < Taille().
  uint32_t A(uint32_t position) const;
  uint32_t Dernier() const;  // the sequence is not empty
  // position <= Taille().
  void Inserer(uint32_t position, uint32_t valeur);
  void Ajouter(uint32_t valeur) { Inserer(Taille(), valeur); }
  // position < Taille().
  void Supprimer(uint32_t position);
  void Vider();
  // Replaces the content by valeurs, in O(n).
  void Construire(const std::vector<uint32_t>& valeurs);
  // Appends the content to sortie.
  void Lister(std::vector<uint32_t>& sortie) const;

  // The first position whose value is not "before": avant(valeur, position)
  // must be true for a prefix of the sequence and false after it. Taille()
  // when every value is before.
  template <class Avant>
  uint32_t BorneInf(Avant avant) const;

  // For a sequence kept in ascending order of values.
  uint32_t RangDe(uint32_t valeur) const {  // how many values are below valeur
    return BorneInf([valeur](uint32_t v, uint32_t) { return v < valeur; });
  }
  bool Contient(uint32_t valeur) const {
    uint32_t p = RangDe(valeur);
    return p < Taille() && A(p) == valeur;
  }
  bool InsererTrie(uint32_t valeur);  // false when already present
  bool RetirerTrie(uint32_t valeur);  // false when absent

 private:
  static constexpr int CapaciteFeuille = 128;
  static constexpr int CapaciteInterne = 64;

  struct Noeud {
    uint32_t refs;
    uint32_t total;  // values in the subtree
    uint16_t n;      // values (leaf) or children (internal)
    bool feuille;
  };
  struct Feuille : Noeud {
    uint32_t valeurs[CapaciteFeuille];
  };
  struct Interne : Noeud {
    Noeud* enfants[CapaciteInterne];
    uint32_t comptes[CapaciteInterne];   // total of each child
    uint32_t derniers[CapaciteInterne];  // last value of each child
  };

  static Feuille* NouvelleFeuille();
  static Interne* NouvelInterne();
  static void Relacher(Noeud* p);
  static void RendreUnique(Noeud*& p);
  static uint32_t DernierDe(const Noeud* p) {
    return p->feuille ? static_cast<const Feuille*>(p)->valeurs[p->n - 1]
                      : static_cast<const Interne*>(p)->derniers[p->n - 1];
  }
  static Noeud* InsererDans(Noeud*& p, uint32_t position, uint32_t valeur);
  static Noeud* InsererEnfant(Interne* in, int place, Noeud* enfant);
  static void SupprimerDans(Noeud*& p, uint32_t position);
  static void ListerDans(const Noeud* p, std::vector<uint32_t>& sortie);

  Noeud* racine_ = nullptr;
};

template <class Avant>
uint32_t TSequenceCardinaux::BorneInf(Avant avant) const {
  const Noeud* p = racine_;
  if (!p) return 0;
  uint32_t base = 0;
  while (!p->feuille) {
    const Interne* in = static_cast<const Interne*>(p);
    uint32_t debut[CapaciteInterne];
    uint32_t s = base;
    for (int i = 0; i < in->n; ++i) {
      debut[i] = s;
      s += in->comptes[i];
    }
    int lo = 0, hi = in->n;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (avant(in->derniers[mid], debut[mid] + in->comptes[mid] - 1))
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo == in->n) return s;
    base = debut[lo];
    p = in->enfants[lo];
  }
  const Feuille* f = static_cast<const Feuille*>(p);
  int lo = 0, hi = f->n;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (avant(f->valeurs[mid], base + static_cast<uint32_t>(mid)))
      lo = mid + 1;
    else
      hi = mid;
  }
  return base + static_cast<uint32_t>(lo);
}

}  // namespace tq
