// Publish/subscribe of table events. A publication names a dotted topic
// ("NETXI.PAYS.ApresModification.12.", every part followed by "."); a
// subscriber registers a handler on a whole topic or on a topic prefix and
// receives the parts of the topic after what it subscribed to. Disabled
// prefixes silence whole families of topics.
//
// A subscription is one text of the sorted set: its topic, the separator
// below and 16 hexadecimal digits naming the handler (a number given by the
// publisher). Exact subscribers are called in set order, then prefix
// subscribers from the longest prefix to the shortest. A handler's exception
// is ignored. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/containers/template_ensemble.h"

namespace tq {

class TNetBase;
class TCustomNetTable;

using TEnsembleChaines = TEMPLATE_ENSEMBLE<std::string>;

// The parts of the topic after the subscribed text, and the published data.
using TGestionnairePublication = std::function<void(const std::vector<std::string>& restes, void* donnees)>;

// The events of a table, by index.
enum TypeEvenementTable : int32_t {
  ET_NotifGenerique = 0,
  ET_AvantCreation = 1,
  ET_ApresCreation = 2,
  ET_AvantModification = 3,
  ET_ApresModification = 4,
  ET_AvantSuppression = 5,
  ET_ApresSuppression = 6,
};
const char* NomEvenementTable(int32_t evenement);

class TPublisher {
 public:
  // Below every character a topic holds, so that a topic's own entries sort
  // before the entries of its longer topics.
  static constexpr char kSeparateur = '\x01';

  TPublisher() = default;
  virtual ~TPublisher() = default;
  TPublisher(const TPublisher&) = delete;
  TPublisher& operator=(const TPublisher&) = delete;

  // Publishes on the topic made of parts (each followed by ".").
  void Publier(const std::vector<std::string>& parties, void* donnees);

  // Subscribes gestionnaire to the exact topic or, as a prefix, to every
  // topic that begins with sujet; answers the handler's number.
  uint64_t Abonner(const std::string& sujet, TGestionnairePublication gestionnaire);
  // False when there was no such subscription.
  bool Desabonner(const std::string& sujet, uint64_t numero);
  void ViderAbonnements();
  const TEnsembleChaines& Abonnements() const { return abonnements_; }

  void DesactiverPrefixe(const std::string& prefixe) { desactives_.Ajouter(prefixe); }
  void ReactiverPrefixe(const std::string& prefixe) { desactives_.Supprimer(prefixe); }
  const TEnsembleChaines& PrefixesDesactives() const { return desactives_; }

  bool Trace() const { return trace_; }
  void SetTrace(bool v) { trace_ = v; }
  // Where trace lines go; by default the error output while a debugger is attached.
  void SetSortieTrace(std::function<void(const std::string&)> sortie) { sortie_ = std::move(sortie); }

  virtual const char* NomClasse() const { return "TPublisher"; }

  // The topic part of a subscription entry.
  static std::string SujetDe(const std::string& entree);

 private:
  void Appeler(const std::string& entree, const std::vector<std::string>& restes, void* donnees);
  void Tracer(const std::string& ligne);

  TEnsembleChaines desactives_;
  TEnsembleChaines abonnements_;
  std::map<uint64_t, TGestionnairePublication> gestionnaires_;
  uint64_t dernierNumero_ = 0;
  bool trace_ = false;
  std::function<void(const std::string&)> sortie_;
};

// The publisher of a base: only the tables in its set publish, and nothing
// is published while the base works locally.
class TPublisherStd : public TPublisher {
 public:
  explicit TPublisherStd(TNetBase* base) : base_(base) {}

  // A table event on "NETXI.<table>.<event>.<article>." (the event when it
  // is not 0 or an article is given, the article when not 0).
  void Publier(TCustomNetTable* table, int32_t evenement, uint32_t article, void* donnees);

  void AjouterTablePubliante(const TCustomNetTable* table);
  void RetirerTablePubliante(const TCustomNetTable* table);
  bool EstTablePubliante(const TCustomNetTable* table) const;

  const char* NomClasse() const override { return "TPublisherStd"; }

 private:
  TNetBase* base_;
  [[maybe_unused]] int32_t reserve_ = 0;
  // By identity (full addresses).
  TEMPLATE_ENSEMBLE<uintptr_t> publiantes_;
};

}  // namespace tq
