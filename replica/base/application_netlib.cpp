/*
 * Keeps the application's bases by index and gives the lower layers a way to the current one.
 * Initialiser installs hooks for table access, locality and the debug log; each of them goes
 * through BaseCouranteExistante, which finds the application, tests the current index and answers
 * null rather than create a base. Busy and free signals take another path: they are counted here
 * and turned into a hold on the data client. Finaliser removes the hooks, frees the bases, and
 * only then removes the signal.
 */
#include "replica/base/application_netlib.h"

#include "base/debogage/journal_debug.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/commandes_modification.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"
#include "replica/files/controle_base.h"

namespace tq {

namespace {

// Kept apart from the application and not checked when set, so it may name a base that does not
// exist.
int32_t indexBaseCourante = 0;

// The last object of this class made and still alive: every routine that
// reaches the current base asks for the application, and the comparison
// spares them a cast by type names.
TApplicationNetlib* derniereApplicationNetlib = nullptr;

// Holds no base pointer: a lookup that needs the current base finds it anew, so a change of index
// or a freed base takes effect at once.
class TAccesBaseCourante final : public IAccesBaseReplique {
 public:
  bool BaseOuverte() override { return BaseCouranteExistante() != nullptr; }
  TTableBase* TableDeNom(const std::string& nom) override {
    TNetBase* b = BaseCouranteExistante();
    TNetXi* t = b ? b->ChercherTable(nom) : nullptr;
    return t ? t->Handle() : nullptr;
  }
  std::string NomTable(TTableBase* table) override {
    return table ? TCustomNetTable::DepuisHandle(table)->Nom() : std::string();
  }
  bool GetIdentArticle(TTableBase* table, uint32_t article, uint32_t& ident) override {
    // Cleared first, so that a null table leaves 0 and not the caller's old value.
    ident = 0;
    return table && TCustomNetTable::DepuisHandle(table)->GetIdentArticle(article, ident);
  }
  bool ChercherArticleIdent(TTableBase* table, uint32_t ident, uint32_t& article) override {
    article = 0;
    return table && TCustomNetTable::DepuisHandle(table)->ChercherArticleIdent(ident, article);
  }
};

TAccesBaseCourante accesBaseCourante;

bool EstBaseCouranteLocale() {
  TNetBase* b = BaseCouranteExistante();
  return b && b->EstLocale();
}

// The data client holds the server's orders while any base is busy: one
// base becoming free must not end the hold of another still busy.
int32_t basesIndisponibles = 0;
// The receiver in place before this one, put back on removal.
TSignalDisponibiliteBase signalAvant = nullptr;

// With two bases busy the count goes 0, 1, 2. The first to become free brings it to 1 and the hold
// stays; the second brings it to 0 and TerminerRetenue is called. The count is updated before the
// client is looked up, so it stays right while none is registered, and a surplus free signal
// cannot take it below 0.
void SignalerDisponibiliteClientDonnees(bool libre) {
  if (!libre) {
    ++basesIndisponibles;
  } else if (basesIndisponibles > 0) {
    --basesIndisponibles;
  }
  TWzClient* client = ClientReseauDonnees();
  if (!client) return;
  if (!libre) {
    client->DebuterRetenue();
  } else if (basesIndisponibles == 0) {
    client->TerminerRetenue();
  }
}

}  // namespace

TApplicationNetlib::TApplicationNetlib() {
  derniereApplicationNetlib = this;
  // The results of array operations name their articles by the IDENTs of
  // the current base's tables as soon as the application holds bases, run
  // or not: a collector carried over a connection keeps its lists.
  if (!AccesBaseReplique()) InstallerAccesBaseReplique(&accesBaseCourante);
}

TApplicationNetlib::~TApplicationNetlib() {
  LibererBases();
  // Only what is still this class's own is withdrawn: another access object installed since, or a
  // newer application, stays in place.
  if (AccesBaseReplique() == &accesBaseCourante) InstallerAccesBaseReplique(nullptr);
  if (derniereApplicationNetlib == this) derniereApplicationNetlib = nullptr;
}

TNetBase* TApplicationNetlib::GetNetBase(int32_t index) {
  if (index < 0) return nullptr;
  // Asking for index 5 of an empty list makes six entries, 0 to 4 being null. When CreerNetBase
  // answers null the entry stays empty and the next call tries again. The list keeps ownership of
  // the base returned.
  if (static_cast<size_t>(index) >= bases_.size()) bases_.resize(static_cast<size_t>(index) + 1);
  auto& entree = bases_[static_cast<size_t>(index)];
  if (!entree) entree.reset(CreerNetBase(index));
  return entree.get();
}

bool TApplicationNetlib::ExisteNetBase(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < bases_.size() && bases_[static_cast<size_t>(index)];
}

TErreur* TApplicationNetlib::LibererNetBase(int32_t index) {
  if (!ExisteNetBase(index)) return TErreur::Create("NetBase déjà libérée");
  // The entry remains, so the other indexes do not move and GetNetBase can create this base again.
  // A null answer means success.
  bases_[static_cast<size_t>(index)].reset();
  return nullptr;
}

void TApplicationNetlib::LibererBases() {
  // unique_ptr::reset clears its pointer before deleting, so a base being destroyed already counts
  // as absent for ExisteNetBase.
  for (auto& b : bases_) b.reset();
  bases_.clear();
}

void TApplicationNetlib::Initialiser() {
  TApplicationDBQuorv::Initialiser();
  DeclarerCategorieJournalBase();
  InstallerCrochetsBaseCourante(true);
  InstallerSignalClientDonnees(true);
}

void TApplicationNetlib::Finaliser() {
  // Removed first, so that the lower layers no longer reach a current base while the bases are
  // being destroyed.
  InstallerCrochetsBaseCourante(false);
  // The bases freed while busy still free the data client's hold.
  LibererBases();
  InstallerSignalClientDonnees(false);
  TApplicationDBQuorv::Finaliser();
}

TApplicationNetlib* GetApplicationNetlib() {
  if (!TInstanceApplicationQuorv::Existe()) return nullptr;
  TApplicationQuorv* application = GetApplicationQuorv();
  if (derniereApplicationNetlib && application == derniereApplicationNetlib) return derniereApplicationNetlib;
  // Reached when the remembered object is not the running application, for example when a second
  // one was made after it; null if the application is of another class.
  return dynamic_cast<TApplicationNetlib*>(application);
}

TNetBase* GetNetBaseApplication(int32_t index) {
  TApplicationNetlib* a = GetApplicationNetlib();
  return a ? a->GetNetBase(index) : nullptr;
}

bool ExisteNetBaseApplication(int32_t index) {
  TApplicationNetlib* a = GetApplicationNetlib();
  return a && a->ExisteNetBase(index);
}

TErreur* LibererNetBaseApplication(int32_t index) {
  TApplicationNetlib* a = GetApplicationNetlib();
  // Without an application, the answer is the same error as for a missing base.
  return a ? a->LibererNetBase(index) : TErreur::Create("NetBase déjà libérée");
}

int32_t IndexBaseCourante() { return indexBaseCourante; }
void SetIndexBaseCourante(int32_t index) { indexBaseCourante = index; }

TNetBase* BaseCouranteExistante() {
  TApplicationNetlib* a = GetApplicationNetlib();
  // The existence test comes first because GetNetBase would create the missing base.
  return a && a->ExisteNetBase(indexBaseCourante) ? a->GetNetBase(indexBaseCourante) : nullptr;
}

void InstallerCrochetsBaseCourante(bool installer) {
  // Carries the former log provider from installation to removal. Only one is kept, so the two
  // calls go in pairs.
  static TFournisseurChemin journalAvant;
  InstallerAccesBaseReplique(installer ? &accesBaseCourante : nullptr);
  InstallerBaseCouranteLocale(installer ? &EstBaseCouranteLocale : nullptr);
  if (installer) {
    journalAvant = InstallerBaseCouranteJournal([]() -> std::string {
      TNetBase* b = BaseCouranteExistante();
      return b ? b->GetNomFichier() : std::string();
    });
  } else {
    InstallerBaseCouranteJournal(journalAvant);
    journalAvant = nullptr;
  }
}

void InstallerSignalClientDonnees(bool installer) {
  // A count left from an earlier installation would keep the hold from ending.
  basesIndisponibles = 0;
  if (installer) {
    TSignalDisponibiliteBase avant = InstallerSignalDisponibiliteBase(&SignalerDisponibiliteClientDonnees);
    // On a repeated installation the former receiver is this function itself; saving it would make
    // removal put it back.
    if (avant != &SignalerDisponibiliteClientDonnees) signalAvant = avant;
  } else {
    InstallerSignalDisponibiliteBase(signalAvant);
    signalAvant = nullptr;
  }
}

}  // namespace tq
