// The classes that a proxy description sent by the server may hold, declared
// at start-up in this order so that such descriptions can be read back.
#include "services/framework/info_methode.h"
#include "services/framework/invocation.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/serialisateurs.h"
#include "services/framework/serialisateurs_articles.h"

namespace tq {

TQ_DECLARER_CLASSE(TProxyAutoServiceInvocable);
TQ_DECLARER_CLASSE(TInfoMethode);
TQ_DECLARER_CLASSE(TInfoParametre);
TQ_DECLARER_CLASSE(TSerialisateurParametreCardinal);
TQ_DECLARER_CLASSE(TSerialisateurParametreDynArray);
TQ_DECLARER_CLASSE(TSerialisateurParametreInt64);
TQ_DECLARER_CLASSE(TSerialisateurParametreInterface);
TQ_DECLARER_CLASSE(TSerialisateurParametreObject);
TQ_DECLARER_CLASSE(TSerialisateurParametreStream);
TQ_DECLARER_CLASSE(TSerialisateurParametreRaw);
TQ_DECLARER_CLASSE(TSerialisateurParametreReal);
TQ_DECLARER_CLASSE(TSerialisateurParametreString);
TQ_DECLARER_CLASSE(TSerialisateurParametreWideString);
TQ_DECLARER_CLASSE(TSerialisateurNumeroArticle);
TQ_DECLARER_CLASSE(TSerialisateurTableauNumerosArticles);
TQ_DECLARER_CLASSE(TSerialisateurDynArrayNumerosArticles);
// The request that carries a call.
TQ_DECLARER_CLASSE(TOrdreInvocationService);

namespace {
// A proxy received as a parameter (the server's table) holds descriptions
// and serialisers, and nothing else.
const bool gContenusProxies = [] {
  DeclarerClassesContenues(TProxyServiceInvocable::ClasseStatique(),
                           {TInfoMethode::ClasseStatique(), TInfoParametre::ClasseStatique(),
                            TSerialisateurParametre::ClasseStatique()});
  return true;
}();
}  // namespace

}  // namespace tq
