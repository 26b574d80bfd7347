// TRegistre: string and integer settings under a root key path (Racine) in
// the machine or the user hive of the registry store, with the rule of which
// hive wins. Key paths use "\". No operation raises: each one clears the error
// flag first and sets it, with a text, when it fails; a failed read leaves the
// caller's value as it was, so the caller puts the default in it first.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/ressources.h"
#include "platform/registre/registre_fichier.h"

namespace tq {

TQ_RESSOURCE(VCLRegis, RS_OpenKey, "OpenKey failed for path ");
TQ_RESSOURCE(VCLRegis, RS_Key, "Key ");
TQ_RESSOURCE(VCLRegis, RS_NotFoundInPath, " not found in path ");
TQ_RESSOURCE(VCLRegis, RS_CreateKey, "CreateKey failed for path ");
TQ_RESSOURCE(VCLRegis, RS_SetValue, "RegSetValueEx failed for path ");
TQ_RESSOURCE(VCLRegis, RS_SetValueKey, " key ");

// The error flag and text of the last registry operation, and the reads and
// writes of one value by full key path (code page 1252 texts).
class TErreurRegistre {
 public:
  bool Erreur() const { return erreur_; }
  const std::string& TexteErreur() const { return texteErreur_; }

 protected:
  bool LireValeur(TRucheRegistre ruche, const std::string& chemin, const std::string& nom,
                  TTypeValeurRegistre type, TValeurRegistre& valeur);
  bool EcrireValeur(TRucheRegistre ruche, const std::string& chemin, const std::string& nom,
                    const TValeurRegistre& valeur);
  void EffacerErreur() {
    erreur_ = false;
    texteErreur_.clear();
  }

 private:
  bool erreur_ = false;
  std::string texteErreur_;
};

class TRegistre : public TErreurRegistre {
 public:
  const std::string& Racine() const { return racine_; }
  void SetRacine(std::string r) { racine_ = std::move(r); }

  void LireChaineCle(TRucheRegistre ruche, const std::string& chemin, std::string& valeur,
                     const std::string& nom);
  void LireEntierCle(TRucheRegistre ruche, const std::string& chemin, int32_t& valeur,
                     const std::string& nom);
  void EcrireChaineCle(TRucheRegistre ruche, const std::string& chemin, const std::string& texte,
                       const std::string& nom);
  void EcrireEntierCle(TRucheRegistre ruche, const std::string& chemin, int32_t entier,
                       const std::string& nom);

  // The value under Racine in one hive, else the default.
  void LireChaineMachine(const std::string& nom, const std::string& defaut, std::string& texte);
  int32_t LireEntierMachine(const std::string& nom, int32_t defaut);
  void LireChaineUtilisateur(const std::string& nom, const std::string& defaut, std::string& texte);
  int32_t LireEntierUtilisateur(const std::string& nom, int32_t defaut);

  void EcrireChaineMachine(const std::string& nom, const std::string& valeur);
  void EcrireEntierMachine(const std::string& nom, int32_t valeur);
  void EcrireChaineUtilisateur(const std::string& nom, const std::string& valeur);
  void EcrireEntierUtilisateur(const std::string& nom, int32_t valeur);

  // Priority 0: the machine value overridden by the user value when present;
  // 1: the user value overridden by the machine value; other: the default.
  void LireChaine(const std::string& nom, const std::string& defaut, std::string& texte, int priorite);
  int32_t LireEntier(const std::string& nom, int32_t defaut, int priorite);

  // The user hive, then the machine hive.
  void EcrireChaine(const std::string& nom, const std::string& valeur);
  void EcrireEntier(const std::string& nom, int32_t valeur);

 private:
  std::string racine_;
};

}  // namespace tq
