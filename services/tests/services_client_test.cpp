// The services every base creates, the no-op entry service and its stream
// dictionary, and the frame of the client routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "base/serialisation/formatter.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"
#include "model/base/crochets_modele.h"
#include "model/entities/calendrier.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"
#include "services/client/acces_lettre_type.h"
#include "services/client/acces_services.h"
#include "services/client/journal_operations.h"
#include "services/client/routine_client.h"
#include "services/framework/creation_services.h"
#include "services/framework/dictionnaire_flux.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/service_gestion_proxies.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_civilite.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_courrier_envoye.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_cursus.h"
#include "services/interfaces/service_demande_reservation.h"
#include "services/interfaces/service_demi_pension.h"
#include "services/interfaces/service_document_joint.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_etablissement.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_filaro.h"
#include "services/interfaces/service_genre_etablissement.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_incompatibilite_matieres.h"
#include "services/interfaces/service_jour_ferie.h"
#include "services/interfaces/service_lettre_type.h"
#include "services/interfaces/service_libelle_heure.h"
#include "services/interfaces/service_lieu.h"
#include "services/interfaces/service_matiere.h"
#include "services/interfaces/service_modalite_admission.h"
#include "services/interfaces/service_module.h"
#include "services/interfaces/service_option.h"
#include "services/interfaces/service_parametres_configuration.h"
#include "services/interfaces/service_parametres_etablissement_entete.h"
#include "services/interfaces/service_parametres_statut_professeur.h"
#include "services/interfaces/service_parametres_taches.h"
#include "services/interfaces/service_parametres_temps.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_pays.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_ponderation.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_programme.h"
#include "services/interfaces/service_programme_contenu.h"
#include "services/interfaces/service_publication_sur_internet.h"
#include "services/interfaces/service_regroupement_cours.h"
#include "services/interfaces/service_relation_ressources.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_salle.h"
#include "services/interfaces/service_site.h"
#include "services/interfaces/service_sms.h"
#include "services/interfaces/service_sms_type.h"
#include "services/interfaces/service_sous_famille.h"
#include "services/interfaces/service_statut_professeur.h"
#include "services/interfaces/service_td.h"
#include "services/interfaces/service_tests.h"
#include "services/interfaces/service_typologie_cours.h"
#include "services/tests/invocateur_boucle_essai.h"

namespace tq {
namespace {

using namespace essai;

// The mask ~0u asks for each client type at once. The GUIDs come back in the list's own order,
// which callers must sort before comparing with a hand-written set.
std::vector<TGUID> Guids(TListeProxiesServicesInvocables* l) {
  std::vector<TGUID> g;
  for (TProxyServiceInvocable* p : l->TableauProxies(~0u)) g.push_back(p->GuidService());
  return g;
}

// Returns a new stream with the bytes already written. The callers pass it straight to a
// dictionary's Ajouter and do not delete it themselves.
TMemoryStream* Flux(const std::string& contenu) {
  auto* f = new TMemoryStream;
  f->Write(contenu.data(), static_cast<int32_t>(contenu.size()));
  return f;
}

// The four bytes of the number as they lie in memory, so on a little-endian machine 2 gives 02 00
// 00 00. The expected streams below are built with it.
std::string Entier(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

// Builds the complete list once with the management service and once without, then compares it
// with the exact set of identifiers. A service added to or removed from the creation table must
// also be changed here.
TEST(CreationServices, TheManagementServiceOnlyWhenAskedThenTheLandedRows) {
  for (uint32_t options : {0u, kServicesSansGestionProxies}) {
    Possede<TListeProxiesServicesInvocables> l(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
    // The base is null, so each service must be constructible without one.
    CreerTousServices(nullptr, l.get(), options);
    std::vector<TGUID> attendus{IServiceFilaro::IID, IServiceDemiPension::IID, IServiceLibelleHeure::IID,
                                IServiceParametresTaches::IID, IServiceParametresStatutProfesseur::IID,
                                IServiceApportMatiere::IID, IServiceCalendrier::IID, IServiceCivilite::IID, IServiceCours::IID, IServiceGenreEtablissement::IID,
                                IServiceEtablissement::IID, IServiceParametresConfiguration::IID,
                                IServiceParametresTemps::IID, IServiceParametresEtablissementEntete::IID};
    for (const TGUID& g : {IServiceMatiere::IID, IServiceIncompatibiliteMatieres::IID, IServiceCursus::IID,
                           IServiceModule::IID, IServiceTypologieCours::IID, IServiceFamille::IID,
                           IServiceLieu::IID, IServiceModaliteAdmission::IID, IServiceJourFerie::IID,
                           IServicePays::IID, IServicePersonnalisationCursus::IID,
                           IServicePublicationSurInternet::IID, IServicePonderation::IID,
                           IServiceRegroupementCours::IID, IServiceRelationRessources::IID, IServiceRessource::IID,
                           IServiceSousFamille::IID, IServiceDocumentJoint::IID, IServiceProgramme::IID,
                           IServiceProgrammeContenu::IID, IServiceLettreType::IID, IServiceCourrierEnvoye::IID,
                           IServiceSMSType::IID, IServiceSMS::IID, IServiceStatutProfesseur::IID})
      attendus.push_back(g);
    for (const TGUID& g : {IServiceSalle::IID, IServiceSite::IID, IServiceEleve::IID}) attendus.push_back(g);
    for (const TGUID& g : {IServiceTests::IID, IServiceDemandeReservation::IID}) attendus.push_back(g);
    // Only options equal to 0 brings in the management service; the rest of the set is the same
    // for both passes.
    if (!options) attendus.push_back(IServiceGestionProxies::IID);
    std::vector<TGUID> lus = Guids(l.get());
    // Any total order would do, as long as both vectors use the same one; it only removes the
    // effect of creation order.
    const auto ordre = [](const TGUID& a, const TGUID& b) { return std::memcmp(&a, &b, sizeof(TGUID)) < 0; };
    std::sort(attendus.begin(), attendus.end(), ordre);
    std::sort(lus.begin(), lus.end(), ordre);
    // The vectors are compared whole, so a proxy that is missing, unexpected or present twice
    // fails the test.
    EXPECT_EQ(lus, attendus);
  }
  // A row without class has no factory; rows are registered once, in range.
  EXPECT_NE(FabriqueService(1), nullptr);
  EXPECT_EQ(FabriqueService(11), nullptr);
  EXPECT_NE(FabriqueService(50), nullptr);
  // Each attempt passes the working factory of row 50, so the refusal must come from the row
  // number and not from a null factory.
  for (int32_t ligne : {0, 50, 51}) EXPECT_THROW(RecenserService(ligne, FabriqueService(50)), std::logic_error);
}

// Declares, while asked, a proxy under the management service's GUID and one
// under the entry service's: row 0 gives the first before it, row 50 the
// second after it.
bool gDoublonsDemandes = false;

// Declares two interfaces it does not implement. That is enough here, since the test only asks
// which object stands behind each GUID and calls no service method.
class TServiceDoublonsEssai : public TServiceInvocable {
 public:
  TQ_CLASSE(TServiceDoublonsEssai, TServiceInvocable)
  TServiceDoublonsEssai(TListeProxiesServicesInvocables* proxies, TNetBase*) : TServiceInvocable(proxies) {}

 protected:
  void DeclarerProxies() override {
    for (const TInfoInterfaceService* info : {&InfoInterface<IServiceGestionProxies>(), &InfoInterface<IServiceFilaro>()}) {
      // Each GUID gets its own proxy object, because one proxy describes a single interface.
      auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
      p->DeclarerInterface(*info);
      // Compares addresses, which works because InfoInterface hands out a reference to the same
      // description on each call for a given interface.
      DeclarerProxy(info == &InfoInterface<IServiceFilaro>() ? IServiceFilaro::IID : IServiceGestionProxies::IID, p);
    }
  }
};

// Once registered, this factory runs for each list built in the process. With the flag off it
// creates nothing, so the other tests' lists are not altered.
void FabriquerDoublonsEssai(TListeProxiesServicesInvocables* proxies, TNetBase* base) {
  if (gDoublonsDemandes) FabriquerService<TServiceDoublonsEssai>(proxies, base);
}

// The test service sits between row 0 and row 50 and competes with both. Where two rows declare
// the same GUID the earlier one must win, so it beats row 50 everywhere and beats row 0 only where
// row 0 is left out.
TEST(CreationServices, AListKeepsTheFirstProxyOfAGuidInRowOrder) {
  // The last row no service has taken (rows are registered for good).
  static const int32_t ligne = [] {
    // Searches downwards from the row before the last and stops above row 1, so the row found lies
    // after row 0 and before the end. It is a static initialiser because a row cannot be
    // registered twice: a repeated run must reuse the row already taken.
    for (int32_t l = kNombreLignesServices - 2; l > 1; --l)
      if (!FabriqueService(l) && RecenserService(l, &FabriquerDoublonsEssai)) return l;
    // 0 can stand for "none found" because the loop never tries that row.
    return 0;
  }();
  ASSERT_NE(ligne, 0);
  // Switched on only after the assertion above, so an early exit cannot leave it set. It must
  // cover the creation of both the base and the server list, and it is cleared before any check.
  gDoublonsDemandes = true;
  // A base's local services come without management; a server's list with it.
  essai::TBaseModeleConnectee b;
  Possede<TListeProxiesServicesInvocables> serveur(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  CreerTousServices(nullptr, serveur.get(), 0);
  gDoublonsDemandes = false;
  // Gives the local object behind a proxy as a plain interface, ready for the casts below. The
  // pointer is borrowed and relies on the list still holding the service.
  const auto implementation = [](TListeProxiesServicesInvocables* l, const TGUID& guid) {
    return static_cast<IInterface*>(l->ChercherProxy(guid)->ImplementationLocale().get());
  };
  for (TListeProxiesServicesInvocables* l : {b.base->ProxiesLocaux(), serveur.get()}) {
    SCOPED_TRACE(l == serveur.get() ? "server" : "base");
    // One proxy per GUID, whatever other rows have landed.
    const std::vector<TGUID> guids = Guids(l);
    for (const TGUID& guid : {IServiceFilaro::IID, IServiceGestionProxies::IID})
      EXPECT_EQ(std::count(guids.begin(), guids.end(), guid), 1);
    // Row 50 comes after this row.
    EXPECT_NE(dynamic_cast<TServiceDoublonsEssai*>(implementation(l, IServiceFilaro::IID)), nullptr);
    // Row 0, when made, comes before it.
    IInterface* gestion = implementation(l, IServiceGestionProxies::IID);
    // In the server list the management service came first and kept its GUID. The base was built
    // without it, so there the test service's proxy is the first and only one.
    EXPECT_EQ(dynamic_cast<TServiceGestionProxies*>(gestion) != nullptr, l == serveur.get());
    EXPECT_EQ(dynamic_cast<TServiceDoublonsEssai*>(gestion) != nullptr, l != serveur.get());
  }
}

TEST(CreationServices, EachDeclarationDescribesItsOwnMethodsAfterTheThreeOfIInterface) {
  // propres counts the methods an interface adds to the three of IInterface: the calendar service
  // has 5, so 8 are expected. The resource kinds are written as 60 plus their own because they
  // inherit the 60 of IServiceRessource; a class therefore has 3 + 60 + 5 = 68. A method added to
  // IServiceRessource changes all of those rows.
  const struct {
    const TInfoInterfaceService& info;
    int32_t propres;
  } cas[] = {{InfoInterface<IServiceGestionProxies>(), 1}, {InfoInterface<IServiceCalendrier>(), 5},
             {InfoInterface<IServiceFilaro>(), 1}, {InfoInterface<IServiceCivilite>(), 4},
             {InfoInterface<IServiceJourFerie>(), 4}, {InfoInterface<IServiceLieu>(), 5},
             {InfoInterface<IServiceModaliteAdmission>(), 3}, {InfoInterface<IServicePays>(), 5},
             {InfoInterface<IServicePersonnalisationCursus>(), 7}, {InfoInterface<IServiceDemiPension>(), 11},
             {InfoInterface<IServiceLibelleHeure>(), 6}, {InfoInterface<IServiceParametresTaches>(), 6},
             {InfoInterface<IServiceParametresStatutProfesseur>(), 9},
             {InfoInterface<IServiceParametresConfiguration>(), 11}, {InfoInterface<IServiceParametresTemps>(), 4},
             {InfoInterface<IServiceParametresEtablissementEntete>(), 15},
             {InfoInterface<IServiceApportMatiere>(), 9}, {InfoInterface<IServiceCursus>(), 8},
             {InfoInterface<IServiceDocumentJoint>(), 7}, {InfoInterface<IServiceIncompatibiliteMatieres>(), 4},
             {InfoInterface<IServiceMatiere>(), 21}, {InfoInterface<IServiceModule>(), 6},
             {InfoInterface<IServicePartition>(), 7}, {InfoInterface<IServicePonderation>(), 4},
             {InfoInterface<IServiceRegroupementCours>(), 2}, {InfoInterface<IServiceRelationRessources>(), 3},
             {InfoInterface<IServiceSousFamille>(), 4}, {InfoInterface<IServiceTypologieCours>(), 7},
             {InfoInterface<IServiceCourrierEnvoye>(), 7}, {InfoInterface<IServiceSMSType>(), 7},
             {InfoInterface<IServiceSMS>(), 7}, {InfoInterface<IServiceGenreEtablissement>(), 4},
             {InfoInterface<IServiceEtablissement>(), 12}, {InfoInterface<IServiceProgramme>(), 6},
             {InfoInterface<IServiceProgrammeContenu>(), 6}, {InfoInterface<IServicePublicationSurInternet>(), 5},
             {InfoInterface<IServiceTests>(), 2}, {InfoInterface<IServiceFamille>(), 12},
             {InfoInterface<IServiceStatutProfesseur>(), 14}, {InfoInterface<IServiceDemandeReservation>(), 8},
             {InfoInterface<IServiceLettreType>(), 10}, {InfoInterface<IServiceSite>(), 10},
             {InfoInterface<IServiceRessource>(), 60}, {InfoInterface<IServiceClasse>(), 60 + 5},
             {InfoInterface<IServiceGroupe>(), 60 + 4}, {InfoInterface<IServiceOption>(), 60 + 2},
             {InfoInterface<IServiceTD>(), 60 + 4}, {InfoInterface<IServiceSalle>(), 60 + 11},
             {InfoInterface<IServiceProfesseur>(), 60 + 43}, {InfoInterface<IServiceCours>(), 46},
             {InfoInterface<IServiceEleve>(), 46}};
  for (const auto& c : cas) {
    // A bare proxy is enough: the description is complete after DeclarerInterface, with no GUID,
    // service or invoker.
    Possede<TProxyAutoServiceInvocable> p(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false));
    p->DeclarerInterface(c.info);
    EXPECT_EQ(p->NombreMethodes(), 3 + c.propres);
  }
}

TEST(DictionnaireFlux, NamesInOrderEachWithItsWholeStream) {
  TDictionnaireFlux d(false, nullptr, false);
  d.Ajouter("b", Flux(""));
  d.Ajouter("a", Flux("xy"));
  // Moves the reading position into the middle of the stream. The expected bytes still contain
  // both characters, so writing must not start from the current position.
  d.Flux("a")->SetPosition(1);
  Banc b;
  d.Serialiser(b.f, TFSComplet::Format());
  // One zero byte, the count, then each name followed by its stream. "a" comes before "b" although
  // it was added second, so the output does not depend on insertion order.
  const std::string attendu = std::string(1, '\0') + Entier(2) + Chaine("a") + Chaine("xy") + Chaine("b") + Chaine("");
  EXPECT_EQ(Hex(b.Octets()), Hex(attendu));
  TDictionnaireFlux relu(false, nullptr, false);
  // An entry that is not in the saved bytes; it must be gone afterwards, because reading replaces
  // the contents and does not merge into them.
  relu.Ajouter("ancien", Flux("z"));
  b.Rembobiner();
  relu.Deserialiser(b.f, TFSComplet::Format());
  ASSERT_EQ(relu.Nombre(), 2);
  EXPECT_EQ(relu.Nom(0), "a");
  EXPECT_EQ(relu.Flux("a")->Contenu(), "xy");
  // A stream that has been read back is ready to be read from its start.
  EXPECT_EQ(relu.Flux("a")->Position(), 0);
  EXPECT_EQ(relu.Flux("ancien"), nullptr);
}

TEST(DictionnaireFlux, TheObjectAsThePythonReferenceReadsIt) {
  TDictionnaireFlux d(false, nullptr, false);
  // The text is converted from a C string, which ends at the first zero byte, so test contents
  // given this way must not contain one.
  d.Ajouter("zeta", Flux("\x01\x02"));
  d.Ajouter("alpha", Flux("xy"));
  Banc b;
  // Unlike a direct Serialiser call, this writes the class name in front, which the Python reader
  // needs to recognise the object. The cast selects the interface that the formatter expects.
  b.f->EcrireObjet(static_cast<IObjetSerialisable*>(&d), TFSComplet::Format());
  std::string octets = b.Octets();
  // The script prints the contents in hexadecimal: "xy" appears as 7879, and 'alpha' comes first
  // although it was added last.
  EXPECT_EQ(LignesPython("flux_objets.py", "", octets),
            (std::vector<std::string>{"TDICTIONNAIREFLUX(temporaire=0, 'alpha'=7879, 'zeta'=0102)"}));
  // A name given twice is damaged for both readers.
  const std::string deux = Chaine("TDICTIONNAIREFLUX") + std::string(1, '\0') + Entier(2) + Chaine("a") + Chaine("1");
  // rfind with position 0 is a prefix test, so the last line must begin with "damaged". The text
  // after that word is left free.
  EXPECT_EQ(LignesPython("flux_objets.py", "", deux + Chaine("a") + Chaine("2")).back().rfind("damaged", 0), 0u);
}

TEST(DictionnaireFlux, DamagedStatesAreRefused) {
  // The common start of two cases: the zero byte and a count announcing two entries.
  const std::string deux = std::string(1, '\0') + Entier(2);
  // Each row breaks one rule: a repeated name, a count of 1000000 with bytes for a single entry, a
  // count of -1, and a last stream that announces 9 bytes with none following. Counts and lengths
  // from the data must therefore be checked against what is really there.
  const struct {
    const char* cas;
    std::string octets;
  } cas[] = {
      {"name twice", deux + Chaine("a") + Chaine("1") + Chaine("a") + Chaine("2")},
      {"count beyond the bytes", std::string(1, '\0') + Entier(1000000) + Chaine("a") + Chaine("")},
      {"negative count", std::string(1, '\0') + Entier(-1)},
      {"short stream", deux + Chaine("a") + Chaine("1") + Chaine("b") + Entier(9)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    Banc b;
    b.Remplacer(c.octets);
    // A new dictionary for each row, so that one refused state cannot influence the next.
    TDictionnaireFlux d(false, nullptr, false);
    // Only the refusal is required; the exception's type is left open.
    EXPECT_ANY_THROW(d.Deserialiser(b.f, TFSComplet::Format()));
  }
}

// The same call is made on the local service and then through a client proxy whose invoker loops
// back to the same list. Both must return null and leave the caller's dictionary as it was.
TEST(ServiceFilaro, TheEntriesAreAcceptedAndNothingChanges) {
  Possede<TListeProxiesServicesInvocables> serveur(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  CreerTousServices(nullptr, serveur.get(), kServicesSansGestionProxies);
  TDictionnaireFlux d(false, nullptr, false);
  d.Ajouter("photo", Flux("jpeg"));
  // Locally, then through a proxy: the dictionary travels in only.
  EXPECT_FALSE(ServiceDeListe<IServiceFilaro>(serveur.get())->TraiterSaisiesNet(u"<saisies/>", &d));
  // A client-side proxy put together by hand, with no local service behind it. It needs the
  // interface, the GUID and the invoker before a call can find its way to the server list.
  Possede<TProxyAutoServiceInvocable> client(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false));
  client->DeclarerInterface(InfoInterface<IServiceFilaro>());
  client->SetGuidService(IServiceFilaro::IID);
  client->CreerConcentrateur();
  // The bare pointer is kept to read the request bytes later; the Ref given to the client keeps
  // the invoker alive meanwhile.
  auto* boucle = Nouveau<TInvocateurBoucle>(serveur.get());
  client->SetInvocateur(Ref<IInvocateurService>(boucle));
  // An input-only parameter is not sent back, which is why the caller's copy cannot be changed by
  // the remote side.
  EXPECT_EQ(client->ChercherMethode("TraiterSaisiesNet")->ChercherParametre("ADictionnaireFlux")->Direction(),
            kDirectionEntree);
  EXPECT_FALSE(Interroger<IServiceFilaro>(static_cast<IObjetSerialisable*>(client.get()))
                   ->TraiterSaisiesNet(u"<saisies/>", &d));
  // The class name in the request proves that the dictionary was really serialised and that the
  // call did not take a local shortcut.
  EXPECT_NE(boucle->octetsRequete.find("TDICTIONNAIREFLUX"), std::string::npos);
  ASSERT_EQ(d.Nombre(), 1);
  EXPECT_EQ(d.Flux("photo")->Contenu(), "jpeg");
}

TEST(JournalOperations, TheHooksDoNothing) {
  // These calls only have to return without raising; there is no state to compare.
  JournaliserOperation(3, true, 7);
  JournaliserMessage("Succès de la suppression", true, 7);
  SUCCEED();
}

// A calendar service whose answers the test sets.
class TServiceCalendrierEssai : public TServiceInvocable, public virtual IServiceCalendrier {
 public:
  TQ_CLASSE(TServiceCalendrierEssai, TServiceInvocable)
  TQ_INTERFACES(TServiceInvocable, IServiceCalendrier)
  using TServiceInvocable::TServiceInvocable;

  // The five ways a service can end a call: no result, a success object, an error object, a raised
  // result, and an exception unrelated to results. The routines under test must turn each of them
  // into a plain value.
  enum class Reponse { Nil, Succes, Erreur, Exception, Etrangere };
  Reponse reponse = Reponse::Nil;
  uint32_t numero = 0;
  std::vector<uint32_t> recus;

  // Shared by all the methods, so one setting decides how any of them ends. In the Exception case
  // Declencher throws and the return after it is not reached; Etrangere throws a standard
  // exception that carries no result.
  Ref<IResultat> Repondre() {
    switch (reponse) {
      case Reponse::Nil: return nullptr;
      case Reponse::Succes: return Ref<IResultat>(Nouveau<TResultat>());
      case Reponse::Erreur: return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>());
      case Reponse::Exception:
        Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>())->Declencher();
        return nullptr;
      case Reponse::Etrangere: throw std::runtime_error("panne");
    }
    return nullptr;
  }
  // The number is written before the answer is chosen, so even a failing creation leaves one
  // behind. This makes the tests prove that the routines ignore it after a failure.
  Ref<IResultat> Creer(const std::string&, uint32_t, uint32_t& ANumeroCree) override {
    ANumeroCree = numero;
    return Repondre();
  }
  Ref<IResultat> Modifier(uint32_t, TObjetNetArticle*) override { return Repondre(); }
  Ref<IResultat> ModifierLibelle(uint32_t, const std::string&) override { return Repondre(); }
  Ref<IResultat> Supprimer(uint32_t ANumeroCalendrier) override {
    // Recorded before answering, so the call is noted even when the answer is an exception. Only
    // this method fills the list.
    recus.push_back(ANumeroCalendrier);
    return Repondre();
  }
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>&, TypeOptionOperationTableau) override {
    return Repondre();
  }

 protected:
  // Publishes the object in the list given to its constructor, under the calendar service's own
  // GUID; this is how the routines find it.
  void DeclarerProxies() override {
    auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
    p->DeclarerInterface(InfoInterface<IServiceCalendrier>());
    DeclarerProxy(IServiceCalendrier::IID, p);
  }
};

// Puts the test service into the server list of the current base, then goes through the client
// routines exactly as a caller would, without touching the service directly.
class RoutinesClient : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // Base 0 is not local: its routines go through the server list.
    service = Nouveau<TServiceCalendrierEssai>(base->ProxiesServeur());
  }
  // Writes directly into the current base's table, so the article exists without the test service
  // having been called.
  uint32_t Calendrier() {
    TypeCalendrierMemoire c;
    InitialiserCalendrier(c);
    SetLibelleCalendrier(c, "Semestre");
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableCalendrierCourante()->CreerArticle(&c, article)));
    return article;
  }
  // True means that the routine regards the operation as successful; any result or exception has
  // been reduced to that.
  bool Supprimer(uint32_t n) {
    return RoutineClient<IServiceCalendrier>([&](IServiceCalendrier& s) { return s.Supprimer(n); });
  }
  // Holds no reference: the server list keeps the object alive, so this must not be used once that
  // list has been emptied.
  TServiceCalendrierEssai* service = nullptr;
};

TEST_F(RoutinesClient, TheResultOrAnyExceptionGivesTheRoutinesValue) {
  using R = TServiceCalendrierEssai::Reponse;
  const uint32_t present = Calendrier();
  // Stands for a number the service claims to have created but which the table does not contain.
  const uint32_t absent = present + 1000;
  // booleen is the value of a plain routine, creation that of the creation routine, and
  // creationNumero that of the variant returning the number. They part on a success with an absent
  // article: the plain call succeeds, the creation gives false because the article cannot be
  // found, and the number is still returned. After any failure the number is 0.
  const struct {
    R reponse;
    uint32_t numero;
    bool booleen;
    bool creation;
    uint32_t creationNumero;
  } cas[] = {
      {R::Nil, present, true, true, present},
      {R::Succes, present, true, true, present},
      {R::Succes, absent, true, false, absent},
      {R::Erreur, present, false, false, 0},
      {R::Exception, present, false, false, 0},
      {R::Etrangere, present, false, false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.reponse));
    service->reponse = c.reponse;
    service->numero = c.numero;
    EXPECT_EQ(Supprimer(c.numero), c.booleen);
    auto creer = [](IServiceCalendrier& s, uint32_t& cree) { return s.Creer("Semestre", 0, cree); };
    // Reading article 0 leaves the table without a current article, so the check after the
    // creation cannot pass thanks to the previous row.
    XiLire(CurseurTable(TableCalendrierCourante()), 0);
    EXPECT_EQ(RoutineCreationClient<IServiceCalendrier>(TableCalendrierCourante(), creer), c.creation);
    // The created article, when found, is the table's current one.
    EXPECT_EQ(ArticleCourantTable(TableCalendrierCourante()), c.creation ? present : 0u);
    // The creation runs a second time for the numbered variant, and the test service gives the
    // same answer again.
    EXPECT_EQ(RoutineCreationNumeroClient<IServiceCalendrier>(TableCalendrierCourante(), creer), c.creationNumero);
  }
}

TEST_F(RoutinesClient, TheCurrentArticleFormAndAMissingService) {
  const uint32_t article = Calendrier();
  // With no current article the number passed on is 0. The routine does not filter it: the service
  // receives 0 and its answer decides.
  XiLire(CurseurTable(TableCalendrierCourante()), 0);
  EXPECT_TRUE(Supprimer(ArticleCourantTable(TableCalendrierCourante())));
  ASSERT_TRUE(XiLire(CurseurTable(TableCalendrierCourante()), article));
  EXPECT_TRUE(Supprimer(ArticleCourantTable(TableCalendrierCourante())));
  // Both calls arrived, in order and with the exact numbers. This is read before the list is
  // emptied below, while the service is sure to exist.
  EXPECT_EQ(service->recus, (std::vector<uint32_t>{0, article}));
  // Without the service the routine fails, raising nothing.
  base->ProxiesServeur()->Vider();
  // A missing service gives the same values as a failed operation, false here and 0 for a
  // creation, so callers have a single failure to handle.
  EXPECT_FALSE(Supprimer(article));
  EXPECT_EQ(RoutineCreationNumeroClient<IServiceCalendrier>(
                TableCalendrierCourante(), [](IServiceCalendrier& s, uint32_t& c) { return s.Creer("x", 0, c); }),
            0u);
}

// A proxy of the letter templates, its interface, in a list; the list's own
// one when it has one already.
IServiceLettreType* ProxyLettreType(TListeProxiesServicesInvocables* liste) {
  auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  p->DeclarerInterface(InfoInterface<IServiceLettreType>());
  p->SetGuidService(IServiceLettreType::IID);
  p->CreerConcentrateur();
  // A list that already has a proxy for this GUID refuses the new one, which then still belongs to
  // this function and must be freed here. The lookup that follows returns whichever proxy the list
  // kept.
  if (!liste->AjouterProxy(p)) p->Liberer();
  // The temporary reference ends with this statement; the pointer stays valid because the list
  // still holds the proxy.
  return ServiceDeListe<IServiceLettreType>(liste).get();
}

TEST_F(RoutinesClient, TheLetterTemplatesComeFromTheServerListWhenAsked) {
  // Base 1 is local: the list it chooses is its own services'.
  TNetBase* locale = GetNetBaseApplication(1);
  ASSERT_NE(locale, nullptr);
  IServiceLettreType* serveur0 = ProxyLettreType(base->ProxiesServeur());
  IServiceLettreType* serveur1 = ProxyLettreType(locale->ProxiesServeur());
  IServiceLettreType* local1 = ProxyLettreType(locale->ProxiesLocaux());
  // If both lists of base 1 gave the same interface, the last two rows below could not tell which
  // list had been used.
  ASSERT_NE(serveur1, local1);
  // For base 0 both settings lead to the server list. For base 1 the setting matters: false gives
  // the local proxy and true forces the server one.
  const struct {
    int32_t index;
    bool listeServeur;
    IServiceLettreType* attendu;
  } cas[] = {{0, false, serveur0}, {0, true, serveur0}, {1, false, local1}, {1, true, serveur1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.index) + (c.listeServeur ? " server" : " chosen"));
    Ref<IServiceLettreType> s;
    GetServiceLettreTypeDeBase(c.index, c.listeServeur, s);
    EXPECT_EQ(s.get(), c.attendu);
    // Makes the same base current, so that the form without an index can be checked against the
    // same expected interface.
    SetIndexBaseCourante(c.index);
    GetServiceLettreType(c.listeServeur, s);
    EXPECT_EQ(s.get(), c.attendu);
  }
}

}  // namespace
}  // namespace tq
