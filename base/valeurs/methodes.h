// The value-method family: for each value type of the generic containers and
// parameters, how a value is emptied and released, whether it is empty, how
// two values compare (ascending or descending), its trace text, its encoding
// through a formatter, and under which GUID, name and aliases the type is
// declared in the meta-information registry.
//
// A member is a class of static operations (never instantiated by callers);
// generic code takes it as a template argument M and uses M::TypeValeur,
// M::Liberer, M::EstVide, M::Comparer, M::Tracer, M::Ecrire, M::Lire and
// M::MetaInfo. M::Classe() is its class reference, whose virtual
// TCustomMethodes::MetaInfoType answers the declared type.
//
// Comparisons answer -1, 0 or 1 for (a, b) and are reversed by
// MC_Decroissant. The comparison parameter is an object passed through by
// the generic callers and ignored by every member here.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/guid.h"
#include "base/core/interface.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "base/meta/meta_info.h"
#include "base/serialisation/formatter.h"
#include "base/temps/date_heure.h"
#include "base/temps/duree.h"
#include "base/trace/traceur.h"
#include "base/core/comparaison.h"

namespace tq {

// A value's trace: the section "Donnee" opened with libelle, then the line
// "Valeur = " and the value's text. With no traceur the default one.
std::string TracerDonnee(const char* libelle, const std::string& valeur, TCustomTraceur* traceur);

class TCustomMethodes {
 public:
  // The declared value type (the class-level virtual of the family).
  virtual Ref<IMetaInfo> MetaInfoType() const = 0;

 protected:
  ~TCustomMethodes() = default;
};

// What the members share: the class reference, the mode of comparisons.
// M gives ComparerCroissant(a, b).
template <class M, class T>
class TMethodes : public TCustomMethodes {
 public:
  using TypeValeur = T;

  static const TCustomMethodes& Classe() {
    static const M m;
    return m;
  }
  Ref<IMetaInfo> MetaInfoType() const override { return M::MetaInfo(); }

  static int Comparer(const T& a, const T& b, TypeModeComparaison mode, TObject* parametre = nullptr) {
    return AppliquerMode(M::ComparerCroissant(a, b), mode);
  }
  // M gives Libelle and TexteValeur(v).
  static std::string Tracer(const T& v, TCustomTraceur* traceur = nullptr) {
    return TracerDonnee(M::Libelle, M::TexteValeur(v), traceur);
  }
};

// -------------------------------------------------------------- numbers

class TMethodesCardinal : public TMethodes<TMethodesCardinal, uint32_t> {
 public:
  static constexpr const char* Libelle = "CARDINAL";
  static void Liberer(uint32_t& v, bool) { v = 0; }
  static bool EstVide(uint32_t) { return false; }
  static int ComparerCroissant(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }
  static std::string TexteValeur(uint32_t v) { return std::to_string(v); }
  static void Ecrire(uint32_t v, IFormatter* f, TClasseFormat) { f->EcrireCardinal(v); }
  static uint32_t Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

class TMethodesInteger : public TMethodes<TMethodesInteger, int32_t> {
 public:
  static constexpr const char* Libelle = "INTEGER";
  static void Liberer(int32_t& v, bool) { v = 0; }
  static bool EstVide(int32_t) { return false; }
  static int ComparerCroissant(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }
  static std::string TexteValeur(int32_t v) { return std::to_string(v); }
  static void Ecrire(int32_t v, IFormatter* f, TClasseFormat) { f->EcrireInteger(v); }
  static int32_t Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

class TMethodesInt64 : public TMethodes<TMethodesInt64, int64_t> {
 public:
  static constexpr const char* Libelle = "INT64";
  static void Liberer(int64_t& v, bool) { v = 0; }
  static bool EstVide(int64_t) { return false; }
  static int ComparerCroissant(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }
  static std::string TexteValeur(int64_t v) { return std::to_string(v); }
  static void Ecrire(int64_t v, IFormatter* f, TClasseFormat) { f->EcrireInt64(v); }
  static int64_t Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

class TMethodesBooleen : public TMethodes<TMethodesBooleen, bool> {
 public:
  static constexpr const char* Libelle = "BOOLEAN";
  static void Liberer(bool& v, bool) { v = false; }
  static bool EstVide(bool) { return false; }
  static int ComparerCroissant(bool a, bool b) { return a == b ? 0 : a ? 1 : -1; }
  static std::string TexteValeur(bool v) { return v ? "TRUE" : "FALSE"; }
  static void Ecrire(bool v, IFormatter* f, TClasseFormat) { f->EcrireBooleen(v); }
  static bool Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// Equal within the relative tolerance kToleranceReel; only NaN is empty.
class TMethodesReal : public TMethodes<TMethodesReal, double> {
 public:
  static constexpr const char* Libelle = "REAL";
  static void Liberer(double& v, bool) { v = 0.0; }
  static bool EstVide(double v);
  static int ComparerCroissant(double a, double b);
  // General notation, up to 15 significant digits.
  static std::string TexteValeur(double v);
  static void Ecrire(double v, IFormatter* f, TClasseFormat) { f->EcrireDouble(v); }
  static double Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// Equal within kToleranceSingle; streamed as a double.
class TMethodesSingle : public TMethodes<TMethodesSingle, float> {
 public:
  static constexpr const char* Libelle = "SINGLE";
  static void Liberer(float& v, bool) { v = 0.0f; }
  static bool EstVide(float v);
  static int ComparerCroissant(float a, float b);
  static std::string TexteValeur(float v);
  static void Ecrire(float v, IFormatter* f, TClasseFormat) { f->EcrireDouble(v); }
  static float Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// Days as a double; compared as TMethodesReal.
class TMethodesDateTime : public TMethodes<TMethodesDateTime, TDateTime> {
 public:
  static constexpr const char* Libelle = "TDateTime";
  static void Liberer(TDateTime& v, bool) { v = 0.0; }
  static bool EstVide(TDateTime v) { return TMethodesReal::EstVide(v); }
  static int ComparerCroissant(TDateTime a, TDateTime b) { return TMethodesReal::ComparerCroissant(a, b); }
  // "dd/mm/yyyy", then " hh:nn:ss" unless the time is midnight; a value
  // outside the calendar as a number.
  static std::string TexteValeur(TDateTime v);
  static void Ecrire(TDateTime v, IFormatter* f, TClasseFormat) { f->EcrireDouble(v); }
  static TDateTime Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// Compared as TMethodesReal, always ascending; the value alone is streamed.
class TMethodesDuree : public TMethodes<TMethodesDuree, TypeDureeStockee> {
 public:
  static constexpr const char* Libelle = "TypeDureeStockee";
  static void Liberer(TypeDureeStockee& v, bool) { v.Affecter(0.0); }
  static bool EstVide(const TypeDureeStockee& v) { return v.EstVide(); }
  static int ComparerCroissant(const TypeDureeStockee& a, const TypeDureeStockee& b) {
    return ComparerDurees(a, b);
  }
  static int Comparer(const TypeDureeStockee& a, const TypeDureeStockee& b, TypeModeComparaison,
                      TObject* parametre = nullptr) {
    return ComparerCroissant(a, b);
  }
  // The debug formatter's text.
  static std::string Tracer(const TypeDureeStockee& v, TCustomTraceur* traceur = nullptr) {
    return TracerDuree(v, traceur);
  }
  static void Ecrire(const TypeDureeStockee& v, IFormatter* f, TClasseFormat) { EcrireDuree(f, v); }
  static TypeDureeStockee Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// ---------------------------------------------------------------- texts

// Case-insensitive in the collation of names (ComparerTextes).
class TMethodesString : public TMethodes<TMethodesString, std::string> {
 public:
  static constexpr const char* Libelle = "STRING";
  static void Liberer(std::string& v, bool) { v.clear(); }
  static bool EstVide(const std::string& v) { return v.empty(); }
  static int ComparerCroissant(const std::string& a, const std::string& b);
  static std::string TexteValeur(const std::string& v) { return v; }
  static void Ecrire(const std::string& v, IFormatter* f, TClasseFormat) { f->EcrireChaine(v); }
  static std::string Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// As TMethodesString over the code page 1252 forms; two texts that differ
// only in characters that code page cannot hold order by their UTF-16 units.
class TMethodesWideString : public TMethodes<TMethodesWideString, std::u16string> {
 public:
  static constexpr const char* Libelle = "WideString";
  static void Liberer(std::u16string& v, bool) { v.clear(); }
  static bool EstVide(const std::u16string& v) { return v.empty(); }
  static int ComparerCroissant(const std::u16string& a, const std::u16string& b);
  // In code page 1252 ("?" for what it cannot hold).
  static std::string TexteValeur(const std::u16string& v);
  static void Ecrire(const std::u16string& v, IFormatter* f, TClasseFormat) { f->EcrireWideString(v); }
  static std::u16string Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// ------------------------------------------------------------ references

// An object reference, held raw. Liberer frees the object when asked (an
// interfaced object through its Liberer, so a referenced one goes at its last
// release). Objects compare through IComparable, else as full addresses.
class TMethodesObject : public TMethodes<TMethodesObject, TObject*> {
 public:
  static constexpr const char* Libelle = "TOBJECT";
  static void Liberer(TObject*& v, bool libererValeur);
  static bool EstVide(TObject*) { return false; }
  static int ComparerCroissant(TObject* a, TObject* b);
  static int Comparer(TObject* a, TObject* b, TypeModeComparaison mode, TObject* parametre = nullptr);
  // "$" and the address in 16 upper-case hexadecimal digits.
  static std::string TexteValeur(TObject* v);
  // The address, then "NIL", the object's own trace (ITracable) or "Objet
  // non traçable", inside the section "Donnee".
  static std::string Tracer(TObject* v, TCustomTraceur* traceur = nullptr);
  static void Ecrire(TObject* v, IFormatter* f, TClasseFormat format) { f->EcrireObjetNatif(v, format); }
  // A new object (the caller owns it), or none.
  static TObject* Lire(IFormatter* f, TClasseFormat format) { return f->LireObjetNatif(format); }
  // The root class's meta-information.
  static Ref<IMetaInfo> MetaInfo();
};

// A counted interface reference, compared by identity.
class TMethodesInterface : public TMethodes<TMethodesInterface, Ref<IInterface>> {
 public:
  static constexpr const char* Libelle = "IINTERFACE";
  static void Liberer(Ref<IInterface>& v, bool) { v.Vider(); }
  static bool EstVide(const Ref<IInterface>&) { return false; }
  static int ComparerCroissant(const Ref<IInterface>& a, const Ref<IInterface>& b);
  static std::string TexteValeur(const Ref<IInterface>& v);
  // As TMethodesObject, with "Interface non traçable".
  static std::string Tracer(const Ref<IInterface>& v, TCustomTraceur* traceur = nullptr);
  static void Ecrire(const Ref<IInterface>& v, IFormatter* f, TClasseFormat format) {
    f->EcrireObjet(v.get(), format);
  }
  // The object read lives by its references from then on.
  static Ref<IInterface> Lire(IFormatter* f, TClasseFormat format);
  static Ref<IMetaInfo> MetaInfo();
};

// A class reference, compared by class name as TMethodesString does.
class TMethodesClass : public TMethodes<TMethodesClass, TClasse> {
 public:
  static constexpr const char* Libelle = "TClass";
  static void Liberer(TClasse& v, bool) { v = nullptr; }
  static bool EstVide(TClasse) { return false; }
  static int ComparerCroissant(TClasse a, TClasse b);
  // The class name, "NIL" for none.
  static std::string TexteValeur(TClasse v);
  static void Ecrire(TClasse v, IFormatter* f, TClasseFormat) { f->EcrireClasse(v); }
  static TClasse Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// The 8 bytes as a signed integer, the larger first (MC_Decroissant gives
// the integer order). Empty when it holds no week 1 to 52.
class TMethodesTypeDomaine : public TMethodes<TMethodesTypeDomaine, TypeDomaine> {
 public:
  static constexpr const char* Libelle = "TypeDomaine";
  static void Liberer(TypeDomaine& v, bool) { v = TypeDomaine{}; }
  static bool EstVide(const TypeDomaine& v) { return v.EstVide(); }
  static int ComparerCroissant(const TypeDomaine& a, const TypeDomaine& b) {
    return TMethodesInt64::ComparerCroissant(b.EnInt64(), a.EnInt64());
  }
  // "[1..3,5]".
  static std::string TexteValeur(const TypeDomaine& v) { return DomaineVersChaine(DomaineVersHebdomadaire(v)); }
  static void Ecrire(const TypeDomaine& v, IFormatter* f, TClasseFormat) { f->EcrireInt64(v.EnInt64()); }
  static TypeDomaine Lire(IFormatter* f, TClasseFormat);
  static Ref<IMetaInfo> MetaInfo();
};

// ------------------------------------------------- article-access options

// The options of an article access, a set of bits in one byte (1: a built-in
// default article is refused; 2: the empty article is accepted).
using TypeOptionsAccesArticle = uint8_t;

class TMethodesOptionsAccesArticle {
 public:
  // Widened to a Cardinal (the byte in the low 8 bits).
  static void Ecrire(TypeOptionsAccesArticle options, IFormatter* f, TClasseFormat format);
  // The low byte of a Cardinal.
  static TypeOptionsAccesArticle Lire(IFormatter* f, TClasseFormat format);
};

}  // namespace tq
