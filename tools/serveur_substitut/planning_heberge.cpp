#include "tools/serveur_substitut/planning_heberge.h"

#include <exception>

#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/base_rendue_courante.h"
#include "model/base/controle_base_tq.h"
#include "model/base/sup_net_base.h"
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

}  // namespace

TNetBase* CreerBaseHebergee(int32_t index) { return new TBaseHebergee(index); }

TPlanningHeberge::TPlanningHeberge(uint32_t profil, int32_t index, TSupNetBase* base)
    : profil_(profil), index_(index), base_(base) {}

std::unique_ptr<TPlanningHeberge> TPlanningHeberge::Heberger(uint32_t profil, int32_t index,
                                                              const std::string& chemin, std::string& raison) {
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

bool TPlanningHeberge::Enregistrer(std::string& erreur) {
  try {
    TBaseRendueCourante courante(base_);
    Ref<IResultat> r(base_->Enregistrer(nullptr));
    if (r && r->EstErreur()) {
      erreur = TexteErreur(r.get());
      return false;
    }
  } catch (const std::exception& e) {
    erreur = e.what();
    return false;
  }
  modifie_ = false;
  return true;
}

}  // namespace tq
