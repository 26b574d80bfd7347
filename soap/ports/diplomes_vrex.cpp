/*
 * Answers the SOAP operations on classes, under two port types that work on the same class
 * numbers. A port method casts its keys to plain numbers and calls a free function, which checks
 * texts and keys, consults the tables, hands creations and changes to the client service routines,
 * and raises a message when a service refuses. The shared state is the current record of the class
 * table: a key check sets it, and the comparisons and many service calls that follow use it
 * without naming a class. The key check must therefore come just before them.
 */
#include "soap/ports/diplomes_vrex.h"

#include "base/text/collation.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/matiere.h"
#include "model/entities/partition.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/relations_ressources.h"
#include "model/settings/parametres_utilisateur.h"
#include "services/client/routine_client.h"
#include "services/client/routines_ressources.h"
#include "services/interfaces/service_partition.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/ports/matieres_vrex.h"
#include "soap/ports/modules_cursus_vrex.h"
#include "soap/ports/routines_ressources_vrex.h"

namespace tq {

// Answers whether the key is valid as a bool; VerifierCleDiplome is the form for operations that
// must stop on a wrong key.
bool EstCleDiplomeValide(uint32_t diplome) { return EstCleValideVrex<TCleDiplomeVrex>(diplome); }
void InitialiserDiplomesInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TCleDiplomeVrex::Invalides, chaine);
}
// Besides refusing a wrong key, this leaves the class as the current record. ClasseCourante and
// the service routines on the current resource take no key, so they depend on this call having
// come first.
void VerifierCleDiplome(uint32_t diplome) { VerifierCleVrex<TCleDiplomeVrex>(diplome); }

namespace {

// The slots are the message for an empty text, the message for blanks at the ends, the longest
// length and the message beyond it. A null message lets that case pass. The 30 here, and the 16
// and 80 below, equal the sizes of the short strings in which the values are sent, so a limit and
// its string must change together.
const TRegleTexteVrex kRegleNomDiplome{&SupVrexDiplomesNomVide, &SupVrexDiplomesNomAvecEspaces, 30,
                                       &SupVrexDiplomesNomTropLong_D};
// The first slot is null, so a class may have an empty code, whereas an empty name is refused.
const TRegleTexteVrex kRegleCodeDiplome{nullptr, &SupVrexDiplomesCodeAvecEspaces, 16, &SupVrexDiplomesACodeTropLong_D};
// An empty identifier passes as well, so a caller can clear it by sending an empty text.
const TRegleTexteVrex kRegleIdentifiantDiplome{nullptr, &SupVrexDiplomesIdentifiantAvecEspaces, 80,
                                               &SupVrexDiplomesAIdentifiantTropLong_D};
// An empty label and blanks at its ends pass.
const TRegleTexteVrex kRegleLibelleLongDiplome{nullptr, nullptr, 73, &SupVrexDiplomesLibelleLongTropLong_D};
// The limit itself is allowed: 999 is accepted and 1000 is refused.
constexpr uint32_t kEffectifMaximumDiplome = 999;
// These two keys begin "SupSvc": no SupVrex declaration names them.
constexpr TCleMessageVrex<'D'> kEchecMHJDiplome{"SupSvcDiplomesEchecModificationMHJ_D"};
constexpr TCleMessageVrex<'D'> kEchecMHHDiplome{"SupSvcDiplomesEchecModificationMHH_D"};

// The four checks return nothing: a text that breaks its rule raises that rule's message, so the
// code after a call can count on a text that fits.
void ValiderNomDiplome(std::string_view v) { VerifierTexteVrex(kRegleNomDiplome, v); }
void ValiderCodeDiplome(std::string_view v) { VerifierTexteVrex(kRegleCodeDiplome, v); }
void ValiderIdentifiantDiplome(std::string_view v) { VerifierTexteVrex(kRegleIdentifiantDiplome, v); }
void ValiderLibelleLongDiplome(std::string_view v) { VerifierTexteVrex(kRegleLibelleLongDiplome, v); }

bool EgauxCodesDiplome(const std::string& a, const std::string& b) { return TextesEgaux(a, b); }

// Acts on the current resource and receives no key, so the class to rename must be current at the
// call. The same holds for the code and the identifier below.
bool EnvoyerNomDiplome(const std::string& v) {
  return ModifierNomRessourceCouranteParService(TChaineCourte<30>::DepuisTexte(v));
}
bool EnvoyerCodeDiplome(const std::string& v) {
  return ModifierCodeRessourceCouranteParService(TChaineCourte<16>::DepuisTexte(v));
}
bool EnvoyerIdentifiantDiplome(const std::string& v) {
  return ModifierIdentifiantRessourceCouranteParService(TChaineCourte<80>::DepuisTexte(v));
}
// Unlike the three senders above, this one names the class by number, taken from the buffer's
// current article, and passes the label without a short string in between. The class must still be
// current, since that is where the number comes from.
bool EnvoyerLibelleLongDiplome(const std::string& v) {
  return AjouterLibelleClasseParService(XiArticleCourant(TCleDiplomeVrex::Tampon()), v);
}

// This is a reference to the current record, not a copy for one class. Read it after
// VerifierCleDiplome and before anything else can move the buffer to another record.
TypeRessourceMemoire& ClasseCourante() { return CourantVrex<TCleDiplomeVrex>(); }

// The service takes the code before the name, while the failure message takes the name before the
// code. Both are strings, so the compiler would not notice a swap.
uint32_t CreerClasseDiplome(const std::string& nom, const std::string& code) {
  const auto effectif = GetParametresUtilisateur().GetEffectifClasseParDefaut();
  // A negative default headcount would become a huge number once unsigned, so it is replaced by 0:
  // -1 gives 0, and 35 stays 35.
  const uint32_t cree = CreerClasseParService(code, nom, effectif > 0 ? static_cast<uint32_t>(effectif) : 0);
  // The number 0 means that no class was created. Raising here lets the callers use the returned
  // number without testing it.
  if (cree == 0) LeverEchecServiceVrex(SupVrexDiplomesCreationImpossible_SS, nom, code);
  return cree;
}

}  // namespace

// The record argument is ignored: the label is that of the current class. A caller that passes a
// copy of another record would still get the current one's label. The calendar reader below works
// the same way.
std::string LireLibelleLongDiplomeVrex(const TypeRessourceMemoire&) { return GetLibelleClasseCourant(); }
uint32_t LireEffectifSaisiDiplomeVrex(const TypeRessourceMemoire& r) { return r.EffectifSaisi; }
uint32_t LireCursusDiplomeVrex(const TypeRessourceMemoire& r) { return r.Eleves.Cursus; }
// The number of students answered is the calculated headcount, not the entered one that
// ModifierEffectifSaisiDiplomeVrex changes. Changing the entered value therefore does not write to
// this field.
uint32_t LireNombreEtudiantsDiplomeVrex(const TypeRessourceMemoire& r) { return r.EffectifCalcule; }
std::string LireCalendrierDiplomeVrex(const TypeRessourceMemoire&) { return TexteCalendrierRessourceCourante(); }
// The automatic and manual readers are the two opposite readings of one stored flag, so exactly
// one of them is true for a given record. Any value other than 0 counts as automatic.
bool LireLiensAutomatiquesDiplomeVrex(const TypeRessourceMemoire& r) { return r.Eleves.LiensSelonEleves != 0; }
bool LireLiensManuelsDiplomeVrex(const TypeRessourceMemoire& r) { return r.Eleves.LiensSelonEleves == 0; }

// A relation without a replacing subject stands for the subject itself.
uint32_t MatierePersonnaliseeDiplomeVrex(uint32_t ressource, uint32_t matiere) {
  // The lookup gives 0 when nothing replaces the subject. For subject 12, a result of 40 answers
  // 40 and a result of 0 answers 12, so callers detect a replacement by comparing the answer with
  // the subject, not with 0.
  const uint32_t perso = GetArticleProtectionCours(ressource, matiere, true);
  return perso != 0 ? perso : matiere;
}

// A reader that carries a parameter: the subject is stored in the object, and the class number
// comes from the buffer's current article, not from the record argument. The class wanted must
// therefore be current when it is called.
uint32_t TLirePersonnalisationDiplomeVrex::operator()(const TypeRessourceMemoire&) const {
  return MatierePersonnaliseeDiplomeVrex(XiArticleCourant(TCleDiplomeVrex::Tampon()), Matiere);
}

// Each property lists, in order, the reader of the stored value, the check of the demanded one,
// the reader of the demand, the comparison, the sender and the failure message.
const TProprieteVrex<TCleDiplomeVrex, std::string> kNomDiplomeVrex{
    &LireNomRessourceVrex,       &ValiderNomDiplome, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerNomDiplome, SupVrexDiplomesEchecModificationNom_D};
const TProprieteVrex<TCleDiplomeVrex, std::string> kCodeDiplomeVrex{
    &LireCodeRessourceVrex, &ValiderCodeDiplome, &TexteDemandeRessourceVrex,
    &EgauxCodesDiplome,     &EnvoyerCodeDiplome, SupVrexDiplomesEchecModificationCode_D};
// Differs from kCodeDiplomeVrex in one slot, the comparison: TextesEgaux is used there and
// EgalesChainesRessourceVrex here. Merging the two properties would change how one port compares
// codes.
const TProprieteVrex<TCleDiplomeVrex, std::string> kCodePromotionVrex{
    &LireCodeRessourceVrex,      &ValiderCodeDiplome, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerCodeDiplome, SupVrexDiplomesEchecModificationCode_D};
const TProprieteVrex<TCleDiplomeVrex, std::string> kIdentifiantDiplomeVrex{
    &LireIdentifiantRessourceVrex, &ValiderIdentifiantDiplome, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,   &EnvoyerIdentifiantDiplome, SupVrexDiplomesEchecModificationIdentifiant_D};
const TProprieteVrex<TCleDiplomeVrex, std::string> kLibelleLongDiplomeVrex{
    &LireLibelleLongDiplomeVrex, &ValiderLibelleLongDiplome, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerLibelleLongDiplome, SupVrexDiplomesEchecModificationLibelleLong_D};
// The two number properties take the shared resource functions in all their function slots; only
// the failure key belongs to classes.
const TProprieteVrex<TCleDiplomeVrex, uint32_t> kMHJDiplomeVrex{
    &StockeMHJRessourceVrex,    &SansValidationRessourceVrex, &LireMHJDemandeRessourceVrex,
    &EgauxNombresRessourceVrex, &EnvoyerMHJRessourceVrex,     kEchecMHJDiplome};
const TProprieteVrex<TCleDiplomeVrex, uint32_t> kMHHDiplomeVrex{
    &StockeMHHRessourceVrex,    &SansValidationRessourceVrex, &LireMHHDemandeRessourceVrex,
    &EgauxNombresRessourceVrex, &EnvoyerMHHRessourceVrex,     kEchecMHHDiplome};

void RegroupementsDiplomeVrex(uint32_t diplome, std::vector<uint32_t>& regroupements) {
  ListerRegroupementsDeRessource(GenreClasse, diplome, regroupements);
}

// The classes found are appended to the caller's vector, which is not emptied first.
void DiplomesRegroupementVrex(uint32_t regroupement, std::vector<uint32_t>& diplomes) {
  std::vector<uint32_t> membres;
  ListerMembresDeRegroupement(regroupement, membres);
  const void* t = TCleDiplomeVrex::Tampon();
  // Members are read into this local record, so the filter does not go through ClasseCourante. A
  // member that cannot be read or is of another kind is skipped: with members 4, a class, and 9,
  // of another kind, only 4 is added.
  TypeRessourceMemoire r;
  for (uint32_t m : membres)
    if (XiLireDans(t, m, &r) && r.Genre == GenreClasse) diplomes.push_back(m);
}

// Every subject but the empty one whose replacement differs from itself.
void MatieresPersonnaliseesDiplomeVrex(uint32_t diplome, std::vector<uint32_t>& matieres) {
  // Makes one relation lookup per subject, so the cost grows with the number of subjects, not with
  // the number of replacements. A relation that names the subject itself as its replacement is not
  // listed.
  for (uint32_t m : TousLesVrex<TCleMatiereVrex>(NombreVrex<TCleMatiereVrex>(true)))
    if (MatierePersonnaliseeDiplomeVrex(diplome, m) != m) matieres.push_back(m);
}

// This does more than answer: EnleverDiplomeDuRegroupementVrex ignores both its arguments and acts
// on the relation found here. Call it for the same pair just before a removal, with no other
// relation read in between.
bool EstDiplomeDansRegroupementVrex(uint32_t diplome, uint32_t regroupement) {
  return ExisteRelationRessources(regroupement, diplome);
}
// The class comes first here, while the membership test gives the grouping first to its lookup.
// Both are plain numbers, so a swap would compile.
bool AjouterDiplomeAuRegroupementVrex(uint32_t diplome, uint32_t regroupement) {
  return AjouterComposanteGroupeParService(diplome, regroupement);
}
// The membership test has left the relation current.
bool EnleverDiplomeDuRegroupementVrex(uint32_t, uint32_t) { return TraiterRegroupementCourantServeurVrex(); }

// The code does not go through ValiderCodeDiplome here, unlike in the creation and in the access
// by name and code. The numbers come back sorted and without duplicates.
std::vector<uint32_t> DiplomesDeCodeVrex(const std::string& code) {
  std::vector<uint32_t> r;
  RessourcesDeCodeVrex(GenreClasse, code, r);
  return TriesUniquesVrex(std::move(r));
}

// Both texts are checked before the service is called, so a refused code leaves no class behind.
// When both are wrong, the caller gets the message about the name.
uint32_t CreerDiplomeVrex(const std::string& nom, const std::string& code) {
  ValiderNomDiplome(nom);
  ValiderCodeDiplome(code);
  return CreerClasseDiplome(nom, code);
}

// The identifier is checked last and set last; the class stays when that
// step fails.
uint32_t CreerDiplomeAvecIdentifiantVrex(const std::string& nom, const std::string& code,
                                         const std::string& identifiant) {
  ValiderNomDiplome(nom);
  ValiderCodeDiplome(code);
  ValiderIdentifiantDiplome(identifiant);
  const uint32_t cree = CreerClasseDiplome(nom, code);
  // The identifier is set by class number, so this step does not depend on which record the
  // creation left current. The number cannot be 0 here, because a failed creation has already
  // raised.
  if (!ModifierIdentifiantRessourceParService(cree, TChaineCourte<80>::DepuisTexte(identifiant)))
    LeverEchecServiceVrex(SupVrexDiplomeCreationIdentifiantImpossible_SSS, identifiant, nom, code);
  return cree;
}

uint32_t AccederDiplomeParNomEtCodeVrex(const std::string& nom, const std::string& code) {
  ValiderNomDiplome(nom);
  ValiderCodeDiplome(code);
  return AccederVrex<TCleDiplomeVrex>(
      kIndexRessourceGenrePartitionNomPrenomCode,
      [&](TypeRessourceMemoire& r) {
        // These five fields make up the key of the index searched, so all must be set. Partition 0
        // and an empty first name restrict the match to whole classes: a record of the same name
        // and code inside a partition is not found.
        r.Genre = GenreClasse;
        r.Partition = 0;
        r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
        r.Prenom = Type_ChaineCourte30{};
        r.Code = Type_ChaineCourte16::DepuisTexte(code);
      },
      [&] { LeverEchecVrex(SupVrexDiplomesIntrouvable_SS, nom, code); });
}

uint32_t AccederDiplomeParIdentifiantVrex(const std::string& identifiant) {
  ValiderIdentifiantDiplome(identifiant);
  const uint32_t article = RessourceDIdentifiantVrex(GenreClasse, identifiant);
  // The search answers 0 when no class has the identifier; it is turned into a message so that 0
  // never reaches the caller as a key.
  if (article == 0) LeverEchecVrex(SupVrexDiplomesIdentifiantIntrouvable_S, identifiant);
  return article;
}

void ModifierEffectifSaisiDiplomeVrex(uint32_t diplome, uint32_t effectif) {
  VerifierCleDiplome(diplome);
  // The limit is tested before the comparison with the stored value, so 1000 is refused even if
  // the record already holds it.
  if (effectif > kEffectifMaximumDiplome) LeverEchecVrex(SupVrexDiplomesEffectifTropGrand);
  // An unchanged value returns without calling the service. The setters of the cursus, the
  // replacement subject and the link mode do the same.
  if (ClasseCourante().EffectifSaisi == effectif) return;
  if (!ModifierEffectifSaisiRessourceCouranteParService(effectif))
    LeverEchecServiceVrex(SupVrexDiplomesEchecModificationEffectifSaisi_D, diplome);
}

// 0 is no cursus key: no operation takes a class out of its cursus.
void ModifierCursusDiplomeVrex(uint32_t diplome, uint32_t cursus) {
  VerifierCleDiplome(diplome);
  VerifierCleCursus(cursus);
  // The class is checked a second time because the cursus check comes in between and the lines
  // below use the current record. The first check makes a wrong class key the first refusal when
  // both keys are wrong.
  VerifierCleDiplome(diplome);
  if (ClasseCourante().Eleves.Cursus == cursus) return;
  if (!ModifierCursusRessourceCouranteParService(cursus))
    LeverEchecServiceVrex(SupVrexDiplomesEchecModificationCursus_D, diplome);
}

void ModifierProprietaireDiplomeVrex(uint32_t diplome, const std::string& proprietaire) {
  // The key check is passed as a function, so the shared routine can apply the class's own. Of the
  // two messages, the second takes the class number and the first takes no argument.
  ModifierProprietaireRessourceVrex(diplome, &VerifierCleDiplome, proprietaire,
                                    SupVrexDiplomesEchecModificationProprietaireNonAdmin,
                                    SupVrexDiplomesEchecModificationProprietaire_D);
}

// Serves any kind of resource: the caller supplies the key check and the failure message, which
// receives the resource, the subject and the replacement in that order.
void ModifierPersonnalisationMatiereRessourceVrex(uint32_t ressource, uint32_t matiere, uint32_t matierePerso,
                                                  void (*verifier)(uint32_t),
                                                  const TCleMessageVrex<'D', 'D', 'D'>& echec) {
  // The order of the checks decides which message is raised when several keys are wrong: the
  // replacement first, then the resource, then the subject.
  VerifierCleMatiere(matierePerso);
  verifier(ressource);
  VerifierCleMatiere(matiere);
  // The subject itself is no replacement: the personalisation is removed.
  const uint32_t cible = matierePerso == matiere ? 0 : matierePerso;
  // Compares the demanded number, not the 0 that may be sent, because the lookup answers the
  // subject itself when there is no replacement. For subject 12 with demand 12: without a
  // replacement, 12 equals 12 and nothing is sent; with replacement 40, they differ and 0 is sent
  // to remove it.
  if (matierePerso == MatierePersonnaliseeDiplomeVrex(ressource, matiere)) return;
  if (!ModifierPersonnalisationMatiereParService({ressource}, matiere, cible, false))
    LeverEchecServiceVrex(echec, ressource, matiere,
                          matierePerso);
}

void ModifierPersonnalisationMatiereDiplomeVrex(uint32_t diplome, uint32_t matiere, uint32_t matierePerso) {
  ModifierPersonnalisationMatiereRessourceVrex(diplome, matiere, matierePerso, &VerifierCleDiplome,
                                               SupVrexDiplomesEchecModificationPersoMatiere_DDD);
}

// The class key is not checked: a number that names no class answers the
// subjects themselves.
std::vector<uint32_t> PersonnalisationTableauDeMatieresDiplomeVrex(uint32_t diplome,
                                                                   const std::vector<uint32_t>& matieres) {
  // The answer keeps the size and order of the request. Entries start at 0, and those whose
  // subject key is not valid stay 0: with 12 replaced by 40, 9999 invalid and 7 not replaced, {12,
  // 9999, 7} gives {40, 0, 7}.
  std::vector<uint32_t> r(matieres.size());
  PourChaqueCleValideVrex<TCleMatiereVrex>(
      matieres, [&](size_t i, uint32_t m) { r[i] = MatierePersonnaliseeDiplomeVrex(diplome, m); });
  return r;
}

void RendreGestionDesLiensAutomatiqueDiplomeVrex(uint32_t diplome, bool automatique) {
  VerifierCleDiplome(diplome);
  // The stored flag is reduced to true or false before the comparison, so any value other than 0
  // equals a demand for automatic links.
  if ((ClasseCourante().Eleves.LiensSelonEleves != 0) == automatique) return;
  if (!ModifierLiensClasseSelonElevesClasseCouranteParService(automatique))
    LeverEchecServiceVrex(SupVrexDiplomesEchecModificationLiens_D, diplome);
}

std::vector<uint32_t> CoursDiplomeEntre2DatesVrex(uint32_t diplome, TDateTime date1, TDateTime date2) {
  VerifierCleDiplome(diplome);
  return CoursDeRessourceEntreDatesVrex(diplome, date1, date2);
}

// Not filtered by the class key check.
std::vector<uint32_t> DiplomesCoursVrex(uint32_t cours) {
  VerifierCleCours(cours);
  return RessourcesDuCoursVrex(cours, GenreClasse);
}

std::vector<uint16_t> DomaineDiplomeDansLeCoursVrex(uint32_t diplome, uint32_t cours) {
  // With two wrong keys the class is the one reported, since it is checked first. The change of
  // weeks below keeps the same order.
  VerifierCleDiplome(diplome);
  VerifierCleCours(cours);
  return DomaineRessourceDansCoursVrex(diplome, cours);
}

// A refusal is reported: answering normally would tell the caller that the
// class's weeks changed when they did not.
void ModifierDomaineDiplomeDansLeCoursVrex(uint32_t diplome, uint32_t cours, const std::vector<uint16_t>& semaines) {
  VerifierCleDiplome(diplome);
  VerifierCleCours(cours);
  if (!ModifierDomaineRessourceDansCoursVrex(diplome, cours, semaines))
    LeverEchecServiceVrex(SupVrexDiplomesEchecModificationDomaineDansLeCours_DD, diplome,
                          cours);
}

// The number of the new partition goes to the creation routine through cree and is not returned:
// the caller gets only a bool.
bool TraiterPromotionServeurVrex(const TChaineCourte<30>& nom, uint32_t promotion) {
  return RoutineCreationClient<IServicePartition>(TablePartitionsCourante(), [&](IServicePartition& s, uint32_t& cree) {
    return s.Creer(nom.Texte(), promotion, cree);
  });
}

// ------------------------------------------------- the two port types

namespace {

// E appears only in the return type, so the caller must name it. Order and duplicates are kept,
// and no week is tested against a range here.
template <class E>
std::vector<E> SemainesDiplome(const std::vector<uint16_t>& semaines) {
  std::vector<E> r;
  for (uint16_t w : semaines) r.push_back(static_cast<E>(w));
  return r;
}
// The reverse conversion, where E is deduced from the argument. It too keeps the weeks as they
// were given.
template <class E>
std::vector<uint16_t> SemainesDemandeesDiplome(const std::vector<E>& semaines) {
  std::vector<uint16_t> r;
  for (E w : semaines) r.push_back(static_cast<uint16_t>(w));
  return r;
}

}  // namespace

// Each operation of the one port is its twin's, on the same numbers.
#define TQ_OPERATIONS_DIPLOMES_VREX(Classe, Cle, Cles, X, DeCode, DuCours)                                                  \
  Cles Classe::DeCode(const std::string& ACode) {                                                       \
    return ClesDeNumerosVrex<Cle>(DiplomesDeCodeVrex(ACode));                                                      \
  }                                                                                                                \
  Cle Classe::Creer##X(const std::string& ANom, const std::string& ACode) {                                        \
    return static_cast<Cle>(CreerDiplomeVrex(ANom, ACode));                                                        \
  }                                                                                                                \
  Cle Classe::Creer##X##AvecIdentifiant(const std::string& ANom, const std::string& ACode,                         \
                                        const std::string& AIdentifiant) {                                         \
    return static_cast<Cle>(CreerDiplomeAvecIdentifiantVrex(ANom, ACode, AIdentifiant));                           \
  }                                                                                                                \
  Cle Classe::Acceder##X##ParNomEtCode(const std::string& ANom, const std::string& ACode) {                        \
    return static_cast<Cle>(AccederDiplomeParNomEtCodeVrex(ANom, ACode));                                          \
  }                                                                                                                \
  Cle Classe::Acceder##X##ParIdentifiant(const std::string& AIdentifiant) {                                        \
    return static_cast<Cle>(AccederDiplomeParIdentifiantVrex(AIdentifiant));                                       \
  }                                                                                                                \
  void Classe::ModifierEffectifSaisi##X(Cle A##X, uint32_t AEffectif) {                                            \
    ModifierEffectifSaisiDiplomeVrex(static_cast<uint32_t>(A##X), AEffectif);                                      \
  }                                                                                                                \
  void Classe::ModifierCursus##X(Cle A##X, TTqVrexCleCursus ACursus) {                                             \
    ModifierCursusDiplomeVrex(static_cast<uint32_t>(A##X), static_cast<uint32_t>(ACursus));                        \
  }                                                                                                                \
  void Classe::ModifierProprietaire##X(Cle A##X, const std::string& AProprietaire) {                               \
    ModifierProprietaireDiplomeVrex(static_cast<uint32_t>(A##X), AProprietaire);                                   \
  }                                                                                                                \
  void Classe::ModifierPersonnalisationMatiere##X(Cle A##X, TTqVrexCleMatiere AMatiere,                            \
                                                  TTqVrexCleMatiere AMatierePerso) {                               \
    ModifierPersonnalisationMatiereDiplomeVrex(static_cast<uint32_t>(A##X), static_cast<uint32_t>(AMatiere),       \
                                               static_cast<uint32_t>(AMatierePerso));                              \
  }                                                                                                                \
  ArrayOfTTqVrexCleMatiere Classe::PersonnalisationTableauDeMatieres##X(Cle A##X,                                  \
                                                                        const ArrayOfTTqVrexCleMatiere& ATableau) { \
    return ClesDeNumerosVrex<TTqVrexCleMatiere>(                                                                   \
        PersonnalisationTableauDeMatieresDiplomeVrex(static_cast<uint32_t>(A##X), NumerosVrex(ATableau)));         \
  }                                                                                                                \
  void Classe::RendreGestionDesLiensAutomatique##X(Cle A##X, bool AAutomatique) {                                  \
    RendreGestionDesLiensAutomatiqueDiplomeVrex(static_cast<uint32_t>(A##X), AAutomatique);                        \
  }                                                                                                                \
  ArrayOfTTqVrexCleCours Classe::Cours##X##Entre2Dates(Cle A##X, TDateXsd ADate1, TDateXsd ADate2) {               \
    return ClesDeNumerosVrex<TTqVrexCleCours>(CoursDiplomeEntre2DatesVrex(                                         \
        static_cast<uint32_t>(A##X), static_cast<TDateTime>(ADate1), static_cast<TDateTime>(ADate2)));             \
  }                                                                                                                \
  Cles Classe::DuCours(TTqVrexCleCours ACours) {                                                                 \
    return ClesDeNumerosVrex<Cle>(DiplomesCoursVrex(static_cast<uint32_t>(ACours)));                               \
  }                                                                                                                \
  ArrayOfTTqVrexSemaine Classe::Domaine##X##DansLeCours(Cle A##X, TTqVrexCleCours ACours) {                        \
    return SemainesDiplome<TTqVrexSemaine>(                                                                        \
        DomaineDiplomeDansLeCoursVrex(static_cast<uint32_t>(A##X), static_cast<uint32_t>(ACours)));                \
  }                                                                                                                \
  void Classe::ModifierDomaine##X##DansLeCours(Cle A##X, TTqVrexCleCours ACours,                                   \
                                               const ArrayOfTTqVrexSemaine& ADomaine) {                            \
    ModifierDomaineDiplomeDansLeCoursVrex(static_cast<uint32_t>(A##X), static_cast<uint32_t>(ACours),              \
                                          SemainesDemandeesDiplome(ADomaine));                                     \
  }

// X is pasted into the method and parameter names: Diplome gives CreerDiplome and ADiplome,
// Promotion gives CreerPromotion and APromotion. The last two arguments are whole names because
// they do not follow that pattern. Class 7 is thus reached as diploma 7 or promotion 7, and an
// operation added to the macro must be declared in both port classes.
TQ_OPERATIONS_DIPLOMES_VREX(TVrexDiplomes, TTqVrexCleDiplome, ArrayOfTTqVrexCleDiplome, Diplome,
                            TousLesDiplomesDeCode, DiplomesCours)
TQ_OPERATIONS_DIPLOMES_VREX(TVrexPromotions, TTqVrexClePromotion, ArrayOfTTqVrexClePromotion, Promotion,
                            ToutesLesPromotionsDeCode, PromotionsCours)

#undef TQ_OPERATIONS_DIPLOMES_VREX

}  // namespace tq
