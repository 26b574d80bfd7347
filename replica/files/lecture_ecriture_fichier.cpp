// The reading, writing, copying and flushing of a file object. The whole
// file is read into memory and parsed there by the formatter class that
// accepts it; a write composes the whole content in memory first and then
// replaces the file atomically.
#include <memory>
#include <optional>

#include "base/core/format.h"
#include "base/core/progression.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/dossier.h"
#include "base/fichiers/fichier.h"
#include "base/flux/flux_fichier.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/serialisation/binary_formatter.h"
#include "net/commun/octets.h"
#include "net/objets/compresseur_zip.h"
#include "net/ordres/comportements.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/ordres/ordre_reseau.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "platform/fichiers/projection_lecture.h"
#include "replica/files/format_base.h"
#include "replica/files/net_fichier.h"

namespace tq {

namespace {

// Tries a plain cast first and asks for the interface only when that fails. In the second case
// garde holds the reference behind the returned pointer, so it must live as long as the pointer is
// used. The result is null when f offers neither, and the callers test for it.
IBinaryFormatter* Binaire(IFormatter* f, Ref<IBinaryFormatter>& garde) {
  if (auto* b = dynamic_cast<IBinaryFormatter*>(f)) return b;
  garde = Interroger<IBinaryFormatter>(f);
  return garde.get();
}

// Makes room in memoire for the stream value that starts at the position of
// the stream read from (its Int32 size, when the bytes are there), so that
// the value is copied into one buffer instead of one grown from 64 KiB.
void PrevoirTailleValeur(TStream* flux, TMemoryStream& memoire) {
  // The position is put back so that LireFlux reads the size again itself. The size is only a hint
  // and is used when the bytes can be there: with 104 bytes left, a size of 100 reserves memory
  // and 101 does not, so a damaged size never causes a huge allocation.
  if (!flux) return;
  const int64_t position = flux->Position();
  int32_t taille = 0;
  const bool lue = flux->Read(&taille, 4) == 4;
  flux->SetPosition(position);
  if (lue && taille > 0 && taille <= flux->Size() - position - 4) memoire.Reserver(taille);
}

// The stream value that starts at the position of the stream read from
// (its Int32 size, then the bytes) becomes vue, a view of its bytes, when that
// stream holds it whole in memory; the stream is then past the value. False
// (the position unchanged) otherwise: the formatter reads it, with its checks.
bool ValeurEnPlace(TStream* flux, std::optional<TFluxVue>& vue) {
  // Streams that don't expose their bytes give null here and take the copying path in Lire.
  const char* octets = flux ? flux->OctetsEnMemoire() : nullptr;
  if (!octets) return false;
  const int64_t position = flux->Position();
  const int64_t reste = flux->Size() - position;
  if (position < 0 || reste < 4) return false;
  const auto taille = static_cast<int32_t>(LireCardinalLE(reinterpret_cast<const uint8_t*>(octets) + position));
  // A size of zero also goes to the formatter. Example: at position 10 of a 60-byte stream, reste
  // is 50, so 46 is the largest size accepted; the view then starts at 14 and the stream ends up
  // at 60.
  if (taille <= 0 || taille > reste - 4) return false;
  flux->SetPosition(position + 4 + taille);
  // The view borrows the bytes of the source stream, which must stay alive and unchanged while vue
  // is in use.
  vue.emplace(octets + position + 4, taille);
  return true;
}

// While alive, a memory file stands in for the file object's open file.
class TFichierMemoireTemporaire {
 public:
  // memoire stays the caller's.
  TFichierMemoireTemporaire(TFichierReseau*& ouvert, TStream* memoire, TClasse classe)
      : ouvert_(ouvert), misDeCote_(ouvert) {
    // From here the formatters and event handlers that ask the file object for its open file get
    // the memory one.
    memoire_ = Nouveau<TFichierReseau>(memoire, false, classe);
    ouvert_ = memoire_;
  }
  // Runs on a normal exit, an early return or an exception alike. The real file goes back before
  // the memory file is deleted, so the file object never points to a deleted one.
  ~TFichierMemoireTemporaire() {
    ouvert_ = misDeCote_;
    delete memoire_;
  }
  // A copy would delete memoire_ a second time.
  TFichierMemoireTemporaire(const TFichierMemoireTemporaire&) = delete;
  TFichierMemoireTemporaire& operator=(const TFichierMemoireTemporaire&) = delete;

 private:
  // A reference to the file object's own pointer, so that assigning it here changes what that
  // object sees.
  TFichierReseau*& ouvert_;
  // May be null: Lire from a source and Ecrire to a destination both work with no file open.
  TFichierReseau* misDeCote_;
  TFichierReseau* memoire_;
};

}  // namespace

// Used by Lire for the commands of a file that belongs to no base.
Ref<IResultat> ExecuterCommandeLocale(TOrdreReseau* commande) {
  return TComportementLocal::Traiter(commande, nullptr, 0);
}

// ---- reading ------------------------------------------------------------------

Ref<IResultat> TNetFichier::Lire(IFormatter* source, std::vector<std::string>* noms, IProgression* progression) {
  // A file refused for its version comes back as an error result, not an exception, and before any
  // byte is read or any event raised.
  if (!PeutEtreLu()) {
    const TypeVersion v = base_ ? base_->VersionLectureFichiers() : TypeVersion{};
    return Ref<IResultat>(TErreur::Create(Formater("Le fichier %s n'est pas à lire dans la version %s",
                                                   {nomFichier_, VersionVersChaine(v, false, 4, "")})));
  }
  const std::string titre = Formater("TNetFichier.Lire : Erreur de lecture %s", {nomFichier_});
  if (!source && !fichierOuvert_) throw EExceptionLectureFichier(Ref<IResultat>(TErreur::Create(titre)));
  // Stays empty when vue can show the bytes where they lie; otherwise it receives the copy that is
  // parsed.
  TMemoryStream memoire;
  // A source that holds the value in memory is read where it lies.
  std::optional<TProjectionLecture> projection;
  // Declared after projection because it may view the mapped bytes: locals are destroyed in
  // reverse order, so the view goes before the mapping does.
  std::optional<TFluxVue> vue;
  if (source) {
    Ref<IBinaryFormatter> g;
    IBinaryFormatter* b = Binaire(source, g);
    // Stays at -1 for a missing binary formatter, an exception or a failed read, which the test
    // below turns into a single kind of exception.
    int32_t lu = -1;
    try {
      if (b && ValeurEnPlace(b->GetFlux(), vue)) {
        lu = 0;
      } else {
        if (b) PrevoirTailleValeur(b->GetFlux(), memoire);
        lu = b ? b->LireFlux(memoire) : -1;
      }
    } catch (const Exception&) {
      lu = -1;
    }
    if (lu < 0) throw EExceptionLectureFichier(Ref<IResultat>(TErreur::Create(titre)));
    // An empty value is not an error: the reading ends with an empty result, without choosing a
    // formatter or raising the reading events.
    if (!vue && memoire.Size() == 0) return {};
  } else {
    TStream* flux = fichierOuvert_->GetFlux();
    bool complet = false;
    try {
      // A missing stream gives -1, which matches no branch below and leaves complet false. An
      // empty file gives 0, counts as complete and goes on to the choice of a formatter.
      const int64_t taille = flux ? flux->Size() : -1;
      // A file on disk is read where it lies, never copied whole.
      auto* disque = dynamic_cast<TFileStream*>(flux);
      // A stream in replacement, an empty file and a stream that isn't on disk take the copying
      // path instead.
      if (disque && !disque->EnRemplacement() && taille > 0) {
        projection.emplace(disque->Descripteur(), taille);
        // When the mapping yields no bytes, projection is reset so that the copy below takes over
        // and the later truncation checks find nothing to test.
        if (projection->Octets()) vue.emplace(projection->Octets(), taille);
        else projection.reset();
      }
      if (vue) {
        complet = true;
      } else if (taille >= 0) {
        flux->SetPosition(0);
        memoire.Reserver(taille);
        complet = memoire.CopyFrom(*flux, taille) == taille;
      }
    } catch (const Exception&) {
      complet = false;
    }
    if (!complet) throw EExceptionLectureFichier(Ref<IResultat>(TErreur::Create(titre)));
  }
  // From here the parsing is the same whether the bytes are viewed or copied.
  TStream* contenu = vue ? static_cast<TStream*>(&*vue) : &memoire;
  contenu->SetPosition(0);
  // Collects the results met along the way. It is handed to a Ref when it is returned or thrown.
  TResultat* chaine = nullptr;
  // Declared after memoire and vue, so the real file is back in place before the bytes being
  // parsed are released.
  TFichierMemoireTemporaire temporaire(fichierOuvert_, contenu, classeFlux_);
  // Another program that truncates the mapped file leaves zeros where its
  // bytes were: what was read from them is not the file, whatever the
  // reader made of them.
  const std::string tronque =
      Formater("%s : fichier tronqué par un autre programme pendant sa lecture", {nomFichier_});
  // Throws an Exception carrying the text tronque, by which the handler below recognises it.
  auto verifierEntier = [&] {
    if (projection && projection->Tronquee()) throw Exception(tronque);
  };
  // For the handlers: it adds the truncation to the chain beside the error that was caught, since
  // that error may only be a consequence of it.
  auto signalerTronque = [&] {
    if (projection && projection->Tronquee()) ChainerResultat(TErreur::Create(tronque), chaine, titre);
  };
  try {
    ChainerResultat(AvantLecture(), chaine, titre);
    // The choice is made with the substitution in place, so it can look at the content through the
    // file object.
    TClasse classe = TNetFormatter::ChoisirClasseLecture(this);
    std::unique_ptr<TNetFormatter> lecteur(classe ? TNetFormatter::Create(classe, this) : nullptr);
    if (!lecteur)
      throw EExceptionFormatFichierInconnu(
          Ref<IResultat>(TErreur::Create("TNetFichier.Lire : Format de fichier inconnu")));
    // The order header, data, commands follows the layout of the file, since each section is read
    // from where the previous one stopped.
    ChainerResultat(lecteur->LireEnteteFichier().get(), chaine, titre);
    // The maximum is set only for the control file of a base being read again; for other files the
    // caller's maximum stands.
    if (progression && base_ && base_->EnRelecture() && base_->EstFichierControle(this))
      progression->SetValeurMax(base_->NombreEtapesLecture());
    const std::string titreDonnees = "Erreur de lecture donnees";
    while (lecteur->LireDonnees()) {
      TObject* donnee = nullptr;
      Ref<IResultat> r;
      lecteur->LireDonnee(donnee, r);
      // Checked after each data object, before its name is reported, so that one built from the
      // zeros of a truncated file is not listed as read.
      verifierEntier();
      if (donnee && noms)
        if (auto* d = dynamic_cast<TDonneeFichier*>(donnee)) noms->push_back(d->NomDonnee());
      // An error on one data object is chained and the loop goes on, so a normal return can still
      // carry errors. Callers must look at the result.
      if (r) ChainerResultat(r.get(), chaine, titreDonnees);
      if (progression) progression->Avancer(1);
      // What was read of a mapped file leaves memory: the peak of a load is
      // its tables and the data being read, not the file besides.
      if (projection) projection->OublierAvant(contenu->Position());
    }
    const std::string titreCommandes = Formater("%s : Erreur de lecture", {nomFichier_});
    // The commands come after all the data because they were appended after the last complete
    // save: running them in file order brings the data just read up to date.
    while (lecteur->LireCommandes()) {
      TOrdreReseau* commande = nullptr;
      lecteur->LireCommande(commande);
      if (!commande) continue;
      // LireCommande hands over a raw pointer; this owner deletes the command after it has run,
      // even if running it throws.
      std::unique_ptr<TOrdreReseau> possede(commande);
      commande->SetTemporaire(false);
      Ref<IResultat> r =
          base_ ? base_->ExecuterCommandeFichier(commande) : ExecuterCommandeLocale(commande);
      // Only errors are kept here, whereas every result of a data object is chained above.
      if (r && r->EstErreur()) ChainerResultat(r.get(), chaine, titreCommandes);
    }
    // Covers the header and the commands, which the check inside the data loop misses, and stops a
    // truncated file before ApresLecture tells the listeners that the reading is over.
    verifierEntier();
    ChainerResultat(ApresLecture(), chaine, titre);
  } catch (EExceptionAbandonLecture&) {
    // An abandoned reading and a missing file keep their own exception type, so that callers can
    // tell them from a damaged file. Handlers are tried in order, so these must stay ahead of the
    // general ones.
    throw;
  } catch (EExceptionFichierManquant&) {
    throw;
  } catch (EExceptionFormatFichierInconnu& e) {
    signalerTronque();
    // An unknown format keeps its type too, and always leaves with a result: the chain gathered so
    // far, or the title alone when there is none.
    if (!chaine) chaine = TErreur::Create(titre);
    e.SetResultat(chaine);
    throw;
  } catch (EExceptionNet& e) {
    signalerTronque();
    ChainerException(e, chaine, titre);
    throw EExceptionLectureFichier(Ref<IResultat>(chaine));
  } catch (const Exception& e) {
    // When the exception is the one thrown by verifierEntier, its message is chained just below;
    // adding the truncation here as well would report it twice.
    if (e.Message() != tronque) signalerTronque();
    ChainerResultat(TErreur::Create(e.Message()), chaine, titre);
    throw EExceptionLectureFichier(Ref<IResultat>(chaine));
  } catch (const std::exception& e) {
    signalerTronque();
    ChainerResultat(TErreur::Create(e.what()), chaine, titre);
    throw EExceptionLectureFichier(Ref<IResultat>(chaine));
  }
  // A null chain gives an empty Ref: nothing to report.
  return Ref<IResultat>(chaine);
}

// ---- writing ------------------------------------------------------------------

void TNetFichier::RemplacerContenu(const void* octets, int64_t n) {
  TStream* flux = fichierOuvert_ ? fichierOuvert_->GetFlux() : nullptr;
  try {
    // A file on disk goes through the stream's own replacement. Other streams are emptied and
    // rewritten in place.
    if (auto* disque = dynamic_cast<TFileStream*>(flux)) {
      disque->RemplacerContenu(octets, n);
      return;
    }
    // Write counts in 32 bits, so a larger content goes straight to the error at the end, as do a
    // missing stream and a short write.
    if (flux && n <= INT32_MAX) {
      flux->SetSize(0);
      flux->SetPosition(0);
      if (flux->Write(octets, static_cast<int32_t>(n)) == n) {
        flux->SetPosition(0);
        return;
      }
    }
  } catch (const Exception& e) {
    // Of the exceptions that can leave the body of Ecrire, this type is the one that allows a
    // second attempt, so failures of the device must be turned into it.
    throw EExceptionEcritureFichierPhysique(Ref<IResultat>(TErreur::Create(e.Message())));
  }
  throw EExceptionEcritureFichierPhysique(
      Ref<IResultat>(TErreur::Create(Formater("TNetFichier.Ecrire : Erreur sur écriture %s", {nomFichier_}))));
}

Ref<IResultat> TNetFichier::Ecrire(IFormatter* destination, IProgression* progression, bool reessayer) {
  // Without a destination the content must end in the open file, so it is reopened first. A
  // failure here leaves as an exception, before anything is composed.
  if (!destination && !fichierOuvert_) VerifierFichierOuvert(true);
  const std::string titre = Formater("TNetFichier.Ecrire : Erreur sur écriture %s", {nomFichier_});
  TResultat* chaine = nullptr;
  bool physique = false;
  // A record that could not be written is missing from the content: the
  // file keeps its previous content.
  bool donneesEnErreur = false;
  TMemoryStream contenu;
  try {
    // The content is usually about the size of the file it replaces.
    contenu.Reserver(GetTaille());
    {
      // The inner block ends the substitution before delivery. Otherwise RemplacerContenu would
      // empty the very memory stream it is copying from.
      TFichierMemoireTemporaire temporaire(fichierOuvert_, &contenu, classeFlux_);
      ChainerResultat(AvantEcriture(), chaine, titre);
      TClasse classe = ClasseEcriture();
      std::unique_ptr<TNetFormatter> redacteur(classe ? TNetFormatter::Create(classe, this) : nullptr);
      if (!redacteur) {
        // Without a writer class the error is returned, not thrown, and the real file is
        // untouched.
        ChainerResultat(TErreur::Create("TNetFichier.Ecrire : Aucune classe d'écriture trouvée"), chaine, titre);
        return Ref<IResultat>(chaine);
      }
      // The handlers of AvantEcriture can reach this stream through the file object; the header
      // must start at 0 whatever they did.
      contenu.SetPosition(0);
      ChainerResultat(redacteur->EcrireEnteteFichier().get(), chaine, titre);
      const std::string titreDonnees = Formater("%s : Erreur d'écriture", {nomFichier_});
      for (TDonneeFichier* d : donnees_) {
        Ref<IResultat> r;
        redacteur->EcrireDonnees(dynamic_cast<TObject*>(d->InterfaceDonnee()), r);
        // The loop goes on after an error so that the chain names each data object that failed,
        // not just the first.
        if (r && r->EstErreur()) donneesEnErreur = true;
        if (r) ChainerResultat(r.get(), chaine, titreDonnees);
        if (progression) progression->Avancer(1);
      }
      // The listeners are told once the content is composed, which is before it reaches the file
      // or the destination.
      ChainerResultat(ApresEcriture(), chaine, titre);
    }
    // The real file is back in place: deliver the content.
    if (destination) {
      // The destination receives the content even when a data object failed. donneesEnErreur only
      // protects the file on disk, and the chain carries the errors to the caller.
      Ref<IBinaryFormatter> g;
      IBinaryFormatter* b = Binaire(destination, g);
      int32_t ecrit = -1;
      try {
        ecrit = b ? b->EcrireFlux(contenu) : -1;
      } catch (const Exception&) {
        ecrit = -1;
      }
      // EcrireFlux counts the Int32 size it writes ahead of the bytes: a content of 1000 bytes
      // must give 1004.
      if (ecrit != 4 + contenu.Size())
        throw EExceptionEcritureFichierPhysique(Ref<IResultat>(TErreur::Create(titre)));
    } else if (!donneesEnErreur) {
      RemplacerContenu(contenu.Memory(), contenu.Size());
    }
  } catch (EExceptionEcritureFichierPhysique& e) {
    // A physical failure is not rethrown: it is retried below or, when no retry is left, returned
    // in the chain. The handlers that follow do throw.
    ChainerException(e, chaine, titre);
    physique = true;
  } catch (EExceptionNet& e) {
    ChainerException(e, chaine, titre);
    throw EExceptionEcritureFichier(Ref<IResultat>(chaine));
  } catch (const Exception& e) {
    ChainerResultat(TErreur::Create(e.Message()), chaine, titre);
    throw EExceptionEcritureFichier(Ref<IResultat>(chaine));
  } catch (const std::exception& e) {
    ChainerResultat(TErreur::Create(e.what()), chaine, titre);
    throw EExceptionEcritureFichier(Ref<IResultat>(chaine));
  }
  // The second call passes false for reessayer, so there are at most two attempts. It composes the
  // content again from the start, and the writing events are raised again.
  if (physique && reessayer) {
    // Releases the errors of the first attempt; the caller receives only those of the second.
    Ref<IResultat> abandon(chaine);
    VerifierFichierOuvert(true);
    return Ecrire(destination, progression, false);
  }
  return Ref<IResultat>(chaine);
}

Ref<IResultat> TNetFichier::EcrireCommandes(const std::vector<TOrdreReseau*>& commandes) {
  // Unlike Ecrire, this doesn't try to reopen the file.
  if (!fichierOuvert_)
    throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create(
        Formater("TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s", {nomFichier_}))));
  // All the blocks are composed here first, so a command that fails to compose leaves the real
  // file as it was.
  TMemoryStream blocs;
  try {
    {
      TFichierMemoireTemporaire temporaire(fichierOuvert_, &blocs, classeFlux_);
      TClasse classe = ClasseEcriture();
      std::unique_ptr<TNetFormatter> redacteur(classe ? TNetFormatter::Create(classe, this) : nullptr);
      if (!redacteur) return Ref<IResultat>(TErreur::Create("TNetFichier.Lire : Format de fichier inconnu"));
      for (TOrdreReseau* c : commandes) redacteur->EcrireCommandes(c);
    }
    if (blocs.Size() > 0) {
      TStream* flux = fichierOuvert_->GetFlux();
      // Serves as the place to append and as the length to return to. Example: in a file of 5000
      // bytes, if only 120 of 300 bytes are copied, the file is cut back to 5000.
      const int64_t fin = flux->Seek(0, soEnd);
      blocs.SetPosition(0);
      bool complet = false;
      try {
        complet = fin >= 0 && flux->CopyFrom(blocs, blocs.Size()) == blocs.Size();
      } catch (const Exception&) {
        complet = false;
      }
      if (!complet) {
        // No half block stays at the end of the file.
        if (fin >= 0) {
          // A failure to cut the file back is swallowed so that the caller gets the write error
          // that started it.
          try {
            flux->SetSize(fin);
          } catch (const Exception&) {
          }
        }
        throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create(
            Formater("TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s", {nomFichier_}))));
      }
    }
  } catch (EExceptionEcritureFichier&) {
    // Commits the file after the cut-back too, before the error is passed on.
    ForcerEcriture();
    throw;
  } catch (const Exception& e) {
    ForcerEcriture();
    throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create(e.Message())));
  }
  // The commands are committed to disk before the caller is told that they are written.
  ForcerEcriture();
  return {};
}

Ref<IResultat> TNetFichier::ReecrireParametres() {
  // No memory file stands in here: the formatter works on the open file itself.
  TClasse classe = ClasseEcriture();
  std::unique_ptr<TNetFormatter> f(classe ? TNetFormatter::Create(classe, this) : nullptr);
  if (!f) return Ref<IResultat>(TErreur::Create("TNetFichier.Lire : Format de fichier inconnu"));
  return f->ReecrireParametres();
}

// ---- flushing, sizes, copies ---------------------------------------------------

void TNetFichier::ForcerEcriture() {
  // Does nothing for a memory stream or when no file is open.
  auto* disque = fichierOuvert_ ? dynamic_cast<TFileStream*>(fichierOuvert_->GetFlux()) : nullptr;
  if (!disque) return;
  try {
    disque->Valider();
  } catch (const Exception& e) {
    throw EExceptionEcritureFichierPhysique(Ref<IResultat>(TErreur::Create(e.Message())));
  }
  // The content is committed first, then the folder: on POSIX systems a new or replaced name
  // survives a crash only once its folder is synchronised as well.
  if (!SynchroniserDossier(disque->NomFichier()))
    throw EExceptionEcritureFichierPhysique(
        Ref<IResultat>(TErreur::Create(Formater("TNetFichier.Ecrire : Erreur sur écriture %s", {nomFichier_}))));
}

int64_t TNetFichier::GetTaille() {
  // The open stream comes before the disk, so during a substitution this is the size of the memory
  // content. Ecrire therefore asks for it before putting its memory file in place.
  TStream* flux = fichierOuvert_ ? fichierOuvert_->GetFlux() : nullptr;
  if (flux) return flux->Size();
  return Existe() ? TFile::Taille(nomFichier_) : 0;
}

TErreur* TNetFichier::Copier(const std::string& cibleDonnee, bool depuisDisque, bool changerExtension) {
  // Returns null on success and an error otherwise. The errors name the target with its final
  // extension.
  const std::string cible = changerExtension ? ChangerExtension(cibleDonnee, extension_) : cibleDonnee;
  auto echec = [&] { return TErreur::Create(Formater("Impossible de copier le fichier %s en %s", {nomFichier_, cible})); };
  if (cible.empty()) return echec();
  // With depuisDisque, a file missing from the disk is a failure; the open stream is not tried
  // instead.
  if (depuisDisque && Existe()) return CopierFichierDisque(nomFichier_, cible, true) ? nullptr : echec();
  if (!depuisDisque && fichierOuvert_) {
    TStream* flux = fichierOuvert_->GetFlux();
    try {
      // The position is kept and put back so that the copy doesn't disturb whoever is using the
      // open stream.
      const int64_t position = flux->Position();
      std::string octets(static_cast<size_t>(flux->Size()), '\0');
      flux->SetPosition(0);
      const int32_t lu = flux->Read(octets.data(), static_cast<int32_t>(octets.size()));
      flux->SetPosition(position);
      // A short read never reaches the target, which keeps its previous content.
      if (lu == static_cast<int32_t>(octets.size()) && EcrireFichierAtomique(cible, octets)) return nullptr;
    } catch (const Exception&) {
    }
  }
  return echec();
}

TErreur* TNetFichier::PreparerCible(const std::string& cibleDonnee, bool changerExtension) {
  const std::string cible = changerExtension ? ChangerExtension(cibleDonnee, extension_) : cibleDonnee;
  // No target is not an error here, whereas Copier refuses an empty name.
  if (cible.empty()) return nullptr;
  // An existing target is left whole: the copy replaces it atomically.
  const std::string dossier = TPath::Dossier(TFile::CheminComplet(cible));
  // Refuses a name already taken by something other than a file, such as a folder, and a target
  // whose folder doesn't exist. The full path is used above so that a bare name is checked against
  // its real folder.
  if ((TPath::Existe(cible) && !TFile::Existe(cible)) || (!dossier.empty() && !TDirectory::Existe(dossier)))
    return TErreur::Create(Formater("Impossible de créer le fichier %s", {cible}));
  return nullptr;
}

void TNetFichier::EcrireContenuDans(IFormatter* destination) {
  Ref<IBinaryFormatter> g;
  IBinaryFormatter* b = Binaire(destination, g);
  if (!b) throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create("EcrireContenuDans")));
  // Owns the file only when it is opened here for the copy; a file already open is borrowed
  // through source and stays open.
  std::unique_ptr<TFichierReseau> lecture;
  TFichierReseau* source = fichierOuvert_;
  if (!source) {
    lecture.reset(TFichierReseau::CreateFichier(nomFichier_, GOF_LectureSeule, classeFlux_, false, false, true));
    source = lecture.get();
  }
  TStream* flux = source->GetFlux();
  const int64_t position = flux->Position();
  // Copies the stored bytes as they are, with no formatter involved, so the data objects in memory
  // play no part.
  TMemoryStream copie;
  flux->SetPosition(0);
  copie.CopyFrom(*flux, flux->Size());
  flux->SetPosition(position);
  if (b->EcrireFlux(copie) != 4 + copie.Size())
    throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create("EcrireContenuDans")));
}

bool TNetFichier::AjouterAArchive(TCompresseurZip& archive) {
  // Needs the file both on disk and open: its bytes come from the open stream, and its name also
  // serves for the fallback below.
  if (!Existe() || !fichierOuvert_) return false;
  TStream* flux = fichierOuvert_->GetFlux();
  const int64_t position = flux->Position();
  TMemoryStream copie;
  flux->SetPosition(0);
  copie.CopyFrom(*flux, flux->Size());
  flux->SetPosition(position);
  // The copy leaves the position at the end; without this the archive would read nothing.
  copie.SetPosition(0);
  // When the stream can't be added, the file is added by its name instead.
  if (!archive.AjouterFlux(copie, nomFichier_)) archive.AjouterFichier(nomFichier_);
  return true;
}

// ---- names ----------------------------------------------------------------------

void AjouterSuffixeNomFichier(const std::string& suffixe, std::string& nom) {
  // A suffix that is empty or made only of spaces and tabs leaves the name untouched, without even
  // completing its path.
  if (suffixe.find_first_not_of(" \t") == std::string::npos) return;
  std::string complet = nom.find_first_of("/\\") == std::string::npos ? TFile::CheminComplet(nom) : nom;
  const std::string extension = ExtensionDe(complet);
  // The suffix goes before the last extension: /d/a.b.dat with _V_1_2_3 becomes
  // /d/a.b_V_1_2_3.dat. A bare name comes back as a full path.
  nom = ChangerExtension(complet, "") + suffixe + extension;
}

void AjouterSuffixeVersion(const TypeVersion& version, std::string& nom) {
  AjouterSuffixeNomFichier(Formater("_V_%d_%d_%d", {version.Majeur, version.Mineur, version.Release}), nom);
}

bool CopierFichierDisque(const std::string& source, const std::string& cible, bool ecraser) {
  if (!TFile::Existe(source) || (!ecraser && TFile::Existe(cible))) return false;
  try {
    // Sharing is left open because the source may be held open elsewhere, even by the file object
    // that asked for the copy.
    TFileStream lecture(source, fmOpenRead | fmShareDenyNone);
    std::string octets(static_cast<size_t>(lecture.Size()), '\0');
    if (lecture.Read(octets.data(), static_cast<int32_t>(octets.size())) != static_cast<int32_t>(octets.size()))
      return false;
    return EcrireFichierAtomique(cible, octets);
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tq
