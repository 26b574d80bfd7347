/*
 * Creates, finds and edits groupings, which are stored as resource records of genre GenreGroupe.
 * Request texts pass their length and space rules before any lookup or service call. Operations on
 * an existing grouping first run the key check, which makes its record current; the comparisons
 * and senders that follow take no key and work on that current record, so the check must stay
 * ahead of them. A service refusal is raised with LeverEchecServiceVrex, while a missing grouping
 * or an excessive headcount is raised with LeverEchecVrex.
 */
#include "soap/ports/regroupements_vrex.h"

#include "base/text/collation.h"
#include "services/client/routines_ressources.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/ports/routines_ressources_vrex.h"

namespace tq {

namespace {

// Of the three rules, this is the one with a message for an empty text, so a name is required. The
// limit of 30 equals the capacity of the short string that is sent and searched; raising one
// without the other would let an accepted name be cut.
const TRegleTexteVrex kRegleNomRegroupement{&SupVrexRegroupementsNomVide, &SupVrexRegroupementsNomAvecEspaces, 30,
                                            &SupVrexRegroupementsNomTropLong_D};
// The null first entry means that an empty code has no message to raise. The limit of 16 matches
// TChaineCourte<16> in the sender.
const TRegleTexteVrex kRegleCodeRegroupement{nullptr, &SupVrexRegroupementsCodeAvecEspaces, 16,
                                             &SupVrexRegroupementsACodeTropLong_D};
// As with the code, an empty identifier has no message, and 80 matches the short string it is sent
// in.
const TRegleTexteVrex kRegleIdentifiantRegroupement{nullptr, &SupVrexRegroupementsIdentifiantAvecEspaces, 80,
                                                    &SupVrexRegroupementsAIdentifiantTropLong_D};
// Largest accepted headcount: the test is a strict comparison, so 999 passes and 1000 is refused.
constexpr uint32_t kEffectifMaximumRegroupement = 999;

void ValiderNomRegroupement(std::string_view v) { VerifierTexteVrex(kRegleNomRegroupement, v); }
void ValiderCodeRegroupement(std::string_view v) { VerifierTexteVrex(kRegleCodeRegroupement, v); }
void ValiderIdentifiantRegroupement(std::string_view v) { VerifierTexteVrex(kRegleIdentifiantRegroupement, v); }

// Codes compare ignoring case: changing only the case sends nothing.
bool EgauxCodesRegroupement(const std::string& a, const std::string& b) { return TextesEgaux(a, b); }

// The three senders receive no key: they change whichever resource is current, so the grouping
// must have been made current beforehand.
bool EnvoyerNomRegroupement(const std::string& v) {
  return ModifierNomRessourceCouranteParService(TChaineCourte<30>::DepuisTexte(v));
}
bool EnvoyerCodeRegroupement(const std::string& v) {
  return ModifierCodeRessourceCouranteParService(TChaineCourte<16>::DepuisTexte(v));
}
bool EnvoyerIdentifiantRegroupement(const std::string& v) {
  return ModifierIdentifiantRessourceCouranteParService(TChaineCourte<80>::DepuisTexte(v));
}

uint32_t CleRegroupement(TTqVrexCleRegroupement c) { return static_cast<uint32_t>(c); }

// A grouping is created empty, with a headcount of 0.
uint32_t CreerRegroupementVrex(const std::string& nom, const std::string& code) {
  // The service takes the code before the name, the reverse of this function's own parameters.
  // Both are strings, so a swap would compile without a word.
  const uint32_t cree = CreerGroupeParService(code, nom, 0);
  // Article 0 stands for a refused creation; past this line the key returned is a real article.
  if (cree == 0) LeverEchecServiceVrex(SupVrexRegroupementsCreationImpossible_SS, nom, code);
  return cree;
}

}  // namespace

uint32_t LireEffectifRegroupementVrex(const TypeRessourceMemoire& r) { return r.EffectifSaisi; }

// The entries go by position: reader, validator, conversion of the request text, equality, sender,
// failure message. Names and identifiers are compared exactly, so changing "td1" to "TD1" counts
// as a change here, unlike for codes.
const TProprieteVrex<TCleRegroupementVrex, std::string> kNomRegroupementVrex{
    &LireNomRessourceVrex,       &ValiderNomRegroupement, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerNomRegroupement, SupVrexRegroupementsEchecModificationNom_D};
const TProprieteVrex<TCleRegroupementVrex, std::string> kCodeRegroupementVrex{
    &LireCodeRessourceVrex,  &ValiderCodeRegroupement, &TexteDemandeRessourceVrex,
    &EgauxCodesRegroupement, &EnvoyerCodeRegroupement, SupVrexRegroupementsEchecModificationCode_D};
const TProprieteVrex<TCleRegroupementVrex, std::string> kIdentifiantRegroupementVrex{
    &LireIdentifiantRessourceVrex, &ValiderIdentifiantRegroupement, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,   &EnvoyerIdentifiantRegroupement, SupVrexRegroupementsEchecModificationIdentifiant_D};

// ------------------------------------------------- the operations of their own

TTqVrexCleRegroupement TVrexRegroupements::CreerRegroupement(const std::string& ANom, const std::string& ACode) {
  // Both texts are checked before the service is called, so a bad code cannot leave a grouping
  // created with a good name.
  ValiderNomRegroupement(ANom);
  ValiderCodeRegroupement(ACode);
  return static_cast<TTqVrexCleRegroupement>(CreerRegroupementVrex(ANom, ACode));
}

// The identifier is set last; the grouping stays when that step fails.
TTqVrexCleRegroupement TVrexRegroupements::CreerRegroupementAvecIdentifiant(const std::string& ANom,
                                                                            const std::string& ACode,
                                                                            const std::string& AIdentifiant) {
  // The identifier is validated with the others, ahead of the creation: a malformed one raises
  // while nothing exists yet, and only a refusal by the service can come after the grouping is
  // made.
  ValiderNomRegroupement(ANom);
  ValiderCodeRegroupement(ACode);
  ValiderIdentifiantRegroupement(AIdentifiant);
  const uint32_t cree = CreerRegroupementVrex(ANom, ACode);
  // The new grouping is addressed by the key just returned, without relying on which record is
  // current. The message takes the identifier first, then the name and code.
  if (!ModifierIdentifiantRessourceParService(cree, TChaineCourte<80>::DepuisTexte(AIdentifiant)))
    LeverEchecServiceVrex(SupVrexRegroupementCreationIdentifiantImpossible_SSS, AIdentifiant, ANom, ACode);
  return static_cast<TTqVrexCleRegroupement>(cree);
}

TTqVrexCleRegroupement TVrexRegroupements::AccederRegroupementParNomEtCode(const std::string& ANom,
                                                                           const std::string& ACode) {
  ValiderNomRegroupement(ANom);
  ValiderCodeRegroupement(ACode);
  // The first callback fills the search key and the second raises when no grouping matches.
  return static_cast<TTqVrexCleRegroupement>(AccederVrex<TCleRegroupementVrex>(
      kIndexRessourceGenrePartitionNomPrenomCode,
      [&](TypeRessourceMemoire& r) {
        // Each part of the index key is set, including the empty first name and partition 0, since
        // a leftover value in one of them would make the search look for another record.
        r.Genre = GenreGroupe;
        r.Partition = 0;
        r.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
        r.Prenom = Type_ChaineCourte30{};
        r.Code = Type_ChaineCourte16::DepuisTexte(ACode);
      },
      [&] { LeverEchecVrex(SupVrexRegroupementsIntrouvable_SS, ANom, ACode); }));
}

// The text has one placeholder: it is given the identifier alone.
TTqVrexCleRegroupement TVrexRegroupements::AccederRegroupementParIdentifiant(const std::string& AIdentifiant) {
  ValiderIdentifiantRegroupement(AIdentifiant);
  void* t = TCleRegroupementVrex::Tampon();
  // This raises and does not come back, which is why the code after the null test can use the
  // table.
  const auto introuvable = [&] { LeverEchecVrex(SupVrexRegroupementsIdentifiantIntrouvable_SS, AIdentifiant); };
  if (!t) introuvable();
  // The reference is to the table's current record: it first carries the search key, then shows
  // the record reached by each move in the index.
  TypeRessourceMemoire& r = CourantVrex<TCleRegroupementVrex>();
  r.Genre = GenreGroupe;
  r.Identifiant = Type_ChaineCourte80::DepuisTexte(AIdentifiant);
  uint32_t article = ChercherExactVrex(t, kIndexRessourceGenreIdentifiant);
  // The unnamed grouping, which every other operation refuses, is never the
  // answer: the next grouping of the same identifier is.
  while (article != 0 && article == RessourceSansNomVrex(GenreGroupe)) {
    // Equal identifiers of one genre follow each other in this index, so the first entry that
    // differs ends the search with 0. If the unnamed grouping is 12 and grouping 40 has the same
    // identifier, the search gives 12, the step reaches 40, both tests hold and 40 is returned.
    article = XiSuivant(t, kIndexRessourceGenreIdentifiant) && r.Genre == GenreGroupe &&
                      TextesEgaux(r.Identifiant.Vue(), AIdentifiant)
                  ? XiArticleCourant(t)
                  : 0;
  }
  if (article == 0) introuvable();
  return static_cast<TTqVrexCleRegroupement>(article);
}

void TVrexRegroupements::ModifierEffectifSaisiRegroupement(TTqVrexCleRegroupement ARegroupement, uint32_t AEffectif) {
  const uint32_t cle = CleRegroupement(ARegroupement);
  // Makes the grouping current for both the stored headcount read below and the service call,
  // neither of which is given the key.
  VerifierCleRegroupement(cle);
  if (AEffectif > kEffectifMaximumRegroupement) LeverEchecVrex(SupVrexRegroupementsEffectifTropGrand);
  // An unchanged headcount succeeds without calling the service.
  if (CourantVrex<TCleRegroupementVrex>().EffectifSaisi == AEffectif) return;
  if (!ModifierEffectifSaisiRessourceCouranteParService(AEffectif))
    LeverEchecServiceVrex(SupVrexRegroupementsEchecModificationEffectif_D, cle);
}

void TVrexRegroupements::ModifierProprietaireRegroupement(TTqVrexCleRegroupement ARegroupement,
                                                          const std::string& AProprietaire) {
  // The key check is passed as a function because the shared routine runs it twice, before the
  // rights test and again before reading the stored owner.
  ModifierProprietaireRessourceVrex(CleRegroupement(ARegroupement), &VerifierCleRegroupement, AProprietaire,
                                    SupVrexRegroupementsEchecModificationProprietaireNonAdmin,
                                    SupVrexRegroupementsEchecModificationProprietaire_D);
}

ArrayOfTTqVrexCleCours TVrexRegroupements::CoursRegroupementEntre2Dates(TTqVrexCleRegroupement ARegroupement,
                                                                        TDateXsd ADate1, TDateXsd ADate2) {
  const uint32_t cle = CleRegroupement(ARegroupement);
  // Needed for more than the error: the course search walks the current resource and answers an
  // empty list if that is not this grouping.
  VerifierCleRegroupement(cle);
  return ClesDeNumerosVrex<TTqVrexCleCours>(
      CoursDeRessourceEntreDatesVrex(cle, static_cast<TDateTime>(ADate1), static_cast<TDateTime>(ADate2)));
}

ArrayOfTTqVrexCleRegroupement TVrexRegroupements::RegroupementsCours(TTqVrexCleCours ACours) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  return ClesDeNumerosVrex<TTqVrexCleRegroupement>(RessourcesDuCoursVrex(cours, GenreGroupe));
}

ArrayOfTTqVrexSemaine TVrexRegroupements::DomaineRegroupementDansLeCours(TTqVrexCleRegroupement ARegroupement,
                                                                         TTqVrexCleCours ACours) {
  const uint32_t cle = CleRegroupement(ARegroupement), cours = static_cast<uint32_t>(ACours);
  VerifierCleRegroupement(cle);
  VerifierCleCours(cours);
  ArrayOfTTqVrexSemaine r;
  // A grouping that does not take part in the course gives an empty list, not an error.
  for (uint16_t w : DomaineRessourceDansCoursVrex(cle, cours)) r.push_back(static_cast<TTqVrexSemaine>(w));
  return r;
}

// A refusal is reported: answering normally would tell the caller that the
// grouping's weeks changed when they did not.
void TVrexRegroupements::ModifierDomaineRegroupementDansLeCours(TTqVrexCleRegroupement ARegroupement,
                                                                TTqVrexCleCours ACours,
                                                                const ArrayOfTTqVrexSemaine& ADomaine) {
  const uint32_t cle = CleRegroupement(ARegroupement), cours = static_cast<uint32_t>(ACours);
  VerifierCleRegroupement(cle);
  VerifierCleCours(cours);
  std::vector<uint16_t> semaines;
  for (TTqVrexSemaine w : ADomaine) semaines.push_back(static_cast<uint16_t>(w));
  // Clearing the weeks of a grouping that is not in the course counts as success, so it raises
  // nothing.
  if (!ModifierDomaineRessourceDansCoursVrex(cle, cours, semaines))
    LeverEchecServiceVrex(SupVrexRegroupementsEchecModificationDomaineDansLeCours_DD, cle,
                          cours);
}

}  // namespace tq
