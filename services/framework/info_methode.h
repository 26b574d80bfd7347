// Method and parameter descriptions: what a proxy needs to marshal a call of
// any method of a service interface without code written for it. Built from
// the interface's type information (TProxyAutoServiceInvocable) or read from
// the server's proxy descriptions, whose offsets and sizes state a 32-bit
// stdcall frame: they are kept and written back unchanged, while a call here
// is a TTrameAppel of C++ values in the parameters' order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/serialisation/objet_serialisable.h"
#include "net/objets/objet_reseau.h"
#include "services/framework/info_type.h"
#include "services/framework/serialisateurs.h"

namespace tq {

// Direction bits.
inline constexpr uint8_t kDirectionEntree = 1;
inline constexpr uint8_t kDirectionSortie = 2;
inline constexpr uint8_t kDirectionReference = 4;

class TInfoParametre : public TObjetSerialisable, public virtual IDescriptible {
 public:
  TQ_CLASSE_SERIALISABLE(TInfoParametre, TObjetSerialisable)
  TQ_INTERFACES(TObjetSerialisable, IDescriptible)
  using TObjetSerialisable::TObjetSerialisable;
  ~TInfoParametre() override;

  // The serialiser of the type's kind (none for a kind that cannot be
  // marshalled); a class is noted in classes, once.
  static TSerialisateurParametre* CreerSerialisateur(const TInfoType* type, std::vector<TClasse>* classes = nullptr);

  const std::string& Nom() const { return nom_; }
  void SetNom(std::string nom) { nom_ = std::move(nom); }
  int32_t Decalage() const { return decalage_; }
  void SetDecalage(int32_t d) { decalage_ = d; }
  uint8_t Direction() const { return direction_; }
  void SetDirection(uint8_t d) { direction_ = d; }
  bool ParReference() const { return direction_ & kDirectionReference; }
  TSerialisateurParametre* Serialisateur() const { return serialisateur_; }
  // Frees the current serialiser and keeps the new one (owned).
  void SetSerialisateur(TSerialisateurParametre* serialisateur);

  // The serialiser of type, the direction from the flags, then the offset
  // (0 for the register result; otherwise tailleCourante + 8, after which
  // tailleCourante grows by the slot).
  void Definir(uint8_t indicateurs, const TInfoType* type, std::vector<TClasse>* classes, bool resultatRegistre,
               int32_t& tailleCourante);
  // The call's value into the holder.
  void LireDepuisTrame(const TValeurTrame& valeur, TCustomParametre* parametre);
  // The holder's value into the call's value. On the executing side
  // (dansTrame) a by-reference value becomes the holder's own value when the
  // holder keeps it as the call's C++ type, so that the implementation
  // writes straight into the holder; otherwise it is copied.
  void EcrireDansTrame(TValeurTrame& valeur, bool dansTrame, TCustomParametre* parametre);

  // Temporaire, Nom, Decalage (Integer), Direction (Octet), the serialiser
  // (object, "NIL" for none). Reading frees the serialiser held before.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;
  // Blocks "Classe", "Nom", "Serialisateur".
  void Decrire(IFormatter* formatter, TClasseFormat format) override;

 private:
  std::string nom_;
  int32_t decalage_ = 0;
  uint8_t direction_ = 0;
  TSerialisateurParametre* serialisateur_ = nullptr;
};

class TInfoMethode : public TObjetSerialisable, public virtual IDescriptible {
 public:
  TQ_CLASSE_SERIALISABLE(TInfoMethode, TObjetSerialisable)
  TQ_INTERFACES(TObjetSerialisable, IDescriptible)
  TInfoMethode(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true);
  ~TInfoMethode() override;

  const std::string& Nom() const { return nom_; }
  void SetNom(std::string nom) { nom_ = std::move(nom); }
  uint16_t TailleParametres() const { return tailleParametres_; }
  void SetTailleParametres(uint16_t t) { tailleParametres_ = t; }
  bool ResultatDansRegistre() const { return resultatDansRegistre_; }
  void SetResultatDansRegistre(bool b) { resultatDansRegistre_ = b; }
  uint32_t IndicateursAppel() const { return indicateursAppel_; }
  void SetIndicateursAppel(uint32_t i) { indicateursAppel_ = i; }
  int32_t DecalageInterface() const { return decalageInterface_; }

  int32_t NombreParametres() const { return parametres_->GetNombreElements(); }
  // Exception outside 0..NombreParametres() - 1.
  TInfoParametre* GetParametre(int32_t i) const;
  // Appends an empty description named nom.
  TInfoParametre* CreerParametre(const std::string& nom);
  TInfoParametre* AjouterParametre(const std::string& nom, uint8_t indicateurs, std::vector<TClasse>* classes,
                                   bool estResultat, const TInfoType* type);
  void ReserverInterface();
  void PlacerInterface(IInterface* interface, TTrameAppel& trame) const { trame.Interface = interface; }
  // The first parameter of that name (collation of names); none when none.
  TInfoParametre* ChercherParametre(std::string_view nom) const;
  // Exception (a programming error) when the method has no such parameter.
  void AffecterSerialisateur(std::string_view nom, TSerialisateurParametre* serialisateur);
  // The parameters as an array (capacity 0, step 100, elements owned).
  TArrayOfObject* Parametres() const { return parametres_; }

  // Temporaire, Nom, TailleParametres (Word), ResultatDansRegistre,
  // IndicateursAppel (Integer), the state of the parameter array.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;
  // Blocks "Classe", "Nom", "Parametres" with one "Parametre" each.
  void Decrire(IFormatter* formatter, TClasseFormat format) override;

 private:
  std::string nom_;
  uint16_t tailleParametres_ = 0;
  bool resultatDansRegistre_ = false;
  uint32_t indicateursAppel_ = 0;
  int32_t decalageInterface_ = 0;
  TArrayOfObject* parametres_;
};

}  // namespace tq
