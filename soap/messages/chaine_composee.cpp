/*
 * Builds a sentence around a list of keys whose length is not known in advance. The three forms
 * are first cut at their marks into pieces, the keys are then added one at a time, and composing
 * picks the pieces by the final count. All state lives in the caller's record, so initialising
 * must come first, and composing leaves the record as it was.
 */
#include "soap/messages/chaine_composee.h"

namespace tq {

namespace {

// Positions of "$1", "$2", "$3" (first occurrence of each), npos if absent.
struct TPositionsMarques {
  size_t p[3];
};

TPositionsMarques PositionsMarques(std::string_view forme) {
  return {{forme.find("$1"), forme.find("$2"), forme.find("$3")}};
}

}  // namespace

bool DecouperFormeUneCle(std::string_view forme, TypeChaineComposee& chaine) {
  const size_t p = forme.find("$1");
  if (p == std::string_view::npos) return false;
  chaine.AvantUne = forme.substr(0, p);
  chaine.ApresUne = forme.substr(p + 2);
  return true;
}

bool DecouperFormeDeuxCles(std::string_view forme, TypeChaineComposee& chaine) {
  const TPositionsMarques t = PositionsMarques(forme);
  // Marks out of order are refused before any piece is written; otherwise the length computed
  // below would wrap around.
  if (t.p[0] == std::string_view::npos || t.p[1] == std::string_view::npos || t.p[0] >= t.p[1]) return false;
  chaine.AvantDeux = forme.substr(0, t.p[0]);
  // In "Keys $1 and $2." the marks stand at 5 and 12, so this takes 5 characters from position 7:
  // " and ".
  chaine.EntreDeux = forme.substr(t.p[0] + 2, t.p[1] - t.p[0] - 2);
  chaine.ApresDeux = forme.substr(t.p[1] + 2);
  return true;
}

bool DecouperFormeTroisCles(std::string_view forme, TypeChaineComposee& chaine) {
  const TPositionsMarques t = PositionsMarques(forme);
  constexpr size_t npos = std::string_view::npos;
  if (t.p[0] == npos || t.p[1] == npos || t.p[2] == npos || t.p[0] >= t.p[1] || t.p[1] >= t.p[2]) return false;
  // "$1" and "$2" cannot overlap: they start at distinct positions with distinct second characters.
  chaine.AvantTrois = forme.substr(0, t.p[0]);
  chaine.EntrePremieres = forme.substr(t.p[0] + 2, t.p[1] - t.p[0] - 2);
  chaine.EntreDernieres = forme.substr(t.p[1] + 2, t.p[2] - t.p[1] - 2);
  chaine.ApresTrois = forme.substr(t.p[2] + 2);
  return true;
}

bool InitialiserChaineComposee(std::string_view formeUne, std::string_view formeDeux, std::string_view formeTrois,
                               TypeChaineComposee& chaine) {
  chaine = TypeChaineComposee{};
  return DecouperFormeUneCle(formeUne, chaine) && DecouperFormeDeuxCles(formeDeux, chaine) &&
         DecouperFormeTroisCles(formeTrois, chaine);
}

void AjouterCleChaineComposee(std::string_view cle, TypeChaineComposee& chaine) {
  switch (chaine.NombreCles) {
    case 0:
      chaine.PremieresCles = cle;
      break;
    case 1:
      chaine.AvantDerniereCle = cle;
      break;
    case 2:
      chaine.DerniereCle = cle;
      break;
    // From the fourth key on, the two latest stay apart and the older ones merge. With ", " as
    // EntrePremieres, adding 4 after 1, 2, 3 leaves "1, 2", then 3, then 4. The forms must
    // therefore be split before keys are added.
    default:
      chaine.PremieresCles += chaine.EntrePremieres;
      chaine.PremieresCles += chaine.AvantDerniereCle;
      chaine.AvantDerniereCle = std::move(chaine.DerniereCle);
      chaine.DerniereCle = cle;
      break;
  }
  ++chaine.NombreCles;
}

std::string ComposerChaineComposee(const TypeChaineComposee& c) {
  if (c.NombreCles == 1) return c.AvantUne + c.PremieresCles + c.ApresUne;
  // The second of two keys sits in AvantDerniereCle, because the adding order fills that field
  // before DerniereCle.
  if (c.NombreCles == 2) return c.AvantDeux + c.PremieresCles + c.EntreDeux + c.AvantDerniereCle + c.ApresDeux;
  return c.AvantTrois + c.PremieresCles + c.EntrePremieres + c.AvantDerniereCle + c.EntreDernieres + c.DerniereCle +
         c.ApresTrois;
}

}  // namespace tq
