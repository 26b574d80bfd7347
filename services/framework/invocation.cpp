/*
 * Carries a service call across the network as a request made of a list identifier, a service
 * GUID, a method number and one stream. That stream leaves with the arguments and returns with the
 * results. On the calling side, TNetInvocateurService copies the caller's stream into the request,
 * sends it and copies the answer back. On the executing side, Executer finds the proxy list and
 * lets the service's proxy run the method on the stream. A list can be reached only between
 * ExporterListeProxies and RetirerListeProxies.
 */
#include "services/framework/invocation.h"

#include <algorithm>
#include <vector>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/debogage/journal_debug.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "net/objets/objet_reseau.h"
#include "services/framework/services_base.h"

namespace tq {

TQ_RESSOURCE(InvocationService, RS_ListeInconnue_S, "Aucune liste de services n'est offerte sous %s.");
TQ_RESSOURCE(InvocationService, RS_ErreurInterne_S, "Erreur interne du service %s.");
TQ_RESSOURCE(InvocationService, RS_FormatterBinaire, "Une invocation de service voyage par un formatter binaire.");

namespace {

// Built on first use, so an export during start-up does not depend on the order in which files are
// initialised. The pointers are not owned.
std::vector<TListeProxiesServicesInvocables*>& ListesExportees() {
  static std::vector<TListeProxiesServicesInvocables*> listes;
  return listes;
}

IBinaryFormatter& Binaire(IFormatter* formatter) {
  auto* b = dynamic_cast<IBinaryFormatter*>(formatter);
  if (!b) throw EFluxEndommage(ChargerRessource(InvocationService_RS_FormatterBinaire));
  return *b;
}

// Reuses the stream that held the arguments. It is emptied first so that nothing of them can
// remain behind a shorter answer.
void LireFluxEnPlace(IFormatter* formatter, TMemoryStream& flux) {
  flux.SetSize(0);
  flux.SetPosition(0);
  VerifierLecture(Binaire(formatter).LireFlux(flux));
  flux.SetPosition(0);
}

}  // namespace

// ------------------------------------------------------ TOrdreInvocationService

TOrdreInvocationService::TOrdreInvocationService(TInterlocuteur* interlocuteur)
    : TRequeteReseau(interlocuteur), parametres_(std::make_unique<TMemoryStream>()) {}

// Each constructor creates the stream, because the writing and reading methods dereference it
// without a test.
TOrdreInvocationService::TOrdreInvocationService(bool temporaire, IInterface* conteneur, bool libererAZero)
    : TRequeteReseau(temporaire, conteneur, libererAZero), parametres_(std::make_unique<TMemoryStream>()) {}

TOrdreInvocationService::~TOrdreInvocationService() = default;

// The order of the fields must match LireParametres: the base's part, the list, the service, the
// method, then the stream.
void TOrdreInvocationService::EcrireParametres(IFormatter* formatter, TClasseFormat format) {
  TRequeteReseau::EcrireParametres(formatter, format);
  formatter->EcrireGuid(identification_);
  formatter->EcrireGuid(guidService_);
  formatter->EcrireInteger(methode_);
  Binaire(formatter).EcrireFlux(*parametres_);
}

void TOrdreInvocationService::LireParametres(IFormatter* formatter, TClasseFormat format) {
  TRequeteReseau::LireParametres(formatter, format);
  TGUID identification, guid;
  int32_t methode = 0;
  VerifierLecture(formatter->LireGuid(identification));
  VerifierLecture(formatter->LireGuid(guid));
  VerifierLecture(formatter->LireInteger(methode));
  LireFluxEnPlace(formatter, *parametres_);
  identification_ = identification;
  guidService_ = guid;
  methode_ = methode;
}

// Only the stream goes back after the base's part; the sender still holds the identifiers in its
// own request.
void TOrdreInvocationService::EcrireResultat(IFormatter* formatter, TClasseFormat format) {
  TRequeteReseau::EcrireResultat(formatter, format);
  Binaire(formatter).EcrireFlux(*parametres_);
}

void TOrdreInvocationService::LireResultat(IFormatter* formatter, TClasseFormat format) {
  TRequeteReseau::LireResultat(formatter, format);
  LireFluxEnPlace(formatter, *parametres_);
}

Ref<IResultat> TOrdreInvocationService::Executer() {
  // The identifier comes from the request and may lead to any registered object. Hence the two
  // tests: it must be a proxy list, and one that was exported.
  auto* liste = dynamic_cast<TListeProxiesServicesInvocables*>(TGestionnaireIdentificationReseau::Chercher(identification_));
  const auto& exportees = ListesExportees();
  if (!liste || std::find(exportees.begin(), exportees.end(), liste) == exportees.end())
    return ErreurFormatee(InvocationService_RS_ListeInconnue_S, {identification_.VersChaine()});
  TProxyServiceInvocable* proxy = liste->ChercherProxy(guidService_);
  parametres_->SetPosition(0);
  try {
    proxy->ExecuterInvocation(methode_, *parametres_);
  } catch (const Exception&) {
    // Errors of the program's own type pass unchanged, so their message is kept for the caller.
    throw;
  } catch (const std::exception& e) {
    // The detail of any other standard exception goes to the journal only; the error raised next
    // names just the service GUID.
    JournaliserSansEchec(guidService_.VersChaine() + " : " + e.what());
    Ref<IResultat>(TErreur::Create(
                       Formater(ChargerRessource(InvocationService_RS_ErreurInterne_S), {guidService_.VersChaine()})))
        ->Declencher();
  }
  // Left at its start for EcrireResultat, which sends this same stream.
  parametres_->SetPosition(0);
  return {};
}

TGUID ExporterListeProxies(TListeProxiesServicesInvocables* liste) {
  // Registers a list that has no identifier yet, or whose identifier does not lead back to it.
  // Exporting the same list again adds no second entry and returns its identifier.
  if (liste->GetIdentifiant() == TGUID{} || TGestionnaireIdentificationReseau::Chercher(liste->GetIdentifiant()) != liste)
    TGestionnaireIdentificationReseau::Enregistrer(liste);
  auto& listes = ListesExportees();
  if (std::find(listes.begin(), listes.end(), liste) == listes.end()) listes.push_back(liste);
  return liste->GetIdentifiant();
}

// To be called before the list is freed: the export test compares addresses, so a later list at
// the same address would count as exported.
void RetirerListeProxies(TListeProxiesServicesInvocables* liste) {
  auto& listes = ListesExportees();
  listes.erase(std::remove(listes.begin(), listes.end(), liste), listes.end());
}

// -------------------------------------------------------- TNetInvocateurService

TNetInvocateurService::TNetInvocateurService(TInterlocuteur* interlocuteur, const TGUID& identification,
                                             uint32_t typeDeClient)
    : TObjetInterfacable(nullptr, true),
      interlocuteur_(interlocuteur),
      identification_(identification),
      typeDeClient_(typeDeClient) {}

void TNetInvocateurService::Invoquer(const TGUID& guid, int32_t methode, uint32_t options, TStream& parametres) {
  std::unique_ptr<TOrdreInvocationService> ordre(Nouveau<TOrdreInvocationService>(interlocuteur_));
  // The unique_ptr owns the request, whose stream is still needed after Envoyer.
  ordre->SetTemporaire(false);
  ordre->SetIdentification(identification_);
  ordre->SetGuidService(guid);
  ordre->SetMethode(methode);
  ordre->Parametres().CopyFrom(parametres, 0);
  ordre->Parametres().SetPosition(0);
  Ref<IResultat> r = ordre->Envoyer(nullptr, static_cast<int32_t>(indicateursEnvoi_ | options));
  // Comes before the caller's stream is emptied, so if it raises, the arguments are still there.
  if (r) r->Declencher();
  parametres.SetSize(0);
  parametres.SetPosition(0);
  parametres.CopyFrom(ordre->Parametres(), 0);
  parametres.SetPosition(0);
}

Ref<IInvocateurService> CreerInvocateurService(TInterlocuteur* interlocuteur, const TGUID& identification,
                                               uint32_t typeDeClient) {
  return Ref<IInvocateurService>(Nouveau<TNetInvocateurService>(interlocuteur, identification, typeDeClient));
}

// Calls through this invoker succeed only if the other end has exported a list under the default
// identifier.
Ref<IInvocateurService> CreerInvocateurServiceParDefaut(TInterlocuteur* interlocuteur, uint32_t typeDeClient) {
  return CreerInvocateurService(interlocuteur, kIdentificationServicesParDefaut, typeDeClient);
}

}  // namespace tq
