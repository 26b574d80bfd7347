/*
 * Cuts the bytes of a connection into one parsed request and decodes a chunked body. The request
 * reader finds line ends in the caller's buffer, stores lines as offsets so that a later call
 * resumes where the last one stopped, and at the empty line passes to Analyser, which fills the
 * fields with views into that buffer. The chunk decoder copies its framing lines into a string of
 * its own instead, since its input may be gone by the next call, and moves through size, data,
 * line end and trailers. In both, a refusal sticks: Lire answers Refuse until Reinitialiser.
 */
#include "platform/http/requete_http.h"

#include <cstring>

namespace tq {

namespace {

constexpr std::string_view kHttp10 = "HTTP/1.0";
constexpr std::string_view kHttp11 = "HTTP/1.1";
constexpr int64_t kEntierMax = 2147483647;

char MajusculeAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EstBlanc(char c) { return c == ' ' || c == '\t'; }
bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

// A Host value: a name or an IPv4 address, or an IPv6 address in brackets,
// then an optional port from 1 to 65535 (RFC 9112, 3.2). Empty is allowed.
bool EstHoteValide(std::string_view h) {
  if (h.empty()) return true;
  size_t fin = 0;
  if (h[0] == '[') {
    fin = h.find(']');
    // At least two characters must stand between the brackets: in "[::]" the closing one is at
    // index 3 and passes, in "[:]" it is at 2 and does not.
    if (fin == std::string_view::npos || fin < 3) return false;
    for (size_t i = 1; i < fin; ++i) {
      char c = h[i];
      if (!EstChiffre(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F') && c != ':' && c != '.') return false;
    }
    // Past the bracket, so that both branches leave fin on the first character after the host.
    ++fin;
  } else {
    while (fin < h.size() && (EstChiffre(h[fin]) || (h[fin] >= 'a' && h[fin] <= 'z') ||
                              (h[fin] >= 'A' && h[fin] <= 'Z') || h[fin] == '-' || h[fin] == '.' || h[fin] == '_'))
      ++fin;
    // fin is 0 when the value starts with another character, as in ":80": a port needs a host
    // before it.
    if (fin == 0 || fin > 253) return false;
  }
  if (fin == h.size()) return true;
  std::string_view port = h.substr(fin);
  // The size counts the colon, so 2 to 6 means one to five digits; n then stays at 99999 or less
  // and cannot overflow.
  if (port[0] != ':' || port.size() < 2 || port.size() > 6) return false;
  int n = 0;
  for (char c : port.substr(1)) {
    if (!EstChiffre(c)) return false;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 65535;
}

// Control characters other than the tab, DEL included.
bool ContientControle(std::string_view s) {
  for (char c : s) {
    // Where char is signed, a byte above 0x7F would be negative and pass for a control character
    // without this cast.
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && u != '\t') || u == 0x7F) return true;
  }
  return false;
}

std::string_view Elaguer(std::string_view s) {
  while (!s.empty() && EstBlanc(s.front())) s.remove_prefix(1);
  while (!s.empty() && EstBlanc(s.back())) s.remove_suffix(1);
  return s;
}

void MettreEnMajuscules(std::string_view s) {
  // The views given here must lie in the writable buffer handed to Lire; a view of a literal would
  // be undefined behaviour.
  char* p = const_cast<char*>(s.data());
  for (size_t i = 0; i < s.size(); ++i) p[i] = MajusculeAscii(p[i]);
}

// A Content-Length: its plain decimal value, or -1 (refused) for anything
// else: a sign, a list, another base, an empty value, more than 31 bits.
// A value read as 0 would let a kept-alive connection serve the body as the
// next request.
int64_t LireLongueur(std::string_view v) {
  v = Elaguer(v);
  if (v.empty()) return -1;
  int64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    // Tested after each digit, so n is at most ten times the limit plus 9 when it is refused, far
    // from the end of int64_t. Leading zeros are harmless: "007" gives 7.
    if (n > kEntierMax) return -1;
  }
  return n;
}

}  // namespace

bool EgauxSansCasseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MajusculeAscii(a[i]) != MajusculeAscii(b[i])) return false;
  return true;
}

std::string_view RaisonHttp(int statut) {
  switch (statut) {
    case 100: return "Continue";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

std::string_view TRequeteHttp::Valeur(std::string_view nom) const {
  for (std::string_view l : LignesEntete) {
    // A line without a colon has no name and cannot match.
    size_t dp = l.find(':');
    if (dp != std::string_view::npos && EgauxSansCasseAscii(l.substr(0, dp), nom)) return l.substr(dp + 1);
  }
  return {};
}

// Tells an absent header from one with an empty value, which Valeur returns alike.
bool TRequeteHttp::Contient(std::string_view nom) const {
  for (std::string_view l : LignesEntete) {
    size_t dp = l.find(':');
    if (dp != std::string_view::npos && EgauxSansCasseAscii(l.substr(0, dp), nom)) return true;
  }
  return false;
}

// The limits are held by reference and must outlive the reader.
TLecteurRequeteHttp::TLecteurRequeteHttp(const TLimitesHttp& limites, std::string portServeur)
    : limites_(limites), portServeur_(std::move(portServeur)) {}

void TLecteurRequeteHttp::Reinitialiser() {
  // requete_ is left alone: its views are those of the previous request until Analyser rewrites
  // them, so it must not be read in between.
  lignes_.clear();
  scan_ = debutLigne_ = tailleEntetes_ = consomme_ = 0;
  statut_ = 0;
  raison_ = {};
}

// Only offsets are stored, so the caller passes the buffer's present address; i must be below
// NombreLignes().
std::string_view TLecteurRequeteHttp::Ligne(const char* octets, size_t i) const {
  return std::string_view(octets + lignes_[i].debut, lignes_[i].taille);
}

TLecteurRequeteHttp::TEtat TLecteurRequeteHttp::Refuser(int statut, std::string_view raison) {
  statut_ = statut;
  raison_ = raison;
  return Refuse;
}

TLecteurRequeteHttp::TEtat TLecteurRequeteHttp::Lire(char* octets, size_t taille) {
  if (statut_) return Refuse;
  // As long as no line is stored, the one being read is the request line, hence 414; after it,
  // 431.
  auto tropLongue = [&] {
    return lignes_.empty() ? Refuser(414, "request line too long") : Refuser(431, "header line too long");
  };
  while (scan_ < taille) {
    size_t max = lignes_.empty() ? limites_.LigneRequeteMax : limites_.LigneEnteteMax;
    // The search starts at scan_, not at the start of the line, so a line that comes in many small
    // pieces is not searched again from its beginning each time.
    const void* lf = std::memchr(octets + scan_, '\n', taille - scan_);
    if (!lf) {
      scan_ = taille;
      // One more byte for a CR that the LF will remove.
      return taille - debutLigne_ > max + 1 ? tropLongue() : Incomplet;
    }
    size_t fin = static_cast<size_t>(static_cast<const char*>(lf) - octets);
    size_t n = fin - debutLigne_;
    // A bare LF ends a line as well as CR LF does.
    if (n > 0 && octets[fin - 1] == '\r') --n;
    scan_ = fin + 1;
    if (n > max) return tropLongue();
    if (lignes_.empty()) {
      if (n > 0) {
        lignes_.push_back({debutLigne_, n});
      } else if (scan_ > limites_.LigneRequeteMax) {
        // Empty lines before the request are skipped, but their bytes are bounded: with a limit of
        // 8192, 4096 CR LF pairs pass and the next one brings scan_ to 8194, which is refused.
        return Refuser(400, "empty lines before the request");
      }
      debutLigne_ = scan_;
      continue;
    }
    if (n == 0) {
      // Set before Analyser, which derives TailleEntete from it.
      consomme_ = scan_;
      return Analyser(octets);
    }
    // lignes_ also holds the request line: with a limit of 100 its size is 101 once 100 header
    // lines are in, and the next one is refused.
    if (lignes_.size() > limites_.LignesEnteteMax) return Refuser(431, "too many header lines");
    tailleEntetes_ += scan_ - debutLigne_;
    if (tailleEntetes_ > limites_.EnteteMax) return Refuser(431, "header too large");
    lignes_.push_back({debutLigne_, n});
    debutLigne_ = scan_;
  }
  return Incomplet;
}

TLecteurRequeteHttp::TEtat TLecteurRequeteHttp::Analyser(char* octets) {
  TRequeteHttp& r = requete_;
  // The same object serves request after request; a field not cleared here would show the value of
  // an earlier one.
  r.LignesEntete.clear();
  r.ContentType = r.Accept = r.Referer = r.AcceptLanguage = r.AcceptEncoding = r.UserAgent = r.Authorization =
      r.Cookie = r.Host = r.HoteNom = r.HotePort = r.Connection = r.Range = {};
  r.ContentLength = 0;
  r.GarderOuverte = r.Morceaux = r.Continuer = false;
  // Empty lines skipped before the request are left out: for CR LF, then "GET / HTTP/1.1" and the
  // empty line, consomme_ is 20, the request starts at 2 and the size is 18.
  r.TailleEntete = consomme_ - lignes_[0].debut;

  // Request line: method, path with its query, version.
  std::string_view l = Ligne(octets, 0);
  if (ContientControle(l)) return Refuser(400, "control character in the request line");
  size_t i = 0;
  // Takes the next run of non-space characters and leaves i after it; at the end of the line it
  // gives an empty view.
  auto mot = [&]() {
    while (i < l.size() && l[i] == ' ') ++i;
    size_t d = i;
    while (i < l.size() && l[i] != ' ') ++i;
    return l.substr(d, i - d);
  };
  r.Methode = mot();
  // This changes the buffer itself, so Ligne(octets, 0) shows the upper-cased method too.
  MettreEnMajuscules(r.Methode);
  std::string_view chemin = mot();
  size_t q = chemin.find('?');
  // Without a '?' q is npos and the whole word is the path. "/a?b?c" gives "/a" and "b?c".
  r.Chemin = chemin.substr(0, q);
  r.Parametres = q == std::string_view::npos ? std::string_view() : chemin.substr(q + 1);
  std::string_view version = Elaguer(l.substr(i));
  MettreEnMajuscules(version);
  // The answers speak HTTP/1.1, or HTTP/1.0 to a 1.0 client; another major
  // version is not spoken at all.
  r.Version = kHttp10;
  // A version that is missing or not of the form HTTP/d.d, as in "GET /", keeps the HTTP/1.0 set
  // just above.
  if (version.size() == 8 && version.starts_with("HTTP/") && EstChiffre(version[5]) && version[6] == '.' &&
      EstChiffre(version[7])) {
    if (version[5] != '1') return Refuser(505, "HTTP version not supported");
    if (version[7] != '0') r.Version = kHttp11;
  }

  // These flags tell a header that was given from one that was not; ContentLength, for one, is 0
  // in both cases when the value is 0.
  bool longueurVue = false, codageVu = false, hoteVu = false;
  for (size_t k = 1; k < lignes_.size(); ++k) {
    std::string_view h = Ligne(octets, k);
    if (ContientControle(h)) return Refuser(400, "control character in a header line");
    r.LignesEntete.push_back(h);
    size_t dp = h.find(':');
    // A line without a colon stays in LignesEntete but sets no field.
    if (dp == std::string_view::npos) continue;
    std::string_view nom = h.substr(0, dp);
    for (char c : nom)
      if (EstBlanc(c)) return Refuser(400, "blank in a header name");
    std::string_view v = Elaguer(h.substr(dp + 1));
    // The first letter narrows the comparisons to a few names; an empty name becomes a blank and
    // falls to the default. For plain fields such as Accept, the last line given wins.
    switch (MajusculeAscii(nom.empty() ? ' ' : nom[0])) {
      case 'A':
        if (EgauxSansCasseAscii(nom, "Accept")) r.Accept = v;
        else if (EgauxSansCasseAscii(nom, "Accept-Language")) r.AcceptLanguage = v;
        else if (EgauxSansCasseAscii(nom, "Accept-Encoding")) r.AcceptEncoding = v;
        else if (EgauxSansCasseAscii(nom, "Authorization")) r.Authorization = v;
        break;
      case 'C':
        if (EgauxSansCasseAscii(nom, "Content-Type")) {
          r.ContentType = v;
        } else if (EgauxSansCasseAscii(nom, "Content-Length")) {
          int64_t n = LireLongueur(v);
          if (n < 0) return Refuser(400, "invalid Content-Length");
          // The same length given twice is harmless and passes; 5 then 6 would leave the end of
          // the body in doubt.
          if (longueurVue && n != r.ContentLength) return Refuser(400, "conflicting Content-Length");
          longueurVue = true;
          r.ContentLength = n;
        } else if (EgauxSansCasseAscii(nom, "Connection")) {
          r.Connection = v;
        } else if (EgauxSansCasseAscii(nom, "Cookie")) {
          r.Cookie = v;
        }
        break;
      case 'E':
        if (EgauxSansCasseAscii(nom, "Expect")) r.Continuer = EgauxSansCasseAscii(v, "100-continue");
        break;
      case 'H':
        if (EgauxSansCasseAscii(nom, "Host")) {
          // Two values would let a proxy and this server read two hosts.
          if (hoteVu) return Refuser(400, "Host given twice");
          hoteVu = true;
          if (!EstHoteValide(v)) return Refuser(400, "invalid Host");
          r.Host = v;
        }
        break;
      case 'R':
        if (EgauxSansCasseAscii(nom, "Referer")) r.Referer = v;
        else if (EgauxSansCasseAscii(nom, "Range")) r.Range = v;
        break;
      case 'T':
        if (EgauxSansCasseAscii(nom, "Transfer-Encoding")) {
          if (codageVu) return Refuser(400, "Transfer-Encoding given twice");
          codageVu = true;
          // The value must be "chunked" alone; a list such as "gzip, chunked" gets the 501.
          if (!EgauxSansCasseAscii(v, "chunked")) return Refuser(501, "transfer coding not supported");
          r.Morceaux = true;
        }
        break;
      case 'U':
        if (EgauxSansCasseAscii(nom, "User-Agent")) r.UserAgent = v;
        break;
      default:
        break;
    }
  }
  // Both framings at once is how requests are smuggled past a proxy.
  if (r.Morceaux && longueurVue) return Refuser(400, "Content-Length with Transfer-Encoding");
  // A chunked body has a length of 0 here; TDecodeurMorceaux applies the same limit as its sizes
  // come in.
  if (r.ContentLength > limites_.CorpsMax) return Refuser(413, "body too large");

  // The search starts at the ']' of a bracketed address so that its own colons do not split it:
  // "[::1]:8080" gives "[::1]" and "8080". EstHoteValide has made sure the bracket is there.
  size_t dp = r.Host.find(':', r.Host.starts_with('[') ? r.Host.find(']') : 0);
  r.HoteNom = r.Host.substr(0, dp);
  // The default port is a view into the reader's own string, not into the buffer.
  r.HotePort = dp == std::string_view::npos ? std::string_view(portServeur_) : r.Host.substr(dp + 1);

  if (!r.Connection.empty()) {
    if (r.Version == "HTTP/1.0")
      r.GarderOuverte = EgauxSansCasseAscii(r.Connection, "keep-alive");
    else if (r.Version == "HTTP/1.1")
      r.GarderOuverte = !EgauxSansCasseAscii(r.Connection, "close");
  }
  return Complet;
}

void TDecodeurMorceaux::Reinitialiser() {
  // Needed before each body: after Complet the phase is still Remorque.
  phase_ = Taille_;
  ligne_.clear();
  ligneTropLongue_ = false;
  reste_ = total_ = 0;
  lignesRemorque_ = tailleRemorque_ = 0;
  statut_ = 0;
  raison_ = {};
}

TDecodeurMorceaux::TEtat TDecodeurMorceaux::Refuser(int statut, std::string_view raison) {
  statut_ = statut;
  raison_ = raison;
  return Refuse;
}

bool TDecodeurMorceaux::LireLigne(const char* octets, size_t taille, size_t& i, size_t max) {
  const void* lf = std::memchr(octets + i, '\n', taille - i);
  size_t fin = lf ? static_cast<size_t>(static_cast<const char*>(lf) - octets) : taille;
  // Once the line is known to be too long nothing more is appended, so a client that never sends
  // an LF cannot make ligne_ grow without end.
  if (!ligneTropLongue_) {
    ligne_.append(octets + i, fin - i);
    if (ligne_.size() > max + 1) ligneTropLongue_ = true;
  }
  i = lf ? fin + 1 : taille;
  if (!lf) return false;
  if (!ligne_.empty() && ligne_.back() == '\r') ligne_.pop_back();
  // The first test allows one byte more for a CR; a line of max + 1 bytes without one is caught
  // here.
  if (ligne_.size() > max) ligneTropLongue_ = true;
  return true;
}

TDecodeurMorceaux::TEtat TDecodeurMorceaux::Lire(const char* octets, size_t taille, std::string* corps,
                                                 size_t& lu) {
  size_t i = 0;
  lu = 0;
  if (statut_) return Refuse;
  while (i < taille) {
    if (phase_ == Donnees) {
      // reste_ is above 0 in this phase, so each turn uses at least one byte and the loop ends.
      size_t n = static_cast<size_t>(std::min<int64_t>(reste_, static_cast<int64_t>(taille - i)));
      if (corps) corps->append(octets + i, n);
      i += n;
      reste_ -= static_cast<int64_t>(n);
      if (reste_ == 0) phase_ = FinDonnees;
      continue;
    }
    bool remorque = phase_ == Remorque;
    if (!LireLigne(octets, taille, i, limites_.LigneEnteteMax)) {
      // The partial line is kept in ligne_, so the caller may drop every byte it gave.
      lu = i;
      if (ligneTropLongue_) return remorque ? Refuser(431, "trailer line too long") : Refuser(400, "chunk size line too long");
      return Incomplet;
    }
    lu = i;
    if (ligneTropLongue_) return remorque ? Refuser(431, "trailer line too long") : Refuser(400, "chunk size line too long");
    std::string_view l = ligne_;
    if (ContientControle(l)) return Refuser(400, "control character in the chunked coding");
    if (phase_ == FinDonnees) {
      // The line end that follows the data is read as an empty line.
      if (!l.empty()) return Refuser(400, "chunk not followed by its line end");
      phase_ = Taille_;
    } else if (phase_ == Taille_) {
      int64_t n = 0;
      size_t k = 0;
      for (; k < l.size(); ++k) {
        char c = l[k];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) break;
        // Checked before the multiplication: at n equal to INT64_MAX >> 4, n * 16 + 15 is exactly
        // INT64_MAX.
        if (n > (INT64_MAX >> 4)) return Refuser(400, "chunk size overflow");
        n = n * 16 + d;
      }
      if (k == 0) return Refuser(400, "invalid chunk size");
      std::string_view ext = Elaguer(l.substr(k));
      // Extensions are skipped, but must start with ';': "1A;x=y" is a chunk of 26 bytes, "1A x"
      // is refused.
      if (!ext.empty() && ext.front() != ';') return Refuser(400, "invalid chunk size");
      // Compared with the room left rather than added first, so the sum cannot overflow and total_
      // stays within CorpsMax.
      if (n > limites_.CorpsMax - total_) return Refuser(413, "body too large");
      total_ += n;
      reste_ = n;
      // Size 0 marks the last chunk, which has no data and no line end of its own; the trailers
      // follow directly.
      phase_ = n ? Donnees : Remorque;
    } else {
      if (l.empty()) {
        ligne_.clear();
        return Complet;
      }
      // Two bytes for the line end, which LireLigne has removed, so that many short trailers still
      // count.
      tailleRemorque_ += l.size() + 2;
      if (++lignesRemorque_ > limites_.LignesEnteteMax || tailleRemorque_ > limites_.EnteteMax)
        return Refuser(431, "trailers too large");
    }
    ligne_.clear();
  }
  lu = i;
  return Incomplet;
}

}  // namespace tq
