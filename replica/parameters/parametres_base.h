// Base parameters: named sets of single values kept by a base beside its
// tables (TParametresBase), and the data object "PARAMBASE"
// (TNetParametresBase) through which received changes reach them.
//
// A set reads and writes itself under its name, saves its state into every
// open transaction before its first change there, and, unless the change is
// local, hands it on as parameters (the setter pattern, Modifier). The sets
// live in the base's parameter dictionary, which owns them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "base/domaines/type_domaine.h"
#include "base/parametres/dictionnaire_parametres.h"
#include "base/temps/date_heure.h"
#include "replica/base/donnee.h"
#include "replica/base/transactions.h"

namespace tq {

class TNetBase;

inline constexpr uint32_t kCanari = 0xFFEFCDAB;

class TParametresBase : public TObjetInterfacable, public TEnsembleSauvegardable {
 public:
  TQ_CLASSE(TParametresBase, TObjetInterfacable)
  // Not freed at zero: the base's dictionary owns the set.
  TParametresBase(std::string nom, TNetBase* base);

  // The eight value classes of received changes, declared in the registry.
  static void DeclarerTypesParametres();
  virtual void InitialiserValeurs() = 0;
  // The stored name, compared ignoring case; another name raises
  // EExceptionLectureFichier. Subclasses then read their values.
  void Lire(IFormatter* reader) override;
  void Ecrire(IFormatter* writer) override;
  // A received change of the value of that index.
  virtual void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) = 0;
  // Takes every value of a set of the same class (not its name nor its
  // base): a set read whole beside the base's own is so handed over without
  // reading again. EInvalidCast for a set of another class or one that does
  // not copy its values.
  virtual void RecopierValeurs(const TParametresBase& source);

  const std::string& NomEnsemble() const override { return nom_; }
  const std::string& Nom() const { return nom_; }
  TNetBase* Base() const { return base_; }

  // Saves the set into the rollback information of every open transaction.
  void MemoriserPourAnnulation();
  // No base, or a base not connected (the work session is then told, unless
  // the base is being read): the change stays here, unless the base records
  // its changes for its clients and is not being read.
  bool EstModificationLocale();
  // Hands the change to "PARAMBASE"; takes the parameters.
  void EnvoyerModification(int32_t index, std::vector<TCustomParametre*> parametres);

  static void AjouterParametre(std::vector<TCustomParametre*>& tableau, int32_t& nombre, TCustomParametre* parametre);
  static void EcrireCanari(IFormatter* writer);
  // EExceptionLectureFichier when the value read is not the canary.
  static void LireCanari(IFormatter* reader);
  static TCustomParametre* CreerParametreBooleen(bool valeur, const std::string& nom);
  static TCustomParametre* CreerParametreInteger(int32_t valeur, const std::string& nom);
  static TCustomParametre* CreerParametreCardinal(uint32_t valeur, const std::string& nom);
  static TCustomParametre* CreerParametreString(const std::string& valeur, const std::string& nom);
  static TCustomParametre* CreerParametreDateTime(const std::string& nom, TDateTime valeur);
  static TCustomParametre* CreerParametreDomaine(const TypeDomaine& domaine, const std::string& nom);

 protected:
  // The setter pattern: nothing for the same value; otherwise save for
  // rollback, store, and hand on the values parametres() builds unless the
  // change is local.
  // source as a set of this one's class T, else EInvalidCast.
  template <class T>
  const T& MemeClasse(const TParametresBase& source) const {
    auto* s = dynamic_cast<const T*>(&source);
    if (!s || s->nom_ != nom_) ErreurRecopie();
    return *s;
  }

  template <class T, class F>
  bool Modifier(T& champ, const T& valeur, int32_t index, F parametres) {
    if (champ == valeur) return false;
    MemoriserPourAnnulation();
    champ = valeur;
    if (!EstModificationLocale()) EnvoyerModification(index, parametres());
    return true;
  }

 private:
  [[noreturn]] void ErreurRecopie() const;

  std::string nom_;
  TNetBase* base_;
};

// The data object "PARAMBASE": its sets are stored in the base file's
// parameter section, so it reads and writes nothing itself.
class TNetParametresBase : public TCustomNetDonnee {
 public:
  TQ_CLASSE(TNetParametresBase, TCustomNetDonnee)
  static constexpr const char* kNom = "PARAMBASE";
  // In the base's parameter file (its control object).
  explicit TNetParametresBase(TNetBase* base);

  TResultat* LireEntete(IFormatter*) override { return nullptr; }
  void LireDonnees(IFormatter*, TResultat*& resultat) override { resultat = nullptr; }
  TResultat* EcrireEntete(IFormatter*) override { return nullptr; }
  void EcrireDonnees(IFormatter*, TResultat*& resultat) override { resultat = nullptr; }

  // The set named in an "MP", in the dictionary the base gave, applies it;
  // always none.
  TResultat* AppliquerCommande(TCommandeModification* commande) override;
  void SetDictionnaireParametres(TDictionnaireParametresBase* dictionnaire) override { dictionnaire_ = dictionnaire; }
  TDictionnaireParametresBase* DictionnaireParametres() const { return dictionnaire_; }
  // With the base's command recorder on, one "MP" (the parameters in the
  // order given); otherwise nothing is sent. Takes the parameters.
  void EnvoyerModification(const std::string& ensemble, int32_t index, std::vector<TCustomParametre*> parametres);

 private:
  TDictionnaireParametresBase* dictionnaire_ = nullptr;
};

// The folder of the program file, with its trailing delimiter.
const std::string& GetRepertoireApplication();

}  // namespace tq
