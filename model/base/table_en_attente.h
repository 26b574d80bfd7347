// TNetTableEnAttente: the stand-in of an entity table whose own unit does
// not exist yet. It keeps the records of the current stored layout byte for
// byte (the IDENT taken out into the memory record, so that the table's
// IDENT and Numero indexes resolve references into it), applies the
// modification commands like any table and writes the records back
// unchanged. Records of another size (a base written by an older version)
// are kept or skipped as they come, and the base can then no longer be
// written: never old bytes under the current version.
#pragma once

#include <cstdint>
#include <string>

#include "model/base/registre_tables.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

class TNetTableEnAttente : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetTableEnAttente, TNetXiTQ)
  TNetTableEnAttente(TNetBase* base, const TLigneRegistreTables& ligne, const std::string& nom,
                     const std::string& fichier);

  // The registration's "class" for row ligne (0-based) of the registry.
  static TNetXi::TFabrique Fabrique(int ligne);
  // The declaration built from the registry's row (current layout only).
  static const TDescriptionTable& DescriptionDe(int ligne);

  const TLigneRegistreTables& Ligne() const { return *ligne_; }
  // Read in another layout than the current one: the base cannot be written.
  bool AutreDisposition() const { return autreDisposition_; }

  // Read in another layout: EExceptionEcritureFichier, which ends the whole
  // write (the file on disk stays as it was).
  void EcrireContenu(IFormatter* writer) override;
  int32_t CreerTableXi() override;
  TResultat* LireEntete(IFormatter* reader) override;
  TResultat* LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre) override;
  TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int drapeau, uint32_t article) override;

 private:
  const TLigneRegistreTables* ligne_;
  bool autreDisposition_ = false;
};

}  // namespace tq
