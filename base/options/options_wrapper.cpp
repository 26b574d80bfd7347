/*
 * Binds named program variables to a tree of current values and a tree of defaults, so that one
 * declaration list can run in either direction. With lecture false, a typed declaration copies its
 * variable into valeurs_, and Noter files the default and description under the same path; with
 * lecture true, it copies the value found in valeurs_ back to the variable. Editing by index
 * changes valeurs_, so an edit reaches the program through Appliquer. Enregistrer writes that
 * tree, not the variables, so a variable changed directly must first be taken in by Reinitialiser.
 */
#include "base/options/options_wrapper.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sys/stat.h>

#include "base/core/format.h"
#include "base/proprietes/sauvegardeur_xml.h"
#include "base/text/collation.h"
#include "base/text/conversion.h"
#include "base/text/entites.h"
#include "platform/dossiers/dossiers.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "platform/xml/document_xml.h"

namespace tq {

TQ_RESSOURCE(OptionsWrapper, RS_IndexHorsLimites, "Index propriété hors limites (%d)");

namespace {

// The system's default float format: 15 significant digits, decimal comma.
std::string Flottant(Extended v) { return Formater("%g", {static_cast<double>(v)}); }

// Shows day, month and year; the time of day is dropped.
std::string DateCourte(TDateTime d) {
  int a, m, j;
  DecoderDate(d, a, m, j);
  char t[32];
  std::snprintf(t, sizeof t, "%02d/%02d/%04d", j, m, a);
  return t;
}

bool CheminExiste(const std::string& chemin) {
  struct stat st;
  return ::stat(chemin.c_str(), &st) == 0;
}

// Takes Cp1252 text, which is why MettreDeCote converts UTF-8 file names with Utf8VersCp1252
// before building its message.
void Avertir(const std::string& texte) { std::cerr << Cp1252VersUtf8(texte) << std::endl; }

}  // namespace

// Uses the same comparison as the names in TProprietes, so two spellings that are equal there also
// find the same information object.
bool TOptionsWrapper::MoinsTextes::operator()(const std::string& a, const std::string& b) const {
  return ComparerTextes(a, b) < 0;
}

// Leaves the trees empty: a virtual call from this constructor would reach the base Declarer,
// which does nothing. Reinitialiser has to be called on the finished object.
TOptionsWrapper::TOptionsWrapper(std::string nom) : nom_(std::move(nom)) {}
TOptionsWrapper::~TOptionsWrapper() = default;

// Vider comes first because the writing direction adds to valeurs_ without replacing, and a path
// already present raises EStringListError.
void TOptionsWrapper::Reinitialiser() {
  Vider();
  Declarer(false);
}

// An option missing from the value tree leaves its variable as it is.
void TOptionsWrapper::Appliquer() { Declarer(true); }

void TOptionsWrapper::Vider() {
  valeurs_.Vider();
  defauts_.Vider();
  infos_.clear();
}

// --- declarations

void TOptionsWrapper::Noter(std::string_view chemin, TypeValeurProp defaut, std::string_view description,
                            std::string nomType, std::vector<std::string> noms) {
  // Replaces, so a path noted twice keeps the later default and information.
  defauts_.Remplacer(chemin, std::move(defaut));
  auto info = std::make_unique<TAutreInfo>();
  info->Description = std::string(description);
  info->NomType = std::move(nomType);
  info->Noms = std::move(noms);
  infos_[std::string(chemin)] = std::move(info);
}

void TOptionsWrapper::DeclarerInteger(std::string_view chemin, int32_t& v, bool lecture, std::string_view description,
                                      int32_t defaut) {
  // Mode 0 copies the tree's value to v if the path is there; mode 1 adds v to the tree. The typed
  // declarers below follow the same pattern. The default goes to defauts_ and is not assigned to
  // v, so the variable needs an initial value of its own.
  valeurs_.EchangerInteger(chemin, v, lecture ? 0 : 1);
  if (!lecture) Noter(chemin, IntegerVersValeurProp(defaut), description);
}

void TOptionsWrapper::DeclarerCardinal(std::string_view chemin, uint32_t& v, bool lecture,
                                       std::string_view description, uint32_t defaut) {
  valeurs_.EchangerCardinal(chemin, v, lecture ? 0 : 1);
  if (!lecture) Noter(chemin, CardinalVersValeurProp(defaut), description);
}

void TOptionsWrapper::DeclarerInt64(std::string_view chemin, int64_t& v, bool lecture, std::string_view description,
                                    int64_t defaut) {
  valeurs_.EchangerInt64(chemin, v, lecture ? 0 : 1);
  if (!lecture) Noter(chemin, Int64VersValeurProp(defaut), description);
}

void TOptionsWrapper::DeclarerExtended(std::string_view chemin, Extended& v, bool lecture,
                                       std::string_view description, Extended defaut) {
  valeurs_.EchangerExtended(chemin, v, lecture ? 0 : 1);
  if (!lecture) Noter(chemin, ExtendedVersValeurProp(defaut), description);
}

void TOptionsWrapper::DeclarerDateTime(std::string_view chemin, TDateTime& v, bool lecture,
                                       std::string_view description, TDateTime defaut) {
  valeurs_.EchangerDateTime(chemin, v, lecture ? 0 : 1);
  if (!lecture) Noter(chemin, DateTimeVersValeurProp(defaut), description);
}

void TOptionsWrapper::DeclarerChaine(std::string_view chemin, std::string& v, bool lecture,
                                     std::string_view description, std::string_view defaut) {
  valeurs_.EchangerChaine(chemin, v, lecture ? 0 : 1);
  if (!lecture) Noter(chemin, ChaineVersValeurProp(defaut), description);
}

void TOptionsWrapper::DeclarerBooleen(std::string_view chemin, bool& v, bool lecture, std::string_view description,
                                      bool defaut) {
  valeurs_.EchangerBooleen(chemin, v, lecture ? 0 : 1);
  if (!lecture) Noter(chemin, BooleenVersValeurProp(defaut), description);
}

void TOptionsWrapper::DeclarerEnumere(std::string_view chemin, uint8_t& v, bool lecture, std::string_view description,
                                      uint8_t defaut, const TInfoType& type) {
  // The 32-bit copy starts at the current value, so an absent path changes nothing. It also lets
  // the range be tested before narrowing to a byte: with three names, a stored 2 is taken, while 3
  // or -1 leaves v alone.
  int32_t ordinal = v;
  valeurs_.EchangerInteger(chemin, ordinal, lecture ? 0 : 1);
  if (lecture) {
    if (ordinal >= 0 && static_cast<size_t>(ordinal) < type.Noms.size()) v = static_cast<uint8_t>(ordinal);
  } else {
    Noter(chemin, IntegerVersValeurProp(defaut), description, type.Nom, type.Noms);
  }
}

void TOptionsWrapper::Ensemble(std::string_view chemin, void* v, bool lecture, std::string_view description,
                               const void* defaut, size_t taille, const TInfoType* type) {
  // A set value holds 32 bytes, one bit for each of 256 ordinals; the cut keeps the copy below
  // inside Contenu.
  taille = std::min<size_t>(taille, 32);
  if (lecture) {
    TypeValeurProp r;
    if (!valeurs_.Chercher(chemin, r)) return;
    // Without this check, the content of a number or a text would be copied into the variable as
    // set bits.
    VerifierTypeValeurProp(r.Genre, tvSet);
    std::memcpy(v, r.Contenu.data(), taille);
    return;
  }
  valeurs_.AjouterBloc(chemin, v, taille);
  auto d = TProprietes::TValeurProp::CreateBloc(defaut, taille);
  std::string nomType = type ? type->Nom : std::string();
  // The type name is the set's own, but the value names belong to its enumeration, hence the step
  // through Element.
  std::vector<std::string> noms = type && type->Element ? type->Element->Noms : std::vector<std::string>();
  Noter(chemin, d->Valeur(), description, std::move(nomType), std::move(noms));
}

void TOptionsWrapper::DeclarerEnsemble(std::string_view chemin, void* v, bool lecture, std::string_view description,
                                       const void* defaut, const TInfoType& type, size_t taille) {
  Ensemble(chemin, v, lecture, description, defaut, taille, &type);
}

void TOptionsWrapper::DeclarerEnsembleTaille(std::string_view chemin, void* v, bool lecture,
                                             std::string_view description, const void* defaut, size_t taille) {
  Ensemble(chemin, v, lecture, description, defaut, taille, nullptr);
}

// Ignores the direction and adds the empty sub-tree just where it is missing, so it can run again
// on filled trees. A group that stays empty has no leaf and does not count as an option.
void TOptionsWrapper::DeclarerGroupe(std::string_view chemin) {
  for (TProprietes* arbre : {&valeurs_, &defauts_})
    if (!arbre->Existe(chemin)) arbre->Ajouter(chemin, ProprietesVersValeurProp(std::make_unique<TProprietes>()));
}

// --- use

int TOptionsWrapper::NombreOptions() const {
  // Counts by walking, because the leaves are spread over sub-trees: "debug", "xi.debugxi" and
  // "xi.checkIndexes" make 3 options but 2 top-level entries.
  int n = 0;
  auto en = valeurs_.CreerEnumerateur();
  while (en->Suivant()) ++n;
  return n;
}

// An option number is a position in the walk, so numbers can shift when entries are added or
// removed, and every lookup walks again from the start. The enumerator begins before the first
// leaf, so option n takes n + 1 steps: one step for 0. A negative number or one past the last leaf
// raises.
void TOptionsWrapper::LireOption(int n, std::string& chemin, TypeValeurProp& valeur) const {
  auto en = valeurs_.CreerEnumerateur();
  bool trouve = n >= 0;
  for (int i = 0; trouve && i <= n; ++i) trouve = en->Suivant();
  if (!trouve) throw EExceptionProprieteInexistante(Formater(ChargerRessource(OptionsWrapper_RS_IndexHorsLimites), {n}));
  TProprietes::TypeCoupleEnumere c;
  en->Courant(c);
  chemin = std::move(c.Nom);
  valeur = std::move(c.Valeur);
}

std::string TOptionsWrapper::NomOption(int n) const {
  std::string chemin;
  TypeValeurProp v;
  LireOption(n, chemin, v);
  return chemin;
}

// Gives nullptr for a path not declared with lecture false since the last Vider; callers must
// allow for it.
const TAutreInfo* TOptionsWrapper::Info(const std::string& chemin) const {
  auto it = infos_.find(chemin);
  return it == infos_.end() ? nullptr : it->second.get();
}

std::string TOptionsWrapper::DescriptionOption(int n) const {
  const TAutreInfo* i = Info(NomOption(n));
  return i ? i->Description : std::string();
}

std::string TOptionsWrapper::NomTypeOption(int n) const {
  // Indexed by the value's kind, so the order must follow TypeGenreValeurProp. A recorded type
  // name comes first, which is how an enumeration stored as an Integer shows its own type.
  static const char* const noms[] = {"Integer", "Cardinal", "Int64", "Extended", "STRING",
                                     "Boolean", "Proprietes", "Set", "Blob", "TDateTime"};
  std::string chemin;
  TypeValeurProp v;
  LireOption(n, chemin, v);
  const TAutreInfo* i = Info(chemin);
  if (i && !i->NomType.empty()) return i->NomType;
  return noms[v.Genre];
}

std::string TOptionsWrapper::ValeurOptionEnTexte(int n) const {
  std::string chemin;
  TypeValeurProp v;
  LireOption(n, chemin, v);
  const TAutreInfo* info = Info(chemin);
  static const std::vector<std::string> aucun;
  const std::vector<std::string>& noms = info ? info->Noms : aucun;
  switch (v.Genre) {
    case tvInteger: {
      int32_t x = ValeurPropVersInteger(v);
      // Enumerations are stored as Integers, so a name is shown where there is one: with two
      // names, 1 gives the second name and 2 gives "2". A plain Integer has no names and always
      // shows as digits.
      if (x >= 0 && static_cast<size_t>(x) < noms.size()) return noms[static_cast<size_t>(x)];
      return std::to_string(x);
    }
    case tvCardinal: return std::to_string(ValeurPropVersCardinal(v));
    case tvInt64: return std::to_string(ValeurPropVersInt64(v));
    case tvExtended: return Flottant(ValeurPropVersExtended(v));
    case tvString: return v.Chaine;
    case tvBoolean: return ValeurPropVersBooleen(v) ? "TRUE" : "FALSE";
    case tvProprietes: return "...";
    case tvBlob: return "Blob";
    case tvDateTime: return DateCourte(ValeurPropVersDateTime(v));
    case tvSet: {
      if (noms.empty()) return TEncodageSetOf::VersTexte(v.Contenu);
      std::string r = "[";
      bool premier = true;
      for (size_t i = 0; i < 256; ++i) {
        // Ordinal i is bit i & 7 of byte i >> 3, lowest bit first. A first byte of 5 has bits 0
        // and 2 set and gives the first and third names. Ordinal 9 is bit 1 of the second byte and
        // shows as "9" if there are fewer than ten names.
        if (!((v.Contenu[i >> 3] >> (i & 7)) & 1)) continue;
        if (!premier) r += ", ";
        premier = false;
        r += i < noms.size() ? noms[i] : std::to_string(i);
      }
      return r + "]";
    }
  }
  return {};
}

// A path without a recorded default counts as not default. Both records arrive with Owned set, so
// ValeursPropEgales compares them without freeing anything.
bool TOptionsWrapper::EstValeurDefaut(int n) const {
  std::string chemin;
  TypeValeurProp v, d;
  LireOption(n, chemin, v);
  if (!defauts_.Chercher(chemin, d)) return false;
  return ValeursPropEgales(v, d);
}

// Changes the value tree, not the variable. Without a recorded default the value stays, and the
// result is still true.
bool TOptionsWrapper::RestaurerDefaut(int n) {
  std::string chemin;
  TypeValeurProp v, d;
  LireOption(n, chemin, v);
  if (defauts_.Chercher(chemin, d)) valeurs_.Remplacer(chemin, d);
  return true;
}

bool TOptionsWrapper::ModifierOption(int n, void* proprietaire) {
  std::string chemin;
  TypeValeurProp v;
  LireOption(n, chemin, v);
  if (v.Genre == tvBoolean) {
    valeurs_.Remplacer(chemin, BooleenVersValeurProp(!ValeurPropVersBooleen(v)));
    return true;
  }
  // Without an editor, an option that is not Boolean stays as it is. The result is true on this
  // path too, so it does not tell whether the value changed.
  if (!editeur_) return true;
  const TAutreInfo* info = Info(chemin);
  std::string legende = "Modification de " + chemin + " (" + NomTypeOption(n) + ")";
  // The editor works on a temporary copy; the tree keeps its value unless
  // the edit is accepted.
  TypeValeurProp copie = v;
  copie.Owned = true;
  if (editeur_->Saisir(copie, legende, info ? info->Noms : std::vector<std::string>(), proprietaire))
    valeurs_.Remplacer(chemin, copie);
  return true;
}

// --- file

std::string TOptionsWrapper::NomFichier() const {
  std::string dossier = DossierConfigurationUtilisateur();
  if (dossier.empty()) return {};
  // The set's name is a file name, never a path.
  std::string nom = Cp1252VersUtf8(nom_);
  // Done after the conversion to UTF-8, where the byte for a slash cannot be part of a longer
  // character.
  for (char& c : nom)
    if (c == '/') c = '_';
  return dossier + "/" + nom + ".xml";
}

void TOptionsWrapper::MettreDeCote(const std::string& fichier, const std::string& raison) {
  std::string cible = fichier + ".illisible";
  // Looks for a free name so that earlier set-aside files survive: if ".illisible" and
  // ".illisible.1" exist, the next is ".illisible.2". The search ends at 999.
  for (int i = 1; CheminExiste(cible) && i < 1000; ++i) cible = fichier + ".illisible." + std::to_string(i);
  if (std::rename(fichier.c_str(), cible.c_str()) == 0)
    Avertir("Options \"" + nom_ + "\" : fichier illisible (" + raison + "), mis de côté sous " + Utf8VersCp1252(cible));
  else
    Avertir("Options \"" + nom_ + "\" : fichier illisible (" + raison + "), impossible de le mettre de côté : " +
            Utf8VersCp1252(std::strerror(errno)));
}

void TOptionsWrapper::Charger() {
  std::string fichier = NomFichier();
  // A set that was never saved has no file; the tree and variables then keep their values and
  // nothing is reported.
  if (fichier.empty() || !CheminExiste(fichier)) return;
  std::string raison;
  try {
    TDocumentXml doc;
    if (!doc.ChargerFichier(fichier, &raison)) {
      MettreDeCote(fichier, Utf8VersCp1252(raison));
      return;
    }
    TSauvegardeurXML::Lire(valeurs_, doc.Racine());
    // Stays inside the try because it can raise too, for instance when a value's kind differs from
    // its declaration; the file is then set aside like an unreadable one. Defaults and
    // descriptions are not filled here: that takes Declarer(false).
    Appliquer();
    return;
  } catch (const Exception& e) {
    raison = e.Message();
  } catch (const std::exception& e) {
    raison = e.what();
  }
  MettreDeCote(fichier, raison);
}

void TOptionsWrapper::Enregistrer() {
  std::string fichier = NomFichier();
  std::string erreur;
  try {
    // Success leaves by the return after the atomic write; failures put their text in erreur and
    // fall through to the warning.
    if (fichier.empty()) {
      erreur = "pas de dossier de configuration";
    } else if (CreerDossiers(DossierConfigurationUtilisateur(), &erreur)) {
      TDocumentXml doc;
      TSauvegardeurXML::Ecrire(valeurs_, doc.CreerRacine("Options"));
      if (EcrireFichierAtomique(fichier, doc.Texte(true), &erreur)) return;
    }
  } catch (const Exception& e) {
    erreur = e.Message();
  } catch (const std::exception& e) {
    erreur = e.what();
  }
  Avertir("Options \"" + nom_ + "\" non enregistrées : " + erreur);
}

// Removes the file alone; the trees and variables keep their values. The result is ignored, so an
// absent file is not an error.
void TOptionsWrapper::SupprimerFichier() {
  std::string fichier = NomFichier();
  if (!fichier.empty()) std::remove(fichier.c_str());
}

}  // namespace tq
