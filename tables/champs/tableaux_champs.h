// The typed arrays that store the columns of value types the base library
// has no array for. Each is readable from streams from the start of the
// program.
#pragma once

#include "base/containers/arrays.h"

namespace tq {

// A boolean held in one byte: the arrays keep their values in a std::vector,
// which would pack bool into bits and hand out no reference to one.
struct TBooleenStocke {
  bool Valeur = false;
  TBooleenStocke() = default;
  TBooleenStocke(bool v) : Valeur(v) {}
  operator bool() const { return Valeur; }
};

// TMethodesBooleen over the one-byte form; the same declared type.
class TMethodesBooleenStocke : public TMethodes<TMethodesBooleenStocke, TBooleenStocke> {
 public:
  static constexpr const char* Libelle = TMethodesBooleen::Libelle;
  static void Liberer(TBooleenStocke& v, bool) { v = false; }
  static bool EstVide(TBooleenStocke) { return false; }
  static int ComparerCroissant(TBooleenStocke a, TBooleenStocke b) { return TMethodesBooleen::ComparerCroissant(a, b); }
  static std::string TexteValeur(TBooleenStocke v) { return TMethodesBooleen::TexteValeur(v); }
  static void Ecrire(TBooleenStocke v, IFormatter* f, TClasseFormat format) { TMethodesBooleen::Ecrire(v, f, format); }
  static TBooleenStocke Lire(IFormatter* f, TClasseFormat format) { return TMethodesBooleen::Lire(f, format); }
  static Ref<IMetaInfo> MetaInfo() { return TMethodesBooleen::MetaInfo(); }
};

#define TQ_ARRAY_CHAMPS(Nom, M, P)                                      \
  class Nom : public TEMPLATE_ARRAY<M, P> {                            \
   public:                                                             \
    TQ_CLASSE_ARRAY(Nom, TCustomArray)                                 \
    using TEMPLATE_ARRAY::TEMPLATE_ARRAY;                              \
    static Nom* CreateAvecTaille(int32_t taille, int32_t increment) { \
      return CreerAvecTaille<Nom>(taille, increment);                  \
    }                                                                  \
  }

TQ_ARRAY_CHAMPS(TArrayOfBooleen, TMethodesBooleenStocke, TParametreBooleen);
TQ_ARRAY_CHAMPS(TArrayOfDuree, TMethodesDuree, TParametreDuree);
TQ_ARRAY_CHAMPS(TArrayOfInt64, TMethodesInt64, TParametreInt64);
TQ_ARRAY_CHAMPS(TArrayOfReal, TMethodesReal, TParametreReal);
TQ_ARRAY_CHAMPS(TArrayOfSingle, TMethodesSingle, TParametreSingle);
TQ_ARRAY_CHAMPS(TArrayOfWideString, TMethodesWideString, TParametreWideString);

#undef TQ_ARRAY_CHAMPS

}  // namespace tq
