// The client routines of every entity through a scripted server: the method
// each reaches with its arguments, its value on each answer, the created
// article made current, the current-article forms, the empty arrays, and the
// routines with a behaviour of their own.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/containers/association_domaine.h"
#include "base/domaines/type_domaine.h"
#include "base/flux/flux.h"
#include "base/tests/reference_python.h"
#include "model/base/crochets_modele.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/civilite.h"
#include "model/entities/courriers.h"
#include "model/entities/cours.h"
#include "model/entities/cursus_module.h"
#include "model/entities/eleve.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/matiere.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "model/entities/ponderation.h"
#include "model/entities/programme.h"
#include "model/entities/publication_internet.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_famille.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "model/entities/sous_famille.h"
#include "model/entities/statut_professeur.h"
#include "model/entities/typologie_cours.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/net_xi.h"
#include "services/client/routine_client.h"
#include "services/client/routines_autres.h"
#include "services/client/routines_cours.h"
#include "services/client/routines_eleves.h"
#include "services/client/routines_matieres.h"
#include "services/client/routines_ressources.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_civilite.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_cursus.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_lettre_type.h"
#include "services/interfaces/service_matiere.h"
#include "services/interfaces/service_modalite_admission.h"
#include "services/interfaces/service_module.h"
#include "services/interfaces/service_option.h"
#include "services/interfaces/service_pays.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_ponderation.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_programme_contenu.h"
#include "services/interfaces/service_publication_sur_internet.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_salle.h"
#include "services/interfaces/service_site.h"
#include "services/interfaces/service_sms_type.h"
#include "services/interfaces/service_sous_famille.h"
#include "services/interfaces/service_statut_professeur.h"
#include "services/interfaces/service_td.h"
#include "services/interfaces/service_typologie_cours.h"
#include "services/tests/serveur_script_essai.h"

namespace tq {
namespace {

using namespace essai;
using R = TServeurScript::Reponse;

// Builds the fixed-capacity string that many routines take, the capacity being the template
// argument. The tests choose it to match the parameter, so C<16> goes with a resource's code and
// C<25> with a student's name. Texts passed this way below fit their capacity; the cutting of
// longer ones is exercised by the routines that take an ordinary string.
template <int N>
TChaineCourte<N> C(const std::string& texte) {
  return TChaineCourte<N>::DepuisTexte(texte);
}
// Brings the differing return types of the routines to one, so that a single table can hold them
// all: a boolean becomes 0 or 1 and an article number keeps its value. The expected values of the
// loop below are written in that same form.
template <class T>
int64_t V(T valeur) {
  return static_cast<int64_t>(valeur);
}

// Base 0 works through its list of server proxies: every routine's service
// is there, answered by the script.
class RoutinesParService : public EssaiBaseCouranteModele {
 protected:
  // Order matters here: the parent's SetUp must run first because the scripted server is built on
  // the proxies of the base it provides. The hooks come next, before any article or call, and the
  // services are registered last.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // Array results name their articles by IDENT in the current base.
    InstallerCrochetsBaseCourante(true);
    // The server is given the base's own list of proxies, the one the routines search for their
    // service. Whatever is registered through Servir is therefore found by a routine without the
    // test passing it anything, and emptying that list later takes all the services away at once.
    serveur = Ref<TServeurScript>(Nouveau<TServeurScript>(base->ProxiesServeur()));
    // A routine whose service is missing from the list gives its failure value instead of calling,
    // so a new routine on another interface needs its own line here, or its case fails on the
    // count of recorded calls.
    serveur->Servir<IServiceCours>();
    serveur->Servir<IServiceRessource>();
    serveur->Servir<IServiceClasse>();
    serveur->Servir<IServiceGroupe>();
    serveur->Servir<IServiceOption>();
    serveur->Servir<IServiceProfesseur>();
    serveur->Servir<IServiceSalle>();
    serveur->Servir<IServiceTD>();
    serveur->Servir<IServiceEleve>();
    serveur->Servir<IServicePays>();
    serveur->Servir<IServiceModaliteAdmission>();
    serveur->Servir<IServiceMatiere>();
    serveur->Servir<IServiceApportMatiere>();
    serveur->Servir<IServiceCursus>();
    serveur->Servir<IServiceModule>();
    serveur->Servir<IServicePersonnalisationCursus>();
    serveur->Servir<IServiceCalendrier>();
    serveur->Servir<IServiceCivilite>();
    serveur->Servir<IServiceFamille>();
    serveur->Servir<IServiceSousFamille>();
    serveur->Servir<IServiceStatutProfesseur>();
    serveur->Servir<IServicePonderation>();
    serveur->Servir<IServiceProgrammeContenu>();
    serveur->Servir<IServiceTypologieCours>();
    serveur->Servir<IServiceLettreType>();
    serveur->Servir<IServicePublicationSurInternet>();
    serveur->Servir<IServiceSMSType>();
    // Serves the settings of the site, which have no article number and are tested apart from the
    // big table of cases.
    serveur->Servir<IServiceSite>();
  }

  // Undoes SetUp in reverse: the hooks of the current base are removed while that base still
  // exists, and only then does the parent take it down.
  void TearDown() override {
    InstallerCrochetsBaseCourante(false);
    EssaiBaseCouranteModele::TearDown();
  }

  // An article of the table, made once (a blank record).
  uint32_t Article(TNetXi* t) {
    // The map entry is taken by reference, and a table seen for the first time gets 0. Since 0 is
    // no article, it means "not made yet", and the assignment further down fills the cache
    // directly. Had the creation failed, the entry would stay 0 and the next request would try
    // again.
    uint32_t& a = articles_[t];
    if (a) return a;
    void* curseur = CurseurTable(t);
    // Reading article 0 leaves the table without a current article, so the creation starts from a
    // known state rather than from whatever a previous case had read.
    XiLire(curseur, 0);
    Ref<IResultat> r(t->CreerArticleCourant());
    EXPECT_FALSE(r) << t->Nom();
    // The creation leaves the cursor on the new article, which is where its number is taken from.
    // It has to be noted before the next read, which moves the cursor away.
    a = XiArticleCourant(curseur);
    EXPECT_NE(a, 0u) << t->Nom();
    // The cursor is put back on nothing so that asking for an article has no lasting effect on it.
    // Otherwise a later check that a routine made this article current could pass without the
    // routine doing anything.
    XiLire(curseur, 0);
    return a;
  }
  // Weeks 1 and 9, chosen to fall in two different bytes. Each week is one bit counted from the
  // low end: week 1 is bit 1 of the first byte (02) and week 9 is bit 1 of the second (02), hence
  // the 02020000000000 found in the expected texts.
  static TypeDomaineHebdomadaire Semaine1() {
    TypeDomaineHebdomadaire d;
    d.Inclure(1);
    d.Inclure(9);
    return d;
  }
  // The same two weeks in the other domain type, for the routines that take a TypeDomaine. Both
  // forms reach the server as the same seven bytes, so the expected texts don't show which one a
  // routine accepts.
  static TypeDomaine DomaineDeSemaine1() { return DomaineDepuisHebdomadaire(Semaine1()); }
  // Two resources with their weeks, built on first use and kept by the fixture because the
  // routines receive a reference.
  const TAssociationCardinalDomaine& Ressources() {
    if (!ressources_) {
      ressources_.reset(new TAssociationCardinalDomaine);
      TypeDomaineHebdomadaire d;
      d.Inclure(2);
      // Resource 12 is added before resource 5, yet the calls are expected to carry [5,12], the
      // weeks following in that same order: 0202... for 5, then 04... for 12. The reversed
      // insertion is what shows that the association gives its elements back by rising number and
      // keeps each with its own domain.
      ressources_->Associer(12, d);
      ressources_->Associer(5, Semaine1());
    }
    return *ressources_;
  }
  // The owner is named in lower case and expected as 'DUPONT' in the calls, so the cases that use
  // it also cover the conversion to capitals made when the reference is filled.
  static TypeReferenceUtilisateur Proprietaire() {
    TypeReferenceUtilisateur r;
    AffecterReferenceUtilisateurParNom(r, "dupont");
    return r;
  }
  // Gives the live settings of the base, not a copy: what a test sets here is what the next
  // routine call reads. The base must hold a set under kNom of exactly this kind, since the
  // pointer cast is dereferenced directly.
  TParametresConfiguration& Configuration() {
    return *dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  }
  // Builds the object form of a number array, with the elements in the order given. The caller
  // owns it; the cases pass the raw pointer of a temporary, which is enough because the temporary
  // lives until the end of the whole call expression.
  static std::unique_ptr<TArrayOfNumero> Numeros(std::initializer_list<uint32_t> numeros) {
    std::unique_ptr<TArrayOfNumero> t(TArrayOfNumero::CreateAvecOptions(true, false));
    for (uint32_t n : numeros) t->Ajouter(n);
    return t;
  }
  // The text of a letter template: six bytes, the backslash being a single one once the literal is
  // read. The stream is emptied before each writing, so that repeated calls send the same six
  // bytes instead of a text that grows. No rewind follows the write, and the whole text is still
  // expected on the server's side.
  TStream& Contenu() {
    contenu_.SetSize(0);
    contenu_.Write("{\\rtf}", 6);
    return contenu_;
  }

  // The script and the record of the calls at once. A test sets reponse, numero, tableau and,
  // where needed, tableErreurs, enErreur or avantReponse before a call, then reads appels, Methode
  // and Arguments after it. These settings stay in force until changed, so each step has to set
  // what it depends on.
  Ref<TServeurScript> serveur;
  // Receivers for the numbers that some routines write through their parameters. The table of
  // cases doesn't look at them; the tests of the split courses and of the letter template check
  // such values with variables of their own.
  uint32_t g1 = 0, g2 = 0;

 private:
  // The article made for each table, keyed by the table's address. The fixture is rebuilt for each
  // test, so no number outlives the base it belongs to.
  std::map<TNetXi*, uint32_t> articles_;
  std::unique_ptr<TAssociationCardinalDomaine> ressources_;
  // Held as a member because Contenu returns a reference to it, which must stay valid while a
  // routine reads it.
  TMemoryStream contenu_;
};

// How a routine turns the server's answer into its own value. The four kinds differ mainly in what
// a success without a usable article means and in what a failure gives back; the loop of the first
// test derives the expected values from this choice alone.
enum class K {
  Booleen,         // True on a nil or non-error result
  Creation,        // True only when the new number is in the table, made current
  // Unlike Creation, a number that the table doesn't hold is still handed to the caller: with an
  // answer of 90000 the expected value is 90000 here and 0 for Creation.
  CreationNumero,  // the new number, found or not; 0 on failure
  // An answer without any course counts as a failure here: given course 7 and an empty array, the
  // routine returns 7, so its caller always has a course number to go on with.
  Cours,           // the first course given back; the given one on failure
};

// One routine under test. A case without a table has no article to find or make current, and one
// without a current form skips the last part of the loop, so the two trailing members may be left
// out; a current form, on the other hand, needs a table.
struct Cas {
  // Used to name the case in a failure message. Several cases share one name when a routine has
  // more than one form, so the name isn't a key.
  const char* routine;
  // The operation as the server records it, which is often shorter than the routine's name and is
  // shared between services: many of the cases expect plain "Creer".
  const char* methode;
  // Receives the number to act on. Routines that create something without referring to an existing
  // article ignore it, while the others must pass it on, because the loop calls this with 7, with
  // 0 and with a real article.
  std::function<int64_t(uint32_t)> appel;
  // The whole text must match, so it fixes the names, the order and the values of the arguments.
  // Booleans appear as 0 or 1, texts in quotes, domains and sets in hexadecimal, and arrays in
  // brackets. It is a std::string because a few cases insert a number known only at run time.
  std::string arguments;  // of appel(7), decoded
  K genre;
  // A plain function pointer, which is why the lambdas given for it carry a leading plus sign:
  // that converts them. The table is thus looked up when the case runs. It is required for the two
  // creation kinds, whose expected value depends on an article of that table.
  TNetXi* (*table)() = nullptr;  // the table read, or that of the current form
  // The variant that takes no number and works on the table's current article. Its other arguments
  // must be the same as those in appel, because the two recorded calls are compared as whole
  // texts.
  std::function<int64_t()> courant = nullptr;
};

// Runs the same three checks on every case: the call made, the value returned for each kind of
// answer, and the agreement between the numbered form and the current-article form. To cover a new
// routine, add a line to the table; the loop needs changing only for a new way of deriving the
// value.
TEST_F(RoutinesParService, EachRoutineReachesItsMethodWithItsArgumentsAndGivesItsValue) {
  // The site whose settings and the configuration the gated routines read.
  Configuration().SetSuiviModificationPageHTML(true);
  // The elements of the pairs travel as IDENTs of their tables.
  const uint32_t module = Article(TableModulesCourante());
  // These numbers are fetched before the table is built, because its expected texts are put
  // together from them at that moment. Being cached by Article, the same numbers come back when
  // the loop asks for the article of those tables.
  const uint32_t salle = Article(TableRessourcesCourante());
  const uint32_t eleve = Article(TableElevesCourante());
  // The expected texts are written for a call with 7. Where a number recurs, the other arguments
  // are chosen to differ from it, so that two swapped arguments show up: 7 and 9 for a pair of
  // articles, 7 and 8 for an array. AOption is not a parameter of these calls; the routine
  // supplies it, and its value varies from one routine to the next.
  const Cas cas[] = {
      {"CreerCoursParService", "Creer",
       [&](uint32_t) { return V(CreerCoursParService(3, 2, Ressources(), true, Semaine1())); },
       "ANumeroMatiere=3 ADuree=2 AListeRessource=[5,12] AListeDomaine=[02020000000000,04000000000000] AEstVariable=1 "
       "ADomaineCours=02020000000000 ADomainePotentiel=02020000000000 ANombreSemaine=2 AEstMobile=0 AEstCumulable=0",
       K::Creation, +[]() -> TNetXi* { return TableCoursCourante(); }},
      {"CreerCoursMobileParService", "Creer",
       [&](uint32_t) { return V(CreerCoursMobileParService(3, 2, Ressources(), false, Semaine1(), 4, true)); },
       "ANumeroMatiere=3 ADuree=2 AListeRessource=[5,12] AListeDomaine=[02020000000000,04000000000000] AEstVariable=0 "
       "ADomaineCours=00000000000000 ADomainePotentiel=02020000000000 ANombreSemaine=4 AEstMobile=1 AEstCumulable=1",
       K::Creation, +[]() -> TNetXi* { return TableCoursCourante(); }},
      {"ModifierTypologieCoursParService", "ModifierTypologieTableau",
       [&](uint32_t n) { return V(ModifierTypologieCoursParService(n, 4, DomaineDeSemaine1())); },
       "ATableauCours=[7] ANumeroTypologie=4 ADomaineTraitement=02020000000000 AOption=0", K::Cours, nullptr},
      {"MAJRelationsCoursPourPereParService", "MAJRelationsCoursPourPereNumero",
       [&](uint32_t n) { return V(MAJRelationsCoursPourPereParService(n)); }, "ANumeroCours=7", K::Booleen, nullptr},
      {"ModifierDureeCoursParService", "ModifierDureeTableau",
       [&](uint32_t n) { return V(ModifierDureeCoursParService(n, 3, true, false, Semaine1())); },
       "ATableauCours=[7] ADuree=3 AParLeHaut=1 AAutoriseSurIndisp=0 ADomaineTraitement=02020000000000 AOption=0",
       K::Cours, nullptr},
      {"AjouterDisponibiliteCoursParService", "AjouterDisponibilite",
       [&](uint32_t n) {
         // The bounds 2 and 5 and the domain go through unchanged, but the kind is sent after the
         // domain. GRDisponibilite arrives as 1, where the removal in the next case uses GRVoeu
         // and expects 0, so the two cases together show that the kind isn't fixed by the routine.
         return V(AjouterDisponibiliteCoursParService(n, 2, 5, GRDisponibilite, DomaineDeSemaine1()));
       },
       "ANumeroCours=7 ADebut=2 AFin=5 ADomaine=02020000000000 AGenre=1", K::Booleen, nullptr},
      {"EnleverDisponibiliteCoursParService", "EnleverDisponibilite",
       [&](uint32_t n) { return V(EnleverDisponibiliteCoursParService(n, 2, 5, GRVoeu, DomaineDeSemaine1())); },
       "ANumeroCours=7 ADebut=2 AFin=5 ADomaine=02020000000000 AGenre=0", K::Booleen, nullptr},
      {"SupprimerDisponibilitesCoursDuGenreParService", "SupprimerDisponibilitesDuGenre",
       [&](uint32_t n) { return V(SupprimerDisponibilitesCoursDuGenreParService(n, GRDisponibilite)); },
       "ANumeroCours=7 AGenre=1", K::Booleen, nullptr},
      {"SupprimerCoursParService", "SupprimerTableau",
       [&](uint32_t n) { return V(SupprimerCoursParService(n, DomaineDeSemaine1(), 5)); },
       "ATableauCours=[7] ADomaineTraitement=02020000000000 AEtatsouLeVerrouillageEstActifEnMono=05 AOption=2",
       K::Booleen, nullptr},
      {"FractionnerCoursParService", "Fractionner",
       [&](uint32_t n) { return V(FractionnerCoursParService(n, DomaineDeSemaine1(), 2, g1, g2)); },
       "ANumeroCours=7 ADomaineScission=02020000000000 ANbSemainesScission=2", K::Booleen, nullptr},
      {"ModifierProprietesPlacementCoursParService", "ModifierProprietesPlacementTableau",
       [&](uint32_t n) { return V(ModifierProprietesPlacementCoursParService(n, true, Mobile)); },
       "ATableauCours=[7] AFractionnable=1 AMobilite=1 AOption=2", K::Booleen, nullptr},
      {"CreerRelationCoursParService", "CreerRelationCours",
       [&](uint32_t n) { return V(CreerRelationCoursParService(n, 9, Semaine1())); },
       "ANumeroCours=7 ANumeroRessource=9 ADomaine=02020000000000 ATesterSiRessourceProtegee=1", K::Creation,
       +[]() -> TNetXi* { return TableRelationsCoursCourante(); }},
      {"ModifierRelationCoursParService", "ModifierRelationCours",
       [&](uint32_t n) { return V(ModifierRelationCoursParService(n, DomaineDeSemaine1())); },
       "ANumeroRelationCours=7 ADomaine=02020000000000", K::Booleen, nullptr},
      {"SupprimerRelationCoursParService", "SupprimerRelationCours",
       [&](uint32_t n) { return V(SupprimerRelationCoursParService(n)); }, "ANumeroRelationCours=7 AAussiLesFils=0",
       K::Booleen, nullptr},
      {"SupprimerRelationCoursParService", "SupprimerRelationCours",
       [&](uint32_t n) { return V(SupprimerRelationCoursParService(n, true)); },
       "ANumeroRelationCours=7 AAussiLesFils=1", K::Booleen, nullptr},
      {"SupprimerRelationCoursCoursEtRessourceParService", "SupprimerRelationCoursCoursEtRessource",
       [&](uint32_t n) { return V(SupprimerRelationCoursCoursEtRessourceParService(n, 9)); },
       "ANumeroCours=7 ANumeroRessource=9", K::Booleen, nullptr},
      {"CreerRessourceParService", "CreerRessource",
       [&](uint32_t) {
         // The form taking fixed-capacity strings returns the new number, hence CreationNumero and
         // a table. The kind TD is sent as 3 and the creation of the TD relations as 1.
         return V(CreerRessourceParService(TypeGenreRessource::TD, C<16>("CODE"), C<30>("Nom"), C<30>("Prenom"), 4,
                                           true, 25));
       },
       "AGenre=3 ACode='CODE' ANom='Nom' APrenom='Prenom' ANumeroPartition=4 ACreerRelationsTDs=1 AEffectif=25",
       K::CreationNumero, +[]() -> TNetXi* { return TableRessourcesCourante(); }},
      {"CreerRessourceParService", "CreerRessource",
       [&](uint32_t) {
         // The form taking ordinary strings only tells whether it worked, so it is a Booleen case
         // without a table: the answer's number 5 is expected to give 1, not 5. Its code of 20
         // letters must arrive cut to 16, and GenreSalle is sent as 5.
         return V(CreerRessourceParService(GenreSalle, std::string(20, 'c'), "Nom", "Prenom", 0, 1, 30));
       },
       "AGenre=5 ACode='cccccccccccccccc' ANom='Nom' APrenom='Prenom' ANumeroPartition=0 ACreerRelationsTDs=1 "
       "AEffectif=30",
       K::Booleen, nullptr},
      {"CreerClasseParService", "Creer", [&](uint32_t) { return V(CreerClasseParService("3A", "Troisieme A", 28)); },
       "ACode='3A' ANom='Troisieme A' AEffectif=28", K::CreationNumero,
       +[]() -> TNetXi* { return TableRessourcesCourante(); }},
      {"CreerGroupeParService", "Creer", [&](uint32_t) { return V(CreerGroupeParService("G1", "Groupe", 12)); },
       "ACode='G1' ANom='Groupe' AEffectif=12", K::CreationNumero,
       +[]() -> TNetXi* { return TableRessourcesCourante(); }},
      {"CreerOptionParService", "Creer", [&](uint32_t) { return V(CreerOptionParService("LAT", "Latin", 4, 10)); },
       "ACode='LAT' ANom='Latin' ANumeroPartition=4 AEffectif=10", K::CreationNumero,
       +[]() -> TNetXi* { return TableRessourcesCourante(); }},
      {"CreerProfesseurParService", "Creer",
       [&](uint32_t) { return V(CreerProfesseurParService("DUP", "Dupont", "Ana")); },
       "ACode='DUP' ANom='Dupont' APrenom='Ana'", K::CreationNumero,
       +[]() -> TNetXi* { return TableRessourcesCourante(); }},
      {"CreerSalleParService", "Creer", [&](uint32_t) { return V(CreerSalleParService("S1", "Salle 1", 30)); },
       "ACode='S1' ANom='Salle 1' AEffectif=30", K::CreationNumero,
       +[]() -> TNetXi* { return TableRessourcesCourante(); }},
      {"CreerTDParService", "Creer", [&](uint32_t) { return V(CreerTDParService("TD1", "TD un", 4, false, 15)); },
       "ACode='TD1' ANom='TD un' ANumeroPartition=4 ACreerRelationsTDs=0 AEffectif=15", K::CreationNumero,
       +[]() -> TNetXi* { return TableRessourcesCourante(); }},
      {"ModifierNomRessourceParService", "ModifierNom",
       [&](uint32_t n) { return V(ModifierNomRessourceParService(n, C<30>("Nom"))); }, "ANumeroRessource=7 ANom='Nom'",
       K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierNomRessourceCouranteParService(C<30>("Nom"))); }},
      {"ModifierCodeRessourceParService", "ModifierCode",
       [&](uint32_t n) { return V(ModifierCodeRessourceParService(n, C<16>("CODE"))); },
       "ANumeroRessource=7 ACode='CODE'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierCodeRessourceCouranteParService(C<16>("CODE"))); }},
      {"ModifierMaxHeuresJourRessourceParService", "ModifierMaxHeuresJour",
       [&](uint32_t n) { return V(ModifierMaxHeuresJourRessourceParService(n, 6)); },
       "ANumeroRessource=7 AMaxHeuresJour=6", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierMaxHeuresJourRessourceCouranteParService(6)); }},
      {"ModifierMaxHeuresHebdoRessourceParService", "ModifierMaxHeuresHebdo",
       [&](uint32_t n) { return V(ModifierMaxHeuresHebdoRessourceParService(n, 30)); },
       "ANumeroRessource=7 AMaxHeuresHebdo=30", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierMaxHeuresHebdoRessourceCouranteParService(30)); }},
      {"ModifierEffectifSaisiRessourceParService", "ModifierEffectifSaisi",
       [&](uint32_t n) { return V(ModifierEffectifSaisiRessourceParService(n, 24)); },
       "ANumeroRessource=7 AEffectif=24", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierEffectifSaisiRessourceCouranteParService(24)); }},
      {"ModifierCursusRessourceParService", "ModifierCursus",
       [&](uint32_t n) { return V(ModifierCursusRessourceParService(n, 3)); }, "ANumeroRessource=7 ANumeroCursus=3",
       K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierCursusRessourceCouranteParService(3)); }},
      {"ModifierProprioRessourceParService", "ModifierProprio",
       [&](uint32_t n) { return V(ModifierProprioRessourceParService(n, Proprietaire())); },
       "ANumeroRessource=7 AProprietaire='DUPONT'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierProprioRessourceCouranteParService(Proprietaire())); }},
      {"ModifierIdentifiantRessourceParService", "ModifierIdentifiant",
       [&](uint32_t n) { return V(ModifierIdentifiantRessourceParService(n, C<80>("ID-1"))); },
       "ANumeroRessource=7 AIdentifiant='ID-1'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierIdentifiantRessourceCouranteParService(C<80>("ID-1"))); }},
      {"MettreAJourDomaineModifieRessourceParService", "MettreAJourDomaineModifie",
       [&](uint32_t n) { return V(MettreAJourDomaineModifieRessourceParService(n, false, Semaine1())); },
       "ANumeroRessource=7 AAjout=0 ADomaine=02020000000000", K::Booleen, nullptr},
      {"AjouterLibelleClasseParService", "AjouterLibelleClasse",
       [&](uint32_t n) { return V(AjouterLibelleClasseParService(n, "Libelle")); },
       "ANumeroRessource=7 ALibelle='Libelle'", K::Creation, +[]() -> TNetXi* { return TableLibelleClasseCourante(); }},
      {"ModifierHorsEnseignementTDParService", "ModifierHorsEnseignement",
       [&](uint32_t n) { return V(ModifierHorsEnseignementTDParService(n, true)); },
       "ANumeroRessource=7 AHorsEnseignement=1", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierHorsEnseignementTDCourantParService(true)); }},
      {"ModifierLiensClasseSelonElevesParService", "ModifierLiensSelonEleves",
       [&](uint32_t n) { return V(ModifierLiensClasseSelonElevesParService(n, true)); },
       "ANumeroRessource=7 ALiensSelonEleves=1", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierLiensClasseSelonElevesClasseCouranteParService(true)); }},
      {"AjouterComposanteGroupeParService", "AjouterComposante",
       [&](uint32_t n) { return V(AjouterComposanteGroupeParService(n, 9)); }, "ANumeroRessource=7 ANumeroGroupe=9",
       K::Booleen, nullptr},
      {"ModifierCiviliteProfesseurParService", "ModifierCivilite",
       [&](uint32_t n) { return V(ModifierCiviliteProfesseurParService(n, 2)); },
       "ANumeroRessource=7 ANumeroCivilite=2", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierCiviliteProfesseurCourantParService(2)); }},
      {"ModifierMotDePasseProfesseurParService", "ModifierMotDePasse",
       [&](uint32_t n) { return V(ModifierMotDePasseProfesseurParService(n, C<30>("secret"))); },
       "ANumeroRessource=7 AMotDePasse='secret'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierMotDePasseProfesseurCourantParService(C<30>("secret"))); }},
      {"ModifierPrenomProfesseurParService", "ModifierPrenom",
       [&](uint32_t n) { return V(ModifierPrenomProfesseurParService(n, C<30>("Ana"))); },
       "ANumeroRessource=7 APrenom='Ana'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierPrenomProfesseurCourantParService(C<30>("Ana"))); }},
      {"ModifierNomJFProfesseurParService", "ModifierNomJF",
       [&](uint32_t n) { return V(ModifierNomJFProfesseurParService(n, C<30>("Martin"))); },
       "ANumeroRessource=7 ANom='Martin'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierNomJFProfesseurCourantParService(C<30>("Martin"))); }},
      {"ModifierEmailProfesseurParService", "ModifierEmail",
       [&](uint32_t n) { return V(ModifierEmailProfesseurParService(n, C<50>("a@b.fr"))); },
       "ANumeroRessource=7 AEmail='a@b.fr'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierEmailProfesseurCourantParService(C<50>("a@b.fr"))); }},
      {"ModifierDateProfesseurParService", "ModifierDate",
       [&](uint32_t n) { return V(ModifierDateProfesseurParService(n, 45000.5)); }, "ANumeroRessource=7 ADate=45000.5",
       K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierDateProfesseurCourantParService(45000.5)); }},
      {"ModifierAdresse1ProfesseurParService", "ModifierAdresse1",
       [&](uint32_t n) { return V(ModifierAdresse1ProfesseurParService(n, C<60>("1 rue"))); },
       "ANumeroRessource=7 AAdresse='1 rue'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierAdresse1ProfesseurCourantParService(C<60>("1 rue"))); }},
      {"ModifierAdresse2ProfesseurParService", "ModifierAdresse2",
       [&](uint32_t n) { return V(ModifierAdresse2ProfesseurParService(n, C<60>("bis"))); },
       "ANumeroRessource=7 AAdresse='bis'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierAdresse2ProfesseurCourantParService(C<60>("bis"))); }},
      {"ModifierCodePostalProfesseurParService", "ModifierCodePostal",
       [&](uint32_t n) { return V(ModifierCodePostalProfesseurParService(n, C<5>("75001"))); },
       "ANumeroRessource=7 ACodePostal='75001'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierCodePostalProfesseurCourantParService(C<5>("75001"))); }},
      {"ModifierVilleProfesseurParService", "ModifierVille",
       [&](uint32_t n) { return V(ModifierVilleProfesseurParService(n, 8)); }, "ANumeroRessource=7 ANumeroVille=8",
       K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierVilleProfesseurCourantParService(8)); }},
      {"ModifierTelephonePortableProfesseurParService", "ModifierTelephonePortable",
       [&](uint32_t n) { return V(ModifierTelephonePortableProfesseurParService(n, C<20>("0600"))); },
       "ANumeroRessource=7 ATelephonePortable='0600'", K::Booleen,
       +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierTelephonePortableProfesseurCourantParService(C<20>("0600"))); }},
      {"ModifierTelephoneFixeProfesseurParService", "ModifierTelephoneFixe",
       [&](uint32_t n) { return V(ModifierTelephoneFixeProfesseurParService(n, C<20>("0100"))); },
       "ANumeroRessource=7 ATelephoneFixe='0100'", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierTelephoneFixeProfesseurCourantParService(C<20>("0100"))); }},
      {"ModifierQuotiteServiceProfesseurParService", "ModifierQuotiteService",
       [&](uint32_t n) { return V(ModifierQuotiteServiceProfesseurParService(n, -3)); },
       "ANumeroRessource=7 AQuotite=-3", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierQuotiteServiceProfesseurCourantParService(-3)); }},
      {"ModifierNombreSallesParService", "ModifierNombreSalles",
       [&](uint32_t n) { return V(ModifierNombreSallesParService(n, 2)); }, "ANumeroRessource=7 ANombreSalles=2",
       K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierNombreSallesSalleCouranteParService(2)); }},
      {"ModifierSiteSalleParService", "ModifierSite", [&](uint32_t n) { return V(ModifierSiteSalleParService(n, 3)); },
       "ANumeroRessource=7 ANumeroSite=3", K::Booleen, +[]() -> TNetXi* { return TableRessourcesCourante(); },
       [&] { return V(ModifierSiteSalleCouranteParService(3)); }},
      {"AjouterLibelleSalleParService", "AjouterLibelleSalle",
       [&](uint32_t n) { return V(AjouterLibelleSalleParService(n, "Labo")); }, "ANumeroRessource=7 ALibelle='Labo'",
       K::Creation, +[]() -> TNetXi* { return TableLibelleSalleCourante(); }},
      {"ModifierGroupeDeSalleDuTableauParService", "ModifierGroupeDeSalleDuTableau",
       [&](uint32_t n) {
         // The rooms are passed as an array made on the spot, the loop's number first and 8 after
         // it, while the group is a separate argument. Both rooms are expected in one call, in
         // that order, rather than in a call for each room.
         return V(ModifierGroupeDeSalleDuTableauParService({n, 8}, 9));
       },
       "ATableauSalles=[7,8] ANumeroGroupe=9 AOption=1", K::Booleen, nullptr},
      {"SupprimerTableauRessourceParService", "SupprimerTableau",
       [&](uint32_t n) {
         // The second parameter, which would receive the articles that couldn't be deleted, is
         // left at its default here. What it receives is checked in the test on failed deletions.
         return V(SupprimerTableauRessourceParService({n, 8}));
       },
       "ATableauRessources=[7,8] AOption=1", K::Booleen, nullptr},
      {"CreerEleveParService", "Creer",
       [&](uint32_t) { return V(CreerEleveParService(C<25>("Nom"), C<25>("Prenom"), 40000)); },
       "ANom='Nom' APrenom='Prenom' ADate=40000", K::Creation, +[]() -> TNetXi* { return TableElevesCourante(); }},
      {"CreerPaysParService", "Creer",
       [&](uint32_t) { return V(CreerPaysParService(C<30>("France"), C<30>("Francaise"), C<3>("FRA"))); },
       "ANom='France' ANationalite='Francaise' ACode='FRA'", K::Creation,
       +[]() -> TNetXi* { return TablePaysCourante(); }},
      {"CreerModaliteAdmissionParService", "Creer",
       [&](uint32_t) { return V(CreerModaliteAdmissionParService(C<60>("Concours"))); }, "ALibelle='Concours'",
       K::Creation, +[]() -> TNetXi* { return TableModalitesAdmissionCourante(); }},
      {"InsererEleveDansLaRessourceParService", "InsererDansLaRessource",
       [&](uint32_t n) { return V(InsererEleveDansLaRessourceParService(n, 9)); }, "ANumeroEleve=7 ANumeroRessource=9",
       K::Creation, +[]() -> TNetXi* { return TableRelationsRessourceEleveCourante(); }},
      {"InsererTableauElevesDansLaRessourceParService", "InsererTableauDansLaRessource",
       [&](uint32_t n) { return V(InsererTableauElevesDansLaRessourceParService({n, 8}, 9)); },
       "ATableauEleves=[7,8] ANumeroRessource=9 AOption=1", K::Booleen, nullptr},
      {"RetirerEleveDeLaRessourceParService", "RetirerDeLaRessource",
       [&](uint32_t n) { return V(RetirerEleveDeLaRessourceParService(n, 9, true)); },
       "ANumeroEleve=7 ANumeroRessource=9 ASupprimerLiensAuto=1", K::Booleen, nullptr},
      {"SupprimerTableauEleveParService", "SupprimerTableau",
       [&](uint32_t n) { return V(SupprimerTableauEleveParService({n, 8})); }, "ATableauEleves=[7,8] AOption=1",
       K::Booleen, nullptr},
      {"ModifierNomEleveParService", "ModifierNom",
       [&](uint32_t n) { return V(ModifierNomEleveParService(n, C<25>("Nom"))); }, "ANumeroEleve=7 ANom='Nom'",
       K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierNomEleveCourantParService(C<25>("Nom"))); }},
      {"ModifierNomJFEleveParService", "ModifierNomJF",
       [&](uint32_t n) { return V(ModifierNomJFEleveParService(n, C<25>("NomJF"))); }, "ANumeroEleve=7 ANom='NomJF'",
       K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierNomJFEleveCourantParService(C<25>("NomJF"))); }},
      {"ModifierPrenomEleveParService", "ModifierPrenom",
       [&](uint32_t n) { return V(ModifierPrenomEleveParService(n, C<25>("Prenom"))); },
       "ANumeroEleve=7 APrenom='Prenom'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierPrenomEleveCourantParService(C<25>("Prenom"))); }},
      {"ModifierNumeroNationalEleveParService", "ModifierNumeroNational",
       [&](uint32_t n) { return V(ModifierNumeroNationalEleveParService(n, C<16>("123"))); },
       "ANumeroEleve=7 ANumeroNational='123'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierNumeroNationalEleveCourantParService(C<16>("123"))); }},
      {"ModifierDateEleveParService", "ModifierDate",
       [&](uint32_t n) { return V(ModifierDateEleveParService(n, 40000.25)); }, "ANumeroEleve=7 ADate=40000.25",
       K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierDateEleveCourantParService(40000.25)); }},
      {"ModifierCiviliteEleveParService", "ModifierCivilite",
       [&](uint32_t n) { return V(ModifierCiviliteEleveParService(n, 2)); }, "ANumeroEleve=7 ANumeroCivilite=2",
       K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierCiviliteEleveCourantParService(2)); }},
      {"ModifierLieuEleveParService", "ModifierLieu", [&](uint32_t n) { return V(ModifierLieuEleveParService(n, 3)); },
       "ANumeroEleve=7 ANumeroLieu=3", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierLieuEleveCourantParService(3)); }},
      {"ModifierPaysEleveParService", "ModifierPays", [&](uint32_t n) { return V(ModifierPaysEleveParService(n, 4)); },
       "ANumeroEleve=7 ANumeroNationalite=4", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierPaysEleveCourantParService(4)); }},
      {"ModifierSexeEleveParService", "ModifierSexe",
       [&](uint32_t n) { return V(ModifierSexeEleveParService(n, true)); }, "ANumeroEleve=7 ASexe=1", K::Booleen,
       +[]() -> TNetXi* { return TableElevesCourante(); }, [&] { return V(ModifierSexeEleveCourantParService(true)); }},
      {"ModifierCursusEleveParService", "ModifierCursus",
       [&](uint32_t n) { return V(ModifierCursusEleveParService(n, C<60>("Bac"))); }, "ANumeroEleve=7 ACursus='Bac'",
       K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierCursusEleveCourantParService(C<60>("Bac"))); }},
      {"ModifierRedoublantEleveParService", "ModifierRedoublant",
       [&](uint32_t n) { return V(ModifierRedoublantEleveParService(n, true)); }, "ANumeroEleve=7 ARedoublant=1",
       K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierRedoublantEleveCourantParService(true)); }},
      {"ModifierModaliteAdmissionEleveParService", "ModifierModaliteAdmission",
       [&](uint32_t n) { return V(ModifierModaliteAdmissionEleveParService(n, 5)); },
       "ANumeroEleve=7 ANumeroModaliteAdmission=5", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierModaliteAdmissionEleveCourantParService(5)); }},
      {"ModifierEmailEleveParService", "ModifierEmail",
       [&](uint32_t n) { return V(ModifierEmailEleveParService(n, C<60>("e@l.fr"))); },
       "ANumeroEleve=7 AEmail='e@l.fr'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierEmailEleveCourantParService(C<60>("e@l.fr"))); }},
      {"ModifierAdresse1EleveParService", "ModifierAdresse1",
       [&](uint32_t n) { return V(ModifierAdresse1EleveParService(n, C<60>("1 rue"))); },
       "ANumeroEleve=7 AAdresse1='1 rue'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierAdresse1EleveCourantParService(C<60>("1 rue"))); }},
      {"ModifierAdresse2EleveParService", "ModifierAdresse2",
       [&](uint32_t n) { return V(ModifierAdresse2EleveParService(n, C<60>("bis"))); },
       "ANumeroEleve=7 AAdresse2='bis'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierAdresse2EleveCourantParService(C<60>("bis"))); }},
      {"ModifierCodePostalEleveParService", "ModifierCodePostal",
       [&](uint32_t n) { return V(ModifierCodePostalEleveParService(n, C<5>("69000"))); },
       "ANumeroEleve=7 ACodePostal='69000'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierCodePostalEleveCourantParService(C<5>("69000"))); }},
      {"ModifierVilleEleveParService", "ModifierVille",
       [&](uint32_t n) { return V(ModifierVilleEleveParService(n, 6)); }, "ANumeroEleve=7 ANumeroVille=6", K::Booleen,
       +[]() -> TNetXi* { return TableElevesCourante(); }, [&] { return V(ModifierVilleEleveCourantParService(6)); }},
      {"ModifierTelephoneFixeEleveParService", "ModifierTelephoneFixe",
       [&](uint32_t n) { return V(ModifierTelephoneFixeEleveParService(n, C<20>("0100"))); },
       "ANumeroEleve=7 ATelephone='0100'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierTelephoneFixeEleveCourantParService(C<20>("0100"))); }},
      {"ModifierTelephonePortableEleveParService", "ModifierTelephonePortable",
       [&](uint32_t n) { return V(ModifierTelephonePortableEleveParService(n, C<20>("0600"))); },
       "ANumeroEleve=7 ATelephone='0600'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierTelephonePortableEleveCourantParService(C<20>("0600"))); }},
      {"ModifierProprioEleveParService", "ModifierProprio",
       [&](uint32_t n) { return V(ModifierProprioEleveParService(n, Proprietaire())); },
       "ANumeroEleve=7 AProprietaire='DUPONT'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierProprioEleveCourantParService(Proprietaire())); }},
      {"ModifierIdentifiantEleveParService", "ModifierIdentifiant",
       [&](uint32_t n) { return V(ModifierIdentifiantEleveParService(n, C<80>("ID"))); },
       "ANumeroEleve=7 AIdentifiant='ID'", K::Booleen, +[]() -> TNetXi* { return TableElevesCourante(); },
       [&] { return V(ModifierIdentifiantEleveCourantParService(C<80>("ID"))); }},
      {"CreerMatiereParService", "Creer",
       [&](uint32_t) { return V(CreerMatiereParService(std::string(20, 'm'), "Maths")); },
       "ACode='mmmmmmmmmmmmmmmm' ALibelle='Maths'", K::Creation, +[]() -> TNetXi* { return TableMatiereCourante(); }},
      {"ModifierCodeMatiereParService", "ModifierCode",
       [&](uint32_t n) { return V(ModifierCodeMatiereParService(n, C<16>("MATH"))); }, "ANumeroMatiere=7 ACode='MATH'",
       K::Booleen, +[]() -> TNetXi* { return TableMatiereCourante(); },
       [&] { return V(ModifierCodeMatiereCouranteParService(C<16>("MATH"))); }},
      {"ModifierLibelleMatiereParService", "ModifierLibelle",
       [&](uint32_t n) { return V(ModifierLibelleMatiereParService(n, C<30>("Maths"))); },
       "ANumeroMatiere=7 ALibelle='Maths'", K::Booleen, +[]() -> TNetXi* { return TableMatiereCourante(); },
       [&] { return V(ModifierLibelleMatiereCouranteParService(C<30>("Maths"))); }},
      {"ModifierNomCompletMatiereParService", "ModifierNomComplet",
       [&](uint32_t n) { return V(ModifierNomCompletMatiereParService(n, C<65>("Mathematiques"))); },
       "ANumeroMatiere=7 ANomComplet='Mathematiques'", K::Booleen, +[]() -> TNetXi* { return TableMatiereCourante(); },
       [&] { return V(ModifierNomCompletMatiereCouranteParService(C<65>("Mathematiques"))); }},
      {"ModifierIdentifiantMatiereParService", "ModifierIdentifiant",
       [&](uint32_t n) { return V(ModifierIdentifiantMatiereParService(n, C<80>("ID"))); },
       "ANumeroMatiere=7 AIdentifiant='ID'", K::Booleen, +[]() -> TNetXi* { return TableMatiereCourante(); },
       [&] { return V(ModifierIdentifiantMatiereCouranteParService(C<80>("ID"))); }},
      {"ModifierCoeffMatiereParService", "ModifierCoeff",
       [&](uint32_t n) { return V(ModifierCoeffMatiereParService(n, 2)); }, "ANumeroMatiere=7 ACoeff=2", K::Booleen,
       +[]() -> TNetXi* { return TableMatiereCourante(); },
       [&] { return V(ModifierCoeffMatiereCouranteParService(2)); }},
      {"ModifierMaxHeuresJourMatiereParService", "ModifierMaxHeuresJour",
       [&](uint32_t n) { return V(ModifierMaxHeuresJourMatiereParService(n, 3)); }, "ANumeroMatiere=7 AMaxHeuresJour=3",
       K::Booleen, +[]() -> TNetXi* { return TableMatiereCourante(); },
       [&] { return V(ModifierMaxHeuresJourMatiereCouranteParService(3)); }},
      {"ModifierMaxHeuresHebdoMatiereParService", "ModifierMaxHeuresHebdo",
       [&](uint32_t n) { return V(ModifierMaxHeuresHebdoMatiereParService(n, 9)); },
       "ANumeroMatiere=7 AMaxHeuresHebdo=9", K::Booleen, +[]() -> TNetXi* { return TableMatiereCourante(); },
       [&] { return V(ModifierMaxHeuresHebdoMatiereCouranteParService(9)); }},
      {"ModifierProprioMatiereParService", "ModifierProprio",
       [&](uint32_t n) { return V(ModifierProprioMatiereParService(n, Proprietaire())); },
       "ANumeroMatiere=7 AProprietaire='DUPONT'", K::Booleen, +[]() -> TNetXi* { return TableMatiereCourante(); },
       [&] { return V(ModifierProprioMatiereCouranteParService(Proprietaire())); }},
      {"SupprimerTableauMatiereParService", "SupprimerTableau",
       [&](uint32_t n) { return V(SupprimerTableauMatiereParService({n, 8}, nullptr)); },
       "ATableauMatieres=[7,8] AOption=1", K::Booleen, nullptr},
      {"AjouterApportALaMatierePourLElementDuGenreParService", "AjouterApportALaMatierePourLElementDuGenre",
       [&](uint32_t) {
         // The element and its kind travel as one pair, so the article of the module and
         // ApportModule become (number,2). The last two arguments also change places on the way:
         // the type 5 is given before the boolean here, but AAvecAjout is sent before ANumeroType.
         // The negative quantity checks that the sign is kept.
         return V(AjouterApportALaMatierePourLElementDuGenreParService(-2, 3, module, ApportModule, 5, true));
       },
       "AQuotite=-2 ANumeroMatiere=3 ANumeroEtGenreApport=(" + std::to_string(module) +
           ",2) AAvecAjout=1 ANumeroType=5",
       K::Creation, +[]() -> TNetXi* { return TableApportMatiereCourante(); }},
      {"ModifierQuotiteApportMatiereParService", "ModifierQuotite",
       [&](uint32_t n) { return V(ModifierQuotiteApportMatiereParService(n, -4)); }, "ANumeroApportMatiere=7 ADuree=-4",
       K::Booleen, +[]() -> TNetXi* { return TableApportMatiereCourante(); },
       [&] { return V(ModifierQuotiteApportMatiereCourantParService(-4)); }},
      {"ModifierTypeApportMatiereParService", "ModifierType",
       [&](uint32_t n) { return V(ModifierTypeApportMatiereParService(n, 2)); }, "ANumeroApportMatiere=7 ANumeroType=2",
       K::Booleen, +[]() -> TNetXi* { return TableApportMatiereCourante(); },
       [&] { return V(ModifierTypeApportMatiereCourantParService(2)); }},
      {"ModifierMatiereApportMatiereParService", "ModifierMatiere",
       [&](uint32_t n) { return V(ModifierMatiereApportMatiereParService(n, 3)); },
       "ANumeroApportMatiere=7 ANumeroMatiere=3", K::Booleen, +[]() -> TNetXi* { return TableApportMatiereCourante(); },
       [&] { return V(ModifierMatiereApportMatiereCourantParService(3)); }},
      {"SupprimerApportMatiereParService", "Supprimer",
       [&](uint32_t n) { return V(SupprimerApportMatiereParService(n)); }, "ANumeroApportMatiere=7", K::Booleen,
       +[]() -> TNetXi* { return TableApportMatiereCourante(); },
       [&] { return V(SupprimerApportMatiereCourantParService()); }},
      {"CreerCursusParService", "Creer",
       [&](uint32_t) { return V(CreerCursusParService(C<50>("Licence"), C<20>("L1"))); },
       "ALibelle='Licence' ACode='L1'", K::Creation, +[]() -> TNetXi* { return TableCursusCourante(); }},
      {"ModifierLibelleCursusParService", "ModifierLibelle",
       [&](uint32_t n) { return V(ModifierLibelleCursusParService(n, C<50>("Licence"))); },
       "ANumeroCursus=7 ALibelle='Licence'", K::Booleen, +[]() -> TNetXi* { return TableCursusCourante(); },
       [&] { return V(ModifierLibelleCursusCourantParService(C<50>("Licence"))); }},
      {"ModifierCodeCursusParService", "ModifierCode",
       [&](uint32_t n) { return V(ModifierCodeCursusParService(n, C<20>("L1"))); }, "ANumeroCursus=7 ACode='L1'",
       K::Booleen, +[]() -> TNetXi* { return TableCursusCourante(); },
       [&] { return V(ModifierCodeCursusCourantParService(C<20>("L1"))); }},
      {"SupprimerTableauCursusParService", "SupprimerTableau",
       [&](uint32_t n) { return V(SupprimerTableauCursusParService({n, 8})); }, "ATableauCursus=[7,8] AOption=1",
       K::Booleen, nullptr},
      {"AjouterModuleCursusParService", "AjouterModule",
       [&](uint32_t n) { return V(AjouterModuleCursusParService(n, 9)); }, "ANumeroCursus=7 ANumeroModule=9",
       K::Creation, +[]() -> TNetXi* { return TableRelationsCursusModuleCourante(); }},
      {"EnleverModuleCursusParService", "EnleverModule",
       [&](uint32_t n) { return V(EnleverModuleCursusParService(n, 9)); }, "ANumeroCursus=7 ANumeroModule=9",
       K::Booleen, nullptr},
      {"CreerModuleAvecCodeParService", "CreerAvecCode",
       [&](uint32_t) { return V(CreerModuleAvecCodeParService(C<50>("Module"), C<20>("M1"))); },
       "ALibelle='Module' ACode='M1'", K::Creation, +[]() -> TNetXi* { return TableModulesCourante(); }},
      {"ModifierLibelleModuleParService", "ModifierLibelle",
       [&](uint32_t n) { return V(ModifierLibelleModuleParService(n, C<50>("Module"))); },
       "ANumeroModule=7 ALibelle='Module'", K::Booleen, +[]() -> TNetXi* { return TableModulesCourante(); },
       [&] { return V(ModifierLibelleModuleCourantParService(C<50>("Module"))); }},
      {"ModifierCodeModuleParService", "ModifierCode",
       [&](uint32_t n) { return V(ModifierCodeModuleParService(n, C<20>("M1"))); }, "ANumeroModule=7 ACode='M1'",
       K::Booleen, +[]() -> TNetXi* { return TableModulesCourante(); },
       [&] { return V(ModifierCodeModuleCourantParService(C<20>("M1"))); }},
      {"SupprimerTableauModuleParService", "SupprimerTableau",
       [&](uint32_t n) { return V(SupprimerTableauModuleParService({n, 8})); }, "ATableauModules=[7,8] AOption=1",
       K::Booleen, nullptr},
      {"CreerOuModifierCochePersonnalisationCursusParService", "CreerOuModifierCoche",
       [&](uint32_t n) { return V(CreerOuModifierCochePersonnalisationCursusParService(n, 9, true)); },
       "ANumeroRessource=7 ANumeroApportMatiere=9 AEstCoche=1", K::Creation,
       +[]() -> TNetXi* { return TableRelationApportPeriodeCourante(); }},
      {"MettreA0CalendrierPersonnalisationCursusParService", "MettreA0Calendrier",
       [&](uint32_t n) { return V(MettreA0CalendrierPersonnalisationCursusParService(n)); },
       "ANumeroPersonnalisationCursus=7", K::Booleen, +[]() -> TNetXi* { return TableRelationApportPeriodeCourante(); },
       [&] { return V(MettreA0CalendrierPersonnalisationCursusCouranteParService()); }},
      {"SupprimerPersonnalisationCursusParService", "Supprimer",
       [&](uint32_t n) { return V(SupprimerPersonnalisationCursusParService(n)); }, "ANumeroPersonnalisationCursus=7",
       K::Booleen, +[]() -> TNetXi* { return TableRelationApportPeriodeCourante(); },
       [&] { return V(SupprimerPersonnalisationCursusCouranteParService()); }},
      {"CreerCalendrierParService", "Creer",
       [&](uint32_t n) { return V(CreerCalendrierParService(std::string(40, 'k'), n)); },
       "ALibelle='kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk' ANumeroModele=7", K::Creation,
       +[]() -> TNetXi* { return TableCalendrierCourante(); }},
      {"CreerCiviliteParService", "Creer", [&](uint32_t) { return V(CreerCiviliteParService("Madame")); },
       "ANom='Madam'", K::Creation, +[]() -> TNetXi* { return TableCiviliteCourante(); }},
      {"AjouterSousFamilleAElementParService", "AjouterSousFamilleAElement",
       [&](uint32_t n) { return V(AjouterSousFamilleAElementParService(n, salle, GF_Salles)); },
       "ANumeroSousFamille=7 ANumeroEtGenreElement=(" + std::to_string(salle) + ",4)", K::Creation,
       +[]() -> TNetXi* { return TableRelationsFamilleCourante(); }},
      {"EnleverSousFamilleAElementParService", "EnleverSousFamilleAElement",
       [&](uint32_t n) { return V(EnleverSousFamilleAElementParService(n, eleve, GF_Eleves)); },
       "ANumeroSousFamille=7 ANumeroEtGenreElement=(" + std::to_string(eleve) + ",3)", K::Booleen, nullptr},
      {"SupprimerTableauRelationsFamilleParService", "SupprimerTableauRelationsFamille",
       [&](uint32_t n) { return V(SupprimerTableauRelationsFamilleParService(Numeros({n, 8}).get())); },
       "ATableauRelationsFamilles=[7,8] AOption=1", K::Booleen, nullptr},
      {"SupprimerTableauRelationsFamilleParService", "SupprimerTableauRelationsFamille",
       [&](uint32_t n) { return V(SupprimerTableauRelationsFamilleParService(std::vector<uint32_t>{n, 8})); },
       "ATableauRelationsFamilles=[7,8] AOption=1", K::Booleen, nullptr},
      {"CreerSousFamilleParService", "Creer",
       [&](uint32_t n) { return V(CreerSousFamilleParService(C<30>("Sous"), n)); }, "ANom='Sous' ANumeroFamille=7",
       K::Creation, +[]() -> TNetXi* { return TableSousFamillesCourante(); }},
      {"ModifierNomSousFamilleParService", "ModifierNom",
       [&](uint32_t n) { return V(ModifierNomSousFamilleParService(n, C<30>("Sous"))); },
       "ANumeroSousFamille=7 ANom='Sous'", K::Booleen, +[]() -> TNetXi* { return TableSousFamillesCourante(); },
       [&] { return V(ModifierNomSousFamilleCouranteParService(C<30>("Sous"))); }},
      {"SupprimerTableauSousFamilleParService", "SupprimerTableau",
       [&](uint32_t n) { return V(SupprimerTableauSousFamilleParService(Numeros({n, 8}).get(), nullptr)); },
       "ATableauSousFamilles=[7,8] AOption=1", K::Booleen, nullptr},
      {"CreerStatutProfesseurParService", "Creer",
       [&](uint32_t) { return V(CreerStatutProfesseurParService("Certifie", 648, 18, 0)); },
       "ANom='Certifie' AQuotite=648 AT1=18 AT3=0", K::Creation,
       +[]() -> TNetXi* { return TableStatutProfesseurCourante(); }},
      {"ModifierDefautStatutProfesseurParService", "ModifierDefaut",
       [&](uint32_t n) { return V(ModifierDefautStatutProfesseurParService(n, true)); },
       "ANumeroStatutProfesseur=7 ADefaut=1", K::Booleen, +[]() -> TNetXi* { return TableStatutProfesseurCourante(); },
       [&] { return V(ModifierDefautStatutProfesseurCourantParService(true)); }},
      {"CreerPonderationParService", "Creer", [&](uint32_t) { return V(CreerPonderationParService(150)); },
       "AValeur=150", K::Creation, +[]() -> TNetXi* { return TablePonderationCourante(); }},
      {"ModifierValeurPonderationParService", "ModifierValeur",
       [&](uint32_t n) { return V(ModifierValeurPonderationParService(n, 120)); }, "ANumeroPonderation=7 AValeur=120",
       K::Booleen, +[]() -> TNetXi* { return TablePonderationCourante(); },
       [&] { return V(ModifierValeurPonderationCouranteParService(120)); }},
      {"SupprimerTableauPonderationParService", "SupprimerTableau",
       [&](uint32_t n) { return V(SupprimerTableauPonderationParService(Numeros({n, 8}).get())); },
       "ATableauPonderation=[7,8] AOption=1", K::Booleen, nullptr},
      {"ModifierNoOrdreProgrammeContenuParService", "ModifierNoOrdre",
       [&](uint32_t n) { return V(ModifierNoOrdreProgrammeContenuParService(n, 3, true)); },
       "ANumeroProgrammeContenu=7 ANoOrdreProgrammeContenu=3 AAvecInversion=1", K::Booleen,
       +[]() -> TNetXi* { return TableProgrammesContenusCourante(); },
       [&] { return V(ModifierNoOrdreProgrammeContenuCourantParService(3, true)); }},
      {"CreerTypologieCoursParService", "Creer",
       [&](uint32_t) { return V(CreerTypologieCoursParService(std::string(20, 't'), ST_Td)); },
       "ANom='ttttttttttttt' AStructure=2", K::Creation, +[]() -> TNetXi* { return TableTypologieCoursCourante(); }},
      {"CreerLettreTypeParService", "Creer",
       [&](uint32_t) {
         // The stream is filled again at each evaluation, since the loop makes this call several
         // times. The new number comes back through g1 while the returned value only says whether
         // the template was made and found, which is what a Creation case compares.
         return V(CreerLettreTypeParService("modele.rtf", Contenu(), "Lettre", 1, 2, 45000, true, false, g1));
       },
       "ANomDuFichier='modele.rtf' AStream='{\\rtf}' ALibelle='Lettre' ACategorie=1 ADestinataire=2 "
       "ADateCreation=45000 AEstModifiable=1 AEstDefaut=0",
       K::Creation, +[]() -> TNetXi* { return TableLettresTypesCourante(); }},
      {"CreerPublicationSurInternetParService", "Creer",
       [&](uint32_t n) {
         // The name of 40 letters must arrive cut to 30, as the calendar's label does. The two
         // booleans are given different values so that an exchange of APublie and AModifie would
         // be seen.
         return V(CreerPublicationSurInternetParService(n, std::string(40, 'p'), 2, "valeur", 3, true, false));
       },
       "AIdentPere=7 ANom='pppppppppppppppppppppppppppppp' AIndice=2 AValeur='valeur' ATypeVariable=3 APublie=1 "
       "AModifie=0",
       K::Creation, +[]() -> TNetXi* { return TablePublicationSurInternetCourante(); }},
      {"ModifierValeurPublicationSurInternetParService", "ModifierValeur",
       [&](uint32_t n) { return V(ModifierValeurPublicationSurInternetParService(n, C<255>("v"), true)); },
       "ANumeroPublicationSurInternet=7 AValeur='v' AModifie=1", K::Booleen,
       +[]() -> TNetXi* { return TablePublicationSurInternetCourante(); },
       [&] { return V(ModifierValeurPublicationSurInternetCouranteParService("v", true)); }},
      {"ModifierPubliePublicationSurInternetParService", "ModifierPublie",
       [&](uint32_t n) { return V(ModifierPubliePublicationSurInternetParService(n, true, false)); },
       "ANumeroPublicationSurInternet=7 APublie=1 AModifie=0", K::Booleen,
       +[]() -> TNetXi* { return TablePublicationSurInternetCourante(); },
       [&] { return V(ModifierPubliePublicationSurInternetCouranteParService(true, false)); }},
      {"SupprimerPublicationSurInternetParService", "Supprimer",
       [&](uint32_t n) { return V(SupprimerPublicationSurInternetParService(n)); }, "ANumeroPublicationSurInternet=7",
       K::Booleen, +[]() -> TNetXi* { return TablePublicationSurInternetCourante(); },
       [&] { return V(SupprimerPublicationSurInternetCouranteParService()); }},
  };
  // The server and the cursors are shared by all the cases, so each part below sets the answer,
  // the record of calls and the current article again instead of counting on what the previous
  // case left.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.routine);
    // Looked up once per case, now that the base is in place; null for the routines that neither
    // create an article nor have a current form.
    TNetXi* table = c.table ? c.table() : nullptr;
    // The method and its arguments.
    serveur->appels.clear();
    // A nil result is a success for these routines. The number and the array are both filled so
    // that the same setting serves any kind of routine; the returned value is ignored at this
    // stage, only the call counts.
    serveur->reponse = R::Nil;
    serveur->numero = 5;
    serveur->tableau = {5};
    c.appel(7);
    // Stops the test when there is no call, as the two checks that follow describe the latest
    // recorded one. It also refuses a routine that reaches the server twice for a single request.
    ASSERT_EQ(serveur->appels.size(), 1u);
    EXPECT_EQ(serveur->Methode(), c.methode);
    // Compares names, order and values at once. The number 7 given above is what appears as the
    // first argument of most of these texts.
    EXPECT_EQ(serveur->Arguments(), c.arguments);
    // The value on each answer.
    const uint32_t present = table ? Article(table) : 5;
    // A number that no article made by this test reaches. It stands for a success whose article
    // isn't in the local table, the case that separates the two creation kinds.
    const uint32_t absent = 90000;
    // One scripted answer and the value it must give. The number and the array are both present
    // because a routine reads one or the other: the creations read the number, the course routines
    // the array.
    struct Issue {
      R reponse;
      uint32_t numero;
      std::vector<uint32_t> tableau;
      int64_t attendu;
    };
    std::vector<Issue> issues;
    // The expected values depend only on the kind, so a case added to the table gets its four
    // answers without writing them. In every kind an error result and a raised exception lead to
    // the same value.
    switch (c.genre) {
      case K::Booleen:
        // The number and the array play no part: only the nature of the answer decides. A result
        // object that reports success counts just like a nil one.
        issues = {{R::Nil, 5, {5}, 1}, {R::Succes, 5, {5}, 1}, {R::Erreur, 5, {5}, 0}, {R::Exception, 5, {5}, 0}};
        break;
      case K::Creation:
        // A success isn't enough: with 90000, which the table doesn't hold, the value is 0. The
        // error and the exception carry an existing number on purpose, to show that it is
        // disregarded when the call failed.
        issues = {{R::Nil, present, {}, 1},
                  {R::Succes, absent, {}, 0},
                  {R::Erreur, present, {}, 0},
                  {R::Exception, present, {}, 0}};
        break;
      case K::CreationNumero:
        // On success the server's number is returned as it is, so 90000 is expected although it
        // can't be made current. After a failure the value is 0 even though the script had a valid
        // number ready.
        issues = {{R::Nil, present, {}, present},
                  {R::Succes, absent, {}, absent},
                  {R::Erreur, present, {}, 0},
                  {R::Exception, present, {}, 0}};
        break;
      case K::Cours:
        // The first answer replaces course 7 with 11. The second is a success without any course
        // and keeps 7. The last two offer 11 with a failure, and 7 must still come back.
        issues = {{R::Nil, 0, {11}, 11}, {R::Succes, 0, {}, 7}, {R::Erreur, 0, {11}, 7}, {R::Exception, 0, {11}, 7}};
        break;
    }
    // Each answer is tried with a new call. The numeric value of the answer is added to the trace
    // because the routine's name alone wouldn't tell which of the four failed.
    for (const Issue& i : issues) {
      SCOPED_TRACE(static_cast<int>(i.reponse));
      serveur->reponse = i.reponse;
      serveur->numero = i.numero;
      serveur->tableau = i.tableau;
      // Without this the article made current by one answer would still be so for the next, and
      // the check after a failure, which expects 0, would say nothing about the routine.
      if (table) XiLire(CurseurTable(table), 0);
      EXPECT_EQ(c.appel(7), i.attendu);
      // Found, the new article is current; a failure reads nothing.
      if ((c.genre == K::Creation || c.genre == K::CreationNumero) && i.reponse != R::Succes) {
        // The success with an absent number is left out by the condition above, which leaves the
        // nil answer, expected to have read the new article, and the two failures, expected to
        // have left the cursor on nothing.
        EXPECT_EQ(ArticleCourantTable(table), i.reponse == R::Nil ? present : 0u);
      }
    }
    // The current-article form: article 0 without one, else the current one.
    if (c.courant) {
      // Set again because the last answer tried above was an exception. Here the two forms are
      // compared on an ordinary success.
      serveur->reponse = R::Nil;
      const uint32_t courant = Article(table);
      // First without a current article, then with a real one. With 0 the routine must still call
      // and send 0, rather than give up; with the article, the number sent must be the one under
      // the cursor.
      for (uint32_t article : {0u, courant}) {
        XiLire(CurseurTable(table), article);
        serveur->appels.clear();
        // The current-article form goes first, while the cursor is still where the test put it.
        // The numbered form then gets the same number explicitly, so both should leave identical
        // records, at positions 0 and 1.
        c.courant();
        c.appel(article);
        ASSERT_EQ(serveur->appels.size(), 2u);
        // Neither text is written out here: the numbered form was already checked against its
        // expected arguments, so agreement with it is enough, and it also holds for numbers other
        // than 7.
        EXPECT_EQ(serveur->appels[0].methode, serveur->appels[1].methode);
        EXPECT_EQ(serveur->appels[0].arguments, serveur->appels[1].arguments);
      }
    }
  }
}

// Deleting, moving or inserting nothing is a success, and the server isn't troubled with it. The
// object arrays are tried both empty and, for the family relations, as a null pointer, which
// counts as empty.
TEST_F(RoutinesParService, AnArrayRoutineGivenNoElementSucceedsWithoutACall) {
  const std::vector<uint32_t> aucun;
  std::unique_ptr<TArrayOfNumero> vide = Numeros({});
  // Starts at a value no empty deletion could give, to see that the count is really written.
  int32_t echecs = 9;
  // Starts with an element so that the list of failures can be seen to stay as it was: with
  // nothing to delete the routine returns before touching it.
  std::vector<uint32_t> enErreur{4};
  // Wrapped as functions without parameters so that the routines can be run in one loop. Each has
  // its other arguments filled with plausible values, which must not matter when there are no
  // elements.
  const std::function<bool()> routines[] = {
      [&] { return SupprimerTableauCoursParService(aucun, echecs, Semaine1(), 0); },
      [&] { return ModifierGroupeDeSalleDuTableauParService(aucun, 9); },
      [&] { return SupprimerTableauRessourceParService(aucun, &enErreur); },
      [&] { return InsererTableauElevesDansLaRessourceParService(aucun, 9); },
      [&] { return SupprimerTableauEleveParService(aucun); },
      [&] { return SupprimerTableauMatiereParService(aucun, nullptr); },
      [&] { return SupprimerTableauCursusParService(aucun); },
      [&] { return SupprimerTableauModuleParService(aucun); },
      [&] { return SupprimerTableauRelationsFamilleParService(vide.get()); },
      [&] { return SupprimerTableauRelationsFamilleParService(nullptr); },
      [&] { return SupprimerTableauRelationsFamilleParService(aucun); },
      [&] { return SupprimerTableauSousFamilleParService(vide.get(), nullptr); },
      [&] { return SupprimerTableauPonderationParService(vide.get()); },
  };
  // Even without a service.
  serveur->reponse = R::Exception;
  // The script would raise on any call and the routine would then return false, so a true result
  // already shows that the empty array was recognised beforehand.
  for (const auto& routine : routines) EXPECT_TRUE(routine());
  EXPECT_TRUE(serveur->appels.empty());
  // The count of the failed courses is reset even though no call is made, whereas the list checked
  // next keeps its former content: the two output parameters don't follow the same rule.
  EXPECT_EQ(echecs, 0);
  EXPECT_EQ(enErreur, (std::vector<uint32_t>{4}));
}

// Between entering and leaving the section, only a child course is sent for compaction; a parent
// or a simple course is returned as it was given. Outside it, the same routine sends the course
// whatever its kind.
TEST_F(RoutinesParService, ACompactionInsideATreatmentSectionCallsOnlyForAChildCourse) {
  // Indexed by the value of the course's kind, so cours[CoursFils] is the number of the child
  // course. This relies on the three kinds having distinct values below 3.
  uint32_t cours[3];
  for (uint8_t parente : {CoursPere, CoursFils, CoursSimple}) {
    TypeCoursMemoire c{};
    TableCoursCourante()->InitialiserEnregistrement(&c);
    c.Parente = parente;
    // A creation that works returns a null result, hence the assertion that there is none. The
    // number is written straight into the slot of its kind.
    ASSERT_FALSE(Ref<IResultat>(TableCoursCourante()->CreerArticle(&c, cours[parente])));
  }
  serveur->tableau = {40};
  // Must be paired with the exit below. The checks in between are EXPECTs, which don't leave the
  // function, so the section is closed even when one of them doesn't hold.
  EntrerSectionTraitementCours();
  EXPECT_EQ(CompacterCoursParService(cours[CoursPere]), cours[CoursPere]);
  EXPECT_EQ(CompacterCoursParService(cours[CoursSimple]), cours[CoursSimple]);
  EXPECT_TRUE(serveur->appels.empty());
  // The child is the one kind that reaches the server inside the section, and the course returned
  // is the first of the scripted array, 40, not the one given.
  EXPECT_EQ(CompacterCoursParService(cours[CoursFils]), 40u);
  EXPECT_EQ(serveur->Arguments(), "ATableauCours=[" + std::to_string(cours[CoursFils]) + "] AOption=2");
  // The array form gives the source back untouched.
  serveur->appels.clear();
  std::vector<uint32_t> dest{1};
  // The array contains a child course, which the single form would have sent. The array form
  // doesn't look at the kinds inside a section: it copies its source to the destination, replacing
  // the 1 placed there, and makes no call.
  CompacterTableauCoursParService({cours[CoursFils], cours[CoursPere]}, dest);
  EXPECT_EQ(dest, (std::vector<uint32_t>{cours[CoursFils], cours[CoursPere]}));
  EXPECT_TRUE(serveur->appels.empty());
  SortirSectionTraitementCours();
  // Outside, every course is compacted, whatever the result says; nothing
  // given back or a failure leaves the course given.
  const struct {
    R reponse;
    std::vector<uint32_t> tableau;
    uint32_t attendu;
  } issues[] = {{R::Nil, {41}, 41},
                {R::Erreur, {42}, 42},
                {R::Nil, {}, cours[CoursPere]},
                {R::Exception, {43}, cours[CoursPere]}};
  for (const auto& i : issues) {
    serveur->reponse = i.reponse;
    serveur->tableau = i.tableau;
    EXPECT_EQ(CompacterCoursParService(cours[CoursPere]), i.attendu);
  }
}

// The destination starts with an element, 8, so each outcome can be told apart: replaced by the
// server's courses, replaced by the source, or left alone.
TEST_F(RoutinesParService, TheArrayCompactionEmptiesItsDestinationOrGivesTheSourceBackOnFailure) {
  const struct {
    R reponse;
    std::vector<uint32_t> source;
    std::vector<uint32_t> attendu;
    bool appel;
  } cas[] = {
      {R::Nil, {1, 2}, {30, 31}, true},
      {R::Erreur, {1, 2}, {30, 31}, true},
      {R::Exception, {1, 2}, {1, 2}, true},
      {R::Nil, {}, {8}, false},  // untouched
  };
  // The array of the script is set again for each row, along with the answer. Even the failing row
  // offers {30,31}, so finding {1,2} there shows that the offered courses weren't taken.
  for (const auto& c : cas) {
    serveur->appels.clear();
    serveur->reponse = c.reponse;
    serveur->tableau = {30, 31};
    std::vector<uint32_t> dest{8};
    CompacterTableauCoursParService(c.source, dest);
    EXPECT_EQ(dest, c.attendu);
    EXPECT_EQ(serveur->appels.size(), c.appel ? 1u : 0u);
  }
  // One array for both.
  std::vector<uint32_t> meme{1, 2};
  serveur->reponse = R::Exception;
  CompacterTableauCoursParService(meme, meme);
  EXPECT_EQ(meme, (std::vector<uint32_t>{1, 2}));
}

// The routine calls when there is at least one course and something to do to it: weeks to add or
// remove, or a number of sessions. Whatever happens, the destination is emptied first, so the
// initial 9 is never expected back.
TEST_F(RoutinesParService, TheWeeksOfCoursesChangeOnlyWhenSomethingIsToChange) {
  TypeDomaineHebdomadaire horsSemaines;
  // A domain whose bytes aren't all zero and which still contains no week. A test on the raw bytes
  // would take it for a change, so the row using it shows that only the bits of real weeks count.
  horsSemaines.Octets[0] = 1;  // bit 0 holds no week
  // Just the inputs that decide whether to call vary from row to row; the remaining arguments are
  // the same for all and are checked in full at the end of the test.
  const struct {
    TypeDomaineHebdomadaire dpaAjouter;
    int32_t seances;
    std::vector<uint32_t> cours;
    R reponse;
    bool appel;
    std::vector<uint32_t> attendu;
  } cas[] = {
      {DOMAINE_VIDE, 0, {3}, R::Nil, false, {}},  {horsSemaines, -1, {3}, R::Nil, false, {}},
      {DOMAINE_VIDE, 1, {3}, R::Nil, true, {50}}, {Semaine1(), 0, {3}, R::Erreur, true, {50}},
      {Semaine1(), 0, {}, R::Nil, false, {}},     {Semaine1(), 0, {3}, R::Exception, true, {}},
  };
  for (const auto& c : cas) {
    serveur->appels.clear();
    serveur->reponse = c.reponse;
    serveur->tableau = {50};
    std::vector<uint32_t> dest{9};
    // Of the four domains only the first, the weeks to add, comes from the row. The three others
    // stay empty so that they can't cause the call by themselves.
    ModifierDomainesCoursParService(c.cours, c.dpaAjouter, DOMAINE_VIDE, DOMAINE_VIDE, DOMAINE_VIDE, true, c.seances,
                                    false, 3, true, 12, false, true, Semaine1(), dest);
    EXPECT_EQ(dest, c.attendu);
    // Tells apart two rows with the same empty result: no call at all, and a call that raised.
    ASSERT_EQ(serveur->appels.size(), c.appel ? 1u : 0u);
  }
  serveur->appels.clear();
  std::vector<uint32_t> dest;
  // This time the weeks are in the second domain, so a removal alone also leads to a call. The
  // domains differ in content and the small values 2, 3 and 12 differ from one another, which
  // makes an exchange of neighbouring arguments visible in the text below.
  ModifierDomainesCoursParService({3}, DOMAINE_VIDE, Semaine1(), DOMAINE_VIDE, DOMAINE_VIDE, true, 2, false, 3, true,
                                  12, false, true, Semaine1(), dest);
  EXPECT_EQ(serveur->Methode(), "ModifierDomainesTableau");
  EXPECT_EQ(serveur->Arguments(),
            "ATableauCours=[3] ADPAAjouter=00000000000000 ADPAEnlever=02020000000000 ADCAAjouter=00000000000000 "
            "ADCAEnlever=00000000000000 ADAffecteViaPeriode=1 ANouvNbSeances=2 AOnForce=0 "
            "AEtatsOuLeVerrouillageEstActifEnMono=03 APlacementSurJourFerie=1 APlaceFutur=12 "
            "AOnForcePlacementCours=0 ADeplacementDomaineAEnleverVersDomaineAJouter=1 "
            "APeriodeAffichage=02020000000000 AOption=2");
}

// The routines that change a course's subject or place, split it or compact it each treat the
// answer in their own way, which is why they aren't lines of the general table.
TEST_F(RoutinesParService, TheCourseResultsOfTheirOwn) {
  // The subject's change gives the course back even on a failure; the place
  // only on success.
  const struct {
    R reponse;
    uint32_t matiere;
    uint32_t place;
  } issues[] = {{R::Nil, 60, 60}, {R::Erreur, 60, 0}, {R::Exception, 0, 0}};
  for (const auto& i : issues) {
    serveur->reponse = i.reponse;
    serveur->numero = 60;
    // The result is a course number, so 0 is the sign of a failure here. A caller can't go on with
    // it as it could with the 7 that the typology or duration routines return.
    EXPECT_EQ(ModifierMatiereCoursParService(7, 3, Semaine1()), i.matiere);
    EXPECT_EQ(serveur->Arguments(), "ANumeroCours=7 ANumeroMatiere=3 ADomaineTraitement=02020000000000");
    // Both calls of a round are kept in the record, which isn't cleared between them. The text
    // compared after each call is that of the latest one, so the order of these four checks
    // matters.
    EXPECT_EQ(ModifierPlaceCoursSurDomaineParService(7, 14, Pose, Semaine1(), true, false, true, 6, true, DOMAINE_VIDE),
              i.place);
    EXPECT_EQ(serveur->Arguments(),
              "ANumeroCours=7 APlace=14 AEtat=2 ADomaine=02020000000000 AForcerSurBleu=1 AForcerSurRouge=0 "
              "APlacementSurJourFerie=1 AEtatsouLeVerrouillageEstActif=06 ADomaineTraitement=00000000000000");
  }
  // Split courses come back in the out values.
  serveur->reponse = R::Nil;
  serveur->numero = 61;
  // Start at 0 so that the numbers seen afterwards can only come from the call. The script has a
  // single number to give and puts it in both, hence 61 twice; a real split would be expected to
  // give two courses.
  uint32_t dans = 0, hors = 0;
  EXPECT_TRUE(FractionnerCoursParService(7, DomaineDeSemaine1(), 1, dans, hors));
  EXPECT_EQ(dans, 61u);
  EXPECT_EQ(hors, 61u);
  // Without the service each routine gives its failure value.
  base->ProxiesServeur()->Vider();
  // A missing service gives the same value as an exception: the course itself for the routines
  // that hand a course on, 0 for the change of subject and for the creation returning a number,
  // false for the other creation.
  EXPECT_EQ(ModifierTypologieCoursParService(7, 1, DomaineDeSemaine1()), 7u);
  EXPECT_EQ(ModifierDureeCoursParService(7, 1, false, false, Semaine1()), 7u);
  EXPECT_EQ(CompacterCoursParService(7), 7u);
  EXPECT_EQ(ModifierMatiereCoursParService(7, 3, Semaine1()), 0u);
  EXPECT_FALSE(CreerCoursParService(3, 2, Ressources(), false, Semaine1()));
  EXPECT_EQ(CreerClasseParService("C", "C", 1), 0u);
}

// When the result carries a table of the articles that couldn't be deleted, the deletion of
// courses gives their number, and the deletions of resources, subjects and sub-families give the
// articles themselves.
TEST_F(RoutinesParService, TheFailedArticlesOfADeletionAreCountedOrCopied) {
  // The routines count or copy the articles of the result's table whatever
  // it is: calendars here, which the table gives IDENTs.
  uint32_t cours[4];
  // The position of the element, found by subtracting the start of the array from its address,
  // makes the four labels different: "Periode 0" to "Periode 3".
  for (uint32_t& c : cours) {
    TypeCalendrierMemoire m;
    InitialiserCalendrier(m);
    SetLibelleCalendrier(m, "Periode " + std::to_string(&c - cours));
    ASSERT_FALSE(Ref<IResultat>(TableCalendrierCourante()->CreerArticle(&m, c)));
  }
  serveur->reponse = R::ErreurTableau;
  // The script is told which table the failed articles belong to, then which articles they are.
  // This setting stays in force for the other deletions below, even those of resources and
  // subjects.
  serveur->tableErreurs = TableCalendrierCourante()->Handle();
  serveur->enErreur = {cours[1], cours[3]};
  // A value no count can have, so the 2 expected below must have been written by the routine.
  int32_t echecs = -1;
  // Three articles are asked for and the count must be 2, the number in the result's list, not 3.
  // One of those, cours[3], is in both lists, as is cours[1], while cours[2] is taken as deleted.
  EXPECT_FALSE(SupprimerTableauCoursParService({cours[1], cours[2], cours[3]}, echecs, Semaine1(), 1));
  EXPECT_EQ(echecs, 2);
  // A success counts none.
  serveur->reponse = R::Nil;
  EXPECT_TRUE(SupprimerTableauCoursParService({cours[1]}, echecs, Semaine1(), 1));
  // The 2 of the previous call is replaced, not added to: the count describes the latest deletion
  // alone.
  EXPECT_EQ(echecs, 0);

  // The deletions of resources, subjects and sub-families copy theirs when
  // asked (the articles of the result's table, here courses).
  serveur->reponse = R::ErreurTableau;
  // Only one article fails now, and it is the first of the two asked for in the next call, so the
  // copy can be told from the request itself.
  serveur->enErreur = {cours[2]};
  const uint32_t a = cours[2];
  // The 99 placed beforehand must be gone after the call: the list is replaced by the failed
  // articles and doesn't accumulate from one deletion to the next.
  std::vector<uint32_t> ressources{99};
  EXPECT_FALSE(SupprimerTableauRessourceParService({a, 2}, &ressources));
  EXPECT_EQ(ressources, (std::vector<uint32_t>{a}));
  // The receiving list is optional. Without it the routine must still report the failure, simply
  // without saying which articles are concerned.
  EXPECT_FALSE(SupprimerTableauRessourceParService({a, 2}, nullptr));
  // The same rule for the object form of the list: after the call it holds one element, so the 99
  // was removed before the copy. The assertion on the size comes before the element is read.
  std::unique_ptr<TArrayOfNumero> matieres = Numeros({99});
  EXPECT_FALSE(SupprimerTableauMatiereParService({a}, matieres.get()));
  ASSERT_EQ(matieres->GetNombreElements(), 1);
  EXPECT_EQ(matieres->GetElements(0), a);
  EXPECT_FALSE(SupprimerTableauMatiereParService({a}, nullptr));
  std::unique_ptr<TArrayOfNumero> sousFamilles = Numeros({});
  // Here the list of failures starts empty, and the articles to delete are an object array too,
  // alive until the call has returned.
  EXPECT_FALSE(SupprimerTableauSousFamilleParService(Numeros({a}).get(), sousFamilles.get()));
  ASSERT_EQ(sousFamilles->GetNombreElements(), 1);
  EXPECT_EQ(sousFamilles->GetElements(0), a);
  // Another failure copies nothing.
  serveur->reponse = R::Erreur;
  // An error without a table of articles leaves the list exactly as it was: 99 stays, although the
  // previous kind of failure would have removed it. A caller can't therefore take an old content
  // for the articles of this failure without first emptying its list.
  ressources = {99};
  EXPECT_FALSE(SupprimerTableauRessourceParService({a}, &ressources));
  EXPECT_EQ(ressources, (std::vector<uint32_t>{99}));
}

// Two independent settings are involved: GestionParEleves decides for the class links and
// SuiviModificationPageHTML for the additions of weeks. The rows cover the four combinations, so a
// routine reading the wrong setting is caught by one of the last two.
TEST_F(RoutinesParService, TheConfigurationGatesTheClassLinksAndTheAdditionsOfWeeks) {
  const struct {
    bool parEleves;
    bool suivi;
    bool liens;  // the class links' routine calls
    bool ajout;  // an addition of weeks calls
  } cas[] = {
      {true, true, true, true}, {false, false, false, false}, {true, false, true, false}, {false, true, false, true}};
  for (const auto& c : cas) {
    // Both settings are written at each turn because the configuration keeps them from one row to
    // the next.
    Configuration().SetGestionParEleves(c.parEleves);
    Configuration().SetSuiviModificationPageHTML(c.suivi);
    serveur->appels.clear();
    // When the setting forbids it, the routine returns false and makes no call. The value
    // therefore doesn't tell a refusal by the configuration from a failure of the server.
    EXPECT_EQ(ModifierLiensClasseSelonElevesParService(7, true), c.liens);
    EXPECT_EQ(serveur->appels.size(), c.liens ? 1u : 0u);
    serveur->appels.clear();
    // The two calls are the two forms of the routine, one taking a boolean with a weekly domain
    // and the other the number 1 with a general domain. Both must obey the same setting, hence two
    // calls or none.
    EXPECT_EQ(MettreAJourDomaineModifieRessourceParService(7, true, Semaine1()), c.ajout);
    EXPECT_EQ(MettreAJourDomaineModifieRessourceParService(7, 1, DomaineDeSemaine1()), c.ajout);
    EXPECT_EQ(serveur->appels.size(), c.ajout ? 2u : 0u);
    // A removal always calls.
    serveur->appels.clear();
    // With false as the second argument the weeks are taken away, and the setting has no say: this
    // must succeed in the rows where the addition was refused as well.
    EXPECT_TRUE(MettreAJourDomaineModifieRessourceParService(7, false, Semaine1()));
    EXPECT_EQ(serveur->Arguments(), "ANumeroRessource=7 AAjout=0 ADomaine=02020000000000");
  }
}

// Follows one student from creation to modification: the new article arrives in the table during
// the call, the routine makes it current, and the next routine finds it without being given a
// number.
TEST_F(RoutinesParService, ACreatedStudentIsTheOneTheCurrentFormsChange) {
  TNetXi* eleves = TableElevesCourante();
  // The server's creation reaches the replica before its answer.
  serveur->avantReponse = [&] {
    XiLire(CurseurTable(eleves), 0);
    Ref<IResultat> r(eleves->CreerArticleCourant());
    serveur->numero = XiArticleCourant(CurseurTable(eleves));
    // The creation made by the hook has left its article current. That is undone here, so that the
    // check made after the call proves that the routine read the article itself.
    XiLire(CurseurTable(eleves), 0);
  };
  ASSERT_TRUE(CreerEleveParService(C<25>("Durand"), C<25>("Lea"), 40000));
  // The number chosen by the hook during the call. It is kept apart to be compared with the cursor
  // and with the argument of the following call.
  const uint32_t cree = serveur->numero;
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(ArticleCourantTable(eleves), cree);
  // Otherwise the next calls would each add another student and clear the cursor, and the current
  // form would no longer be working on the student just created.
  serveur->avantReponse = nullptr;
  // No number is given: the one expected in the arguments below is that of the student made
  // current by the creation.
  EXPECT_TRUE(ModifierEmailEleveCourantParService(C<60>("lea@ecole.fr")));
  EXPECT_EQ(serveur->Methode(), "ModifierEmail");
  EXPECT_EQ(serveur->Arguments(), "ANumeroEleve=" + std::to_string(cree) + " AEmail='lea@ecole.fr'");
  // Without a current programme content, contribution or personalisation
  // the operation is still called, with 0.
  XiLire(CurseurTable(TableProgrammesContenusCourante()), 0);
  EXPECT_TRUE(ModifierNoOrdreProgrammeContenuCourantParService(2, false));
  EXPECT_EQ(serveur->Arguments(), "ANumeroProgrammeContenu=0 ANoOrdreProgrammeContenu=2 AAvecInversion=0");
  XiLire(CurseurTable(TableApportMatiereCourante()), 0);
  // Even a deletion is sent with 0 when there is no current article: the client side doesn't stop
  // it.
  EXPECT_TRUE(SupprimerApportMatiereCourantParService());
  EXPECT_EQ(serveur->Arguments(), "ANumeroApportMatiere=0");
}

// These three routines put an element and its kind together in a pair for the duration of the
// call. An exception in the middle must not escape to the caller: it becomes false, and the pair
// has to be released on that path as on the ordinary one.
TEST_F(RoutinesParService, TheTemporaryPairsGoWhenTheCallRaises) {
  serveur->reponse = R::Exception;
  // The element numbers are plain small values here, with no article made for them beforehand. The
  // routines still reach the server, as the count of three below shows.
  EXPECT_FALSE(AjouterApportALaMatierePourLElementDuGenreParService(1, 2, 3, ApportCursus, 0, false));
  EXPECT_FALSE(AjouterSousFamilleAElementParService(1, 2, GF_Matieres));
  EXPECT_FALSE(EnleverSousFamilleAElementParService(1, 2, GF_Matieres));
  EXPECT_EQ(serveur->appels.size(), 3u);
}

// These routines have no article and no result to examine: having returned is the success, having
// raised is the failure. That is why only two answers are tried, where the general table tries
// four.
TEST_F(RoutinesParService, TheSiteSettingsAreDoneWhenTheCallReturns) {
  const struct {
    std::function<bool()> appel;
    const char* methode;
    const char* arguments;
  } cas[] = {
      {[] { return ModifierActivationSiteParService(SurPauses); }, "ModifierActivation", "AGenreActivation=2"},
      {[] { return ModifierActivationPauseSiteParService(2, true); }, "ModifierActivationPause",
       "ANumeroPause=2 AActivation=1"},
      {[] { return ModifierPositionPauseSiteParService(3, 17); }, "ModifierPositionPause",
       "ANumeroPause=3 APosition=17"},
      {[] { return ModifierMaxChangementsProfSiteParService(4); }, "ModifierMaxChangementsProf", "AMaxChangement=4"},
      {[] { return ModifierMaxChangementsElevesSiteParService(5); }, "ModifierMaxChangementsEleves",
       "AMaxChangement=5"},
  };
  for (const auto& c : cas) {
    // The method names the case in a failure message, being different in each of the five rows.
    SCOPED_TRACE(c.methode);
    serveur->reponse = R::Nil;
    EXPECT_TRUE(c.appel());
    EXPECT_EQ(serveur->Methode(), c.methode);
    EXPECT_EQ(serveur->Arguments(), c.arguments);
    serveur->reponse = R::Exception;
    // The same call is repeated with an exception, which must be turned into false instead of
    // reaching the caller.
    EXPECT_FALSE(c.appel());
  }
}

// Looks at the two results of the creation separately: the returned boolean and the number written
// through the last parameter.
TEST_F(RoutinesParService, ALetterTemplateLeavesItsNumberOnlyWhenMade) {
  const uint32_t present = Article(TableLettresTypesCourante());
  const struct {
    R reponse;
    uint32_t numero;
    bool attendu;
    uint32_t article;
  } cas[] = {{R::Nil, present, true, present},
             {R::Nil, 90000, false, 90000},
             {R::Erreur, present, false, 0},
             {R::Exception, present, false, 0}};
  for (const auto& c : cas) {
    serveur->reponse = c.reponse;
    serveur->numero = c.numero;
    // Starts at 9, which no row expects, so the routine must write the parameter in all the cases,
    // including the failures.
    uint32_t article = 9;
    EXPECT_EQ(CreerLettreTypeParService("a.rtf", Contenu(), "A", 0, 0, 1, true, true, article), c.attendu);
    EXPECT_EQ(article, c.article);
  }
}

// Two forms make a template from a model: one takes the record, the other the number of an
// article. Both must send the same record and leave the new article current.
TEST_F(RoutinesParService, AnSMSTemplateIsMadeOnTheRecordOfItsModel) {
  TypeSMSTypeMemoire modele{};
  InitialiserSMSType(modele);
  // The category and the label give the model a content of its own, so its record differs from the
  // blank one made just after it, and sending the wrong record would change the text.
  modele.Categorie = 3;
  modele.Libelle = ChaineVersChaineCourte20("Rappel");
  uint32_t numeroModele = 0;
  ASSERT_FALSE(Ref<IResultat>(TableSMSTypesCourante()->CreerArticle(&modele, numeroModele)));
  // A second, blank article plays the part of the template created by the server. It is distinct
  // from the model, so the check on the current article can't be satisfied by the model having
  // been read.
  const uint32_t present = Article(TableSMSTypesCourante());
  serveur->numero = present;
  // The model's record form and the number form send the same record.
  ASSERT_TRUE(CreerSMSTypeSurModeleParService(modele));
  EXPECT_EQ(serveur->Methode(), "CreerSurModele");
  // Kept to be compared with what the number form sends. Only its beginning is checked here, the
  // search being limited to position 0, which makes it a test of the prefix; the printed record is
  // added to the message if that doesn't match.
  const std::string envoye = serveur->Arguments();
  EXPECT_EQ(envoye.rfind("ASMSType=SMSTYPE:", 0), 0u) << envoye;
  EXPECT_EQ(ArticleCourantTable(TableSMSTypesCourante()), present);
  // Puts the cursor back on nothing, as the first form has already made this same article current
  // and the second one has to be seen doing it too.
  XiLire(CurseurTable(TableSMSTypesCourante()), 0);
  // The routine has to read the model from the table by its number in order to send it. Identical
  // arguments show that the stored record is sent whole, as the first form does.
  ASSERT_TRUE(CreerSMSTypeSurModeleParService(numeroModele));
  EXPECT_EQ(serveur->Arguments(), envoye);
  EXPECT_EQ(ArticleCourantTable(TableSMSTypesCourante()), present);
  // A model that does not exist is not sent; a raise gives false.
  serveur->appels.clear();
  // A number well beyond the two articles of this test. There is no record to send, so the routine
  // must answer false without calling, unlike the current forms above, which do send 0.
  EXPECT_FALSE(CreerSMSTypeSurModeleParService(numeroModele + 1000));
  EXPECT_TRUE(serveur->appels.empty());
  serveur->reponse = R::Exception;
  EXPECT_FALSE(CreerSMSTypeSurModeleParService(numeroModele));
  EXPECT_FALSE(CreerSMSTypeSurModeleParService(modele));
}

// The other tests compare arguments that the C++ side has decoded. This one gives the raw bytes of
// the call to a decoder written separately, so an error made in the same way when writing and when
// reading wouldn't go unnoticed.
TEST_F(RoutinesParService, TheBytesSentAreWhatThePythonReferenceDecodes) {
  // A routine is chosen for each sort of argument: text, boolean, real, signed number, array of
  // numbers, domains and object. The kinds tell the decoder how to cut the bytes, and must follow
  // the order in which the arguments are written.
  const struct {
    const char* routine;
    std::function<void()> appel;
    const char* genres;
    std::vector<std::string> attendu;
  } cas[] = {
      {"ModifierEmailEleveParService",
       [] { ModifierEmailEleveParService(7, C<60>("lea@ecole.fr")); },
       "cardinal,chaine",
       {"7", "'lea@ecole.fr'"}},
      {"ModifierSexeEleveParService", [] { ModifierSexeEleveParService(7, true); }, "cardinal,brut", {"7", "01"}},
      {"ModifierDateProfesseurParService",
       [] { ModifierDateProfesseurParService(7, 45000.5); },
       "cardinal,reel",
       {"7", "45000.5"}},
      {"ModifierQuotiteServiceProfesseurParService",
       [] { ModifierQuotiteServiceProfesseurParService(7, -3); },
       "cardinal,integer",
       {"7", "-3"}},
      {"SupprimerTableauEleveParService",
       [] {
         // The option added by the routine is part of the bytes, hence a second kind and the 01
         // after the array.
         SupprimerTableauEleveParService({7, 8});
       },
       "cardinaux,brut",
       {"[7,8]", "01"}},
      // The resources' weeks: their count, then each set.
      {"CreerCoursParService",
       [&] { CreerCoursParService(3, 2, Ressources(), true, Semaine1()); },
       "cardinal,cardinal,cardinaux,cardinal,brut,brut,brut,brut,brut,integer,brut,brut",
       {"3", "2", "[5,12]", "2", "02020000000000", "04000000000000", "01", "02020000000000", "02020000000000", "2",
        "00", "00"}},
      {"SupprimerTableauRelationsFamilleParService",
       [] {
         // This form sends the array as an object, with its own properties before its elements,
         // whereas the vector of the students' deletion sends plain numbers. A change to the
         // default properties of the array would show in the expected text.
         SupprimerTableauRelationsFamilleParService(Numeros({7, 8}).get());
       },
       "objet,brut",
       {"TARRAYOFNUMERO(temporaire=0, taille=100, increment=100, liberer=0, trie=0, mode=0, param=NIL, toujours=0, "
        "doublons=1, tracable=1, elements=[7, 8])",
        "01"}},
  };
  // The answers play no part here, and the script keeps its initial one: the bytes are already
  // recorded when the answer is given.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.routine);
    serveur->appels.clear();
    c.appel();
    // The bytes are taken from the first recorded call, so there must be one, and the record was
    // emptied beforehand to make sure it belongs to this routine.
    ASSERT_EQ(serveur->appels.size(), 1u);
    // The kinds are appended to the option and the bytes of the call are handed to the script,
    // which gives one line for each decoded value. The comparison covers the number of lines too,
    // so a value too many or too few is seen.
    const std::vector<std::string> lignes = LignesPython("invocation.py", std::string("--lire-appel ") + c.genres,
                                                         serveur->appels[0].octets, "services/tests/tools");
    EXPECT_EQ(lignes, c.attendu);
  }
}

}  // namespace
}  // namespace tq
