/*
 * Keeps a list of owned orders, runs them in sequence, and writes and reads them as a count
 * followed by the objects. Reading replaces the list, under a strict mode for short reads and a
 * restriction on the classes admitted. That set of classes is shared by the whole process and
 * grows by registration.
 */
#include "net/ordres/commande_composee.h"

#include <algorithm>

#include "base/core/format.h"
#include "base/serialisation/custom_formatter.h"
#include "net/ordres/comportements.h"

namespace tq {

TQ_RESSOURCE(CommandeReseauComposee, RS_NombreOrdres, "Flux endommagé : %d ordres annoncés, le flux n'en contient pas autant.");
TQ_RESSOURCE(CommandeReseauComposee, RS_PasUnOrdre, "Flux endommagé : une commande composée contient un objet de classe %s.");

TCommandeReseauComposee::TCommandeReseauComposee(bool attendReponse, TInterlocuteur* interlocuteur)
    : TCommandeReseau(interlocuteur) {
  SetAttendReponse(attendReponse);
}

TCommandeReseauComposee::~TCommandeReseauComposee() { ViderOrdres(); }

void TCommandeReseauComposee::ViderOrdres() {
  // The member is emptied before the first delete, so an order's destructor never sees a list of
  // freed pointers.
  std::vector<TOrdreReseau*> ordres;
  ordres.swap(ordres_);
  for (TOrdreReseau* o : ordres) delete o;
}

void TCommandeReseauComposee::Ajouter(TOrdreReseau* ordre) {
  if (!ordre) return;
  // Owned by the list: the collector must not free it as well.
  ordre->SetTemporaire(false);
  ordres_.push_back(ordre);
}

Ref<IResultat> TCommandeReseauComposee::Executer() {
  // List order is execution order, and an exception that leaves one order stops those after it.
  // Ajouter refuses null, so no test is needed here.
  for (TOrdreReseau* o : ordres_) o->Traiter(TComportementLocal::ClasseStatique(), 0);
  return {};
}

void TCommandeReseauComposee::EcrireParametres(IFormatter* formatter, TClasseFormat format) {
  TCommandeReseau::EcrireParametres(formatter, format);
  formatter->EcrireInteger(static_cast<int32_t>(ordres_.size()));
  for (TOrdreReseau* o : ordres_) formatter->EcrireObjetNatif(o, format);
}

namespace {
// Short reads raise for the time of the reading.
class TLectureStricte {
 public:
  // Another kind of formatter gives null here, and the guard then does nothing.
  explicit TLectureStricte(IFormatter* f) : f_(dynamic_cast<TCustomFormatter*>(f)) {
    if (f_) {
      avant_ = f_->LeverExceptions();
      f_->SetLeverExceptions(true);
    }
  }
  // Runs on exceptions too, so the formatter gets its former setting back even when the reading
  // fails.
  ~TLectureStricte() {
    if (f_) f_->SetLeverExceptions(avant_);
  }

 private:
  TCustomFormatter* f_;
  bool avant_ = false;
};
}  // namespace

namespace {
std::vector<TClasse>& ClassesAdmisesDansCommandes() {
  // A local static is built at first use, so a registration made during start-up finds it ready.
  static std::vector<TClasse> classes{TOrdreReseau::ClasseStatique()};
  return classes;
}
}  // namespace

void AdmettreDansCommandesComposees(TClasse classe) {
  std::vector<TClasse>& classes = ClassesAdmisesDansCommandes();
  if (classe && std::find(classes.begin(), classes.end(), classe) == classes.end()) classes.push_back(classe);
}

void TCommandeReseauComposee::LireParametres(IFormatter* formatter, TClasseFormat format) {
  // Set before the inherited part is read, so that a short read there raises as well.
  TLectureStricte stricte(formatter);
  TCommandeReseau::LireParametres(formatter, format);
  ViderOrdres();
  int32_t n = 0;
  VerifierLecture(formatter->LireInteger(n));
  // Each order takes at least its name's 4-byte size.
  if (n < 0 || n > OctetsRestants(formatter) / 4)
    throw EFluxEndommage(Formater(ChargerRessource(CommandeReseauComposee_RS_NombreOrdres), {n}));
  // The bound just checked also limits this reservation: with 40 bytes left, at most 10 orders are
  // accepted.
  ordres_.reserve(static_cast<size_t>(n));
  // Holds orders only (checked below), and what they hold.
  TRestrictionClasses restriction(formatter, ClassesAdmisesDansCommandes());
  for (int32_t i = 0; i < n; ++i) {
    TObject* o = formatter->LireObjetNatif(format);
    auto* ordre = dynamic_cast<TOrdreReseau*>(o);
    if (!ordre) {
      std::string nom = o ? o->ClassName() : "NIL";
      // This object is not in the list yet, so it is freed here; the orders already added stay
      // owned by the command.
      delete o;
      throw EFluxEndommage(Formater(ChargerRessource(CommandeReseauComposee_RS_PasUnOrdre), {nom}));
    }
    Ajouter(ordre);
  }
}

}  // namespace tq
