#include "tools/serveur_substitut/planning_heberge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <exception>

#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/text/nom_systeme.h"
#include "model/base/base_rendue_courante.h"
#include "model/base/controle_base_tq.h"
#include "model/base/sup_net_base.h"
#include "net/client_serveur/routine_ordres.h"
#include "net/commun/octets.h"
#include "net/ordres/commande_composee.h"
#include "net/ordres/ordre_reseau.h"
#include "platform/boucle/boucle.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"
#include "services/framework/invocation.h"
#include "services/framework/service_gestion_proxies.h"

namespace tq {

namespace {

class TBaseHebergee : public TSupNetBase {
 public:
  TQ_CLASSE(TBaseHebergee, TSupNetBase)
  explicit TBaseHebergee(int32_t index) : TSupNetBase(index, &TSupNetControleBaseAvecParametres::Fabriquer) {
    TypeVersion version{};
    RemplirVersionProduit(version);
    SetVersionBase(version, true);
    CreerParametresBase();
  }
  TNetBase* CreerSemblable() override { return new TBaseHebergee(Index()); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

std::string TexteErreur(IResultat* r) { return TexteResultatDetaille(r).substr(0, 500); }

bool LireFichierEntier(const std::string& chemin, std::string& contenu, std::string& erreur) {
  contenu.clear();
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0) contenu.reserve(static_cast<size_t>(st.st_size));
  char tampon[1 << 16];
  for (ssize_t k = 0; fd >= 0;) {
    k = ::read(fd, tampon, sizeof tampon);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      const int e = errno;
      ::close(fd);
      if (k == 0) return true;
      errno = e;
      break;
    }
    contenu.append(tampon, static_cast<size_t>(k));
  }
  erreur = NomInterne(chemin) + " : " + MessageSysteme(errno);
  return false;
}

}  // namespace

void PointDeCoupure(const char* point) {
  // "point" or "point:n", the n-th time it is reached.
  static const std::string nomme = [] {
    const char* v = std::getenv("TQ_SUBSTITUT_COUPURE");
    return std::string(v ? v : "");
  }();
  static long reste = -1;
  if (nomme.empty()) return;
  const size_t deux = nomme.find(':');
  if (nomme.compare(0, deux, point) != 0) return;
  if (reste < 0) reste = deux == std::string::npos ? 1 : std::max(1L, std::atol(nomme.c_str() + deux + 1));
  if (--reste == 0) std::raise(SIGKILL);
}

// What the thread of a save holds: the image it writes beside the file, and
// what came of it. The loop reads it again once the thread is joined.
struct TPlanningHeberge::TEcriture {
  std::string Chemin;
  // The base's stream value: a size, then the file's bytes.
  std::unique_ptr<TMemoryStream> Flux;
  TRemplacementAtomique Remplacement;
  TEmpreinteBase Empreinte;
  bool Ok = false;
  std::string Erreur;

  void Ecrire() {
    const std::string_view image(Flux->Memory() + 4, static_cast<size_t>(Flux->GetSize() - 4));
    Empreinte = EmpreinteOctets(image);
    Ok = Remplacement.Ouvrir(Chemin, &Erreur);
    if (Ok && (!EcrireToutDescripteur(Remplacement.Descripteur(), image) ||
               ::fdatasync(Remplacement.Descripteur()) != 0)) {
      Ok = false;
      Erreur = NomInterne(Chemin) + " : " + MessageSysteme(errno);
      Remplacement.Abandonner();
    }
    Flux.reset();
  }
};

TNetBase* CreerBaseHebergee(int32_t index) { return new TBaseHebergee(index); }

TPlanningHeberge::TPlanningHeberge(uint32_t profil, int32_t index, TSupNetBase* base)
    : profil_(profil), index_(index), base_(base) {}

std::unique_ptr<TPlanningHeberge> TPlanningHeberge::Heberger(uint32_t profil, int32_t index,
                                                              const std::string& chemin, bool journal, TRejeu& rejeu,
                                                              std::string& raison) {
  rejeu = {};
  TApplicationNetlib* application = GetApplicationNetlib();
  auto* base = application ? dynamic_cast<TSupNetBase*>(application->GetNetBase(index)) : nullptr;
  if (!base) {
    raison = "no timetable base";  // Developer text, not translated
    if (application && application->ExisteNetBase(index)) Ref<IResultat>(application->LibererNetBase(index));
    return nullptr;
  }
  std::unique_ptr<TPlanningHeberge> planning(new TPlanningHeberge(profil, index, base));
  try {
    // The after-load work makes what is missing through the base's own
    // services, which read the current base.
    TBaseRendueCourante courante(base);
    // Anything but a base of a version this program reads stays a file.
    TClasse classe = nullptr;
    TypeVersion version{};
    base->VerifierFichierBase(chemin, classe, version);
    // Its files take the base's own extension: a file of another name
    // would not be the one read.
    if (!base->SetNomFichier(chemin) || base->GetNomFichier() != chemin)
      throw Exception("un planning hébergé se nomme " + base->GetExtension() + " : " + chemin);
    base->OuvrirFichiers({GOF_LectureEcriture}, 0);
    Ref<IResultat> lu(base->Lire(nullptr, nullptr));
    if (lu && lu->EstErreur()) throw Exception(TexteErreur(lu.get()));
    // Under the base's lock, as the base was read.
    planning->chemin_ = NomSysteme(chemin);
    planning->Rejouer(chemin, journal, rejeu);
  } catch (const std::exception& e) {
    raison = e.what();
    planning.reset();
    return nullptr;
  }
  // Its calls arrive through its own list, which announces itself.
  Ref<TServiceGestionProxies> gestion(Nouveau<TServiceGestionProxies>(base->ProxiesLocaux()));
  planning->identification_ = ExporterListeProxies(base->ProxiesLocaux());
  return planning;
}

TPlanningHeberge::~TPlanningHeberge() {
  AttendreSauvegarde();
  if (!base_) return;
  if (TNetBase* b = base_; b->ProxiesLocaux()) RetirerListeProxies(b->ProxiesLocaux());
  base_->SetEmetteurCommandes({});
  base_->SetEnregistrementCommandes(false);
  try {
    TBaseRendueCourante courante(base_);
    base_->Fermer(false, nullptr);
    base_->FermerFichiers();
  } catch (const std::exception&) {
    // The base goes all the same.
  }
  Ref<IResultat>(LibererNetBaseApplication(index_));
}

void TPlanningHeberge::EnregistrerChangements(TEmetteur emetteur) {
  emetteur_ = std::move(emetteur);
  // Connected, its parameter sets send their changes too, as "MP".
  base_->SetConnecte(1);
  base_->SetEnregistrementCommandes(true);
  base_->SetEmetteurCommandes([this](TNetBaseTrans&, TListeCommandes& commandes) {
    modifie_ = true;
    if (emetteur_) emetteur_(*this, commandes);
  });
}

std::string TPlanningHeberge::ValeurFlux() {
  TBaseRendueCourante courante(base_);
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat> r(base_->Ecrire(&f, nullptr));
  if (r && r->EstErreur()) throw Exception(TexteErreur(r.get()));
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

void TPlanningHeberge::Rejouer(const std::string& chemin, bool journal, TRejeu& rejeu) {
  const std::string nomJournal = NomSysteme(CheminJournal(chemin));
  struct stat st;
  if (!journal && ::stat(nomJournal.c_str(), &st) != 0) return;
  // What a save killed before its rename left beside the file.
  SupprimerTemporairesAbandonnes(chemin_);
  std::string contenu, erreur;
  if (!LireFichierEntier(chemin_, contenu, erreur)) throw Exception(erreur);
  const TEmpreinteBase empreinte = EmpreinteOctets(contenu);
  tailleImage_ = contenu.size();
  std::string().swap(contenu);
  TLectureJournal lu;
  if (!journal_.Ouvrir(nomJournal, empreinte, contenu, lu, erreur)) throw Exception(erreur);
  journalise_ = true;
  if (lu.QueueCoupee) rejeu.Coupes = contenu.size() - lu.FinValide;
  std::vector<const TEnregistrementJournal*> lots;
  if (!LotsAbsents(lu, empreinte, lots)) {
    // Not this file's: kept aside, never applied.
    rejeu.Etranger = true;
    journal_.Fermer();
    if (::rename(nomJournal.c_str(), (nomJournal + ".ecarte").c_str()) != 0 ||
        !journal_.Ouvrir(nomJournal, empreinte, contenu, lu, erreur))
      throw Exception(erreur.empty() ? NomInterne(nomJournal) + " : " + MessageSysteme(errno) : erreur);
    lots.clear();
  }
  TBaseRendueCourante courante(base_);
  for (const TEnregistrementJournal* lot : lots) {
    try {
      TFluxVue vue(lot->Donnees.data(), static_cast<int64_t>(lot->Donnees.size()));
      TBinaryFormatter f(&vue, false, nullptr);
      std::unique_ptr<TOrdreReseau> ordre(LireOrdreReseau(&f, TFSModeRequete::Format()));
      if (!dynamic_cast<TNotificationsReseau*>(ordre.get())) throw Exception("not a batch of orders");  // Developer text, not translated
      bool liberable = true;
      ExecuterOrdreLocalement(ordre.get(), 0, liberable);
      ++rejeu.Lots;
    } catch (const std::exception&) {
      ++rejeu.Refuses;
    }
  }
  modifie_ = !lots.empty();
  if (journal) return;
  // Without a journal from now on: what it held is saved, then it goes.
  if (modifie_ && !Enregistrer(erreur)) throw Exception(erreur);
  journal_.Fermer();
  journalise_ = false;
  ::unlink(nomJournal.c_str());
}

bool TPlanningHeberge::Journaliser(std::string_view lot, std::string& erreur) {
  if (!journalise_) return true;
  return journal_.Ajouter(lot, erreur);
}

std::unique_ptr<TMemoryStream> TPlanningHeberge::Image() {
  TBaseRendueCourante courante(base_);
  auto flux = std::make_unique<TMemoryStream>();
  // Grown once: the image is about the size of the last one.
  flux->Reserver(static_cast<int64_t>(tailleImage_ + tailleImage_ / 8 + 4096));
  TBinaryFormatter f(flux.get(), false, nullptr);
  Ref<IResultat> r(base_->Ecrire(&f, nullptr));
  if (r && r->EstErreur()) throw Exception(TexteErreur(r.get()));
  // One value: its size, then the file's bytes.
  const int64_t taille = flux->GetSize();
  if (taille < 4 || LireCardinalLE(reinterpret_cast<const uint8_t*>(flux->Memory())) != taille - 4)
    throw Exception("the base is not one file");  // Developer text, not translated
  tailleImage_ = static_cast<uint64_t>(taille);
  return flux;
}

bool TPlanningHeberge::Installer(TRemplacementAtomique& remplacement, const TEmpreinteBase& empreinte,
                                 std::string& erreur) {
  PointDeCoupure("pendant-sauvegarde");
  // The save in the journal first: whichever file a crash leaves, the
  // journal says what it lacks.
  if (journal_.Ouvert() && (!journal_.AjouterSauvegarde(empreinte, erreur) || !journal_.Synchroniser(erreur))) {
    remplacement.Abandonner();
    return false;
  }
  if (!remplacement.Valider(&erreur)) return false;
  PointDeCoupure("apres-renommage");
  // A journal left as it was still names this file by its save record.
  std::string e;
  if (journalise_) journal_.Recommencer(empreinte, e);
  return true;
}

bool TPlanningHeberge::Enregistrer(std::string& erreur) {
  AttendreSauvegarde();
  try {
    TEcriture ecriture;
    ecriture.Chemin = chemin_;
    ecriture.Flux = Image();
    journal_.Marquer();
    ecriture.Ecrire();
    if (!ecriture.Ok || !Installer(ecriture.Remplacement, ecriture.Empreinte, erreur)) {
      if (erreur.empty()) erreur = ecriture.Erreur;
      return false;
    }
  } catch (const std::exception& e) {
    erreur = e.what();
    return false;
  }
  modifie_ = false;
  return true;
}

bool TPlanningHeberge::DebuterSauvegarde(TFinSauvegarde fin, std::string& erreur) {
  if (SauvegardeEnCours()) {
    erreur = "save in progress";  // Developer text, not translated
    return false;
  }
  auto ecriture = std::make_shared<TEcriture>();
  ecriture->Chemin = chemin_;
  try {
    ecriture->Flux = Image();
  } catch (const std::exception& e) {
    erreur = e.what();
    return false;
  }
  journal_.Marquer();
  // A change from now on is one the image lacks.
  modifie_ = false;
  ecriture_ = ecriture;
  fin_ = std::move(fin);
  ecrivain_ = std::thread([ecriture, vivant = std::weak_ptr<int>(vivant_), this] {
    ecriture->Ecrire();
    TBoucle::Principale().Poster([vivant, this] {
      if (!vivant.expired()) TerminerSauvegarde();
    });
  });
  return true;
}

void TPlanningHeberge::TerminerSauvegarde() {
  if (!ecrivain_.joinable()) return;
  ecrivain_.join();
  std::shared_ptr<TEcriture> ecriture = std::move(ecriture_);
  std::string erreur = ecriture->Erreur;
  const bool ok = ecriture->Ok && Installer(ecriture->Remplacement, ecriture->Empreinte, erreur);
  if (!ok) modifie_ = true;
  ecriture.reset();
  TFinSauvegarde fin = std::move(fin_);
  fin_ = nullptr;
  if (fin) fin(ok, erreur);
}

void TPlanningHeberge::AttendreSauvegarde() { TerminerSauvegarde(); }

}  // namespace tq
