/*
 * Holds, checks, loads and saves the settings by which the program reaches the controller or the
 * data server. Each set pairs one group of settings per client with the choice between three
 * roads: UDP search for the controller, TCP to the controller, or TCP straight to the data server.
 * Lire fills a set from the registry or the command line, and Appliquer pushes it into the
 * clients. The command line set is meant to start as a copy of the registry's.
 * ComposerLigneCommande writes a set back as options that the command line set can read.
 */
#include "host/client/parametres_connexion.h"

#include <charconv>
#include <cstdint>

#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/temps/date_heure.h"
#include "base/text/conversion.h"
#include "base/traduction/dictionnaire.h"
#include "host/publication/fiche_vrex_principal.h"
#include "net/client/client.h"
#include "net/transport/communication_udp.h"
#include "platform/dossiers/programme.h"
#include "platform/sockets/sockets.h"

namespace tq {

namespace {

// These are the value names as stored in the registry. Lire and Ecrire share them, so renaming one
// makes settings already saved under it unreachable.
constexpr const char* kDerniereSauvegarde = "Derniere Sauvegarde";
// Stands in for a missing save date, in the day/month/year form that LireDateSauvegarde parses: 5
// February 2007.
constexpr const char* kSauvegardeParDefaut = "5/2/2007 00:00:00";
constexpr const char* kActiverRechercheUdp = "Activer Recherche UDP";
constexpr const char* kModeConnexion = "Mode Connexion Serveur";
constexpr const char* kAdresseServeur = "Adresse IP du Serveur";
constexpr const char* kPortTcpServeur = "Port TCP du Serveur";
constexpr const char* kPortUdpControleur = "Port UDP du Controleur";
constexpr const char* kPortTcpControleur = "Port TCP du Controleur";
constexpr const char* kAdresseControleur = "Adresse IP du Controleur";
constexpr const char* kDestinationRechercheUdp = "Destination Recherche UDP";
constexpr const char* kVerrouillage = "Verrouillage automatique actif";

// The arguments up to the first "--", the program first.
size_t FinArguments(const std::vector<std::string>& ligne) {
  // Starts at 1 because the program's name comes first. For {prog, -P, x, --, y} the result is 3,
  // which leaves two parameters after the program.
  for (size_t i = 1; i < ligne.size(); ++i)
    if (ligne[i] == "--") return i;
  return ligne.size();
}

// Reads n digits at most (at least 1) from s at i.
bool LireNombre(const std::string& s, size_t& i, size_t maximum, int& v) {
  // The position tells success: if no digit was read, i has not moved. Stopping at the maximum
  // also keeps v from overflowing; "125/" with a maximum of 2 gives 12 and leaves i on the 5, so a
  // separator expected next is not found.
  size_t debut = i;
  v = 0;
  while (i < s.size() && i - debut < maximum && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return i > debut;
}

bool Lire(const std::string& s, size_t& i, char c) {
  // i moves only on a match, so a failed call leaves the position as it was.
  if (i >= s.size() || s[i] != c) return false;
  ++i;
  return true;
}

// The root extended by the key for the life of the object.
class TRacineConnexion {
 public:
  // The old root is saved before it is replaced, and the destructor puts it back on every way out
  // of the scope. Nested use would append the key twice.
  explicit TRacineConnexion(TRegistre& r) : registre_(r), ancienne_(r.Racine()) {
    r.SetRacine(ancienne_ + TParametresReseauClientTqRegistre::kCle);
  }
  ~TRacineConnexion() { registre_.SetRacine(ancienne_); }
  TRacineConnexion(const TRacineConnexion&) = delete;
  TRacineConnexion& operator=(const TRacineConnexion&) = delete;

 private:
  TRegistre& registre_;
  std::string ancienne_;
};

// Between quotes by the rules DecouperParametres reads back: a quote in the
// text (and the backslashes before it) escaped, so that a planning's name
// never adds an option to the service's command line.
std::string Citer(const std::string& texte) {
  std::string r = "\"";
  // Backslashes are held back until the next character is known, since their meaning depends on
  // whether a quote follows.
  size_t barres = 0;
  for (char c : texte) {
    if (c == '\\') {
      ++barres;
      continue;
    }
    // Before a quote, the backslashes are doubled and one more escapes the quote: one backslash
    // and a quote become three backslashes and a quote. Before anything else they are written as
    // they came.
    r.append(c == '"' ? 2 * barres + 1 : barres, '\\');
    barres = 0;
    r += c;
  }
  // Trailing backslashes are doubled too, or the last would escape the closing quote and the
  // argument would run on into the next option.
  r.append(2 * barres, '\\');
  return r + '"';
}

}  // namespace

// ---------------------------------------------------------------- command line

int TCmdLine::GetNombreParametres() { return static_cast<int>(FinArguments(LigneDeCommande())) - 1; }

std::string TCmdLine::GetParametre(int index) {
  const auto& ligne = LigneDeCommande();
  // Index 0 is the program. Past the end the answer is empty text, which LireOption relies on when
  // an option comes last.
  if (index < 0 || index > GetNombreParametres()) return {};
  // The settings are kept in CP1252 while the command line is UTF-8; ComposerLigneCommande makes
  // the opposite conversion.
  return Utf8VersCp1252(ligne[static_cast<size_t>(index)]);
}

// Finds the first argument that is '-' or '/' followed by exactly this name, case included. When
// there is none, valeur keeps its content, so callers can load a default beforehand.
bool TCmdLine::LireOption(const std::string& nom, std::string& valeur) {
  const int n = GetNombreParametres();
  for (int i = 0; i <= n; ++i) {
    const std::string a = GetParametre(i);
    // The length test comes first so that a[0] is never read from an empty argument, and so that
    // "C" does not match "-CU".
    if (a.size() == nom.size() + 1 && (a[0] == '-' || a[0] == '/') && a.compare(1, std::string::npos, nom) == 0) {
      valeur = GetParametre(i + 1);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- ports

int AnalyserPort(const std::string& texte, TProtocolePort protocole, int32_t& port) {
  // Answers 0 for a port from 49152 to 65535, 1 for a service name that cannot be resolved, 2 for
  // a number out of range and 3 for a port from 1 to 49151. With 1, port is left untouched.
  const char* debut = texte.data();
  const char* fin = debut + texte.size();
  int64_t nombre = 0;
  // Text counts as a number only if it is consumed to the end; "80a" is therefore looked up as a
  // service name. An overflow still consumes all the digits, so it stays on the numeric side and
  // becomes -1.
  const auto [reste, erreur] = std::from_chars(debut, fin, nombre);
  if (!texte.empty() && reste == fin && erreur != std::errc::invalid_argument) {
    // A number too long for any integer is as invalid as 70000.
    port = erreur == std::errc::result_out_of_range || nombre < INT32_MIN || nombre > INT32_MAX
               ? -1
               : static_cast<int32_t>(nombre);
  } else {
    uint16_t trouve = 0;
    const bool udp = protocole == TProtocolePort::Udp;
    // The protocol is tried by name, then by its IP protocol number, 17 for UDP and 6 for TCP.
    if (!ResoudrePort(texte, udp ? "udp" : "tcp", trouve) && !ResoudrePort(texte, udp ? "17" : "6", trouve))
      return 1;
    port = trouve;
  }
  // A resolved service name passes through the same ranges as a number: 443 gives 3, 49300 gives
  // 0, and 0, -1 or 70000 give 2.
  if (port >= 1 && port <= 49151) return 3;
  if (port >= 49152 && port <= 65535) return 0;
  return 2;
}

bool VerifierFormatPort(const std::string& texte, TProtocolePort protocole) {
  int32_t port = 0;
  const int code = AnalyserPort(texte, protocole, port);
  std::string message;
  switch (code) {
    case 1:
      message = Formater(TraduireDefaut("VclSaisiePortFormatServiceNonTrouve"), {texte});
      break;
    case 2:
      message = Formater(TraduireDefaut("VclSaisiePortFormatPortInvalide"), {port});
      break;
    case 3:
      message = Formater(TraduireDefaut("VclSaisiePortFormatPortReserve"), {port});
      break;
    default:
      return true;
  }
  AfficherMessage(true, message, "", TGenreMessage::Alerte, kBoutonsFermer);
  // Codes 1, 2 and 3 all show a message, but only an out-of-range number is refused; an unknown
  // service name or a reserved port is a mere warning here.
  return code != 2;
}

// ---------------------------------------------------------------- one client

void TParametresConnexion::Initialiser() {
  // The client's present ports become the starting values, so the client must have been configured
  // first.
  portUdp_ = client_->PortUdpServeur();
  portTcp_ = client_->PortTcpServeur();
}

void TParametresConnexion::Appliquer() {
  // Needed after changes made while AppliquerImmediatement was false, as the setters then touch
  // only the stored copy.
  client_->SetPortUdpServeur(portUdp_);
  client_->SetPortTcpServeur(portTcp_);
}

void TParametresConnexion::SetPortUdpServeur(const std::string& p) {
  // The stored copy always changes; the client follows at once only if AppliquerImmediatement is
  // set, otherwise at the next Appliquer. The other setters of these classes that reach the client
  // obey the same rule.
  portUdp_ = p;
  if (AppliquerImmediatement) client_->SetPortUdpServeur(p);
}

void TParametresConnexion::SetPortTcpServeur(const std::string& p) {
  portTcp_ = p;
  if (AppliquerImmediatement) client_->SetPortTcpServeur(p);
}

TParametresConnexionClient::TParametresConnexionClient(TWzClient* client) : TParametresConnexion(client) {}

// The cast holds because the constructor accepts nothing but a TWzClient.
TWzClient* TParametresConnexionClient::GetClient() const { return static_cast<TWzClient*>(client_); }

void TParametresConnexionClient::Initialiser() {
  TParametresConnexion::Initialiser();
  // Automatic TCP connection is not reset here and keeps its earlier value.
  rechercheUdp_ = true;
  adresse_ = "localhost";
}

void TParametresConnexionClient::Appliquer() {
  TParametresConnexion::Appliquer();
  GetClient()->SetAdresseIpServeur(adresse_);
  GetClient()->ConnexionTcpAutomatique = tcpAutomatique_;
}

bool TParametresConnexionClient::EstValide() {
  int32_t port = 0;
  // Only the port of the road in use is examined: a bad TCP port does not matter while UDP search
  // is on, and the reverse. The address is not checked.
  const int code = rechercheUdp_ ? AnalyserPort(GetPortUdpServeur(), TProtocolePort::Udp, port)
                                 : AnalyserPort(GetPortTcpServeur(), TProtocolePort::Tcp, port);
  // Reserved ports are accepted, but unlike in VerifierFormatPort an unresolved service name is
  // not.
  return code == 0 || code == 3;
}

void TParametresConnexionClient::SetAdresseIpServeur(const std::string& a) {
  adresse_ = a;
  if (AppliquerImmediatement) GetClient()->SetAdresseIpServeur(a);
}

void TParametresConnexionClient::SetConnexionTcpAutomatique(bool v) {
  tcpAutomatique_ = v;
  if (AppliquerImmediatement) GetClient()->ConnexionTcpAutomatique = v;
}

// ---------------------------------------------------------------- the set

TParametresReseauClientTq::TParametresReseauClientTq(uint8_t genre, TWzClient* licences, TWzClient* donnees,
                                                     TFicheVrexPrincipal* front)
    : TParametresReseau(genre), controleur_(licences), serveur_(donnees), front_(front) {}

void TParametresReseauClientTq::Initialiser() {
  // The controller's side starts with UDP search on, so a set fresh from here takes the first of
  // the three roads.
  controleur_.Initialiser();
  serveur_.Initialiser();
  connexionDirecte_ = false;
}

bool TParametresReseauClientTq::EstValide() {
  // Validity follows the road chosen; the other client's settings may be wrong without effect on
  // the answer.
  return connexionDirecte_ ? serveur_.EstValide() : controleur_.EstValide();
}

void TParametresReseauClientTq::Appliquer() {
  // Set before Appliquer so that the client receives it. The controller's connection is made
  // automatic whatever was copied or read; the data server keeps its own setting.
  controleur_.SetConnexionTcpAutomatique(true);
  controleur_.Appliquer();
  serveur_.Appliquer();
  // The UDP side may be absent, and the search destination is then simply not passed on.
  if (auto* udp = controleur_.GetClient()->GetUdp()) udp->DestinationRecherche = destinationUdp_;
  if (front_) front_->SetNomPlanning(nomPlanning_);
}

void TParametresReseauClientTq::Copier(const TParametresReseauClientTq& source) {
  // Copies through the setters, so a target with AppliquerImmediatement set also updates its
  // client on the way.
  const auto copier = [](TParametresConnexionClient& d, const TParametresConnexionClient& s) {
    d.SetRechercheUdp(s.GetRechercheUdp());
    d.SetAdresseIpServeur(s.GetAdresseIpServeur());
    d.SetConnexionTcpAutomatique(s.GetConnexionTcpAutomatique());
    d.SetPortUdpServeur(s.GetPortUdpServeur());
    d.SetPortTcpServeur(s.GetPortTcpServeur());
  };
  copier(controleur_, source.controleur_);
  copier(serveur_, source.serveur_);
  connexionDirecte_ = source.connexionDirecte_;
  nomPlanning_ = source.nomPlanning_;
  destinationUdp_ = source.destinationUdp_;
}

std::string TParametresReseauClientTq::ComposerLigneCommande(const std::string& nomPlanning) const {
  // Only the options of the road in use follow the name. With UDP search on port 49300 and a
  // planning named Demo, the result is -P "Demo" -CU "49300".
  std::string r = "-P " + Citer(nomPlanning);
  if (connexionDirecte_)
    r += " -ST " + Citer(serveur_.GetPortTcpServeur()) + " -SA " + Citer(serveur_.GetAdresseIpServeur());
  else if (controleur_.GetRechercheUdp())
    r += " -CU " + Citer(controleur_.GetPortUdpServeur());
  else
    r += " -CT " + Citer(controleur_.GetPortTcpServeur()) + " -CA " + Citer(controleur_.GetAdresseIpServeur());
  return Cp1252VersUtf8(r);
}

// ---------------------------------------------------------------- registry

double LireDateSauvegarde(const std::string& texte) {
  // Any text that does not fit gives 0, so an unreadable date ranks as older than the default one
  // of 2007.
  size_t i = 0;
  int jour = 0, mois = 0, annee = 0, heure = 0, minute = 0, seconde = 0;
  if (!LireNombre(texte, i, 2, jour) || !Lire(texte, i, '/') || !LireNombre(texte, i, 2, mois) ||
      !Lire(texte, i, '/') || !LireNombre(texte, i, 4, annee))
    return 0;
  // The time is optional but must be whole: "5/2/2007" means midnight, while "5/2/2007 10:30" is
  // refused for want of seconds.
  if (i < texte.size() &&
      (!Lire(texte, i, ' ') || !LireNombre(texte, i, 2, heure) || !Lire(texte, i, ':') ||
       !LireNombre(texte, i, 2, minute) || !Lire(texte, i, ':') || !LireNombre(texte, i, 2, seconde)))
    return 0;
  TDateTime date = 0;
  // Text left over after the last field is refused, as are a date that cannot be encoded and an
  // hour, minute or second out of range.
  if (i != texte.size() || !EssayerEncoderDate(annee, mois, jour, date) || heure > 23 || minute > 59 || seconde > 59)
    return 0;
  return date + EncoderTemps(heure, minute, seconde, 0);
}

TParametresReseauClientTqRegistre::TParametresReseauClientTqRegistre(TWzClient* licences, TWzClient* donnees,
                                                                     TFicheVrexPrincipal* front, TRegistre& registre)
    : TParametresReseauClientTq(1, licences, donnees, front), registre_(registre) {
  // Serves as the default when Lire finds no entry for the locking.
  verrouillage_ = true;
}

void TParametresReseauClientTqRegistre::Lire() {
  {
    // The inner block ends before Appliquer, so the registry's root is already restored when the
    // clients are updated.
    TRacineConnexion racine(registre_);
    std::string utilisateur, machine;
    // The user's and the machine's save dates are read separately because the later one decides
    // which side has priority. The comparison is strict: equal dates, as when both are missing,
    // favour the machine.
    registre_.LireChaineUtilisateur(kDerniereSauvegarde, kSauvegardeParDefaut, utilisateur);
    registre_.LireChaineMachine(kDerniereSauvegarde, kSauvegardeParDefaut, machine);
    // 0: the user's value overrides the machine's; 1 the reverse.
    const int priorite = LireDateSauvegarde(utilisateur) > LireDateSauvegarde(machine) ? 0 : 1;
    // Callers pass the present setting as the default, so an absent entry changes nothing.
    const auto chaine = [&](const char* nom, const std::string& defaut) {
      std::string v;
      registre_.LireChaine(nom, defaut, v, priorite);
      return v;
    };
    // This flag only supplies the default of the mode below: 0 leads to mode 1, any other value to
    // mode 0. A stored mode overrides it.
    const int32_t rechercheUdp = registre_.LireEntier(kActiverRechercheUdp, 1, 0);
    const int32_t mode = registre_.LireEntier(kModeConnexion, rechercheUdp == 0 ? 1 : 0, priorite);
    // Mode 0 is UDP search for the controller, 1 is TCP to the controller, and anything above 1 is
    // the direct road to the data server.
    connexionDirecte_ = mode > 1;
    // The data server is reached by TCP only, so its validity must depend on its TCP port.
    serveur_.SetRechercheUdp(false);
    serveur_.SetAdresseIpServeur(chaine(kAdresseServeur, serveur_.GetAdresseIpServeur()));
    serveur_.SetPortTcpServeur(chaine(kPortTcpServeur, serveur_.GetPortTcpServeur()));
    controleur_.SetRechercheUdp(mode == 0);
    controleur_.SetPortUdpServeur(chaine(kPortUdpControleur, controleur_.GetPortUdpServeur()));
    controleur_.SetPortTcpServeur(chaine(kPortTcpControleur, controleur_.GetPortTcpServeur()));
    controleur_.SetAdresseIpServeur(chaine(kAdresseControleur, controleur_.GetAdresseIpServeur()));
    destinationUdp_ = chaine(kDestinationRechercheUdp, destinationUdp_);
    verrouillage_ = registre_.LireEntier(kVerrouillage, verrouillage_ ? 1 : 0, priorite) != 0;
  }
  Appliquer();
}

void TParametresReseauClientTqRegistre::Ecrire() {
  TRacineConnexion racine(registre_);
  // The next Lire weighs this date to choose between user and machine values. Its text must stay
  // in the form LireDateSauvegarde accepts, or it would count as 0 and lose.
  registre_.EcrireChaine(kDerniereSauvegarde, DateHeureVersChaine(Maintenant()));
  registre_.EcrireChaine(kAdresseServeur, serveur_.GetAdresseIpServeur());
  registre_.EcrireChaine(kPortTcpServeur, serveur_.GetPortTcpServeur());
  registre_.EcrireChaine(kPortUdpControleur, controleur_.GetPortUdpServeur());
  registre_.EcrireChaine(kPortTcpControleur, controleur_.GetPortTcpServeur());
  registre_.EcrireChaine(kAdresseControleur, controleur_.GetAdresseIpServeur());
  // The reverse of the reading in Lire. The direct road is tested first, since the controller's
  // UDP flag may still be on while it is unused.
  registre_.EcrireEntier(kModeConnexion, connexionDirecte_ ? 2 : controleur_.GetRechercheUdp() ? 0 : 1);
  registre_.EcrireEntier(kVerrouillage, verrouillage_ ? 1 : 0);
}

// ---------------------------------------------------------------- command line set

TParametresReseauClientTqLigneDeCommande::TParametresReseauClientTqLigneDeCommande(TWzClient* licences,
                                                                                   TWzClient* donnees,
                                                                                   TFicheVrexPrincipal* front)
    : TParametresReseauClientTq(2, licences, donnees, front) {}

void TParametresReseauClientTqLigneDeCommande::Lire() {
  // A single argument is taken whole as the planning's name, without any option: "prog Demo"
  // selects Demo and keeps the copied connection settings.
  if (TCmdLine::GetNombreParametres() == 1) {
    donnee_ = true;
    nomPlanning_ = TCmdLine::GetParametre(1);
  } else {
    // From here only -CU, -CT or -ST makes the set count as given; the name read by -P does not do
    // so by itself.
    donnee_ = false;
    TCmdLine::LireOption("P", nomPlanning_);
    std::string v = controleur_.GetPortUdpServeur();
    if (TCmdLine::LireOption("CU", v)) {
      donnee_ = true;
      controleur_.SetPortUdpServeur(v);
      connexionDirecte_ = false;
      controleur_.SetRechercheUdp(true);
    }
    // A TCP road: its port, then its address (default "localhost").
    const auto routeTcp = [this](const char* option, const char* optionAdresse, TParametresConnexionClient& p,
                                 bool directe) {
      // Without its port option a road is skipped entirely, and an address option given alone is
      // not looked at.
      std::string port = p.GetPortTcpServeur();
      if (!TCmdLine::LireOption(option, port)) return;
      donnee_ = true;
      p.SetPortTcpServeur(port);
      connexionDirecte_ = directe;
      p.SetRechercheUdp(false);
      // The address falls back to "localhost", not to the one copied from the registry, as soon as
      // the port is given on the command line.
      std::string adresse = "localhost";
      TCmdLine::LireOption(optionAdresse, adresse);
      p.SetAdresseIpServeur(adresse);
    };
    // The order settles conflicts, the later road winning: -CT turns off the UDP search set by
    // -CU, and -ST makes the connection direct whatever came before.
    routeTcp("CT", "CA", controleur_, false);
    routeTcp("ST", "SA", serveur_, true);
  }
  // Otherwise the clients keep what was last applied to them, such as the registry set's values.
  if (donnee_) Appliquer();
}

}  // namespace tq
