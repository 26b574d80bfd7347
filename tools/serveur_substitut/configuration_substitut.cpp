/*
 * Loads a server configuration from XML into a user base and a list of scenario messages, and
 * writes the same state back as XML. Charger checks the file's rights and parses it, then Lire
 * fills the tables in an order where assignments come after the server profiles they refer to.
 * Small readers convert each attribute and throw EConfigurationSubstitut on a bad value. Texte
 * walks the tables to rebuild the document, and Enregistrer writes it to the path that Charger
 * kept. CheminConfine stands apart: it resolves a path and accepts it only inside a given folder.
 */
#include "tools/serveur_substitut/configuration_substitut.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/fichiers/chemin.h"
#include "base/text/conversion.h"
#include "base/text/nom_systeme.h"
#include "net/commun/octets.h"
#include "net/protocole/codes_messages.h"
#include "net/protocole/types_echange.h"
#include "net/transport/communication_tcp.h"
#include "platform/fichiers/chemins.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "platform/xml/document_xml.h"

namespace tq {

TQ_RESSOURCE(ConfigurationSubstitut, RS_Illisible, "Configuration %s illisible : %s");
TQ_RESSOURCE(ConfigurationSubstitut, RS_TropOuverte, "Configuration %s refusée : son groupe ou les autres peuvent la lire ou l'écrire (droits %s, 0600 au plus).");
TQ_RESSOURCE(ConfigurationSubstitut, RS_Racine, "Configuration %s : l'élément racine doit être serveur-substitut.");
TQ_RESSOURCE(ConfigurationSubstitut, RS_Valeur, "Configuration : valeur \"%s\" incorrecte pour %s de l'élément %s.");
TQ_RESSOURCE(ConfigurationSubstitut, RS_Refuse, "Configuration : l'élément %s numéro %s est refusé (numéro, nom, port ou références en double ou inconnus).");
TQ_RESSOURCE(ConfigurationSubstitut, RS_Dossier, "Configuration : le dossier de données %s n'existe pas.");

namespace {

const char* const kRacine = "serveur-substitut";

// XML text is UTF-8, while the records and messages hold code page 1252.
std::string Attribut(const TNoeudXml& n, std::string_view nom) { return Utf8VersCp1252(n.Attribut(nom)); }

// Does not return, so the readers below can call it in a last branch without giving a value
// afterwards.
[[noreturn]] void ValeurIncorrecte(const TNoeudXml& n, std::string_view attribut) {
  throw EConfigurationSubstitut(Formater(ChargerRessource(ConfigurationSubstitut_RS_Valeur),
                                         {Attribut(n, attribut), std::string(attribut), n.NomLocal()}));
}

// An absent attribute gives the default, but a present one must be a plain decimal number to its
// last character. "12x", "-1", an empty value and 4294967296, which overflows 32 bits, are all
// refused.
uint32_t Cardinal(const TNoeudXml& n, std::string_view nom, uint32_t defaut = 0) {
  if (!n.AAttribut(nom)) return defaut;
  const std::string v = n.Attribut(nom);
  uint32_t r = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), r);
  if (ec != std::errc() || p != v.data() + v.size() || v.empty()) ValeurIncorrecte(n, nom);
  return r;
}

// Absent gives the default; a present value outside the six accepted words is an error, not false.
bool Booleen(const TNoeudXml& n, std::string_view nom, bool defaut) {
  if (!n.AAttribut(nom)) return defaut;
  const std::string v = n.Attribut(nom);
  if (v == "1" || v == "true" || v == "oui") return true;
  if (v == "0" || v == "false" || v == "non") return false;
  ValeurIncorrecte(n, nom);
}

// Hexadecimal digits, either case, of exactly taille bytes (any length when
// taille is 0).
std::vector<uint8_t> Hexa(const TNoeudXml& n, std::string_view nom, size_t taille) {
  std::string v = n.Attribut(nom);
  // Brings the digits to upper case before the conversion.
  for (char& c : v)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  // With no fixed size, the text gives it: "0A1B" makes 2 bytes.
  const size_t octets = taille ? taille : v.size() / 2;
  std::vector<uint8_t> r(octets);
  if (!HexaVersBinaire(v, r.data(), octets)) ValeurIncorrecte(n, nom);
  return r;
}

// The array's own size sets how many bytes the attribute must give. An absent attribute leaves the
// array as it was, so callers initialise the record first.
template <size_t N>
void HexaVers(const TNoeudXml& n, std::string_view nom, uint8_t (&cible)[N]) {
  if (!n.AAttribut(nom)) return;
  const std::vector<uint8_t> v = Hexa(n, nom, N);
  std::memcpy(cible, v.data(), N);
}

std::vector<TNoeudXml> Enfants(const TNoeudXml& n, std::string_view nom) {
  std::vector<TNoeudXml> r;
  for (TNoeudXml e = n.PremierEnfant(); e; e = e.Suivant())
    if (e.EstElement() && e.NomLocal() == nom) r.push_back(e);
  return r;
}

// Gives the first child element of that name, or an empty node, which tests false.
TNoeudXml Enfant(const TNoeudXml& n, std::string_view nom) {
  for (TNoeudXml e = n.PremierEnfant(); e; e = e.Suivant())
    if (e.EstElement() && e.NomLocal() == nom) return e;
  return {};
}

// A missing section counts as an empty one, so a configuration may leave out any of them.
std::vector<TNoeudXml> Elements(const TNoeudXml& racine, std::string_view section, std::string_view nom) {
  const TNoeudXml s = Enfant(racine, section);
  return s ? Enfants(s, nom) : std::vector<TNoeudXml>();
}

// One message serves for all reasons of refusal; the element's name and number tell which record
// it was.
[[noreturn]] void Refuse(const TNoeudXml& n) {
  throw EConfigurationSubstitut(Formater(ChargerRessource(ConfigurationSubstitut_RS_Refuse),
                                         {n.NomLocal(), n.Attribut("numero")}));
}

// The mask drops the file type bits: a regular file's 0100640 gives "0640".
std::string ModeOctal(mode_t mode) {
  char t[8];
  std::snprintf(t, sizeof t, "%04o", static_cast<unsigned>(mode & 07777));
  return t;
}

bool ToutZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

// Copies the current record of a table into a vector (the table walks call a
// plain routine).
template <class T>
struct TCollecte {
  // Points to the table's current record, which is copied at each call of Ajouter.
  const T* courant;
  std::vector<T> liste;
  // The argument must be the address of a TCollecte of the same T, since the cast cannot check it.
  static bool Ajouter(void* a) {
    auto* c = static_cast<TCollecte*>(a);
    c->liste.push_back(*c->courant);
    return false;
  }
};

// The scenario record of an <envoi> element.
TEnvoiScenario LireEnvoi(const TNoeudXml& n) {
  TEnvoiScenario e;
  const std::string moment = n.Attribut("moment");
  if (moment == "login") {
    e.Moment = TMomentScenario::Login;
  } else if (moment == "bloc") {
    e.Moment = TMomentScenario::Bloc;
    e.Bloc = Cardinal(n, "bloc");
    // Catches a missing attribute as well, because its default is 0.
    if (e.Bloc == 0) ValeurIncorrecte(n, "bloc");
  } else if (moment == "infos-utilisateur") {
    e.Moment = TMomentScenario::InfosUtilisateur;
  } else {
    // An unknown moment throws, so a returned record has its moment set by one of the branches
    // above.
    ValeurIncorrecte(n, "moment");
  }
  const std::string message = n.Attribut("message");
  // An absent attribute gives an empty payload; a present one may have any length.
  auto donnees = [&] { return n.AAttribut("donnees") ? Hexa(n, "donnees", 0) : std::vector<uint8_t>(); };
  if (message == "ordre-modif") {
    e.Code = CM_ENVOYER_ORDRE_MODIF;
    e.Donnees = donnees();
  } else if (message == "ordres-modifs") {
    e.Code = CM_ENVOYER_ORDRES_MODIFS;
    e.Donnees = donnees();
  } else if (message == "notifications") {
    e.Code = CM_ENVOYER_OrdreReseau;
  } else if (message == "message") {
    e.Code = CM_ENVOYER_MESSAGE;
    // The record is filled by offset over zeros: the kind at 0, the number at 8 in little-endian
    // order, and the text from 96 as a length byte followed by its characters.
    e.Donnees.assign(sizeof(TypeMessageStr), 0);
    e.Donnees[0] = static_cast<uint8_t>(Cardinal(n, "genre"));
    EcrireCardinalLE(e.Donnees.data() + 8, Cardinal(n, "numero"));
    const std::string texte = Attribut(n, "texte");
    // The length must fit one byte, so a text of 300 characters is cut to 255.
    const size_t l = std::min<size_t>(texte.size(), 255);
    e.Donnees[96] = static_cast<uint8_t>(l);
    std::memcpy(e.Donnees.data() + 97, texte.data(), l);
  } else if (message == "reconnexion") {
    e.Code = CM_RECONNEXION;
  } else if (message == "deconnexion") {
    e.Code = CM_DECONNEXION;
    // A 16-byte payload: the cause in the first byte and a double in the last eight.
    e.Donnees.assign(16, 0);
    const uint32_t cause = Cardinal(n, "cause");
    // Checked before the narrowing below, which would turn 256 into 0.
    if (cause > 255) ValeurIncorrecte(n, "cause");
    e.Donnees[0] = static_cast<uint8_t>(cause);
    // The date field carries the number of days of a blacklisting.
    const double jours = Cardinal(n, "jours");
    std::memcpy(e.Donnees.data() + 8, &jours, 8);
  } else if (message == "debut-requete") {
    e.Code = CM_DEBUT_REQUETE;
  } else if (message == "fin-requete") {
    e.Code = CM_FIN_REQUETE;
  } else if (message == "traitement-long") {
    e.Code = CM_TRAITEMENT_LONG_MODIFIE;
    e.Donnees.assign(202, 0);
    // Without the attribute the processing is announced as running.
    e.Donnees[0] = Booleen(n, "en-cours", true) ? 1 : 0;
  } else {
    ValeurIncorrecte(n, "message");
  }
  return e;
}

}  // namespace

// Without a base from the caller, the configuration works on its own propre_.
TConfigurationSubstitut::TConfigurationSubstitut() : TConfigurationSubstitut(propre_) {}

// The same version numbers are the defaults in Lire, so a missing version element and one without
// numbers give the same result.
TConfigurationSubstitut::TConfigurationSubstitut(TBaseUtilisateurs& base) : Base(base) {
  Version.Majeur = 7;
  Version.Mineur = 0;
  Version.Release = 7;
  Version.Build = 5;
}

// Checks the rights before the content is parsed. Each failure throws, with the path in the
// message.
void TConfigurationSubstitut::Charger(const std::string& chemin) {
  struct stat st;
  if (::stat(NomSysteme(chemin).c_str(), &st) != 0)
    throw EConfigurationSubstitut(
        Formater(ChargerRessource(ConfigurationSubstitut_RS_Illisible), {chemin, std::string(std::strerror(errno))}));
  // Tests the read and write bits of the group and of others: 0600 passes, 0640 is refused.
  if (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH))
    throw EConfigurationSubstitut(Formater(ChargerRessource(ConfigurationSubstitut_RS_TropOuverte), {chemin, ModeOctal(st.st_mode)}));
  TDocumentXml doc;
  std::string erreur;
  if (!doc.ChargerFichier(chemin, &erreur))
    throw EConfigurationSubstitut(Formater(ChargerRessource(ConfigurationSubstitut_RS_Illisible), {chemin, erreur}));
  // Set before Lire, which needs it to find the data folder. Enregistrer writes to it later.
  chemin_ = chemin;
  Lire(doc);
}

// Adds each record to the base as soon as it is read, so an exception midway leaves the earlier
// ones in place. A simple element that is absent leaves its member unchanged.
void TConfigurationSubstitut::Lire(const TDocumentXml& doc) {
  const TNoeudXml racine = doc.Racine();
  if (!racine || racine.NomLocal() != kRacine)
    throw EConfigurationSubstitut(Formater(ChargerRessource(ConfigurationSubstitut_RS_Racine), {chemin_}));
  if (TNoeudXml n = Enfant(racine, "nom")) Nom = Utf8VersCp1252(n.Texte());
  if (TNoeudXml n = Enfant(racine, "second-texte")) SecondTexte = Utf8VersCp1252(n.Texte());
  if (TNoeudXml n = Enfant(racine, "version")) {
    Version.Nom = Type_ChaineCourte255::DepuisTexte(Attribut(n, "nom"));
    Version.Majeur = Cardinal(n, "majeur", 7);
    Version.Mineur = Cardinal(n, "mineur", 0);
    Version.Release = Cardinal(n, "release", 7);
    Version.Build = Cardinal(n, "build", 5);
  }
  // The data folder: relative to the configuration's folder, which is the default.
  std::string dossier = DossierDe(TPath::Developper(chemin_));
  if (TNoeudXml n = Enfant(racine, "dossier-donnees")) {
    const std::string d = Utf8VersCp1252(n.Texte());
    // A path beginning with a slash is taken as it is; "donnees" is put under the configuration's
    // folder. An empty element keeps the default.
    if (!d.empty()) dossier = d[0] == '/' ? d : dossier + "/" + d;
  }
  // Gives an absolute path without links, and fails if the folder does not exist. The buffer is
  // allocated by realpath and must be freed here.
  char* reel = ::realpath(NomSysteme(dossier).c_str(), nullptr);
  if (!reel)
    throw EConfigurationSubstitut(Formater(ChargerRessource(ConfigurationSubstitut_RS_Dossier), {dossier}));
  DossierDonnees = NomInterne(reel);
  std::free(reel);

  // Port texts already seen. An absent port counts as an empty text, so two profiles without a
  // port are refused.
  std::set<std::string> ports;
  for (const TNoeudXml& n : Elements(racine, "profils-serveur", "profil")) {
    TypeProfilServeur p;
    // Gives the record its starting values, which the optional hexadecimal attributes replace only
    // when present.
    InitialiserProfilServeur(p);
    p.Numero = Cardinal(n, "numero");
    p.Nom = Type_ChaineCourte32::DepuisTexte(Attribut(n, "nom"));
    p.PortTcp = Type_ChaineCourte30::DepuisTexte(Attribut(n, "port-tcp"));
    p.CheminBase = Type_ChaineCourte255::DepuisTexte(Attribut(n, "chemin-base"));
    p.NomPoste = Type_ChaineCourte30::DepuisTexte(Attribut(n, "nom-poste"));
    p.Charge = Booleen(n, "charge", false);
    p.Publie = Booleen(n, "publie", false);
    HexaVers(n, "options", p.OptionsEcrans);
    HexaVers(n, "compteurs", p.Compteurs);
    HexaVers(n, "fin", p.Reserve3);
    // Number 0 is refused, which is also what a missing number gives. The base is asked last, so
    // it gets no profile that failed the tests before it.
    if (p.Numero == 0 || !ports.insert(p.PortTcp.Texte()).second || !Base.AjouterProfilServeur(p)) Refuse(n);
  }
  for (const TNoeudXml& n : Elements(racine, "utilisateurs", "utilisateur")) {
    TypeUtilisateur u;
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = Cardinal(n, "numero");
    u.Nom = Type_ChaineCourte32::DepuisTexte(Attribut(n, "nom"));
    u.Identifiant = CrypterIdentifiant(Attribut(n, "identifiant"));
    // The scrambled bytes as saved, so that records stamped with this user
    // keep them across restarts; they must name the same user.
    if (n.AAttribut("identifiant-crypte")) {
      const std::vector<uint8_t> c = Hexa(n, "identifiant-crypte", u.Identifiant.size());
      TypeIdentifiantCrypte garde;
      std::memcpy(garde.data(), c.data(), c.size());
      // The decoded names are compared, not the bytes, because the saved bytes may differ from
      // those just made for the same name.
      if (DecrypterIdentifiant(garde) != DecrypterIdentifiant(u.Identifiant)) ValeurIncorrecte(n, "identifiant-crypte");
      u.Identifiant = garde;
    }
    u.MotDePasse = CrypterMotDePasse("");
    if (n.AAttribut("mot-de-passe")) {
      // The attribute holds the encrypted bytes in hexadecimal, not the password's text, and must
      // have the field's exact length.
      const std::vector<uint8_t> m = Hexa(n, "mot-de-passe", u.MotDePasse.size());
      std::memcpy(u.MotDePasse.data(), m.data(), m.size());
    }
    u.MotDePasseModifiable = Booleen(n, "mot-de-passe-modifiable", true);
    u.Administrateur = Booleen(n, "administrateur", false);
    // A user needs a number other than 0 and an identifier that is not empty once decoded.
    if (u.Numero == 0 || DecrypterIdentifiant(u.Identifiant).empty() || !Base.AjouterUtilisateur(u)) Refuse(n);
  }
  for (const TNoeudXml& n : Elements(racine, "profils-utilisateurs", "profil")) {
    TypeGroupeUtilisateurs g;
    InitialiserEnregistrementGroupe(g);
    g.Numero = Cardinal(n, "numero");
    g.Nom = Type_ChaineCourte32::DepuisTexte(Attribut(n, "nom"));
    const uint32_t genre = Cardinal(n, "genre", GG_Modification);
    // Checked while still 32 bits wide, before the cast to a byte could hide a large value.
    if (genre > GG_Consultation) ValeurIncorrecte(n, "genre");
    g.Genre = static_cast<uint8_t>(genre);
    HexaVers(n, "droits", g.Droits.Octets);
    g.DeconnexionAutomatique = Booleen(n, "deconnexion-automatique", false);
    g.DelaiDeconnexion = Cardinal(n, "delai-deconnexion", 900);
    if (g.Numero == 0 || !Base.AjouterGroupe(g)) Refuse(n);
  }
  for (const TNoeudXml& n : Elements(racine, "affectations", "affectation")) {
    TypeAffectationUtilisateur a;
    InitialiserEnregistrementAffectation(a);
    a.Numero = Cardinal(n, "numero");
    a.ProfilServeur = Cardinal(n, "profil-serveur");
    a.GroupeUtilisateurs = Cardinal(n, "profil-utilisateur");
    a.Utilisateur = Cardinal(n, "utilisateur");
    // The server profile is looked up here, so the profiles-serveur section must have been read
    // before this one.
    if (a.Numero == 0 || !Base.ChercherProfilServeur(a.ProfilServeur) || !Base.AjouterAffectation(a)) Refuse(n);
  }
  for (const TNoeudXml& n : Elements(racine, "scenario", "envoi")) {
    TEnvoiScenario e = LireEnvoi(n);
    // Keeps the attributes as written, for Texte to write them back. One that is not in this list
    // is lost at the next save, so a new attribute in LireEnvoi must be added here too.
    for (const char* a : {"moment", "bloc", "message", "donnees", "genre", "numero", "texte", "cause", "jours",
                          "en-cours"})
      if (n.AAttribut(a)) e.Attributs.emplace_back(a, n.Attribut(a));
    Scenario.push_back(std::move(e));
  }
}

// Collects copies through the base's table walk: the collector holds the address of the current
// record, and Ajouter copies it at each call. The caller can then go through the list without
// using the base's current record.
std::vector<TypeProfilServeur> TConfigurationSubstitut::ProfilsServeurs() {
  TCollecte<TypeProfilServeur> c{Base.ProfilServeur(), {}};
  Base.PourChaqueProfilServeur(&TCollecte<TypeProfilServeur>::Ajouter, &c);
  return c.liste;
}

std::vector<TypeUtilisateur> TConfigurationSubstitut::Utilisateurs() {
  TCollecte<TypeUtilisateur> c{Base.Utilisateur(), {}};
  Base.PourChaqueUtilisateur(&TCollecte<TypeUtilisateur>::Ajouter, &c);
  return c.liste;
}

std::vector<TypeGroupeUtilisateurs> TConfigurationSubstitut::Groupes() {
  TCollecte<TypeGroupeUtilisateurs> c{Base.Groupe(), {}};
  Base.PourChaqueGroupe(&TCollecte<TypeGroupeUtilisateurs>::Ajouter, &c);
  return c.liste;
}

std::vector<TypeAffectationUtilisateur> TConfigurationSubstitut::Affectations() {
  TCollecte<TypeAffectationUtilisateur> c{Base.Affectation(), {}};
  Base.PourChaqueAffectation(&TCollecte<TypeAffectationUtilisateur>::Ajouter, &c);
  return c.liste;
}

// Writes the elements and attributes that Lire reads, so a change to a name or format must be made
// in both.
std::string TConfigurationSubstitut::Texte() {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerRacine(kRacine);
  racine.AjouterElement("nom").DefinirTexte(Cp1252VersUtf8(Nom));
  racine.AjouterElement("second-texte").DefinirTexte(Cp1252VersUtf8(SecondTexte));
  TNoeudXml v = racine.AjouterElement("version");
  v.DefinirAttribut("nom", Cp1252VersUtf8(Version.Nom.Texte()));
  v.DefinirAttribut("majeur", std::to_string(Version.Majeur));
  v.DefinirAttribut("mineur", std::to_string(Version.Mineur));
  v.DefinirAttribut("release", std::to_string(Version.Release));
  v.DefinirAttribut("build", std::to_string(Version.Build));
  // Already absolute after Lire, so a later load takes it as it stands, wherever the configuration
  // file is.
  racine.AjouterElement("dossier-donnees").DefinirTexte(Cp1252VersUtf8(DossierDonnees));
  auto texte = [](TNoeudXml& n, const char* nom, std::string_view t) { n.DefinirAttribut(nom, Cp1252VersUtf8(t)); };
  auto booleen = [](TNoeudXml& n, const char* nom, bool b) { n.DefinirAttribut(nom, b ? "1" : "0"); };
  // A freshly initialised profile to compare with. Options and counters equal to it are left out,
  // since Lire starts from the same initial values.
  TypeProfilServeur neuf;
  InitialiserProfilServeur(neuf);
  TNoeudXml s = racine.AjouterElement("profils-serveur");
  for (const TypeProfilServeur& p : ProfilsServeurs()) {
    TNoeudXml n = s.AjouterElement("profil");
    n.DefinirAttribut("numero", std::to_string(p.Numero));
    texte(n, "nom", p.Nom.Vue());
    texte(n, "port-tcp", p.PortTcp.Vue());
    texte(n, "chemin-base", p.CheminBase.Vue());
    texte(n, "nom-poste", p.NomPoste.Vue());
    booleen(n, "charge", p.Charge);
    booleen(n, "publie", p.Publie);
    if (std::memcmp(p.OptionsEcrans, neuf.OptionsEcrans, sizeof p.OptionsEcrans))
      n.DefinirAttribut("options", BinaireVersHexa(p.OptionsEcrans, sizeof p.OptionsEcrans));
    if (std::memcmp(p.Compteurs, neuf.Compteurs, sizeof p.Compteurs))
      n.DefinirAttribut("compteurs", BinaireVersHexa(p.Compteurs, sizeof p.Compteurs));
    if (!ToutZero(p.Reserve3, sizeof p.Reserve3) && std::memcmp(p.Reserve3, neuf.Reserve3, sizeof p.Reserve3))
      n.DefinirAttribut("fin", BinaireVersHexa(p.Reserve3, sizeof p.Reserve3));
  }
  s = racine.AjouterElement("utilisateurs");
  for (const TypeUtilisateur& u : Utilisateurs()) {
    TNoeudXml n = s.AjouterElement("utilisateur");
    n.DefinirAttribut("numero", std::to_string(u.Numero));
    texte(n, "nom", u.Nom.Vue());
    texte(n, "identifiant", DecrypterIdentifiant(u.Identifiant));
    // Written next to the readable identifier, which Lire compares with it. Editing one by hand
    // without the other makes the next load fail.
    n.DefinirAttribut("identifiant-crypte", BinaireVersHexa(u.Identifiant.data(), u.Identifiant.size()));
    n.DefinirAttribut("mot-de-passe", BinaireVersHexa(u.MotDePasse.data(), u.MotDePasse.size()));
    booleen(n, "mot-de-passe-modifiable", u.MotDePasseModifiable);
    booleen(n, "administrateur", u.Administrateur);
  }
  s = racine.AjouterElement("profils-utilisateurs");
  for (const TypeGroupeUtilisateurs& g : Groupes()) {
    // Has the same element name as a server profile; the enclosing section tells them apart.
    TNoeudXml n = s.AjouterElement("profil");
    n.DefinirAttribut("numero", std::to_string(g.Numero));
    texte(n, "nom", g.Nom.Vue());
    n.DefinirAttribut("genre", std::to_string(g.Genre));
    n.DefinirAttribut("droits", BinaireVersHexa(g.Droits.Octets, sizeof g.Droits.Octets));
    booleen(n, "deconnexion-automatique", g.DeconnexionAutomatique);
    n.DefinirAttribut("delai-deconnexion", std::to_string(g.DelaiDeconnexion));
  }
  s = racine.AjouterElement("affectations");
  for (const TypeAffectationUtilisateur& a : Affectations()) {
    TNoeudXml n = s.AjouterElement("affectation");
    n.DefinirAttribut("numero", std::to_string(a.Numero));
    n.DefinirAttribut("profil-serveur", std::to_string(a.ProfilServeur));
    n.DefinirAttribut("profil-utilisateur", std::to_string(a.GroupeUtilisateurs));
    n.DefinirAttribut("utilisateur", std::to_string(a.Utilisateur));
  }
  s = racine.AjouterElement("scenario");
  for (const TEnvoiScenario& e : Scenario) {
    TNoeudXml n = s.AjouterElement("envoi");
    // These values were kept as they came from the XML, so they are not converted from code page
    // 1252 as the other texts are.
    for (const auto& [nom, valeur] : e.Attributs) n.DefinirAttribut(nom, valeur);
  }
  return doc.Texte(true);
}

// The target is the path kept by Charger, so a configuration must have been loaded first. The
// result is that of the atomic write, with the reason in erreur.
bool TConfigurationSubstitut::Enregistrer(std::string* erreur) {
  return EcrireFichierAtomique(chemin_, Texte(), erreur);
}

// Gives the real path of an existing regular file below dossier, or an empty string for anything
// else. Both paths are resolved first, so ".." and links are followed before the comparison.
std::string CheminConfine(const std::string& dossier, const std::string& chemin) {
  std::string c = chemin;
  // Accepts backslashes as separators: "a\b" is read as "a/b".
  for (char& x : c)
    if (x == '\\') x = '/';
  if (c.empty()) return {};
  // An absolute path is not put under the folder, but must still pass the test below.
  if (c[0] != '/') c = dossier + "/" + c;
  auto reel = [](const std::string& p) {
    // Fails for a path that does not exist, which gives an empty string; free accepts the null
    // pointer.
    char* r = ::realpath(NomSysteme(p).c_str(), nullptr);
    std::string s = r ? NomInterne(r) : std::string();
    std::free(r);
    return s;
  };
  const std::string d = reel(dossier);
  const std::string r = reel(c);
  // The slash after the prefix matters: with "/srv/base", the path "/srv/base2/x" begins with the
  // same 9 characters but has a 2 next, and is refused. The length test comes first, so that this
  // character exists and a name follows it.
  if (d.empty() || r.size() <= d.size() + 1 || r.compare(0, d.size(), d) != 0 || r[d.size()] != '/') return {};
  struct stat st;
  // Refuses folders, devices and other entries that are not regular files.
  if (::stat(NomSysteme(r).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return r;
}

}  // namespace tq
