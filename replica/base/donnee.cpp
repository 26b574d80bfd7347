/*
 * Gives named data objects their attachment to a file, their events and their read and write
 * sequences, and gives tables their stored buffer and merge dispatch. Ecrire and Lire run header,
 * data and the surrounding hooks through Etape, which gathers errors so that one exception reports
 * them together. The hooks notify listeners, and a table's ApresLecture can go on to
 * ApresChargement.
 */
#include "replica/base/donnee.h"

#include "base/core/format.h"
#include "base/evenements/liste_event_id.h"
#include "base/resultats/chainage_erreurs.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/base/net_base.h"

namespace tq {

namespace {

struct IdsDonnee {
  TypeEventId AvantLecture = NouvelEventId();
  TypeEventId ApresLecture = NouvelEventId();
  TypeEventId AvantEcriture = NouvelEventId();
  TypeEventId ApresEcriture = NouvelEventId();
  TypeEventId Reserve1 = NouvelEventId();
  TypeEventId Reserve2 = NouvelEventId();
  TypeEventId OrdreAEnvoyer = NouvelEventId();
};
// Built on first use, so an accessor called during another file's static initialisation still
// finds its ids.
const IdsDonnee& IdsDonnees() {
  static const IdsDonnee ids;
  return ids;
}

}  // namespace

TypeEventId TCustomNetDonnee::EventAvantLecture() { return IdsDonnees().AvantLecture; }
TypeEventId TCustomNetDonnee::EventApresLecture() { return IdsDonnees().ApresLecture; }
TypeEventId TCustomNetDonnee::EventAvantEcriture() { return IdsDonnees().AvantEcriture; }
TypeEventId TCustomNetDonnee::EventApresEcriture() { return IdsDonnees().ApresEcriture; }
TypeEventId TCustomNetDonnee::EventOrdreAEnvoyer() { return IdsDonnees().OrdreAEnvoyer; }

TCustomNetDonnee::TCustomNetDonnee(TNetBase* base, std::string nom, const std::string& fichier)
    : TObjetEvent(false, nullptr, false), nom_(std::move(nom)), base_(base) {
  if (base_) base_->GetFichier(fichier, nullptr, this);
}

TCustomNetDonnee::~TCustomNetDonnee() {
  if (fichier_) fichier_->RetirerDonnee(this);
}

void TCustomNetDonnee::SetVersion(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build) {
  version_.Majeur = majeur;
  version_.Mineur = mineur;
  version_.Release = release;
  version_.Build = build;
}

// The flag changes before the hook runs, so a hook that asks for it sees the new state; the early
// return keeps begin and end calls alternating.
void TCustomNetDonnee::SetEcriturePartielle(bool valeur) {
  if (valeur == ecriturePartielle_) return;
  ecriturePartielle_ = valeur;
  if (valeur) DebuterEcriturePartielle();
  else TerminerEcriturePartielle();
}

TResultat* TCustomNetDonnee::AvantLecture() {
  Notifier(EventAvantLecture(), this);
  return nullptr;
}
TResultat* TCustomNetDonnee::ApresLecture() {
  Notifier(EventApresLecture(), this);
  return nullptr;
}
TResultat* TCustomNetDonnee::AvantEcriture() {
  Notifier(EventAvantEcriture(), this);
  return nullptr;
}
TResultat* TCustomNetDonnee::ApresEcriture() {
  Notifier(EventApresEcriture(), this);
  return nullptr;
}

namespace {

// Runs one step; its result, or its exception as an error, joins the chain.
template <class F>
void Etape(TErreur*& chaine, const std::string& titre, F&& f) {
  TResultat* r = nullptr;
  try {
    r = f();
  } catch (const Exception& e) {
    r = TErreur::Create(e.Message());
  }
  ChainerErreur(r, chaine, titre);
}

}  // namespace

// A failed step does not stop the next ones, so ApresEcriture still follows AvantEcriture, and
// EcrireDonnees can run after EcrireEntete has failed.
void TCustomNetDonnee::Ecrire(IFormatter* writer) {
  const std::string titre = Formater("Erreur de sérialisation NetDonnee %s", {nom_});
  TErreur* chaine = nullptr;
  Etape(chaine, titre, [&] { return AvantEcriture(); });
  Etape(chaine, titre, [&] { return EcrireEntete(writer); });
  Etape(chaine, titre, [&] {
    TResultat* r = nullptr;
    EcrireDonnees(writer, r);
    return r;
  });
  Etape(chaine, titre, [&] { return ApresEcriture(); });
  if (chaine) throw EExceptionSerializationNetDonnee(Ref<IResultat>(chaine));
}

void TCustomNetDonnee::Lire(IFormatter* reader) {
  const std::string titre = Formater("Erreur de désérialisation NetDonnee %s", {nom_});
  TErreur* chaine = nullptr;
  Etape(chaine, titre, [&] { return AvantLecture(); });
  Etape(chaine, titre, [&] { return LireEntete(reader); });
  Etape(chaine, titre, [&] {
    TResultat* r = nullptr;
    LireDonnees(reader, r);
    return r;
  });
  Etape(chaine, titre, [&] { return ApresLecture(); });
  if (chaine) throw EExceptionDeserializationNetDonnee(Ref<IResultat>(chaine));
}

// ---- tables ------------------------------------------------------------------

TCustomNetTable::TCustomNetTable(TNetBase* base, std::string nom, const std::string& fichier,
                                 int32_t tailleStockee)
    : TCustomNetDonnee(base, std::move(nom), fichier), stocke_(static_cast<size_t>(tailleStockee > 0 ? tailleStockee : 0)) {}

TCustomNetTable::~TCustomNetTable() = default;

// As a step of Lire it also runs after a failed header or data step, so ApresChargement may meet
// incomplete data. A table without a base counts as outside state 10.
TResultat* TCustomNetTable::ApresLecture() {
  TResultat* r = TCustomNetDonnee::ApresLecture();
  if (!r && !(Base() && Base()->EstDansEtat(10))) ApresChargement();
  return r;
}

// Fills the stored buffer only, up to the shorter length: with a 100-byte buffer, a 2048-byte
// record is cut to 100, and a 40-byte one leaves the last 60 bytes as they were.
int32_t TCustomNetTable::AppliquerOrdreModification(int genre, const uint8_t* enregistrement, size_t taille) {
  if (genre != 2 && enregistrement) std::copy_n(enregistrement, std::min(taille, stocke_.size()), stocke_.begin());
  return 0;
}

// The default mask has bits 1 and 3 set, so modes 1 and 3 go to FusionnerParArticle, and mode 0
// reaches FusionnerGlobal only once SetModesFusion has set bit 0. A refused mode returns null, not
// the options' chain.
TResultat* TCustomNetTable::Fusionner(void* argument, TOptionsFusion& options) {
  if (!AccepteModeFusion(options.Mode)) return nullptr;
  return options.Mode != 0 ? FusionnerParArticle(argument, options) : FusionnerGlobal(argument, options);
}

void TCustomNetTable::SauverInfoDans(TAssociationInfos& infos) {
  if (std::unique_ptr<TInfoTable> info = GetInfo()) {
    SauverInfo(*info);
    infos[Nom()] = std::move(info);
  }
}

// Matching goes by name, so a rebuilt table can recover what its predecessor saved; a table
// without an entry stays as it is.
void TCustomNetTable::RestaurerInfoDepuis(const TAssociationInfos& infos) {
  auto it = infos.find(Nom());
  if (it != infos.end() && it->second) RestaurerInfo(*it->second);
}

}  // namespace tq
