/*
 * Converts print settings between typed objects and a property tree, and that tree to and from a
 * TLV stream. Lire chooses one of three layouts from the stored version, then hands the common
 * sub-tree down from the common options to the e-mail options to the recipients; Ecrire follows
 * the same chain but produces only the newest layout. Reading merges into the current state, as
 * absent keys keep their values and recipients are added, so defaults for missing keys require a
 * new object or a prior Reinitialiser. DefinitionImpressionDe supplies the object belonging to a
 * base.
 */
#include "model/settings/definition_impression_client.h"

#include <exception>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/proprietes/sauvegardeur_tlv.h"
#include "base/text/collation.h"
#include "model/base/sup_net_base.h"
#include "model/settings/reglages_globaux.h"
#include "platform/dossiers/programme.h"

namespace tq {

namespace {

// Readers of one value: an absent path leaves the variable as it is; a
// value of another kind raises (the whole read then fails).
void LireBooleen(const TProprietes& a, std::string_view chemin, bool& v) {
  TypeValeurProp p;
  if (a.Chercher(chemin, p)) v = ValeurPropVersBooleen(p);
}
void LireInteger(const TProprietes& a, std::string_view chemin, int32_t& v) {
  TypeValeurProp p;
  if (a.Chercher(chemin, p)) v = ValeurPropVersInteger(p);
}
void LireCardinal(const TProprietes& a, std::string_view chemin, uint32_t& v) {
  TypeValeurProp p;
  if (a.Chercher(chemin, p)) v = ValeurPropVersCardinal(p);
}
void LireChaine(const TProprietes& a, std::string_view chemin, std::string& v) {
  TypeValeurProp p;
  if (a.Chercher(chemin, p)) v = ValeurPropVersChaine(p);
}

// The sub-tree at chemin, made when missing (or when chemin holds a value).
TProprietes& SousArbre(TProprietes& a, std::string_view chemin) {
  // The sub-tree is looked up again after Remplacer because its unique_ptr has been given away by
  // then. The reference points inside a, so it must not outlive a or the replacement of that
  // sub-tree.
  if (TProprietes* sous = a.GetSousProprietes(chemin)) return *sous;
  a.Remplacer(chemin, ProprietesVersValeurProp(std::make_unique<TProprietes>()));
  return *a.GetSousProprietes(chemin);
}

constexpr const char* kCleDestinataires = "EmailsDestinataires";
// Indexed by TypeListe, so the order here must follow the enum: ML_FicheCours is 2 and gives
// "FicheCours". A change of order would attach stored texts to another list.
constexpr const char* kClesListes[TOptionsEmailCommun::kNombreListesMail] = {
    "ListeEtudiant", "ListeEnseignant", "FicheCours", "ListeSalle", "ListeIntervenant"};
constexpr const char* kCleChoix = "ImpCoursDeRessource.ChoixRessourceCours";

// CleChoix(3) gives "ImpCoursDeRessource.ChoixRessourceCours.3". Lire and Ecrire both build their
// paths here, which keeps them in step.
std::string CleChoix(int n) {
  std::string cle = kCleChoix;
  cle += '.';
  cle += std::to_string(n);
  return cle;
}

}  // namespace

// No separator is inserted, so "PDF" becomes a sub-folder only if DossierProgramme() ends with
// one.
std::string GetRepertoirePDFParDefaut() { return DossierProgramme() + "PDF"; }

// ---------------------------------------------------------------- recipients

void TTableEmailDestinataires::Vider() {
  // Both containers go together: an address left in emails_ would make Ajouter refuse a recipient
  // who is no longer listed.
  destinataires_.clear();
  emails_.clear();
}

// Answers false for an empty address even when recipients without one exist, since Ajouter does
// not put empty addresses in emails_.
bool TTableEmailDestinataires::Contient(std::string_view email) const {
  return emails_.count(std::string(email)) != 0;
}

bool TTableEmailDestinataires::Ajouter(std::string_view nom, std::string_view email) {
  // emplace tests and records the address in one step, and an empty address skips it. Adding (A,
  // e1), (B, e1), (C, empty), (D, empty) therefore keeps A, C and D.
  if (!email.empty() && !emails_.emplace(email).second) return false;
  destinataires_.push_back({std::string(nom), std::string(email)});
  return true;
}

const std::string& TTableEmailDestinataires::GetNom(int i) const {
  // Developer text, not translated.
  if (i < 0 || i >= Nombre()) throw ERangeError("recipient index out of range");
  return destinataires_[static_cast<size_t>(i)].Nom;
}

const std::string& TTableEmailDestinataires::GetEmail(int i) const {
  // Developer text, not translated.
  if (i < 0 || i >= Nombre()) throw ERangeError("recipient index out of range");
  return destinataires_[static_cast<size_t>(i)].Email;
}

void TTableEmailDestinataires::Lire(const TProprietes& arbre) {
  const TProprietes* liste = arbre.GetSousProprietes(kCleDestinataires);
  if (!liste) return;
  // Entries are taken by position and their key names are ignored, so gaps in the "No<i>"
  // numbering do no harm.
  for (int i = 0; i < liste->GetNombre(); ++i) {
    std::string cle;
    TypeValeurProp valeur;
    liste->GetCouple(i, cle, valeur);
    // An entry that is a plain value instead of a sub-tree is skipped, without failing the read.
    if (valeur.Genre != tvProprietes || !valeur.Proprietes) continue;
    // Declared inside the loop so that a missing "Nom" or "Email" gives an empty text, not the
    // previous recipient's.
    std::string nom, email;
    LireChaine(*valeur.Proprietes, "Nom", nom);
    LireChaine(*valeur.Proprietes, "Email", email);
    Ajouter(nom, email);
  }
}

void TTableEmailDestinataires::Ecrire(TProprietes& arbre) const {
  TProprietes& liste = SousArbre(arbre, kCleDestinataires);
  // Without this, a shorter list would leave old entries behind: going from three recipients to
  // two, "No2" would survive and be read back.
  liste.Vider();
  for (size_t i = 0; i < destinataires_.size(); ++i) {
    const std::string cle = "No" + std::to_string(i);
    liste.Remplacer(cle + ".Nom", ChaineVersValeurProp(destinataires_[i].Nom));
    liste.Remplacer(cle + ".Email", ChaineVersValeurProp(destinataires_[i].Email));
  }
}

// ---------------------------------------------------------------- e-mail options

void TOptionsEmailCommun::Lire(const TProprietes& arbre) {
  destinataires_.Lire(arbre);
  const std::string racine = "ContenuMailCommun.";
  for (int l = 0; l < kNombreListesMail; ++l) {
    // For l = 2 the subject's path is "ContenuMailCommun.FicheCours.Objet".
    const std::string cle = racine + kClesListes[l];
    LireChaine(arbre, cle + ".Objet", ObjetListe[l]);
    LireChaine(arbre, cle + ".Contenu", ContenuListe[l]);
  }
  LireChaine(arbre, racine + "ObjetCoursSansInfos", ObjetCoursSansInfos);
  LireChaine(arbre, racine + "ContenuCoursSansInfos", ContenuCoursSansInfos);
  LireCardinal(arbre, racine + "IdentCoursSansInfos", IdentCoursSansInfos);
}

void TOptionsEmailCommun::Ecrire(TProprietes& arbre) const {
  destinataires_.Ecrire(arbre);
  // No trailing dot here, unlike in Lire, because the bare name is also needed to create the
  // sub-tree itself.
  const std::string racine = "ContenuMailCommun";
  SousArbre(arbre, racine);
  for (int l = 0; l < kNombreListesMail; ++l) {
    const std::string cle = racine + "." + kClesListes[l];
    // The sub-tree is made before its two texts are put in it; the returned reference is not
    // needed, as the texts are set by full path from arbre.
    SousArbre(arbre, cle);
    arbre.Remplacer(cle + ".Objet", ChaineVersValeurProp(ObjetListe[l]));
    arbre.Remplacer(cle + ".Contenu", ChaineVersValeurProp(ContenuListe[l]));
  }
  arbre.Remplacer(racine + ".ObjetCoursSansInfos", ChaineVersValeurProp(ObjetCoursSansInfos));
  arbre.Remplacer(racine + ".ContenuCoursSansInfos", ChaineVersValeurProp(ContenuCoursSansInfos));
  arbre.Remplacer(racine + ".IdentCoursSansInfos", CardinalVersValeurProp(IdentCoursSansInfos));
}

// ---------------------------------------------------------------- common options

TOptionsImpressionCommun::TOptionsImpressionCommun() : Repertoire(GetRepertoirePDFParDefaut()) {
  // The array has no initializer in the class, so this gives it its first values. A choice absent
  // from the stream thus stays true.
  choixRessourceCours_.fill(true);
}

bool TOptionsImpressionCommun::GetChoixRessourceCours(int n) const {
  // The range test comes first, so short-circuit evaluation keeps a bad n from indexing the array.
  return n >= 0 && n < kNombreChoixRessourceCours && choixRessourceCours_[static_cast<size_t>(n)];
}

void TOptionsImpressionCommun::SetChoixRessourceCours(int n, bool valeur) {
  if (n >= 0 && n < kNombreChoixRessourceCours) choixRessourceCours_[static_cast<size_t>(n)] = valeur;
}

void TOptionsImpressionCommun::Lire(const TProprietes& arbre) {
  if (const TProprietes* email = arbre.GetSousProprietes("OptionsEmail")) optionsEmail_.Lire(*email);
  LireBooleen(arbre, "RemonterExceptions", RemonterExceptions);
  LireBooleen(arbre, "ParametresPlanningPerdus", ParametresPlanningPerdus);
  // std::array<bool> holds real bool objects, which lets an element bind to the bool& parameter; a
  // std::vector<bool> would not.
  for (int n = 0; n < kNombreChoixRessourceCours; ++n)
    LireBooleen(arbre, CleChoix(n), choixRessourceCours_[static_cast<size_t>(n)]);
  LireBooleen(arbre, "AlerteImpression.Declencher", AlerteDeclencher);
  LireInteger(arbre, "AlerteImpression.Limite", AlerteLimite);
  LireChaine(arbre, "Repertoire", Repertoire);
  LireBooleen(arbre, "PublipostageAvecEtiquettes", PublipostageAvecEtiquettes);
}

// Options are written even when they hold their default, so a later change of a default does not
// alter settings already saved. Paths must match those in Lire.
void TOptionsImpressionCommun::Ecrire(TProprietes& arbre) const {
  optionsEmail_.Ecrire(SousArbre(arbre, "OptionsEmail"));
  arbre.Remplacer("RemonterExceptions", BooleenVersValeurProp(RemonterExceptions));
  arbre.Remplacer("ParametresPlanningPerdus", BooleenVersValeurProp(ParametresPlanningPerdus));
  SousArbre(arbre, "ImpCoursDeRessource");
  SousArbre(arbre, kCleChoix);
  for (int n = 0; n < kNombreChoixRessourceCours; ++n)
    arbre.Remplacer(CleChoix(n), BooleenVersValeurProp(choixRessourceCours_[static_cast<size_t>(n)]));
  SousArbre(arbre, "AlerteImpression");
  arbre.Remplacer("AlerteImpression.Declencher", BooleenVersValeurProp(AlerteDeclencher));
  arbre.Remplacer("AlerteImpression.Limite", IntegerVersValeurProp(AlerteLimite));
  arbre.Remplacer("Repertoire", ChaineVersValeurProp(Repertoire));
  arbre.Remplacer("PublipostageAvecEtiquettes", BooleenVersValeurProp(PublipostageAvecEtiquettes));
}

// ---------------------------------------------------------------- print definitions

namespace {

// The form that received a target's tree in the layout of 4.0.99 to 4.0.x,
// by print kind, genre and target; none for a combination without a form.
const char* FormulaireAncien(int genreImpression, int genre, int cible) {
  struct Ligne {
    int Impression, Genre;
    const char* Cibles[2];
  };
  static constexpr Ligne kLignes[] = {
      {0, 0, {"PROFESSEURS.GRILLEKRW", "PROFESSEURS.GRILLEKRW.PUBLIHTML"}},
      {0, 1, {"GROUPES.GRILLEKRW", "GROUPES.GRILLEKRW"}},
      {0, 2, {"CLASSES.GRILLEKRW", "CLASSES.GRILLEKRW.PUBLIHTML"}},
      {0, 5, {"SALLES.GRILLEKRW", "SALLES.GRILLEKRW.PUBLIHTML"}},
      {0, 6, {"ETUDIANTS.GRILLEKRW", "ETUDIANTS.GRILLEKRW"}},
      {2, 5, {"SALLES.OCCUPATION", nullptr}},
      {3, 0, {"PROFESSEURS.PLANNINGHEBDO", "PROFESSEURS.PLANNINGHEBDO"}},
      {3, 2, {"CLASSES.PLANNINGHEBDO", "CLASSES.PLANNINGHEBDO"}},
      {3, 5, {"SALLES.PLANNINGHEBDO", "SALLES.PLANNINGHEBDO"}},
  };
  // Must precede the search, because cible indexes the two-element Cibles array.
  if (cible < 0 || cible > 1) return nullptr;
  for (const Ligne& l : kLignes)
    if (l.Impression == genreImpression && l.Genre == genre) return l.Cibles[cible];
  // Reached for example by print kind 1, which has no row. Print kind 2 with genre 5 does have
  // one, yet still gives null for target 1.
  return nullptr;
}

}  // namespace

std::string NomCiblePropriete(int genre, int cible) {
  const char* nom;
  switch (genre) {
    case 0: nom = "GenreProfesseur"; break;
    case 1: nom = "GenreGroupe"; break;
    case 2: nom = "GenreClasse"; break;
    case 5: nom = "GenreSalle"; break;
    case 6: nom = "GenreEleve"; break;
    // Returning here guarantees that nom is set below. As an example of a full key, genre 2 with
    // cible 1 gives "GenreClasse_CiblePublier".
    default: return {};
  }
  std::string r = std::string(nom) + "_";
  if (cible == 0) r += "CibleImprimer";
  else if (cible == 1) r += "CiblePublier";
  return r;
}

TDefinitionImpressionClientSW::TDefinitionImpressionClientSW()
    : optionsCommunes_(std::make_unique<TOptionsImpressionCommun>()) {}

TDefinitionImpressionClientSW::~TDefinitionImpressionClientSW() = default;

void TDefinitionImpressionClientSW::Reinitialiser() {
  for (TProprietesFormulaire& p : ProprietesFormulaires) p.Arbre.reset();
  // The old object is destroyed, so a reference obtained earlier from OptionsCommunes() must not
  // be used after this call.
  optionsCommunes_ = std::make_unique<TOptionsImpressionCommun>();
}

// The result points into the vector: adding to ProprietesFormulaires may invalidate it. When keys
// differ only by case, the first one wins.
TDefinitionImpressionClientSW::TProprietesFormulaire* TDefinitionImpressionClientSW::ChercherProprietes(
    std::string_view cle) {
  for (TProprietesFormulaire& p : ProprietesFormulaires)
    if (TextesEgaux(p.Cle, cle)) return &p;
  return nullptr;
}

bool TDefinitionImpressionClientSW::LireArbreAncien(TStream& flux, int genreImpression) {
  TProprietes arbre;
  // The whole tree is consumed before its contents are examined, so an early return below still
  // leaves the stream at the next tree.
  TSauvegardeurTLV::LireTLV(arbre, flux);
  for (int genre = 0; genre <= 6; ++genre)
    for (int cible = 0; cible <= 1; ++cible) {
      const char* nomFormulaire = FormulaireAncien(genreImpression, genre, cible);
      const std::string cle = NomCiblePropriete(genre, cible);
      if (!nomFormulaire || cle.empty()) continue;
      std::unique_ptr<TProprietes> sous = arbre.ExtraireSousProprietes(cle);
      if (!sous) continue;
      // The loop has no break, so among forms of equal name the last one that has a Definition is
      // used.
      const TFormulaire* formulaire = nullptr;
      for (const TFormulaire& f : Formulaires)
        if (f.Definition && TextesEgaux(f.Nom, nomFormulaire)) formulaire = &f;
      // A stored tree whose form is not registered makes the result false and leaves the remaining
      // targets of this tree unprocessed.
      if (!formulaire) return false;
      TProprietesFormulaire* p = ChercherProprietes(formulaire->Definition->Cle);
      if (!p) {
        ProprietesFormulaires.push_back({formulaire->Definition->Cle, nullptr});
        // Taken from back() after the insertion, since push_back may have moved the elements.
        p = &ProprietesFormulaires.back();
      }
      // Replaces a tree already held under this key. Where both targets share a form, as for genre
      // 1 of print kind 0, the target 1 tree is handled second and wins.
      p->Arbre = std::move(sous);
    }
  return true;
}

bool TDefinitionImpressionClientSW::Lire(TStream& flux, const TypeVersion& version) {
  try {
    // Streams older than 4.0.99 are not read from at all: only these two flags are set.
    if (VersionInferieureAuxNumeros(version, 4, 0, 99, 0, 3)) {
      optionsCommunes_->RemonterExceptions = true;
      optionsCommunes_->ParametresPlanningPerdus = true;
      return true;
    }
    if (VersionInferieureAuxNumeros(version, 5, 0, 0, 0, 3)) {
      optionsCommunes_->ParametresPlanningPerdus = true;
      // lu collects the results of four consecutive trees. The call stands to the left of && so
      // that it runs even after a failure; the other way round, short-circuiting would leave trees
      // unread in the stream.
      bool lu = true;
      for (int genreImpression = 0; genreImpression < 4; ++genreImpression)
        lu = LireArbreAncien(flux, genreImpression) && lu;
      return lu;
    }
    TProprietes arbre;
    TSauvegardeurTLV::LireTLV(arbre, flux);
    TProprietes* impression = arbre.GetSousProprietes("PropsImpression");
    if (impression)
      if (const TProprietes* communes = impression->GetSousProprietes("PropsImpressionCommunes"))
        optionsCommunes_->Lire(*communes);
    for (TProprietesFormulaire& p : ProprietesFormulaires) {
      // Cleared first, so a form missing from the stream ends with no tree instead of keeping its
      // former one. The new tree is moved out of the local arbre, which is about to disappear.
      p.Arbre.reset();
      if (impression && !p.Cle.empty()) p.Arbre = impression->ExtraireSousProprietes(p.Cle);
    }
    return true;
  } catch (const std::exception&) {
    // Settings assigned before the exception keep their new values; nothing is rolled back.
    return false;
  }
}

bool TDefinitionImpressionClientSW::Ecrire(TStream& flux) const {
  try {
    TProprietes arbre;
    TProprietes& impression = SousArbre(arbre, "PropsImpression");
    optionsCommunes_->Ecrire(SousArbre(impression, "PropsImpressionCommunes"));
    // Trees are duplicated because the value takes ownership while this object must keep its own.
    // Forms with an empty key or no tree are left out.
    for (const TProprietesFormulaire& p : ProprietesFormulaires)
      if (!p.Cle.empty() && p.Arbre) impression.Ajouter(p.Cle, ProprietesVersValeurProp(p.Arbre->Dupliquer()));
    // The stream is touched only once the tree is complete, so an exception while building it
    // writes nothing.
    TSauvegardeurTLV::EcrireTLV(&arbre, flux);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---------------------------------------------------------------- per base

TDefinitionImpressionClientSW& DefinitionImpressionDe(TSupNetBase* base) {
  if (!base) {
    // Shared by callers without a base, made on the first such call and not destroyed, so the
    // reference stays valid until the process ends.
    static auto* sansBase = new TDefinitionImpressionClientSW;
    return *sansBase;
  }
  // A reference to the context's own slot, so that the reset below stores the new object there and
  // later calls find it.
  auto& definition = base->Contexte().DefinitionImpression();
  if (!definition) definition.reset(new TDefinitionImpressionClientSW);
  return *definition;
}

// Defined here because delete needs the complete class, not just a forward declaration.
void TLiberationParametresFlux::operator()(TDefinitionImpressionClientSW* definition) const { delete definition; }

TDefinitionImpressionClientSW& GetDefinitionImpression() { return DefinitionImpressionDe(GetBaseCourante()); }

}  // namespace tq
