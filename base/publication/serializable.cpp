/*
 * Gives serializable objects one parameter per descriptor in their class's published property
 * list. The first request for a class's meta-information resolves each property to a parameter
 * instantiator and attaches the resulting list; ApresConstruction then has that list create the
 * object's own parameters. Serialising, tracing and indexed access all walk parametres_, so the
 * order of publication is also the order on the stream. Declaration state is shared between
 * classes and is touched only under the meta-information lock.
 */
#include "base/publication/serializable.h"

#include <algorithm>

#include "base/publication/proprietes_publiees.h"
#include "base/core/format.h"
#include "base/valeurs/parametre.h"

namespace tq {

TQ_RESSOURCE(Serializable, RS_MetaInfoManquante, "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.");
TQ_RESSOURCE(Serializable, RS_IndexParametre, "Index de paramètre hors limites (%d)");

namespace {

// Classes whose declaration is being made (under the registry lock): a
// property of the class's own type must not declare it again.
std::vector<TClasse>& EnDeclaration() {
  static std::vector<TClasse> classes;
  return classes;
}

}  // namespace

// --------------------------------------------------- TInstanciateurParametres

void TInstanciateurParametres::CreerParametres(TCustomParametres& parametres) {
  // Names and instantiators are paired by position, and so are the parameters made from them.
  // Pointers already in parametres would be overwritten without being freed, so it should come in
  // empty.
  parametres.assign(noms_.size(), nullptr);
  for (size_t i = 0; i < noms_.size(); ++i) parametres[i] = instanciateurs_[i]->InstancierParametre(noms_[i], false);
}

void TInstanciateurParametres::AjouterParametre(const std::string& nom, IInstanciateurParametre* instanciateur) {
  noms_.push_back(nom);
  instanciateurs_.emplace_back(instanciateur);
}

// ---------------------------------------------------- TMetaClasseSerializable

Ref<IMetaInfoClasse> TMetaClasseSerializable::GetMetaInfo() const {
  // Declaring a class can ask for the meta-information of others, or of itself, and so come back
  // here on the same thread; the lock must allow that.
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> meta = TMetaClasseSerialisable::GetMetaInfo();
  if (!meta || Supporte(meta.get(), IInstanciateurParametres::IID)) return meta;
  std::vector<TClasse>& enCours = EnDeclaration();
  // A nested request for a class still being declared gets the meta-information without its
  // instantiators, which ends the recursion.
  if (std::find(enCours.begin(), enCours.end(), Classe()) != enCours.end()) return meta;
  // Attached only when complete: a failed declaration is made again, and
  // fails again, at the next request.
  auto* declaration = Nouveau<TInstanciateurParametres>();
  enCours.push_back(Classe());
  try {
    DeclarerTypesParametres();
    DeclarerParametres(declaration);
  } catch (...) {
    // The position is searched again because nested declarations may have grown the vector and
    // moved its elements.
    enCours.erase(std::find(enCours.begin(), enCours.end(), Classe()));
    declaration->Liberer();
    throw;
  }
  enCours.erase(std::find(enCours.begin(), enCours.end(), Classe()));
  meta->AjouterInterface(IInstanciateurParametres::IID, declaration);
  return meta;
}

// The calls are made for their effect and the results dropped. This runs before
// DeclarerParametres, which looks up the parameter class of each property's type.
void TMetaClasseSerializable::DeclarerTypesParametres() const {
  for (TClasse c : {TParametreCardinal::ClasseStatique(), TParametreInteger::ClasseStatique(),
                    TParametreInt64::ClasseStatique(), TParametreBooleen::ClasseStatique(),
                    TParametreSingle::ClasseStatique(), TParametreReal::ClasseStatique(),
                    TParametreDuree::ClasseStatique(), TParametreString::ClasseStatique(),
                    TParametreWideString::ClasseStatique(), TParametreDateTime::ClasseStatique(),
                    TParametreObject::ClasseStatique()})
    ObtenirMetaInfo(c);
}

// Value types are found by their upper-case type name, for example "CARDINAL" for a uint32_t. For
// objects the search climbs from the property's class to its ancestors, so a class without a
// parameter class of its own uses the nearest inherited one.
void TMetaClasseSerializable::DeclarerParametres(IInstanciateurParametres* instanciateurs) const {
  TListeProprietesPubliees* liste = TListeProprietesPubliees::CreatePourClasse(Classe());
  try {
    for (int32_t i = 0; i < liste->GetNombreElements(); ++i) {
      TProprietePubliee* p = liste->Propriete(i);
      Ref<IAvecClasseParametre> lien;
      if (p->Type() == tkClass) {
        // The nearest class from the property's own that has a parameter class.
        for (Ref<IMetaInfoClasse> m = ObtenirMetaInfo(p->Classe()); m && !lien; m = m->GetParent())
          lien = Interroger<IAvecClasseParametre>(m);
      } else {
        lien = Interroger<IAvecClasseParametre>(TSingletonMetaInfo::MetaInfoDeNom(p->NomDuType()));
      }
      Ref<IMetaInfoClasse> classeParametre = lien ? lien->GetClasseParametre() : Ref<IMetaInfoClasse>();
      Ref<IInstanciateurParametre> instanciateur = Interroger<IInstanciateurParametre>(classeParametre);
      // One test covers both a type without a parameter class and a parameter class that cannot
      // instantiate; the error names the property's type.
      if (!instanciateur)
        throw Exception(Formater(ChargerRessource(Serializable_RS_MetaInfoManquante), {p->NomDuType()}));
      instanciateurs->AjouterParametre(p->Libelle(), instanciateur.get());
    }
  } catch (...) {
    liste->Liberer();
    throw;
  }
  liste->Liberer();
}

// -------------------------------------------------------------- TSerializable

TSerializable::~TSerializable() {
  for (TCustomParametre* p : parametres_) p->Liberer();
  parametres_.clear();
}

// On failure the object deletes itself before the exception goes on, so a caller must not touch or
// free it afterwards. The parameters exist before the base class's step runs.
void TSerializable::ApresConstruction() {
  try {
    TVerrouMetaInfo verrou;
    Ref<IInstanciateurParametres> declaration = Interroger<IInstanciateurParametres>(GetMetaInfo());
    if (declaration) declaration->CreerParametres(parametres_);
  } catch (...) {
    // Nouveau never hands the object out.
    delete this;
    throw;
  }
  TObjetSerialisable::ApresConstruction();
}

TCustomParametre* TSerializable::Parametre(int32_t n) const {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index. With two
  // parameters, 0 and 1 are valid and 2 raises.
  if (n < 0 || n >= NombreParametres())
    throw ERangeError(Formater(ChargerRessource(Serializable_RS_IndexParametre), {n}));
  return parametres_[static_cast<size_t>(n)];
}

void TSerializable::ErreurTranstypage() { TAccesParametre::ErreurTranstypage(); }

// The base part goes first, then the parameters by position, with no count written here.
// Deserialiser must read in the same order, so adding, removing or moving a published property
// changes the stream's layout.
void TSerializable::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  for (TCustomParametre* p : parametres_) format->EcrireObjet(static_cast<IParametre*>(p), formatter);
}

// Reads into the parameters made at construction: the object's class, not the stream, decides how
// many are read.
void TSerializable::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Deserialiser(formatter, format);
  for (TCustomParametre* p : parametres_) format->LireObjet(static_cast<IParametre*>(p), formatter);
}

std::string TSerializable::TracerElements(uint8_t option, TCustomTraceur* traceur) {
  std::string texte;
  if (!tracable_) return texte;
  for (TCustomParametre* p : parametres_) texte += p->Tracer(option, traceur);
  return texte;
}

std::string TSerializable::Tracer(uint8_t option, TCustomTraceur* traceur) {
  return TracerSection(*this, ClassName(), option, traceur);
}

}  // namespace tq
