// The counters that constraints fill per place and per week before they
// judge a place: per-key counters with their details (TCumul in
// TCumulParPlace, keyed by TCumulParPlaceParId), keyed tables of per-week
// values and spans (TCumuls, per place in TCumulsParPlace) and keyed
// per-week counts (TCumulsSynchrones).
//
// Every per-week row is 52 lanes (voies.h) that a week set masks, so an
// addition, a threshold test or a span update costs a few vector steps
// whatever the number of weeks. The memory comes from the evaluation's arena
// (std::pmr); nothing is pooled across evaluations. Additions wrap as 32-bit
// counters. A place outside the rectangle gets no counter.
#pragma once

#include <cstdint>
#include <deque>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "evaluator/engine/places.h"
#include "evaluator/engine/voies.h"

namespace tq {

class TCousinage;

// What one addition to a counter was.
struct TDetailCumul {
  const TCousinage* Cousin = nullptr;
  uint32_t Relation = 0;  // the obstructing relation; 0 for bits
  TypeDomaine Domaine;
  int32_t Valeur = 0;
};

struct TCumul {
  // The relation that contributed alone, or -1 once two differed (0 for bits).
  int32_t Source = 0;
  // The largest per-week total reached; -1 once the counter holds bits.
  int32_t Max = 0;
  TypeDomaine Domaine;  // the weeks that received something
  TypeVoies Compteurs;
  int32_t Nombre = 0;  // additions made
  // Bits were ORed in: Max no longer bounds the counters.
  bool AvecBits = false;

  // The weeks of semaines and Domaine whose counter is above seuil; none at
  // once when Max, which bounds every counter until bits come, is not.
  TypeDomaine SemainesAuDela(int32_t seuil, const TypeDomaine& semaines) const {
    if (!AvecBits && Max <= seuil) return {};
    return TypeDomaine{VoiesAuDela(Compteurs.Voie, semaines.Bits & Domaine.Bits, seuil)};
  }
};

class TCumulParPlace {
 public:
  // avecDetails: each addition is kept (Details).
  TCumulParPlace(uint32_t id, bool avecDetails, const TypeRectanglePlaces& rectangle,
                 std::pmr::memory_resource* arene = std::pmr::get_default_resource());
  TCumulParPlace(const TCumulParPlace&) = delete;
  TCumulParPlace& operator=(const TCumulParPlace&) = delete;

  uint32_t Id() const { return id_; }
  const TypeRectanglePlaces& Rectangle() const { return rectangle_; }
  bool AvecDetails() const { return avecDetails_; }
  // None until the place received something, or outside the rectangle.
  const TCumul* GetCumul(const TypePlace& p) const;
  TCumul* ObtenirCumul(const TypePlace& p);
  // v on each week of semaines, from the obstructing relation.
  void Ajouter(const TypePlace& p, const TCousinage* cousin, int32_t v, const TypeDomaine& semaines,
               uint32_t relation);
  // Each week of semaines ORed with bits; Source 0, Max -1.
  void AjouterBits(const TypePlace& p, const TCousinage* cousin, int32_t bits, const TypeDomaine& semaines);
  // The additions kept at the place, newest first.
  std::vector<TDetailCumul> Details(const TypePlace& p) const;

 private:
  uint32_t id_;
  bool avecDetails_;
  TypeRectanglePlaces rectangle_;
  std::pmr::vector<int32_t> indices_;  // per place: its counter, or -1
  std::pmr::vector<TCumul> cumuls_;    // reserved for every place: stable addresses
  struct TDetailPlace {
    int32_t Cumul;
    TDetailCumul Detail;
  };
  std::pmr::vector<TDetailPlace> details_;
};

class TCumulParPlaceParId {
 public:
  TCumulParPlaceParId(const TypeRectanglePlaces& rectangle, bool avecDetails,
                      std::pmr::memory_resource* arene = std::pmr::get_default_resource());

  // The key's counters, made and appended when absent.
  TCumulParPlace& Obtenir(uint32_t id);
  // None when absent.
  TCumulParPlace* Chercher(uint32_t id);
  int32_t Nombre() const { return static_cast<int32_t>(liste_.size()); }
  // In order of creation.
  TCumulParPlace& Element(int32_t i) { return liste_[static_cast<size_t>(i)]; }

 private:
  TypeRectanglePlaces rectangle_;
  bool avecDetails_;
  std::pmr::memory_resource* arene_;
  std::pmr::deque<TCumulParPlace> liste_;
  std::pmr::unordered_map<uint32_t, int32_t> parId_;
};

// A record of TCumuls.
struct TypeCumul {
  int32_t Id = 0;
  uint8_t Genre = 0;
  uint32_t SousCle = 0;
  TypeVoies Valeurs;
  TypeVoies Debuts;  // per week, first slot of the span
  TypeVoies Fins;    // per week, the slot just after it
};

// Per-week values and spans keyed by (Id, Genre, SousCle); records numbered
// from 1 in order of creation.
class TCumuls {
 public:
  explicit TCumuls(std::pmr::memory_resource* arene = std::pmr::get_default_resource());

  void Vider();
  int32_t Nombre() const { return static_cast<int32_t>(enregistrements_.size()); }
  // Record 1 to Nombre.
  const TypeCumul& Enregistrement(int32_t indice) const { return enregistrements_[static_cast<size_t>(indice - 1)]; }
  // Zeros when absent.
  void GetValeurs(int32_t id, uint8_t genre, uint32_t sousCle, int32_t (&valeurs)[52]) const;
  // The record's index and its spans; 0 and zeros when absent.
  int32_t GetBornes(int32_t id, uint8_t genre, uint32_t sousCle, int32_t (&fins)[52], int32_t (&debuts)[52]) const;
  // Found, or appended zeroed.
  int32_t ObtenirIndice(int32_t id, uint8_t genre, uint32_t sousCle);
  void Ajouter(int32_t id, uint8_t genre, uint32_t sousCle, int32_t n, const TypeDomaine& semaines);
  // Week 1 to 52; another week changes nothing (the record is made all the same).
  void Affecter(int32_t id, uint8_t genre, uint32_t sousCle, int32_t valeur, int semaine);
  // The weeks whose value is above the week's threshold / the threshold;
  // empty for an index that is no record.
  TypeDomaine SemainesAuDelaSeuils(int32_t indice, const int32_t (&seuils)[52], const TypeDomaine& semaines) const;
  TypeDomaine SemainesAuDela(int32_t indice, int32_t seuil, const TypeDomaine& semaines) const;
  // The span of slots that the cousins cover, per week of its weeks within
  // semaines, for the key (the cousin's relation, genre, sousCle); a cousin
  // that starts before a span only moves its start.
  void EtendreBornes(const TCousinage& cousin, uint8_t genre, const TypeDomaine& semaines, uint32_t sousCle);

 private:
  struct TCle {
    int32_t Id;
    uint8_t Genre;
    uint32_t SousCle;
    bool operator==(const TCle&) const = default;
  };
  struct THachage {
    size_t operator()(const TCle& c) const noexcept;
  };
  int32_t Chercher(const TCle& c) const;

  std::pmr::vector<TypeCumul> enregistrements_;
  std::pmr::unordered_map<TCle, int32_t, THachage> index_;
};

// A TCumuls per place of a rectangle, made on first use; Vider empties them.
class TCumulsParPlace {
 public:
  TCumulsParPlace(const TypeRectanglePlaces& rectangle,
                  std::pmr::memory_resource* arene = std::pmr::get_default_resource());

  const TypeRectanglePlaces& Rectangle() const { return rectangle_; }
  // None outside the rectangle, or when absent and creer is false.
  TCumuls* GetObjet(const TypePlace& p, bool creer);
  void Vider();

 private:
  TypeRectanglePlaces rectangle_;
  std::pmr::memory_resource* arene_;
  std::pmr::vector<int32_t> indices_;
  std::pmr::deque<TCumuls> tables_;
};

// Per-week counts keyed by (Decalage, Id, Genre, SousCle).
class TCumulsSynchrones {
 public:
  explicit TCumulsSynchrones(std::pmr::memory_resource* arene = std::pmr::get_default_resource());

  void Vider();
  int32_t Nombre() const { return static_cast<int32_t>(valeurs_.size()); }
  // Zeros when absent.
  void GetValeurs(int32_t decalage, uint32_t id, uint32_t sousCle, uint8_t genre, int32_t (&valeurs)[52]) const;
  // n on each week of semaines; n = 0 changes nothing.
  void Ajouter(int32_t decalage, uint32_t id, int32_t n, const TypeDomaine& semaines, uint32_t sousCle, uint8_t genre);

 private:
  struct TCle {
    int32_t Decalage;
    uint32_t Id;
    uint8_t Genre;
    uint32_t SousCle;
    bool operator==(const TCle&) const = default;
  };
  struct THachage {
    size_t operator()(const TCle& c) const noexcept;
  };

  std::pmr::vector<TypeVoies> valeurs_;
  std::pmr::unordered_map<TCle, int32_t, THachage> index_;
};

}  // namespace tq
