/*
 * Checks for a printer through a replaceable list function, and makes print definitions from a
 * class reference. The installed function is called again at each check, so the answer follows its
 * current list.
 */
#include "net/objets/definition_impression.h"

#include "base/core/ressources.h"
#include "base/dialogue/message.h"

namespace tq {

TQ_RESSOURCE(ImpressionUtil, RS_AucuneImprimante, "Aucune imprimante n'est disponible");

namespace {
TListeImprimantes& ListeImprimantes() {
  // Built on first use, so a list can be installed even during static initialisation.
  static TListeImprimantes liste;
  return liste;
}
}  // namespace

TObject* TDefinitionImpression::Imprimer(TObject*, const std::string&, int32_t) {
  VerifierImprimanteDisponible();
  return nullptr;
}

TDefinitionImpression* CreerDefinitionImpression(TClasse classe) {
  auto* meta = classe ? dynamic_cast<const TMetaClasseDefinitionImpression*>(classe->Meta) : nullptr;
  return meta ? meta->Create() : nullptr;
}

void InstallerListeImprimantes(TListeImprimantes liste) { ListeImprimantes() = std::move(liste); }

bool VerifierImprimanteDisponible() {
  const TListeImprimantes& liste = ListeImprimantes();
  // The function itself is tested first, since calling an empty std::function throws.
  if (liste && !liste().empty()) return true;
  AfficherMessage(true, ChargerRessource(ImpressionUtil_RS_AucuneImprimante),
                  TraduireDefaut("ImpressionUtilImpressionImpossible"), TGenreMessage::Automatique, kBoutonsFermer);
  return false;
}

}  // namespace tq
