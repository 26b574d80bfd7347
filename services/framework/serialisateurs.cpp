/*
 * Carries the values of a call between their C++ addresses, parameter holders and a formatter,
 * with a serialiser for each kind of value. On the way out, LireValeur fills a holder from a
 * TValeurTrame and SerialiserValeur writes the holder; on the way in, DeserialiserValeur fills the
 * holder and EcrireValeur stores it at the address. The address steps check the declared kind
 * before they cast. Arrays repeat these steps per element through a nested serialiser. Objects and
 * interfaces are read under a class restriction built from two shared tables, so the classes a
 * read needs must be declared before it.
 */
#include "services/framework/serialisateurs.h"

#include <cstring>
#include <utility>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/meta/meta_info.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"

namespace tq {

TQ_RESSOURCE(SerialisateursParametres, RS_TypeIncompatible_S,
             "Le sérialiseur %s ne convient pas à la valeur de l'appel.");
TQ_RESSOURCE(SerialisateursParametres, RS_NombreIncorrect_DD,
             "Nombre d'éléments incorrect (%d pour %d octets restants).");
TQ_RESSOURCE(SerialisateursParametres, RS_TailleBrutIncorrecte_DD,
             "Valeur brute de %d octets pour un sérialiseur de %d octets.");
TQ_RESSOURCE(SerialisateursParametres, RS_OrdinalHorsType_DS, "Valeur %d hors du type %s.");
TQ_RESSOURCE(SerialisateursParametres, RS_ObjetHorsType_S, "Objet de classe %s hors du type du paramètre.");
TQ_RESSOURCE(SerialisateursParametres, RS_SerialisateurManquant, "Description de paramètre sans sérialiseur.");
TQ_RESSOURCE(SerialisateursParametres, RS_PositionIncorrecte_D, "Position de flux incorrecte (%d).");

namespace {

// No class of the program derives from it: a restriction to it lets no
// object be created.
class TAucuneClasseSerialisee : public TObject {
 public:
  TQ_CLASSE(TAucuneClasseSerialisee, TObject)
};

// Turns "nothing declared" into a restriction that admits nothing, instead of an empty list. Only
// the first entry is tested for null, so callers put the parameter's own class first: {null} and
// {} both become {TAucuneClasseSerialisee}.
std::vector<TClasse> RestrictionOuRien(std::vector<TClasse> classes) {
  if (classes.empty() || !classes.front()) return {TAucuneClasseSerialisee::ClasseStatique()};
  return classes;
}

// Rejects a count read from the stream before anything is allocated for it. With 100 bytes left
// and at least 4 bytes per element, a count of 1000 needs 4000 bytes and raises, while 25 just
// passes. The callers pass 32-bit counts, and the 64-bit parameters keep the product from
// wrapping.
void VerifierNombre(int64_t nombre, int64_t tailleMinimale, IFormatter* formatter) {
  const int64_t reste = OctetsRestants(formatter);
  if (nombre < 0 || nombre * tailleMinimale > reste)
    throw EFluxEndommage(Formater(ChargerRessource(SerialisateursParametres_RS_NombreIncorrect_DD),
                                  {nombre, reste}));
}

// An ordinal of 1, 2 or 4 bytes, widened without sign.
uint32_t LireOrdinal(const void* adresse, int32_t taille) {
  // A size other than 1 or 2 is read as 4 bytes, so the size must come from the type description
  // of the same address.
  switch (taille) {
    case 1: return *static_cast<const uint8_t*>(adresse);
    case 2: return *static_cast<const uint16_t*>(adresse);
    default: return *static_cast<const uint32_t*>(adresse);
  }
}

// Keeps the low bytes only, which undoes the widening of LireOrdinal: a 16-bit -1 is read as 65535
// and written back as 0xFFFF, again -1 for a signed variable.
void EcrireOrdinal(void* adresse, int32_t taille, uint32_t v) {
  switch (taille) {
    case 1: *static_cast<uint8_t*>(adresse) = static_cast<uint8_t>(v); break;
    case 2: *static_cast<uint16_t*>(adresse) = static_cast<uint16_t>(v); break;
    default: *static_cast<uint32_t*>(adresse) = v;
  }
}

// A handful of interfaces: looked up in order.
std::vector<std::pair<TGUID, std::vector<TClasse>>>& ClassesParInterface() {
  // A function-local static is built on first use, so a declaration made while other globals are
  // initialised still finds the table with its IResultat entry.
  static std::vector<std::pair<TGUID, std::vector<TClasse>>> table{{IResultat::IID, {TResultat::ClasseStatique()}}};
  return table;
}

// The classes an object holds in its state, by the object's class.
std::vector<std::pair<TClasse, std::vector<TClasse>>>& ClassesParContenant() {
  static std::vector<std::pair<TClasse, std::vector<TClasse>>> table;
  return table;
}

}  // namespace

void DecrireTexte(IFormatter* formatter, const char* bloc, const std::string& texte) {
  formatter->EcrireDebutBloc(bloc);
  formatter->EcrireChaine(texte);
  formatter->EcrireFinBloc();
}

// Raises for a null serialiser, which a description read from a stream can contain. Deserialiser
// of the array serialiser also calls it with a plain nullptr, just to raise this error.
void VerifierSerialisateur(const TSerialisateurParametre* serialisateur) {
  if (!serialisateur) throw EFluxEndommage(ChargerRessource(SerialisateursParametres_RS_SerialisateurManquant));
}

// --------------------------------------------------- TSerialisateurParametre

void TSerialisateurParametre::Decrire(IFormatter* formatter, TClasseFormat format) {
  DecrireTexte(formatter, "Classe", ClassName());
  DecrireEtat(formatter, format);
}

// The default for kinds whose holder can write itself: the value goes out in the TFSElements
// format and the last argument is ignored. The object, interface and stream serialisers override
// this because they need that argument or another layout.
void TSerialisateurParametre::SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool) {
  parametre->SerialiserValeur(formatter, TFSElements::Format());
}

void TSerialisateurParametre::DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool) {
  parametre->DeserialiserValeur(formatter, TFSElements::Format());
}

// The gate before each cast of valeur.Adresse: the address and type must be present, the kind must
// match, and the size must match unless taille is 0. An empty TValeurTrame always raises, which
// VerifierClasse relies on.
void TSerialisateurParametre::VerifierType(const TValeurTrame& valeur, TypeGenreType genre, int32_t taille) const {
  if (!valeur.Adresse || !valeur.Type || valeur.Type->Genre != genre || (taille && valeur.Type->Taille != taille))
    throw EFluxEndommage(Formater(ChargerRessource(SerialisateursParametres_RS_TypeIncompatible_S), {ClassName()}));
}

namespace {

// The holder's value field when the holder is a P and the call's value of
// genre (and of size taille when it is not 0).
template <class P>
void* ValeurPropre(const TInfoType* type, TCustomParametre* parametre, TypeGenreType genre, int32_t taille) {
  // Null is an ordinary answer here, not an error: it says that the holder has no field with the
  // representation the call needs. A holder of another class, a missing type, another kind or
  // another size all lead to it.
  auto* p = dynamic_cast<P*>(parametre);
  void* adresse = nullptr;
  if (!p || !type || type->Genre != genre || (taille && type->Taille != taille)) return nullptr;
  return p->GetAdresseValeur(adresse) ? adresse : nullptr;
}

}  // namespace

// ------------------------------------------------------------------- holders

int TMethodesByteDynArray::ComparerCroissant(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Lexicographic order on unsigned bytes: {1, 255} comes before {2}, and {1, 2} before {1, 2, 0}
  // because a prefix is the smaller one.
  return a < b ? -1 : b < a ? 1 : 0;
}

// Two digits per byte, high half first: 63 gives 63 >> 4 = 3 and 63 & 15 = 15, hence "3F". An
// empty array gives an empty text.
std::string TMethodesByteDynArray::TexteValeur(const std::vector<uint8_t>& v) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (uint8_t o : v) {
    s += kHex[o >> 4];
    s += kHex[o & 15];
  }
  return s;
}

// The layout is a signed 32-bit count followed by the bytes. Lire and the raw serialiser's
// DeserialiserValeur read this same layout, so a change here must be made in both.
void TMethodesByteDynArray::Ecrire(const std::vector<uint8_t>& v, IFormatter* f, TClasseFormat) {
  f->EcrireInteger(static_cast<int32_t>(v.size()));
  for (uint8_t o : v) f->EcrireOctet(o);
}

std::vector<uint8_t> TMethodesByteDynArray::Lire(IFormatter* f, TClasseFormat) {
  int32_t n = 0;
  VerifierLecture(f->LireInteger(n));
  // Must come before the vector is built: a negative count would become a huge size_t, and an
  // oversized one would allocate memory for bytes the stream does not have.
  VerifierNombre(n, 1, f);
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (uint8_t& o : v) VerifierLecture(f->LireOctet(o));
  return v;
}

Ref<IMetaInfo> TMethodesByteDynArray::MetaInfo() {
  // Held until the declaration below has returned.
  TVerrouMetaInfo verrou;
  return TSingletonMetaInfo::Declarer(TGUID::Lire("{5B0E2C8F-3D41-4E6A-9C17-8A2F4B6D1E03}"), "TByteDynArray");
}

// The storage is made by the operations of the array type. Without a type, or with a type that is
// not an array, donnees_ stays null, and the copy, the resize and the destructor all test for
// that.
TTableauDynamique::TTableauDynamique(const TInfoType* type) : type_(type) {
  if (type_ && type_->Tableau) donnees_ = type_->Tableau->Creer();
}

// The delegated constructor first gives the copy storage of its own, then the contents are
// assigned. Once that constructor has finished, the object counts as built, so an exception in
// Affecter still runs the destructor and releases donnees_.
TTableauDynamique::TTableauDynamique(const TTableauDynamique& autre) : TTableauDynamique(autre.type_) {
  if (donnees_ && autre.donnees_) type_->Tableau->Affecter(donnees_, autre.donnees_);
}

// The source is left with neither type nor storage, so its destructor does nothing and the array
// has one owner.
TTableauDynamique::TTableauDynamique(TTableauDynamique&& autre) noexcept
    : type_(std::exchange(autre.type_, nullptr)), donnees_(std::exchange(autre.donnees_, nullptr)) {}

// The argument is already a copy or a moved value, so a failed copy happens before this object is
// touched. After the swap the argument holds the old array and destroys it with the old type's
// operations; type_ and donnees_ must therefore be swapped together.
TTableauDynamique& TTableauDynamique::operator=(TTableauDynamique autre) noexcept {
  std::swap(type_, autre.type_);
  std::swap(donnees_, autre.donnees_);
  return *this;
}

// Destruction goes through type_, so the type description has to outlive each array made from it.
TTableauDynamique::~TTableauDynamique() {
  if (donnees_) type_->Tableau->Detruire(donnees_);
}

void TTableauDynamique::SetLongueur(int32_t n) {
  if (donnees_) type_->Tableau->Redimensionner(donnees_, n);
}

// Compares lengths only: two arrays of 3 elements are equal here whatever they contain. A result
// of 0 must not be taken for equal contents.
int TMethodesDynArray::ComparerCroissant(const TTableauDynamique& a, const TTableauDynamique& b) {
  return a.Longueur() < b.Longueur() ? -1 : a.Longueur() > b.Longueur() ? 1 : 0;
}

std::string TMethodesDynArray::TexteValeur(const TTableauDynamique& v) {
  return std::string(v.Type() ? v.Type()->Nom : "DynArray") + "[" + std::to_string(v.Longueur()) + "]";
}

void TMethodesDynArray::Ecrire(const TTableauDynamique&, IFormatter*, TClasseFormat) {
  // Developer text, not translated.
  throw Exception("A dynamic array is written by its holder's element serialiser.");
}

TTableauDynamique TMethodesDynArray::Lire(IFormatter*, TClasseFormat) {
  // Developer text, not translated.
  throw Exception("A dynamic array is read by its holder's element serialiser.");
}

Ref<IMetaInfo> TMethodesDynArray::MetaInfo() {
  TVerrouMetaInfo verrou;
  return TSingletonMetaInfo::Declarer(TGUID::Lire("{9E4B7A21-6C3F-4D58-B2E0-17F5A8C3D46B}"), "DynArray");
}

// Replaces the value by a new array of this type, dropping the previous contents. A holder made
// without a value needs this call before DeserialiserValeur, which raises when the type is
// unknown.
void TParametreDynArray::Typer(const TInfoType* type) { SetValeur(TTableauDynamique(type)); }

// Resizes the stored array in place through the const reference, where SetValeur would need a
// second array.
void TParametreDynArray::SetLongueur(int32_t n) { const_cast<TTableauDynamique&>(GetValeur()).SetLongueur(n); }

// Writes the count, then each element through a single holder that is refilled at each turn:
// LireValeur takes the slot into the holder and SerialiserValeur writes it. An empty array is just
// the count 0, and no holder is made for it.
void TParametreDynArray::SerialiserValeur(IFormatter* formatter, TClasseFormat) {
  VerifierSerialisateur(elements_);
  const TTableauDynamique& t = GetValeur();
  const int32_t n = t.Longueur();
  formatter->EcrireCardinal(static_cast<uint32_t>(n));
  if (!n) return;
  TParametrePossede element(elements_->CreerParametre());
  for (int32_t i = 0; i < n; ++i) {
    elements_->LireValeur(t.Element(i), element.get());
    elements_->SerialiserValeur(element.get(), formatter, false);
  }
}

// The mirror of SerialiserValeur. The checks run in order: element serialiser, count against the
// remaining bytes, array type; the stored array is resized only when all three have passed. A
// failure in a later element leaves the array at its new length with the earlier elements filled.
void TParametreDynArray::DeserialiserValeur(IFormatter* formatter, TClasseFormat) {
  VerifierSerialisateur(elements_);
  uint32_t n = 0;
  VerifierLecture(formatter->LireCardinal(n));
  VerifierNombre(n, elements_->TailleMinimale(), formatter);
  if (!GetValeur().Type())
    // Developer text, not translated.
    throw Exception("A dynamic-array holder is read once its array type is known.");
  // Runs before the test for 0, so an empty array in the stream also clears a holder that had
  // elements.
  SetLongueur(static_cast<int32_t>(n));
  if (!n) return;
  const TTableauDynamique& t = GetValeur();
  TParametrePossede element(elements_->CreerParametre());
  for (int32_t i = 0; i < static_cast<int32_t>(n); ++i) {
    elements_->DeserialiserValeur(element.get(), formatter, false);
    elements_->EcrireValeur(t.Element(i), element.get(), false);
    // An object read is the array's from now on (the next read would free it).
    element->SetLibererValeur(false);
  }
}

// --------------------------------------------------------------- the kinds

void* TSerialisateurParametreCardinal::AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) {
  // Only a 4-byte integer can share the holder's 32-bit field. For a 1- or 2-byte ordinal the
  // answer is null, and the value has to go through LireValeur and EcrireValeur, which convert the
  // width.
  return ValeurPropre<TParametreCardinal>(type, parametre, TypeGenreType::Entier, 4);
}

TCustomParametre* TSerialisateurParametreCardinal::CreerParametre() {
  return TParametreCardinal::CreateAvecNom({}, false);
}

void TSerialisateurParametreCardinal::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  // No size is given to the check because LireOrdinal adapts to the size of the type.
  VerifierType(valeur, TypeGenreType::Entier);
  Detenteur<TParametreCardinal>(parametre)->SetValeur(LireOrdinal(valeur.Adresse, valeur.Type->Taille));
}

void TSerialisateurParametreCardinal::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool) {
  VerifierType(valeur, TypeGenreType::Entier);
  EcrireOrdinal(valeur.Adresse, valeur.Type->Taille, Detenteur<TParametreCardinal>(parametre)->GetValeur());
}

// For this kind and for the real and string kinds below, the kind alone settles the C++ type
// behind the address, so the size passed is 0, meaning unchecked.
void* TSerialisateurParametreInt64::AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) {
  return ValeurPropre<TParametreInt64>(type, parametre, TypeGenreType::Int64, 0);
}

TCustomParametre* TSerialisateurParametreInt64::CreerParametre() { return TParametreInt64::CreateAvecNom({}, false); }

void TSerialisateurParametreInt64::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  VerifierType(valeur, TypeGenreType::Int64);
  Detenteur<TParametreInt64>(parametre)->SetValeur(*static_cast<const int64_t*>(valeur.Adresse));
}

void TSerialisateurParametreInt64::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool) {
  VerifierType(valeur, TypeGenreType::Int64);
  *static_cast<int64_t*>(valeur.Adresse) = Detenteur<TParametreInt64>(parametre)->GetValeur();
}

void* TSerialisateurParametreReal::AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) {
  return ValeurPropre<TParametreReal>(type, parametre, TypeGenreType::Reel, 0);
}

TCustomParametre* TSerialisateurParametreReal::CreerParametre() { return TParametreReal::CreateAvecNom({}, false); }

void TSerialisateurParametreReal::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  // The cast below reads a double, so a type may be described as Reel only when its variable is a
  // double.
  VerifierType(valeur, TypeGenreType::Reel);
  Detenteur<TParametreReal>(parametre)->SetValeur(*static_cast<const double*>(valeur.Adresse));
}

void TSerialisateurParametreReal::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool) {
  VerifierType(valeur, TypeGenreType::Reel);
  *static_cast<double*>(valeur.Adresse) = Detenteur<TParametreReal>(parametre)->GetValeur();
}

void* TSerialisateurParametreString::AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) {
  return ValeurPropre<TParametreString>(type, parametre, TypeGenreType::Chaine, 0);
}

TCustomParametre* TSerialisateurParametreString::CreerParametre() {
  return TParametreString::CreateAvecNom({}, false);
}

void TSerialisateurParametreString::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  VerifierType(valeur, TypeGenreType::Chaine);
  Detenteur<TParametreString>(parametre)->SetValeur(*static_cast<const std::string*>(valeur.Adresse));
}

void TSerialisateurParametreString::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool) {
  VerifierType(valeur, TypeGenreType::Chaine);
  *static_cast<std::string*>(valeur.Adresse) = Detenteur<TParametreString>(parametre)->GetValeur();
}

void* TSerialisateurParametreWideString::AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) {
  return ValeurPropre<TParametreWideString>(type, parametre, TypeGenreType::ChaineLarge, 0);
}

TCustomParametre* TSerialisateurParametreWideString::CreerParametre() {
  return TParametreWideString::CreateAvecNom({}, false);
}

void TSerialisateurParametreWideString::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  // This kind is tied to std::u16string, apart from Chaine, which is tied to std::string; the
  // check keeps one from being cast to the other.
  VerifierType(valeur, TypeGenreType::ChaineLarge);
  Detenteur<TParametreWideString>(parametre)->SetValeur(*static_cast<const std::u16string*>(valeur.Adresse));
}

void TSerialisateurParametreWideString::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre,
                                                     bool) {
  VerifierType(valeur, TypeGenreType::ChaineLarge);
  *static_cast<std::u16string*>(valeur.Adresse) = Detenteur<TParametreWideString>(parametre)->GetValeur();
}

// ----------------------------------------------------------------------- Raw

TSerialisateurParametreRaw* TSerialisateurParametreRaw::Creer(int32_t taille) {
  auto* s = Nouveau<TSerialisateurParametreRaw>(false, nullptr, false);
  s->taille_ = taille;
  return s;
}

// The holder starts with taille_ zero bytes, so a value that nobody sets still has the right width
// when it is written.
TCustomParametre* TSerialisateurParametreRaw::CreerParametre() {
  auto* p = TParametreByteDynArray::CreateAvecNom({}, false);
  p->SetValeur(std::vector<uint8_t>(static_cast<size_t>(taille_)));
  return p;
}

// Accepts enumerations, sets and raw values, each with the exact size. For another kind the check
// is asked for Brut, which cannot match: an Entier of 4 bytes raises even when taille_ is 4. A
// missing type is treated as Brut here and then refused by VerifierType.
void TSerialisateurParametreRaw::VerifierBrut(const TValeurTrame& valeur) const {
  const TypeGenreType genre = valeur.Type ? valeur.Type->Genre : TypeGenreType::Brut;
  const bool brut =
      genre == TypeGenreType::Enumeration || genre == TypeGenreType::Ensemble || genre == TypeGenreType::Brut;
  VerifierType(valeur, brut ? genre : TypeGenreType::Brut, taille_);
}

void TSerialisateurParametreRaw::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  VerifierBrut(valeur);
  const auto* octets = static_cast<const uint8_t*>(valeur.Adresse);
  Detenteur<TParametreByteDynArray>(parametre)->SetValeur(std::vector<uint8_t>(octets, octets + taille_));
}

void TSerialisateurParametreRaw::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool) {
  VerifierBrut(valeur);
  std::vector<uint8_t> v = Detenteur<TParametreByteDynArray>(parametre)->GetValeur();
  // The holder may have been given a value of another length. With taille_ 4, {1, 2} becomes {1,
  // 2, 0, 0} and a longer value is cut, so the copy at the end never reads past the vector.
  v.resize(static_cast<size_t>(taille_));
  const TInfoType& type = *valeur.Type;
  if (type.Genre == TypeGenreType::Enumeration) {
    if (type.Minimum == 0 && type.Maximum == 1) {
      // A C++ bool (or a byte standing for one) holds 0 or 1 only: a Boolean
      // byte other than 0 is true.
      v[0] = v[0] != 0;
    }
    // Tested before the copy, so the variable keeps its old value when this raises. For a type of
    // range 0 to 4, a byte of 7 raises an error with 7 and the type's name.
    if (v[0] < type.Minimum || v[0] > type.Maximum)
      throw EFluxEndommage(
          Formater(ChargerRessource(SerialisateursParametres_RS_OrdinalHorsType_DS), {int32_t{v[0]}, type.Nom}));
  }
  // data() of an empty vector may be null, and memcpy must not be given a null pointer even for 0
  // bytes.
  if (taille_) std::memcpy(valeur.Adresse, v.data(), static_cast<size_t>(taille_));
}

// Reads the count-and-bytes layout, but the count must equal taille_, as the variable behind the
// value has a fixed size. The holder is changed only after the last byte has been read, so a
// truncated stream leaves its former value.
void TSerialisateurParametreRaw::DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool) {
  auto* p = Detenteur<TParametreByteDynArray>(parametre);
  int32_t n = 0;
  VerifierLecture(formatter->LireInteger(n));
  if (n != taille_)
    throw EFluxEndommage(
        Formater(ChargerRessource(SerialisateursParametres_RS_TailleBrutIncorrecte_DD), {n, taille_}));
  // A correct count can still exceed what is left of a truncated stream.
  VerifierNombre(n, 1, formatter);
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (uint8_t& o : v) VerifierLecture(formatter->LireOctet(o));
  p->SetValeur(std::move(v));
}

void TSerialisateurParametreRaw::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametre::Serialiser(formatter, format);
  formatter->EcrireInteger(taille_);
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametre::Deserialiser(formatter, format);
  int32_t taille = 0;
  VerifierLecture(formatter->LireInteger(taille));
  // The size read here later sets the length of buffers and copies, so it is bounded before it is
  // stored; on failure taille_ keeps its former value.
  if (taille < 0 || taille > kTailleBrutMax)
    throw EFluxEndommage(
        Formater(ChargerRessource(SerialisateursParametres_RS_TailleBrutIncorrecte_DD), {taille, kTailleBrutMax}));
  taille_ = taille;
}

void TSerialisateurParametreRaw::DecrireEtat(IFormatter* formatter, TClasseFormat) {
  formatter->EcrireDebutBloc("Taille");
  formatter->EcrireInteger(taille_);
  formatter->EcrireFinBloc();
}

// -------------------------------------------------------------------- Object

TSerialisateurParametreObject* TSerialisateurParametreObject::Creer(TClasse classe) {
  auto* s = Nouveau<TSerialisateurParametreObject>(false, nullptr, false);
  s->classe_ = classe;
  return s;
}

TCustomParametre* TSerialisateurParametreObject::CreerParametre() {
  return TParametreObject::CreateAvecNom({}, false);
}

void TSerialisateurParametreObject::VerifierClasse(const TValeurTrame& valeur) const {
  // Two refusals with the same error: a value that is not of the Classe kind, and a class whose
  // type lacks the read or write operation. The second passes an empty value to VerifierType on
  // purpose, since that always raises.
  VerifierType(valeur, TypeGenreType::Classe);
  // A class this program does not define yet has no operations.
  if (!valeur.Type->LireObjet || !valeur.Type->EcrireObjet) VerifierType({}, TypeGenreType::Classe);
}

void TSerialisateurParametreObject::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  VerifierClasse(valeur);
  auto* p = Detenteur<TParametreObject>(parametre);
  // The holder refers to the caller's object; it never owns it.
  p->SetLibererValeur(false);
  p->SetValeur(valeur.Type->LireObjet(valeur.Adresse));
}

void TSerialisateurParametreObject::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool) {
  VerifierClasse(valeur);
  TObject* objet = Detenteur<TParametreObject>(parametre)->GetValeur();
  // The type's own operation decides whether the object fits the variable; a false answer becomes
  // a stream error that names the object's class.
  if (!valeur.Type->EcrireObjet(valeur.Adresse, objet))
    throw EFluxEndommage(Formater(ChargerRessource(SerialisateursParametres_RS_ObjetHorsType_S), {objet->ClassName()}));
}

void TSerialisateurParametreObject::SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                     bool complet) {
  // Without complet the object is written by the default path, for the reader to create. With
  // complet only its state is written, and a null object or one that is not serialisable writes
  // nothing.
  if (!complet) return TSerialisateurParametre::SerialiserValeur(parametre, formatter, complet);
  if (auto* s = dynamic_cast<IObjetSerialisable*>(Detenteur<TParametreObject>(parametre)->GetValeur()))
    s->Serialiser(formatter, TFSComplet::Format());
}

void TSerialisateurParametreObject::DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                       bool complet) {
  auto* p = Detenteur<TParametreObject>(parametre);
  // The object already exists on this side and only its state is read into it. The same test as in
  // SerialiserValeur decides whether there is anything to read, so both sides must hold matching
  // objects or the stream position no longer agrees.
  if (complet) {
    if (auto* s = dynamic_cast<IObjetSerialisable*>(p->GetValeur())) s->Deserialiser(formatter, TFSComplet::Format());
    return;
  }
  // classe_ comes first because RestrictionOuRien judges the list by its first entry. Contained
  // classes are added one level deep: if A declares {B} and B declares {C}, reading an A admits A
  // and B but not C, so A must declare C itself.
  std::vector<TClasse> admises{classe_};
  if (classe_)
    for (TClasse c : ClassesContenues(classe_)) admises.push_back(c);
  // Must stay alive during the call below, which creates the object.
  TRestrictionClasses restriction(formatter, RestrictionOuRien(std::move(admises)));
  TSerialisateurParametre::DeserialiserValeur(parametre, formatter, complet);
}

// ----------------------------------------------------------------- Interface

void DeclarerClassesContenues(TClasse classe, std::vector<TClasse> classes) {
  // A second declaration for the same class replaces the first list instead of adding to it, so it
  // has to name all the contained classes.
  for (auto& [k, c] : ClassesParContenant())
    if (k == classe) {
      c = std::move(classes);
      return;
    }
  ClassesParContenant().emplace_back(classe, std::move(classes));
}

// Matches the exact class: what was declared for a base class is not found for a class derived
// from it. A class without declaration gives an empty list.
std::vector<TClasse> ClassesContenues(TClasse classe) {
  for (const auto& [k, c] : ClassesParContenant())
    if (k == classe) return c;
  return {};
}

// Replaces an existing list, the built-in one for IResultat included: a new declaration for it
// must name TResultat again to keep it readable.
void DeclarerClassesInterface(const TGUID& guid, std::vector<TClasse> classes) {
  for (auto& [g, c] : ClassesParInterface())
    if (g == guid) {
      c = std::move(classes);
      return;
    }
  ClassesParInterface().emplace_back(guid, std::move(classes));
}

// An interface without declaration gives an empty list, which RestrictionOuRien turns into "no
// object may be created".
std::vector<TClasse> ClassesInterface(const TGUID& guid) {
  for (const auto& [g, c] : ClassesParInterface())
    if (g == guid) return c;
  return {};
}

TSerialisateurParametreInterface* TSerialisateurParametreInterface::Creer(const TGUID& guid) {
  auto* s = Nouveau<TSerialisateurParametreInterface>(false, nullptr, false);
  s->guid_ = guid;
  return s;
}

TCustomParametre* TSerialisateurParametreInterface::CreerParametre() {
  return TParametreInterface::CreateAvecNom({}, false);
}

void TSerialisateurParametreInterface::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  VerifierType(valeur, TypeGenreType::Interface);
  Detenteur<TParametreInterface>(parametre)->SetValeur(valeur.Type->LireInterface(valeur.Adresse));
}

void TSerialisateurParametreInterface::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool) {
  VerifierType(valeur, TypeGenreType::Interface);
  const Ref<IInterface>& i = Detenteur<TParametreInterface>(parametre)->GetValeur();
  // The type refuses an interface that does not fit the variable. The message carries the
  // parameter type's name, since the holder has only an interface and no class to name.
  if (!valeur.Type->EcrireInterface(valeur.Adresse, i.get()))
    throw EFluxEndommage(Formater(ChargerRessource(SerialisateursParametres_RS_ObjetHorsType_S), {valeur.Type->Nom}));
}

void TSerialisateurParametreInterface::SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                        bool complet) {
  // Same split as for objects: by default the whole value, with complet only the state, and
  // nothing when the object does not offer IObjetSerialisable.
  if (!complet) return TSerialisateurParametre::SerialiserValeur(parametre, formatter, complet);
  if (Ref<IObjetSerialisable> s = Interroger<IObjetSerialisable>(Detenteur<TParametreInterface>(parametre)->GetValeur()))
    s->Serialiser(formatter, TFSComplet::Format());
}

void TSerialisateurParametreInterface::DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                          bool complet) {
  auto* p = Detenteur<TParametreInterface>(parametre);
  if (complet) {
    if (Ref<IObjetSerialisable> s = Interroger<IObjetSerialisable>(p->GetValeur()))
      s->Deserialiser(formatter, TFSComplet::Format());
    return;
  }
  // Declared outside the block so that the restriction ends as soon as the read is over, while the
  // reference read lives on.
  Ref<IInterface> lu;
  {
    TRestrictionClasses restriction(formatter, RestrictionOuRien(ClassesInterface(guid_)));
    lu = TMethodesInterface::Lire(formatter, TFSElements::Format());
  }
  // An object of an admitted class that does not support guid_ is dropped and the holder gets a
  // null reference; no error is raised here.
  p->SetValeur(Supporte(lu.get(), guid_) ? std::move(lu) : Ref<IInterface>());
}

void TSerialisateurParametreInterface::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametre::Serialiser(formatter, format);
  formatter->EcrireGuid(guid_);
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametre::Deserialiser(formatter, format);
  // Read into a local, so a failed read leaves guid_ unchanged.
  TGUID g;
  VerifierLecture(formatter->LireGuid(g));
  guid_ = g;
}

void TSerialisateurParametreInterface::DecrireEtat(IFormatter* formatter, TClasseFormat) {
  formatter->EcrireDebutBloc("Guid");
  formatter->EcrireGuid(guid_);
  formatter->EcrireFinBloc();
}

// ------------------------------------------------------------------ DynArray

TSerialisateurParametreDynArray::~TSerialisateurParametreDynArray() {
  if (elements_) elements_->Liberer();
}

TSerialisateurParametreDynArray* TSerialisateurParametreDynArray::Creer(TSerialisateurParametre* elements) {
  auto* s = Nouveau<TSerialisateurParametreDynArray>(false, nullptr, false);
  s->SetSerialisateurElements(elements);
  return s;
}

// Takes ownership: the former element serialiser is released here and the current one in the
// destructor, so one instance must not be given to two array serialisers. Setting the same pointer
// again returns at once, otherwise it would be released and then kept. Null is accepted and leaves
// the array serialiser without elements.
void TSerialisateurParametreDynArray::SetSerialisateurElements(TSerialisateurParametre* elements) {
  if (elements == elements_) return;
  if (elements_) elements_->Liberer();
  elements_ = elements;
  if (elements_) {
    elements_->SetTemporaire(false);
    elements_->SetLibererAZero(false);
  }
}

// The holder receives the element serialiser that this object releases in its destructor, so it
// should not be used after this serialiser is gone.
TCustomParametre* TSerialisateurParametreDynArray::CreerParametre() {
  auto* p = TParametreDynArray::CreateAvecNom({}, false);
  p->SetSerialisateurElements(elements_);
  return p;
}

void* TSerialisateurParametreDynArray::AdresseDansDetenteur(const TInfoType* type, TCustomParametre* parametre) {
  auto* p = dynamic_cast<TParametreDynArray*>(parametre);
  if (!p || !type || type->Genre != TypeGenreType::Tableau) return nullptr;
  const TTableauDynamique& t = p->GetValeur();
  // The operations tables are compared, not the type descriptions: two descriptions that share a
  // table describe the same C++ array, so the holder's storage can serve the call directly.
  return t.Type() && t.Type()->Tableau == type->Tableau ? t.Donnees() : nullptr;
}

void TSerialisateurParametreDynArray::LireValeur(const TValeurTrame& valeur, TCustomParametre* parametre) {
  VerifierType(valeur, TypeGenreType::Tableau);
  auto* p = Detenteur<TParametreDynArray>(parametre);
  // The contents are assigned to a new array of the call's type, then moved into the holder, which
  // keeps its former value if the assignment raises.
  TTableauDynamique copie(valeur.Type);
  valeur.Type->Tableau->Affecter(copie.Donnees(), valeur.Adresse);
  p->SetSerialisateurElements(elements_);
  p->SetValeur(std::move(copie));
}

void TSerialisateurParametreDynArray::EcrireValeur(const TValeurTrame& valeur, TCustomParametre* parametre, bool) {
  VerifierType(valeur, TypeGenreType::Tableau);
  VerifierSerialisateur(elements_);
  const TTableauDynamique& source = Detenteur<TParametreDynArray>(parametre)->GetValeur();
  const TOperationsTableau& ops = *valeur.Type->Tableau;
  // The call may have worked directly on the address given by AdresseDansDetenteur; the result is
  // then already in place, and assigning the array to itself is avoided.
  if (source.Donnees() == valeur.Adresse) return;
  // Same operations table, hence the same C++ array type: one assignment copies the whole array.
  if (source.Type() && source.Type()->Tableau == &ops) {
    ops.Affecter(valeur.Adresse, source.Donnees());
    return;
  }
  // Another C++ type of the same kind: element by element.
  ops.Redimensionner(valeur.Adresse, 0);
  // The target has just been emptied, so each of the n slots created next is new and no old
  // element remains under a new value.
  const int32_t n = source.Longueur();
  ops.Redimensionner(valeur.Adresse, n);
  TParametrePossede element(elements_->CreerParametre());
  for (int32_t i = 0; i < n; ++i) {
    // Each element passes through the holder, which bridges the two element types. An object
    // element is only referred to by the holder, because the object serialiser's LireValeur clears
    // its ownership.
    elements_->LireValeur(source.Element(i), element.get());
    elements_->EcrireValeur({ops.Element(valeur.Adresse, i), valeur.Type->Element}, element.get(), false);
  }
}

void TSerialisateurParametreDynArray::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametre::Serialiser(formatter, format);
  formatter->EcrireObjet(elements_ ? static_cast<IObjetSerialisable*>(elements_) : nullptr, format);
}

void TSerialisateurParametreDynArray::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TSerialisateurParametre::Deserialiser(formatter, format);
  TObject* lu = nullptr;
  {
    // Only serialiser classes may be created for the nested description; the block ends the
    // restriction before the result is examined.
    TRestrictionClasses restriction(formatter, ClassesElements());
    lu = formatter->LireObjetNatif(format);
  }
  auto* elements = dynamic_cast<TSerialisateurParametre*>(lu);
  // An object of the wrong class is owned by nobody yet, so it is deleted before the error is
  // raised. A null is stored as it is, and the array then raises when its elements are needed.
  if (lu && !elements) {
    delete lu;
    VerifierSerialisateur(nullptr);
  }
  SetSerialisateurElements(elements);
}

std::vector<TClasse> TSerialisateurParametreDynArray::ClassesElements() const {
  return {TSerialisateurParametre::ClasseStatique()};
}

void TSerialisateurParametreDynArray::DecrireEtat(IFormatter* formatter, TClasseFormat format) {
  formatter->EcrireDebutBloc("SerialisateurElements");
  if (elements_) elements_->Decrire(formatter, format);
  formatter->EcrireFinBloc();
}

// -------------------------------------------------------------------- Stream

void TSerialisateurParametreStream::SerialiserValeur(TCustomParametre* parametre, IFormatter* formatter, bool) {
  // The content is written with EcrireFlux, which only a binary formatter offers, so another
  // formatter is refused before anything is written.
  Ref<IBinaryFormatter> binaire = Interroger<IBinaryFormatter>(formatter);
  if (!binaire) TAccesParametre::ErreurTranstypage();
  auto* flux = dynamic_cast<TStream*>(Detenteur<TParametreObject>(parametre)->GetValeur());
  // Stands in for a null value or an object that is not a stream: the reader gets position 0 and
  // an empty content, not a null.
  TMemoryStream vide;
  if (!flux) flux = &vide;
  // The position is taken before the content is written, as writing may move it. A stream of 10
  // bytes at position 4 sends 4, then its content.
  binaire->EcrireInteger(static_cast<int32_t>(flux->Position()));
  binaire->EcrireFlux(*flux);
}

void TSerialisateurParametreStream::DeserialiserValeur(TCustomParametre* parametre, IFormatter* formatter,
                                                       bool complet) {
  Ref<IBinaryFormatter> binaire = Interroger<IBinaryFormatter>(formatter);
  if (!binaire) TAccesParametre::ErreurTranstypage();
  auto* p = Detenteur<TParametreObject>(parametre);
  int32_t position = 0;
  VerifierLecture(binaire->LireInteger(position));
  if (position < 0)
    throw EFluxEndommage(Formater(ChargerRessource(SerialisateursParametres_RS_PositionIncorrecte_D), {position}));
  // With complet the caller's own stream is refilled, so references to it stay valid; if there is
  // none, or without complet, a new memory stream is made.
  auto* flux = complet ? dynamic_cast<TStream*>(p->GetValeur()) : nullptr;
  if (flux) {
    // Emptied first, otherwise the end of a longer former content would remain after the new one.
    flux->SetSize(0);
    flux->SetPosition(0);
  } else {
    auto* nouveau = new TMemoryStream;
    // The holder owns the new stream before its content is read, so a failed read does not leak
    // it.
    p->SetValeur(nouveau);
    p->SetLibererValeur(true);
    flux = nouveau;
  }
  VerifierLecture(binaire->LireFlux(*flux));
  // Set last because filling the stream moves its position. In the example of 10 bytes at position
  // 4, the reader ends with the 10 bytes and position 4.
  flux->SetPosition(position);
}

}  // namespace tq
