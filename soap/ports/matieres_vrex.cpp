/*
 * Handles subjects for the Matieres port: it checks the texts and numbers of a request, converts
 * them to their stored form and sends the changes to the server. Each property constant ties
 * together a field's reader, validator, conversion, comparison, sender and failure message, while
 * creation, search, owner changes and incompatibilities are written out as operations. The senders
 * take no key and act on the current subject, so a key check or a creation has to come before
 * them. Incompatibilities sit in a separate relation table, whose position is saved and restored
 * around the pair searches.
 */
#include "soap/ports/matieres_vrex.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/containers/arrays.h"
#include "base/core/ressources.h"
#include "base/temps/custom_time.h"
#include "base/text/collation.h"
#include "model/base/crochets_modele.h"
#include "model/entities/relation_matieres.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/parameters/grille.h"
#include "services/client/routine_client.h"
#include "services/client/routines_matieres.h"
#include "services/interfaces/service_incompatibilite_matieres.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/familles/validateurs_vrex.h"

namespace tq {

const TFormesVrex TCleMatiereVrex::Invalides{SupVrexMatieresUneMatiereInvalide, SupVrexMatieresDeuxMatieresInvalides,
                                             SupVrexMatieresTroisMatieresInvalides};
const TFormesVrex TCleMatiereVrex::NonSupprimables{SupVrexMatieresUneMatiereNonSupprimable,
                                                   SupVrexMatieresDeuxMatieresNonSupprimables,
                                                   SupVrexMatieresTroisMatieresNonSupprimables};

// The first byte of these fields is their length, so 0 means no text. Both must be empty: a
// subject with just a code, or just a label, is still a valid one.
bool TCleMatiereVrex::EstArticleVide(const TypeMatiereMemoire& m) { return m.Code[0] == 0 && m.Libelle[0] == 0; }

bool EstCleMatiereValide(uint32_t matiere) { return EstCleValideVrex<TCleMatiereVrex>(matiere); }
void VerifierCleMatiere(uint32_t matiere) { VerifierCleVrex<TCleMatiereVrex>(matiere); }
void InitialiserMatieresInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TCleMatiereVrex::Invalides, chaine);
}

namespace {

// Reads a field made of a length byte followed by up to N characters. N cannot be deduced from the
// array bound, so callers write it out, and a value that does not fit the field fails to compile.
template <int N>
std::string TexteCourtMatiere(const uint8_t (&champ)[N + 1]) {
  // The length is capped at N so that a stored length beyond the field does not read past it: with
  // N = 16 and a length byte of 200, 16 characters are taken.
  return std::string(reinterpret_cast<const char*>(champ + 1), std::min<int>(champ[0], N));
}
// The reverse of TexteCourtMatiere, used to fill search keys. It copies the length byte and all N
// characters, so nothing of the previous content stays in the field.
template <int N>
void SetTexteCourtMatiere(uint8_t (&champ)[N + 1], std::string_view texte) {
  const auto c = TChaineCourte<N>::DepuisTexte(texte);
  std::memcpy(champ, c.Octets, N + 1);
}

// Each limit equals the width of the short string its sender uses: 30, 16, 65 and 80. The two have
// to change together.
const TRegleTexteVrex kRegleLibelleMatiere{&SupVrexMatieresLibelleVide, &SupVrexMatieresLibelleAvecEspaces, 30,
                                           &SupVrexMatieresLibelleTropLong_D};
// A null first entry means there is no message for an empty text, so code, long label and
// identifier may be empty while the label may not.
const TRegleTexteVrex kRegleCodeMatiere{nullptr, &SupVrexMatieresCodeAvecEspaces, 16, &SupVrexMatieresCodeTropLong_D};
const TRegleTexteVrex kRegleLibelleLongMatiere{nullptr, &SupVrexMatieresLibelleLongAvecEspaces, 65,
                                               &SupVrexMatieresLibelleLongTropLong_D};
const TRegleTexteVrex kRegleIdentifiantMatiere{nullptr, &SupVrexMatieresIdentifiantAvecEspaces, 80,
                                               &SupVrexMatieresIdentifiantTropLong_D};

int32_t MinimumMatiereVrex() { return 0; }
// The bounds are functions because the rule stores function pointers; the grid's number of places
// is thus read at each check and not frozen at start-up.
int32_t MaximumJourMatiereVrex() { return NombrePlacesParJour(); }
int32_t MaximumSemaineMatiereVrex() { return NombrePlacesParSemaine(); }
bool EgalesChainesMatiere(const std::string& a, const std::string& b) { return a == b; }
bool EgauxNombresMatiere(const uint32_t& a, const uint32_t& b) { return a == b; }
std::string TexteDemandeMatiere(std::string_view v) { return std::string(v); }

void ValiderLibelleMatiere(std::string_view v) { VerifierTexteVrex(kRegleLibelleMatiere, v); }
void ValiderCodeMatiere(std::string_view v) { VerifierTexteVrex(kRegleCodeMatiere, v); }
void ValiderLibelleLongMatiere(std::string_view v) { VerifierTexteVrex(kRegleLibelleLongMatiere, v); }
void ValiderIdentifiantMatiere(std::string_view v) { VerifierTexteVrex(kRegleIdentifiantMatiere, v); }
// Fills the validator slot of the two maxima, whose check takes place during the conversion.
void SansValidationMatiere(std::string_view) {}

// Checks and converts in one step, raising the rule's message for a bad text. The cast to unsigned
// relies on the rule's minimum of 0.
uint32_t LireMHJDemandeMatiere(std::string_view v) {
  return static_cast<uint32_t>(LireDureeValideeVrex(kRegleMHJVrex, v));
}
uint32_t LireMHHDemandeMatiere(std::string_view v) {
  return static_cast<uint32_t>(LireDureeValideeVrex(kRegleMHHVrex, v));
}

// The numeric properties compare stored values, not texts, so two spellings of the same duration
// count as no change.
uint32_t StockeMHJMatiere(const TypeMatiereMemoire& m) { return m.MaxHeuresJour; }
uint32_t StockeMHHMatiere(const TypeMatiereMemoire& m) { return m.MaxHeuresHebdo; }
uint32_t StockeCoefficientMatiere(const TypeMatiereMemoire& m) { return m.Coefficient; }

// Like the senders after it, this one changes whichever subject is current, so the caller must
// have positioned the table.
bool EnvoyerLibelleMatiere(const std::string& v) {
  return ModifierLibelleMatiereCouranteParService(TChaineCourte<30>::DepuisTexte(v));
}
bool EnvoyerCodeMatiere(const std::string& v) {
  return ModifierCodeMatiereCouranteParService(TChaineCourte<16>::DepuisTexte(v));
}
bool EnvoyerLibelleLongMatiere(const std::string& v) {
  return ModifierNomCompletMatiereCouranteParService(TChaineCourte<65>::DepuisTexte(v));
}
bool EnvoyerIdentifiantMatiere(const std::string& v) {
  return ModifierIdentifiantMatiereCouranteParService(TChaineCourte<80>::DepuisTexte(v));
}
bool EnvoyerMHJMatiere(const uint32_t& v) { return ModifierMaxHeuresJourMatiereCouranteParService(v); }
bool EnvoyerMHHMatiere(const uint32_t& v) { return ModifierMaxHeuresHebdoMatiereCouranteParService(v); }
bool EnvoyerCoefficientMatiere(const uint32_t& v) { return ModifierCoeffMatiereCouranteParService(v); }

void* TamponRelationsMatieres() { return TamponTableVrex(TableRelationMatieresCourante()); }

// The exact pair (premiere, seconde) in index 3 of the relation table.
bool ChercherPaireMatieres(uint32_t premiere, uint32_t seconde) {
  void* t = TamponRelationsMatieres();
  // Without a relation table no pair can be found, which the callers read as a pair that does not
  // exist.
  if (!t) return false;
  auto& r = *static_cast<TypeRelationMatieresMemoire*>(t);
  // The search takes its key from the record buffer, so both fields are written first. This
  // replaces the current relation, hence the saved position in the caller. The order counts: (4,
  // 9) and (9, 4) are two different pairs.
  r.Matiere1 = premiere;
  r.Matiere2 = seconde;
  return ChercherExactVrex(t, TNetRelationMatieres::kIndex12) != 0;
}

// Keeps the relation table's position over a scope, on every path.
struct TPositionRelationsMatieres {
  // Positions are stacked, so the object must be a named local that lives until the last search;
  // an unnamed one would restore at once.
  TPositionRelationsMatieres() { XiEmpilerPosition(TamponRelationsMatieres()); }
  ~TPositionRelationsMatieres() { XiDepilerPosition(TamponRelationsMatieres()); }
};

// The reference may come back empty, and both callers test it before use.
Ref<IServiceIncompatibiliteMatieres> ServiceIncompatibilitesVrex() {
  Ref<IServiceIncompatibiliteMatieres> s;
  GetServiceIncompatibiliteMatieres(s);
  return s;
}

}  // namespace

// Code 1 keeps 0 places; code 2 has the day's message for the week too.
const TRegleDureeVrex kRegleMHJVrex{&SupVrexMatieresMHAvecEspaces,
                                       &MinimumMatiereVrex,
                                       &MaximumJourMatiereVrex,
                                       nullptr,
                                       &SupVrexMatieresSeuilJourDepasse,
                                       &SupVrexMatieresMHChampMalForme,
                                       &SupVrexMatieresMHNonCompatiblepasHoraire};
// Differs from the day's rule by its maximum alone, taken from the places of a week.
const TRegleDureeVrex kRegleMHHVrex{&SupVrexMatieresMHAvecEspaces,
                                       &MinimumMatiereVrex,
                                       &MaximumSemaineMatiereVrex,
                                       nullptr,
                                       &SupVrexMatieresSeuilJourDepasse,
                                       &SupVrexMatieresMHChampMalForme,
                                       &SupVrexMatieresMHNonCompatiblepasHoraire};

std::string LireLibelleMatiereVrex(const TypeMatiereMemoire& m) { return TexteCourtMatiere<30>(m.Libelle); }
std::string LireCodeMatiereVrex(const TypeMatiereMemoire& m) { return TexteCourtMatiere<16>(m.Code); }
std::string LireLibelleLongMatiereVrex(const TypeMatiereMemoire& m) { return TexteCourtMatiere<65>(m.NomComplet); }
std::string LireIdentifiantMatiereVrex(const TypeMatiereMemoire& m) { return TexteCourtMatiere<80>(m.Identifiant); }
std::string LireProprietaireMatiereVrex(const TypeMatiereMemoire& m) {
  return ConvertirReferenceUtilisateurEnTexte(m.Proprietaire);
}
bool EstMatiereExtraiteVrex(const TypeMatiereMemoire& m) { return m.Extrait != 0; }

std::string LireCoefficientMatiereVrex(const TypeMatiereMemoire& m) {
  // The general form of a real, 15 significant digits, with the settings'
  // decimal separator.
  char texte[40];
  // The stored value counts hundredths: 150 gives 1.5 and 200 gives 2, as this format drops
  // trailing zeros. Dividing by a real number is what keeps the fraction.
  std::snprintf(texte, sizeof texte, "%.15g", m.Coefficient / 100.0);
  std::string r(texte);
  for (char& c : r)
    if (c == '.') c = TCustomTime::SeparateurDecimal();
  return r;
}

std::string PlacesEnHeuresMatiereVrex(uint32_t places, const std::string& separateur) {
  const int32_t parHeure = NombrePlacesParHeure();
  // Places become seconds: with 4 places per hour, 6 places give 6 * 3600 / 4 = 5400 seconds, or
  // one hour thirty. The product is made in 64 bits because 32 could overflow, and a grid without
  // places per hour gives 0 instead of a division by zero.
  const uint64_t secondes = parHeure > 0 ? uint64_t{places} * 3600u / static_cast<uint32_t>(parHeure) : 0;
  return TCustomTime::SecondesEnChaine(TModeSecondes::HeuresMinutes,
                                       separateur.empty() ? TraduireDefaut("SupConstH") : separateur,
                                       static_cast<int64_t>(secondes), "0", "00", "");
}

// Champ is a pointer to a member, so one reader type can serve any maximum stored in places.
std::string TLireMaximumMatiereVrex::operator()(const TypeMatiereMemoire& m) const {
  return PlacesEnHeuresMatiereVrex(m.*Champ, Separateur);
}

// Turns the text of a coefficient into stored hundredths: with a comma as separator, "12,5" is
// rebuilt as "12.5", read as a real and returned as 1250. An empty text counts as 0. Spaces at the
// edges, a malformed number and a value out of range each have their own message.
uint32_t LireCoefficientDemandeVrex(std::string_view texte) {
  if (texte.empty()) texte = "0";
  if (AEspacesAuxBordsVrex(texte)) LeverEchecVrex(SupVrexMatieresCoefficientAvecEspaces);
  // A sign, digits around the settings' decimal separator, an exponent.
  const char separateur = TCustomTime::SeparateurDecimal();
  // A copy of the number with a point as separator, the only one std::from_chars accepts.
  std::string lu;
  // chiffres counts the digits on both sides of the separator, so "5," and ",5" pass while a lone
  // separator is refused.
  size_t i = 0, chiffres = 0;
  if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) lu += texte[i++];
  for (; i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i])); ++i, ++chiffres) lu += texte[i];
  if (i < texte.size() && texte[i] == separateur) {
    lu += '.';
    for (++i; i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i])); ++i, ++chiffres) lu += texte[i];
  }
  bool forme = chiffres > 0;
  if (forme && i < texte.size() && (texte[i] == 'e' || texte[i] == 'E')) {
    lu += 'e';
    ++i;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) lu += texte[i++];
    size_t exposant = 0;
    for (; i < texte.size() && std::isdigit(static_cast<unsigned char>(texte[i])); ++i, ++exposant) lu += texte[i];
    // An exponent mark needs at least one digit after it, so "1e" and "1e+" are malformed.
    forme = exposant > 0;
  }
  double valeur = 0;
  // The whole text must have been consumed; otherwise "12a" would be read as 12.
  if (forme && i == texte.size()) {
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped. Reading
    // lu[0] is valid because at least one digit was copied.
    const char* debut = lu.data() + (lu[0] == '+' ? 1 : 0);
    const auto [fin, erreur] = std::from_chars(debut, lu.data() + lu.size(), valeur);
    // A number too large for a double, such as 1e999, sets an error here and gets the malformed
    // message rather than the range one.
    forme = erreur == std::errc() && fin == lu.data() + lu.size();
  } else {
    forme = false;
  }
  if (!forme) LeverMessageVrex(TraduireDefaut("SupImportErreurChampMalForme") + " : XX,XX");
  // The range is tested before rounding: 100.004 is refused although it would round to 100.00.
  if (!(valeur >= 0 && valeur <= 100)) LeverMessageVrex(TraduireDefaut("EcrMatiereCoeffCompris0Et100"));
  // Halves to even, the default rounding mode.
  return static_cast<uint32_t>(std::nearbyint(valeur * 100));
}

namespace {
// Runs the conversion for its exceptions and drops the value; the property's own conversion reads
// the text again.
void ValiderCoefficientMatiere(std::string_view v) { LireCoefficientDemandeVrex(v); }
}  // namespace

const TProprieteVrex<TCleMatiereVrex, std::string> kLibelleMatiereVrex{
    &LireLibelleMatiereVrex, &ValiderLibelleMatiere, &TexteDemandeMatiere,
    &EgalesChainesMatiere,   &EnvoyerLibelleMatiere, SupVrexMatieresEchecModificationLibelle_D};
const TProprieteVrex<TCleMatiereVrex, std::string> kCodeMatiereVrex{
    &LireCodeMatiereVrex,  &ValiderCodeMatiere, &TexteDemandeMatiere,
    &EgalesChainesMatiere, &EnvoyerCodeMatiere, SupVrexMatieresEchecModificationCode_D};
const TProprieteVrex<TCleMatiereVrex, std::string> kLibelleLongMatiereVrex{
    &LireLibelleLongMatiereVrex, &ValiderLibelleLongMatiere, &TexteDemandeMatiere,
    &EgalesChainesMatiere,       &EnvoyerLibelleLongMatiere, SupVrexMatieresEchecModificationLibelleLong_D};
const TProprieteVrex<TCleMatiereVrex, std::string> kIdentifiantMatiereVrex{
    &LireIdentifiantMatiereVrex, &ValiderIdentifiantMatiere, &TexteDemandeMatiere,
    &EgalesChainesMatiere,       &EnvoyerIdentifiantMatiere, SupVrexMatieresEchecModificationIdentifiant_D};
// Reads and compares in places, the stored unit. The text in hours shown to a caller comes from
// TLireMaximumMatiereVrex.
const TProprieteVrex<TCleMatiereVrex, uint32_t> kMHJMatiereVrex{
    &StockeMHJMatiere,    &SansValidationMatiere, &LireMHJDemandeMatiere,
    &EgauxNombresMatiere, &EnvoyerMHJMatiere,     SupVrexMatieresEchecModificationMHJ_D};
const TProprieteVrex<TCleMatiereVrex, uint32_t> kMHHMatiereVrex{
    &StockeMHHMatiere,    &SansValidationMatiere, &LireMHHDemandeMatiere,
    &EgauxNombresMatiere, &EnvoyerMHHMatiere,     SupVrexMatieresEchecModificationMHH_D};
// Compared in hundredths, so "1,5" and "1,50" both give 150 and are the same value.
const TProprieteVrex<TCleMatiereVrex, uint32_t> kCoefficientMatiereVrex{
    &StockeCoefficientMatiere, &ValiderCoefficientMatiere, &LireCoefficientDemandeVrex,
    &EgauxNombresMatiere,      &EnvoyerCoefficientMatiere, SupVrexMatieresEchecModificationCoefficient_D};

// Appends the second subject of each pair that has this subject first. The saved position covers
// every way out, including the early returns.
void IncompatibilitesMatiereVrex(uint32_t matiere, std::vector<uint32_t>& autres) {
  TPositionRelationsMatieres position;
  void* t = TamponRelationsMatieres();
  if (!t) return;
  auto& r = *static_cast<TypeRelationMatieresMemoire*>(t);
  r.Matiere1 = matiere;
  // With 0 as second subject the search starts before the first pair of this subject. For pairs
  // (5, 8), (5, 11) and (6, 5), asking for 5 gives 8 and 11, and the loop stops at (6, 5).
  r.Matiere2 = 0;
  if (XiChercher(t, TNetRelationMatieres::kIndex12) == 0) return;
  // The reference r is the table's buffer, which each step refills, so this test looks at the pair
  // just reached. Without it the loop would go on into the pairs of the next subject.
  while (XiStatut != 0 && XiArticleCourant(t) != 0 && r.Matiere1 == matiere) {
    autres.push_back(r.Matiere2);
    if (!XiSuivant(t, TNetRelationMatieres::kIndex12)) break;
  }
}

bool SupprimerMatieresVrex(const std::vector<uint32_t>& cles, std::vector<uint32_t>& restes) {
  // Not freed at a count of 0: owned here.
  std::unique_ptr<TArrayOfNumero> enErreur(TArrayOfNumero::CreateAvecOptions(true, false));
  const bool ok = SupprimerTableauMatiereParService(cles, enErreur.get());
  // The keys in error are handed over whatever the call answered, so a partial failure can be
  // reported key by key.
  enErreur->GetTableau(restes);
  return ok;
}

// ------------------------------------------------- the operations of their own

TTqVrexCleMatiere TVrexMatieres::CreerMatiere(const std::string& ALibelle, const std::string& ACode) {
  // Both texts are checked before anything is sent, the label first, so its message wins when both
  // are wrong.
  ValiderLibelleMatiere(ALibelle);
  ValiderCodeMatiere(ACode);
  // The service takes the code before the label, while the port and the message take the label
  // first. All are strings, so a swap would go unnoticed by the compiler.
  return static_cast<TTqVrexCleMatiere>(CreerVrex<TCleMatiereVrex>(
      [&] { return CreerMatiereParService(ACode, ALibelle); },
      [&] { LeverEchecServiceVrex(SupVrexMatieresCreationImpossible_SS, ALibelle, ACode); }));
}

TTqVrexCleMatiere TVrexMatieres::CreerMatiereAvecIdentifiant(const std::string& ALibelle, const std::string& ACode,
                                                             const std::string& AIdentifiant) {
  // The identifier is checked before the creation, so that a malformed one does not leave a
  // subject created without it.
  ValiderIdentifiantMatiere(AIdentifiant);
  ValiderLibelleMatiere(ALibelle);
  ValiderCodeMatiere(ACode);
  // Two calls in a row: the creation, then the identifier on the subject just created. An empty
  // identifier counts as set without a call, and each step has its own failure message.
  return static_cast<TTqVrexCleMatiere>(CreerAvecIdentifiantVrex<TCleMatiereVrex>(
      [&] { return CreerMatiereParService(ACode, ALibelle); },
      [&] { LeverEchecServiceVrex(SupVrexMatieresCreationImpossible_SS, ALibelle, ACode); },
      [&] { return AIdentifiant.empty() || EnvoyerIdentifiantMatiere(AIdentifiant); },
      [&] { LeverEchecServiceVrex(SupVrexMatieresCreationIdentifiantImpossible_SS, AIdentifiant, ALibelle, ACode); }));
}

TTqVrexCleMatiere TVrexMatieres::AccederMatiereParLibelleEtCode(const std::string& ALibelle, const std::string& ACode) {
  ValiderLibelleMatiere(ALibelle);
  ValiderCodeMatiere(ACode);
  // The action fills the two key fields of the record in stored form, and the label and code index
  // is then searched for exactly that pair.
  return static_cast<TTqVrexCleMatiere>(AccederVrex<TCleMatiereVrex>(
      TNetMatiere::kIndexLibelleCode,
      [&](TypeMatiereMemoire& m) {
        SetTexteCourtMatiere<30>(m.Libelle, ALibelle);
        SetTexteCourtMatiere<16>(m.Code, ACode);
      },
      [&] { LeverEchecVrex(SupVrexMatieresIntrouvable_SS, ALibelle, ACode); }));
}

TTqVrexCleMatiere TVrexMatieres::AccederMatiereParIdentifiant(const std::string& AIdentifiant) {
  ValiderIdentifiantMatiere(AIdentifiant);
  constexpr int kIndexIdentifiant = 9;
  void* t = TCleMatiereVrex::Tampon();
  TypeMatiereMemoire& m = CourantVrex<TCleMatiereVrex>();
  // The key is written into the table's own record, which the search reads and then replaces with
  // the subject found.
  SetTexteCourtMatiere<80>(m.Identifiant, AIdentifiant);
  uint32_t article = ChercherExactVrex(t, kIndexIdentifiant);
  // The empty subject, which every other operation refuses, is never the
  // answer: the next subject of the same identifier is.
  while (article != 0 && article == NumeroMatiereVide()) {
    // Moving on refills m, so the identifier is compared again to stay among its equals. If
    // articles 1, the empty subject, and 7 share an identifier, the search gives 1 and this step
    // gives 7; a different identifier gives 0 and ends the loop.
    article = XiSuivant(t, kIndexIdentifiant) && TextesEgaux(LireIdentifiantMatiereVrex(m), AIdentifiant)
                  ? XiArticleCourant(t)
                  : 0;
  }
  if (article == 0) LeverEchecVrex(SupVrexMatieresIdentifiantIntrouvable_SS, AIdentifiant);
  return static_cast<TTqVrexCleMatiere>(article);
}

void TVrexMatieres::ModifierProprietaireMatiere(TTqVrexCleMatiere AMatiere, const std::string& AProprietaire) {
  const uint32_t cle = static_cast<uint32_t>(AMatiere);
  VerifierCleMatiere(cle);
  // The right is checked before the name is looked up, so a user without it gets the same refusal
  // whether or not the new owner exists.
  if (!BaseUtilisateurs().EstUtilisateurCourantAutoriseSurServeur())
    LeverEchecServiceVrex(SupVrexMatieresEchecModificationProprietaireNonAdmin);
  TypeReferenceUtilisateur proprietaire;
  AffecterReferenceUtilisateurParNom(proprietaire, AProprietaire);
  // Number 0 means the name matched no user.
  if (GetNumeroReferenceUtilisateur(proprietaire) == 0)
    LeverEchecVrex(SupVrexMatieresProprietaireNonTrouve_S, ConvertirReferenceUtilisateurEnTexte(proprietaire));
  // The user lookups read other tables only; the subject is made current
  // again all the same before its stored owner is read.
  VerifierCleMatiere(cle);
  // The same owner again is a success, and nothing is sent.
  if (SontEgalesReferencesUtilisateur(proprietaire, CourantVrex<TCleMatiereVrex>().Proprietaire)) return;
  if (!ModifierProprioMatiereCouranteParService(proprietaire))
    LeverEchecServiceVrex(SupVrexMatieresEchecModificationProprietaire_D, cle);
}

void TVrexMatieres::AjouterIncompatibiliteMatiere(TTqVrexCleMatiere AMatiere1, TTqVrexCleMatiere AMatiere2) {
  const uint32_t m1 = static_cast<uint32_t>(AMatiere1), m2 = static_cast<uint32_t>(AMatiere2);
  VerifierCleMatiere(m1);
  VerifierCleMatiere(m2);
  // The outcome is kept in a flag and the failure raised after the try block, since the catch-all
  // would swallow a message raised inside it.
  bool ajoutee = false;
  try {
    Ref<IServiceIncompatibiliteMatieres> service = ServiceIncompatibilitesVrex();
    uint32_t cree = 0;
    // Success needs more than a good answer from the service: the new relation must also be
    // readable in the local table under the number returned.
    if (service && ResultatSucces(service->Creer(m1, m2, cree))) ajoutee = XiLire(TamponRelationsMatieres(), cree);
  } catch (...) {
    ajoutee = false;
  }
  if (!ajoutee)
    LeverEchecServiceVrex(SupVrexMatieresEchecAjoutImcompatibilite_DD, m1,
                          m2);
}

void TVrexMatieres::EnleverIncompatibiliteMatiere(TTqVrexCleMatiere AMatiere1, TTqVrexCleMatiere AMatiere2) {
  const uint32_t m1 = static_cast<uint32_t>(AMatiere1), m2 = static_cast<uint32_t>(AMatiere2);
  VerifierCleMatiere(m1);
  VerifierCleMatiere(m2);
  const auto echec = [&] {
    LeverEchecServiceVrex(SupVrexMatieresEchecSuppressionImcompatibilite_DD, m1,
                          m2);
  };
  // Taken before the first pair search and released on each way out, including when echec raises.
  TPositionRelationsMatieres position;
  // Only the order given by the caller is looked for. If (m1, m2) is absent the operation fails
  // without a call, even when (m2, m1) exists.
  if (!ChercherPaireMatieres(m1, m2)) echec();
  // One call removes both pairs; a pair (2, 1) that the replica still holds
  // afterwards gets a call of its own. The failure is only for a pair left.
  const auto rendreCompatibles = [](uint32_t a, uint32_t b) {
    // An exception from the service is dropped here because the final search of both pairs decides
    // the outcome.
    try {
      if (Ref<IServiceIncompatibiliteMatieres> service = ServiceIncompatibilitesVrex()) service->RendreCompatible(a, b);
    } catch (...) {
    }
  };
  rendreCompatibles(m1, m2);
  if (ChercherPaireMatieres(m2, m1)) rendreCompatibles(m2, m1);
  if (ChercherPaireMatieres(m1, m2) || ChercherPaireMatieres(m2, m1)) echec();
}

}  // namespace tq
