// The long labels of classes "LIBELLECLASSE" and of rooms "LIBELLESALLE":
// at most one label of up to 73 characters per resource. The two tables
// share their layout and differ only by their names; a label whose
// resource is no article of RESSOURCE is reported and deleted by the
// verification. Stored in 82 bytes; bases older than 7.0.0 in 80 bytes, the
// resource by its Numero and a label of up to 75 characters (cut to 73).
#pragma once

#include <cstdint>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

struct TypeLibelleRessourceMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Ressource;
  Type_ChaineCourte73 Libelle;
  uint8_t Remplissage[2];
};
static_assert(sizeof(TypeLibelleRessourceMemoire) == 88);
using TypeLibelleClasseMemoire = TypeLibelleRessourceMemoire;
using TypeLibelleSalleMemoire = TypeLibelleRessourceMemoire;

inline constexpr int32_t kTailleLibelleRessourceStocke = 82;
inline constexpr int32_t kTailleLibelleRessourceStockeAvant7 = 80;

// What differs between the two tables.
struct TGenreLibelle {
  const char* ColonneRessource;
  const char* TableSQL;
  const char* ClePrimaire;
  const char* CleEtrangere;
  const char* Index;
  const char* Message;
};

class TNetLibelleRessource : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetLibelleRessource, TNetXiTQ)
  static constexpr int kIndexRessource = 3;

  TNetLibelleRessource(TNetBase* base, const TDescriptionTable& description, const TGenreLibelle& genre,
                       const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, description, nom, fichier), genre_(&genre) {}

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  const TGenreLibelle& Genre() const { return *genre_; }
  // The label article of the resource, 0 when none; no cursor moves.
  uint32_t ChercherLibelleRessource(uint32_t ressource) const;
  // The label text of the resource, empty when it has none.
  std::string LibelleDeRessource(uint32_t ressource) const;

 private:
  const TGenreLibelle* genre_;
};

class TNetLibelleClasse : public TNetLibelleRessource {
 public:
  TQ_CLASSE(TNetLibelleClasse, TNetLibelleRessource)
  TNetLibelleClasse(TNetBase* base, const std::string& nom, const std::string& fichier);
  static const TDescriptionTable& Description();
};

class TNetLibelleSalle : public TNetLibelleRessource {
 public:
  TQ_CLASSE(TNetLibelleSalle, TNetLibelleRessource)
  TNetLibelleSalle(TNetBase* base, const std::string& nom, const std::string& fichier);
  static const TDescriptionTable& Description();
};

TNetLibelleClasse* DeclarerTableLibelleClasse(TNetBase* base, const TypeVersion& version);
TNetLibelleSalle* DeclarerTableLibelleSalle(TNetBase* base, const TypeVersion& version);
TNetLibelleClasse* TableLibelleClasseCourante();
TNetLibelleSalle* TableLibelleSalleCourante();

// A label of 73 characters as text; the first 73 characters of a text;
// a short string of any length cut to 73 (both zero-filled).
inline std::string TexteDeChaineCourte(const Type_ChaineCourte73& libelle) { return libelle.Texte(); }
inline Type_ChaineCourte73 ChaineCourte73DeTexte(std::string_view texte) { return ChaineVersChaineCourte73(texte); }
template <int M>
Type_ChaineCourte73 CopierVersChaineCourte73(const TChaineCourte<M>& source) {
  return CopierChaineCourte73(source);
}

// Zero-filled (the creation services').
void InitialiserLibelle(TypeLibelleRessourceMemoire& libelle);

// On the current base: the label of a class or room, 0 when none; the
// label text of the current article of RESSOURCE, empty when it has none
// (the label table's cursor is kept).
uint32_t ChercherLibelleClasse(uint32_t classe);
uint32_t ChercherLibelleSalle(uint32_t salle);
std::string GetLibelleClasseCourant();
std::string GetLibelleSalleCourant();

}  // namespace tq
