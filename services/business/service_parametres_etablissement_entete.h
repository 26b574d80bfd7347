// The establishment-header parameter service: each operation sets one
// column of the current base's "ETAB" set; the text lines are 1 to 5 (any
// other line raises TResultatBaseContexteIncorrect). The logo is a picture
// of at most 16 MiB read from the stream.
#pragma once

#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_parametres_etablissement_entete.h"

namespace tq {

class TServiceParametresEtablissementEntete : public TServicesTQ,
                                              public virtual IServiceParametresEtablissementEntete {
 public:
  TQ_CLASSE(TServiceParametresEtablissementEntete, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceParametresEtablissementEntete)
  using TServicesTQ::TServicesTQ;

  static constexpr int64_t kTailleMaximaleLogo = 16 << 20;

  void ModifierAffichageDuLogo(bool AAfficherLeLogo) override;
  void ModifierTailleVerticale(uint32_t ATailleVerticale) override;
  void ModifierTailleHorizontale(uint32_t ATailleHorizontale) override;
  void ModifierAfficherLeTexte(bool AAfficherLeTexte) override;
  void ModifierProportions(bool AProportions) override;
  void ModifierAffichageADroite(bool AAffichageADroite) override;
  void ModifierAffichageCadre(bool AAffichageCadre) override;
  void ModifierTexte(uint32_t AIndex, const std::string& ATexte) override;
  void ModifierAutorisationTexte(uint32_t AIndex, bool AAutorisationTexte) override;
  void ModifierPolice(uint32_t AIndex, const std::string& APolice) override;
  void ModifierHeight(uint32_t AIndex, uint16_t AHeight) override;
  void ModifierStyle(uint32_t AIndex, uint16_t AStyle) override;
  void ModifierCouleur(uint32_t AIndex, int32_t ACouleur) override;
  void ModifierAlignementTexte(TypeAlignementTexte AAlignementTexte) override;
  // A missing stream, one beyond the limit or bytes that are no picture
  // raise and leave the logo as it was.
  void ModifierBitmapLogo(TFluxSerialisable* ABitmapLogo) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
