// The configuration of the stand-in timetable server: what it announces
// (name, second text, version), its data folder, the user base it serves
// (server profiles, users, user profiles, assignments) and the records it
// pushes to the clients at given moments (the scenario).
//
// The file is XML (layout in the README). It holds the users' passwords in
// their scrambled form, so a file that its group or others may read or write
// is refused. Changes made by the clients are written back atomically.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/core/exception.h"
#include "base/version/version.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {

class TDocumentXml;

class EConfigurationSubstitut : public Exception {
 public:
  using Exception::Exception;
};

// When a scenario record goes to a logged-in data client.
enum class TMomentScenario : uint8_t {
  Login,             // after its login answer
  Bloc,              // after block n of a base stream was served to it
  InfosUtilisateur,  // after its user-information stream was acknowledged
};

// One record of the scenario: a message code and its data, or (code
// CM_ENVOYER_OrdreReseau) an empty TNotificationsReseau sent without waiting.
struct TEnvoiScenario {
  TMomentScenario Moment = TMomentScenario::Login;
  uint32_t Bloc = 0;  // for TMomentScenario::Bloc, counted from 1
  uint32_t Code = 0;
  std::vector<uint8_t> Donnees;
  // The element as read, written back unchanged.
  std::vector<std::pair<std::string, std::string>> Attributs;
};

class TConfigurationSubstitut {
 public:
  // Its users in a base of its own, or in base (the program's, which the
  // rights read); base must outlive it and is filled by Charger.
  TConfigurationSubstitut();
  explicit TConfigurationSubstitut(TBaseUtilisateurs& base);
  TConfigurationSubstitut(const TConfigurationSubstitut&) = delete;
  TConfigurationSubstitut& operator=(const TConfigurationSubstitut&) = delete;

  std::string Nom;          // code page 1252
  std::string SecondTexte;  // code page 1252
  TypeVersion Version;      // 7.0.7.5 unless given
  // Absolute, with no trailing "/": base files are served only from inside it.
  std::string DossierDonnees;

 private:
  TBaseUtilisateurs propre_;

 public:
  TBaseUtilisateurs& Base;
  std::vector<TEnvoiScenario> Scenario;

  // Reads the file; EConfigurationSubstitut with the reason on any fault
  // (unreadable, readable by others, not XML, a bad or duplicate record).
  void Charger(const std::string& chemin);
  // Writes the current state back to the file it was read from.
  bool Enregistrer(std::string* erreur = nullptr);
  const std::string& Chemin() const { return chemin_; }

  // The configuration as an XML text (UTF-8).
  std::string Texte();
  // The profiles, users, user profiles and assignments in table order.
  std::vector<TypeProfilServeur> ProfilsServeurs();
  std::vector<TypeUtilisateur> Utilisateurs();
  std::vector<TypeGroupeUtilisateurs> Groupes();
  std::vector<TypeAffectationUtilisateur> Affectations();

 private:
  void Lire(const TDocumentXml& doc);
  std::string chemin_;
};

// The real path of the regular file chemin names inside dossier (a relative
// path is taken from dossier; "\" counts as "/"), links followed: empty when
// there is no such file or it lies outside dossier.
std::string CheminConfine(const std::string& dossier, const std::string& chemin);

}  // namespace tq
