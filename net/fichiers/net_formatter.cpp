/*
 * Picks, creates and queries the formatter classes of base files through class references. The
 * registered classes sit in one process-wide list, and a choice walks it from the start and stops
 * at the first class that accepts the file, so registration must come before any choice. Reading a
 * version chains these steps: choose the class from the first word and the extension, build its
 * formatter over the same stream, ask it for the version, then put the stream back. A class
 * reference of another kind gives null, false or 0 instead of an error.
 */
#include "net/fichiers/net_formatter.h"

#include "base/containers/arrays.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/fichier.h"
#include "net/fichiers/fichier_reseau.h"
#include "net/fichiers/interfaces_fichier.h"

namespace tq {

namespace {

// Null before the first Ajouter and again after Finaliser; Nombre and Classe treat null as an
// empty list.
TArrayOfClass* classes = nullptr;

// The cast filters out classes whose meta-class is of another kind, so callers can pass a null or
// unrelated class reference.
const TMetaClasseNetFormatter* MetaDe(TClasse classe) {
  return classe ? dynamic_cast<const TMetaClasseNetFormatter*>(classe->Meta) : nullptr;
}

TNetFormatter* CreerSur(TClasse classe, TStream* flux) {
  if (!flux || !MetaDe(classe)) return nullptr;
  TCustomFormatter* f = CreerFormatter(classe, flux, false);
  auto* net = dynamic_cast<TNetFormatter*>(f);
  // A formatter of another type is freed here, because the caller receives only null and could not
  // free it.
  if (!net) delete f;
  return net;
}

// Puts a stream back where it was.
class TPositionFluxGardee {
 public:
  explicit TPositionFluxGardee(TStream* flux) : flux_(flux), position_(flux ? flux->Position() : 0) {}
  // Runs on early returns and exceptions too, so the stream must outlive the guard.
  ~TPositionFluxGardee() {
    if (flux_) flux_->SetPosition(position_);
  }
  TPositionFluxGardee(const TPositionFluxGardee&) = delete;
  TPositionFluxGardee& operator=(const TPositionFluxGardee&) = delete;

 private:
  TStream* flux_;
  int64_t position_;
};

}  // namespace

// ------------------------------------------------------------ TNetFormatter

TNetFormatter* TNetFormatter::Create(TClasse classe, INetFichier* fichier) {
  // A closed file leaves the stream null, and CreerSur then answers null.
  TFichierReseau* ouvert = fichier ? fichier->GetFichierOuvert() : nullptr;
  TNetFormatter* f = CreerSur(classe, ouvert ? ouvert->GetFlux() : nullptr);
  if (f) f->fichier_ = fichier;
  return f;
}

TNetFormatter* TNetFormatter::CreateSurFormatter(TClasse classe, IFormatter* formatter) {
  return CreerSur(classe, formatter ? formatter->GetFlux() : nullptr);
}

bool TNetFormatter::AccepteFichier(TClasse classe, uint16_t signature, const std::string& extension,
                                   IFormatter* formatter) {
  const TMetaClasseNetFormatter* meta = MetaDe(classe);
  return meta && meta->AccepteLecture(signature, extension, formatter);
}

bool TNetFormatter::EstFormatEcriture(TClasse classe, INetFichier* fichier) {
  const TMetaClasseNetFormatter* meta = MetaDe(classe);
  return meta && meta->AccepteEcriture(fichier);
}

int32_t TNetFormatter::GetTailleEntete(TClasse classe) {
  const TMetaClasseNetFormatter* meta = MetaDe(classe);
  return meta ? meta->TailleEntete() : 0;
}

void TNetFormatter::EnregistrerClasse(TClasse classe) { TGestionnaireListeClasses::Ajouter(classe); }

TClasse TNetFormatter::ChoisirClasseLecture(IFormatter* formatter, const std::string& extension) {
  uint16_t signature = 0;
  TStream* flux = formatter ? formatter->GetFlux() : nullptr;
  // A whole Word needs two bytes: with a size of 0 or 1 nothing is read and the signature stays 0,
  // as it does after a failed read.
  if (flux && flux->Size() > 1) {
    // The guard's scope ends before the loop, so the classes are asked with the stream back where
    // the caller left it, not at offset 2.
    TPositionFluxGardee garde(flux);
    flux->SetPosition(0);
    if (formatter->LireWord(signature) < 0) signature = 0;
  }
  for (int32_t i = 0, n = TGestionnaireListeClasses::Nombre(); i < n; ++i) {
    TClasse c = TGestionnaireListeClasses::Classe(i);
    if (AccepteFichier(c, signature, extension, formatter)) return c;
  }
  return nullptr;
}

TClasse TNetFormatter::ChoisirClasseLecture(INetFichier* fichier) {
  if (!fichier) return nullptr;
  // With a closed file the formatter is null, so the classes are asked with signature 0 and have
  // only the extension to go by.
  return ChoisirClasseLecture(fichier->GetFichierOuvert(), fichier->GetExtension());
}

TClasse TNetFormatter::ChoisirClasseEcriture(INetFichier* fichier) {
  for (int32_t i = 0, n = TGestionnaireListeClasses::Nombre(); i < n; ++i) {
    TClasse c = TGestionnaireListeClasses::Classe(i);
    if (EstFormatEcriture(c, fichier)) return c;
  }
  return nullptr;
}

int32_t TNetFormatter::LireVersionFlux(IFormatter* formatter, const std::string& extension, TypeVersion& entete,
                                       TClasse& classe) {
  // Cleared first, so that a failed call does not leave an earlier version in the caller's record.
  entete = TypeVersion{};
  classe = ChoisirClasseLecture(formatter, extension);
  if (!classe) return 1;
  // Declared before lecteur, hence destroyed after it: the position is restored once the formatter
  // is gone.
  TPositionFluxGardee garde(formatter->GetFlux());
  std::unique_ptr<TNetFormatter> lecteur(CreateSurFormatter(classe, formatter));
  if (!lecteur) return -4;
  return lecteur->LireVersion(entete);
}

int32_t TNetFormatter::LireVersionFichier(const std::string& nomFichier, TClasse& classe, TypeVersion& entete) {
  entete = TypeVersion{};
  classe = nullptr;
  // Tested apart so that a missing file (-3) differs from one that exists but cannot be opened or
  // read (-2).
  if (!TFile::Existe(nomFichier)) return -3;
  try {
    std::unique_ptr<TFichierReseau> fichier(TFichierReseau::CreateFichier(
        nomFichier, GOF_LectureSeule, TBinaryFormatter::ClasseStatique(), false, false, false));
    return LireVersionFlux(fichier.get(), TPath::Extension(nomFichier), entete, classe);
  } catch (...) {
    // Exceptions stop here and become a code. classe may already be set by then, when the class
    // was found but reading its version raised.
    return -2;
  }
}

void TNetFormatter::LireDonnee(TObject*& donnee, Ref<IResultat>& resultat) {
  // Both outputs are emptied, so a caller that reuses its variables in a loop does not take the
  // previous block's object or error for a new one.
  donnee = nullptr;
  resultat.Vider();
}

// ------------------------------------------------ TGestionnaireListeClasses

void TGestionnaireListeClasses::Ajouter(TClasse classe) {
  if (!classes) {
    classes = TArrayOfClass::CreateAvecTaille(100, 100);
    // Done only when the list is created, so later registrations do not ask for the clean-up
    // again.
    AjouterAFinaliser();
  }
  classes->Ajouter(classe);
}

int32_t TGestionnaireListeClasses::Nombre() { return classes ? classes->GetNombreElements() : 0; }

TClasse TGestionnaireListeClasses::Classe(int32_t index) {
  if (!classes || index < 0 || index >= classes->GetNombreElements()) return nullptr;
  return classes->GetElements(index);
}

void TGestionnaireListeClasses::Finaliser() {
  delete classes;
  // Back to null, so that Nombre answers 0 and Classe null instead of reading the freed list.
  classes = nullptr;
}

}  // namespace tq
