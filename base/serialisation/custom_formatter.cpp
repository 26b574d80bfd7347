/*
 * Holds what formatters share: the stream, the header that names an object's class, and the
 * guarded creation of objects. Writing puts the meta-information name first, then lets the format
 * class write the body. Reading looks the name up, checks the class against the permitted lists,
 * creates the object and lets the format class fill it. Objects nested in a body and read with the
 * same formatter share its depth count and lists. Some roots must be given before the first object
 * is read, since without them every class is refused.
 */
#include "base/serialisation/custom_formatter.h"

#include "base/flux/flux_fichier.h"
#include "base/core/format.h"

namespace tq {

TQ_RESSOURCE(Formatter, RS_MetaInfoManquante, "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.");
TQ_RESSOURCE(Formatter, RS_SansInstanciateur, "Flux endommagé : aucun objet ne peut être créé sous le nom \"%s\".");
TQ_RESSOURCE(Formatter, RS_ClasseRefusee, "Flux endommagé : un objet de classe \"%s\" n'est pas admis à cet endroit.");
TQ_RESSOURCE(Formatter, RS_TropProfond, "Flux endommagé : les objets sont imbriqués trop profondément.");
TQ_RESSOURCE(Formatter, RS_SansMetaInfo, "L'objet de classe \"%s\" ne peut pas être écrit : il n'a pas de méta-informations.");

namespace {

const char kNil[] = "NIL";

std::string Texte(const TChaineRessource& r, const std::string& valeur) {
  return Formater(ChargerRessource(r), {valeur});
}

// Frees an object whose reading failed.
void Abandonner(TObject* objet) {
  if (auto* o = dynamic_cast<TObjetInterfacable*>(objet))
    o->Liberer();
  else
    delete objet;
}

// Masks off the sharing bits, so that the constructor compares the access alone with fmOpenRead.
TModeFichier AccesDe(TModeFichier mode) { return (mode & 0xFF00) == fmCreate ? fmOpenReadWrite : mode & 0x0003; }

}  // namespace

TCustomFormatter::TCustomFormatter(TStream* flux, bool libererFlux, IInterface* conteneur)
    : TObjetInterfacable(conteneur, false), libererFlux_(libererFlux || !flux), flux_(flux ? flux : new TMemoryStream) {}

TCustomFormatter::TCustomFormatter(const std::string& nom, TModeFichier mode, IInterface* conteneur)
    : TObjetInterfacable(conteneur, false),
      libererFlux_(true),
      flux_(new TFileStream(nom, mode, AccesDe(mode) != fmOpenRead)) {}

TCustomFormatter::~TCustomFormatter() {
  if (libererFlux_) delete flux_;
}

int32_t TCustomFormatter::EcrireMetaInfo(IMetaInfo* meta) { return EcrireChaine(meta ? meta->GetNom() : kNil); }

int32_t TCustomFormatter::LireMetaInfo(Ref<IMetaInfo>& meta) {
  meta.Vider();
  std::string nom;
  int32_t n = LireChaine(nom);
  // Raised even without LeverExceptions: an empty meta would otherwise look the same as a stored
  // "NIL".
  if (n < 0) throw EReadError(ChargerRessource(Flux_RS_ErreurLecture));
  if (nom == kNil) return n;
  TVerrouMetaInfo verrou;
  meta = TSingletonMetaInfo::MetaInfoDeNom(nom);
  if (!meta) throw EFluxEndommage(Texte(Formatter_RS_MetaInfoManquante, nom));
  return n;
}

int32_t TCustomFormatter::EcrireClasse(TClasse v) {
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> meta = TSingletonMetaInfo::MetaInfoDeClasse(v);
  return EcrireMetaInfo(meta.get());
}

int32_t TCustomFormatter::LireClasse(TClasse& v) {
  // LireMetaInfo takes the lock again inside this one, so the lock has to allow nesting on one
  // thread.
  TVerrouMetaInfo verrou;
  Ref<IMetaInfo> meta;
  int32_t n = LireMetaInfo(meta);
  Ref<IMetaInfoClasse> classe = Interroger<IMetaInfoClasse>(meta.get());
  v = classe ? classe->GetClasse() : nullptr;
  return n;
}

void TCustomFormatter::EcrireObjet(IInterface* objet, TClasseFormat format) {
  if (!objet) {
    EcrireMetaInfo(nullptr);
    return;
  }
  Ref<IAvecMetaInfo> avec = Interroger<IAvecMetaInfo>(objet);
  if (!avec) {
    // Writing nothing would put every reader of the stream out of step.
    auto* o = dynamic_cast<TObject*>(objet);
    throw Exception(Texte(Formatter_RS_SansMetaInfo, o ? o->ClassName() : std::string("?")));
  }
  {
    // Held for the header only; the format class writes the body after its release.
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> meta = avec->GetMetaInfo();
    EcrireMetaInfo(meta.get());
  }
  format->EcrireObjet(objet, this);
}

void TCustomFormatter::EcrireObjetNatif(TObject* objet, TClasseFormat format) {
  if (!objet) {
    EcrireMetaInfo(nullptr);
    return;
  }
  auto* i = dynamic_cast<IInterface*>(objet);
  if (!i) throw Exception(Texte(Formatter_RS_SansMetaInfo, objet->ClassName()));
  EcrireObjet(i, format);
}

TObject* TCustomFormatter::LireObjetNatif(TClasseFormat format) {
  TObject* objet = nullptr;
  {
    // Covers everything from the lookup to the creation, while meta and fabrique are in use; the
    // body is read without it.
    TVerrouMetaInfo verrou;
    Ref<IMetaInfo> meta;
    LireMetaInfo(meta);
    if (!meta) return nullptr;
    Ref<IInstanciateur> fabrique = Interroger<IInstanciateur>(meta.get());
    if (!fabrique) throw EFluxEndommage(Texte(Formatter_RS_SansInstanciateur, meta->GetNom()));
    TClasse classe = fabrique->GetClasse();
    // Checked before Instancier, so a name in the stream cannot cause an object of a refused class
    // to be created.
    if (!ClassePermise(classe))
      throw EFluxEndommage(Texte(Formatter_RS_ClasseRefusee, classe ? classe->Nom : meta->GetNom()));
    // Bounds the recursion through LireDansObjet when a body holds further objects: a damaged
    // stream raises here instead of exhausting the stack.
    if (profondeur_ >= kProfondeurMaxObjets) throw EFluxEndommage(ChargerRessource(Formatter_RS_TropProfond));
    objet = fabrique->Instancier();
    if (!objet) throw EFluxEndommage(Texte(Formatter_RS_SansInstanciateur, meta->GetNom()));
  }
  ++profondeur_;
  try {
    format->LireDansObjet(objet, this);
  } catch (...) {
    // The count is restored on this path too, or each failed read would lower the depth left for
    // later ones. The half-filled object has no owner yet, so it is freed before the exception
    // goes on.
    --profondeur_;
    Abandonner(objet);
    throw;
  }
  --profondeur_;
  return objet;
}

Ref<IInterface> TCustomFormatter::LireObjet(TClasseFormat format) {
  return Ref<IInterface>(dynamic_cast<IInterface*>(LireObjetNatif(format)));
}

// Replaces the outermost list only; narrowings already pushed stay in force.
void TCustomFormatter::SetClassesPermises(std::vector<TClasse> racines) { permises_.front() = std::move(racines); }

void TCustomFormatter::RestreindreClasses(std::vector<TClasse> racines) { permises_.push_back(std::move(racines)); }

void TCustomFormatter::RetablirClasses() {
  // Entry 0 is kept, since SetClassesPermises relies on front() being there.
  if (permises_.size() > 1) permises_.pop_back();
}

bool TCustomFormatter::ClassePermise(TClasse c) const {
  // Denied by default: some list must have been given, and each admits c.
  bool dit = false;
  // Roots within one list are alternatives, while the lists add up: c must descend from some root
  // of each non-empty list. With one list of two roots and a narrowing of one root, c needs either
  // of the first two and also the third.
  for (const std::vector<TClasse>& racines : permises_) {
    if (racines.empty()) continue;
    dit = true;
    bool admise = false;
    for (TClasse r : racines) admise = admise || ClasseHeriteDe(c, r);
    if (!admise) return false;
  }
  return dit;
}

TCustomFormatter* CreerFormatter(TClasse classe, TStream* flux, bool libererFlux, IInterface* conteneur) {
  // A null class, or one whose Meta is not a formatter's, gives null; flux then stays with the
  // caller even when libererFlux is set.
  auto* meta = classe ? dynamic_cast<const TMetaClasseFormatter*>(classe->Meta) : nullptr;
  return meta ? meta->Create(flux, libererFlux, conteneur) : nullptr;
}

TCustomFormatter* CreerFormatterFichier(TClasse classe, const std::string& nom, TModeFichier mode,
                                        IInterface* conteneur) {
  auto* meta = classe ? dynamic_cast<const TMetaClasseFormatter*>(classe->Meta) : nullptr;
  return meta ? meta->CreateFichier(nom, mode, conteneur) : nullptr;
}

}  // namespace tq
