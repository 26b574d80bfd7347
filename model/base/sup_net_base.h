// TSupNetBase: the base object of the timetable model. It registers the 58
// entity tables in their fixed order (under their tag in bases older than
// 7.0.0.0, in the base's own file from then on) and the eight base-parameter
// sets, decides which older base files it accepts, asks what to do about
// missing files, chooses the file and copies the attached documents of a save
// under a new name, and shows the outcome of a read or a write. It owns the
// model's per-base objects (TContexteModele).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/base/contexte_modele.h"
#include "model/base/fichier_tq.h"
#include "model/base/registre_tables.h"
#include "replica/base/base_mono_fichier.h"

namespace tq {

class TParametresBase;
class TNetParametresBase;
class TParametresEtablissementEntete;
class TParametresParametresTaches;
class TParametresStatutProfesseur;
class TParametresTemps;
class TInfosGenreFichierExterne;

class TSupNetBase : public TNetBaseMonoFichier {
 public:
  TQ_CLASSE(TSupNetBase, TNetBaseMonoFichier)
  // With the binary formatter; creates the local business services (without
  // the proxy-management service) through their hook.
  TSupNetBase(int32_t index, TNetControleBase::TFabrique fabriqueControle,
              TNetSessionDeTravail::TFabrique fabriqueSession = nullptr);
  ~TSupNetBase() override;

  TNetBase* CreerSemblable() override;

  TContexteModele& Contexte() { return contexte_; }
  TFichier& Fichier() { return fichier_; }

  // The table of registry row ligne (0 to 57), none before CreerTables or
  // once the tables are destroyed (a version set to zero).
  TNetXi* TableModele(int ligne) const { return NombreTables() ? tablesModele_[static_cast<size_t>(ligne)] : nullptr; }
  TNetParametresBase* ParametresBaseTQ() const { return parametresBase_; }
  // The sets kept in fields, by name ("DP", "LIBH", "PT", "STPR", "CFG",
  // "TPS", "ETAB"); "SIT" goes to the sites. None without parameters.
  TParametresBase* EnsembleParametres(const std::string& nom) const;
  TParametresParametresTaches* ParametresTaches() const;
  TParametresStatutProfesseur* ParametresStatutProfesseur() const;
  TParametresTemps* ParametresTemps() const;
  TParametresEtablissementEntete* ParametresEtablissementEntete() const;

  // ---- overrides of the generic base
  TResultat* TraiterApresLecture() override;
  void CopierDocumentsJoints(const std::string& ancienNom, IProgression* progression) override;
  void CreerTables() override;
  bool VerifierVersionLecture(int32_t reponseFormatter, TClasse classeFormatter, const TypeVersion& stockee,
                              TErreur*& erreur) override;
  void TraiterFichiersManquants(const std::vector<TNetFichier*>& fichiers) override;
  bool ChoisirNomFichier(const std::string& dossier, std::string& nom, bool& ecraser) override;
  bool TraiterAvantChargement(bool drapeau) override;
  bool TraiterApresChargement(const TypeVersion& version, bool drapeau) override;
  void TraiterEchecCreation() override;
  // Below 7.0.0.0 the table's file is its tag, else the base's own file.
  TNetXi* DeclarerTable(TNetXi::TFabrique classe, const std::string& nom, const std::string& fichier) override;
  void CreerParametresBase() override;
  void LibererParametresBase() override;

  // The inherited read and write, their result then shown; a read
  // abandoned or a write failed shows the result it carries and goes on.
  // (The generic base's own calls, as in Relire, do not come through here.)
  TResultat* Lire(IFormatter* source, IProgression* progression);
  TResultat* Ecrire(IFormatter* cible, IProgression* progression);
  // With "netbase.affichageTrace" on, the detailed text of the result
  // (caption "Erreur Base de données").
  void AfficherCompteRendu(IResultat* resultat);
  // Each kind of attached file as the store declares it; may set its
  // options. Nothing here.
  virtual void ConfigurerGenreFichierExterne(TInfosGenreFichierExterne& infos) {}

 private:
  // First member, so destroyed last: the cast cache of BaseModeleDe forgets
  // this base also when a constructor throws.
  struct TOubliBaseModele {
    explicit TOubliBaseModele(TSupNetBase* base) : Base(base) {}
    TOubliBaseModele(const TOubliBaseModele&) = delete;
    TOubliBaseModele& operator=(const TOubliBaseModele&) = delete;
    ~TOubliBaseModele();
    TSupNetBase* Base;
  };
  TOubliBaseModele oubli_{this};
  TNetControleBase::TFabrique fabriqueControle_;
  TNetSessionDeTravail::TFabrique fabriqueSession_;
  TContexteModele contexte_;
  TFichier fichier_;
  std::array<TNetXi*, kNombreTablesModele> tablesModele_{};
  TNetParametresBase* parametresBase_ = nullptr;
  std::vector<std::pair<std::string, TParametresBase*>> ensembles_;
};

// The base of the current base index as a timetable base; none without a
// base, EInvalidCast for a base of another class.
TSupNetBase* GetBaseCourante();
// base as a timetable base; none for none or a base of another class. The
// last base found to be one is kept, so the current base's walks pay no
// cast by type names.
TSupNetBase* BaseModeleDe(TNetBase* base);

// The entity table T of base: by its registry row in a timetable base (no
// search by name, no cast), by its name in another base.
template <class T>
T* TableEntiteDe(TNetBase* base) {
  static const TLigneRegistreTables* const ligne = ChercherLigneRegistre(T::Description().Nom);
  if (TSupNetBase* modele = ligne ? BaseModeleDe(base) : nullptr)
    return static_cast<T*>(modele->TableModele(static_cast<int>(ligne - kRegistreTables)));
  return base ? dynamic_cast<T*>(base->ChercherTable(T::Description().Nom)) : nullptr;
}

// Registers the base-file formatters that exist, once, in the order in which
// they are asked to accept a file: the multi-file ".smp" formatter, the
// counter formatter, the per-table formatter without header, the single
// file formatter.
void EnregistrerFormattersBase();

}  // namespace tq
