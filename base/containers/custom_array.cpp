/*
 * Implements what the array classes share whatever their element type: sorting, duplicate checks,
 * copying of properties, streaming and tracing, plus the links between an array class and its
 * element type. The element work goes through virtual methods such as ComparerElements, Echanger
 * and LireElement, which the concrete classes supply. The sort state (trie_, mode, parameter)
 * decides whether TrierPar has work to do and how ContientDoublons searches, so changes of order
 * pass through TrierPar or clear trie_. The comparison parameter is borrowed, except one read from
 * a stream, which paramLu_ marks as owned.
 */
#include "base/containers/custom_array.h"

#include "base/containers/arrays.h"

#include <vector>

#include "base/flux/flux.h"
#include "base/valeurs/parametre.h"
#include "base/core/format.h"
#include "base/valeurs/methodes.h"

namespace tq {

// Here, where every program that uses arrays links them in.
TQ_DECLARER_CLASSE(TArrayOfObject);
TQ_DECLARER_CLASSE(TArrayOfCardinal);
TQ_DECLARER_CLASSE(TArrayOfNumero);
TQ_DECLARER_CLASSE(TArrayOfInterface);
TQ_DECLARER_CLASSE(TArrayOfString);
TQ_DECLARER_CLASSE(TArrayOfClass);
TQ_DECLARER_CLASSE(TArrayOfInteger);
TQ_DECLARER_CLASSE(TArrayOfDateTime);
TQ_DECLARER_CLASSE(TArrayOfDomaine);

// The %d are filled in order: capacity then count here, count then remaining bytes in the next
// message.
TQ_RESSOURCE(Tableau, RS_NombreAuDelaTaille, "Flux endommagé : un tableau de taille %d annonce %d éléments.");
TQ_RESSOURCE(Tableau, RS_NombreAuDelaFlux, "Flux endommagé : un tableau annonce %d éléments et le flux n'a plus que %d octets.");

namespace {

// The range [premier, dernier] of the array sorted by quicksort with the
// middle element as pivot, swapped to the front; smaller elements go to the
// left part one swap at a time, the others stay. The smaller part is sorted
// by recursion and the larger one by the loop, so the depth stays below
// log2(count).
//
// nbEgaux >= 0 means the range is known: no element of it is below its
// smallest value, and egaux flags the nbEgaux elements equal to that value.
// A pass whose pivot is a flagged element would compare every element equal
// or above and move nothing: it is made without comparing, so that many
// equal keys cost one comparison each, in the same order of swaps.
void TrierPlage(TCustomArray& a, int32_t premier, int32_t dernier, int32_t mode, TObject* param,
                std::vector<uint8_t>& egaux, int32_t nbEgaux, bool& egalite) {
  // egaux is indexed by position, so a flag has to move with its element.
  auto echanger = [&](int32_t i, int32_t j) {
    a.Echanger(i, j);
    std::swap(egaux[i], egaux[j]);
  };
  while (premier < dernier) {
    echanger(premier, premier + (dernier - premier) / 2);
    // The flagged pivot, now in front, is already in its final place. If nbEgaux is above 1,
    // another element equals it, which proves a duplicate without comparing.
    if (nbEgaux > 0 && egaux[premier]) {
      if (nbEgaux > 1) egalite = true;
      --nbEgaux;
      ++premier;
      continue;
    }
    // During the pass, premier + 1 to gauche holds elements below the pivot, and gauche + 1 to i -
    // 1 those equal or above. Example: 4 2 3 3 1 has pivot 3 and becomes 3 2 4 3 1; the pass gives
    // 3 2 1 3 4, and the last swap 1 2 3 3 4, with egauxDroite = 1.
    int32_t gauche = premier;
    int32_t egauxDroite = 0;
    for (int32_t i = premier + 1; i <= dernier; ++i) {
      const int c = a.ComparerElements(i, premier, mode, param);
      egaux[i] = c == 0;
      if (c == -1) {
        echanger(++gauche, i);
      } else if (c == 0) {
        egalite = true;
        ++egauxDroite;
      } else if (c != 1) {
        return;
      }
    }
    echanger(premier, gauche);
    // The flags just written mean "equal to this pivot". The pivot is the lower bound of the right
    // part, so they stay valid there; the left part holds only smaller elements whose minimum is
    // unknown, hence -1.
    if (gauche - premier < dernier - gauche) {
      TrierPlage(a, premier, gauche - 1, mode, param, egaux, -1, egalite);
      premier = gauche + 1;
      nbEgaux = egauxDroite;
    } else {
      TrierPlage(a, gauche + 1, dernier, mode, param, egaux, egauxDroite, egalite);
      dernier = gauche - 1;
      nbEgaux = -1;
    }
  }
}

}  // namespace

// ----------------------------------------------------------- TMetaClasseArray

void TMetaClasseArray::DeclarerInstanciateurs(IMetaInfo* meta) const {
  meta->AjouterInterface(IInstanciateur::IID, Nouveau<TInstanciateurArray>(Classe()));
  meta->AjouterInterface(IInstanciateurArray::IID, Nouveau<TInstanciateurArray>(Classe()));
}

Ref<IMetaInfoClasse> TMetaClasseArray::GetMetaInfo() const {
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> meta = TMetaClasseSerialisable::GetMetaInfo();
  if (!meta || Supporte(meta.get(), IAvecMetaInfoTypeElements::IID)) return meta;
  // An element type without meta-information, as for the abstract classes, leaves the class
  // unlinked.
  Ref<IMetaInfo> type = MetaInfoTypeElements();
  if (!type) return meta;
  // The array class holds its element type by a counted reference, while the link back is a plain
  // pointer; counting both ways would make a cycle that is never freed.
  meta->AjouterInterface(IAvecMetaInfoTypeElements::IID, Nouveau<TAvecMetaInfoTypeElements>(type, meta.get()));
  // The first array class of an element type stays its array class.
  if (!Supporte(type.get(), IAvecClasseArray::IID))
    type->AjouterInterface(IAvecClasseArray::IID, Nouveau<TAvecClasseArray>(meta.get()));
  return meta;
}

// Gives null when the factory's class is not an array class, or is abstract.
TCustomArray* TInstanciateurArray::InstancierArray(int32_t taille, int32_t increment) {
  auto* meta = dynamic_cast<const TMetaClasseArray*>(GetClasse()->Meta);
  return meta ? meta->CreateAvecTaille(taille, increment) : nullptr;
}

TAvecMetaInfoTypeElements::~TAvecMetaInfoTypeElements() {
  if (!type_) return;
  // The host is being destroyed: its back link is compared, never counted.
  Ref<IAvecClasseArray> lien = Interroger<IAvecClasseArray>(type_);
  // Several array classes can share an element type, but only the registered one may clear the
  // link; for another, Designe is false and the link stays.
  if (auto* l = dynamic_cast<TAvecClasseArray*>(lien.get()); l && l->Designe(hote_)) l->Oublier();
}

// --------------------------------------------------------------- TCustomArray

TCustomArray::~TCustomArray() { LibererParamLu(); }

void TCustomArray::InitialiserTaille(int32_t taille, int32_t increment) {
  SetTaille(taille);
  incrementTaille_ = increment;
}

void TCustomArray::ErreurTranstypage() { TAccesParametre::ErreurTranstypage(); }

// Callers must not use paramComparaison_ after this: RemplacerParam overwrites it at once, and the
// destructor is done with it.
void TCustomArray::LibererParamLu() {
  if (paramLu_) TMethodesObject::Liberer(paramComparaison_, true);
  paramLu_ = false;
}

void TCustomArray::RemplacerParam(TObject* param) {
  // Without this test, setting again a parameter read from a stream would free it and then store
  // it.
  if (param == paramComparaison_) return;
  LibererParamLu();
  paramComparaison_ = param;
}

void TCustomArray::Copier(const TCustomArray& source) {
  if (&source == this) return;
  // Runs before libererElements_ is cleared, so that elements this array owned are freed under the
  // old flag.
  Vider();
  incrementTaille_ = source.incrementTaille_;
  libererElements_ = false;
  trie_ = source.trie_;
  modeComparaison_ = source.modeComparaison_;
  // The parameter is shared, not cloned, and its ownership does not pass to this array; it must
  // outlive its use here.
  RemplacerParam(source.paramComparaison_);
  toujoursTrie_ = source.toujoursTrie_;
  doublonsAutorises_ = source.doublonsAutorises_;
  tracable_ = source.tracable_;
}

TCustomArray* TCustomArray::Dupliquer() const {
  auto* meta = dynamic_cast<const TMetaClasseArray*>(ClassType()->Meta);
  TCustomArray* copie = meta ? meta->CreateAvecTaille(0, 100) : nullptr;
  // The virtual call brings the elements as well, and the source's growth step replaces the 100
  // given above.
  if (copie) copie->Copier(*this);
  return copie;
}

void TCustomArray::SetModeComparaison(int32_t mode) {
  if (mode == modeComparaison_) return;
  if (toujoursTrie_) {
    // The new mode is passed, not stored first: TrierPar compares it with modeComparaison_ and
    // would skip the sort if they already matched.
    TrierPar(mode, paramComparaison_);
  } else {
    modeComparaison_ = mode;
    trie_ = false;
  }
}

void TCustomArray::SetParamComparaison(TObject* param) {
  if (param == paramComparaison_) return;
  if (toujoursTrie_) {
    TrierPar(modeComparaison_, param);
  } else {
    RemplacerParam(param);
    trie_ = false;
  }
}

void TCustomArray::SetToujoursTrie(bool b) {
  if (b == toujoursTrie_) return;
  if (b) {
    TrierPar(modeComparaison_, paramComparaison_);
    toujoursTrie_ = true;
  } else {
    // SetDoublonsAutorises imposes its ban together with the kept order, so giving up the order
    // lifts the ban too.
    toujoursTrie_ = false;
    doublonsAutorises_ = true;
  }
}

void TCustomArray::SetDoublonsAutorises(bool b) {
  if (b == doublonsAutorises_) return;
  if (b) {
    doublonsAutorises_ = true;
    return;
  }
  // Sorting first lets ContientDoublons compare neighbours only. With keys 3, 1, 3 the order
  // becomes 1, 3, 3, a duplicate is found and duplicates stay allowed, though the array is now
  // kept sorted; callers can read DoublonsAutorises() to learn the outcome.
  SetToujoursTrie(true);
  doublonsAutorises_ = ContientDoublons(modeComparaison_, paramComparaison_);
}

void TCustomArray::Vider() {
  const int32_t n = GetNombreElements();
  for (int32_t i = 0; i < n; ++i) LibererElement(i);
  // Setting the count releases nothing, so the elements must be released before it.
  SetNombreElements(0);
}

void TCustomArray::TrierPar(int32_t mode, TObject* param) {
  if (trie_ && mode == modeComparaison_ && param == paramComparaison_) return;
  modeComparaison_ = mode;
  RemplacerParam(param);
  const int32_t n = GetNombreElements();
  if (n > 1) {
    std::vector<uint8_t> egaux(static_cast<size_t>(n), 0);
    bool egalite = false;
    TrierPlage(*this, 0, n - 1, modeComparaison_, paramComparaison_, egaux, -1, egalite);
    // Elements that differed under the old mode or parameter may be equal under the new one; the
    // ban is then lifted, and no element is removed.
    if (egalite) doublonsAutorises_ = true;
  }
  trie_ = true;
}

bool TCustomArray::ContientDoublons(int32_t mode, TObject* param) const {
  // The stored order helps only if it was made with the same mode and parameter. Equal elements
  // are then adjacent: 4 elements take at most 3 comparisons, against 6 for all pairs.
  const bool trieAinsi = trie_ && mode == modeComparaison_ && param == paramComparaison_;
  if (trieAinsi && !doublonsAutorises_) return false;
  const int32_t n = GetNombreElements();
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (trieAinsi) {
      if (ComparerElements(i, i + 1, mode, param) == 0) return true;
      continue;
    }
    for (int32_t j = i + 1; j < n; ++j)
      if (ComparerElements(i, j, mode, param) == 0) return true;
  }
  return false;
}

void TCustomArray::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  const int32_t n = GetNombreElements();
  // The capacity is written as at least the count, because Deserialiser refuses a count above it.
  formatter->EcrireInteger(GetTaille() < n ? n : GetTaille());
  formatter->EcrireInteger(incrementTaille_);
  formatter->EcrireBooleen(libererElements_);
  formatter->EcrireBooleen(trie_);
  formatter->EcrireInteger(modeComparaison_);
  formatter->EcrireObjetNatif(paramComparaison_, format);
  formatter->EcrireBooleen(toujoursTrie_);
  formatter->EcrireBooleen(doublonsAutorises_);
  formatter->EcrireBooleen(tracable_);
  formatter->EcrireInteger(n);
  for (int32_t i = 0; i < n; ++i) EcrireElement(i, formatter, format);
}

void TCustomArray::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  Vider();
  TObjetSerialisable::Deserialiser(formatter, format);
  // The array's own fields are read into locals and assigned after the checks, so damage found
  // before then does not leave them half replaced.
  int32_t taille = 0, increment = 0, mode = 0, nombre = 0;
  bool liberer = false, trie = false, toujours = false, doublons = true, tracable = true;
  VerifierLecture(formatter->LireInteger(taille));
  VerifierLecture(formatter->LireInteger(increment));
  VerifierLecture(formatter->LireBooleen(liberer));
  VerifierLecture(formatter->LireBooleen(trie));
  VerifierLecture(formatter->LireInteger(mode));
  TObject* param;
  {
    // A comparison parameter is a typed parameter.
    TRestrictionClasses restriction(formatter, {TCustomParametre::ClasseStatique()});
    param = formatter->LireObjetNatif(format);
  }
  // Until RemplacerParam takes it, param has no owner but this function, so a failure here must
  // free it.
  try {
    VerifierLecture(formatter->LireBooleen(toujours));
    VerifierLecture(formatter->LireBooleen(doublons));
    VerifierLecture(formatter->LireBooleen(tracable));
    VerifierLecture(formatter->LireInteger(nombre));
    // Each element takes at least one byte.
    if (nombre < 0 || nombre > taille)
      throw EFluxEndommage(Formater(ChargerRessource(Tableau_RS_NombreAuDelaTaille), {taille, nombre}));
    if (nombre > OctetsRestants(formatter))
      throw EFluxEndommage(Formater(ChargerRessource(Tableau_RS_NombreAuDelaFlux), {nombre, OctetsRestants(formatter)}));
  } catch (...) {
    TMethodesObject::Liberer(param, true);
    throw;
  }
  incrementTaille_ = increment;
  // Set before the elements are read, so that Vider in the handler below also frees objects
  // already created.
  libererElements_ = liberer || ElementsLusSansProprietaire();
  trie_ = trie;
  modeComparaison_ = mode;
  // Must precede the change of paramLu_, which still tells whether the previous parameter is to be
  // freed.
  RemplacerParam(param);
  paramLu_ = param != nullptr;
  toujoursTrie_ = toujours;
  doublonsAutorises_ = doublons;
  tracable_ = tracable;
  SetTaille(taille);
  // Elements that are objects may be of any class the caller allows (an
  // array of objects holds TObject).
  TRestrictionClasses restriction(formatter, {TObject::ClasseStatique()});
  try {
    for (int32_t i = 0; i < nombre; ++i) {
      // The earlier check assumes one byte per element. Ten elements announced with 12 bytes left
      // pass it, but at 4 bytes each the stream is empty at i = 3 and the read stops here.
      if (OctetsRestants(formatter) <= 0) throw EReadError(ChargerRessource(Flux_RS_ErreurLecture));
      // The slot must exist before LireElement fills it; growing the count one by one also limits
      // the cleanup to slots already opened.
      SetNombreElements(i + 1);
      LireElement(i, formatter, format);
    }
  } catch (...) {
    Vider();
    throw;
  }
}

std::string TCustomArray::TracerDonnees(TCustomTraceur* traceur) {
  std::string texte;
  if (!tracable_) return texte;
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  // Flags are widened to integers, so true is traced as 1 and false as 0.
  auto valeur = [&](const char* nom, int64_t v) { texte += traceur->TracerValeur(nom, std::to_string(v)); };
  valeur("NombreElements", GetNombreElements());
  valeur("Taille", GetTaille());
  valeur("IncrementTaille", incrementTaille_);
  valeur("LibererElements", libererElements_);
  valeur("Trie", trie_);
  valeur("ModeComparaison", modeComparaison_);
  valeur("ToujoursTrie", toujoursTrie_);
  valeur("DoublonsAutorises", doublonsAutorises_);
  return texte;
}

std::string TCustomArray::TracerElements(uint8_t detail, TCustomTraceur* traceur) {
  std::string texte;
  if (!tracable_) return texte;
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  texte += traceur->Debut("ParamComparaison", "ParamComparaison");
  texte += TMethodesObject::Tracer(paramComparaison_, traceur);
  texte += traceur->Fin("ParamComparaison");
  texte += traceur->Debut("Elements", "Elements");
  const int32_t n = GetNombreElements();
  for (int32_t i = 0; i < n; ++i) {
    texte += traceur->Debut("Element", std::to_string(i));
    // detail affects only the elements; the properties and the parameter are traced the same way
    // at any value.
    texte += TracerElement(i, detail, traceur);
    texte += traceur->Fin("Element");
  }
  texte += traceur->Fin("Elements");
  return texte;
}

std::string TCustomArray::Tracer(uint8_t detail, TCustomTraceur* traceur) {
  std::string texte;
  if (!tracable_) return texte;
  // Resolved once here so that both halves below write through the same tracer, at the raised
  // level.
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  texte += traceur->Debut("Tableau", ClassName());
  traceur->SetNiveau(traceur->Niveau() + 1);
  texte += TracerDonnees(traceur);
  texte += TracerElements(detail, traceur);
  // Restores the level, since the tracer may belong to a caller that goes on using it.
  traceur->SetNiveau(traceur->Niveau() - 1);
  texte += traceur->Fin("Tableau");
  return texte;
}

}  // namespace tq
