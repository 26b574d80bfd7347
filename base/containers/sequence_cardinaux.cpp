/*
 * Stores the sequence in a tree whose leaves hold the values and whose internal nodes hold, for
 * each child, its count and last value. Positions are resolved by subtracting child counts on the
 * way down, and ordered searches by comparing last values. Before a node is changed, RendreUnique
 * gives this sequence its own copy if others share it, working from the root towards the leaf.
 * Splits travel back up as a new right sibling, and may add a level at the root; removals drop
 * emptied nodes and may take levels away.
 */
#include "base/containers/sequence_cardinaux.h"

#include <algorithm>
#include <cstring>

namespace tq {

TSequenceCardinaux::Feuille* TSequenceCardinaux::NouvelleFeuille() {
  Feuille* f = new Feuille;
  // The single reference belongs to the caller, who hands it to a parent or to racine_. The values
  // array is left unset; only the first n entries may be read.
  f->refs = 1;
  f->total = 0;
  f->n = 0;
  f->feuille = true;
  return f;
}

TSequenceCardinaux::Interne* TSequenceCardinaux::NouvelInterne() {
  Interne* in = new Interne;
  in->refs = 1;
  in->total = 0;
  in->n = 0;
  in->feuille = false;
  return in;
}

TSequenceCardinaux::TSequenceCardinaux(const TSequenceCardinaux& autre) : racine_(autre.racine_) {
  if (racine_) ++racine_->refs;
}

TSequenceCardinaux& TSequenceCardinaux::operator=(const TSequenceCardinaux& autre) {
  // The new reference is taken before the old one is dropped, so assigning a sequence to itself
  // cannot free its own tree.
  if (autre.racine_) ++autre.racine_->refs;
  Relacher(racine_);
  racine_ = autre.racine_;
  return *this;
}

TSequenceCardinaux& TSequenceCardinaux::operator=(TSequenceCardinaux&& autre) noexcept {
  if (this != &autre) {
    Relacher(racine_);
    racine_ = autre.racine_;
    autre.racine_ = nullptr;
  }
  return *this;
}

void TSequenceCardinaux::Relacher(Noeud* p) {
  // Gives up one reference. Children are released only when the node itself dies, since a
  // surviving node still holds its references to them.
  if (!p || --p->refs > 0) return;
  if (p->feuille) {
    delete static_cast<Feuille*>(p);
    return;
  }
  Interne* in = static_cast<Interne*>(p);
  for (int i = 0; i < in->n; ++i) Relacher(in->enfants[i]);
  delete in;
}

void TSequenceCardinaux::RendreUnique(Noeud*& p) {
  if (p->refs == 1) return;
  Noeud* copie;
  if (p->feuille) {
    copie = new Feuille(*static_cast<Feuille*>(p));
  } else {
    Interne* in = new Interne(*static_cast<Interne*>(p));
    // The copy is a second parent of the same children, so each gains a reference. That also makes
    // them shared, so the next step down copies the child on the path in its turn.
    for (int i = 0; i < in->n; ++i) ++in->enfants[i]->refs;
    copie = in;
  }
  // The copy constructor also copied the original's count, which must be reset to the one
  // reference held by p.
  copie->refs = 1;
  --p->refs;
  p = copie;
}

uint32_t TSequenceCardinaux::A(uint32_t position) const {
  const Noeud* p = racine_;
  while (!p->feuille) {
    const Interne* in = static_cast<const Interne*>(p);
    int i;
    if (position < in->total / 2) {
      i = 0;
      while (position >= in->comptes[i]) position -= in->comptes[i++];
    } else {  // from the end: appends and look-ups near it
      // debut is the position of the first value of child i. With counts 100, 50 and 30, position
      // 160 starts at the last child with debut 150 and becomes position 10 inside it.
      i = in->n - 1;
      uint32_t debut = in->total - in->comptes[i];
      while (position < debut) debut -= in->comptes[--i];
      position -= debut;
    }
    p = in->enfants[i];
  }
  return static_cast<const Feuille*>(p)->valeurs[position];
}

uint32_t TSequenceCardinaux::Dernier() const { return DernierDe(racine_); }

// Inserts into the subtree p; answers the new right sibling when p split.
TSequenceCardinaux::Noeud* TSequenceCardinaux::InsererDans(Noeud*& p, uint32_t position, uint32_t valeur) {
  RendreUnique(p);
  if (p->feuille) {
    Feuille* f = static_cast<Feuille*>(p);
    auto inserer = [](Feuille* g, uint32_t pos, uint32_t v) {
      std::memmove(g->valeurs + pos + 1, g->valeurs + pos, (g->n - pos) * sizeof(uint32_t));
      g->valeurs[pos] = v;
      ++g->n;
      ++g->total;
    };
    if (f->n < CapaciteFeuille) {
      inserer(f, position, valeur);
      return nullptr;
    }
    Feuille* d = NouvelleFeuille();
    // Rising values thus leave full leaves of 128 behind them instead of half-empty ones.
    if (position == f->n) {  // appending: keep the full leaf full
      inserer(d, 0, valeur);
      return d;
    }
    // A full leaf splits 64 and 64. Position 64 goes to the end of the left half, and position 70
    // becomes 6 in the right half.
    const int moitie = CapaciteFeuille / 2;
    d->n = static_cast<uint16_t>(CapaciteFeuille - moitie);
    std::memcpy(d->valeurs, f->valeurs + moitie, d->n * sizeof(uint32_t));
    d->total = d->n;
    f->n = moitie;
    f->total = moitie;
    if (position <= static_cast<uint32_t>(moitie))
      inserer(f, position, valeur);
    else
      inserer(d, position - moitie, valeur);
    return d;
  }
  Interne* in = static_cast<Interne*>(p);
  // The first child whose end is not before position (the last one at most).
  int i;
  // A position on the border between two children goes to the end of the left one, whichever side
  // the scan starts from. With counts 3 and 4, position 3 is the end of the first child.
  if (position <= in->total / 2) {
    i = 0;
    while (i + 1 < in->n && position > in->comptes[i]) position -= in->comptes[i++];
  } else {  // from the end: appends
    i = in->n - 1;
    uint32_t debut = in->total - in->comptes[i];
    while (i > 0 && position <= debut) debut -= in->comptes[--i];
    position -= debut;
  }
  Noeud* droite = InsererDans(in->enfants[i], position, valeur);
  ++in->total;
  // The count is read again from the child rather than incremented, because a split has moved part
  // of its values to droite.
  in->comptes[i] = in->enfants[i]->total;
  in->derniers[i] = DernierDe(in->enfants[i]);
  if (!droite) return nullptr;
  return InsererEnfant(in, i + 1, droite);
}

// Puts enfant at place among in's children (its values are already counted in
// in->total); answers the new right sibling when in split.
TSequenceCardinaux::Noeud* TSequenceCardinaux::InsererEnfant(Interne* in, int place, Noeud* enfant) {
  auto inserer = [](Interne* g, int j, Noeud* e) {
    for (int k = g->n; k > j; --k) {
      g->enfants[k] = g->enfants[k - 1];
      g->comptes[k] = g->comptes[k - 1];
      g->derniers[k] = g->derniers[k - 1];
    }
    g->enfants[j] = e;
    g->comptes[j] = e->total;
    g->derniers[j] = DernierDe(e);
    ++g->n;
  };
  if (in->n < CapaciteInterne) {
    inserer(in, place, enfant);
    return nullptr;
  }
  Interne* d = NouvelInterne();
  const bool ajout = place == in->n;  // appending: keep the full node full
  // An append cuts after the last child, so the new node starts empty and receives only enfant.
  // Otherwise 32 children stay and 32 move.
  const int coupe = ajout ? in->n : CapaciteInterne / 2;
  for (int k = coupe; k < in->n; ++k) {
    d->enfants[d->n] = in->enfants[k];
    d->comptes[d->n] = in->comptes[k];
    d->derniers[d->n] = in->derniers[k];
    ++d->n;
  }
  in->n = static_cast<uint16_t>(coupe);
  if (!ajout && place <= coupe)
    inserer(in, place, enfant);
  else
    inserer(d, place - coupe, enfant);
  auto recompter = [](Interne* g) {
    uint32_t t = 0;
    for (int k = 0; k < g->n; ++k) t += g->comptes[k];
    g->total = t;
  };
  // in->total still covers the values of both halves, and d->total is still 0, so both are summed
  // again from the counts of their children.
  recompter(in);
  recompter(d);
  return d;
}

void TSequenceCardinaux::Inserer(uint32_t position, uint32_t valeur) {
  if (!racine_) racine_ = NouvelleFeuille();
  Noeud* droite = InsererDans(racine_, position, valeur);
  if (!droite) return;
  // The old root split, so the tree gains a level. The references held by racine_ and droite pass
  // to the new root without any change of count.
  Interne* r = NouvelInterne();
  r->n = 2;
  r->enfants[0] = racine_;
  r->enfants[1] = droite;
  r->comptes[0] = racine_->total;
  r->comptes[1] = droite->total;
  r->derniers[0] = DernierDe(racine_);
  r->derniers[1] = DernierDe(droite);
  r->total = racine_->total + droite->total;
  racine_ = r;
}

void TSequenceCardinaux::SupprimerDans(Noeud*& p, uint32_t position) {
  RendreUnique(p);
  // The total drops before the descent, so position must be valid: nothing below checks it.
  --p->total;
  if (p->feuille) {
    Feuille* f = static_cast<Feuille*>(p);
    std::memmove(f->valeurs + position, f->valeurs + position + 1, (f->n - position - 1) * sizeof(uint32_t));
    --f->n;
    return;
  }
  Interne* in = static_cast<Interne*>(p);
  int i = 0;
  while (position >= in->comptes[i]) position -= in->comptes[i++];
  SupprimerDans(in->enfants[i], position);
  // DernierDe reads entry n - 1, so it may only be called on a child that still holds values.
  // Nodes that are merely sparse are not merged with a neighbour; only an emptied one is removed.
  if (in->enfants[i]->total > 0) {
    in->comptes[i] = in->enfants[i]->total;
    in->derniers[i] = DernierDe(in->enfants[i]);
    return;
  }
  Relacher(in->enfants[i]);
  for (int k = i; k + 1 < in->n; ++k) {
    in->enfants[k] = in->enfants[k + 1];
    in->comptes[k] = in->comptes[k + 1];
    in->derniers[k] = in->derniers[k + 1];
  }
  --in->n;
}

void TSequenceCardinaux::Supprimer(uint32_t position) {
  SupprimerDans(racine_, position);
  if (racine_->total == 0) {
    Relacher(racine_);
    racine_ = nullptr;
    return;
  }
  while (!racine_->feuille && racine_->n == 1) {
    // Releasing the old root also releases its child, so the child first takes the extra reference
    // that racine_ will hold.
    Noeud* seul = static_cast<Interne*>(racine_)->enfants[0];
    ++seul->refs;
    Relacher(racine_);
    racine_ = seul;
  }
}

void TSequenceCardinaux::Vider() {
  Relacher(racine_);
  racine_ = nullptr;
}

void TSequenceCardinaux::Construire(const std::vector<uint32_t>& valeurs) {
  Vider();
  if (valeurs.empty()) return;
  std::vector<Noeud*> niveau;
  for (size_t i = 0; i < valeurs.size(); i += CapaciteFeuille) {
    Feuille* f = NouvelleFeuille();
    f->n = static_cast<uint16_t>(std::min<size_t>(CapaciteFeuille, valeurs.size() - i));
    f->total = f->n;
    std::memcpy(f->valeurs, valeurs.data() + i, f->n * sizeof(uint32_t));
    niveau.push_back(f);
  }
  // Each pass groups up to 64 nodes under a parent until one is left. For 20000 values, 157 leaves
  // give 3 parents and then one root; up to 128 values, the single leaf is itself the root.
  while (niveau.size() > 1) {
    std::vector<Noeud*> parents;
    for (size_t i = 0; i < niveau.size(); i += CapaciteInterne) {
      Interne* in = NouvelInterne();
      for (size_t k = i; k < niveau.size() && k < i + CapaciteInterne; ++k) {
        in->enfants[in->n] = niveau[k];
        in->comptes[in->n] = niveau[k]->total;
        in->derniers[in->n] = DernierDe(niveau[k]);
        in->total += niveau[k]->total;
        ++in->n;
      }
      parents.push_back(in);
    }
    niveau.swap(parents);
  }
  racine_ = niveau[0];
}

void TSequenceCardinaux::ListerDans(const Noeud* p, std::vector<uint32_t>& sortie) {
  if (p->feuille) {
    const Feuille* f = static_cast<const Feuille*>(p);
    sortie.insert(sortie.end(), f->valeurs, f->valeurs + f->n);
    return;
  }
  const Interne* in = static_cast<const Interne*>(p);
  for (int i = 0; i < in->n; ++i) ListerDans(in->enfants[i], sortie);
}

void TSequenceCardinaux::Lister(std::vector<uint32_t>& sortie) const {
  if (!racine_) return;
  // The total in the root gives the exact final size, so the walk below appends without
  // reallocating.
  sortie.reserve(sortie.size() + racine_->total);
  ListerDans(racine_, sortie);
}

bool TSequenceCardinaux::InsererTrie(uint32_t valeur) {
  if (EstVide() || Dernier() < valeur) {  // the usual case: rising values
    Ajouter(valeur);
    return true;
  }
  // RangDe gives the first position whose value is not below valeur, which is both where a
  // duplicate would be and where a new value belongs. In 10 20 30, 20 gives 1 and is refused; 25
  // gives 2 and goes in before 30.
  uint32_t p = RangDe(valeur);
  if (p < Taille() && A(p) == valeur) return false;
  Inserer(p, valeur);
  return true;
}

bool TSequenceCardinaux::RetirerTrie(uint32_t valeur) {
  uint32_t p = RangDe(valeur);
  // On an empty sequence both the rank and Taille() are 0, so this returns before A or Supprimer
  // would use a null root.
  if (p >= Taille() || A(p) != valeur) return false;
  Supprimer(p);
  return true;
}

}  // namespace tq
