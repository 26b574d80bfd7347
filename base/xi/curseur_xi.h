// The cursor interface of record tables: a caller holds a pointer to a
// one-record buffer, the table (a TOldXi) sits in a header just before it,
// and the Xi routines load articles into the buffer, position on them through
// an index and report their outcome in the thread's XiStatut.
//
// Index n of a routine is index 0 (the order of numbers) when n is 0, else
// comparison index n (1..the number given to XiCreer). No routine raises for
// a bad number, position or index: they answer 0 or false and, where they
// load, clear the buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/core/objet.h"
#include "base/xi/index_comparaison.h"
#include "base/xi/xi.h"

namespace tq {

// After a load: 0 no article, 1 loaded (and, with a current index, its key
// equals the key the buffer held), 2 loaded with another key. After an
// addition, modification or deletion: the table's status.
inline thread_local int32_t XiStatut = 0;

// Saved current-article numbers.
struct TypePile {
  std::vector<uint32_t> Valeurs;
  uint32_t Nombre = 0;
};
void EmpilerCardinal(TypePile& pile, uint32_t valeur);
uint32_t DepilerCardinal(TypePile& pile);  // the stack is not empty
void CopierPile(const TypePile& source, TypePile& destination);
void ViderPile(TypePile& pile);

class TOldXi : public TXi {
 public:
  TQ_CLASSE(TOldXi, TXi)
  TOldXi(int32_t maximum, int32_t tailleArticle, int nombreIndex, TRoutineCopieArticle copie = nullptr,
         TRoutineFinalisationArticle finalisation = nullptr);
  ~TOldXi() override;

  uint8_t* Tampon() const { return tampon_; }
  int NombreIndex() const { return static_cast<int>(parNumero_.size()); }
  // Index 0, a comparison index, or none.
  TIndexXi* IndexNumero(int n) const;
  TIndexComparaisonChamps* IndexComparaison(int n) const;
  bool CreerIndex(int n, int nombreChamps, bool unique);
  int ComparerSelonIndex(int n, const void* a, const void* b) const;
  void ChargerArticle(uint32_t n);

  uint32_t Ajouter(const void* article) override;
  bool Modifier(uint32_t n, const void* article) override;
  bool Supprimer(uint32_t n) override;
  void AnnulerTransaction() override;
  std::unique_ptr<TXi> Dupliquer() const override;

  uint32_t ArticleCourant = 0;
  uint32_t PositionCourante = 0;  // in the current index
  int IndexCourant = -1;          // -1: none
  TypePile Pile;

 protected:
  std::unique_ptr<TXi> CreerSemblable() const override;

 private:
  uint8_t* bloc_;    // header holding this object's address, then the buffer
  uint8_t* tampon_;
  std::vector<TIndexComparaisonChamps*> parNumero_;
};

TOldXi* XiObjet(const void* tampon);  // nullptr for nullptr
inline TOldXi* ObjetXiDuTampon(const void* tampon) { return XiObjet(tampon); }

// Slots take tailleArticle bytes, the size that reads and writes copy.
void XiCreer(void*& tampon, int32_t maximum, int32_t tailleArticle, int nombreIndex,
             TRoutineCopieArticle copie = nullptr, TRoutineFinalisationArticle finalisation = nullptr);
bool XiCreerIndex(void* tampon, int n, int nombreChamps, bool unique);
// adresseChamp lies inside the buffer; its offset there is the field's offset.
bool XiDefinirChampIndex(void* tampon, int n, int champ, const void* adresseChamp, TParametreChamp parametre,
                         TRoutineComparaisonChamp routine);
void XiDetruire(void*& tampon);
void XiDupliquer(const void* tampon, void*& nouveau);

// Raises EAssertionFailed when tailleArticle is below tailleType or not a
// multiple of the type's alignment (every slot then holds an aligned
// record), or when a record that is not trivially copyable comes without
// its copy routine.
void XiVerifierArticle(int32_t tailleArticle, size_t tailleType, size_t alignement, bool copiable,
                       TRoutineCopieArticle copie);

// Records are moved bitwise unless a copy routine is given: without one, T
// must be trivially copyable.
template <class T>
void XiCreer(T*& tampon, int32_t maximum, int32_t tailleArticle, int nombreIndex) {
  static_assert(std::is_trivially_copyable_v<T>, "XiCreer: records move bitwise; give a copy routine for this type");
  XiVerifierArticle(tailleArticle, sizeof(T), alignof(T), true, nullptr);
  void* p = nullptr;
  XiCreer(p, maximum, tailleArticle, nombreIndex);
  tampon = static_cast<T*>(p);
}
template <class T>
void XiCreer(T*& tampon, int32_t maximum, int32_t tailleArticle, int nombreIndex, TRoutineCopieArticle copie,
             TRoutineFinalisationArticle finalisation = nullptr) {
  XiVerifierArticle(tailleArticle, sizeof(T), alignof(T), std::is_trivially_copyable_v<T>, copie);
  void* p = nullptr;
  XiCreer(p, maximum, tailleArticle, nombreIndex, copie, finalisation);
  tampon = static_cast<T*>(p);
}
template <class T>
void XiDetruire(T*& tampon) {
  void* p = tampon;
  XiDetruire(p);
  tampon = nullptr;
}
template <class T>
void XiDupliquer(const T* tampon, T*& nouveau) {
  void* p = nullptr;
  XiDupliquer(static_cast<const void*>(tampon), p);
  nouveau = static_cast<T*>(p);
}

int32_t XiTailleArticle(const void* tampon);
uint32_t XiNombreArticles(const void* tampon);
bool XiExiste(const void* tampon, uint32_t n);
bool XiLire(void* tampon, uint32_t n);
bool XiLireDans(const void* tampon, uint32_t n, void* enregistrement);
// Copies the first longueur bytes of article n (no more than the record;
// the rest of the area is zero-filled), or zero-fills the area.
bool XiLireOctets(const void* tampon, uint32_t n, void* zone, uint32_t longueur);
bool XiRelire(void* tampon);
uint32_t XiArticleCourant(const void* tampon);
bool XiAllerAPosition(void* tampon, int n, uint32_t position);
bool XiPremier(void* tampon, int n);
bool XiDernier(void* tampon, int n);
bool XiSuivant(void* tampon, int n);
bool XiPrecedent(void* tampon, int n);
// Searches the buffer's key; the position loaded, 0 when none.
uint32_t XiChercher(void* tampon, int n);
uint32_t XiPosition(void* tampon, int n);
uint32_t XiPositionArticle(const void* tampon, uint32_t article, int n);
uint32_t XiArticleALaPosition(const void* tampon, uint32_t position, int n);
uint32_t XiChercherNumero(const void* tampon, int n, const void* cle);
uint32_t XiChercherEtLire(const void* tampon, int n, void* cle);
void XiChercherTous(const void* tampon, int n, const void* cle, std::vector<uint32_t>& liste);
bool XiAjouterTampon(void* tampon);
uint32_t XiAjouterDepuis(void* tampon, const void* enregistrement);
bool XiModifierCourant(void* tampon);
bool XiModifier(void* tampon, uint32_t n, const void* enregistrement);
bool XiSupprimerCourant(void* tampon);
bool XiSupprimer(void* tampon, uint32_t n);
void XiEmpilerPosition(const void* tampon);
bool XiDepilerPosition(void* tampon);
TOldXi* XiDebutTransaction(const void* tampon);
void XiValiderTransaction(TOldXi*& table);
void XiAnnulerTransaction(TOldXi*& table);

struct TypeIterateurXi {
  uint32_t Position = 0;
  uint32_t Article = 0;
  int NumeroIndex = 0;
  TIndexXi* Index = nullptr;
  const void* Tampon = nullptr;
  uint8_t Etat = 2;  // 0 fresh, 1 running, 2 finished
};
void XiIterateurDepuisDebut(TypeIterateurXi& it, const void* tampon, int n);
void XiIterateurDepuisCle(TypeIterateurXi& it, const void* tampon, int n, const void* cle);
// True while on an article; the first call stays on the starting article.
bool XiIterateurSuivant(TypeIterateurXi& it);
bool XiIterateurSuivantDans(TypeIterateurXi& it, void* enregistrement);
bool XiIterateurSuivantAdresse(TypeIterateurXi& it, const void*& adresse);

// Walks. The filter and the action receive only their argument and see the
// article in the table's buffer. The answer is true when an action stopped
// the walk by answering true.
using TRoutineXi = bool (*)(void* argument);
struct TMethodeXi {
  bool (*Code)(void* objet, void* argument) = nullptr;
  void* Objet = nullptr;
};
bool XiPourChaque(void* tampon, int n, TRoutineXi action, void* argumentAction, TRoutineXi filtre,
                  void* argumentFiltre, bool garderPosition);
// A filter without code means no filter.
bool XiPourChaqueMethode(void* tampon, int n, TMethodeXi action, void* argumentAction, TMethodeXi filtre,
                         void* argumentFiltre, bool garderPosition);

bool ToujoursVrai(void* argument);
// argument: the address of a uint32_t, incremented; answers false.
bool IncrementerCompteur(void* argument);

// A routine of one argument as a method, for the walks that take methods.
// The caller frees it after the walk.
class TAppelRoutine : public TObject {
 public:
  TQ_CLASSE(TAppelRoutine, TObject)
  explicit TAppelRoutine(TRoutineXi routine) : routine_(routine) {}
  void GetMethode(TMethodeXi& methode);
  bool Appeler(void* argument) { return routine_(argument); }

 private:
  TRoutineXi routine_;
};

// A routine handed to a walk that takes methods.
class TMethodeRoutine {
 public:
  explicit TMethodeRoutine(TRoutineXi routine) : appel_(routine) { appel_.GetMethode(methode_); }
  operator const TMethodeXi&() const { return methode_; }

 private:
  TAppelRoutine appel_;
  TMethodeXi methode_;
};

struct TMethodeMemorisee {
  TMethodeXi Methode;
  void* Argument = nullptr;
};
bool AppelerMethodeMemorisee(const TMethodeMemorisee& m);

}  // namespace tq
