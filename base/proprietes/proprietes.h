// TProprietes: a tree of named typed values and nested trees, addressed by
// dotted paths ("PropsImpression.PropsImpressionCommunes"). The in-memory
// form of option sets, print definitions and settings saved as XML or TLV.
//
// Names are compared with ComparerTextes (case ignored); a tree refuses two
// entries of the same name. A value record (TypeValeurProp) built by one of
// the ...VersValeurProp conversions is temporary (Owned false): whoever
// consumes it (Ajouter, Remplacer, ValeursPropEgales, LibererValeurProp)
// takes its sub-tree. A record given by Chercher, GetValeur or GetCouple is a
// copy (Owned true) whose sub-tree still belongs to the tree: never release it.
// A tree is used by one thread at a time and must not change while enumerated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "base/core/objet.h"
#include "base/core/extended.h"
#include "base/temps/date_heure.h"

namespace tq {

// The nesting of the trees a saver reads, dotted names included.
inline constexpr int kProfondeurMaximaleProprietes = 64;

class TProprietes;

enum TypeGenreValeurProp : uint8_t {
  tvInteger = 0,
  tvCardinal = 1,
  tvInt64 = 2,
  tvExtended = 3,
  tvString = 4,
  tvBoolean = 5,
  tvProprietes = 6,
  tvSet = 7,
  tvBlob = 8,
  tvDateTime = 9,
};

struct TypeValeurProp {
  bool Owned = false;
  TypeGenreValeurProp Genre = tvInteger;
  // Numbers, the Boolean byte and kind 7 live here (little-endian, zero-filled).
  alignas(16) std::array<uint8_t, 32> Contenu{};
  std::string Chaine;                  // kind 4
  TProprietes* Proprietes = nullptr;  // kind 6
  std::string Blob;                    // kind 8: the block's bytes
};

class EExceptionPropriete : public Exception {
 public:
  using Exception::Exception;
};
class EExceptionProprieteTypeMismatch : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};
class EExceptionProprieteInexistante : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};
class EExceptionProprietePathInvalide : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};

TypeValeurProp IntegerVersValeurProp(int32_t v);
TypeValeurProp CardinalVersValeurProp(uint32_t v);
TypeValeurProp Int64VersValeurProp(int64_t v);
TypeValeurProp ExtendedVersValeurProp(Extended v);
TypeValeurProp DateTimeVersValeurProp(TDateTime v);
TypeValeurProp BooleenVersValeurProp(bool v);
TypeValeurProp ChaineVersValeurProp(std::string_view v);
// The record takes the tree over.
TypeValeurProp ProprietesVersValeurProp(std::unique_ptr<TProprietes> arbre);

// Raises EExceptionProprieteTypeMismatch when genre differs from attendu.
void VerifierTypeValeurProp(TypeGenreValeurProp genre, TypeGenreValeurProp attendu);
int32_t ValeurPropVersInteger(const TypeValeurProp& v);
uint32_t ValeurPropVersCardinal(const TypeValeurProp& v);
int64_t ValeurPropVersInt64(const TypeValeurProp& v);
Extended ValeurPropVersExtended(const TypeValeurProp& v);
TDateTime ValeurPropVersDateTime(const TypeValeurProp& v);
std::string ValeurPropVersChaine(const TypeValeurProp& v);
bool ValeurPropVersBooleen(const TypeValeurProp& v);
// The sub-tree stays where it is (not owned by the caller).
TProprietes* ValeurPropVersProprietes(const TypeValeurProp& v);
// The 32 bytes of a kind 7 value.
std::array<uint8_t, 32> ValeurPropVersBloc(const TypeValeurProp& v);

// Same kind and content (a sub-tree: the same object). Releases each operand
// whose Owned flag is false.
bool ValeursPropEgales(TypeValeurProp& a, TypeValeurProp& b);
inline bool ValeursPropEgales(TypeValeurProp&& a, TypeValeurProp&& b) { return ValeursPropEgales(a, b); }

// Releases the text, the sub-tree (with all it holds) and the block.
void LibererValeurProp(TypeValeurProp& v);

class TProprietes : public TObject {
 public:
  TQ_CLASSE(TProprietes, TObject)

  // One value owned by a tree.
  class TValeurProp : public TObject {
   public:
    TQ_CLASSE(TValeurProp, TObject)
    // A temporary record (Owned false) is taken over; an owned one is copied
    // deeply (its sub-tree too, so that no two trees share one).
    explicit TValeurProp(TypeValeurProp v);
    // Kind 7: 32 zero bytes, then the first min(taille, 32) bytes of tampon.
    static std::unique_ptr<TValeurProp> CreateBloc(const void* tampon, size_t taille);
    // Kind 8: a copy of the taille bytes of tampon.
    static std::unique_ptr<TValeurProp> CreateBlob(const void* tampon, size_t taille);
    ~TValeurProp() override;

    TypeValeurProp& Valeur() { return valeur_; }
    const TypeValeurProp& Valeur() const { return valeur_; }

   private:
    TypeValeurProp valeur_;
  };

  struct TypeCoupleEnumere {
    std::string Nom;  // full dotted path from the enumerated tree
    TypeValeurProp Valeur;
  };

  // Walks the leaves depth first, in each level's order; sub-tree entries are
  // not yielded. Must not outlive its tree.
  class TEnumerateurProprietes : public TObject {
   public:
    TQ_CLASSE(TEnumerateurProprietes, TObject)
    TEnumerateurProprietes(const TProprietes* arbre, std::string prefixe)
        : arbre_(arbre), prefixe_(std::move(prefixe)) {}
    bool Suivant();
    void Courant(TypeCoupleEnumere& couple) const;

   private:
    const TProprietes* arbre_;
    int32_t position_ = -1;
    std::string prefixe_;
    std::unique_ptr<TEnumerateurProprietes> sous_;
  };

  TProprietes() = default;
  ~TProprietes() override { Vider(); }

  void Vider();

  // The tree takes valeur over, and frees it on every failure.
  void Placer(std::string_view chemin, std::unique_ptr<TValeurProp> valeur, bool remplacer);
  void Ajouter(std::string_view chemin, TypeValeurProp valeur);
  void Remplacer(std::string_view chemin, TypeValeurProp valeur);
  void AjouterBloc(std::string_view chemin, const void* tampon, size_t taille);

  bool Chercher(std::string_view chemin, TypeValeurProp& valeur) const;
  void GetValeur(std::string_view chemin, TypeValeurProp& valeur) const;
  bool Existe(std::string_view chemin) const;
  // Takes the sub-tree at chemin out of the tree; nullptr when the path is
  // absent or its last entry is not a sub-tree (that entry then stays).
  std::unique_ptr<TProprietes> ExtraireSousProprietes(std::string_view chemin);
  // The sub-tree at chemin, left in place; nullptr when absent or not a sub-tree.
  TProprietes* GetSousProprietes(std::string_view chemin) const;

  int GetNombre() const { return static_cast<int>(entrees_.size()); }
  void GetCouple(int index, std::string& nom, TypeValeurProp& valeur) const;

  std::unique_ptr<TProprietes> Dupliquer() const;
  std::unique_ptr<TEnumerateurProprietes> CreerEnumerateur() const;

  // mode 0: tree to variable (an absent path leaves it as it is);
  // mode 1: variable to tree (Ajouter: an existing name is an error).
  void EchangerInteger(std::string_view chemin, int32_t& v, int mode);
  void EchangerCardinal(std::string_view chemin, uint32_t& v, int mode);
  void EchangerInt64(std::string_view chemin, int64_t& v, int mode);
  void EchangerExtended(std::string_view chemin, Extended& v, int mode);
  void EchangerDateTime(std::string_view chemin, TDateTime& v, int mode);
  void EchangerChaine(std::string_view chemin, std::string& v, int mode);
  void EchangerBooleen(std::string_view chemin, bool& v, int mode);
  // A one-byte enumerated variable, stored as an Integer.
  void EchangerEnumere(std::string_view chemin, uint8_t& v, int mode);
  void EchangerBloc(std::string_view chemin, void* tampon, int mode, size_t taille);
  // Copies min(nombre, 32) bytes of the value's 32-byte area, whatever its kind.
  bool LireBloc(std::string_view chemin, void* tampon, size_t nombre) const;

 private:
  struct Entree {
    std::string Nom;
    std::unique_ptr<TValeurProp> Valeur;
  };

  // The position of nom, or of its insertion point with trouve false.
  size_t Position(std::string_view nom, bool& trouve) const;
  TValeurProp* Trouver(std::string_view nom) const;

  std::vector<Entree> entrees_;
};

// Splits a path at its first "."; a "." in first position is an error.
void DecouperChemin(std::string_view chemin, std::string_view& premier, std::string_view& reste);

}  // namespace tq
