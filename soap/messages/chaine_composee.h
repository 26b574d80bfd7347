// One sentence for any number of keys, chosen among three translated forms:
// one key ("$1"), two keys ("$1", "$2"), three or more ("$1", "$2", "$3",
// where "$1" receives every key but the last two, joined by the text between
// "$1" and "$2"). The ports report their lists of bad keys with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

struct TypeChaineComposee {
  int32_t NombreCles = 0;
  std::string PremieresCles;
  std::string AvantDerniereCle;
  std::string DerniereCle;
  std::string AvantUne, ApresUne;
  std::string AvantDeux, EntreDeux, ApresDeux;
  std::string AvantTrois, EntrePremieres, EntreDernieres, ApresTrois;
};

// Empties the keys and splits the three forms in order, stopping at the first
// that lacks its placeholders in order (its pieces and the later ones stay
// empty, so the sentence degrades to the bare keys). True when all split.
bool InitialiserChaineComposee(std::string_view formeUne, std::string_view formeDeux, std::string_view formeTrois,
                               TypeChaineComposee& chaine);
bool DecouperFormeUneCle(std::string_view forme, TypeChaineComposee& chaine);
bool DecouperFormeDeuxCles(std::string_view forme, TypeChaineComposee& chaine);
bool DecouperFormeTroisCles(std::string_view forme, TypeChaineComposee& chaine);

void AjouterCleChaineComposee(std::string_view cle, TypeChaineComposee& chaine);
// Meant for at least one key added; with none it writes the three-key form.
std::string ComposerChaineComposee(const TypeChaineComposee& chaine);

}  // namespace tq
