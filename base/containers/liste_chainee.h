// A minimal doubly linked list of untyped pointers, handled through plain
// routines on a header and on nodes. Positions count from 1. The list never
// owns the data its nodes point to. A nil list reads as an empty one.
#pragma once

namespace tq {

struct TMaillon {
  void* Donnee = nullptr;
  TMaillon* Suivant = nullptr;
  TMaillon* Precedent = nullptr;
};

struct TListeChainee {
  TMaillon* Tete = nullptr;
  TMaillon* Queue = nullptr;
};

TListeChainee* CreerListeChainee();
// Frees every node (not their data) and the header; the variable becomes nil.
void DetruireListeChainee(TListeChainee*& liste);
TMaillon* CreerMaillon();
// Unlinks the node when it is in the list, then frees it. A node linked into
// another list is left alone.
void DetruireMaillon(TMaillon* maillon, TListeChainee* liste);
bool EstDansListeChainee(const TMaillon* maillon, const TListeChainee* liste);
// Nothing when the node is not in the list.
void RetirerMaillon(TMaillon* maillon, TListeChainee* liste);
// Before the node at position; at the head for position 1 or less; at the
// end past the last. A node already in the list is moved.
void InsererMaillon(TMaillon* maillon, int position, TListeChainee* liste);
TMaillon* ExtraireMaillon(int position, TListeChainee* liste);
int PositionMaillon(const TMaillon* maillon, const TListeChainee* liste);  // 0 when absent
// Tete for a position of 1 or less; nil past the end.
TMaillon* MaillonALaPosition(int position, const TListeChainee* liste);
int CompterMaillons(const TListeChainee* liste);

}  // namespace tq
