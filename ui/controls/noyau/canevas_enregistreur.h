// TCanevasEnregistreur: a canvas that draws nothing and records every call,
// one line each, with the brush, pen or font it used; the regions given to it
// are kept whole. Text is measured by the metrics it was given (a fixed-width
// one by default).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/noyau/canevas.h"

namespace tq {

class TCanevasEnregistreur : public TCanevas {
 public:
  // mesure, when given, must outlive the canvas.
  explicit TCanevasEnregistreur(IMesureTexte* mesure = nullptr);

  void RemplirRectangle(const TRectangle& r) override;
  void RemplirRegion(const TRegion& region) override;
  void EncadrerRegion(const TRegion& region, int w, int h) override;
  void Rectangle(const TRectangle& r) override;
  void Polygone(const std::vector<TPoint>& sommets) override;
  void Ligne(TPoint a, TPoint b) override;
  void SetPixel(int x, int y, TColor couleur) override;
  void DessinerImage(int x, int y, const TImage32& image, const TRectangle& source) override;
  int DessinerTexte(std::string_view texte, TRectangle& r, int drapeaux) override;
  void SetDecoupage(const TRegion* region) override;

  // "RemplirRectangle 0 0 10 10 brosse=ff00ff", one line a call.
  std::vector<std::string> Appels;
  std::vector<TRegion> Regions;  // of RemplirRegion, EncadrerRegion and SetDecoupage, in order
  std::vector<TPoint> Pixels;    // of SetPixel, in order
  void Effacer();

 private:
  void Noter(std::string ligne) { Appels.push_back(std::move(ligne)); }
  std::unique_ptr<IMesureTexte> propre_;
  IMesureTexte* mesure_;
};

// "ff00ff" for 0xFF00FF; system colours keep their high byte ("ff00000f").
std::string TexteCouleur(TColor c);
std::string TexteRectangle(const TRectangle& r);

}  // namespace tq
