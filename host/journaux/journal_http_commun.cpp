/*
 * Writes the HTTP server's events to daily files: an HTML event log with one script line per
 * answer, and a plain-text trace of requests and answers. Each Ecrire takes the time once from
 * Horloge, so the file's day and the line's hour cannot fall on different sides of midnight. It
 * builds its whole text in memory, then hands it to AjouterAuFichier, which opens, appends and
 * closes. The trace passes request headers and bodies through the masking functions before they
 * reach the file.
 */
#include "host/journaux/journal_http_commun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "base/application/application_quorv.h"
#include "base/core/format.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/dossier.h"
#include "base/fichiers/fichier.h"
#include "base/flux/flux.h"
#include "base/text/conversion.h"
#include "base/text/nom_systeme.h"
#include "host/http/outils_http.h"
#include "host/http/reponse_http.h"
#include "host/http/serveur_wz_http.h"

namespace tq {

namespace {

#include "host/journaux/entete_log_http.inc"

// Expects bare LF line ends: a CR LF already in the text would come out as CR CR LF. The reserve
// is a guess of one line end per 16 characters.
std::string AvecCrLf(std::string_view texte) {
  std::string s;
  s.reserve(texte.size() + texte.size() / 16);
  for (char ch : texte) {
    if (ch == '\n') s += '\r';
    s += ch;
  }
  return s;
}

// Writes all of texte, however many calls that takes. On failure it closes fd before throwing, so
// the caller closes it after success only.
void EcrireDansFichier(int fd, std::string_view texte, const std::string& nom) {
  size_t fait = 0;
  while (fait < texte.size()) {
    ssize_t n = ::write(fd, texte.data() + fait, texte.size() - fait);
    // A signal came before any byte was written: the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The reason is read before close, which may change errno.
      std::string raison = Utf8VersCp1252(std::strerror(errno));
      ::close(fd);
      throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture) + " " + nom + " : " + raison);
    }
    fait += static_cast<size_t>(n);
  }
}

bool EstCheminTrace(std::string_view chemin) { return EgauxSansCasseAnsi(chemin, "Trace"); }

}  // namespace

TJournalHttpCommun::TJournalHttpCommun(std::string dossierDonnees) : dossierDonnees_(std::move(dossierDonnees)) {}

std::string TJournalHttpCommun::GetRepertoire() {
  // Asked at each call, so a change of the application's data folder is followed.
  std::string base = dossierDonnees_.empty() ? GetApplicationQuorv()->GetRepertoireDonnees() : dossierDonnees_;
  std::string d = TPath::Combiner(base, "journaux") + "/";
  if (!TDirectory::Existe(d) && !TDirectory::Creer(d))
    throw EFCreateError(Formater(ChargerRessource(JournalHttp_RS_DossierImpossible_S), {d}));
  return d;
}

std::string TJournalHttpCommun::GetNomFichierCourant() { return GetNomFichier(Horloge()); }

std::string TJournalHttpCommun::SousRepertoire(std::string_view nom) {
  std::string d = GetRepertoire() + std::string(nom) + "/";
  if (!TDirectory::Existe(d) && !TDirectory::Creer(d))
    throw EFCreateError(Formater(ChargerRessource(JournalHttp_RS_DossierImpossible_S), {d}));
  return d;
}

std::string TJournalHttpCommun::NomDuJour(TDateTime date) {
  int a, m, j;
  DecoderDate(date, a, m, j);
  char t[16];
  // Zero padding makes the names sort by date: "2024-03-05" comes before "2024-03-10".
  std::snprintf(t, sizeof t, "%04d-%02d-%02d", a, m, j);
  return t;
}

std::string TJournalHttpCommun::HeureLongue(TDateTime moment) {
  int h, mi, s, ms;
  DecoderTemps(moment, h, mi, s, ms);
  char t[16];
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", h, mi, s);
  return t;
}

void TJournalHttpCommun::AjouterAuFichier(const std::string& nom, std::string_view texte, const std::string* entete) {
  std::string systeme = NomSysteme(nom);
  bool cree = false;
  int fd = -1;
  if (entete) {
    // O_EXCL tells whether this call made the file, which decides whether the head is written. If
    // the file exists, or the open fails for another reason, the plain open below is tried and its
    // errno is the one reported. A file that exists but is empty gets no head.
    fd = ::open(systeme.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    cree = fd >= 0;
  }
  if (fd < 0) fd = ::open(systeme.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    throw EFOpenError(Formater(ChargerRessource(JournalHttp_RS_FichierImpossible_S), {nom}) + " : " +
                      Utf8VersCp1252(std::strerror(errno)));
  // One write for the head and the line, so a reader never sees a head alone.
  if (cree) {
    std::string tout = *entete;
    tout += texte;
    EcrireDansFichier(fd, tout, nom);
  } else {
    EcrireDansFichier(fd, texte, nom);
  }
  ::close(fd);
}

// ---------------------------------------------------------------------------

std::string TLogHttpCommun::GetNomFichier(TDateTime date) { return SousRepertoire("evenements") + NomDuJour(date) + ".log"; }

bool TLogHttpCommun::Accepte(const TEvenementHttp& e) {
  uint8_t t = e.Type();
  // Relies on the order of the event numbers: those up to kDesactivationHttp, plus the answer
  // sent.
  return t <= kDesactivationHttp || t == kEnvoiReponseHttp;
}

std::string TLogHttpCommun::EcrireEntete(bool formulaireVisible) {
  std::string s = AvecCrLf(kEnteteLogAvant);
  // The flag becomes a JavaScript literal between the two halves of the page head.
  s += formulaireVisible ? "true" : "false";
  s += AvecCrLf(kEnteteLogApres);
  return s;
}

// Builds one call of the page's AjouterEvenement function. texteSupplementaire goes in as it
// stands, so it must already be a list of JavaScript arguments.
std::string TLogHttpCommun::LigneEvenement(std::string_view heure, std::string_view ip, std::string_view methode,
                                           std::string_view chemin, int32_t statut,
                                           std::string_view texteSupplementaire) {
  std::string l = "<SCRIPT>AjouterEvenement (\"";
  AjouterChaineJavaScript(l, heure);
  l += "\", \"";
  AjouterChaineJavaScript(l, ip);
  l += "\", \"";
  AjouterChaineJavaScript(l, methode);
  l += "\", \"";
  std::string c;
  // The path is escaped first and its slashes replaced afterwards; the other way round, the added
  // backslashes would be escaped again. "/a/b" is written as \\a\\b, which the script reads as
  // \a\b.
  AjouterChaineJavaScript(c, chemin);
  for (char ch : c) {
    if (ch == '/')
      l += "\\\\";
    else
      l += ch;
  }
  l += "\", \"";
  l += std::to_string(statut);
  l += "\", ";
  // Four empty strings take the place of a missing text, so the call keeps its argument count.
  l += texteSupplementaire.empty() ? std::string_view("\"\", \"\", \"\", \"\"") : texteSupplementaire;
  l += ");</SCRIPT>\r\n";
  return l;
}

void TLogHttpCommun::Ecrire(const TEvenementHttp& e) {
  if (e.Type() != kEnvoiReponseHttp) return;
  const auto& envoi = static_cast<const TEnvoiReponseHttp&>(e);
  TWzConnexionHttp& c = envoi.Connexion;
  if (!envoi.Reponse.Journaliser) {
    // The extra text belongs to this answer. It is cleared even when nothing is written, so that
    // it does not show up on the connection's next line.
    c.TexteSupplementaireJournal().clear();
    return;
  }
  TDateTime maintenant = Horloge();
  std::string ligne = LigneEvenement(HeureLongue(maintenant), c.AdressePair(), c.Requete().Methode, c.Chemin(),
                                     envoi.Reponse.Statut, c.TexteSupplementaireJournal());
  // Built at the first line written and kept for the life of the program.
  static const std::string entete = EcrireEntete(true) + "\r\n";
  AjouterAuFichier(GetNomFichier(maintenant), ligne, &entete);
  c.TexteSupplementaireJournal().clear();
}

// ---------------------------------------------------------------------------

std::string TTraceHttpCommun::GetNomFichier(TDateTime date) { return SousRepertoire("traces") + NomDuJour(date) + ".txt"; }

bool TTraceHttpCommun::Accepte(const TEvenementHttp& e) {
  uint8_t t = e.Type();
  // Relies on the header, body and answer events having consecutive numbers in this range.
  return t >= kReceptionEnteteRequeteHttp && t <= kEnvoiReponseHttp;
}

std::string TTraceHttpCommun::LigneMasquee(std::string_view ligne) {
  size_t deux = ligne.find(':');
  if (deux != std::string_view::npos) {
    // The name ends at the first colon and is compared without case: "cookie: a=b" becomes
    // "cookie: <masqué>". A line with no colon is copied unchanged.
    std::string_view nom = ElaguerHttp(ligne.substr(0, deux));
    if (EgauxSansCasseAnsi(nom, "Authorization") || EgauxSansCasseAnsi(nom, "Proxy-Authorization") ||
        EgauxSansCasseAnsi(nom, "Cookie"))
      return std::string(ligne.substr(0, deux + 1)) + " " + std::string(kMasque);
  }
  return std::string(ligne);
}

namespace {

// Whether corps[debut, fin) is a tag name whose local part is nom.
bool NomLocalEst(std::string_view corps, size_t debut, size_t fin, std::string_view nom) {
  std::string_view n = corps.substr(debut, fin - debut);
  // The namespace prefix is dropped: "ns1:AMotDePasse" matches, "AMotDePasse2" does not.
  size_t deux = n.rfind(':');
  if (deux != std::string_view::npos) n.remove_prefix(deux + 1);
  return n == nom;
}

size_t FinNomBalise(std::string_view corps, size_t i) {
  while (i < corps.size() && corps[i] != '>' && corps[i] != '/' && corps[i] != ' ' && corps[i] != '\t' &&
         corps[i] != '\r' && corps[i] != '\n')
    ++i;
  return i;
}

}  // namespace

// Scans the text without an XML parser, so a body that is cut or malformed can still be masked.
// copie is the first byte not yet copied to the result, i the place where the search resumes.
// "<x:AMotDePasse>abc</x:AMotDePasse>" becomes "<x:AMotDePasse><masqué></x:AMotDePasse>".
std::string TTraceHttpCommun::CorpsMasque(std::string_view corps) {
  static constexpr std::string_view kNom = "AMotDePasse";
  std::string r;
  size_t copie = 0, i = 0;
  while ((i = corps.find(kNom, i)) != std::string_view::npos) {
    size_t ouvrante = corps.rfind('<', i);
    size_t finNom = FinNomBalise(corps, i);
    // Moves past this name before any continue, so the search always advances.
    i = finNom;
    // Passes over the name when it stands in plain text, in a closing tag or inside a longer tag
    // name.
    if (ouvrante == std::string_view::npos || corps.substr(ouvrante + 1, 1) == "/" ||
        !NomLocalEst(corps, ouvrante + 1, finNom, kNom))
      continue;
    size_t chevron = corps.find('>', finNom);
    // The opening tag itself is cut off, so no content follows it.
    if (chevron == std::string_view::npos) break;
    if (corps[chevron - 1] == '/') continue;  // an empty element holds nothing
    // The content runs to the element's own closing tag (a CDATA section may
    // hold "</" itself).
    size_t fermante = chevron + 1;
    for (;;) {
      fermante = corps.find("</", fermante);
      if (fermante == std::string_view::npos || NomLocalEst(corps, fermante + 2, FinNomBalise(corps, fermante + 2), kNom))
        break;
      // This "</" belongs to something else, such as a nested element: look further.
      fermante += 2;
    }
    if (fermante == std::string_view::npos) fermante = corps.size();  // cut short: mask to the end
    r.append(corps.substr(copie, chevron + 1 - copie));
    r += kMasque;
    // Resumes at the closing tag, which is copied with the next piece and then passed over by the
    // "/" test.
    copie = i = fermante;
  }
  r.append(corps.substr(copie));
  return r;
}

void TTraceHttpCommun::Ecrire(const TEvenementHttp& e) {
  const auto* ce = dynamic_cast<const TEvenementConnexion*>(&e);
  // Events that carry no connection have nothing to trace.
  if (!ce) return;
  TWzConnexionHttp& c = ce->Connexion;
  // Requests for the path "Trace" leave no block of their own.
  if (EstCheminTrace(c.Chemin())) return;
  TDateTime maintenant = Horloge();
  std::string b = "\r\n";
  switch (e.Type()) {
    case kReceptionEnteteRequeteHttp: {
      const TRequeteHttp& r = c.Requete();
      b += HeureLongue(maintenant);
      b += ", ";
      b.append(49, '<');
      b += "\r\n";
      b += r.Methode;
      b += ' ';
      b += r.Chemin;
      if (!r.Parametres.empty()) {
        b += '?';
        b += r.Parametres;
      }
      b += ' ';
      b += r.Version;
      b += "\r\n";
      for (std::string_view l : r.LignesEntete) {
        b += LigneMasquee(l);
        b += "\r\n";
      }
      b += "\r\n";
      break;
    }
    case kReceptionDonneesRequeteHttp:
      b += CorpsMasque(c.Corps());
      b += "\r\n";
      break;
    case kEnvoiReponseHttp: {
      const auto& envoi = static_cast<const TEnvoiReponseHttp&>(e);
      // Leaves before anything is written, so not even a heading remains of this answer.
      if (!envoi.Reponse.Journaliser) return;
      b += HeureLongue(maintenant);
      b += ", ";
      b.append(49, '>');
      b += "\r\n";
      b += envoi.Entete;
      b += envoi.Reponse.Corps;
      // An answer's content may lie in Corps, in the pieces of Vues, or in both; they are written
      // in that order.
      for (size_t i = 0; i < envoi.Reponse.Vues.NombreMorceaux(); ++i) b += envoi.Reponse.Vues.Morceau(i);
      b += "\r\n";
      break;
    }
    default:
      return;
  }
  AjouterAuFichier(GetNomFichier(maintenant), b, nullptr);
}

}  // namespace tq
