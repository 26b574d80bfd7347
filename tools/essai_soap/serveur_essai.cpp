/*
 * Serves SOAP ports over HTTP: GET returns the service description or the encoding schema, and
 * POST runs an operation. The constructor fills the registries and cuts the description at each
 * host placeholder, so that a GET only has to put the caller's host between the pieces. A POST
 * goes through TraiterEntetePost, which checks the credentials, and then TraiterDonneesPost, which
 * invokes the operation and turns exceptions into SOAP faults. ServirJusquAuSignal starts a server
 * and runs the main loop until a stop signal.
 */
#include "tools/essai_soap/serveur_essai.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "base/core/exception.h"
#include "base/fichiers/ressource_texte.h"
#include "platform/boucle/boucle.h"
#include "platform/boucle/signaux.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "platform/soap/remotable_exception.h"
#include "tools/essai_soap/port_essai.h"

namespace tq {

namespace {

constexpr std::string_view kHote = "{RequestHost}";

// Builds the header block of an answer that closes the connection, in line with the false passed
// to Envoyer. Text in autres must end each of its lines with CR LF, as defi_ does, because the
// blank line that ends the block follows at once.
std::string Entete(std::string_view version, int statut, std::string_view raison, std::string_view type,
                   size_t taille, std::string_view autres = {}) {
  std::string e;
  e.reserve(160 + autres.size());
  e += version;
  e += ' ';
  e += std::to_string(statut);
  e += ' ';
  e += raison;
  e += "\r\nContent-Type: ";
  e += type;
  e += "\r\nContent-Length: ";
  e += std::to_string(taille);
  e += "\r\nConnection: close\r\nProxy-Connection: close\r\n";
  e += autres;
  e += "\r\n";
  return e;
}

// Trims spaces and control characters, including a trailing CR. The unsigned cast keeps bytes from
// 0x80 up, which could otherwise be negative and be trimmed. The result points into the caller's
// text and must not outlive it.
std::string_view Rogner(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string DescriptionServie(std::string_view stockee, bool litteral) {
  std::string texte(stockee);
  const size_t date = texte.find("{DateCopyright}");
  // 15 is the length of "{DateCopyright}"; only the first occurrence is removed.
  if (date != std::string::npos) texte.erase(date, 15);
  return litteral ? DescriptionLitterale(texte) : texte;
}

int ServirJusquAuSignal(TServeurHttp& serveur, const char* programme) {
  std::string erreur;
  if (!serveur.Demarrer(erreur)) {
    std::fprintf(stderr, "%s: %s\n", programme, erreur.c_str());
    return 1;
  }
  TBoucle& boucle = TBoucle::Principale();
  // Installed before the port is printed, so a program that waits for that line can send the
  // signal straight away.
  TSignauxArret signaux(boucle, [&](int) { boucle.Terminer(); });
  std::printf("listening on 127.0.0.1:%u\n", serveur.Port());
  // Output to a pipe is buffered in blocks; without the flush a waiting parent process would not
  // see the port.
  std::fflush(stdout);
  boucle.Executer({});
  serveur.Arreter();
  return 0;
}

// Returns the complete header value, "Basic " included, so that a request can be checked by
// comparing whole strings.
std::string LireIdentificationBasic(const std::string& chemin) {
  struct stat s {};
  if (stat(chemin.c_str(), &s) != 0) throw Exception("Fichier d'identification introuvable : " + chemin);
  // 077 covers the rights of group and others: mode 0600 leaves 0 and passes, 0640 leaves 040 and
  // is refused.
  if ((s.st_mode & 077) != 0)
    throw Exception("Le fichier d'identification " + chemin + " doit n'être lisible que par son propriétaire");
  std::ifstream f(chemin, std::ios::binary);
  std::string ligne;
  if (!std::getline(f, ligne) || Rogner(ligne).empty())
    throw Exception("Le fichier d'identification " + chemin + " est vide");
  const std::string_view paire = Rogner(ligne);
  // Base64 writes 4 characters for each group of 3 bytes, the last one padded, and EVP_EncodeBlock
  // adds a zero byte. 13 bytes make 5 groups, so 20 characters and 21 bytes of room; the resize
  // below drops the extra one.
  std::string b64(4 * ((paire.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                                reinterpret_cast<const unsigned char*>(paire.data()), static_cast<int>(paire.size()));
  b64.resize(static_cast<size_t>(n));
  return "Basic " + b64;
}

TServeurEssaiSoap::TServeurEssaiSoap(TParametresServeurHttp parametres, std::string_view description, bool litteral,
                                     std::string identification)
    : TServeurEssaiSoap(std::move(parametres), description, litteral, std::move(identification), EnregistrerPortsEssai,
                        "TqEssai", kEspaceEssai) {}

TServeurEssaiSoap::TServeurEssaiSoap(TParametresServeurHttp parametres, std::string_view description, bool litteral,
                                     std::string identification, const TEnregistrementPortsSoap& enregistrer,
                                     std::string royaume, std::string espaceDescription)
    : TServeurHttp(std::move(parametres)),
      invocateur_(invocables_, types_, TOptionsInvocateur{.EspaceDescription = std::move(espaceDescription)}),
      schema_(TRessourceTexte(kRessourceSchemaEncodageSoap, "RCDATA").LireTexte()),
      identification_(std::move(identification)),
      defi_("WWW-Authenticate: Basic Realm=" + royaume + "\r\n") {
  // The options must follow the same flag as the description below, or clients would be told one
  // message style and served another.
  enregistrer(invocables_, types_, std::string(TInvocateurSoap::kEncodage),
              litteral ? ioHasNamespace | ioDocument : ioHasNamespace);
  const std::string texte = DescriptionServie(description, litteral);
  size_t debut = 0;
  // "a{RequestHost}b" gives the pieces "a" and "b". There is one piece more than there are
  // placeholders, and a text without any stays whole.
  for (size_t i = texte.find(kHote); i != std::string::npos; i = texte.find(kHote, debut)) {
    morceaux_.push_back(texte.substr(debut, i - debut));
    debut = i + kHote.size();
  }
  morceaux_.push_back(texte.substr(debut));
}

void TServeurEssaiSoap::TraiterGet(TConnexionHttp& c, THttpGetFlag& flags) {
  const std::string_view chemin = c.Requete().Chemin;
  // The constant has no leading slash. Testing the length first also guarantees that chemin[0]
  // exists.
  if (chemin.size() == kCheminSchemaEncodageSoap.size() + 1 && chemin[0] == '/' &&
      chemin.substr(1) == kCheminSchemaEncodageSoap) {
    flags = hgWillSendMySelf;
    c.Envoyer(Entete(c.Requete().Version, 200, "OK", "text/xml; charset=ISO-8859-1", schema_.size()), schema_, false);
    return;
  }
  if (chemin != "/wsdl") return;  // the layer's 404
  flags = hgWillSendMySelf;
  // The name the client used is preferred, so the addresses in the description work from where it
  // stands; the local address and port serve when the request has no Host.
  const std::string hote = !c.Requete().Host.empty() ? std::string(c.Requete().Host)
                                                     : c.AdresseLocale() + ":" + std::to_string(c.PortLocal());
  // The stored pieces go out as views; only the host text is copied.
  TCorpsHttp envoi;
  for (size_t i = 0; i < morceaux_.size(); ++i) {
    // The host goes between pieces, so none is put before the first.
    if (i) envoi.AjouterTexte(hote);
    envoi.AjouterVue(morceaux_[i]);
  }
  c.Envoyer(Entete(c.Requete().Version, 200, "OK", "text/xml; charset=ISO-8859-1", envoi.Taille()), std::move(envoi),
            false);
}

void TServeurEssaiSoap::TraiterEntetePost(TConnexionHttp& c, THttpGetFlag& flags) {
  // Without configured credentials each POST is accepted.
  if (!identification_.empty()) {
    const std::string_view donnee = Rogner(c.Requete().Authorization);
    if (donnee != identification_) {
      static const std::string k401 = "<html><body><h1>401 Unauthorized</h1></body></html>";
      static const std::string k403 = "<html><body><h1>403 Forbidden</h1></body></html>";
      flags = hgWillSendMySelf;
      // Missing credentials get 401 with the challenge, inviting the client to send some; wrong
      // ones get 403 without it.
      if (donnee.empty())
        c.Envoyer(Entete(c.Requete().Version, 401, "Unauthorized", "text/html", k401.size(), defi_), k401, false);
      else
        c.Envoyer(Entete(c.Requete().Version, 403, "Forbidden", "text/html", k403.size()), k403, false);
      return;
    }
  }
  flags = hgAcceptData;
}

void TServeurEssaiSoap::AppelerSoap(std::string_view soapAction, std::string_view corps, std::string& reponse) {
  std::string_view action = Rogner(soapAction);
  // The action may come in quotes, which are not part of its name. The length test keeps a lone
  // quote from counting as both the opening and the closing one.
  if (action.size() >= 2 && action.front() == '"' && action.back() == '"') action = action.substr(1, action.size() - 2);
  invocateur_.Invoquer(action, corps, reponse);
}

// A fault goes out with status 200 like a result, so the client has to read the body to tell them
// apart.
void TServeurEssaiSoap::TraiterDonneesPost(TConnexionHttp& c) {
  std::string reponse;
  try {
    // The posted bytes up to the first zero byte.
    const std::string& corps = c.Corps();
    AppelerSoap(c.Requete().Valeur("SOAPAction"), std::string_view(corps.c_str()), reponse);
  } catch (const ERemotableException& e) {
    reponse = DocumentFauteSoap(e.Message());
  } catch (const Exception& e) {
    reponse = DocumentFauteSoap(e.Message());
  }
  // Built before the call because reponse is moved into it, and the order in which arguments are
  // evaluated is not fixed.
  std::string entete = Entete(c.Requete().Version, 200, "OK", "text/xml; charset=ISO-8859-1", reponse.size());
  c.Envoyer(std::move(entete), std::move(reponse), false);
}

}  // namespace tq
