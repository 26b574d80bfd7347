/*
 * Runs one SOAP request from its text to its answer. Invoquer loads the request, finds the port
 * and operation that a Body element names, checks the action, creates the implementing object and
 * executes the operation. The operation reads its arguments and gives its answer through a TAppel,
 * which ties the reader, the writer and the answer buffer together for that call. Failures empty
 * the answer and leave as ERemotableException. The reader and the writer are shared by successive
 * calls, so one invoker handles one call at a time.
 */
#include "platform/soap/invocateur_soap.h"

#include <new>

#include "base/core/format.h"
#include "base/core/ressources.h"

namespace tq {

// The suffix of a name tells the arguments of its text: _D a number, _S one string, _SS two, in
// the order in which Formater receives them.
TQ_RESSOURCE(InvocateurSoap, RS_TropGrande_D, "Requête SOAP refusée : plus de %d octets");
TQ_RESSOURCE(InvocateurSoap, RS_PasDOperation, "Requête SOAP sans opération d'un port enregistré");
TQ_RESSOURCE(InvocateurSoap, RS_OperationAmbigue_S,
             "L'opération « %s » existe dans plusieurs ports : elle doit être dans l'espace de noms de son port");
TQ_RESSOURCE(InvocateurSoap, RS_OperationInconnue_SS, "Opération « %s » inconnue du port « %s »");
TQ_RESSOURCE(InvocateurSoap, RS_ActionIncorrecte_SS, "L'action SOAP « %s » ne désigne pas l'opération « %s »");
TQ_RESSOURCE(InvocateurSoap, RS_PasDeClasse_S, "Aucune classe n'implémente le port « %s »");
TQ_RESSOURCE(InvocateurSoap, RS_ParametreManquant_S, "Paramètre %s absent");
TQ_RESSOURCE(InvocateurSoap, RS_MemoireInsuffisante, "Mémoire insuffisante");
TQ_RESSOURCE(InvocateurSoap, RS_ErreurInconnue, "Erreur inconnue");

namespace {

// Trims blanks and tabs, then one pair of quotes, so that a quoted "urn:A#Lire" compares as
// urn:A#Lire and an empty pair counts as no action. A lone quote is kept. The result is a view
// into the caller's text.
std::string_view SansGuillemets(std::string_view a) {
  while (!a.empty() && (a.front() == ' ' || a.front() == '\t')) a.remove_prefix(1);
  while (!a.empty() && (a.back() == ' ' || a.back() == '\t')) a.remove_suffix(1);
  if (a.size() >= 2 && a.front() == '"' && a.back() == '"') a = a.substr(1, a.size() - 2);
  return a;
}

// Lives on the stack of Invoquer for one call and holds references only. element_ is an index into
// the request now loaded in lecteur_ and means nothing with another one.
class TAppel : public IAppelSoap {
 public:
  TAppel(const TLecteurSoap& lecteur, int element, const TDescriptionInterface& interface,
         const TDescriptionOperation& operation, const TRegistreTypes& types, TEcrivainSoap& ecrivain,
         std::string& reponse, bool multiRef)
      : lecteur_(lecteur), element_(element), interface_(interface), operation_(operation), types_(types),
        ecrivain_(ecrivain), reponse_(reponse), multiRef_(multiRef) {}

  void LireArgument(size_t i, void* valeur) override {
    const TDescriptionPartie& p = operation_.Parties[i];
    const int e = lecteur_.Accesseur(element_, p.Nom);
    if (e < 0) {
      // An absent array is no error: valeur keeps what the caller put there. Any other absent part
      // is refused.
      if (p.Type->Genre == TGenreCpp::Tableau) return;
      throw ERemotableException(Formater(ChargerRessource(InvocateurSoap_RS_ParametreManquant_S), {p.Nom}));
    }
    lecteur_.Decoder(e, *p.Type, valeur, types_, p.Nom);
  }

  void Repondre(const void* retour, const void* const* valeurs) override {
    ecrivain_.Ecrire(reponse_, interface_, operation_, retour, valeurs, types_, multiRef_);
  }

 private:
  const TLecteurSoap& lecteur_;
  int element_;
  const TDescriptionInterface& interface_;
  const TDescriptionOperation& operation_;
  const TRegistreTypes& types_;
  TEcrivainSoap& ecrivain_;
  std::string& reponse_;
  bool multiRef_;
};

}  // namespace

TInvocateurSoap::TInvocateurSoap(const TRegistreInvocables& invocables, const TRegistreTypes& types,
                                 TOptionsInvocateur options)
    : invocables_(invocables), types_(types), options_(options) {}

// Searches every port for the operation name. Both pointers must come in null, since a set
// operation is the sign of an earlier match and makes a second one ambiguous. Without a match they
// stay null.
void TInvocateurSoap::ChercherDansLaDescription(std::string_view nom, const TDescriptionInterface*& interface,
                                                const TDescriptionOperation*& operation) const {
  for (size_t i = 0; i < invocables_.NombreInterfaces(); ++i) {
    const TDescriptionInterface& itf = invocables_.Interface(i);
    const TDescriptionOperation* op = itf.ChercherOperation(nom);
    if (!op) continue;
    if (operation)
      throw ERemotableException(Formater(ChargerRessource(InvocateurSoap_RS_OperationAmbigue_S), {std::string(nom)}));
    interface = &itf;
    operation = op;
  }
}

void TInvocateurSoap::Invoquer(std::string_view action, std::string_view requete, std::string& reponse) {
  reponse.clear();
  try {
    // Tested before the text is parsed; a request of exactly the maximum size is accepted.
    if (requete.size() > options_.TailleMaximale)
      throw ERemotableException(
          Formater(ChargerRessource(InvocateurSoap_RS_TropGrande_D), {static_cast<int64_t>(options_.TailleMaximale)}));
    lecteur_.Charger(requete);
    const TDescriptionInterface* interface = nullptr;
    // Takes the first child of Body whose namespace belongs to a port, passing over the others. If
    // the loop runs out, interface is still null.
    int element = lecteur_.PremierEnfant(lecteur_.Body());
    for (; element >= 0; element = lecteur_.Suivant(element)) {
      const std::string_view espace = lecteur_.EspaceDeNoms(element);
      if (!espace.empty() && (interface = invocables_.ChercherParEspace(espace))) break;
    }
    const TDescriptionOperation* operation = nullptr;
    // Second chance for clients that put the operation in the namespace of the description: its
    // name alone must then settle the port. An empty option turns this off.
    if (!interface && !options_.EspaceDescription.empty()) {
      element = lecteur_.PremierEnfant(lecteur_.Body());
      while (element >= 0 && lecteur_.EspaceDeNoms(element) != options_.EspaceDescription)
        element = lecteur_.Suivant(element);
      if (element >= 0) ChercherDansLaDescription(lecteur_.NomLocal(element), interface, operation);
    }
    if (!interface) throw ERemotableException(ChargerRessource(InvocateurSoap_RS_PasDOperation));
    const std::string nom(lecteur_.NomLocal(element));
    // Already set when the name settled the port; otherwise the operation is sought in the port
    // that the namespace gave.
    if (!operation) operation = interface->ChercherOperation(nom);
    if (!operation)
      throw ERemotableException(
          Formater(ChargerRessource(InvocateurSoap_RS_OperationInconnue_SS), {nom, interface->EspaceDeNoms}));
    const std::string_view a = SansGuillemets(action);
    // An action may be missing, but a given one must be exactly namespace, "#", name. For "urn:A"
    // and "Lire" that is 5 + 1 + 4 = 10 characters with "#" at index 5. The length is compared
    // first, which keeps the later index and substr within bounds.
    if (!a.empty() && (a.size() != interface->EspaceDeNoms.size() + 1 + nom.size() ||
                       a.substr(0, interface->EspaceDeNoms.size()) != interface->EspaceDeNoms ||
                       a[interface->EspaceDeNoms.size()] != '#' || a.substr(a.size() - nom.size()) != nom))
      throw ERemotableException(Formater(ChargerRessource(InvocateurSoap_RS_ActionIncorrecte_SS),
                                         {std::string(a), interface->EspaceDeNoms + "#" + nom}));
    // Created only once the request has passed the checks above, and destroyed on leaving the try
    // block, whether by return or by exception.
    std::unique_ptr<TInvokableClass> objet = invocables_.Creer(*interface);
    if (!objet)
      throw ERemotableException(Formater(ChargerRessource(InvocateurSoap_RS_PasDeClasse_S), {interface->Nom}));
    TAppel appel(lecteur_, element, *interface, *operation, types_, ecrivain_, reponse,
                 options_.EnvoyerObjetsMultiRef);
    operation->Executer(*objet, appel);
  } catch (const ERemotableException&) {
    // The answer may be half written by now, so each handler empties it. This exception goes on
    // unchanged; the others are turned into its type with their message.
    reponse.clear();
    throw;
  } catch (const Exception& e) {
    reponse.clear();
    throw ERemotableException(e.Message());
  } catch (const std::bad_alloc&) {
    reponse.clear();
    throw ERemotableException(ChargerRessource(InvocateurSoap_RS_MemoireInsuffisante));
  } catch (const std::exception& e) {
    reponse.clear();
    throw ERemotableException(e.what());
  } catch (...) {
    reponse.clear();
    throw ERemotableException(ChargerRessource(InvocateurSoap_RS_ErreurInconnue));
  }
}

}  // namespace tq
