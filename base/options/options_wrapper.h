// TOptionsWrapper: an option set, named typed program variables bound to a
// property tree so that they can be listed, shown as text, edited one by one,
// reset to their defaults, and saved to "<name>.xml" in the user's
// configuration folder and loaded from it.
//
// A concrete set overrides Declarer, which names every option once with its
// variable, description and default; the same declaration serves both ways
// (lecture true: tree to variables; false: variables to the trees). The
// variables must outlive the set. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/interface.h"
#include "base/proprietes/info_type.h"
#include "base/proprietes/proprietes.h"

namespace tq {

// Edits a non-Boolean option (supplied by the options window).
struct IOptionSaisiesDiverses : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{32DF87D5-B3FE-4235-A270-3162E2EDA608}");
  // True when the user accepted a new value (left in valeur).
  virtual bool Saisir(TypeValeurProp& valeur, const std::string& legende, const std::vector<std::string>& noms,
                      void* proprietaire) = 0;
};

class TAutreInfo : public TObject {
 public:
  TQ_CLASSE(TAutreInfo, TObject)
  std::string Description;
  // The type's name for enumerations and sets, else empty.
  std::string NomType;
  // The enumeration's value names in ordinal order.
  std::vector<std::string> Noms;
};

class TOptionsWrapper : public TObject {
 public:
  TQ_CLASSE(TOptionsWrapper, TObject)

  explicit TOptionsWrapper(std::string nom);
  ~TOptionsWrapper() override;

  virtual void Declarer(bool lecture) {}

  const std::string& Nom() const { return nom_; }
  TProprietes& Valeurs() { return valeurs_; }
  TProprietes& Defauts() { return defauts_; }
  void SetEditeur(IOptionSaisiesDiverses* editeur) { editeur_ = Ref<IOptionSaisiesDiverses>(editeur); }

  // Vider, then Declarer(false): the trees from the variables.
  void Reinitialiser();
  // Declarer(true): the variables from the value tree.
  void Appliquer();
  void Vider();

  // Options are the leaves of the value tree, depth first.
  int NombreOptions() const;
  void LireOption(int n, std::string& chemin, TypeValeurProp& valeur) const;
  std::string NomOption(int n) const;
  std::string DescriptionOption(int n) const;
  std::string NomTypeOption(int n) const;
  std::string ValeurOptionEnTexte(int n) const;
  bool EstValeurDefaut(int n) const;
  bool RestaurerDefaut(int n);
  // A Boolean is toggled; another kind goes to the editor. The variables are
  // not touched (Appliquer does that).
  bool ModifierOption(int n, void* proprietaire = nullptr);

  // "<DossierConfigurationUtilisateur>/<name>.xml"; empty when there is no
  // configuration folder.
  std::string NomFichier() const;
  // Never raise. A file that cannot be loaded or applied is renamed aside
  // (reported on standard error), never deleted.
  void Charger();
  void Enregistrer();
  void SupprimerFichier();

 protected:
  void DeclarerInteger(std::string_view chemin, int32_t& v, bool lecture, std::string_view description,
                       int32_t defaut);
  void DeclarerCardinal(std::string_view chemin, uint32_t& v, bool lecture, std::string_view description,
                        uint32_t defaut);
  void DeclarerInt64(std::string_view chemin, int64_t& v, bool lecture, std::string_view description, int64_t defaut);
  void DeclarerExtended(std::string_view chemin, Extended& v, bool lecture, std::string_view description,
                        Extended defaut);
  void DeclarerDateTime(std::string_view chemin, TDateTime& v, bool lecture, std::string_view description,
                        TDateTime defaut);
  void DeclarerChaine(std::string_view chemin, std::string& v, bool lecture, std::string_view description,
                      std::string_view defaut);
  void DeclarerBooleen(std::string_view chemin, bool& v, bool lecture, std::string_view description, bool defaut);
  // A one-byte enumeration, stored as an Integer; a stored ordinal outside
  // the type's names leaves the variable as it is.
  void DeclarerEnumere(std::string_view chemin, uint8_t& v, bool lecture, std::string_view description,
                       uint8_t defaut, const TInfoType& type);
  template <class E>
  void DeclarerEnumere(std::string_view chemin, E& v, bool lecture, std::string_view description, E defaut,
                       const TInfoType& type) {
    static_assert(sizeof(E) == 1);
    auto octet = static_cast<uint8_t>(v);
    DeclarerEnumere(chemin, octet, lecture, description, static_cast<uint8_t>(defaut), type);
    v = static_cast<E>(octet);
  }
  // A set of taille bytes (at most 32) of the enumeration of type.Element.
  void DeclarerEnsemble(std::string_view chemin, void* v, bool lecture, std::string_view description,
                        const void* defaut, const TInfoType& type, size_t taille);
  void DeclarerEnsembleTaille(std::string_view chemin, void* v, bool lecture, std::string_view description,
                              const void* defaut, size_t taille);
  void DeclarerGroupe(std::string_view chemin);

 private:
  struct MoinsTextes {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  // Records, on the writing side, the default and the information object.
  void Noter(std::string_view chemin, TypeValeurProp defaut, std::string_view description, std::string nomType = {},
             std::vector<std::string> noms = {});
  void Ensemble(std::string_view chemin, void* v, bool lecture, std::string_view description, const void* defaut,
                size_t taille, const TInfoType* type);
  const TAutreInfo* Info(const std::string& chemin) const;
  void MettreDeCote(const std::string& fichier, const std::string& raison);

  std::string nom_;
  TProprietes valeurs_;
  TProprietes defauts_;
  std::map<std::string, std::unique_ptr<TAutreInfo>, MoinsTextes> infos_;
  Ref<IOptionSaisiesDiverses> editeur_;
};

// Creates a set of class T, loads it from its file (applying its values to
// the variables), frees it.
template <class T>
void ChargerOptionsWrapper() {
  T options;
  options.Charger();
}

}  // namespace tq
