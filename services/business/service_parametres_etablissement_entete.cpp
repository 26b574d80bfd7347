/*
 * Writes the settings of the establishment header: its logo, its layout and its text lines. The
 * layout operations pass their value straight to the setter, while those that address one text
 * line first put the line number through LigneEntete, so a bad number raises before the setter is
 * reached. Replacing the logo is the longest path: the stream is checked for presence and size,
 * read whole, decoded into a local picture, and stored only once decoding has succeeded.
 */
#include "services/business/service_parametres_etablissement_entete.h"

#include <vector>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/resultats/catalogue.h"
#include "base/serialisation/flux_serialisable.h"
#include "platform/images/bitmap.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

// Each placeholder must match the argument given when the message is built: %d takes the byte
// limit, %s the decoder's error text, and the first message takes none.
TQ_RESSOURCE(ServiceParametresEtablissementEntete, RS_LogoAbsent, "Aucun logo n'est donné.");
TQ_RESSOURCE(ServiceParametresEtablissementEntete, RS_LogoTropGros_D, "Le logo dépasse %d octets.");
TQ_RESSOURCE(ServiceParametresEtablissementEntete, RS_LogoIllisible_S, "Le logo n'est pas une image lisible : %s");

namespace {

// A header text line: 1 to 5.
int LigneEntete(uint32_t index) {
  // Declencher raises, so the cast is reached only for a valid line: 1 and 5 pass through
  // unchanged, 0 and 6 raise. A negative number converted to uint32_t by a caller becomes a large
  // value and fails the upper bound.
  if (index < 1 || index > 5) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  return static_cast<int>(index);
}

}  // namespace

void TServiceParametresEtablissementEntete::ModifierAffichageDuLogo(bool AAfficherLeLogo) {
  GetParametresEtablissementEntete()->SetAfficherLeLogo(AAfficherLeLogo);
}
void TServiceParametresEtablissementEntete::ModifierTailleVerticale(uint32_t ATailleVerticale) {
  GetParametresEtablissementEntete()->SetTailleVerticale(ATailleVerticale);
}
void TServiceParametresEtablissementEntete::ModifierTailleHorizontale(uint32_t ATailleHorizontale) {
  GetParametresEtablissementEntete()->SetTailleHorizontale(ATailleHorizontale);
}
void TServiceParametresEtablissementEntete::ModifierAfficherLeTexte(bool AAfficherLeTexte) {
  GetParametresEtablissementEntete()->SetAfficherLeTexte(AAfficherLeTexte);
}
void TServiceParametresEtablissementEntete::ModifierProportions(bool AProportions) {
  GetParametresEtablissementEntete()->SetProportions(AProportions);
}
void TServiceParametresEtablissementEntete::ModifierAffichageADroite(bool AAffichageADroite) {
  GetParametresEtablissementEntete()->SetAffichageADroite(AAffichageADroite);
}
void TServiceParametresEtablissementEntete::ModifierAffichageCadre(bool AAffichageCadre) {
  GetParametresEtablissementEntete()->SetAffichageCadre(AAffichageCadre);
}
void TServiceParametresEtablissementEntete::ModifierTexte(uint32_t AIndex, const std::string& ATexte) {
  GetParametresEtablissementEntete()->SetTexte(LigneEntete(AIndex), ATexte);
}
void TServiceParametresEtablissementEntete::ModifierAutorisationTexte(uint32_t AIndex, bool AAutorisationTexte) {
  GetParametresEtablissementEntete()->SetAutorisationTexte(LigneEntete(AIndex), AAutorisationTexte);
}
void TServiceParametresEtablissementEntete::ModifierPolice(uint32_t AIndex, const std::string& APolice) {
  GetParametresEtablissementEntete()->SetPolice(LigneEntete(AIndex), APolice);
}
void TServiceParametresEtablissementEntete::ModifierHeight(uint32_t AIndex, uint16_t AHeight) {
  GetParametresEtablissementEntete()->SetHeight(LigneEntete(AIndex), AHeight);
}
void TServiceParametresEtablissementEntete::ModifierStyle(uint32_t AIndex, uint16_t AStyle) {
  GetParametresEtablissementEntete()->SetStyle(LigneEntete(AIndex), AStyle);
}
void TServiceParametresEtablissementEntete::ModifierCouleur(uint32_t AIndex, int32_t ACouleur) {
  GetParametresEtablissementEntete()->SetCouleur(LigneEntete(AIndex), ACouleur);
}
// The setter takes the alignment as one byte, so the values of TypeAlignementTexte must fit in 0
// to 255.
void TServiceParametresEtablissementEntete::ModifierAlignementTexte(TypeAlignementTexte AAlignementTexte) {
  GetParametresEtablissementEntete()->SetAlignementTexte(static_cast<uint8_t>(AAlignementTexte));
}

void TServiceParametresEtablissementEntete::ModifierBitmapLogo(TFluxSerialisable* ABitmapLogo) {
  TParametresEtablissementEntete* entete = GetParametresEtablissementEntete();
  // RefuserOperation raises, which is what keeps a null pointer from being used on the next line.
  if (!ABitmapLogo) RefuserOperation(ChargerRessource(ServiceParametresEtablissementEntete_RS_LogoAbsent));
  const int64_t taille = ABitmapLogo->GetSize();
  // A picture's bytes are read whole: a peer's stream is bounded first.
  if (taille > kTailleMaximaleLogo)
    RefuserOperation(Formater(ChargerRessource(ServiceParametresEtablissementEntete_RS_LogoTropGros_D),
                              {static_cast<int32_t>(kTailleMaximaleLogo)}));
  // Here taille is at most 16 << 20, that is 16777216 bytes; a stream of exactly that size is
  // accepted. The bound also lets the size fit the int32_t that ReadBuffer takes.
  std::vector<uint8_t> octets(static_cast<size_t>(taille));
  // The stream may arrive with its position anywhere, so it is rewound for the read to start at
  // the first byte.
  ABitmapLogo->SetPosition(0);
  // An empty stream skips the read and goes to the decoder as an empty buffer.
  if (taille > 0) ABitmapLogo->ReadBuffer(octets.data(), static_cast<int32_t>(taille));
  TBitmap image;
  std::string erreur;
  if (!image.ChargerDepuisOctets(octets, &erreur))
    RefuserOperation(Formater(ChargerRessource(ServiceParametresEtablissementEntete_RS_LogoIllisible_S), {erreur}));
  entete->SetLogo(image);
}

void TServiceParametresEtablissementEntete::DeclarerProxies() {
  DeclarerProxy(IServiceParametresEtablissementEntete::IID,
                NouveauProxyArticles(InfoInterface<IServiceParametresEtablissementEntete>()));
}

TQ_DECLARER_CLASSE(TServiceParametresEtablissementEntete);

namespace {
const bool gParametresEtablissementEnteteRecense =
    RecenserService(7, &FabriquerService<TServiceParametresEtablissementEntete>);
}  // namespace

}  // namespace tq
