// The small painting routines shared by the skin pack's controls: glyph and
// text layout, the dotted focus frame, their window regions, and the copy of
// the parent's background.
#pragma once

#include <optional>
#include <string_view>

#include "platform/images/image32.h"
#include "ui/controls/habillage/skinnable.h"
#include "ui/controls/noyau/canevas.h"
#include "ui/controls/noyau/region.h"

namespace tq {

// Places a glyph (gw × gh) and a text (tw × th) in r: layout 0 glyph left
// of the text, 1 right of it, 2 above, 3 below; a margin of -1 centres the
// whole block. Halves are rounded toward zero. Another layout leaves the
// outputs as they are.
void CalculerPositionsGlypheTexte(int disposition, const TRectangle& r, int gw, int& glypheHaut, int& glypheGauche,
                                  int& texteHaut, int& texteGauche, int marge, int espacement, int th, int tw, int gh);

// The glyph numero of a horizontal strip of nombre glyphs (none when the
// picture is empty) and the text, laid out in r; pressed moves both one
// pixel right and down.
void DessinerGlypheTexte(TCanevas& canevas, const TRectangle& r, int marge, bool enfonce, int numero, int nombre,
                         const TImage32& image, std::string_view texte, int disposition, int espacement);

// The next point of r's outline, clockwise from (Left, Top).
TPoint PointSuivantCadre(TPoint p, const TRectangle& r);
// Every other point of r's outline in the colour (its corners included),
// from (Left, Top), that one drawn when premierPoint; nothing for an empty r.
void DessinerCadrePointille(TCanevas& canevas, const TRectangle& r, TColor couleur, bool premierPoint);

// The window region of a pack control that has a skin object: genre 0 a
// rounded rectangle, 1 (combo boxes) a rectangle with stepped corners; none
// without a skin object or for another genre.
std::optional<TRegion> CreerRegionControleSkin(const TControleSkinPack& controle, int genre);

// Controls look transparent by painting their parent's background under
// them; the adapter's widgets show their parent by themselves, so this
// paints nothing.
void DessinerFondParentControle(TCanevas* canevas, TControle* controle, bool secondMessage, int message);

}  // namespace tq
