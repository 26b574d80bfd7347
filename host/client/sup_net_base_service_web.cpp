/*
 * Keeps the client's users and assignments tables in step with the timetable base: a transaction
 * opened on the base carries an extra object that opens one on each table and ends them with it.
 * Once the base has been read, its list columns and occupation cache are rebuilt while it is the
 * current base. Before its parameters are released, the data server is told, if the connection
 * allows.
 */
#include "host/client/sup_net_base_service_web.h"

#include "base/verification/verifiable.h"
#include "base/xi/curseur_xi.h"
#include "model/base/base_rendue_courante.h"
#include "model/base/controle_base_tq.h"
#include "model/settings/catalogue_colonnes.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/walks/totaux_occupation.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/transport/communication_tcp.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {

TSupInfosTransactionSupplementaireClient::TSupInfosTransactionSupplementaireClient()
    : TInfosTransactionSupplementaire(kNom) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  transactions_ = {XiDebutTransaction(b.TamponUtilisateurs()), XiDebutTransaction(b.TamponAffectations())};
}

TSupInfosTransactionSupplementaireClient::~TSupInfosTransactionSupplementaireClient() { Annuler(nullptr); }

// The base argument is unused, which lets the destructor pass nullptr. The destructor also comes
// here after a Valider, with the same entries, so the Xi calls must accept an entry that has
// already ended.
void TSupInfosTransactionSupplementaireClient::Annuler(TNetBaseTrans*) {
  for (TOldXi*& t : transactions_) XiAnnulerTransaction(t);
}

void TSupInfosTransactionSupplementaireClient::Valider(TNetBaseTrans*) {
  for (TOldXi*& t : transactions_) XiValiderTransaction(t);
}

TNetSessionDeTravail* TSessionDeTravailServiceWeb::Fabriquer() { return Nouveau<TSessionDeTravailServiceWeb>(); }

TSupNetBaseServiceWeb::TSupNetBaseServiceWeb(int32_t index, TNetControleBase::TFabrique fabriqueControle)
    : TSupNetBaseUtilisateur(index, fabriqueControle ? fabriqueControle : &TSupNetControleBaseAvecParametres::Fabriquer,
                             &TSessionDeTravailServiceWeb::Fabriquer) {
  if (IVerifiable* v = GetVerifiable())
    for (TypeGenreVerification g : {OV_Globale, OV_Partielle}) v->RetirerOptions(g, {OV_AvecCorrection});
}

TNetBase* TSupNetBaseServiceWeb::CreerSemblable() { return new TSupNetBaseServiceWeb(Index()); }

TNetTransaction* TSupNetBaseServiceWeb::DebuterTransaction(bool locale) {
  TNetTransaction* t = TSupNetBaseUtilisateur::DebuterTransaction(locale);
  // Building this object opens the two table transactions, so it comes after the inherited call; t
  // then owns it.
  t->AjouterInfos(std::make_unique<TSupInfosTransactionSupplementaireClient>());
  return t;
}

TResultat* TSupNetBaseServiceWeb::TraiterApresLecture() {
  TResultat* resultat = TSupNetBaseUtilisateur::TraiterApresLecture();
  try {
    TBaseRendueCourante courante(this);
    const TParametresUtilisateur& p = ParametresUtilisateurDe(this);
    ReconstruireColonnesListes(true, {p.GetAvecColonneMatiereSM(), p.GetParametre17()});
    CalculerCacheOccupation();
  } catch (...) {
    // The result can no longer be returned, so a Ref takes it and releases it while the exception
    // goes on.
    Ref<IResultat> abandon(resultat);
    throw;
  }
  return resultat;
}

void TSupNetBaseServiceWeb::LibererParametresBase() {
  TWzClient* c = ClientReseauDonnees();
  // Each test guards the next one; the inherited release follows whether or not the message is
  // sent.
  if (c && c->GetTcp() && c->GetTcp()->Connecte() && c->PeutEnvoyer()) c->SignalerEtatBase(1);
  TSupNetBaseUtilisateur::LibererParametresBase();
}

}  // namespace tq
