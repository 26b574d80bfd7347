/*
 * Starts the application, registers and removes its Windows-style services, and hands out the
 * singleton under its more derived classes. Start-up runs down the class chain: TApplicationTQ
 * sets its own title and folder flag, then calls TApplicationCommuneQuorv, which calls the base
 * library and checks the translation. The AvecAttente methods pass their work to FairePatienter,
 * which returns nothing, so each result travels through a member flag that is read once the work
 * is over.
 */
#include "host/application/application_tq.h"

#include <sys/statfs.h>

#include <cstdlib>
#include <ctime>
#include <utility>

#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "base/journal/journal_evenements.h"
#include "base/traduction/dictionnaire.h"
#include "model/walks/occupations.h"
#include "platform/dossiers/programme.h"
#include "platform/service/service_control_manager.h"
#include "replica/files/version_produit.h"
#include "soap/titre_version.h"

namespace tq {

TQ_RESSOURCE(ServiceControlManager, RS_NTServiceEstSupprime, "Le service %s a été supprimé, il n'est plus enregistré comme service Windows ...");
TQ_RESSOURCE(ServiceControlManager, RS_NTServiceEstArrete, "Le service %s est arrêté, vous devez fermer le gestionnaire des services Windows et recommencer l'opération ou redémarrer Windows.");
TQ_RESSOURCE(ServiceControlManager, RS_NTServiceDemarre, "Le service %s est en cours de démarrage ...");
TQ_RESSOURCE(ServiceControlManager, RS_NTServiceSArrete, "Le service %s est en cours d'arrêt ...");
TQ_RESSOURCE(ServiceControlManager, RS_NTServiceEstDemarre, "Le service %s est lancé ...");

namespace {

// dynamic_cast gives null for a null pointer as well as for a foreign class, so both cases end in
// the exception and callers can use the result untested.
template <class T>
T* Convertir(const char* nom) {
  T* a = dynamic_cast<T*>(GetApplicationQuorv());
  if (!a) throw EInvalidCast(std::string("L'application n'est pas de la classe ") + nom);
  return a;
}

// The line of a removed service's state, as the service manager reads it after.
std::string LigneEtatService(int etat, const std::string& nom) {
  // The state is the index into this table, so the order of the entries is part of the contract
  // with TServiceSupprime::Etat.
  static const TChaineRessource* const kTextes[] = {
      &ServiceControlManager_RS_NTServiceEstSupprime, &ServiceControlManager_RS_NTServiceEstArrete,
      &ServiceControlManager_RS_NTServiceDemarre,     &ServiceControlManager_RS_NTServiceSArrete,
      &ServiceControlManager_RS_NTServiceEstDemarre};
  // A state outside 0 to 4 falls back to the first text: 3 reads as stopping, while 7 or -1 reads
  // as removed.
  const TChaineRessource& r = *kTextes[etat >= 0 && etat <= 4 ? etat : 0];
  return Formater(ChargerRessource(r), {nom});
}

}  // namespace

// The work runs to its end before the return. Callers rely on this: they capture this and read the
// result flag on the next line.
void FairePatienter(const std::string&, const std::function<void()>& travail) { travail(); }

// A folder that cannot be queried, for instance a missing one, counts as local.
bool EstSurSystemeFichiersReseau(const std::string& dossier) {
  struct statfs s {};
  if (::statfs(dossier.c_str(), &s) != 0) return false;
  // The type of f_type varies with the architecture, and values such as 0xFF534D42 do not fit a
  // signed 32-bit integer, hence the unsigned comparison.
  switch (static_cast<unsigned long>(s.f_type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x5346414F:  // AFS
    case 0x65735546:  // FUSE (sshfs and the like)
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
      return true;
    default:
      return false;
  }
}

void TApplicationCommuneQuorv::Initialiser() {
  TApplicationNetlib::Initialiser();
  // The exception also leaves the derived Initialiser at its inherited call, so the steps after
  // that call do not run.
  if (!EstTraductionChargee()) {
    const std::string texte = ChargerRessource(Traduction_RS_InstallationIncorrecte);
    tq::AfficherMessage(true, texte, Nom(), TGenreMessage::Alerte, kBoutonsFermer);
    throw Exception(texte);
  }
}

bool TApplicationCommuneQuorv::EnregistrerServiceNT() {
  // The qualified call reaches the base version; unqualified, the method would call itself.
  serviceCree_ = TApplicationQuorv::EnregistrerServiceNT();
  return serviceCree_;
}

bool TApplicationCommuneQuorv::DesenregistrerServiceNT() {
  serviceSupprime_ = TApplicationQuorv::DesenregistrerServiceNT();
  return serviceSupprime_;
}

bool TApplicationCommuneQuorv::EnregistrerServiceNTAvecAttente() {
  // The lambda drops the bool of EnregistrerServiceNT; serviceCree_ carries it out.
  FairePatienter(ChargerRessource(ApplicationCommuneQuorv_RS_CreationService), [this] { EnregistrerServiceNT(); });
  return serviceCree_;
}

bool TApplicationCommuneQuorv::DesenregistrerServiceNTAvecAttente() {
  FairePatienter(ChargerRessource(ApplicationCommuneQuorv_RS_SuppressionServices),
                 [this] { DesenregistrerServiceNT(); });
  return serviceSupprime_;
}

bool TApplicationCommuneQuorv::SupprimerServicesNTProduit() {
  // The filter is the one last stored by SupprimerServicesNTProduitAvecAttente, since this method
  // takes none itself.
  const std::vector<TServiceSupprime> supprimes = TServiceControlManager().SupprimerServices(filtreSuppression_);
  std::string lignes;
  for (const TServiceSupprime& s : supprimes) {
    // The separator goes before each line but the first, so two services give one line break and
    // none at the end.
    if (!lignes.empty()) lignes += "\r\n";
    lignes += LigneEtatService(s.Etat, s.NomAffichage);
  }
  if (!supprimes.empty()) AfficherMessage({}, lignes);
  // True as soon as the manager returns one entry, whatever state that entry reports.
  servicesProduitSupprimes_ = !supprimes.empty();
  return servicesProduitSupprimes_;
}

bool TApplicationCommuneQuorv::SupprimerServicesNTProduitAvecAttente(const std::string& filtre) {
  // Must be stored before the work starts, as SupprimerServicesNTProduit reads it from the member.
  filtreSuppression_ = filtre;
  FairePatienter(ChargerRessource(ApplicationCommuneQuorv_RS_SuppressionServices),
                 [this] { SupprimerServicesNTProduit(); });
  return servicesProduitSupprimes_;
}

void TApplicationTQ::Initialiser() {
  // The title and the network flag are set ahead of the inherited start, so they hold their values
  // even when that start throws.
  GetTitreVersionApplication(1, false, true, titre_);
  pasSurLecteurReseau_ = !EstSurSystemeFichiersReseau(DossierProgramme());
  VerifierCompatibiliteOS();
  TApplicationCommuneQuorv::Initialiser();
  // The labels are loaded only after the inherited start has found the translation present.
  for (const auto& [nom, libelle] : {std::pair{"Base", &ApplicationTQ_RS_CategorieBase},
                                     std::pair{"Archivage", &ApplicationTQ_RS_CategorieArchivage},
                                     std::pair{"Sauvegarde", &ApplicationTQ_RS_CategorieSauvegarde}})
    TSingletonJournalEvenements::DeclarerCategorie(nom, ChargerRessource(*libelle), {}, true, 1, 1);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

TypeVersion TApplicationTQ::GetVersion() {
  TypeVersion v;
  RemplirVersionProduit(v);
  return v;
}

// The number and the name passed in play no part; the title depends on the version record alone.
std::string TApplicationTQ::GetTitreVersion(const TypeVersion& version, int, const std::string&) {
  return TitreVersionServiceWeb(version, 4, false, true);
}

// Pairs with FinRequete, which processes the list opened here.
int TApplicationTQBase::DebutRequete() {
  OuvrirListeObjetsRequete();
  return 0;
}

int TApplicationTQBase::FinRequete() {
  TraiterListeObjetsRequete();
  return 0;
}

TApplicationTQ* TApplicationTQ::GetInstance() { return GetApplicationTQ(); }
TApplicationTQBase* TApplicationTQBase::GetInstance() { return GetApplicationTQBase(); }

TApplicationCommuneQuorv* GetApplicationCommuneQuorv() {
  return Convertir<TApplicationCommuneQuorv>("TApplicationCommuneQuorv");
}
TApplicationTQ* GetApplicationTQ() { return Convertir<TApplicationTQ>("TApplicationTQ"); }
TApplicationTQBase* GetApplicationTQBase() { return Convertir<TApplicationTQBase>("TApplicationTQBase"); }

}  // namespace tq
