/*
 * Supplies the operations on stored value types: reading from a formatter, ascending comparison,
 * text, trace and meta-information. Numbers and texts lean on the formatter and on shared
 * comparison functions. Objects and interfaces need more care, since examining one must not free
 * it. Raw objects are therefore queried through InterfaceSansCompte, while interfaces are handled
 * as counted references.
 */
#include "base/valeurs/methodes.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "base/core/format.h"
#include "base/core/objet_interfacable.h"
#include "base/core/ressources.h"
#include "base/temps/formateur_duree.h"
#include "base/text/collation.h"
#include "base/text/conversion.h"
#include "base/trace/tracable.h"
#include "base/valeurs/comparable.h"

namespace tq {

TQ_RESSOURCE(Methodes, RS_ObjetSansCompte,
             "Flux endommagé : un objet de classe \"%s\" ne peut pas être tenu par une valeur.");

namespace {

// Declares under the meta-information lock, held until the return. The alias list carries further
// names of the same type, such as LONGINT for INTEGER.
Ref<IMetaInfo> DeclarerType(const TGUID& guid, const char* nom, const std::vector<std::string>& alias = {}) {
  TVerrouMetaInfo verrou;
  return TSingletonMetaInfo::Declarer(guid, nom, alias);
}

// True when a query on o and its release cannot free o: the object that
// carries its count (o or the end of its container chain) is referenced, or
// no object of the chain frees itself at zero.
bool InterrogeableSansRisque(TObjetInterfacable* o) {
  // Set once an object met on the chain would free itself at zero. A new object of that kind with
  // count 0 is refused: the query would raise the count to 1 and its release would bring it back
  // to 0, destroying it.
  bool libereAZero = false;
  for (TObjetInterfacable* p = o;;) {
    libereAZero = libereAZero || (p->LibererAZero() && p->EstConstruit());
    if (!p->Conteneur()) return p->CompteurReferences() > 0 || !libereAZero;
    p = dynamic_cast<TObjetInterfacable*>(p->Conteneur());
    // A container of another kind gives no access to the count, so the answer is the cautious one.
    if (!p) return false;
  }
}

// The interface I of an object without changing its lifetime: what the object
// implements itself, else what a query answers when the query is harmless; a
// referenced raw object that frees itself at zero must not be freed by a
// comparison or a trace. Valid while the object lives.
template <class I>
I* InterfaceSansCompte(TObject* o) {
  if (!o) return nullptr;
  if (auto* i = dynamic_cast<I*>(o)) return i;
  auto* oi = dynamic_cast<TObjetInterfacable*>(o);
  if (!oi || !InterrogeableSansRisque(oi)) return nullptr;
  // The temporary reference is released at the end of this statement; the pointer stays usable
  // because the check above ensured that this release does not free the object.
  return Interroger<I>(static_cast<IInterface*>(oi)).get();
}

std::string TexteAdresse(const void* p) {
  // A dollar sign and 16 hexadecimal digits make 17 characters, plus the terminator. Address 0x1F
  // gives $000000000000001F.
  char texte[24];
  std::snprintf(texte, sizeof texte, "$%016llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
  return texte;
}

// The object form of a reference: its address, then its own trace or msgSans.
std::string TracerReference(const char* libelle, const void* adresse, ITracable* tracable, const char* msgSans,
                            TCustomTraceur* traceur) {
  // A null traceur selects the default one. NIL is decided on the address, not on tracable, so an
  // object without a trace differs from no object.
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  std::string texte = traceur->Debut("Donnee", libelle);
  texte += traceur->TracerValeur("Valeur", TexteAdresse(adresse));
  if (!adresse)
    texte += traceur->Tracer("NIL");
  else if (tracable)
    texte += tracable->Tracer(0, traceur);
  else
    texte += traceur->Tracer(msgSans);
  texte += traceur->Fin("Donnee");
  return texte;
}

}  // namespace

std::string TracerDonnee(const char* libelle, const std::string& valeur, TCustomTraceur* traceur) {
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  std::string texte = traceur->Debut("Donnee", libelle);
  texte += traceur->TracerValeur("Valeur", valeur);
  texte += traceur->Fin("Donnee");
  return texte;
}

// -------------------------------------------------------------- numbers

uint32_t TMethodesCardinal::Lire(IFormatter* f, TClasseFormat) {
  // Initialised because the formatter fills it by reference; the other number readers below follow
  // the same pattern.
  uint32_t v = 0;
  f->LireCardinal(v);
  return v;
}
Ref<IMetaInfo> TMethodesCardinal::MetaInfo() {
  return DeclarerType(TGUID::Lire("{D4B4E294-DF27-413D-9616-D75D69765B60}"), "CARDINAL",
                      {"LONGWORD", "LONGCARD", "UINT32"});
}

int32_t TMethodesInteger::Lire(IFormatter* f, TClasseFormat) {
  int32_t v = 0;
  f->LireInteger(v);
  return v;
}
Ref<IMetaInfo> TMethodesInteger::MetaInfo() {
  return DeclarerType(TGUID::Lire("{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}"), "INTEGER", {"LONGINT"});
}

int64_t TMethodesInt64::Lire(IFormatter* f, TClasseFormat) {
  int64_t v = 0;
  f->LireInt64(v);
  return v;
}
Ref<IMetaInfo> TMethodesInt64::MetaInfo() {
  return DeclarerType(TGUID::Lire("{D15B85B0-D6DE-4430-BC7C-300B6B69116C}"), "INT64");
}

bool TMethodesBooleen::Lire(IFormatter* f, TClasseFormat) {
  bool v = false;
  f->LireBooleen(v);
  return v;
}
Ref<IMetaInfo> TMethodesBooleen::MetaInfo() {
  return DeclarerType(TGUID::Lire("{D5381AE6-CC50-4DE4-A078-91796D74706F}"), "BOOLEAN");
}

// NaN is the empty real, so 0.0 counts as a value.
bool TMethodesReal::EstVide(double v) { return std::isnan(v); }
int TMethodesReal::ComparerCroissant(double a, double b) { return ComparerAvecTolerance(a, b, kToleranceReel); }
std::string TMethodesReal::TexteValeur(double v) { return DoubleVersChainePoint(v); }
double TMethodesReal::Lire(IFormatter* f, TClasseFormat) {
  double v = 0.0;
  f->LireDouble(v);
  return v;
}
Ref<IMetaInfo> TMethodesReal::MetaInfo() {
  return DeclarerType(TGUID::Lire("{D7216D02-09B3-4B38-9C83-F7435A77B025}"), "REAL", {"DOUBLE"});
}

bool TMethodesSingle::EstVide(float v) { return std::isnan(v); }
int TMethodesSingle::ComparerCroissant(float a, float b) { return ComparerAvecTolerance(a, b, kToleranceSingle); }
std::string TMethodesSingle::TexteValeur(float v) { return DoubleVersChainePoint(v); }
float TMethodesSingle::Lire(IFormatter* f, TClasseFormat) {
  double v = 0.0;
  f->LireDouble(v);
  // A double beyond the single range becomes an infinity, as the FPU gives it.
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return v > 0 ? HUGE_VALF : -HUGE_VALF;
  // Reached by NaN, infinities and values within the single range, for which the cast is defined;
  // 1e39 has already left as plus infinity and -1e39 as minus infinity.
  return static_cast<float>(v);
}
Ref<IMetaInfo> TMethodesSingle::MetaInfo() {
  return DeclarerType(TGUID::Lire("{0201C41D-0A02-4722-A7D9-EC276EA5E949}"), "SINGLE");
}

// Falls back on the plain number outside the supported dates. The range test is negated so that
// NaN, which fails both comparisons, also takes that path and never reaches the date decoding.
std::string TMethodesDateTime::TexteValeur(TDateTime v) {
  // 01/01/0001 to 31/12/9999.
  if (!(v >= -693593.0 && v < 2958466.0)) return DoubleVersChainePoint(v);
  int a, mo, j, h, mi, s, ms;
  DecoderDate(v, a, mo, j);
  DecoderTemps(v, h, mi, s, ms);
  char texte[32];
  // An exact midnight shows the date alone: 2.0 gives 01/01/1900 and 2.5 gives 01/01/1900
  // 12:00:00. Milliseconds are not printed, but a non-zero count still selects the long form.
  if (h == 0 && mi == 0 && s == 0 && ms == 0)
    std::snprintf(texte, sizeof texte, "%02d/%02d/%04d", j, mo, a);
  else
    std::snprintf(texte, sizeof texte, "%02d/%02d/%04d %02d:%02d:%02d", j, mo, a, h, mi, s);
  return texte;
}
TDateTime TMethodesDateTime::Lire(IFormatter* f, TClasseFormat format) { return TMethodesReal::Lire(f, format); }
Ref<IMetaInfo> TMethodesDateTime::MetaInfo() {
  return DeclarerType(TGUID::Lire("{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}"), "TDateTime");
}

TypeDureeStockee TMethodesDuree::Lire(IFormatter* f, TClasseFormat) {
  TypeDureeStockee v;
  LireDuree(f, v);
  return v;
}
Ref<IMetaInfo> TMethodesDuree::MetaInfo() {
  return DeclarerType(TGUID::Lire("{A826BDB1-A2DC-4F9F-8691-1B72E32AE392}"), "TypeDureeStockee");
}

// ---------------------------------------------------------------- texts

int TMethodesString::ComparerCroissant(const std::string& a, const std::string& b) { return ComparerTextes(a, b); }
std::string TMethodesString::Lire(IFormatter* f, TClasseFormat) {
  std::string v;
  f->LireChaine(v);
  return v;
}
Ref<IMetaInfo> TMethodesString::MetaInfo() {
  return DeclarerType(TGUID::Lire("{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}"), "STRING");
}

namespace {
// The UTF-16 units that code page 1252 cannot hold, in order.
std::u16string HorsPage1252(const std::u16string& texte) {
  std::u16string hors;
  for (char16_t c : texte)
    if (UnicodeVersCp1252(c) < 0) hors += c;
  return hors;
}
}  // namespace

// Different texts may become equal once converted to the page, so a tie is settled by the unit
// values of the characters it cannot hold. If the page texts of U+042F and U+0416 tie, the second
// step answers 1.
int TMethodesWideString::ComparerCroissant(const std::u16string& a, const std::u16string& b) {
  if (int r = ComparerTextes(Utf16VersPage(a, kPage1252), Utf16VersPage(b, kPage1252))) return r;
  const int r = HorsPage1252(a).compare(HorsPage1252(b));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}
std::string TMethodesWideString::TexteValeur(const std::u16string& v) { return Utf16VersPage(v, kPage1252); }
std::u16string TMethodesWideString::Lire(IFormatter* f, TClasseFormat) {
  std::u16string v;
  f->LireWideString(v);
  return v;
}
Ref<IMetaInfo> TMethodesWideString::MetaInfo() {
  return DeclarerType(TGUID::Lire("{7C0AFB28-C14D-4A62-947C-4F9918646C7B}"), "WIDESTRING");
}

// ------------------------------------------------------------ references

namespace {
// Reduces what a Comparer implementation returns to -1, 0 or 1, so that negating it cannot
// overflow.
int Signe(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }
}  // namespace

void TMethodesObject::Liberer(TObject*& v, bool libererValeur) {
  // v is emptied before the release, so a destructor that reaches it finds null instead of a dying
  // object. With libererValeur false the object is only let go.
  TObject* o = std::exchange(v, nullptr);
  if (!libererValeur || !o) return;
  if (auto* oi = dynamic_cast<TObjetInterfacable*>(o))
    oi->Liberer();
  else
    delete o;
}

// Lets a decide, then b, then the addresses. When b answers, the roles are swapped, so its sign is
// turned back: b after a gives 1, hence -1. An IComparable applies mode itself, so only the
// address order goes through AppliquerMode. Two nulls are equal.
int TMethodesObject::Comparer(TObject* a, TObject* b, TypeModeComparaison mode, TObject*) {
  if (IComparable* c = InterfaceSansCompte<IComparable>(a)) return Signe(c->Comparer(b, mode));
  if (IComparable* c = InterfaceSansCompte<IComparable>(b)) return -Signe(c->Comparer(a, mode));
  return AppliquerMode(ComparerPointeurs(a, b), mode);
}
int TMethodesObject::ComparerCroissant(TObject* a, TObject* b) {
  return Comparer(a, b, TypeModeComparaison::MC_Croissant);
}
std::string TMethodesObject::TexteValeur(TObject* v) { return TexteAdresse(v); }
std::string TMethodesObject::Tracer(TObject* v, TCustomTraceur* traceur) {
  return TracerReference(Libelle, v, InterfaceSansCompte<ITracable>(v), "Objet non traçable", traceur);
}
Ref<IMetaInfo> TMethodesObject::MetaInfo() { return ObtenirMetaInfo(TObject::ClasseStatique()); }

int TMethodesInterface::ComparerCroissant(const Ref<IInterface>& a, const Ref<IInterface>& b) {
  return ComparerPointeurs(a.get(), b.get());
}
std::string TMethodesInterface::TexteValeur(const Ref<IInterface>& v) { return TexteAdresse(v.get()); }
std::string TMethodesInterface::Tracer(const Ref<IInterface>& v, TCustomTraceur* traceur) {
  // A non-null v already holds a count, so the query can be made directly; the local reference
  // keeps the interface valid during the trace.
  Ref<ITracable> tracable = Interroger<ITracable>(v);
  return TracerReference(Libelle, v.get(), tracable.get(), "Interface non traçable", traceur);
}
Ref<IInterface> TMethodesInterface::Lire(IFormatter* f, TClasseFormat format) {
  Ref<IInterface> v = f->LireObjet(format);
  // Read objects do not free themselves; a counted value must.
  if (Ref<ILiberable> l = Interroger<ILiberable>(v)) {
    // v still holds its reference, so the object survives this call and later goes with its last
    // holder.
    l->Liberer();
    return v;
  }
  // An object that counts no reference (a serialisable exception) would
  // outlive every value holding it: refused, and freed here.
  if (auto* o = dynamic_cast<TObject*>(v.get())) {
    const std::string nom = o->ClassName();
    // Takes the pointer out of v without a release; otherwise the reference's destructor would
    // touch the deleted object when the exception unwinds. The name was copied first because the
    // message needs it after the deletion.
    v.Detacher();
    delete o;
    throw EFluxEndommage(Formater(ChargerRessource(Methodes_RS_ObjetSansCompte), {nom}));
  }
  return v;
}
Ref<IMetaInfo> TMethodesInterface::MetaInfo() {
  return DeclarerType(TGUID::Lire("{00000000-0000-0000-C000-000000000046}"), "IINTERFACE");
}

// Orders by name, not by address; a null class compares as an empty name, and two classes of the
// same name count as equal.
int TMethodesClass::ComparerCroissant(TClasse a, TClasse b) {
  return ComparerTextes(a ? a->Nom : "", b ? b->Nom : "");
}
std::string TMethodesClass::TexteValeur(TClasse v) { return v ? v->Nom : "NIL"; }
TClasse TMethodesClass::Lire(IFormatter* f, TClasseFormat) {
  TClasse v = nullptr;
  f->LireClasse(v);
  return v;
}
Ref<IMetaInfo> TMethodesClass::MetaInfo() {
  return DeclarerType(TGUID::Lire("{D4EC16E9-4D1B-450B-901E-77AB44827CED}"), "TCLASS");
}

TypeDomaine TMethodesTypeDomaine::Lire(IFormatter* f, TClasseFormat) {
  int64_t v = 0;
  f->LireInt64(v);
  // The value read is signed; the cast keeps its 64 bits, so -1 gives a domain with all bits set.
  return TypeDomaine{static_cast<uint64_t>(v)};
}
Ref<IMetaInfo> TMethodesTypeDomaine::MetaInfo() {
  return DeclarerType(TGUID::Lire("{B4FD8BFA-4CC8-44D2-94F4-409DEE7B6160}"), "TypeDomaine");
}

// ------------------------------------------------- article-access options

void TMethodesOptionsAccesArticle::Ecrire(TypeOptionsAccesArticle options, IFormatter* f, TClasseFormat) {
  f->EcrireCardinal(options);
}
TypeOptionsAccesArticle TMethodesOptionsAccesArticle::Lire(IFormatter* f, TClasseFormat) {
  uint32_t v = 0;
  f->LireCardinal(v);
  // Only the low eight bits are kept: a stored 0x0103 gives 0x03.
  return static_cast<TypeOptionsAccesArticle>(v & 0xFF);
}

}  // namespace tq
