// The bench's planning and its cases of the services built so far
// (parameters, subject contributions, calendars, civilities, establishment
// kinds, establishments, sites, rooms, students and resource deletions),
// for every road. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/affichage_resultat.h"
#include "model/base/sup_net_base.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/civilite.h"
#include "model/entities/cursus_module.h"
#include "model/entities/etablissements.h"
#include "model/entities/matiere.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/modele_essai.h"
#include "services/client/acces_services.h"
#include "services/framework/objet_net_article.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_civilite.h"
#include "services/interfaces/service_cursus.h"
#include "services/interfaces/service_demande_reservation.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_etablissement.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_genre_etablissement.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_incompatibilite_matieres.h"
#include "services/interfaces/service_jour_ferie.h"
#include "services/interfaces/service_matiere.h"
#include "services/interfaces/service_module.h"
#include "services/interfaces/service_parametres_configuration.h"
#include "services/interfaces/service_parametres_etablissement_entete.h"
#include "services/interfaces/service_parametres_temps.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_salle.h"
#include "services/interfaces/service_site.h"
#include "services/interfaces/service_tests.h"
#include "services/interfaces/service_typologie_cours.h"
#include "services/tests/banc_services_essai.h"

namespace tq::essai {

// A planning's written bytes and the articles the cases name: calendars
// (the default one, "Annuel" of class 6A, "Semestre"), the civility "Dr"
// beside the default ones, two subjects, two typologies, a curriculum and
// its module, the empty and the "Privé" establishment kinds and an
// establishment of the latter.
struct TPlanningBanc {
  // The one thing a road reads: the numbers below mean something on a road because these bytes
  // hold the articles they name.
  std::string octets;
  // Zero, here and in the fields below, stands for an article not made. RemplirPlanningBanc relies
  // on it to choose which of two fields to fill next.
  uint32_t calendrierDefaut = 0, annuel = 0, semestre = 0, classe = 0;
  uint32_t civilite = 0, civiliteDefaut = 0;
  uint32_t maths = 0, francais = 0, cm = 0, td = 0, cursus = 0, module = 0;
  uint32_t genreVide = 0, genrePrive = 0, etablissement = 0;
};

// A null result means the article was made. A failure is recorded with EXPECT, since ASSERT cannot
// leave a function that returns a value; the detailed text is built in that case alone, when echec
// is not null.
inline uint32_t CreerArticleBanc(TNetXi* table, void* enregistrement) {
  uint32_t article = 0;
  Ref<IResultat> echec(table->CreerArticle(enregistrement, article));
  EXPECT_FALSE(echec) << table->Nom() << ": " << TexteResultatDetaille(echec.get());
  return article;
}

// Made on base, the current base, empty, with what a load adds: the bytes
// are those a road writes back after reading them.
inline TPlanningBanc RemplirPlanningBanc(TSupNetBase* base) {
  // The numbers the cases expect as text depend on what is made here. With "Annuel", "Semestre"
  // and the default calendar in the planning, the first calendar a case makes is expected as 4, so
  // an article added here can shift expected values below.
  TPlanningBanc p;
  auto calendrier = [&](const std::string& libelle) {
    TypeCalendrierMemoire c;
    InitialiserCalendrier(c);
    SetLibelleCalendrier(c, libelle);
    return CreerArticleBanc(TableEntiteDe<TNetCalendrier>(base), &c);
  };
  // The calendars come before the class, whose record needs the number of "Annuel".
  p.annuel = calendrier("Annuel");
  p.semestre = calendrier("Semestre");
  TypeRessourceMemoire r;
  TRessource::InitialiserEnregistrement(r, GenreClasse, 0);
  r.Code = Type_ChaineCourte16::DepuisTexte("6A");
  r.Nom = Type_ChaineCourte30::DepuisTexte("6A");
  // Ties 6A to "Annuel", so the case that deletes this calendar does so while a class still refers
  // to it.
  r.Eleves.Calendrier = p.annuel;
  p.classe = CreerArticleBanc(TableEntiteDe<TNetRessource>(base), &r);
  // The first pass finds maths at 0 and stores BMATH there; the second finds it set and stores
  // BFRAN in francais. The order of the codes therefore decides which field gets which subject.
  for (const char* code : {"BMATH", "BFRAN"}) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, code);
    SetLibelleMatiere(m, code);
    (p.maths ? p.francais : p.maths) = CreerArticleBanc(TableEntiteDe<TNetMatiere>(base), &m);
  }
  // (names no default article has)
  for (const auto& [nom, structure] : {std::pair{"Banc CM", ST_Classe}, {"Banc TD", ST_Td}}) {
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    t.Nom = Type_ChaineCourte13::DepuisTexte(nom);
    // The two structures must differ: the typologies case moves "Banc CM" from ST_Classe to ST_Td
    // and expects this to count as a change.
    t.Structure = structure;
    (p.cm ? p.td : p.cm) = CreerArticleBanc(TableEntiteDe<TNetTypologieCours>(base), &t);
  }
  TypeCursusMemoire cu;
  InitialiserCursus(cu);
  cu.Libelle = Type_ChaineCourte50::DepuisTexte("L1");
  p.cursus = CreerArticleBanc(TableEntiteDe<TNetCursus>(base), &cu);
  TypeModuleMemoire mo;
  InitialiserModule(mo);
  mo.Libelle = Type_ChaineCourte50::DepuisTexte("UE1");
  p.module = CreerArticleBanc(TableEntiteDe<TNetModule>(base), &mo);
  TypeRelationCursusModuleMemoire rc;
  InitialiserRelationCursusModule(rc);
  // This link is what the contributions case leans on: a subject already given to the curriculum
  // is refused on UE1 because UE1 is one of its modules.
  rc.Cursus = p.cursus;
  rc.Module = p.module;
  // The relation's number is not kept, because EnleverModule finds it again from the curriculum
  // and the module.
  CreerArticleBanc(TableEntiteDe<TNetRelationCursusModule>(base), &rc);
  // (a new base file has the kind of empty label already)
  p.genreVide = NumeroGenreEtablissementVide();
  // Same filling as for the subjects, but with a possible head start: when genreVide is already
  // known the empty label is skipped, and "Privé" goes straight to genrePrive. Otherwise the first
  // pass fills genreVide. The empty label must stay first for this to hold.
  for (const char* libelle : {"", "Privé"}) {
    if (!*libelle && p.genreVide) continue;
    TypeGenreEtablissementMemoire g;
    TGenreEtablissement::Initialiser(g);
    g.Libelle = Type_ChaineCourte25::DepuisTexte(libelle);
    (p.genreVide ? p.genrePrive : p.genreVide) = CreerArticleBanc(TableEntiteDe<TNetGenreEtablissement>(base), &g);
  }
  TypeEtablissementMemoire e;
  TEtablissement::Initialiser(e);
  e.NumeroRNE = Type_ChaineCourte8::DepuisTexte("0750001A");
  // Gives "Privé" an establishment, so that deleting this kind in a case has something to move to
  // the empty kind.
  e.Genre = p.genrePrive;
  p.etablissement = CreerArticleBanc(TableEntiteDe<TNetEtablissement>(base), &e);

  // What a host's load makes: the default calendar and civilities.
  InstallerBaseCouranteLocale(&BaseBancLocale);
  // Has to run before the bytes are written. Otherwise a road would add these articles as it
  // loads, and its bytes would differ from the planning even for a case that changes nothing.
  base->ApresChargementTables();
  p.calendrierDefaut = TableEntiteDe<TNetCalendrier>(base)->NumeroCalendrierParDefaut();
  TNetCivilite* civilites = TableEntiteDe<TNetCivilite>(base);
  // The default civility is found by its name, as its number is given by the load and not by this
  // function.
  p.civiliteDefaut = civilites->ChercherCivilite(NomCiviliteParDefaut(0));
  // With a zero here, the cases about default articles would ask for an article that does not
  // exist and get another result than the one they expect.
  EXPECT_NE(p.calendrierDefaut, 0u);
  EXPECT_NE(p.civiliteDefaut, 0u);
  TypeCiviliteMemoire c{};
  // The name is a short string written by hand: its length, 2, in the first place, then its two
  // characters. The braces above have set the rest of the record to zero.
  c.Nom[0] = 2;
  c.Nom[1] = 'D';
  c.Nom[2] = 'r';
  p.civilite = CreerArticleBanc(civilites, &c);
  // Closes the planning: an article made after this line would have a number in p but would be
  // absent from the bytes, and so from each road.
  p.octets = EcrireBaseModele(*base);
  InstallerBaseCouranteLocale(nullptr);
  return p;
}

// Made on the application's base of that index, made current, freed after.
inline TPlanningBanc ConstruirePlanningBanc(int32_t index) {
  // Drops a base left at this index by an earlier use, so that the planning is filled from an
  // empty one.
  if (ExisteNetBaseApplication(index)) LibererNetBaseApplication(index);
  auto* base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(index));
  EXPECT_NE(base, nullptr);
  if (!base) return {};
  // RemplirPlanningBanc makes calls that name no base, such as NumeroGenreEtablissementVide, so
  // its base must be the current one before it starts.
  SetIndexBaseCourante(index);
  TPlanningBanc p = RemplirPlanningBanc(base);
  // The current index leaves the base before the base is freed. What is returned outlives it,
  // being a string and plain numbers with no pointer into the base.
  SetIndexBaseCourante(0);
  LibererNetBaseApplication(index);
  return p;
}

// Asks the road's own list for the service, which lets one case run unchanged on each road.
template <class I>
Ref<I> ServiceBanc(TListeProxiesServicesInvocables* liste) {
  Ref<I> s = ServiceDeListe<I>(liste);
  EXPECT_TRUE(s);
  return s;
}

// The element is handed back in a Ref, which keeps it alive for as long as the caller holds it.
inline Ref<TNumeroEtGenreApport> ElementBanc(uint32_t numero, uint8_t genre) {
  Ref<TNumeroEtGenreApport> e(Nouveau<TNumeroEtGenreApport>());
  e->Numero = numero;
  e->Genre = genre;
  return e;
}

// A contribution added to an element (without adding to its quota): the
// call and the article it gives, noted; that article.
inline uint32_t AjouterApportBanc(TJournalBanc& j, IServiceApportMatiere& s, int32_t quotite, uint32_t matiere,
                                  uint32_t element, uint8_t genre, uint32_t type) {
  // Starts at 0 and keeps that value when the call is refused, so a refusal is read in the journal
  // as "! TResultatBaseCreationImpossible; 0".
  uint32_t cree = 0;
  j.Appel([&] {
    // The temporary Ref from ElementBanc lives until the end of this whole expression, so the raw
    // pointer stays valid during the call.
    return s.AjouterApportALaMatierePourLElementDuGenre(quotite, matiere, ElementBanc(element, genre).get(), false,
                                                        cree, type);
  });
  j.Valeur(cree);
  return cree;
}

// The cases of the services built so far.
inline std::vector<TCasBanc> CasBancServices(const TPlanningBanc& p) {
  using L = TListeProxiesServicesInvocables*;
  using J = TJournalBanc;
  const auto admin = TActeurBanc::Administrateur;
  const auto sansDroit = TActeurBanc::SansDroit;
  // A cascade into a service not built yet leaves the operation.
  auto absent = [](const TInfoInterfaceService& info) {
    // Must match what Appel notes for an exception that is not a result: "! ", the class name, " :
    // ", then its text, here ending with the service's identifier. Cases using it also expect
    // unchanged bases, which shows that the work done before the failing call was undone.
    return "! Exception : Service non recensé " + info.Guid.VersChaine();
  };
  // Each case starts again from the planning, so numbers never carry over from one to the next.
  // The calls run after this function has returned: a lambda taking [p] holds its own copy, while
  // one taking [&p] needs the caller's planning to live until PasserCasBanc is done.
  return {
      {"configuration: plain settings", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceParametresConfiguration>(l);
         // These setters return nothing, so Appel notes "-" for each that does not raise.
         j.Appel([&] { s->ModifierActivationCFA(true); });
         j.Appel([&] { s->ModifierFichierRacineHTML("index.html"); });
         j.Appel([&] { s->ModifierJoursConservationJournal(30); });
         j.Appel([&] { s->ModifierIndicatifSMSDefaut("+33"); });
       },
       "-; -; -; -", false},
      {"configuration: the groups' recount, a service not built, rolls the setting back", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceParametresConfiguration>(l);
         // The setting is made first and the recount fails after it; the last field, true, checks
         // that the setting does not survive the failure.
         j.Appel([&] { s->ModifierGestionEffectif(true); });
       },
       absent(InfoInterface<IServiceGroupe>()), true},
      {"time: locked weeks and automatic closing", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceParametresTemps>(l);
         TypeDomaineHebdomadaire d;
         d.Inclure(3);
         d.Inclure(40);
         j.Appel([&] { s->ModifierDomaineVerrouillage(d); });
         j.Appel([&] { s->ModifierClotureAutomatique(true); });
       },
       "-; -", false},
      {"header: texts, colours and alignment; a line outside 1..5", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceParametresEtablissementEntete>(l);
         j.Appel([&] { s->ModifierTexte(2, "Lycée du Parc"); });
         j.Appel([&] { s->ModifierCouleur(2, 0xFF00); });
         j.Appel([&] { s->ModifierAlignementTexte(at_Centre); });
         // One past the last line. The three changes above stay, so this case cannot show that a
         // refusal by itself leaves the bases alone; the next case does.
         j.Appel([&] { s->ModifierTexte(6, "x"); });
       },
       "-; -; -; ! TResultatBaseContexteIncorrect", false},
      {"header: a line outside 1..5 changes nothing", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceParametresEtablissementEntete>(l);
         // One below the first line, and the sole call of the case, so the bytes can be compared
         // with the planning.
         j.Appel([&] { s->ModifierPolice(0, "Arial"); });
       },
       "! TResultatBaseContexteIncorrect", true},
      {"contributions: added, its quota set, the pair unique over the curriculum's modules", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceApportMatiere>(l);
         // Expected as contribution 1, the planning having none; the number is then used to set
         // its quota.
         const uint32_t a = AjouterApportBanc(j, *s, 100, p.maths, p.cursus, ApportCursus, p.cm);
         j.Appel([&] { return s->ModifierQuotite(a, 50); });
         // Same subject and same typology, this time on the module UE1 of the curriculum just
         // served. It is refused, and the number noted is 0.
         AjouterApportBanc(j, *s, 5, p.maths, p.module, ApportModule, p.cm);
       },
       "nil; 1; nil; ! TResultatBaseCreationImpossible; 0", false},
      {"contributions: a user without right 40 changes nothing", sansDroit,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceApportMatiere>(l);
         // The call the administrator makes successfully in the case above, so the refusal can
         // come from the rights alone.
         AjouterApportBanc(j, *s, 100, p.maths, p.cursus, ApportCursus, p.cm);
       },
       "! TResultatBaseDroitsInsuffisants; 0", true},
      {"calendars: made and renamed", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceCalendrier>(l);
         uint32_t c = 0;
         // The 0 is the model: this calendar is made without one, whereas the next case passes
         // "Annuel" in its place.
         j.Appel([&] { return s->Creer("Semestre 2", 0, c); });
         j.Valeur(c);
         j.Appel([&] { return s->ModifierLibelle(c, "S2"); });
       },
       "nil; 4; nil", false},
      {"calendars: made on a model, replaced by a calendar's record only", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceCalendrier>(l);
         uint32_t c = 0;
         j.Appel([&] { return s->Creer("Copie", p.annuel, c); });
         j.Valeur(c);
         TypeCalendrierMemoire nouveau;
         InitialiserCalendrier(nouveau);
         SetLibelleCalendrier(nouveau, "Remplacé");
         Ref<TObjetNetArticle> article(TObjetNetArticle::Creer(TNetCalendrier::Description().Nom, &nouveau));
         j.Appel([&] { return s->Modifier(p.semestre, article.get()); });
         // The same record is wrapped under the civilities' table name. What the service has to
         // refuse is the article's class, as the identical record passed under the calendars'
         // name.
         Ref<TObjetNetArticle> autre(TObjetNetArticle::Creer(TNetCivilite::Description().Nom, &nouveau));
         j.Appel([&] { return s->Modifier(p.semestre, autre.get()); });
       },
       "nil; 4; nil; ! TResultatBaseContexteIncorrect", false},
      {"calendars: a user without right 48 changes nothing", sansDroit,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceCalendrier>(l);
         uint32_t c = 0;
         j.Appel([&] { return s->Creer("Semestre 2", 0, c); });
         j.Valeur(c);
         // Works on the planning's calendars, since c is still 0 after the refused creation. An
         // unknown number could have given another result than the one for missing rights.
         j.Appel([&] { return s->ModifierLibelle(p.annuel, "X"); });
         // Continuing on error does not soften a missing right: the call raises, and gives no
         // array result listing the article.
         j.Appel([&] { return s->SupprimerTableau({p.semestre}, OOT_ContinuerSiErreur); });
       },
       "! TResultatBaseDroitsInsuffisants; 0; ! TResultatBaseDroitsInsuffisants; ! TResultatBaseDroitsInsuffisants",
       true},
      {"calendars: the default one is kept; another goes with its whole cascade", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceCalendrier>(l);
         // The default calendar refuses a rename as well as a deletion, with the same result for
         // both.
         j.Appel([&] { return s->ModifierLibelle(p.calendrierDefaut, "X"); });
         j.Appel([&] { return s->Supprimer(p.calendrierDefaut); });
         // Accepted although class 6A was made with this calendar. The journal says just "nil";
         // what the cascade took shows in the written bytes.
         j.Appel([&] { return s->Supprimer(p.annuel); });
       },
       "! TResultatBaseArticleParDefaut; ! TResultatBaseArticleParDefaut; nil", false},
      {"civilities: made and renamed", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceCivilite>(l);
         uint32_t c = 0;
         j.Appel([&] { return s->Creer("Pr", c); });
         j.Valeur(c);
         j.Appel([&] { return s->ModifierNom(c, "Prof."); });
       },
       "nil; 6; nil", false},
      {"civilities: a default one is kept, one nobody has deleted", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceCivilite>(l);
         j.Appel([&] { return s->Supprimer(p.civiliteDefaut); });
         // When the whole array goes, the expected result is "nil", not an array result with a
         // count of successes.
         j.Appel([&] { return s->SupprimerTableau({p.civilite}, OOT_ContinuerSiErreur); });
       },
       "! TResultatBaseArticleParDefaut; nil", false},
      {"establishment kinds: made, renamed, and a deletion moves its establishments to the empty kind", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceGenreEtablissement>(l);
         uint32_t g = 0;
         j.Appel([&] { return s->Creer("Agricole", g); });
         j.Valeur(g);
         j.Appel([&] { return s->ModifierLibelle(g, "Agri"); });
         // The journal cannot tell where the establishment went. That is seen in the bytes, which
         // PasserCasBanc compares from one road to the next.
         j.Appel([&] { return s->Supprimer(p.genrePrive, false); });
       },
       "nil; 6; nil; nil", false},
      {"establishment kinds: made on a kind's record only", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceGenreEtablissement>(l);
         TypeEtablissementMemoire e{};
         Ref<TObjetNetArticle> autre(TObjetNetArticle::Creer(TNetEtablissement::Description().Nom, &e));
         uint32_t g = 0;
         // An establishment's record offered as a model for a kind is refused before a number is
         // given, hence the 0 and the unchanged bases.
         j.Appel([&] { return s->CreerSurModele(autre.get(), g); });
         j.Valeur(g);
       },
       "! TResultatBaseContexteIncorrect; 0", true},
      {"establishments: made, each field set, another kind", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceEtablissement>(l);
         uint32_t e = 0;
         j.Appel([&] { return s->Creer(kRangEtablissementSecondaire, "0123456789", e); });
         j.Valeur(e);
         j.Appel([&] { return s->ModifierNom(e, "Annexe"); });
         j.Appel([&] { return s->ModifierVille(e, "Lyon"); });
         // Six digits, and still expected to pass without an error.
         j.Appel([&] { return s->ModifierCP(e, "690010"); });
         // Uses the planning's establishment, known to be of kind "Privé", so that the empty kind
         // is a real change.
         j.Appel([&] { return s->ModifierGenreEtablissement(p.etablissement, p.genreVide); });
         j.Appel([&] { return s->ModifierCheminExportVornexa(p.etablissement, "/tmp"); });
       },
       "nil; 3; nil; nil; nil; nil; nil", false},
      {"resources: a group made with its label and its relation", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceRessource>(l);
         uint32_t g = 0;
         j.Appel([&] { return s->CreerRessource(TypeGenreRessource::Groupe, "G1", "Groupe 1", "", 0, false, 12, g); });
         j.Valeur(g);
       },
       "nil; 8", false},
      {"resources: a room made with its label and its relation", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceRessource>(l);
         uint32_t g = 0;
         // Expected as 8, like the group of the case above: both are resources, and each case
         // starts from the same planning.
         j.Appel([&] { return s->CreerRessource(TypeGenreRessource::Salle, "B12", "B12", "", 0, false, 30, g); });
         j.Valeur(g);
       },
       "nil; 8", false},
      {"subjects: made with their incompatibility with themselves, then deleted with it", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceMatiere>(l);
         uint32_t a = 0, b = 0;
         j.Appel([&] { return s->Creer("BPHY", "Physique", a); });
         j.Valeur(a);
         j.Appel([&] { return s->Creer("BCHI", "Chimie", b); });
         j.Valeur(b);
         // The first subject is deleted and the second kept, so the bytes compared hold one new
         // subject with its incompatibility and no trace expected of the other's.
         j.Appel([&] { return s->Supprimer(a); });
       },
       "nil; 4; nil; 5; nil", false},
      {"subjects: the reserved label goes without incompatibility", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceMatiere>(l);
         uint32_t a = 0;
         // The journal reads the same as for an ordinary subject. The incompatibility that is not
         // made can be noticed in the bytes alone.
         j.Appel([&] { return s->Creer("BRES", GetLibelleReservationSalles(), a); });
         j.Valeur(a);
       },
       "nil; 4", false},
      {"incompatibilities: a pair gives both directions, removed together the other way round", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceIncompatibiliteMatieres>(l);
         uint32_t r = 0;
         j.Appel([&] { return s->Creer(p.maths, p.francais, r); });
         j.Valeur(r);
         // The subjects are given in the opposite order to the creation, to check that the order
         // does not matter.
         j.Appel([&] { return s->RendreCompatible(p.francais, p.maths); });
         // The same call again must fail: the first one has left nothing to remove.
         j.Appel([&] { return s->RendreCompatible(p.francais, p.maths); });
       },
       "nil; 1; nil; ! TResultatBaseSuppressionImpossible", false},
      {"incompatibilities: a pair made", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceIncompatibiliteMatieres>(l);
         uint32_t r = 0;
         // Repeats the creation without the removal, so that the written bases keep the relations
         // of the pair and can be compared between roads.
         j.Appel([&] { return s->Creer(p.maths, p.francais, r); });
         j.Valeur(r);
       },
       "nil; 1", false},
      {"curricula: made with a new module; a module taken away", admin,
       [p](L l, J& j) {
         auto c = ServiceBanc<IServiceCursus>(l);
         auto m = ServiceBanc<IServiceModule>(l);
         uint32_t cursus = 0, module = 0, relation = 0;
         // The three numbers noted in this case are 2 for the curriculum, 2 for the module and 2
         // for their relation, each coming after the single one the planning made.
         j.Appel([&] { return c->Creer("L2", "L2", cursus); });
         j.Valeur(cursus);
         j.Appel([&] { return m->Creer("UE2", module); });
         j.Valeur(module);
         j.Appel([&] { return c->AjouterModule(cursus, module, relation); });
         j.Valeur(relation);
         // Takes away the planning's own module, not the one just added, so both an added and a
         // removed relation are in the bytes.
         j.Appel([&] { return c->EnleverModule(p.cursus, p.module); });
       },
       "nil; 2; nil; 2; nil; 2; nil", false},
      {"families: made, renamed, a genre added", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceFamille>(l);
         uint32_t f = 0;
         // The genres are passed as a set, here holding one; GF_Salles joins it below through
         // AjouterGenre.
         j.Appel([&] { return s->Creer(GenresFamilles(GF_Matieres), "Sciences", f); });
         j.Valeur(f);
         j.Appel([&] { return s->ModifierNom(f, "Sciences exactes"); });
         j.Appel([&] { return s->AjouterGenre(f, GF_Salles); });
       },
       "nil; 1; nil; nil", false},
      {"holidays: a period added, then a part of it taken away", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceJourFerie>(l);
         uint32_t h = 0;
         // (1 to 5 May 2026, then 3 May)
         j.Appel([&] { return s->Ajouter(46143.0, 46147.0, h); });
         j.Valeur(h);
         // Start and end are the same day and both count: 46145 is 3 May, in the middle of the
         // period from 46143 to 46147.
         j.Appel([&] { return s->SupprimerPeriode(46145.0, 46145.0); });
         // The end comes before the start, which is refused rather than put back in order.
         j.Appel([&] { return s->Ajouter(46147.0, 46143.0, h); });
       },
       "nil; 1; nil; ! TResultatBaseContexteIncorrect", false},
      {"typologies: a structure change takes the personalisations of its contributions", admin,
       [p](L l, J& j) {
         auto apports = ServiceBanc<IServiceApportMatiere>(l);
         auto perso = ServiceBanc<IServicePersonnalisationCursus>(l);
         auto s = ServiceBanc<IServiceTypologieCours>(l);
         // The contribution must be of typology "Banc CM", the one whose structure changes below;
         // a personalisation of it is then made for 6A.
         const uint32_t a = AjouterApportBanc(j, *apports, 100, p.maths, p.cursus, ApportCursus, p.cm);
         uint32_t x = 0;
         j.Appel([&] { return perso->CreerOuModifier(p.classe, a, p.semestre, 1, x); });
         j.Valeur(x);
         // Refused, so "Banc CM" keeps ST_Classe and its personalisation is still there for the
         // next call.
         j.Appel([&] { return s->ModifierStructure(p.cm, ST_Aucune); });
         // The accepted change, from ST_Classe to ST_Td. That the personalisation went with it
         // appears in the bytes, not in the journal.
         j.Appel([&] { return s->ModifierStructure(p.cm, ST_Td); });
       },
       "nil; 1; nil; 1; ! TResultatBaseModificationImpossible; nil", false},
      {"sites: made, a name taken case aside, renamed, deleted with its journeys", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceSite>(l);
         uint32_t n = 0, autre = 0;
         j.Appel([&] { return s->Creer("Nord", 0xFF, n); });
         j.Valeur(n);
         // Has to come before the rename to "Sud": it is refused because the first site is still
         // called "Nord". The number is not noted, so the journal goes straight on to the rename.
         j.Appel([&] { return s->Creer("NORD", 0, autre); });
         j.Appel([&] { return s->ModifierNom(n, "Sud"); });
         // Returns nothing, hence the lone "-" among the results.
         j.Appel([&] { s->ModifierMaxChangementsEleves(2); });
         j.Appel([&] { return s->Supprimer(n, false); });
       },
       "nil; 2; ! TResultatBaseCreationImpossible; nil; -; nil", false},
      {"rooms: a user without right 27 makes none", sansDroit,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceSalle>(l);
         uint32_t a = 0;
         j.Appel([&] { return s->Creer("S1", "Salle 1", 20, a); });
         j.Valeur(a);
       },
       "! TResultatBaseDroitsInsuffisants; 0", true},
      {"students: made, fields set, into a class and out of it, deleted", admin,
       [&p](L l, J& j) {
         auto s = ServiceBanc<IServiceEleve>(l);
         uint32_t e = 0, lien = 0;
         // A name of thirty letters, longer than usual, is expected to be taken without an error.
         j.Appel([&] { return s->Creer(std::string(30, 'D'), "Jean", 38000, e); });
         j.Valeur(e);
         j.Appel([&] { return s->ModifierCodePostal(e, "69003-ABCDE"); });
         // Civility 0 names no article and is refused. The calls after it still go through, as
         // Appel notes a raised result and lets the case continue.
         j.Appel([&] { return s->ModifierCivilite(e, 0); });
         j.Appel([&] { return s->ModifierReceptionSMS(e, false); });
         j.Appel([&] { return s->InsererDansLaRessource(e, p.classe, lien); });
         j.Valeur(lien);
         j.Appel([&] { return s->RetirerDeLaRessource(e, p.classe, false); });
         // The second removal finds no link between the student and the class any more and raises
         // TResultatBaseArticleInexistant.
         j.Appel([&] { return s->RetirerDeLaRessource(e, p.classe, false); });
         // Accepted with 6A even though the student has just left that class.
         j.Appel([&] { return s->ModifierDiplome(e, p.classe); });
         uint32_t autre = 0;
         // A second student, so that SupprimerTous still finds one after the first has been
         // deleted by number.
         j.Appel([&] { return s->Creer("MARTIN", "Paul", 38000, autre); });
         j.Appel([&] { return s->Supprimer(e); });
         j.Appel([&] { return s->SupprimerTous(OOT_ContinuerSiErreur); });
       },
       "nil; 1; nil; ! TResultatBaseArticleInexistant; nil; nil; 1; nil; ! TResultatBaseArticleInexistant; nil; "
       "nil; nil; nil",
       false},
      {"students: a user without right 24 makes none", sansDroit,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceEleve>(l);
         uint32_t e = 0;
         j.Appel([&] { return s->Creer("DURAND", "Jean", 38000, e); });
       },
       "! TResultatBaseDroitsInsuffisants", true},
      {"resources: a group deleted with its relation, alone then in an array", admin,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceRessource>(l);
         uint32_t g = 0;
         j.Appel([&] { return s->CreerRessource(TypeGenreRessource::Groupe, "G1", "Groupe 1", "", 0, true, 0, g); });
         j.Appel([&] { return s->Supprimer(g); });
         uint32_t h = 0;
         j.Appel([&] { return s->CreerRessource(TypeGenreRessource::Groupe, "G2", "Groupe 2", "", 0, true, 0, h); });
         // Needs a group of its own, the first being gone already. Although both are deleted, the
         // bases are not expected to be written as the planning was.
         j.Appel([&] { return s->SupprimerTableau({h}, OOT_ContinuerSiErreur); });
       },
       "nil; nil; nil; nil", false},
      {"resources: a class's deletion stops at the teachers' service, not built, and keeps it all", admin,
       [&p](L l, J& j) {
         auto s = ServiceBanc<IServiceRessource>(l);
         // The cascade reaches the teachers' service and fails there. Unchanged bases mean that 6A
         // and whatever the cascade had already taken are back.
         j.Appel([&] { return s->Supprimer(p.classe); });
       },
       absent(InfoInterface<IServiceProfesseur>()), true},
      {"reservation requests: only a teacher asks, and nothing is made", admin,
       [p](L l, J& j) {
         auto s = ServiceBanc<IServiceDemandeReservation>(l);
         uint32_t cours = 0, demande = 0;
         TypeDomaineHebdomadaire semaines;
         semaines.Inclure(1);
         // The caller has the administration profile with its full rights, so the refusal is about
         // who asks, not about a missing right: the result is TResultatBaseContexteIncorrect.
         j.Appel([&] {
           return s->Creer(p.classe, 2, semaines, p.maths, 0, p.cm, 20, 3, eld_Libre, {p.classe}, {}, {}, cours,
                           demande);
         });
         // Noted in the opposite order to the call's out values; both are 0, which shows that
         // neither a request nor a course was given a number.
         j.Valeur(demande);
         j.Valeur(cours);
       },
       "! TResultatBaseContexteIncorrect; 0; 0", true},
      {"base check: the report of the last check goes to the log, the planning as it was", sansDroit,
       [](L l, J& j) {
         auto s = ServiceBanc<IServiceTests>(l);
         // Run by the user without rights and expected to pass, so writing this report asks for no
         // right.
         j.Appel([&] { return s->EcrireInfosVerificationsBase(); });
       },
       "nil", true},
  };
}

}  // namespace tq::essai
