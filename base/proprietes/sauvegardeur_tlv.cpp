/*
 * Converts a TProprietes tree to and from a compact binary form, on streams or in files, and
 * renders enumerated and set values as text. Writing walks the tree recursively into a memory
 * string, which reaches the stream in one piece once the whole tree has been encoded. Reading
 * recurses the same way, with a single Lecteur passed down so that nested trees draw on the same
 * count of remaining bytes. Damaged input raises an exception, whereas values of an unknown kind
 * are skipped.
 */
#include "base/proprietes/sauvegardeur_tlv.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "base/core/format.h"
#include "platform/fichiers/ecriture_atomique.h"

namespace tq {

TQ_RESSOURCE(SauvegardeurTLV, RS_TailleTropGrande, "EcrireTLV : taille de propriété trop grande (%u)");
TQ_RESSOURCE(SauvegardeurTLV, RS_NomVide, "EcrireTLV : écriture d'une propriété de nom vide");
TQ_RESSOURCE(SauvegardeurTLV, RS_TagInconnu, "Tag de type %d inconnu dans EcrireTLV");
TQ_RESSOURCE(SauvegardeurTLV, RS_EnteteIncorrecte, "Header \"TLVtlv\" non respecté, trouvé $%s");
TQ_RESSOURCE(SauvegardeurTLV, RS_NombreNegatif, "Corruption : header indique %d propriétés");
TQ_RESSOURCE(SauvegardeurTLV, RS_NomLuVide, "Corruption : nom de propriété vide");
TQ_RESSOURCE(SauvegardeurTLV, RS_TropProfond, "Corruption : imbrication trop profonde des propriétés (%s)");
TQ_RESSOURCE(SauvegardeurTLV, RS_TailleNegative, "Corruption : taille de propriété vide");

namespace {

// The ten bytes of tag 3 are copied raw between the file and Contenu, so Extended must have this
// exact layout in memory.
static_assert(std::numeric_limits<Extended>::digits == 64, "tag 3 carries an x87 extended real");

constexpr char kEntete[] = "TLVtlv";
// Indexed by the kind. The zeros at 4, 6 and 8 stand for kinds without a fixed size: text and
// blocks carry their own length, a sub-tree carries none.
constexpr size_t kTailleAttendue[10] = {4, 4, 8, 10, 0, 1, 0, 32, 0, 8};

// Least significant byte first, whatever the host's order: 300 gives 2C 01 00 00.
void Ecrire32(std::string& flux, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) flux += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Lengths are signed 32-bit on disk and the reader refuses negative ones, hence the INT32_MAX
// limit.
void EcrireTaille(std::string& flux, size_t taille) {
  if (taille > static_cast<size_t>(INT32_MAX))
    throw EExceptionSauvegardeurTLV(Formater(ChargerRessource(SauvegardeurTLV_RS_TailleTropGrande), {taille}));
  Ecrire32(flux, static_cast<int32_t>(taille));
}

// Layout: the six header bytes, the entry count, then for each entry the name's length, the name,
// the tag, the value's length and its bytes. An Integer 5 named "A" takes 14 bytes: 01 00 00 00,
// 41, 00, 04 00 00 00, 05 00 00 00.
void EcrireArbre(const TProprietes& arbre, std::string& flux) {
  flux.append(kEntete, 6);
  Ecrire32(flux, arbre.GetNombre());
  std::string nom;
  TypeValeurProp v;
  for (int i = 0; i < arbre.GetNombre(); ++i) {
    arbre.GetCouple(i, nom, v);
    if (nom.empty()) throw EExceptionSauvegardeurTLV(ChargerRessource(SauvegardeurTLV_RS_NomVide));
    EcrireTaille(flux, nom.size());
    flux += nom;
    flux += static_cast<char>(v.Genre);
    switch (v.Genre) {
      case tvString:
        EcrireTaille(flux, v.Chaine.size());
        flux += v.Chaine;
        break;
      case tvBlob:
        EcrireTaille(flux, v.Blob.size());
        flux += v.Blob;
        break;
      case tvProprietes:
        // A sub-tree follows its tag directly with its own header and no length, so a reader has
        // to parse it to get past it.
        EcrireArbre(*v.Proprietes, flux);
        break;
      case tvInteger:
      case tvCardinal:
      case tvInt64:
      case tvExtended:
      case tvBoolean:
      case tvSet:
      case tvDateTime:
        EcrireTaille(flux, kTailleAttendue[v.Genre]);
        flux.append(reinterpret_cast<const char*>(v.Contenu.data()), kTailleAttendue[v.Genre]);
        break;
      default:
        throw EExceptionSauvegardeurTLV(
            Formater(ChargerRessource(SauvegardeurTLV_RS_TagInconnu), {static_cast<int>(v.Genre)}));
    }
  }
}

// Reads from a stream; a length beyond what remains is refused before
// anything is allocated.
class Lecteur {
 public:
  explicit Lecteur(TStream& f) : flux_(f), reste_(f.Size() - f.Position()) {}

  std::string Octets(size_t n) {
    // The sign is tested first because a negative remainder cast to unsigned would pass for a huge
    // one.
    if (reste_ < 0 || n > static_cast<uint64_t>(reste_)) throw EReadError(ChargerRessource(Flux_RS_ErreurLecture));
    std::string r(n, '\0');
    if (n > 0) flux_.ReadBuffer(r.data(), static_cast<int32_t>(n));
    reste_ -= static_cast<int64_t>(n);
    return r;
  }
  int32_t Entier() {
    std::string o = Octets(4);
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(o[i]);
    return static_cast<int32_t>(u);
  }
  uint8_t Octet() { return static_cast<uint8_t>(Octets(1)[0]); }

 private:
  TStream& flux_;
  int64_t reste_;
};

std::string Hexa(std::string_view o) {
  static const char chiffres[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : o) {
    r += chiffres[c >> 4];
    r += chiffres[c & 15];
  }
  return r;
}

// Returns how many values had an unknown tag, sub-trees included. The tree is emptied first; if
// reading then fails, it keeps the entries placed before the error.
int LireArbre(TProprietes& arbre, Lecteur& l, int profondeur) {
  arbre.Vider();
  std::string entete = l.Octets(6);
  if (entete != std::string_view(kEntete, 6))
    throw EExceptionSauvegardeurTLV(Formater(ChargerRessource(SauvegardeurTLV_RS_EnteteIncorrecte), {Hexa(entete)}));
  int32_t nombre = l.Entier();
  if (nombre < 0)
    throw EExceptionSauvegardeurTLV(Formater(ChargerRessource(SauvegardeurTLV_RS_NombreNegatif), {nombre}));
  int ignorees = 0;
  for (int32_t i = 0; i < nombre; ++i) {
    int32_t longueur = l.Entier();
    if (longueur < 1) throw EExceptionSauvegardeurTLV(ChargerRessource(SauvegardeurTLV_RS_NomLuVide));
    std::string nom = l.Octets(static_cast<size_t>(longueur));
    uint8_t tag = l.Octet();
    // Each dot in a name adds a level, since the name is a path: at the root, "a.b" gives 0 + 1 +
    // 1 = 2, and a sub-tree stored there is read from depth 2. This bounds the recursion.
    int niveau = profondeur + 1 + static_cast<int>(std::count(nom.begin(), nom.end(), '.'));
    if (niveau > kProfondeurMaximaleProprietes)
      throw EExceptionSauvegardeurTLV(Formater(ChargerRessource(SauvegardeurTLV_RS_TropProfond), {nom}));
    if (tag == tvProprietes) {
      auto sous = std::make_unique<TProprietes>();
      // A partly read sub-tree is kept with what it holds.
      try {
        ignorees += LireArbre(*sous, l, niveau);
      } catch (...) {
        try {
          // A failure to attach the partial sub-tree is swallowed so that the caller gets the
          // original reading error.
          arbre.Ajouter(nom, ProprietesVersValeurProp(std::move(sous)));
        } catch (...) {
        }
        throw;
      }
      arbre.Ajouter(nom, ProprietesVersValeurProp(std::move(sous)));
      continue;
    }
    int32_t taille = l.Entier();
    if (taille < 0) throw EExceptionSauvegardeurTLV(ChargerRessource(SauvegardeurTLV_RS_TailleNegative));
    std::string valeur = l.Octets(static_cast<size_t>(taille));
    // Tested after the bytes are consumed, so the next entry starts at the right place, and before
    // kTailleAttendue is indexed, which has no element past 9.
    if (tag > tvDateTime) {
      ++ignorees;
      continue;
    }
    std::unique_ptr<TProprietes::TValeurProp> v;
    if (tag == tvString) {
      v = std::make_unique<TProprietes::TValeurProp>(ChaineVersValeurProp(valeur));
    } else if (tag == tvBlob) {
      v = TProprietes::TValeurProp::CreateBlob(valeur.data(), valeur.size());
    } else if (valeur.size() != kTailleAttendue[tag]) {
      continue;  // a known kind of another size: a later version's value
    } else {
      // Owned stays false, so TValeurProp takes the record over instead of copying it.
      TypeValeurProp r;
      r.Genre = static_cast<TypeGenreValeurProp>(tag);
      std::memcpy(r.Contenu.data(), valeur.data(), valeur.size());
      // Any non-zero byte becomes 1, so that equal Booleans have equal content.
      if (tag == tvBoolean) r.Contenu[0] = r.Contenu[0] != 0;
      v = std::make_unique<TProprietes::TValeurProp>(std::move(r));
    }
    arbre.Placer(nom, std::move(v), false);
  }
  return ignorees;
}

}  // namespace

// A null tree writes nothing, not even a header. An encoding error leaves the stream untouched.
void TSauvegardeurTLV::EcrireTLV(const TProprietes* arbre, TStream& flux) {
  if (!arbre) return;
  std::string octets;
  EcrireArbre(*arbre, octets);
  if (octets.size() > static_cast<size_t>(INT32_MAX)) throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture));
  flux.WriteBuffer(octets.data(), static_cast<int32_t>(octets.size()));
}

int TSauvegardeurTLV::LireTLV(TProprietes& arbre, TStream& flux) {
  Lecteur l(flux);
  return LireArbre(arbre, l, 0);
}

// Encoding errors are raised as exceptions before the file is written; erreur only serves the file
// writing.
bool TSauvegardeurTLV::EcrireFichier(const TProprietes& arbre, const std::string& chemin, std::string* erreur) {
  TMemoryStream flux;
  EcrireTLV(&arbre, flux);
  return EcrireFichierAtomique(chemin, flux.Contenu(), erreur);
}

// Returns false, with the tree unchanged, only when the file can't be opened or read. Malformed
// content raises an exception instead, and ignorees is then not set.
bool TSauvegardeurTLV::LireFichier(TProprietes& arbre, const std::string& chemin, int& ignorees, std::string* erreur) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) {
    if (erreur) *erreur = chemin + " : fichier illisible";
    return false;
  }
  std::string donnees((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) {
    if (erreur) *erreur = chemin + " : erreur de lecture";
    return false;
  }
  TStringStream flux(donnees);
  ignorees = LireTLV(arbre, flux);
  return true;
}

void EnumereVersTexte(const void* valeur, const TInfoType* info, std::string& texte) {
  texte.clear();
  if (!info) return;
  const auto* octets = static_cast<const uint8_t*>(valeur);
  if (info->Genre == TGenreInfoType::Enumeration) {
    size_t ordinal = octets[0];
    // An ordinal without a name is shown as its number.
    texte = ordinal < info->Noms.size() ? info->Noms[ordinal] : std::to_string(ordinal);
  } else if (info->Genre == TGenreInfoType::Ensemble && info->Element) {
    const std::vector<std::string>& noms = info->Element->Noms;
    size_t bits = std::min<size_t>(noms.size(), 256);
    texte = "[";
    bool premier = true;
    for (size_t i = 0; i < bits; ++i) {
      // Element i is bit i mod 8 of byte i / 8: with names A, B, C, a first byte of 05 gives "[A,
      // C]".
      if (!((octets[i >> 3] >> (i & 7)) & 1)) continue;
      if (!premier) texte += ", ";
      premier = false;
      texte += noms[i];
    }
    texte += "]";
  } else {
    texte = "Unknown type";
  }
}

}  // namespace tq
