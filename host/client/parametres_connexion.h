// The connection parameters of the two network clients (the controller's and
// the data server's), their registry set and their command-line set, the
// small reader of the command line, and the analysis of a port's text.
#pragma once

#include <cstdint>
#include <string>

#include "base/systeme/registre.h"
#include "net/parametres/parametres_reseau.h"

namespace tq {

class TWzClient;
class TWzClientServeur;
class TFicheVrexPrincipal;

// The command line as LigneDeCommande gives it (index 0 the program), seen
// up to the first "--". Texts come in UTF-8 and are handed out in code page
// 1252.
class TCmdLine {
 public:
  // The arguments before the first "--" (the program not counted).
  static int GetNombreParametres();
  // Empty above the count.
  static std::string GetParametre(int index);
  // "-nom" or "/nom", exact case, among the arguments 0 to the count: valeur
  // takes the next argument (empty beyond the count). Unchanged when absent.
  static bool LireOption(const std::string& nom, std::string& valeur);
};

enum class TProtocolePort : uint8_t { Udp = 0, Tcp = 1 };

// 0 dynamic range (49152 to 65535), 1 no service of that name, 2 invalid
// number, 3 registered range (1 to 49151). A text that is not a number is a
// service name of the system's database for the protocol.
int AnalyserPort(const std::string& texte, TProtocolePort protocole, int32_t& port);
// The message for codes 1 to 3; false only for an invalid number.
bool VerifierFormatPort(const std::string& texte, TProtocolePort protocole);

// The ports of one client; the values reach the component through Appliquer
// (or at once when AppliquerImmediatement is set).
class TParametresConnexion {
 public:
  explicit TParametresConnexion(TWzClientServeur* client) : client_(client) {}
  virtual ~TParametresConnexion() = default;

  virtual void Initialiser();
  virtual void Appliquer();
  virtual bool EstValide() { return true; }

  bool AppliquerImmediatement = false;
  const std::string& GetPortUdpServeur() const { return portUdp_; }
  void SetPortUdpServeur(const std::string& p);
  const std::string& GetPortTcpServeur() const { return portTcp_; }
  void SetPortTcpServeur(const std::string& p);

 protected:
  TWzClientServeur* client_;

 private:
  std::string portUdp_, portTcp_;
};

class TParametresConnexionClient : public TParametresConnexion {
 public:
  explicit TParametresConnexionClient(TWzClient* client);

  void Initialiser() override;
  void Appliquer() override;
  // The port of the road in use analyses to 0 or 3.
  bool EstValide() override;

  TWzClient* GetClient() const;
  bool GetRechercheUdp() const { return rechercheUdp_; }
  void SetRechercheUdp(bool v) { rechercheUdp_ = v; }
  const std::string& GetAdresseIpServeur() const { return adresse_; }
  void SetAdresseIpServeur(const std::string& a);
  bool GetConnexionTcpAutomatique() const { return tcpAutomatique_; }
  void SetConnexionTcpAutomatique(bool v);

 private:
  bool rechercheUdp_ = false;
  std::string adresse_;
  bool tcpAutomatique_ = false;
};

// Genre 1: the registry; 2: the command line.
class TParametresReseauClientTq : public TParametresReseau {
 public:
  TQ_CLASSE(TParametresReseauClientTq, TParametresReseau)
  // The components outlive the set; front may be null (the planning's name
  // then goes nowhere).
  TParametresReseauClientTq(uint8_t genre, TWzClient* licences, TWzClient* donnees, TFicheVrexPrincipal* front);

  void Initialiser() override;
  void Appliquer() override;
  bool EstValide() override;

  // The clients' parameters, the road and the planning of source.
  void Copier(const TParametresReseauClientTq& source);
  // The options that give this set's road again on a command line, in UTF-8
  // as the command line is read.
  std::string ComposerLigneCommande(const std::string& nomPlanning) const;

  TParametresConnexionClient& Controleur() { return controleur_; }
  TParametresConnexionClient& Serveur() { return serveur_; }
  const TParametresConnexionClient& Controleur() const { return controleur_; }
  const TParametresConnexionClient& Serveur() const { return serveur_; }
  bool GetConnexionDirecte() const { return connexionDirecte_; }
  void SetConnexionDirecte(bool v) { connexionDirecte_ = v; }
  const std::string& NomPlanning() const { return nomPlanning_; }
  void SetNomPlanning(std::string n) { nomPlanning_ = std::move(n); }
  bool VerrouillageAutomatique() const { return verrouillage_; }
  void SetVerrouillageAutomatique(bool v) { verrouillage_ = v; }
  // Where the controller's UDP search goes (a loopback search names
  // 127.0.0.1).
  const std::string& DestinationRechercheUdp() const { return destinationUdp_; }
  void SetDestinationRechercheUdp(std::string d) { destinationUdp_ = std::move(d); }

 protected:
  TParametresConnexionClient controleur_, serveur_;
  bool connexionDirecte_ = false;
  std::string nomPlanning_;
  bool verrouillage_ = false;
  std::string destinationUdp_ = "255.255.255.255";

 private:
  TFicheVrexPrincipal* front_;
};

class TParametresReseauClientTqRegistre : public TParametresReseauClientTq {
 public:
  TQ_CLASSE(TParametresReseauClientTqRegistre, TParametresReseauClientTq)
  static constexpr const char* kCle = "\\Connexion";
  TParametresReseauClientTqRegistre(TWzClient* licences, TWzClient* donnees, TFicheVrexPrincipal* front,
                                    TRegistre& registre);

  // The hive saved last wins; then Appliquer.
  void Lire() override;
  void Ecrire() override;

 private:
  TRegistre& registre_;
};

class TParametresReseauClientTqLigneDeCommande : public TParametresReseauClientTq {
 public:
  TQ_CLASSE(TParametresReseauClientTqLigneDeCommande, TParametresReseauClientTq)
  TParametresReseauClientTqLigneDeCommande(TWzClient* licences, TWzClient* donnees, TFicheVrexPrincipal* front);

  // Over a copy of the registry set; applied when the command line gave a
  // road or a lone planning name.
  void Lire() override;
  // The command line never changes the stored parameters.
  void Ecrire() override {}
  bool DonneeEnLigneDeCommande() const { return donnee_; }

 private:
  bool donnee_ = false;
};

// A "dd/MM/yyyy hh:mm:ss" text (day, month and hour may take one digit) as a
// date; 0 when it does not convert.
double LireDateSauvegarde(const std::string& texte);

}  // namespace tq
