// Changes of a course's duration and its free extent, the memo text of a
// course, the label of a typology.
#include <algorithm>

#include "base/core/ressources.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/protection_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/memo_cours.h"
#include "model/entities/typologie_cours.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

// Answers how far the current course can be lengthened or a new duration accepted, and produces
// display text for memos and typology labels. A duration check first rules on rights, bounds and
// protection, then makes the course current, because the free extent is worked out from the course
// table's current record. Extents are counted in places and include the course's own duration, so
// they compare directly with a requested duration. The memo functions also read the current course
// and pass its text through one shared extraction routine.
constexpr int kDroitModifierDuree = 32;

// Without a base or its grid the current grid answers instead. The result is at least 1, so
// callers can divide by it.
uint32_t PlacesParJourDe(TNetBase* base) {
  const TGrille* grille = base ? GrilleDe(base) : nullptr;
  return static_cast<uint32_t>(std::max(1, grille ? grille->NbPlacesParJour() : GrilleCourante().NbPlacesParJour()));
}

// Lowers etendue to what one placed course leaves free around it.
void EtendueDuCours(uint32_t article, const TypeCoursMemoire& c, const TypeDomaine& semaines, bool parPlace,
                    uint32_t placesParJour, uint32_t placesSemaine, TEtendueLibre& etendue) {
  // An unplaced course constrains nothing, so the extent gathered so far stays as it is.
  if (!EstCoursPlace(c.Etat)) return;
  const TypeDomaine communes{c.DomaineCours.Bits & semaines.Bits & MASQUE_SEMAINES_VALIDES};
  // Both counts start at the course's own duration. If no week is shared or the evaluator gives no
  // usable answer, they stay there, meaning no room to grow.
  uint32_t avant = c.Duree, apres = c.Duree;
  std::vector<uint8_t> libres;
  const auto& evaluer = CrochetsModele().Evaluateur.PlacesLibresCours;
  if (!communes.EstVide() && evaluer && c.Place < placesSemaine && evaluer(article, communes, parPlace, libres) &&
      libres.size() >= placesSemaine) {
    // Integer division finds the first place of the course's day: with 10 places a day, place 23
    // gives 20. The extent never crosses into another day.
    const uint32_t debutJour = c.Place / placesParJour * placesParJour;
    // Walks back from the course's start while the previous place is free. From place 23 with
    // duration 2, if 22 and 21 are free and 20 is not, avant ends at 4.
    for (uint32_t p = c.Place; p > debutJour && libres[p - 1]; --p) ++avant;
    // Up to the day's last place from which a course of its duration fits.
    const uint32_t derniere = debutJour + placesParJour >= c.Duree ? debutJour + placesParJour - c.Duree : 0;
    // In the same example the last start is 20 + 10 - 2 = 28, so starts 24 to 28 all free give 2 +
    // 5 = 7, the places 23 to 29. A duration longer than the day sets the last start to 0 and the
    // loop does not run.
    for (uint32_t p = c.Place + 1; p <= derniere && p < placesSemaine && libres[p]; ++p) ++apres;
  }
  // Taking the minimum lets several courses be combined in any order; the tightest one decides.
  etendue.Avant = std::min(etendue.Avant, avant);
  etendue.Apres = std::min(etendue.Apres, apres);
}

}  // namespace

TEtendueLibre GetEtendueLibreCours(const TypeDomaine& semaines, TypeModeEtendueLibre mode) {
  TSupNetBase* base = GetBaseCourante();
  const uint32_t placesParJour = PlacesParJourDe(base);
  // A whole day in both directions is the starting value, and it is also the answer when there is
  // no current course or nothing placed.
  TEtendueLibre etendue{placesParJour, placesParJour};
  TNetCours* table = TableCoursCourante();
  const uint32_t courant = table ? XiArticleCourant(table->GetXi()) : 0;
  if (!courant) return etendue;
  const TypeCoursMemoire c = *table->Courant();
  const uint32_t placesSemaine = GetPlaceNonPlace(base);
  const bool parPlace = mode == TypeModeEtendueLibre::ValeursParPlace;
  if (c.Parente != CoursPere) {
    EtendueDuCours(courant, c, semaines, parPlace, placesParJour, placesSemaine, etendue);
    return etendue;
  }
  // A father course is measured through its sons: each readable, placed son can lower the shared
  // extent, while the father's own place is not consulted.
  for (uint32_t fils : ListerCoursFils(base, courant)) {
    TypeCoursMemoire f{};
    if (table->LireCours(fils, f)) EtendueDuCours(fils, f, semaines, parPlace, placesParJour, placesSemaine, etendue);
  }
  return etendue;
}

uint32_t GetEtendueLibreMaxCours(bool avant, TypeModeEtendueLibre mode, const TypeDomaine& semaines) {
  const TEtendueLibre e = GetEtendueLibreCours(semaines, mode);
  return avant ? e.Avant : e.Apres;
}

// Returns the code of the first rule that fails, so the order of the tests decides which reason is
// reported.
int32_t VerifierModificationDureeCours(uint32_t cours, uint32_t duree, bool versLeHaut, const TypeDomaine& semaines,
                                       TypeModeEtendueLibre mode) {
  TNetCours* table = TableCoursCourante();
  if (!table || !cours || !table->ExisteArticle(cours)) return kDureeCoursInexistant;
  if (!AvecDroitUtilisateurCourant(kDroitModifierDuree)) return kDureeSansDroit;
  TNetBase* base = table->Base();
  if (duree == 0 || duree > PlacesParJourDe(base)) return kDureeIncorrecte;
  if (EstCoursProtegePourUtilisateur(cours)) return kDureeCoursProtege;
  // The extent is computed on the table's current course, so the cursor must move to this one.
  // Every return above comes before the save, and the single exit below restores the position.
  table->SauverPosition();
  int32_t code = kDureeAutorisee;
  if (XiLire(table->GetXi(), cours)) {
    const TypeCoursMemoire c = *table->Courant();
    // The first argument asks for the extent before the course, hence the negation: versLeHaut
    // compares with Apres, otherwise with Avant.
    if (duree > GetEtendueLibreMaxCours(!versLeHaut, mode, semaines)) {
      code = kDureeAuDelaEtendueLibre;
    } else {
      // True when d holds a valid week missing from semaines: weeks 3 and 4 against week 3 alone
      // gives true.
      auto horsSemaines = [&](const TypeDomaine& d) {
        return (d.Bits & ~semaines.Bits & MASQUE_SEMAINES_VALIDES) != 0;
      };
      const bool nonPlace = c.Etat == EnEchec || c.Etat == APoser || c.Etat == NonPlacable;
      // A son is refused whatever its weeks. An unplaced simple course is judged on its potential
      // weeks unless it is Superposable; a father or a placed course is judged on DomaineCours.
      if (c.Parente == CoursFils ||
          (c.Parente == CoursSimple && nonPlace && c.Fractionnement != Superposable &&
           horsSemaines(c.DomainePotentiel)) ||
          ((c.Parente == CoursPere || EstCoursPlace(c.Etat)) && horsSemaines(c.DomaineCours)))
        code = kDureeSemainesHorsDomaine;
    }
  }
  table->RestaurerPosition();
  return code;
}

int32_t TesterModificationDuree(uint32_t cours, uint32_t duree, bool versLeHaut, const TypeDomaine& semaines,
                                bool autoriseSurIndisponibilite) {
  return VerifierModificationDureeCours(
      cours, duree, versLeHaut, semaines,
      autoriseSurIndisponibilite ? TypeModeEtendueLibre::ValeursParPlace : TypeModeEtendueLibre::Diagnostic);
}

// ---------------------------------------------------------------- memo text

namespace {

// The search resumes after each match in the source text, so inserted text is not rescanned within
// a call. motif must not be empty, or the search would never advance.
void Remplacer(std::string& texte, const std::string& motif, const std::string& par) {
  std::string r;
  size_t debut = 0;
  for (size_t p; (p = texte.find(motif, debut)) != std::string::npos; debut = p + motif.size())
    r.append(texte, debut, p - debut).append(par);
  r.append(texte, debut, std::string::npos);
  texte.swap(r);
}

constexpr size_t kLongueurTexteMemo = 255;

}  // namespace

// Mode 1 joins the lines with separateur, mode 2 keeps the first line, mode 3 keeps line number
// ligne, and other modes keep the text whole. tronque reports only a cut made by mode 2, not the
// length limit.
std::string ExtraireTexteMemo(const std::string& source, int mode, int ligne, const std::string& separateur,
                              bool& tronque) {
  std::string texte = source;
  tronque = false;
  switch (mode) {
    case 1:
      // "\r\n" before "\n\r": "a\r\n\r\nb" holds two breaks, not three.
      for (const char* saut : {"\r\n", "\n\r", "\n", "\r"}) Remplacer(texte, saut, separateur);
      break;
    case 2:
      if (const size_t p = texte.find_first_of("\r\n"); p != std::string::npos) {
        texte.resize(p);
        tronque = true;
      }
      break;
    case 3: {
      std::vector<std::string> lignes(1);
      for (size_t i = 0; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c != '\r' && c != '\n') {
          lignes.back() += c;
          continue;
        }
        // "\r\n" counts as one break, so "a\r\nb" gives two lines. A lone "\r" or "\n" ends a line
        // too.
        if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
        lignes.emplace_back();
      }
      // ligne counts from 0; a number out of range leaves the whole text.
      if (ligne >= 0 && static_cast<size_t>(ligne) < lignes.size()) texte = lignes[static_cast<size_t>(ligne)];
      break;
    }
    default:
      break;
  }
  if (texte.size() > kLongueurTexteMemo) texte.resize(kLongueurTexteMemo);
  return texte;
}

std::string ExtraireTexteMemoCours(int mode, int ligne, const std::string& separateur, bool& tronque) {
  tronque = false;
  TNetCours* table = TableCoursCourante();
  if (!table || !XiArticleCourant(table->GetXi()) || !table->Courant()->Memo) return {};
  return ExtraireTexteMemo(TexteMemoCours(table->Base(), table->Courant()->Memo), mode, ligne, separateur, tronque);
}

std::string GetTexteMemoCoursCourant(int mode) {
  bool tronque = false;
  return ExtraireTexteMemoCours(mode, 0, " ", tronque);
}

// Makes cours the table's current course, since the extraction reads from there, and leaves it
// current on return.
std::string GetTexteMemoCours(uint32_t cours, int mode) {
  TNetCours* table = TableCoursCourante();
  if (!table || !XiLire(table->GetXi(), cours)) return {};
  return GetTexteMemoCoursCourant(mode);
}

// ------------------------------------------------------------ typology label

std::string GetLibelleTypologie(uint32_t typologie, bool aucunVide) {
  TSupNetBase* base = GetBaseCourante();
  TNetXi* typologies = base ? base->ChercherTable("TYPOLOGIECOURS") : nullptr;
  if (!typologies || !typologie || !typologies->ExisteArticle(typologie)) return {};
  std::string libelle;
  LibelleTypologieCours(base, typologie, libelle);
  // Ordinary records show their stored label. Only default records go through the table below,
  // which maps the stored label to a translation key.
  if (!typologies->EstArticleParDefaut(typologie)) return libelle;
  struct TDefaut {
    const char* Libelle;
    const char* Cle;
  };
  static constexpr TDefaut defauts[] = {{"Cours", "SupAffTypologieCoursParDefaut"},
                                        {"TD", "SupTypologieCoursTD"},
                                        {"TP", "SupTypologieCoursTP"},
                                        {"Option", "SupTypologieCoursOption"},
                                        {"Aucun", "SupConstAucun1"}};
  // The match is exact, and a default label not in the table gives an empty string. With
  // aucunVide, "Aucun" becomes empty instead of being translated.
  for (const TDefaut& d : defauts)
    if (libelle == d.Libelle) return aucunVide && d.Cle == defauts[4].Cle ? std::string() : TraduireDefaut(d.Cle);
  return {};
}

std::string GetLibelleTypologieCoursCourant() {
  TNetCours* table = TableCoursCourante();
  if (!table || !XiArticleCourant(table->GetXi())) return {};
  return GetLibelleTypologie(table->Courant()->Typologie, true);
}

}  // namespace tq
