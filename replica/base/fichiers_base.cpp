// The operations of a base on its files as a whole: the companions that
// share its name, copying and archiving them with the base, saving under
// another name or saving a copy, deleting and cleaning up, and the
// user-parameter file. Every file that holds user data is written to a
// temporary file beside it and renamed (the open file's replace or the
// atomic writer): an existing target stays whole until its new content is.
#include "replica/base/fichiers_base.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "base/core/format.h"
#include "base/core/progression.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/disque_infos.h"
#include "base/fichiers/dossier.h"
#include "base/fichiers/fichier.h"
#include "base/fichiers/masque.h"
#include "base/flux/flux.h"
#include "base/journal/journal_evenements.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/serialisation/binary_formatter.h"
#include "base/text/collation.h"
#include "base/text/nom_systeme.h"
#include "net/objets/compresseur_zip.h"
#include "net/ordres/exceptions_reseau.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"

namespace tq {

namespace {

// Null until a hook is installed. ArchiverBase tests it before calling and counts a null hook as
// success for the attached files.
TArchivageFichiersJoints archivageJoints = nullptr;

// The name without its folder and without its extension.
std::string RacineDe(const std::string& nom) {
  // The extension goes first, then the folder: "data/client.fic" becomes "data/client", then
  // "client". A name without '/' is answered as it is after the first step.
  const std::string sansExtension = ChangerExtension(nom, "");
  const size_t sep = sansExtension.find_last_of('/');
  return sep == std::string::npos ? sansExtension : sansExtension.substr(sep + 1);
}

std::string DossierDe(const std::string& nom) {
  // The path is completed first, so that a relative name also gives its real folder. The fallback
  // "./" keeps an empty folder away from the listing and the path combination.
  const std::string d = TPath::Dossier(TFile::CheminComplet(nom));
  return d.empty() ? std::string("./") : d;
}

bool EstUneDesExtensions(const std::string& extension, const std::vector<std::string>& extensions) {
  // An empty list matches nothing. ListerFichiersCompagnons relies on this: with exclure set, an
  // empty list keeps every extension.
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const std::string& e) { return TextesEgaux(extension, e); });
}

// A failure of a copy step as an error of its own message.
TErreur* ErreurDe(const std::exception& e) {
  // Tested first because this type carries a result, which is nested under the new error instead
  // of being reduced to its message.
  if (auto* r = dynamic_cast<const EResultat*>(&e)) {
    Ref<IResultat> porte = const_cast<EResultat*>(r)->GetResultat();
    TErreur* erreur = TErreur::Create(r->Message());
    if (porte) erreur->AjouterResultat(porte.get());
    return erreur;
  }
  if (auto* x = dynamic_cast<const Exception*>(&e)) return TErreur::Create(x->Message());
  return TErreur::Create(e.what());
}

std::string MessageDe(const std::exception& e) {
  if (auto* x = dynamic_cast<const Exception*>(&e)) return x->Message();
  return e.what();
}

// A plain file (never a link, a folder or a device).
bool EstFichierOrdinaire(const std::string& chemin) {
  struct stat st;
  // lstat examines the link itself and does not follow it, so a symbolic link to a plain file is
  // refused. A path that cannot be examined is refused too.
  return ::lstat(NomSysteme(chemin).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void JournaliserSuppression(const std::string& chemin) {
  TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteInfo),
                                                "Fichier supprimé", chemin, 1);
}

// The content that the file object writes, as the bytes of its file.
std::string ContenuEcrit(TNetFichier& fichier, TResultat*& chaine, const std::string& titre) {
  // The file object writes into memory, and the first four bytes of that stream are dropped
  // because they are not part of the file: 10 bytes written give 6 bytes of content. Fewer than
  // four give an empty content. Whatever Ecrire reports is added to chaine, and the content is
  // still returned.
  TMemoryStream valeur;
  TBinaryFormatter f(&valeur);
  Ref<IResultat> r = fichier.Ecrire(&f, nullptr, false);
  if (r) ChainerResultat(r.get(), chaine, titre);
  if (valeur.Size() < 4) return {};
  return std::string(valeur.Contenu().substr(4));
}

}  // namespace

TArchivageFichiersJoints InstallerArchivageFichiersJoints(TArchivageFichiersJoints crochet) {
  // Handing the returned pointer back to this function restores the previous hook.
  TArchivageFichiersJoints ancien = archivageJoints;
  archivageJoints = crochet;
  return ancien;
}

const std::vector<std::string>& TNetBase::GetSuffixesFichiersBase() {
  static const std::vector<std::string> suffixes{".sem", ".bak", ".tmp", ".zip", ".sav"};
  return suffixes;
}

// The pointers are borrowed from fichiers_, which keeps ownership. They must not be used after the
// base has dropped its files.
std::vector<TNetFichier*> TNetBase::FichiersBase() const {
  std::vector<TNetFichier*> f;
  f.reserve(fichiers_.size());
  for (auto& p : fichiers_) f.push_back(p.get());
  return f;
}

// ---- companions -----------------------------------------------------------------

std::vector<std::string> TNetBase::ListerFichiersCompagnons(const std::string& nomFichierBase,
                                                           const std::vector<std::string>& extensions, bool exclure,
                                                           const std::vector<TNetFichier*>& fichiers) {
  std::vector<std::string> compagnons;
  // With nothing listed and nothing excluded no file could qualify, so the folder is not even
  // read.
  if (!exclure && extensions.empty()) return compagnons;
  const std::string dossier = DossierDe(nomFichierBase);
  const std::string masque = RacineDe(nomFichierBase) + ".*";
  for (const std::string& nom : TDirectory::ListerFichiers(dossier)) {
    if (!CorrespondMasque(nom, masque)) continue;
    const bool dansListe = EstUneDesExtensions(ExtensionDe(nom), extensions);
    // exclure reverses the meaning of the list. With {".bak"} and exclure true, "client.bak" is
    // skipped and "client.txt" is kept; with exclure false it is the other way round.
    if (dansListe == exclure) continue;
    const std::string complet = TPath::Combiner(dossier, nom);
    // The base's own files are never its companions.
    if (std::any_of(fichiers.begin(), fichiers.end(),
                    [&](TNetFichier* f) { return f && TextesEgaux(TFile::CheminComplet(f->NomFichier()), complet); }))
      continue;
    // Full paths are kept because callers compare them with other full names, as EnregistrerSous
    // does with the parameter file.
    compagnons.push_back(complet);
  }
  return compagnons;
}

// Answers null on success and otherwise the first error, which ends the work. Copies finished
// before the error stay where they are.
TErreur* TNetBase::CopierFichiersBase(const std::string& nouveauNom, const std::vector<TNetFichier*>& fichiers,
                                      const std::vector<std::string>& compagnons, bool depuisDisque) {
  try {
    const bool plusieurs = fichiers.size() > 1;
    // All targets are prepared before the first copy, so a target that cannot be prepared stops
    // the operation before any file is copied.
    for (TNetFichier* f : fichiers)
      if (TErreur* e = f->PreparerCible(nouveauNom, plusieurs)) return e;
    for (TNetFichier* f : fichiers)
      if (TErreur* e = f->Copier(nouveauNom, depuisDisque, plusieurs)) return e;
    for (const std::string& source : compagnons) {
      // A companion that vanished since the listing is passed over without an error, whereas
      // ZipperFichiers reports the same case as incomplete.
      if (!TFile::Existe(source)) continue;
      // The companion takes the new name and keeps its own extension: "client.txt" copied along
      // with "/d/copie.fic" becomes "/d/copie.txt".
      const std::string cible = ChangerExtension(nouveauNom, ExtensionDe(source));
      // The exception is caught just below and comes back to the caller as a TErreur, like the
      // failures of the files themselves.
      if (!CopierFichierDisque(source, cible, true))
        throw Exception(Formater("Erreur de copie du fichier %s en %s", {source, cible}));
    }
  } catch (const std::exception& e) {
    return ErreurDe(e);
  }
  return nullptr;
}

TErreur* TNetBase::CopierBaseAvecCompagnons(const std::string& nouveauNom, const std::vector<std::string>& extensions,
                                            bool exclure) {
  const std::vector<TNetFichier*> fichiers = FichiersBase();
  // The list is made before anything is copied, so targets created in the same folder cannot enter
  // it.
  const std::vector<std::string> compagnons = ListerFichiersCompagnons(nomFichier_, extensions, exclure, fichiers);
  // A file open for exclusive use is copied from what is open.
  return CopierFichiersBase(nouveauNom, fichiers, compagnons, modeOuverture_ != GOF_LectureEcritureExclusive);
}

// ---- archives -------------------------------------------------------------------

bool TNetBase::ZipperFichiers(const std::string&, TCompresseurZip& archive, const std::vector<TNetFichier*>& fichiers,
                              const std::vector<std::string>& compagnons) {
  try {
    bool complet = true;
    // A file that is not added does not stop the loop: the rest is still archived, and false tells
    // the caller that something is absent.
    for (TNetFichier* f : fichiers)
      if (!f->AjouterAArchive(archive)) complet = false;
    for (const std::string& c : compagnons) {
      if (!TFile::Existe(c)) {
        complet = false;
        continue;
      }
      archive.AjouterFichier(c);
    }
    return complet;
  } catch (const EExceptionNet&) {
    // Passed on as it is, since it already has the type callers expect; wrapping it again would
    // bury its result one level deeper.
    throw;
  } catch (const std::exception& e) {
    // Other exceptions are turned into EExceptionNet, so that callers handle one type for a failed
    // archive. A false answer means only an incomplete one.
    throw EExceptionNet(Ref<IResultat>(ErreurDe(e)));
  }
}

bool TNetBase::ZipperBase(TCompresseurZip& archive, const std::vector<std::string>& extensions, bool exclure) {
  const std::vector<TNetFichier*> fichiers = FichiersBase();
  // The base's files are given to the listing as well, which leaves them out of the companions;
  // otherwise a file accepted by the filter would be archived twice.
  return ZipperFichiers(nomFichier_, archive, fichiers,
                        ListerFichiersCompagnons(nomFichier_, extensions, exclure, fichiers));
}

bool TNetBase::ZipperBaseAvecCompagnons(const std::string& nomFichierBase, TCompresseurZip& archive,
                                        const std::vector<std::string>& extensions, bool exclure) {
  // No base object is at hand here, so no file is recognised as the base's own. If the filter
  // accepts its extension, the base file itself goes in as a companion.
  return ZipperFichiers(nomFichierBase, archive, {}, ListerFichiersCompagnons(nomFichierBase, extensions, exclure, {}));
}

bool TNetBase::ArchiverBase(TCompresseurZip& archive, const std::vector<std::string>& suffixes, bool exclure) {
  const std::vector<TNetFichier*> fichiers = FichiersBase();
  std::vector<std::string> compagnons = ListerFichiersCompagnons(nomFichier_, suffixes, exclure, fichiers);
  bool joints = true;
  if (archivageJoints) {
    try {
      // The hook must run between the listing and ZipperFichiers: it removes the attached files
      // from compagnons, which would otherwise be added a second time.
      joints = archivageJoints(*this, archive, compagnons);
    } catch (const EExceptionNet&) {
      throw;
    } catch (const std::exception& e) {
      throw EExceptionNet(Ref<IResultat>(ErreurDe(e)));
    }
  }
  // ZipperFichiers stands on the left of && so that it runs even when the attached files were
  // incomplete. With the operands swapped, a false joints would leave the base out of the archive.
  return ZipperFichiers(nomFichier_, archive, fichiers, compagnons) && joints;
}

bool TNetBase::ArchiverFichiersBase(const std::string& nomFichierBase, TCompresseurZip& archive, bool exclure,
                                    const std::vector<std::string>& suffixes) {
  // The last two arguments change places between the two signatures.
  return ZipperBaseAvecCompagnons(nomFichierBase, archive, suffixes, exclure);
}

// ---- save as, copy ----------------------------------------------------------------

TErreur* TNetBase::EnregistrerSous(const std::vector<TypeModeOuvertureFichier>& modes, IProgression* progression,
                                   const std::vector<std::string>& extensions, bool exclure,
                                   const std::string& dossierInitial) {
  // A duplicate tries the new name first, and this base keeps its own files open meanwhile. Only
  // once the duplicate has opened its targets does this base close its files, take the new name
  // and receive the open files. It then saves into them, and the companions follow last.
  std::unique_ptr<TNetBase> copie(Dupliquer());
  copie->EntrerDansEtat(9);
  // The old names are read now because SetNomFichier changes what they are derived from, and the
  // companions and parameters are still needed under the old name.
  const std::string ancien = nomFichier_;
  const std::string parametresAncien = GetNomFichierParametresUtilisateur();
  // Listed before any target is created: a target with the same root and another extension would
  // otherwise be taken for a companion of the old base.
  std::vector<std::string> compagnons = ListerFichiersCompagnons(ancien, extensions, exclure, FichiersBase());
  // Remembered here because the list may be released further down, while the decision to copy the
  // companions depends on the state at the start.
  const bool listeAuDebut = fichiersASupprimer_ != nullptr;
  const std::vector<TypeModeOuvertureFichier> modesCopie = modes.empty() ? GetModesOuverture() : modes;
  // Files made here for the copy, deleted when its opening fails.
  std::vector<std::string> semes;
  // A missing target starts as the base's saved content, written whole, so
  // that its name never holds a file that cannot be opened.
  auto ouvrirCopie = [&] {
    for (size_t i = 0; i < copie->fichiers_.size() && i < fichiers_.size(); ++i) {
      TNetFichier* cible = copie->fichiers_[i].get();
      // Only a missing target is seeded, and only from a file this base has open. A target that
      // already exists is left for the opening to deal with.
      if (cible->Existe() || !fichiers_[i]->GetFichierOuvert()) continue;
      Ref<IResultat> e(fichiers_[i]->Copier(cible->NomFichier(), false, false));
      // Only a successful copy is recorded for deletion. A failed one is not reported here; the
      // check after the opening throws if the file could not be opened.
      if (!e) semes.push_back(cible->NomFichier());
    }
    copie->OuvrirFichiers(modesCopie, 0);
    for (auto& f : copie->fichiers_)
      if (!f->GetFichierOuvert())
        throw EExceptionNet(Ref<IResultat>(TErreur::Create(Formater("Impossible d'ouvrir le fichier %s", {f->NomFichier()}))));
  };
  std::string nouveau;
  bool changer = false, seuleExtension = false;
  // Asks again until a name can be opened. The loop also ends when the base's own name is chosen,
  // with changer still false, and by an exception when the user gives up.
  for (;;) {
    std::string nom;
    bool ecraser = false;
    // Giving up leaves by an exception, at a point where this base still has its own name and its
    // own files.
    if (!copie->ChoisirNomFichier(dossierInitial, nom, ecraser) || nom.empty())
      throw EExceptionAbandonUtilisateur(Ref<IResultat>(TErreur::Create("Enregistrement abandonné")));
    const std::string complet = TFile::CheminComplet(nom);
    // The base's own name, also once given the base's extension: only a save.
    if (TextesEgaux(complet, ancien) || TextesEgaux(ChangerExtension(complet, controle_->GetExtension()), ancien))
      break;
    try {
      copie->SetNomFichier(complet);
      ouvrirCopie();
      // The first opening shows that the target can be used before anything is deleted. The files
      // are then closed, deleted and seeded again. semes is emptied in between, because the files
      // it named are gone and the second opening records its own.
      if (ecraser) {
        copie->FermerFichiers();
        copie->SupprimerBase();
        semes.clear();
        ouvrirCopie();
      }
    } catch (const std::exception&) {
      // The files are closed before the seeded ones are deleted. The list is cleared so that the
      // next name does not start with files from this attempt.
      copie->FermerFichiers();
      for (const std::string& s : semes) TFile::Supprimer(s);
      semes.clear();
      continue;
    }
    changer = true;
    nouveau = copie->GetNomFichier();
    // True when folder and root stay the same, as from "/d/client.a" to "/d/client.b".
    seuleExtension = TextesEgaux(ChangerExtension(nouveau, ""), ChangerExtension(ancien, ""));
    break;
  }

  TErreur* resultat = nullptr;
  struct TFin {
    TNetBase* base;
    // Placed in a destructor so that state 14 is also left when something throws before the end of
    // the method.
    ~TFin() { base->SortirDeEtat(14); }
  } fin{this};
  if (changer) {
    EntrerDansEtat(14);
    // With only the extension changed, the old file would remain beside the new one under the same
    // root, so it joins the files to delete.
    if (fichiersASupprimer_ && seuleExtension) fichiersASupprimer_->push_back(ancien);
    // The order matters: the old files are closed under the old name, then the name changes, and
    // only then are the files opened by the duplicate handed over, pair by pair.
    FermerFichiers();
    SetNomFichier(nouveau);
    for (size_t i = 0; i < fichiers_.size() && i < copie->fichiers_.size(); ++i)
      fichiers_[i]->SetFichierOuvert(copie->fichiers_[i]->PrendreFichierOuvert());
    if (fichiersASupprimer_) {
      for (const std::string& n : *fichiersASupprimer_)
        compagnons.erase(std::remove_if(compagnons.begin(), compagnons.end(),
                                        [&](const std::string& c) { return TextesEgaux(c, n); }),
                         compagnons.end());
      if (!seuleExtension) fichiersASupprimer_.reset();
    }
  }
  if (progression) progression->Afficher();
  try {
    TResultat* r = Enregistrer(progression);
    // Holds the result to the end of the block. An error is nested in the new one; a result that
    // is not an error is released here and not reported.
    Ref<IResultat> garde(r);
    if (r && r->EstErreur()) {
      resultat = TErreur::Create(Formater("Erreur d'enregistrement de la base %s", {nomFichier_}));
      resultat->AjouterResultat(r);
    }
  } catch (const std::exception& e) {
    resultat = ErreurDe(e);
  }
  // The companions follow only a real change of name, after a save without error, and when no
  // deletion list existed at the start.
  if (changer && !listeAuDebut && !resultat) {
    // The parameter file is added by hand because the extension filter may have left it out. The
    // search avoids copying it twice when the filter kept it.
    if (copie->GererParametresUtilisateur(1) && TFile::Existe(parametresAncien) &&
        std::none_of(compagnons.begin(), compagnons.end(),
                     [&](const std::string& c) { return TextesEgaux(c, parametresAncien); }))
      compagnons.push_back(parametresAncien);
    // No base files are passed, since the save has just written them; only the companions remain
    // to be copied, from disk.
    resultat = CopierFichiersBase(nouveau, {}, compagnons, true);
    CopierDocumentsJoints(ancien, progression);
  }
  if (progression) progression->Masquer();
  if (changer) copie->MemoriserBaseRecente();
  return resultat;
}

TErreur* TNetBase::EnregistrerUneCopieSous(const std::string& nouveauNom, const std::vector<std::string>& extensions,
                                           bool exclure, bool supprimerHomonymes) {
  const std::string cible = TFile::CheminComplet(nouveauNom);
  const std::string extension = controle_->GetExtension();
  // Nor a name that would become the base's own file once given its extension.
  if (TextesEgaux(cible, nomFichier_) || TextesEgaux(ChangerExtension(cible, extension), nomFichier_))
    return TErreur::Create("Appel EnregistrerUneCopieSous avec même fichier que la base source");
  std::string message;
  // Checked before the duplicate is made and before homonyms are deleted, so an unreachable target
  // changes nothing.
  if (!TDisqueInfos::EstAccessible(cible, &message, false))
    return TErreur::Create(message.empty() ? Formater("Impossible de créer le fichier %s", {cible}) : message);
  std::unique_ptr<TNetBase> copie(Dupliquer());
  copie->SetNomFichier(cible);
  // Comes after SetNomFichier so that the deletion acts on the files of the target name.
  if (supprimerHomonymes && !copie->SupprimerBase())
    return TErreur::Create("Impossible de supprimer les fichiers de meme nom avant écriture");
  // The copy writes the base's records: its tables use the base's storage.
  for (TNetXi* t : copie->tables_)
    if (TNetXi* source = ChercherTable(t->Nom())) t->EmprunterXi(source->GetXi());
  // Only targets that exist are opened here. The missing ones stay closed, which sends them
  // through the atomic writer in the loop below.
  for (auto& f : copie->fichiers_)
    if (f->Existe())
      if (TErreur* e = f->Ouvrir(GOF_LectureEcriture, false)) return e;
  // Done once, ahead of the loop: the formatter with a header writes the base's identifier into
  // its file and compares it when reading, so the files of one copy must share it.
  copie->RenouvelerIdentifiantEcriture();
  TResultat* chaine = nullptr;
  try {
    for (auto& f : copie->fichiers_) {
      const std::string titre = Formater("TNetFichier.Ecrire : Erreur sur écriture %s", {f->NomFichier()});
      if (f->GetFichierOuvert()) {
        // An open target is written through its own file. The closed ones are first built in
        // memory.
        Ref<IResultat> r = f->Ecrire(nullptr, nullptr, false);
        if (r) ChainerResultat(r.get(), chaine, titre);
        continue;
      }
      // A new target appears only once whole.
      const std::string contenu = ContenuEcrit(*f, chaine, titre);
      std::string erreur;
      // A failure is added to the chain and the loop goes on, so that one call reports the trouble
      // of all the files.
      if (!EcrireFichierAtomique(f->NomFichier(), contenu, &erreur))
        ChainerResultat(TErreur::Create(Formater("Impossible de créer le fichier %s", {f->NomFichier()})), chaine,
                        titre);
    }
  } catch (const std::exception& e) {
    ChainerResultat(ErreurDe(e), chaine, "Erreur écriture base");
  }
  // Releases the duplicate and its files before the companions are copied beside them.
  copie.reset();
  if (chaine) {
    Ref<IResultat> garde(chaine);
    // A chain holding no error does not fail the copy; it is released with garde.
    if (chaine->EstErreur()) {
      TErreur* e = TErreur::Create(Formater("Impossible d'écrire la copie %s", {cible}));
      e->AjouterResultat(chaine);
      return e;
    }
  }
  // Companions are copied only when this base has its control file open.
  if (controle_->GetFichierOuvert() && !TextesEgaux(ChangerExtension(cible, extension), nomFichier_))
    return CopierFichiersBase(cible, {}, ListerFichiersCompagnons(nomFichier_, extensions, exclure, FichiersBase()),
                              true);
  return nullptr;
}

// ---- cleanup ------------------------------------------------------------------

void TNetBase::NettoyerFichiersBase(const std::string& nomFichierBase) {
  if (nomFichierBase.empty()) return;
  const std::string dossier = DossierDe(nomFichierBase);
  const std::string racine = RacineDe(nomFichierBase);
  // With an empty root the masks would shrink to ".?" or ".bak" and match files that have nothing
  // to do with the base.
  if (racine.empty()) return;
  // One- and two-character extensions are covered, plus two named ones: "client.1" and "client.ab"
  // match, "client.txt" does not.
  const std::string masques[] = {racine + ".?", racine + ".??", racine + ".bak", racine + ".SPR"};
  for (const std::string& nom : TDirectory::ListerFichiers(dossier)) {
    if (std::none_of(std::begin(masques), std::end(masques),
                     [&](const std::string& m) { return CorrespondMasque(nom, m); }))
      continue;
    const std::string chemin = TPath::Combiner(dossier, nom);
    if (!EstFichierOrdinaire(chemin)) continue;
    // Only a deletion that succeeded is logged; a file that resists is left and the loop
    // continues.
    if (TFile::Supprimer(chemin)) JournaliserSuppression(chemin);
  }
}

// ---- user parameters ---------------------------------------------------------------

void TNetBase::ChargerParametresUtilisateur(IProgression* progression) {
  if (progression) progression->SetTexte("Chargement des paramètres utilisateur");
  const std::string nom = GetNomFichierParametresUtilisateur();
  if (!TFile::Existe(nom)) {
    // The reference is there to release the result: a missing file is an ordinary case and nothing
    // is reported.
    Ref<IResultat> r(InitialiserParametresUtilisateur());
    return;
  }
  try {
    std::unique_ptr<TFichierReseau> fichier(
        TFichierReseau::CreateFichier(nom, GOF_LectureSeule, TBinaryFormatter::ClasseStatique(), false, false, true));
    Ref<IResultat> r(LireParametresUtilisateur(fichier.get(), progression));
  } catch (const std::exception&) {
    // The user keeps the parameters initialised by the caller.
  }
}

TResultat* TNetBase::EnregistrerParametresUtilisateur(IProgression* progression) {
  if (progression) progression->SetTexte("Enregistrement des paramètres utilisateurs");
  const std::string nom = GetNomFichierParametresUtilisateur();
  std::string message;
  // A base without a name, or a place that cannot be reached, counts as nothing to save and not as
  // an error.
  if (nomFichier_.empty() || !TDisqueInfos::EstAccessible(nom, &message, false)) return nullptr;
  TMemoryStream contenu;
  TResultat* r = nullptr;
  try {
    // Everything is written to memory first. An exception or an error result then returns before
    // the file is touched, and the previous parameters remain.
    TBinaryFormatter f(&contenu);
    r = EcrireParametresUtilisateur(&f);
  } catch (const std::exception& e) {
    return ErreurDe(e);
  }
  if (r && r->EstErreur()) return r;
  if (!EcrireFichierAtomique(nom, contenu.Contenu())) {
    // Takes charge of the earlier result, which would otherwise be lost when the new error is
    // returned in its place.
    Ref<IResultat> garde(r);
    return TErreur::Create(Formater("Impossible de créer le fichier %s", {nom}));
  }
  return r;
}

TResultat* TNetBase::EcrireInfosUtilisateurDansStream(TStream& flux) {
  const std::string titre = "TNetBase.EcrireInfosUtilisateurDansStream";
  TResultat* chaine = nullptr;
  // The parameters are gathered in memory and sent as one block, so an exception while producing
  // them leaves flux untouched. An error that is merely returned is chained, and the block is
  // still written.
  TMemoryStream memoire;
  try {
    TBinaryFormatter f(&memoire);
    TResultat* r = EcrireParametresUtilisateur(&f);
    Ref<IResultat> garde(r);
    if (r) ChainerResultat(r, chaine, titre);
    TBinaryFormatterWithSize valeur(&flux);
    if (valeur.EcrireFlux(memoire) < 0) throw Exception(titre);
  } catch (const std::exception& e) {
    ChainerResultat(ErreurDe(e), chaine, titre);
  }
  return chaine;
}

TResultat* TNetBase::LireInfosUtilisateurDansStream(TStream& flux, IProgression* progression) {
  const std::string titre = "TNetBase.LireInfosUtilisateurDansStream";
  TResultat* chaine = nullptr;
  TMemoryStream memoire;
  bool lu = false;
  try {
    TBinaryFormatterWithSize valeur(&flux);
    valeur.SetLeverExceptions(true);
    // The block is taken out of flux before it is interpreted, so a parameter error cannot move
    // the position of the outer stream.
    valeur.LireFlux(memoire);
    if (memoire.Size() > 0) {
      memoire.SetPosition(0);
      TBinaryFormatter f(&memoire);
      TResultat* r = nullptr;
      // An inner catch keeps the exception's text in a message that says what was being read; the
      // outer one handles failures of the block itself.
      try {
        r = LireParametresUtilisateur(&f, progression);
      } catch (const std::exception& e) {
        r = TErreur::Create(Formater("Exception (%s) en lisant les paramètres utilisateurs.", {MessageDe(e)}));
      }
      Ref<IResultat> garde(r);
      // No result, or one that is not an error, counts as read. An empty block never gets here and
      // leaves lu false.
      lu = !r || !r->EstErreur();
      if (r) ChainerResultat(r, chaine, titre);
    }
  } catch (const std::exception& e) {
    ChainerResultat(ErreurDe(e), chaine, titre);
  }
  // Reached after a failed read as well as an empty block, so the parameters are initialised again
  // and do not stay half read.
  if (!lu) {
    TResultat* r = InitialiserParametresUtilisateur();
    Ref<IResultat> garde(r);
    if (r) ChainerResultat(r, chaine, titre);
  }
  return chaine;
}

}  // namespace tq
