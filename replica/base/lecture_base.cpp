// Reading, writing and creating a whole base: the order of the steps, the
// states entered, the progress shown and how errors are gathered. The file
// objects do the work on each file.
#include <algorithm>
#include <set>

#include "base/core/format.h"
#include "base/core/progression.h"
#include "base/resultats/chainage_erreurs.h"
#include "net/fichiers/net_formatter.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/base/commandes_modification.h"
#include "replica/base/net_base.h"

namespace tq {

namespace {

// 0 when the header was read, else the answer that says why not.
int32_t ReponseEntete(int32_t reponse, TClasse classe) {
  // Without a class no formatter took the file, so even a reading of 1 stays a refusal (1);
  // negative answers pass through.
  if (!classe) return reponse < 0 ? reponse : 1;
  // With a class, only 1 counts as read: 1 gives 0, -3 and -2 are kept for their own messages, and
  // -4 becomes -1.
  return reponse == 1 ? 0 : (reponse == -3 || reponse == -2 ? reponse : -1);
}

}  // namespace

Ref<IResultat> TNetBase::ExecuterCommandeFichier(TOrdreReseau* commande) {
  if (auto* c = dynamic_cast<TCommandeModification*>(commande)) return Ref<IResultat>(c->Appliquer(this));
  return TBaseDesFichiers::ExecuterCommandeFichier(commande);
}

// Tries the modes in order and stops at the first one in which no file fails. One failing file
// rejects the mode for all of them, so the whole base ends up open in a single mode.
void TNetBase::OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& modes, int32_t drapeaux) {
  const bool creation = EstDansEtat(2) || EstDansEtat(9);
  for (size_t m = 0; m < modes.size(); ++m) {
    const TypeModeOuvertureFichier mode = modes[m];
    std::vector<TNetFichier*> echecs, crees, manquants;
    for (auto& f : fichiers_) {
      TNetFichier* fichier = f.get();
      if ((drapeaux & kOuvrirSansControle) && fichier == controle_) continue;
      if ((drapeaux & kOuvrirSansOuverts) && fichier->GetFichierOuvert()) continue;
      fichier->Fermer();
      try {
        if (fichier->Existe()) {
          // A non-null result means failure. Only the file is remembered; the Ref releases the
          // result itself.
          if (Ref<IResultat> e{fichier->Ouvrir(mode, false)}) echecs.push_back(fichier);
        } else if (creation || (EstDansEtat(12) && fichier->PeutEtreLu())) {
          if (Ref<IResultat> e{fichier->Creer(mode)}) echecs.push_back(fichier);
          else crees.push_back(fichier);
        } else if (fichier->PeutEtreLu()) {
          // A missing file is set apart from the failures, so by itself it does not make the mode
          // fail.
          manquants.push_back(fichier);
        }
      } catch (const std::exception&) {
        // An exception counts as a failure of this file alone, and the remaining files are still
        // tried.
        echecs.push_back(fichier);
      }
    }
    if (!manquants.empty()) TraiterFichiersManquants(manquants);
    if (echecs.empty()) {
      SetModeOuverture(mode);
      return;
    }
    // Undoes the attempt before the next mode: everything is closed first, then the files created
    // in this pass are deleted, so that the next pass finds the disk as this one did. After the
    // last mode, GOF_Aucun tells the handler that nothing is left to try.
    for (auto& f : fichiers_) f->Fermer();
    for (TNetFichier* f : crees) f->Supprimer();
    TraiterEchecModeOuverture(mode, m + 1 < modes.size() ? modes[m + 1] : GOF_Aucun, echecs);
  }
}

void TNetBase::FermerFichiers() {
  for (auto& f : fichiers_) f->Fermer();
}

TResultat* TNetBase::Lire(IFormatter* source, IProgression* progression) {
  identifiantEcriture_.clear();
  if (progression) progression->SetValeur(0);
  // A base that holds a read starts again from empty tables, as a read
  // again from a stream does once its header is read.
  if (EstDansEtat(13) && !EstDansEtat(10)) {
    // State 13 marks a base that holds a read. Relire sets state 10 beforehand, which skips this
    // reset and keeps the current tables.
    SortirDeEtat(13);
    CreerParametresBase();
  }
  TResultat* chaine = TraiterAvantLecture();
  const std::string titre = "Erreur lecture base";
  const bool propres = source == nullptr;
  const bool disponible = GetDisponible();
  if (propres) SetDisponible(false);
  // Names of the tables the files report as read; after the loop the tables not named here get
  // their ApresChargement call.
  std::set<std::string> lues;
  EntrerDansEtat(0);
  try {
    // Goes by index and asks for the size on each turn, because SetVersionBase can rebuild
    // fichiers_ and would leave an iterator dangling. The control file stays at index 0.
    for (size_t i = 0; i < fichiers_.size(); ++i) {
      std::vector<std::string> noms;
      Ref<IResultat> r = fichiers_[i]->Lire(source, &noms, progression);
      lues.insert(noms.begin(), noms.end());
      if (r) ChainerResultat(r.get(), chaine, titre);
      if (progression) progression->Avancer(1);
    }
  } catch (...) {
    // Nothing half read stays: the base is left empty.
    SortirDeEtat(0);
    if (propres) SetDisponible(disponible);
    // The Ref takes over the results gathered so far, so they are released when the exception
    // leaves.
    Ref<IResultat> abandon(chaine);
    LibererParametresBase();
    throw;
  }
  SortirDeEtat(0);
  if (!EstDansEtat(10))
    for (TNetXi* t : tables_)
      if (!lues.count(t->Nom())) t->ApresChargement();
  if (propres) SetDisponible(disponible);
  ChainerResultat(TraiterApresLecture(), chaine, titre);
  EntrerDansEtat(13);
  return chaine;
}

// States are not counted, so state 10 is left here only if this call entered it; a caller already
// in it keeps it.
TResultat* TNetBase::Relire(IFormatter* source, IProgression* progression) {
  const bool deja = EstDansEtat(10);
  EntrerDansEtat(10);
  try {
    TResultat* r = Lire(source, progression);
    if (!deja) SortirDeEtat(10);
    return r;
  } catch (...) {
    if (!deja) SortirDeEtat(10);
    throw;
  }
}

TResultat* TNetBase::Ecrire(IFormatter* cible, IProgression* progression) {
  const bool propres = cible == nullptr;
  const std::string titre = "Erreur écriture base";
  TResultat* chaine = nullptr;
  if (propres) {
    SortirDeEtat(3);
    // Files waiting for deletion go before any file is opened or created, and the list is dropped
    // so that the next save does not delete them again.
    if (fichiersASupprimer_) {
      SupprimerFichiers(*fichiersASupprimer_);
      fichiersASupprimer_.reset();
    }
    // State 12 lets OuvrirFichiers create a missing file that can be read. Each handler below
    // leaves it before throwing.
    EntrerDansEtat(12);
    // Renewed once, before the first file is written, so that all headers of one save can carry
    // the same identifier.
    RenouvelerIdentifiantEcriture();
  }
  const bool etat12 = propres;
  try {
    if (progression) {
      progression->SetValeur(0);
      progression->SetValeurMax(NombreFichiers() + NombreTables());
    }
    if (propres) OuvrirFichiers({modeOuverture_}, kOuvrirSansControle | kOuvrirSansOuverts);
    for (auto& f : fichiers_) {
      Ref<IResultat> r = f->Ecrire(cible, progression, true);
      if (r) ChainerResultat(r.get(), chaine, titre);
      if (progression) progression->Avancer(1);
    }
    // Warnings in the chain do not prevent the session from being marked as saved; an error does.
    if (!chaine || !chaine->EstErreur()) GetSessionDeTravail()->MarquerEnregistree();
  } catch (EExceptionNet& e) {
    if (etat12) SortirDeEtat(12);
    ChainerException(e, chaine, titre);
    // The exception carries the whole chain, including the results of files written before the
    // failure.
    throw EExceptionEcritureFichier(Ref<IResultat>(chaine));
  } catch (const Exception& e) {
    if (etat12) SortirDeEtat(12);
    ChainerResultat(TErreur::Create(e.Message()), chaine, titre);
    throw EExceptionEcritureFichier(Ref<IResultat>(chaine));
  } catch (const std::exception& e) {
    if (etat12) SortirDeEtat(12);
    ChainerResultat(TErreur::Create(e.what()), chaine, titre);
    throw EExceptionEcritureFichier(Ref<IResultat>(chaine));
  }
  if (etat12) SortirDeEtat(12);
  return chaine;
}

TResultat* TNetBase::Enregistrer(IProgression* progression) {
  if (progression) progression->SetTexte("Enregistrement base en cours");
  TResultat* r = Ecrire(nullptr, progression);
  // Reached only if Ecrire did not throw, so a failed base write leaves the user parameters
  // unsaved.
  if (GererParametresUtilisateur(1)) {
    TResultat* p = EnregistrerParametresUtilisateur(progression);
    if (p) ChainerResultat(p, r, "Erreur écriture base");
  }
  return r;
}

void TNetBase::AfficherProgressionLecture(IProgression* progression) {
  if (!progression) return;
  TypeVersion programme{};
  GetVersionProgramme(programme);
  // The conversion text appears when the version read is below the program's in its first three
  // components, or in state 3; a different build alone does not count.
  if (VersionInferieure(versionLecture_, programme, 3) || EstDansEtat(3))
    progression->SetTexte(GetTexteConversion(programme));
  else
    progression->SetTexte(Formater("Lecture de la base %s", {nomFichier_}));
  progression->SetValeurMax(NombreFichiers() + NombreTables());
  progression->Afficher();
}

// Creates the files, saves the empty base, reads it back through the normal path, then saves it
// again with what the load steps added. State 2 is what makes OuvrirFichiers create absent files.
void TNetBase::CreerBase(const std::string& nom, const std::vector<TypeModeOuvertureFichier>& modes,
                         IProgression* progression) {
  SetNomFichier(nom);
  const bool deja = EstDansEtat(2);
  EntrerDansEtat(2);
  try {
    OuvrirFichiers(modes.empty() ? GetModesOuverture() : modes, 0);
    if (progression) {
      progression->SetTexte(Formater("Création de la base %s", {nomFichier_}));
      progression->Afficher();
    }
    Ref<IResultat> r1(Enregistrer(nullptr));
    AfficherProgressionLecture(progression);
    CreerParametresBase();
    TraiterAvantChargement(false);
    Ref<IResultat> r2(Lire(nullptr, progression));
    if (GererParametresUtilisateur(0)) Ref<IResultat> r3(InitialiserParametresUtilisateur());
    TraiterApresChargement(version_, false);
    Ref<IResultat> r4(Enregistrer(nullptr));
    MemoriserBaseRecente();
  } catch (...) {
    if (!deja) SortirDeEtat(2);
    Fermer(false, nullptr);
    TraiterEchecCreation();
    throw;
  }
  if (!deja) SortirDeEtat(2);
}

void TNetBase::InitialiserBaseVide(TInitialiseurBase initialiseur, void* donnees) {
  TypeVersion programme{};
  GetVersionProgramme(programme);
  // The version comes first because setting it builds the tables that CreerParametresBase then
  // fills with empty contents.
  SetVersionBase(programme, true);
  try {
    CreerParametresBase();
    if (initialiseur) initialiseur(*this, donnees);
    Ref<IResultat> r(InitialiserParametresUtilisateur());
    ApresChargementTables();
  } catch (...) {
    LibererParametresBase();
    throw;
  }
}

void TNetBase::VerifierFichierBase(const std::string& nom, TClasse& classe, TypeVersion& version) {
  const int32_t lue = TNetFormatter::LireVersionFichier(nom, classe, version);
  const int32_t reponse = ReponseEntete(lue, classe);
  TErreur* erreur = nullptr;
  // The version check comes before the general answer, so a base that is too recent gets its own
  // message and not "Fichier invalide".
  if (VerifierVersionLecture(reponse, classe, version, erreur) && erreur)
    throw EExceptionNet(Ref<IResultat>(erreur));
  if (reponse == 0) return;
  const char* texte = reponse == -3   ? "Le fichier n'existe pas !"
                      : reponse == -2 ? "Le fichier est utilisé par un autre processus"
                                      : "Fichier invalide";
  throw EExceptionNet(Ref<IResultat>(TErreur::Create(texte)));
}

// Reads through the control file already open: -3 without a control object, -1 when its file is
// not open, otherwise the same answers as ReponseEntete.
int32_t TNetBase::LireEnteteFichierControle(TClasse& classe, TypeVersion& version) {
  classe = nullptr;
  version = TypeVersion{};
  if (!controle_) return -3;
  TFichierReseau* ouvert = controle_->GetFichierOuvert();
  if (!ouvert) return -1;
  const int32_t lue = TNetFormatter::LireVersionFlux(ouvert, controle_->GetExtension(), version, classe);
  return ReponseEntete(lue, classe);
}

}  // namespace tq
