/*
 * Links, unlinks, finds and frees the nodes of a doubly linked list, working on its header and
 * nodes directly. Membership and position both come from one walk from Tete, so testing or
 * removing a node takes time linear in the list. Insertion and removal keep Tete and Queue on the
 * end nodes, and both are null when the list is empty. Moving a node is a removal followed by an
 * insertion.
 */
#include "base/containers/liste_chainee.h"

namespace tq {

TListeChainee* CreerListeChainee() { return new TListeChainee; }

void DetruireListeChainee(TListeChainee*& liste) {
  if (!liste) return;
  for (TMaillon* m = liste->Tete; m;) {
    // The link is read before the node that holds it is freed.
    TMaillon* suivant = m->Suivant;
    delete m;
    m = suivant;
  }
  delete liste;
  liste = nullptr;
}

TMaillon* CreerMaillon() { return new TMaillon; }

void DetruireMaillon(TMaillon* maillon, TListeChainee* liste) {
  if (!maillon) return;
  if (EstDansListeChainee(maillon, liste))
    RetirerMaillon(maillon, liste);
  else if (maillon->Suivant || maillon->Precedent)
    return;  // freeing it would break the list that holds it
  delete maillon;
}

bool EstDansListeChainee(const TMaillon* maillon, const TListeChainee* liste) {
  return PositionMaillon(maillon, liste) != 0;
}

void RetirerMaillon(TMaillon* maillon, TListeChainee* liste) {
  if (!maillon || !EstDansListeChainee(maillon, liste)) return;
  if (maillon->Precedent)
    maillon->Precedent->Suivant = maillon->Suivant;
  else
    liste->Tete = maillon->Suivant;
  if (maillon->Suivant)
    maillon->Suivant->Precedent = maillon->Precedent;
  else
    liste->Queue = maillon->Precedent;
  // Null links mark a detached node; DetruireMaillon reads them to tell a free node from one
  // linked elsewhere.
  maillon->Suivant = maillon->Precedent = nullptr;
}

void InsererMaillon(TMaillon* maillon, int position, TListeChainee* liste) {
  if (!maillon || !liste) return;
  // The node is unlinked before the position is looked up, so position counts the remaining nodes.
  // Moving A to 3 in A B C leaves B C, where 3 is past the end, and gives B C A.
  RetirerMaillon(maillon, liste);
  TMaillon* avant = liste->Tete && position > 1 ? MaillonALaPosition(position, liste) : liste->Tete;
  if (!avant) {  // empty list, or past the end
    maillon->Precedent = liste->Queue;
    maillon->Suivant = nullptr;
    if (liste->Queue)
      liste->Queue->Suivant = maillon;
    else
      liste->Tete = maillon;
    liste->Queue = maillon;
    return;
  }
  maillon->Suivant = avant;
  maillon->Precedent = avant->Precedent;
  if (avant->Precedent)
    avant->Precedent->Suivant = maillon;
  else
    liste->Tete = maillon;
  avant->Precedent = maillon;
}

TMaillon* ExtraireMaillon(int position, TListeChainee* liste) {
  TMaillon* m = MaillonALaPosition(position, liste);
  RetirerMaillon(m, liste);
  return m;
}

int PositionMaillon(const TMaillon* maillon, const TListeChainee* liste) {
  if (!maillon || !liste) return 0;
  int p = 1;
  for (const TMaillon* m = liste->Tete; m; m = m->Suivant, ++p)
    if (m == maillon) return p;
  return 0;
}

TMaillon* MaillonALaPosition(int position, const TListeChainee* liste) {
  if (!liste) return nullptr;
  TMaillon* m = liste->Tete;
  for (int p = 1; m && p < position; ++p) m = m->Suivant;
  return m;
}

int CompterMaillons(const TListeChainee* liste) {
  int n = 0;
  for (const TMaillon* m = liste ? liste->Tete : nullptr; m; m = m->Suivant) ++n;
  return n;
}

}  // namespace tq
