/*
 * Carries changes to a base's data, as commands sent as network notifications or as raw byte
 * orders. A command is read from a formatter, then Traiter either has the data object of its name
 * apply it at once or moves its content into a new command that the open transaction keeps. A raw
 * order is checked, copied into a wider buffer and given to a table chosen by number. Malformed
 * streams raise EFluxEndommage, failed commands return an error object, and refused raw orders are
 * journalled.
 */
#include "replica/base/commandes_modification.h"

#include <atomic>
#include <cstring>

#include "base/core/format.h"
#include "base/journal/journal_evenements.h"
#include "base/parametres/dictionnaire_parametres.h"
#include "base/serialisation/binary_formatter.h"
#include "base/serialisation/flux_serialisable.h"
#include "net/client/ordres_serveur_permis.h"
#include "net/ordres/commande_composee.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"
#include "replica/base/transactions.h"
#include "replica/files/alias_commandes.h"

namespace tq {

TQ_RESSOURCE(CommandesModification, RS_OrdreRefuse, "Ordre de modification refusé");
TQ_RESSOURCE(CommandesModification, RS_CommandeRefusee, "Commande de modification refusée");

namespace {

// Tries a plain cast first and asks for the interface only when that fails. In the second case
// garde holds the reference, so it must outlive the use of the returned pointer.
IBinaryFormatter* BinaireExige(IFormatter* f, Ref<IBinaryFormatter>& garde) {
  if (auto* b = dynamic_cast<IBinaryFormatter*>(f)) return b;
  garde = Interroger<IBinaryFormatter>(f);
  if (!garde) throw EFluxEndommage("Formatter sans accès binaire");  // Developer text, not translated
  return garde.get();
}

TPostTraitementOrdreModification gPostTraitement = nullptr;

}  // namespace

void DeclarerCategorieJournalBase() { TSingletonJournalEvenements::DeclarerCategorie("Base", "Base"); }

void JournaliserAnomalieBase(const std::string& titre, const std::string& detail) {
  TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteErreur), titre,
                                                detail, 1);
}

// ---------------------------------------------------------------- TCommandeModification

Ref<IMetaInfoClasse> TCommandeModification::GetMetaInfo() {
  Ref<IMetaInfoClasse> meta = TNotificationReseau::GetMetaInfo();
  // Every command made asks; the link is looked for once per meta-information.
  static std::atomic<IMetaInfoClasse*> dejaLiees[4] = {};
  for (auto& l : dejaLiees)
    if (l.load(std::memory_order_acquire) == meta.get()) return meta;
  LierAlias(meta, GetMetaInfoAlias());
  for (auto& l : dejaLiees) {
    // Reset on each turn because a failed exchange overwrites it with the slot's content; kept
    // outside the loop, it would no longer be null and the next empty slot would be missed.
    IMetaInfoClasse* vide = nullptr;
    if (l.compare_exchange_strong(vide, meta.get(), std::memory_order_acq_rel)) break;
  }
  return meta;
}

// A null result means either applied without error or only held; in the second case an error can
// appear only later, when the held command is applied. Detacher has by then taken this command's
// record or parameters, so it no longer carries the change.
TResultat* TCommandeModification::Traiter() {
  TNetBase* base = BaseCouranteExistante();
  if (auto* trans = dynamic_cast<TNetBaseTrans*>(base); trans && trans->EstEnTransaction() && !trans->EstDansEtat(0)) {
    // Applied when the outermost transaction ends, so that its rollback
    // never undoes what the server changed.
    trans->RetenirCommande(Detacher());
    return nullptr;
  }
  return Appliquer(base);
}

// A missing base and an unknown name give the same error. The default AppliquerCommande returns
// null, so an object that does not override it reports no error although nothing changed.
TResultat* TCommandeModification::Appliquer(TNetBase* base) {
  TCustomNetDonnee* donnee = base ? base->ChercherDonnee(nomDonnee_) : nullptr;
  if (!donnee) return TErreur::Create(Formater("%s.Traiter : FNetDonnee non trouvée", {ClassName()}));
  return donnee->AppliquerCommande(this);
}

Ref<IResultat> TCommandeModification::Executer() { return Ref<IResultat>(Traiter()); }

void TCommandeModification::EcrireParametres(IFormatter* formatter, TClasseFormat format) {
  TNotificationReseau::EcrireParametres(formatter, format);
  formatter->EcrireChaine(nomDonnee_);
  EcrireChamps(formatter);
}

void TCommandeModification::LireParametres(IFormatter* formatter, TClasseFormat format) {
  TNotificationReseau::LireParametres(formatter, format);
  VerifierLecture(formatter->LireChaine(nomDonnee_));
  LireChamps(formatter);
}

// ---------------------------------------------------------------- "MA"

Ref<IMetaInfo> TCommandeModificationArticle::MetaInfoAlias() {
  return TSingletonMetaInfo::Declarer(TGUID::Lire("{51FE3DCF-49BA-482C-843B-55AB0950D83A}"), "MA");
}

std::unique_ptr<TCommandeModification> TCommandeModificationArticle::Detacher() {
  std::unique_ptr<TCommandeModificationArticle> c = NouvelleCommande<TCommandeModificationArticle>();
  c->SetNomDonnee(NomDonnee());
  c->genre_ = genre_;
  c->ident_ = ident_;
  c->enregistrement_ = std::move(enregistrement_);
  enregistrement_.clear();
  return c;
}

void TCommandeModificationArticle::EcrireChamps(IFormatter* formatter) {
  formatter->EcrireInteger(genre_);
  formatter->EcrireCardinal(ident_);
  formatter->EcrireInteger(Taille());
  Ref<IBinaryFormatter> garde;
  if (!enregistrement_.empty()) BinaireExige(formatter, garde)->EcrireValeur(enregistrement_.data(), Taille());
}

void TCommandeModificationArticle::LireChamps(IFormatter* formatter) {
  int32_t taille = 0;
  VerifierLecture(formatter->LireInteger(genre_));
  VerifierLecture(formatter->LireCardinal(ident_));
  VerifierLecture(formatter->LireInteger(taille));
  // Checked before the buffer is allocated, so a damaged size cannot ask for more memory than the
  // stream could fill: with 100 bytes left, 100 passes while 101 and -1 raise.
  if (taille < 0 || taille > OctetsRestants(formatter))
    throw EFluxEndommage(Formater("Commande MA : taille d'enregistrement incorrecte (%d)", {taille}));
  enregistrement_.assign(static_cast<size_t>(taille), 0);
  Ref<IBinaryFormatter> garde;
  if (taille > 0 && BinaireExige(formatter, garde)->LireValeur(enregistrement_.data(), taille) != taille)
    throw EFluxEndommage(Formater("Commande MA : taille d'enregistrement incorrecte (%d)", {taille}));
}

// ---------------------------------------------------------------- "MP"

TCommandeModificationParametreBase::TCommandeModificationParametreBase(bool temporaire, IInterface* conteneur,
                                                                       bool libererAZero)
    : TCommandeModification(temporaire, conteneur, libererAZero), parametres_(Nouveau<TDictionnaireParametres>()) {}

TCommandeModificationParametreBase::TCommandeModificationParametreBase(TInterlocuteur* interlocuteur)
    : TCommandeModification(interlocuteur), parametres_(Nouveau<TDictionnaireParametres>()) {}

TCommandeModificationParametreBase::~TCommandeModificationParametreBase() { delete parametres_; }

Ref<IMetaInfo> TCommandeModificationParametreBase::MetaInfoAlias() {
  return TSingletonMetaInfo::Declarer(TGUID::Lire("{D3580BD0-AD6B-4EFC-9406-D80C72135C16}"), "MP");
}

// Used twice: LireChamps creates only classes of this list, and the static initialiser admits the
// same ones in composed commands. A class added here reaches both.
std::vector<TClasse> TCommandeModificationParametreBase::ClassesParametres() {
  return {TParametreBooleen::ClasseStatique(), TParametreInteger::ClasseStatique(),
          TParametreCardinal::ClasseStatique(), TParametreString::ClasseStatique(),
          TParametreReal::ClasseStatique(),    TParametreDateTime::ClasseStatique(),
          TParametreInt64::ClasseStatique(),   TParametreDomaine::ClasseStatique(),
          TParametreObject::ClasseStatique(),  TFluxSerialisable::ClasseStatique()};
}

// A name enters ordre_ once and keeps its first place: adding A, B, then A again leaves the order
// A, B with the second A's value. The test must precede Ajouter, after which the name would always
// be found.
void TCommandeModificationParametreBase::AjouterParametre(TCustomParametre* p) {
  if (!p) return;
  if (!parametres_->ExisteClef(p->Nom())) ordre_.push_back(p->Nom());
  parametres_->Ajouter(p);
}

std::unique_ptr<TCommandeModification> TCommandeModificationParametreBase::Detacher() {
  std::unique_ptr<TCommandeModificationParametreBase> c = NouvelleCommande<TCommandeModificationParametreBase>();
  c->SetNomDonnee(NomDonnee());
  c->nomParametres_ = nomParametres_;
  c->index_ = index_;
  // The new command's empty dictionary comes back in exchange, so parametres_ stays non-null here
  // and each command still has one dictionary to delete.
  std::swap(c->parametres_, parametres_);
  std::swap(c->ordre_, ordre_);
  return c;
}

void TCommandeModificationParametreBase::EcrireChamps(IFormatter* formatter) {
  formatter->EcrireChaine(nomParametres_);
  formatter->EcrireInteger(index_);
  formatter->EcrireInteger(static_cast<int32_t>(ordre_.size()));
  for (const std::string& nom : ordre_) {
    formatter->EcrireChaine(nom);
    formatter->EcrireObjetNatif(parametres_->Parametre(nom), TFSElements::Format());
  }
}

void TCommandeModificationParametreBase::LireChamps(IFormatter* formatter) {
  VerifierLecture(formatter->LireChaine(nomParametres_));
  VerifierLecture(formatter->LireInteger(index_));
  int32_t nombre = 0;
  VerifierLecture(formatter->LireInteger(nombre));
  // Each entry takes at least its name's length and its class's name.
  if (nombre < 0 || nombre > OctetsRestants(formatter) / 8)
    throw EFluxEndommage(Formater("Commande MP : nombre de paramètres incorrect (%d)", {nombre}));
  // Dictionary and order list are emptied together: names left in ordre_ could be added a second
  // time by AjouterParametre, and EcrireChamps would then write them twice.
  delete parametres_;
  parametres_ = Nouveau<TDictionnaireParametres>();
  ordre_.clear();
  for (int32_t i = 0; i < nombre; ++i) {
    std::string nom;
    VerifierLecture(formatter->LireChaine(nom));
    TObject* o;
    {
      TRestrictionClasses restriction(formatter, ClassesParametres());
      o = formatter->LireObjetNatif(TFSElements::Format());
    }
    auto* p = dynamic_cast<TCustomParametre*>(o);
    // The allowed classes include the stream that an object parameter carries, so the cast still
    // has to turn away an object that is not itself a parameter. Until AjouterParametre takes it,
    // the object belongs to this loop and is deleted before the raise.
    if (!p || parametres_->ExisteClef(nom)) {
      delete o;
      throw EFluxEndommage(Formater("Commande MP : paramètre incorrect (%s)", {nom}));
    }
    // The name read ahead of the object wins over the one inside it, so the key is the name just
    // checked for duplicates.
    p->SetNom(nom);
    AjouterParametre(p);
  }
}

// ---------------------------------------------------------------- raw orders

TPostTraitementOrdreModification InstallerPostTraitementOrdreModification(TPostTraitementOrdreModification routine) {
  TPostTraitementOrdreModification ancienne = gPostTraitement;
  gPostTraitement = routine;
  return ancienne;
}

// Byte 0 is the genre, bytes 1 to 4 the table number, bytes 5 to 8 the 32-bit value, and the
// record starts at byte 9; an order of exactly 9 bytes has an empty record.
int32_t TraiterOrdreModificationRecu(const uint8_t* ordre, size_t longueur) {
  const std::string titre = ChargerRessource(CommandesModification_RS_OrdreRefuse);
  if (!ordre || longueur < kTailleMinOrdreModification || longueur > kTailleMaxOrdreModification) {
    JournaliserAnomalieBase(titre, Formater("longueur %d", {static_cast<int64_t>(longueur)}));
    return -1;
  }
  const int32_t genre = ordre[0];
  int32_t numero;
  std::memcpy(&numero, ordre + 1, 4);
  TNetBase* base = BaseCouranteExistante();
  if (genre > 2 || !base || numero < 0 || numero >= base->NombreTables()) {
    JournaliserAnomalieBase(titre, Formater("genre %d, table %d", {genre, numero}));
    return -1;
  }
  // The genre grows from one byte to four, which moves the record from offset 9 to 12. The longest
  // order, 2057 bytes, carries 2048 bytes of record and ends exactly at 12 + 2048 = 2060.
  uint8_t etendu[kTailleOrdreEtendu] = {};
  std::memcpy(etendu, &genre, 4);
  std::memcpy(etendu + 4, ordre + 1, 8);
  std::memcpy(etendu + 12, ordre + kTailleMinOrdreModification, longueur - kTailleMinOrdreModification);
  const int32_t code =
      base->GetTable(numero)->AppliquerOrdreModification(genre, etendu + 12, longueur - kTailleMinOrdreModification);
  // The routine sees only the codes of orders that reached a table; the refusals above return -1
  // without it.
  return gPostTraitement ? gPostTraitement(code) : code;
}

TQ_DECLARER_CLASSE(TCommandeModificationArticle);
TQ_DECLARER_CLASSE(TCommandeModificationParametreBase);

namespace {
// "MA" and "MP" name their classes from the start, for every reader, and
// the client component accepts them from the server; a batch of them may
// hold the values a parameter change carries.
const bool gAliasDeclares = [] {
  // Linked through the static functions, so a received alias does not depend on a command of that
  // class having been made here first.
  LierAlias(ObtenirMetaInfo(TCommandeModificationArticle::ClasseStatique()), TCommandeModificationArticle::MetaInfoAlias());
  LierAlias(ObtenirMetaInfo(TCommandeModificationParametreBase::ClasseStatique()),
            TCommandeModificationParametreBase::MetaInfoAlias());
  EnregistrerOrdreServeurPermis(TCommandeModificationArticle::ClasseStatique());
  EnregistrerOrdreServeurPermis(TCommandeModificationParametreBase::ClasseStatique());
  for (TClasse c : TCommandeModificationParametreBase::ClassesParametres()) AdmettreDansCommandesComposees(c);
  return true;
}();
}  // namespace

}  // namespace tq
