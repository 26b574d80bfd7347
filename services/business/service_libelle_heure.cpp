/*
 * Sets the time labels of the day's places, and whether they show on screen and in print. Each
 * setting is addressed by a position, start or end, and a place. The single setters write straight
 * to the shared GetParametresLibelleHeure(); the table versions check their lengths, open a
 * transaction and call those setters place by place. Screen and print share one loop, which
 * receives the setter to use as a member pointer.
 */
#include "services/business/service_libelle_heure.h"

#include <algorithm>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "model/settings/parametres_libelle_heure.h"
#include "replica/parameters/grille.h"
#include "services/framework/creation_services.h"
#include "services/framework/proxy_auto.h"

namespace tq {

// The three numbers are filled in the order of the text: places, starts, ends. Changing one means
// changing the argument list in VerifierLongueurs.
TQ_RESSOURCE(ServiceLibelleHeure, RS_TableauxInegaux_DDD,
             "Les tableaux des libellés horaires n'ont pas la même longueur (%d places, %d débuts, %d fins).");

namespace {

// The places' arrays must be as long as the places'.
template <class A, class B>
void VerifierLongueurs(const std::vector<uint32_t>& places, const A& debuts, const B& fins) {
  // Called before a transaction opens, so a mismatch is refused with nothing written. Three empty
  // arrays pass and change nothing.
  if (debuts.size() != places.size() || fins.size() != places.size())
    RefuserOperation(Formater(ChargerRessource(ServiceLibelleHeure_RS_TableauxInegaux_DDD),
                              {places.size(), debuts.size(), fins.size()}));
}

// A place as the set's index: one that no int32_t holds is out of range too.
int32_t IndexPlace(uint32_t place) { return place > INT32_MAX ? -1 : static_cast<int32_t>(place); }

}  // namespace

Ref<IResultat> TServiceLibelleHeure::ModifierHoraire(uint8_t APosition, uint32_t APlace, const std::string& AHoraire) {
  // IndexPlace turns a number too large for int32_t into -1, which leaves the refusal to the
  // parameter set instead of letting it wrap onto some other index.
  GetParametresLibelleHeure()->SetLibelle(APosition, IndexPlace(APlace), AHoraire);
  return nullptr;
}

Ref<IResultat> TServiceLibelleHeure::ModifierVisibleEcran(uint8_t APosition, uint32_t APlace, bool AVisible) {
  GetParametresLibelleHeure()->SetVisibleEcran(APosition, IndexPlace(APlace), AVisible);
  return nullptr;
}

Ref<IResultat> TServiceLibelleHeure::ModifierVisibleImpression(uint8_t APosition, uint32_t APlace, bool AVisible) {
  GetParametresLibelleHeure()->SetVisibleImpression(APosition, IndexPlace(APlace), AVisible);
  return nullptr;
}

Ref<IResultat> TServiceLibelleHeure::ModifierTableauHoraire(const std::vector<uint32_t>& ATableauPlaces,
                                                            const std::vector<std::string>& ATableauHorairesDebut,
                                                            const std::vector<std::string>& ATableauHorairesFin) {
  VerifierLongueurs(ATableauPlaces, ATableauHorairesDebut, ATableauHorairesFin);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  // Start and end labels of entry i both go to place i of the table, without the shift that
  // ModifierTableauVisible applies to ends.
  for (size_t i = 0; i < ATableauPlaces.size(); ++i) {
    ModifierHoraire(TParametresLibelleHeure::kDebut, ATableauPlaces[i], ATableauHorairesDebut[i]);
    ModifierHoraire(TParametresLibelleHeure::kFin, ATableauPlaces[i], ATableauHorairesFin[i]);
  }
  return resultat;
}

// Starts are written to their own place, but an end is written to the place before the one listed.
// The first entry writes no end, and neither does the last place of the day.
Ref<IResultat> TServiceLibelleHeure::ModifierTableauVisible(const std::vector<uint32_t>& places,
                                                            const std::vector<uint8_t>& debuts,
                                                            const std::vector<uint8_t>& fins,
                                                            TModifierVisible modifier) {
  VerifierLongueurs(places, debuts, fins);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  // Decides once, for the whole table, which entry supplies the ends. With places 0, 1, 2 the end
  // of place 0 takes fins[0] and that of place 1 takes fins[1]. With places 4, 5 the end of place
  // 4 takes fins[1].
  const bool avecPlaceZero = std::find(places.begin(), places.end(), 0u) != places.end();
  const uint32_t placesParJour = static_cast<uint32_t>(NombrePlacesParJour());
  // With 10 places a day, place 9 sets its start and skips the end. The order of the table counts,
  // since i decides both the skipped first end and the entry read.
  for (size_t i = 0; i < places.size(); ++i) {
    (this->*modifier)(TParametresLibelleHeure::kDebut, places[i], debuts[i] != 0);
    // Place 0 at a later index has no place before it: refused as out of range.
    if (i > 0 && places[i] + 1 != placesParJour)
      (this->*modifier)(TParametresLibelleHeure::kFin, places[i] == 0 ? UINT32_MAX : places[i] - 1,
                        (avecPlaceZero ? fins[i - 1] : fins[i]) != 0);
  }
  return resultat;
}

Ref<IResultat> TServiceLibelleHeure::ModifierTableauVisibleEcran(const std::vector<uint32_t>& ATableauPlaces,
                                                                 const std::vector<uint8_t>& ATableauVisiblesDebut,
                                                                 const std::vector<uint8_t>& ATableauVisiblesFin) {
  return ModifierTableauVisible(ATableauPlaces, ATableauVisiblesDebut, ATableauVisiblesFin,
                                &TServiceLibelleHeure::ModifierVisibleEcran);
}

Ref<IResultat> TServiceLibelleHeure::ModifierTableauVisibleImpression(
    const std::vector<uint32_t>& ATableauPlaces, const std::vector<uint8_t>& ATableauVisiblesDebut,
    const std::vector<uint8_t>& ATableauVisiblesFin) {
  return ModifierTableauVisible(ATableauPlaces, ATableauVisiblesDebut, ATableauVisiblesFin,
                                &TServiceLibelleHeure::ModifierVisibleImpression);
}

void TServiceLibelleHeure::DeclarerProxies() {
  // Built directly, where the neighbouring services use NouveauProxyArticles: the numbers received
  // here are places, not articles. The interface is described to the proxy before the proxy is
  // declared under its IID.
  auto* proxy = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  proxy->DeclarerInterface(InfoInterface<IServiceLibelleHeure>());
  DeclarerProxy(IServiceLibelleHeure::IID, proxy);
}

TQ_DECLARER_CLASSE(TServiceLibelleHeure);

namespace {
// Registers the factory under number 2 during static initialisation.
const bool gLibelleHeureRecense = RecenserService(2, &FabriquerService<TServiceLibelleHeure>);
}  // namespace

}  // namespace tq
