// A server that a test scripts: the client list gets one proxy per service
// it serves, all sending to this invoker, which decodes each call's values
// with the proxy's description, records the method and its arguments as
// text, and answers as the case says (its out values, a result or a raise).
// Test support only.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/flux/flux.h"
#include "base/resultats/catalogue.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "base/serialisation/binary_formatter.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/numero_genre_famille.h"
#include "net/proxies/proxy_service.h"
#include "services/framework/concentrateur.h"
#include "services/framework/objet_net_article.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/serialisateurs.h"

namespace tq::essai {

// Stands in for the remote end of a service connection, inside the test's own process. Servir
// configures a proxy for an interface and puts it in the client list; a call made through that
// proxy arrives in Invoquer, which finds the proxy again by GUID, reads the request from the
// stream and writes the answer back into that same stream. A test serves its interfaces first,
// then sets the public answer fields before a call and reads the recorded calls after it. Texte
// turns decoded values into text for the record, and Remplir turns the answer fields into out
// values.
class TServeurScript : public TObjetInterfacable, public virtual IInvocateurService {
 public:
  TQ_INTERFACES(TObjetInterfacable, IInvocateurService)

  enum class Reponse { Nil, Succes, Erreur, Exception, ErreurTableau };
  struct Appel {
    std::string methode;
    // "Nom=valeur" of each value sent, in order.
    std::vector<std::string> arguments;
    // The values sent as they travelled.
    std::string octets;
  };

  explicit TServeurScript(TListeProxiesServicesInvocables* liste) : TObjetInterfacable(nullptr, true), liste_(liste) {}

  template <class I>
  void Servir() {
    // The proxy is fully configured before it joins the list: interface, GUID, hub, invoker, then
    // serialisers. Invoquer relies on these same descriptions to decode a call, so a change made
    // here affects both directions.
    auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
    p->DeclarerInterface(InfoInterface<I>());
    p->SetGuidService(I::IID);
    p->CreerConcentrateur();
    // Every served proxy gets this one object as invoker, which is why Invoquer needs the GUID to
    // tell the interfaces apart.
    p->SetInvocateur(Ref<IInvocateurService>(this));
    // Streams travel as streams, as the services declare them.
    for (int32_t i = 0; i < p->NombreMethodes(); ++i) {
      TInfoMethode* m = p->GetMethode(i);
      // The match is on the exact parameter name, so a stream parameter with another name keeps
      // its default serialiser.
      for (int32_t j = 0; j < m->NombreParametres(); ++j)
        if (m->GetParametre(j)->Nom() == "AStream")
          m->AffecterSerialisateur("AStream", Nouveau<TSerialisateurParametreStream>(false, nullptr, false));
    }
    liste_->AjouterProxy(p);
  }

  // The GUID must be one that Servir registered, since the proxy found is used at once. The stream
  // is both input and output: it holds the request on entry and the answer on return.
  void Invoquer(const TGUID& guid, int32_t methode, uint32_t, TStream& parametres) override {
    auto* proxy = dynamic_cast<TProxyAutoServiceInvocable*>(liste_->ChercherProxy(guid));
    TInfoMethode* m = proxy->GetMethode(methode);
    // One type per parameter, in declaration order; both loops below index it with the parameter's
    // own number.
    const std::vector<const TInfoType*> types = TypesTrame(*InfoInterfaceDeGuid(guid), methode);
    Appel appel{m->Nom(), {}, {}};
    // The raw bytes must be copied now, because the stream is emptied later to receive the answer.
    if (decrire) {
      TMemoryStream copie;
      copie.CopyFrom(parametres, 0);
      appel.octets = std::string(copie.Contenu());
    }
    // The values sent; a value both sent and given back goes back as it came.
    std::vector<TParametrePossede> detenteurs;
    {
      // Decoding starts at the first value, wherever the copy above or the caller left the
      // position.
      parametres.SetPosition(0);
      TBinaryFormatter f(&parametres, false);
      f.SetLeverExceptions(true);
      for (int32_t i = 0; i < m->NombreParametres(); ++i) {
        TInfoParametre* p = m->GetParametre(i);
        const TInfoType* type = types[static_cast<size_t>(i)];
        // A holder is made even for a parameter that is only given back, before the direction test
        // below, so that an index in detenteurs equals the parameter's index in the answer loop.
        detenteurs.emplace_back(p->Serialisateur()->CreerParametre());
        TCustomParametre* d = detenteurs.back().get();
        d->SetLibererValeur(true);
        // An array holder that does not yet know its type takes the one from the method's
        // description before anything is read into it.
        if (auto* t = dynamic_cast<TParametreDynArray*>(d); t && !t->GetValeur().Type()) t->Typer(type);
        if (!(p->Direction() & kDirectionEntree)) continue;
        p->Serialisateur()->DeserialiserValeur(d, &f, false);
        // The text is made from a temporary of the parameter's declared type, filled from the
        // holder and destroyed straight after; the holder keeps the value for the answer.
        void* valeur = type->CreerValeur();
        TValeurTrame v{valeur, type};
        p->EcrireDansTrame(v, false, d);
        if (decrire) appel.arguments.push_back(p->Nom() + "=" + Texte(v));
        type->DetruireValeur(valeur);
      }
    }
    // Recorded before the hook and before a scripted raise, so a call that ends in an exception
    // still appears in the record and the hook can already see it.
    if (decrire) appels.push_back(appel);
    if (avantReponse) avantReponse();
    // Raised while the stream still holds the request: no out value is written in this case,
    // though avantReponse has already run.
    if (reponse == Reponse::Exception) Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>())->Declencher();
    parametres.SetSize(0);
    parametres.SetPosition(0);
    TBinaryFormatter f(&parametres, false);
    f.SetLeverExceptions(true);
    for (int32_t i = 0; i < m->NombreParametres(); ++i) {
      TInfoParametre* p = m->GetParametre(i);
      if (!(p->Direction() & kDirectionSortie)) continue;
      TCustomParametre* d = detenteurs[static_cast<size_t>(i)].get();
      const bool entreeSortie = p->Direction() & kDirectionEntree;
      // Only a pure out value is filled from the script. A value that also came in keeps its
      // decoded holder and is written back from it.
      if (!entreeSortie) {
        const TInfoType* type = types[static_cast<size_t>(i)];
        void* valeur = type->CreerValeur();
        Remplir(type, valeur);
        p->LireDepuisTrame({valeur, type}, d);
        type->DetruireValeur(valeur);
      }
      p->Serialisateur()->SerialiserValeur(d, &f, entreeSortie);
    }
    // Rewound so that the reader of the answer starts at its first value.
    parametres.SetPosition(0);
  }
  uint32_t GetTypeDeClient() override { return 4; }
  uint32_t GetIndicateursEnvoi() override { return 0; }
  void SetIndicateursEnvoi(uint32_t) override {}

  // The reference points into the last recorded call, so a later call may invalidate it when the
  // vector grows; copy the text to keep it. Before the first call it refers to a static empty
  // string.
  const std::string& Methode() const {
    static const std::string aucune;
    return appels.empty() ? aucune : appels.back().methode;
  }
  // Joins the last call's arguments with single spaces: "A=3" and "B='x'" give "A=3 B='x'". No
  // call and a call without arguments both give an empty text.
  std::string Arguments() const {
    std::string t;
    if (!appels.empty())
      for (const std::string& a : appels.back().arguments) t += (t.empty() ? "" : " ") + a;
    return t;
  }

  // The answer: the result, every Cardinal out value, every array out value.
  Reponse reponse = Reponse::Nil;
  uint32_t numero = 0;
  std::vector<uint32_t> tableau;
  // ErreurTableau: an array-operation result of that table with those
  // articles in error.
  TTableBase* tableErreurs = nullptr;
  std::vector<uint32_t> enErreur;
  // Runs before the answer is written (as the server's changes reach the
  // replica before its answer).
  std::function<void()> avantReponse;
  // Calls accumulate in order of arrival and nothing here clears them; Methode and Arguments look
  // at the last one only.
  std::vector<Appel> appels;
  // Off: the calls are decoded but neither described nor kept (measures).
  bool decrire = true;

 private:
  // Examples: the string L1 gives 'L1' with its quotes, an array of 3 and 5 gives [3,5], and a set
  // whose bytes are 01 and 80 gives 0180.
  static std::string Texte(const TValeurTrame& v) {
    char tampon[32];
    switch (v.Type->Genre) {
      case TypeGenreType::Entier: {
        int64_t n = 0;
        // Four-byte integers share one kind, so the type's name decides the sign: the bits
        // FFFFFFFF read as -1 for "Integer" and as 4294967295 for any other name. Smaller sizes
        // are read as unsigned.
        if (v.Type->Taille == 4)
          n = std::strcmp(v.Type->Nom, "Integer") == 0 ? int64_t{*static_cast<const int32_t*>(v.Adresse)}
                                                       : int64_t{*static_cast<const uint32_t*>(v.Adresse)};
        else if (v.Type->Taille == 2)
          n = *static_cast<const uint16_t*>(v.Adresse);
        else
          n = *static_cast<const uint8_t*>(v.Adresse);
        return std::to_string(n);
      }
      case TypeGenreType::Enumeration:
        return std::to_string(*static_cast<const uint8_t*>(v.Adresse));
      case TypeGenreType::Reel:
        std::snprintf(tampon, sizeof tampon, "%.10g", *static_cast<const double*>(v.Adresse));
        return tampon;
      case TypeGenreType::Chaine:
        return "'" + *static_cast<const std::string*>(v.Adresse) + "'";
      case TypeGenreType::Ensemble: {
        std::string t;
        for (int32_t i = 0; i < v.Type->Taille; ++i) {
          std::snprintf(tampon, sizeof tampon, "%02X", static_cast<const uint8_t*>(v.Adresse)[i]);
          t += tampon;
        }
        return t;
      }
      case TypeGenreType::Tableau: {
        std::string t = "[";
        void* tableauC = const_cast<void*>(v.Adresse);
        const int32_t n = v.Type->Tableau->Longueur(tableauC);
        // Each element goes through Texte again with the element type, so nested arrays and arrays
        // of objects are described too.
        for (int32_t i = 0; i < n; ++i)
          t += (i ? "," : "") + Texte({v.Type->Tableau->Element(tableauC, i), v.Type->Element});
        return t + "]";
      }
      case TypeGenreType::Classe:
        return Texte(v.Type->LireObjet(v.Adresse));
      default:
        return "?";
    }
  }

  // The objects that the routines send.
  static std::string Texte(TObject* o) {
    // A null object fails each cast in turn and ends as "nil" on the last line; an object of a
    // class not tested here is described by its class name alone.
    if (auto* p = dynamic_cast<TNumeroEtGenreApport*>(o))
      return "(" + std::to_string(p->Numero) + "," + std::to_string(p->Genre) + ")";
    if (auto* p = dynamic_cast<TNumeroEtGenreFamille*>(o))
      return "(" + std::to_string(p->Numero) + "," + std::to_string(p->Genre) + ")";
    if (auto* t = dynamic_cast<TArrayOfNumero*>(o)) {
      std::string texte = "[";
      for (int32_t i = 0; i < t->GetNombreElements(); ++i) texte += (i ? "," : "") + std::to_string(t->GetElements(i));
      return texte + "]";
    }
    if (auto* f = dynamic_cast<TMemoryStream*>(o)) return "'" + std::string(f->Contenu()) + "'";
    if (auto* a = dynamic_cast<TObjetNetArticle*>(o)) {
      // The table and the record's first bytes, as read.
      std::string texte = a->NomTable() + ":";
      const auto* octets = static_cast<const uint8_t*>(a->Enregistrement());
      char tampon[4];
      // Prints 24 bytes as 48 hexadecimal digits; a null record leaves just the table name and the
      // colon.
      for (int i = 0; octets && i < 24; ++i) {
        std::snprintf(tampon, sizeof tampon, "%02X", octets[i]);
        texte += tampon;
      }
      return texte;
    }
    return o ? o->ClassName() : "nil";
  }

  // The value arrives freshly created by its type. A kind or size without a case here stays as
  // created and is sent that way.
  void Remplir(const TInfoType* type, void* valeur) {
    switch (type->Genre) {
      case TypeGenreType::Entier:
        if (type->Taille == 4) *static_cast<uint32_t*>(valeur) = numero;
        break;
      case TypeGenreType::Tableau:
        // Only arrays of four-byte integers receive the scripted table. The array is resized first
        // so that each element has an address to write to; an empty table gives an empty array.
        if (type->Element && type->Element->Genre == TypeGenreType::Entier && type->Element->Taille == 4) {
          type->Tableau->Redimensionner(valeur, static_cast<int32_t>(tableau.size()));
          for (size_t i = 0; i < tableau.size(); ++i)
            *static_cast<uint32_t*>(type->Tableau->Element(valeur, static_cast<int32_t>(i))) = tableau[i];
        }
        break;
      case TypeGenreType::Interface: {
        // Stays null for Reponse::Nil, which is how a service answers when it has nothing to
        // report.
        Ref<IResultat> r;
        if (reponse == Reponse::Succes) r = Nouveau<TResultat>();
        if (reponse == Reponse::Erreur) r = Nouveau<TResultatBaseArticleInexistant>();
        if (reponse == Reponse::ErreurTableau) {
          auto* t = Nouveau<TResultatBaseSuppressionTableauPartielle>();
          t->SetTable(tableErreurs);
          for (uint32_t a : enErreur) t->AjouterArticleEnErreur(a);
          r = t;
        }
        type->EcrireInterface(valeur, r.get());
        break;
      }
      default:
        break;
    }
  }

  // Not owned: the list must outlive the calls, because each one searches it for its proxy.
  TListeProxiesServicesInvocables* liste_;
};

}  // namespace tq::essai
