// The resource service's changes of one field, and their array forms.
#include <vector>

#include "base/domaines/domaine_hebdomadaire.h"
#include "base/resultats/catalogue.h"
#include "model/entities/calendrier.h"
#include "model/entities/cursus_module.h"
#include "model/entities/eleve.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "services/business/service_ressource.h"
#include "services/framework/operation_service.h"
#include "services/framework/protection_salle.h"
#include "services/interfaces/service_personnalisation_cursus.h"

namespace tq {

namespace {

// The kinds of the trio whose identifiers are unique together.
bool EstClasseTDOuOption(uint8_t genre) { return EstGenreEleves(genre); }

}  // namespace

// Call this after the resource's own record has been written: it reads the code and name back from
// the table instead of taking them as parameters. ModifierNom and ModifierCode run it inside their
// transaction, so the rename and its copies belong to the same unit of work.
void TServiceRessource::RafraichirRelationsRessource(uint32_t ressource) {
  std::vector<uint32_t> liste;
  ListerRelationsDeRessource(ressource, liste);
  // A resource without relations costs only the listing; its record is not read.
  if (liste.empty()) return;
  TNetRelationRessources* relations = GetNetRelationRessources();
  TypeRessourceMemoire r;
  LireRessource(ressource, 0, r);
  Ref<IResultat> resultat =
      ExecuterTableau(relations, liste, OOT_AnnulerSiErreur, [&](uint32_t article, uint32_t&) -> Ref<IResultat> {
        TypeRelationRessourcesMemoire rel;
        LireArticle(relations, article, 0, &rel);
        bool change = false;
        auto copier = [&](uint32_t cote, Type_ChaineCourte16& code, Type_ChaineCourte30& nom) {
          // The resource may stand on either side of a relation, so both sides go through this
          // test and the side held by another resource is left alone. For resource 12 in a
          // relation between 12 and 40, only Code1 and Nom1 can change. Code and name are replaced
          // together as soon as one of them differs.
          if (cote != ressource || (code.Egale(r.Code) && nom.Egale(r.Nom))) return;
          code = r.Code;
          nom = r.Nom;
          change = true;
        };
        copier(rel.Ressource1, rel.Code1, rel.Nom1);
        copier(rel.Ressource2, rel.Code2, rel.Nom2);
        // The table refreshes the copies on every rename already: an
        // unchanged relation sends no empty change.
        if (change) ModifierArticle(relations, article, &rel);
        return nullptr;
      });
}

// The total is the plain sum of the members' head counts: components of 28 and 30 give 58, and a
// student counted in both is counted twice. A grouping without members gets 0. The members'
// records must already be up to date, since their head counts are fetched here.
void TServiceRessource::RecalculerEffectifGroupe(uint32_t ressource) {
  TypeRessourceMemoire g;
  LireRessource(ressource, 0, g);
  // Callers may pass a resource of any kind; leaving here keeps EffectifCalcule of the other
  // kinds, which MettreAJourEffectifCalcule fills from their students.
  if (g.Genre != GenreGroupe) return;
  std::vector<uint32_t> composantes;
  ListerMembresDeRegroupement(ressource, composantes);
  uint32_t effectif = 0;
  for (uint32_t c : composantes) effectif += TRessource::GetEffectif(c);
  // An unchanged total writes nothing, so a recalculation run as a precaution sends no change.
  if (effectif == g.EffectifCalcule) return;
  g.EffectifCalcule = effectif;
  ModifierArticle(GetNetRessource(), ressource, &g);
}

// The upward half of the head count: callers first write the component, then come here so that
// each sum sees the new figure. It goes up one level only, because RecalculerEffectifGroupe does
// not call back here for the grouping it has just changed.
void TServiceRessource::RecalculerGroupesContenant(uint32_t ressource) {
  std::vector<uint32_t> groupes;
  ListerRegroupementsDeRessource(TRessource::GetGenre(ressource), ressource, groupes);
  for (uint32_t g : groupes) RecalculerEffectifGroupe(g);
}

// Changes the name and carries it into the relations in one transaction. The declaration order
// matters: locals are destroyed in reverse, so the transaction guard ends before the result it was
// given and before the operation that encloses both.
Ref<IResultat> TServiceRessource::ModifierNom(uint32_t ANumeroRessource, const std::string& ANom) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  VerifierDroitModification(r);
  // The comparison uses the converted text, the form that is stored. A name that converts to the
  // one already held leaves both the record and its relations untouched.
  const Type_ChaineCourte30 nom = Type_ChaineCourte30::DepuisTexte(ANom);
  if (nom.Egale(r.Nom)) return resultat;
  r.Nom = nom;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  // Must follow the write above, because the refresh reads the record again; run earlier, it would
  // compare the relations with the old name.
  RafraichirRelationsRessource(ANumeroRessource);
  return resultat;
}

// Follows the same sequence as ModifierNom with the shorter string type of codes: right,
// comparison after conversion, write, then refresh of the relations. No search for another
// resource holding the code is made here.
Ref<IResultat> TServiceRessource::ModifierCode(uint32_t ANumeroRessource, const std::string& ACode) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  VerifierDroitModification(r);
  const Type_ChaineCourte16 code = Type_ChaineCourte16::DepuisTexte(ACode);
  if (code.Egale(r.Code)) return resultat;
  r.Code = code;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  RafraichirRelationsRessource(ANumeroRessource);
  return resultat;
}

// A single record is written and nothing is derived from it, so no transaction guard is opened
// here. The value is stored as given and written even when it equals the present one.
Ref<IResultat> TServiceRessource::ModifierMaxHeuresJour(uint32_t ANumeroRessource, uint32_t AMaxHeuresJour) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  VerifierDroitModification(r);
  r.MaxHeuresJour = AMaxHeuresJour;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

// The weekly counterpart of ModifierMaxHeuresJour; the two limits are stored independently and
// neither is compared with the other.
Ref<IResultat> TServiceRessource::ModifierMaxHeuresHebdo(uint32_t ANumeroRessource, uint32_t AMaxHeuresHebdo) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  VerifierDroitModification(r);
  r.MaxHeuresHebdo = AMaxHeuresHebdo;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

// The entered head count is kept apart from EffectifCalcule. The checks go from kind to right to
// protection, so a teacher is refused for its kind whatever the user's rights. The transaction
// covers the groupings' totals, which may be rewritten along with the resource.
Ref<IResultat> TServiceRessource::ModifierEffectifSaisi(uint32_t ANumeroRessource, uint32_t AEffectif) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  if (r.Genre == GenreProfesseur) RefuserAvec<TResultatBaseContexteIncorrect>();
  VerifierDroitModification(r);
  // Rooms alone have this second barrier: holding the modification right on rooms is not enough
  // when the room is protected for the service.
  if (r.Genre == GenreSalle && EstSalleProtegeePourService(ANumeroRessource))
    RefuserAvec<TResultatBaseArticleProtege>();
  r.EffectifSaisi = AEffectif;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  // Placed after the write because the groupings add up the head counts of their stored
  // components. Groupings and rooms skip it.
  if (EstClasseTDOuOption(r.Genre)) RecalculerGroupesContenant(ANumeroRessource);
  return resultat;
}

// A grouping is summed from its components, while a class, TD group or option is counted from its
// students. Only the second case goes on to the groupings above, all within the same transaction.
Ref<IResultat> TServiceRessource::MettreAJourEffectifCalcule(uint32_t ANumeroRessource) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  // The range test relies on the enumeration keeping the accepted kinds contiguous from
  // GenreGroupe to GenreOption. A kind inserted between them would be let through and then counted
  // by its students.
  if (r.Genre < GenreGroupe || r.Genre > GenreOption) RefuserAvec<TResultatBaseContexteIncorrect>();
  VerifierDroitModification(r);
  if (r.Genre == GenreGroupe) {
    // The helper reads and writes the record by itself, so the copy in r must not be written after
    // it: that would put the old total back.
    RecalculerEffectifGroupe(ANumeroRessource);
    return resultat;
  }
  std::vector<uint32_t> eleves;
  // Only the count returned by the listing is used; the list of students is there because the call
  // needs it.
  r.EffectifCalcule = static_cast<uint32_t>(ListerElevesDeRessource(ANumeroRessource, eleves));
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  RecalculerGroupesContenant(ANumeroRessource);
  return resultat;
}

// Changing the cursus also removes the resource's personalisations, in the same transaction. A
// number of 0 passes the check and is stored as it stands, unlike in ModifierCalendrier, which
// replaces it by a default.
Ref<IResultat> TServiceRessource::ModifierCursus(uint32_t ANumeroRessource, uint32_t ANumeroCursus) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetCursus(), ANumeroCursus, kAccepterNul);
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  // This test has to come before any use of r.Eleves, which is the students' part of the record;
  // for other kinds the same place holds other fields.
  if (!EstClasseTDOuOption(r.Genre)) RefuserAvec<TResultatBaseContexteIncorrect>();
  VerifierDroitModification(r);
  // Leaving here also spares the personalisations: setting the present cursus again does not
  // remove them.
  if (r.Eleves.Cursus == ANumeroCursus) return resultat;
  r.Eleves.Cursus = ANumeroCursus;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  Ref<IServicePersonnalisationCursus> personnalisations;
  GetServicePersonnalisationCursusDeListe(ListeProxies(), personnalisations);
  personnalisations->EnleverTousDeRessource(ANumeroRessource, OOT_AnnulerSiErreur);
  return resultat;
}

// Works like ModifierCursus, removal of the personalisations included, but a calendar of 0 is
// resolved before anything is compared or stored.
Ref<IResultat> TServiceRessource::ModifierCalendrier(uint32_t ANumeroRessource, uint32_t ANumeroCalendrier) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetCalendrier(), ANumeroCalendrier, kAccepterNul);
  // 0 stands for the default calendar, the one of empty label.
  const uint32_t calendrier = ANumeroCalendrier ? ANumeroCalendrier : GetCalendrierParDefaut();
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  if (!EstClasseTDOuOption(r.Genre)) RefuserAvec<TResultatBaseContexteIncorrect>();
  // The right is tested directly, without the case of a kind that has none: the kinds let through
  // by the line above each have a modification right.
  if (!AvecDroitOperation(DroitModification(r.Genre))) RefuserAvec<TResultatBaseModificationImpossible>();
  // The resolved number is compared, not the parameter. If the default calendar is 3 and the
  // resource is already on 3, passing 0 changes nothing and its personalisations stay.
  if (r.Eleves.Calendrier == calendrier) return resultat;
  r.Eleves.Calendrier = calendrier;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  Ref<IServicePersonnalisationCursus> personnalisations;
  GetServicePersonnalisationCursusDeListe(ListeProxies(), personnalisations);
  personnalisations->EnleverTousDeRessource(ANumeroRessource, OOT_AnnulerSiErreur);
  return resultat;
}

// Publishing what is already published, or the reverse, succeeds without a write. The stored field
// is turned into a bool first, so any non-zero value counts as published.
Ref<IResultat> TServiceRessource::ModifierPublication(uint32_t ANumeroRessource, bool AEstPublie) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  VerifierDroitModification(r);
  if (bool(r.EstPublie) == AEstPublie) return nullptr;
  r.EstPublie = AEstPublie;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

// Protection and owner go into the record with one write, so neither is ever stored without the
// other. The owner alone, for any kind, is changed by ModifierProprio.
Ref<IResultat> TServiceRessource::ModifierAccesLimite(uint32_t ANumeroRessource, TypeProtectionAcces AProtection,
                                                      const std::string& AProprietaire) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  // The protection byte belongs to the rooms' part of the record; other
  // kinds hold other fields there.
  if (r.Genre != GenreSalle) RefuserAvec<TResultatBaseContexteIncorrect>();
  VerifierDroitModification(r);
  r.Salle.Protection = static_cast<uint8_t>(AProtection);
  AffecterReferenceUtilisateurParNom(r.Proprietaire, AProprietaire);
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

// No test of kind is needed here: the owner is outside the part of the record that varies with the
// kind.
Ref<IResultat> TServiceRessource::ModifierProprio(uint32_t ANumeroRessource, const std::string& AProprietaire) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  VerifierDroitModification(r);
  AffecterReferenceUtilisateurParNom(r.Proprietaire, AProprietaire);
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

// An identifier must be free within the resource's kind and, for classes, TD groups and options,
// within all three. An empty text clears it and skips these searches, so many resources may be
// without one. The refusal tells the cases apart: already assigned within the kind, modification
// impossible when another kind of the trio holds it.
Ref<IResultat> TServiceRessource::ModifierIdentifiant(uint32_t ANumeroRessource, const std::string& AIdentifiant) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  VerifierDroitModification(r);
  const Type_ChaineCourte80 identifiant = Type_ChaineCourte80::DepuisTexte(AIdentifiant);
  // The searches use the text taken back from the converted string, so what is looked up is
  // exactly what would be stored.
  const std::string texte = identifiant.Texte();
  if (!texte.empty()) {
    if (const uint32_t detenteur = ChercherRessourceParIdentifiant(r.Genre, texte)) {
      // The resource already holds this identifier, so there is nothing to write and the other
      // kinds are not searched.
      if (detenteur == ANumeroRessource) return nullptr;
      // Answering success would tell the caller the identifier is the resource's.
      RefuserAvec<TResultatBaseIdentifiantDejaAffecte>();
    }
    // The resource's own kind was searched above and is skipped. For a TD group, the loop
    // therefore looks among the classes and the options. It counts on GenreClasse to GenreOption
    // being consecutive values.
    if (EstClasseTDOuOption(r.Genre))
      for (uint8_t genre = GenreClasse; genre <= GenreOption; ++genre)
        if (genre != r.Genre && ChercherRessourceParIdentifiant(genre, texte))
          RefuserAvec<TResultatBaseModificationImpossible>();
  }
  r.Identifiant = identifiant;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

// Keeps the set of weeks marked as modified, one bit per week: AAjout adds the weeks of the domain
// to it, otherwise they are taken out.
Ref<IResultat> TServiceRessource::MettreAJourDomaineModifie(uint32_t ANumeroRessource, bool AAjout,
                                                            const TypeDomaineHebdomadaire& ADomaine) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  // The mask confines the change to valid weeks; other bits of the given domain neither set nor
  // clear anything in the record.
  const uint64_t semaines = DomaineDepuisHebdomadaire(ADomaine).Bits & kSemainesValides;
  const uint64_t avant = r.DomaineModifie.Bits;
  // With weeks 0110 marked and 0011 given, adding yields 0111 and removing yields 0100. Adding
  // weeks already marked, or removing unmarked ones, gives the former value back and the next line
  // then skips the write.
  r.DomaineModifie.Bits = AAjout ? avant | semaines : avant & ~semaines;
  if (r.DomaineModifie.Bits == avant) return nullptr;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

// ----------------------------------------------------------------- arrays

Ref<IResultat> TServiceRessource::ModifierTableau(const std::vector<uint32_t>& ressources,
                                                  TypeOptionOperationTableau option,
                                                  const std::function<Ref<IResultat>(uint32_t)>& modifier,
                                                  bool transactionAutour) {
  // The common path of the array forms below. Each supplies the single-resource method as
  // modifier, so rights, kinds and protections are checked for every resource exactly as in a
  // single call. The surrounding transaction is opened on this service only when asked for;
  // otherwise the default options apply.
  TOptionsExecutionTableau options;
  if (transactionAutour) options.transactionAutour = this;
  // The lambda only adapts the signature: the second argument that ExecuterTableau hands over is
  // not used by these changes.
  return ExecuterTableau(
      GetNetRessource(), ressources, option, [&](uint32_t a, uint32_t&) { return modifier(a); }, options);
}

Ref<IResultat> TServiceRessource::ModifierNomTableau(const std::vector<uint32_t>& ATableauRessources,
                                                     const std::string& ANom, TypeOptionOperationTableau AOption) {
  // This operation encloses the whole loop, and each call of ModifierNom opens its own inside it.
  // The final true asks for the surrounding transaction, as a rename touches the relations besides
  // the resource.
  TOperationService operation;
  return ModifierTableau(
      ATableauRessources, AOption, [&](uint32_t a) { return ModifierNom(a, ANom); }, true);
}

Ref<IResultat> TServiceRessource::ModifierCodeTableau(const std::vector<uint32_t>& ATableauRessources,
                                                      const std::string& ACode, TypeOptionOperationTableau AOption) {
  // As with names, the surrounding transaction is asked for, since every code change may also
  // rewrite relations.
  TOperationService operation;
  return ModifierTableau(
      ATableauRessources, AOption, [&](uint32_t a) { return ModifierCode(a, ACode); }, true);
}

Ref<IResultat> TServiceRessource::ModifierMHJDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                       uint32_t AMaxHeuresJour, TypeOptionOperationTableau AOption) {
  // No transaction is asked for around the loop here, nor in the array forms that follow.
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption,
                         [&](uint32_t a) { return ModifierMaxHeuresJour(a, AMaxHeuresJour); });
}

Ref<IResultat> TServiceRessource::ModifierMHHDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                       uint32_t AMaxHeuresHebdo, TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption,
                         [&](uint32_t a) { return ModifierMaxHeuresHebdo(a, AMaxHeuresHebdo); });
}

Ref<IResultat> TServiceRessource::ModifierEffectifDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                            uint32_t AEffectif, TypeOptionOperationTableau AOption) {
  // Each resource has the transaction of ModifierEffectifSaisi. A grouping that contains three of
  // the resources is recalculated after each of them, and the last pass sees all three new
  // figures.
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption, [&](uint32_t a) { return ModifierEffectifSaisi(a, AEffectif); });
}

Ref<IResultat> TServiceRessource::ModifierCursusDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                          uint32_t ANumeroCursus, TypeOptionOperationTableau AOption) {
  // The cursus is verified again for each resource, and only those whose cursus really changes
  // lose their personalisations.
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption, [&](uint32_t a) { return ModifierCursus(a, ANumeroCursus); });
}

Ref<IResultat> TServiceRessource::ModifierCalendrierDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                              uint32_t ANumeroCalendrier,
                                                              TypeOptionOperationTableau AOption) {
  // The number is passed on unresolved, so 0 is turned into the default calendar within each call.
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption,
                         [&](uint32_t a) { return ModifierCalendrier(a, ANumeroCalendrier); });
}

Ref<IResultat> TServiceRessource::ModifierPublicationTableau(const std::vector<uint32_t>& ATableauRessources,
                                                             bool AEstPublie, TypeOptionOperationTableau AOption) {
  // Resources already in the wanted state are passed over without a write, so a mixed selection is
  // brought to one state.
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption, [&](uint32_t a) { return ModifierPublication(a, AEstPublie); });
}

Ref<IResultat> TServiceRessource::ModifierAccesLimiteTableau(const std::vector<uint32_t>& ATableauRessources,
                                                             TypeProtectionAcces AProtection,
                                                             const std::string& AProprietaire,
                                                             TypeOptionOperationTableau AOption) {
  // A selection may mix kinds, but each resource that is not a room is refused by
  // ModifierAccesLimite.
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption,
                         [&](uint32_t a) { return ModifierAccesLimite(a, AProtection, AProprietaire); });
}

Ref<IResultat> TServiceRessource::ModifierProprioTableau(const std::vector<uint32_t>& ATableauRessources,
                                                         const std::string& ACodeUtilisateur,
                                                         TypeOptionOperationTableau AOption) {
  // Despite the parameter's name, the text goes on to ModifierProprio, which resolves it as a user
  // name.
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption, [&](uint32_t a) { return ModifierProprio(a, ACodeUtilisateur); });
}

Ref<IResultat> TServiceRessource::EffacerIdentifiantTableau(const std::vector<uint32_t>& ATableauRessources,
                                                            TypeOptionOperationTableau AOption) {
  // Clearing goes through ModifierIdentifiant, so the modification right is checked for each
  // resource as for any other identifier change.
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption, [&](uint32_t a) { return ModifierIdentifiant(a, ""); });
}

}  // namespace tq
