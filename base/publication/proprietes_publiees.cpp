/*
 * Keeps, per class, the flat list of its published properties, and turns such a list into
 * descriptor objects on request. Each publishing class builds its TProprietesClasse during static
 * initialisation, copying its parent's entries first, and records it in a registry guarded by a
 * mutex. TListeProprietesPubliees later looks up the nearest recorded class and creates one
 * descriptor per entry, plus empty ones that fill the gaps left by indexes. The constructor and
 * Creer must count positions in the same way.
 */
#include "base/publication/proprietes_publiees.h"

#include <map>
#include <mutex>

#include "base/text/casse.h"
#include "base/core/format.h"

namespace tq {

TQ_RESSOURCE(ProprietesPubliees, RS_IndexIncorrect, "La propriété publiée \"%s\" de la classe \"%s\" porte l'index %d mais vient à la position %d.");

TQ_DECLARER_CLASSE(TListeProprietesPubliees);

// The names stand in the order of the tk codes, so the code is the position; 18 and above fall
// back to "tkUnknown".
const char* NomGenre(uint8_t genre) {
  static const char* const kNoms[] = {"tkUnknown", "tkInteger",  "tkChar",     "tkEnumeration", "tkFloat",
                                      "tkString",  "tkSet",      "tkClass",    "tkMethod",      "tkWChar",
                                      "tkLString", "tkWString",  "tkVariant",  "tkArray",       "tkRecord",
                                      "tkInterface", "tkInt64", "tkDynArray"};
  return genre < std::size(kNoms) ? kNoms[genre] : kNoms[0];
}

// ---------------------------------------------------------- TProprietesClasse

TProprietesClasse::TProprietesClasse(TClasse classe, const TProprietesClasse* parent,
                                     std::initializer_list<TInfoPropriete> propres)
    : classe_(classe) {
  if (parent) infos_ = parent->Infos();
  // The positions the list will give, padding included.
  int64_t position = 0;
  // Replays the inherited entries to find the next free position. The count is 64-bit, so adding
  // one after the largest int32_t index cannot overflow.
  for (const TInfoPropriete& info : infos_) position = (info.Index != kSansIndex ? info.Index : position) + 1;
  for (const TInfoPropriete& info : propres) {
    if (info.Index != kSansIndex) {
      // An index may skip ahead but not go back. With two properties inherited at 0 and 1, an own
      // index of 4 is accepted and the next position becomes 5, while an own index of 1 raises.
      if (info.Index < position)
        throw EProprietesPubliees(Formater(ChargerRessource(ProprietesPubliees_RS_IndexIncorrect),
                                           {info.Nom, classe->Nom, info.Index, position}));
      position = info.Index;
    }
    ++position;
    infos_.push_back(info);
  }
}

namespace {

struct TRegistreProprietes {
  std::mutex verrou;
  std::map<TClasse, const TProprietesClasse*> classes;
};

// The registry is allocated on first use and not deleted, so it also stays usable while static
// objects are being destroyed.
TRegistreProprietes& RegistreProprietes() {
  // Used during static initialisation, in any order.
  static TRegistreProprietes* registre = new TRegistreProprietes;
  return *registre;
}

}  // namespace

// TQ_PROPRIETES_PUBLIEES calls this after building the parent's list, so a publishing parent is
// recorded before its child.
void InscrireProprietes(const TProprietesClasse& p) {
  TRegistreProprietes& r = RegistreProprietes();
  std::lock_guard<std::mutex> garde(r.verrou);
  r.classes.emplace(p.Classe(), &p);
}

// The list found already contains the ancestors' entries, so the search stops at the first match
// without merging. A null classe gives nullptr.
const TProprietesClasse* ProprietesPublieesDe(TClasse classe) {
  TRegistreProprietes& r = RegistreProprietes();
  std::lock_guard<std::mutex> garde(r.verrou);
  for (; classe; classe = classe->Parent)
    if (auto it = r.classes.find(classe); it != r.classes.end()) return it->second;
  return nullptr;
}

// ------------------------------------------------ TMetaClasseProprietePubliee

TProprietePubliee* TMetaClasseProprietePubliee::CreateDepuisInfo(TObject* objet, const TInfoPropriete& info) const {
  const bool classe = info.Type == tkClass && info.Classe;
  return Create(objet, info.Nom, info.NomDuType, info.Type, classe ? info.Classe : TObject::ClasseStatique(),
                info.Stocke);
}

// ---------------------------------------------------------- TProprietePubliee

TProprietePubliee::TProprietePubliee(TObject* objet, const std::string& libelle, const std::string& nomDuType,
                                     uint8_t type, TClasse classe, bool stocke)
    : TObjetInterfacable(nullptr, false),
      objet_(objet),
      libelle_(libelle),
      nomDuType_(MajusculesAnsi(nomDuType)),
      type_(type),
      classe_(classe ? classe : TObject::ClasseStatique()),
      stocke_(stocke) {}

std::string TProprietePubliee::TracerDonnees(TCustomTraceur* traceur) {
  std::string texte;
  if (!tracable_) return texte;
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  texte += traceur->TracerValeur("Libelle", libelle_);
  texte += traceur->TracerValeur("NomDuType", nomDuType_);
  texte += traceur->TracerValeur("Type", NomGenre(type_));
  // The constructor replaces a null class with the root class, so classe_ can be read here without
  // a test.
  if (type_ == tkClass) texte += traceur->TracerValeur("Classe", classe_->Nom);
  return texte;
}

std::string TProprietePubliee::Tracer(uint8_t option, TCustomTraceur* traceur) {
  return TracerSection(*this, ClassName(), option, traceur);
}

// --------------------------------------------------- TListeProprietesPubliees

TListeProprietesPubliees* TListeProprietesPubliees::Create(TObject* objet, TClasse classeDescripteur) {
  return Creer(objet ? objet->ClassType() : nullptr, objet, classeDescripteur);
}

TListeProprietesPubliees* TListeProprietesPubliees::CreatePourClasse(TClasse classe, TClasse classeDescripteur) {
  return Creer(classe, nullptr, classeDescripteur);
}

// The descriptor class is checked before the list is allocated, so a wrong one raises with nothing
// to free. A null classe, as Create passes for no object, gives an empty list.
TListeProprietesPubliees* TListeProprietesPubliees::Creer(TClasse classe, TObject* objet, TClasse classeDescripteur) {
  if (!classeDescripteur) classeDescripteur = TProprietePubliee::ClasseStatique();
  auto* meta = dynamic_cast<const TMetaClasseProprietePubliee*>(classeDescripteur->Meta);
  if (!meta) ErreurTranstypage();
  TListeProprietesPubliees* liste = CreerAvecTaille<TListeProprietesPubliees>(0, 100);
  // Set before the first addition, so that freeing the list in the error path below also frees the
  // descriptors already added.
  liste->SetLibererElements(true);
  liste->objet_ = objet;
  liste->classe_ = classe;
  liste->classeDescripteur_ = classeDescripteur;
  const TProprietesClasse* proprietes = ProprietesPublieesDe(classe);
  if (!proprietes) return liste;
  try {
    for (const TInfoPropriete& info : proprietes->Infos()) {
      // With one descriptor present and an index of 3, two empty ones are added at 1 and 2, and
      // the property lands at 3.
      if (info.Index != kSansIndex)
        while (liste->GetNombreElements() < info.Index)
          liste->Ajouter(meta->Create(objet, "", "", tkUnknown, TObject::ClasseStatique(), false));
      liste->Ajouter(meta->CreateDepuisInfo(objet, info));
    }
  } catch (...) {
    liste->Liberer();
    throw;
  }
  return liste;
}

}  // namespace tq
