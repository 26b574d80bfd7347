// The typed parameters of the standard value types, one class each. Those
// with CreateAvecValeur make a temporary parameter without name holding the
// value: the thread's collector frees it unless it is taken back.
#pragma once

#include "base/valeurs/parametre.h"

namespace tq {

// The class passes itself as the second template argument, which lets the shared template return
// the concrete type: CreerAvecValeur gives back a TParametreBooleen* with no cast here. The first
// argument supplies the operations for the value type. A new parameter class must therefore put
// its own name in the base clause, in the class macro and in the result of its creator.
class TParametreBooleen : public TParametre<TMethodesBooleen, TParametreBooleen> {
 public:
  // The parent named to the macro is TCustomParametre, not the TParametre instantiation that
  // stands between the two in C++.
  TQ_CLASSE_PARAMETRE(TParametreBooleen, TCustomParametre)
  using TParametre::TParametre;
  // The value arrives by copy and is then moved on, so a caller's variable is left intact and a
  // long value is not copied a second time at this step.
  static TParametreBooleen* CreateAvecValeur(TypeValeur v) { return CreerAvecValeur(std::move(v)); }
};

class TParametreCardinal : public TParametre<TMethodesCardinal, TParametreCardinal> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreCardinal, TCustomParametre)
  using TParametre::TParametre;
  // TypeValeur is found through this class's own base instantiation, so the signature reads the
  // same in each creator while the argument type is settled by the base.
  static TParametreCardinal* CreateAvecValeur(TypeValeur v) { return CreerAvecValeur(std::move(v)); }
};

class TParametreInteger : public TParametre<TMethodesInteger, TParametreInteger> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreInteger, TCustomParametre)
  using TParametre::TParametre;
  static TParametreInteger* CreateAvecValeur(TypeValeur v) { return CreerAvecValeur(std::move(v)); }
};

class TParametreInt64 : public TParametre<TMethodesInt64, TParametreInt64> {
 public:
  // Without a creator of its own, this type is built through the inherited constructors.
  TQ_CLASSE_PARAMETRE(TParametreInt64, TCustomParametre)
  using TParametre::TParametre;
};

class TParametreReal : public TParametre<TMethodesReal, TParametreReal> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreReal, TCustomParametre)
  using TParametre::TParametre;
};

// A sibling of TParametreReal, not a subclass: a dynamic_cast from one to the other yields null,
// so code that handles both must test for both.
class TParametreSingle : public TParametre<TMethodesSingle, TParametreSingle> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreSingle, TCustomParametre)
  using TParametre::TParametre;
};

class TParametreString : public TParametre<TMethodesString, TParametreString> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreString, TCustomParametre)
  using TParametre::TParametre;
  static TParametreString* CreateAvecValeur(TypeValeur v) { return CreerAvecValeur(std::move(v)); }
};

// Unrelated by inheritance to TParametreString, in the same way as Single and Real.
class TParametreWideString : public TParametre<TMethodesWideString, TParametreWideString> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreWideString, TCustomParametre)
  using TParametre::TParametre;
};

class TParametreDateTime : public TParametre<TMethodesDateTime, TParametreDateTime> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreDateTime, TCustomParametre)
  using TParametre::TParametre;
  static TParametreDateTime* CreateAvecValeur(TypeValeur v) { return CreerAvecValeur(std::move(v)); }
};

class TParametreDuree : public TParametre<TMethodesDuree, TParametreDuree> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreDuree, TCustomParametre)
  using TParametre::TParametre;
};

class TParametreObject : public TParametre<TMethodesObject, TParametreObject> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreObject, TCustomParametre)
  using TParametre::TParametre;
  static TParametreObject* CreateAvecValeur(TypeValeur v) { return CreerAvecValeur(std::move(v)); }
};

class TParametreInterface : public TParametre<TMethodesInterface, TParametreInterface> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreInterface, TCustomParametre)
  using TParametre::TParametre;
};

class TParametreClass : public TParametre<TMethodesClass, TParametreClass> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreClass, TCustomParametre)
  using TParametre::TParametre;
};

// The operations class is TMethodesTypeDomaine here, the one case where its name does not simply
// repeat the suffix of the parameter class.
class TParametreDomaine : public TParametre<TMethodesTypeDomaine, TParametreDomaine> {
 public:
  TQ_CLASSE_PARAMETRE(TParametreDomaine, TCustomParametre)
  using TParametre::TParametre;
  static TParametreDomaine* CreateAvecValeur(TypeValeur v) { return CreerAvecValeur(std::move(v)); }
};

}  // namespace tq
