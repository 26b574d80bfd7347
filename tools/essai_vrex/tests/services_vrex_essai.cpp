#include "tools/essai_vrex/tests/services_vrex_essai.h"

#include <utility>

#include "base/resultats/resultat_base.h"
#include "model/entities/cours.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "model/entities/partition.h"
#include "model/entities/placement_cours.h"
#include "model/entities/ponderation.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_matieres.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_cursus.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_incompatibilite_matieres.h"
#include "services/interfaces/service_matiere.h"
#include "services/interfaces/service_module.h"
#include "services/interfaces/service_partition.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_typologie_cours.h"

namespace tq::essai {

std::vector<std::string> ValeursAppelVrex(const std::string& appel) {
  std::vector<std::string> r;
  size_t i = appel.find('(');
  if (i == std::string::npos) return r;
  ++i;
  while (i < appel.size() && appel[i] != ')') {
    std::string v;
    if (appel[i] == '\'') {
      const size_t fin = appel.find('\'', i + 1);
      v = appel.substr(i + 1, fin - i - 1);
      i = fin + 1;
    } else {
      const size_t fin = appel.find_first_of(",)", i);
      v = appel.substr(i, fin - i);
      i = fin;
    }
    r.push_back(v);
    if (i < appel.size() && appel[i] == ',') i += 2;
  }
  return r;
}

namespace {

using TReponseFaux = TFauxService::TReponse;

Ref<IResultat> ResultatLocal(TResultat* r) { return Ref<IResultat>(r); }
Ref<IResultat> RefusFaux() { return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>()); }
uint32_t Numero(const std::string& v) { return static_cast<uint32_t>(std::stoul(v)); }

// The numbers of an array value "[1 2 3]".
std::vector<uint32_t> Numeros(const std::string& v) {
  std::vector<uint32_t> r;
  size_t i = 1;
  while (i < v.size() && v[i] != ']') {
    size_t fin = v.find_first_of(" ]", i);
    r.push_back(Numero(v.substr(i, fin - i)));
    i = v[fin] == ' ' ? fin + 1 : fin;
  }
  return r;
}

// A deletion of the articles of a table, the relations following.
Ref<IResultat> SupprimerLocalement(TNetXi* table, const std::vector<uint32_t>& articles) {
  for (uint32_t a : articles)
    if (XiExiste(table->GetXi(), a))
      if (Ref<IResultat> r = ResultatLocal(table->SupprimerArticle(a))) return r;
  return nullptr;
}

// Each course of the array rewritten locally; an unknown one refuses.
template <class F>
Ref<IResultat> ModifierCoursLocalement(const std::vector<uint32_t>& cours, F&& changer) {
  for (uint32_t a : cours) {
    TypeCoursMemoire c;
    if (!TCours::Lire(a, c)) return RefusFaux();
    changer(c);
    if (Ref<IResultat> r = ResultatLocal(TableCoursCourante()->ModifierArticle(a, &c))) return r;
  }
  return nullptr;
}

uint32_t PaireMatieres(uint32_t a, uint32_t b) {
  uint32_t relation = 0;
  return ChercherRelationMatieres(a, b, relation) ? relation : 0;
}

// The routine of each method that changes the local tables, from the last
// call of its fake.
std::map<std::string, TReponseFaux> RoutinesFaux(std::map<std::string, TFauxService*>& faux) {
  const auto dernier = [&faux](const char* service) { return ValeursAppelVrex(faux.at(service)->Appels().back()); };
  std::map<std::string, TReponseFaux> r;
  r["IServiceMatiere.Creer"] = [dernier](uint32_t& cree) {
    const auto v = dernier("IServiceMatiere");
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, v[0]);
    SetLibelleMatiere(m, v[1]);
    return ResultatLocal(TableMatiereCourante()->CreerArticle(&m, cree));
  };
  r["IServiceMatiere.SupprimerTableau"] = [dernier](uint32_t&) {
    return SupprimerLocalement(TableMatiereCourante(), Numeros(dernier("IServiceMatiere")[0]));
  };
  r["IServiceIncompatibiliteMatieres.Creer"] = [dernier](uint32_t& cree) {
    const auto v = dernier("IServiceIncompatibiliteMatieres");
    const uint32_t a = Numero(v[0]), b = Numero(v[1]);
    for (auto [p, s] : {std::pair{a, b}, {b, a}}) {
      if (PaireMatieres(p, s)) continue;
      TypeRelationMatieresMemoire relation;
      InitialiserRelationMatieres(relation);
      relation.Matiere1 = p;
      relation.Matiere2 = s;
      uint32_t numero = 0;
      if (Ref<IResultat> e = ResultatLocal(TableRelationMatieresCourante()->CreerArticle(&relation, numero))) return e;
    }
    cree = PaireMatieres(a, b);
    return Ref<IResultat>();
  };
  r["IServiceIncompatibiliteMatieres.RendreCompatible"] = [dernier](uint32_t&) {
    const auto v = dernier("IServiceIncompatibiliteMatieres");
    const uint32_t a = Numero(v[0]), b = Numero(v[1]);
    if (!PaireMatieres(a, b)) return RefusFaux();
    return SupprimerLocalement(TableRelationMatieresCourante(), {PaireMatieres(b, a), PaireMatieres(a, b)});
  };
  const auto creerCursusOuModule = [](TNetXi* table, const std::string& libelle, const std::string& code,
                                      uint32_t& cree) {
    TypeCursusMemoire c;
    InitialiserCursus(c);
    c.Libelle = Type_ChaineCourte50::DepuisTexte(libelle);
    c.Code = Type_ChaineCourte20::DepuisTexte(code);
    return ResultatLocal(table->CreerArticle(&c, cree));
  };
  r["IServiceModule.CreerAvecCode"] = [dernier, creerCursusOuModule](uint32_t& cree) {
    const auto v = dernier("IServiceModule");
    return creerCursusOuModule(TableModulesCourante(), v[0], v[1], cree);
  };
  r["IServiceCursus.Creer"] = [dernier, creerCursusOuModule](uint32_t& cree) {
    const auto v = dernier("IServiceCursus");
    return creerCursusOuModule(TableCursusCourante(), v[0], v[1], cree);
  };
  r["IServiceModule.SupprimerTableau"] = [dernier](uint32_t&) {
    return SupprimerLocalement(TableModulesCourante(), Numeros(dernier("IServiceModule")[0]));
  };
  r["IServiceCursus.SupprimerTableau"] = [dernier](uint32_t&) {
    return SupprimerLocalement(TableCursusCourante(), Numeros(dernier("IServiceCursus")[0]));
  };
  r["IServiceCursus.AjouterModule"] = [dernier](uint32_t& cree) {
    const auto v = dernier("IServiceCursus");
    TypeRelationCursusModuleMemoire relation;
    InitialiserRelationCursusModule(relation);
    relation.Cursus = Numero(v[0]);
    relation.Module = Numero(v[1]);
    return ResultatLocal(TableRelationsCursusModuleCourante()->CreerArticle(&relation, cree));
  };
  r["IServiceCursus.EnleverModule"] = [dernier](uint32_t&) {
    const auto v = dernier("IServiceCursus");
    uint32_t lien = 0;
    if (!ChercherRelationCursusModule(Numero(v[1]), Numero(v[0]), lien)) return RefusFaux();
    return SupprimerLocalement(TableRelationsCursusModuleCourante(), {lien});
  };
  r["IServiceProfesseur.Creer"] = [dernier](uint32_t& cree) {
    const auto v = dernier("IServiceProfesseur");
    TypeRessourceMemoire p;
    TRessource::InitialiserEnregistrement(p, GenreProfesseur, 0);
    p.Code = Type_ChaineCourte16::DepuisTexte(v[0]);
    p.Nom = Type_ChaineCourte30::DepuisTexte(v[1]);
    p.Prenom = Type_ChaineCourte30::DepuisTexte(v[2]);
    return ResultatLocal(TableRessourcesCourante()->CreerArticle(&p, cree));
  };
  r["IServiceClasse.Creer"] = [dernier](uint32_t& cree) {
    const auto v = dernier("IServiceClasse");
    TypeRessourceMemoire c;
    TRessource::InitialiserEnregistrement(c, GenreClasse, 0);
    c.Code = Type_ChaineCourte16::DepuisTexte(v[0]);
    c.Nom = Type_ChaineCourte30::DepuisTexte(v[1]);
    c.EffectifSaisi = Numero(v[2]);
    return ResultatLocal(TableRessourcesCourante()->CreerArticle(&c, cree));
  };
  r["IServiceClasse.ModifierLiensSelonEleves"] = [dernier](uint32_t&) {
    const auto v = dernier("IServiceClasse");
    TNetRessource* ressources = TableRessourcesCourante();
    TypeRessourceMemoire c;
    if (!XiLireDans(ressources->GetXi(), Numero(v[0]), &c)) return RefusFaux();
    c.Eleves.LiensSelonEleves = static_cast<uint8_t>(Numero(v[1]));
    return ResultatLocal(ressources->ModifierArticle(Numero(v[0]), &c));
  };
  // The member joins the grouping as the server's order would bring it.
  r["IServiceGroupe.AjouterComposante"] = [dernier](uint32_t&) {
    const auto v = dernier("IServiceGroupe");
    void* t = TableRessourcesCourante()->GetXi();
    TypeRessourceMemoire membre, groupe;
    if (!XiLireDans(t, Numero(v[0]), &membre) || !XiLireDans(t, Numero(v[1]), &groupe)) return RefusFaux();
    TypeRelationRessourcesMemoire relation;
    InitialiserRelationRessources(relation);
    relation.Ressource1 = Numero(v[1]);
    relation.Genre1 = groupe.Genre;
    relation.Code1 = groupe.Code;
    relation.Nom1 = groupe.Nom;
    relation.Ressource2 = Numero(v[0]);
    relation.Genre2 = membre.Genre;
    relation.Code2 = membre.Code;
    relation.Nom2 = membre.Nom;
    uint32_t numero = 0;
    return ResultatLocal(TableRelationsRessourcesCourante()->CreerArticle(&relation, numero));
  };
  r["IServicePartition.Creer"] = [dernier](uint32_t& cree) {
    const auto v = dernier("IServicePartition");
    TypePartitionMemoire p{};
    p.Nom = Type_ChaineCourte30::DepuisTexte(v[0]);
    p.Classe = Numero(v[1]);
    return ResultatLocal(TablePartitionsCourante()->CreerArticle(&p, cree));
  };
  r["IServiceGroupe.Creer"] = [dernier](uint32_t& cree) {
    const auto v = dernier("IServiceGroupe");
    TypeRessourceMemoire g;
    TRessource::InitialiserEnregistrement(g, GenreGroupe, Numero(v[2]));
    g.Code = Type_ChaineCourte16::DepuisTexte(v[0]);
    g.Nom = Type_ChaineCourte30::DepuisTexte(v[1]);
    return ResultatLocal(TableRessourcesCourante()->CreerArticle(&g, cree));
  };
  r["IServiceTypologieCours.Creer"] = [dernier](uint32_t& cree) {
    const auto v = dernier("IServiceTypologieCours");
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    t.Nom = Type_ChaineCourte13::DepuisTexte(v[0]);
    t.Structure = static_cast<uint8_t>(Numero(v[1]));
    return ResultatLocal(TableTypologieCoursCourante()->CreerArticle(&t, cree));
  };
  // The course service's placement properties and deletion: the Cours
  // cases script refusals the landed service gives by no rule of its own.
  const auto cours = [dernier] { return dernier("IServiceCours"); };
  r["IServiceCours.ModifierProprietesPlacementTableau"] = [cours](uint32_t&) {
    const auto v = cours();
    const uint32_t mobilite = Numero(v[2]);
    return ModifierCoursLocalement(Numeros(v[0]), [&](TypeCoursMemoire& c) {
      c.Mobile = mobilite >= Mobile ? 1 : 0;
      c.Fractionnement = mobilite == Cumulable ? Superposable : v[1] == "1" ? SansSuperposition : NonFractionnable;
    });
  };
  // The course's relations go with it, as the server's orders would take them.
  r["IServiceCours.SupprimerTableau"] = [cours](uint32_t&) {
    const std::vector<uint32_t> tableau = Numeros(cours()[0]);
    std::vector<uint32_t> relations;
    for (uint32_t c : tableau)
      ParcourirRelationsDuCours(TableRelationsCoursCourante(), c, 0, [&](uint32_t a, const TypeRelationCoursMemoire&) {
        relations.push_back(a);
        return false;
      });
    if (Ref<IResultat> e = SupprimerLocalement(TableRelationsCoursCourante(), relations)) return e;
    return SupprimerLocalement(TableCoursCourante(), tableau);
  };
  return r;
}

}  // namespace

void TFauxServicesVrex::Installer(TListeProxiesServicesInvocables* liste) {
  Faux.clear();
  const std::pair<const char*, const TInfoInterfaceService*> services[] = {
      {"IServiceMatiere", &InfoInterface<IServiceMatiere>()},
      {"IServiceIncompatibiliteMatieres", &InfoInterface<IServiceIncompatibiliteMatieres>()},
      {"IServiceModule", &InfoInterface<IServiceModule>()},
      {"IServiceCursus", &InfoInterface<IServiceCursus>()},
      {"IServiceTypologieCours", &InfoInterface<IServiceTypologieCours>()},
      {"IServiceProfesseur", &InfoInterface<IServiceProfesseur>()},
      {"IServicePartition", &InfoInterface<IServicePartition>()},
      {"IServiceGroupe", &InfoInterface<IServiceGroupe>()},
      // Reached by the cascades of the services above.
      {"IServicePersonnalisationCursus", &InfoInterface<IServicePersonnalisationCursus>()},
      {"IServiceFamille", &InfoInterface<IServiceFamille>()},
  };
  for (const auto& [nom, info] : services)
    if (TFauxService* f = EnregistrerFauxService(liste, *info)) Faux[nom] = f;
  // The classes' cases script a refusal of the identifier step alone and
  // read the headcount and the memberships the class and group services are
  // sent.
  const std::pair<const char*, const TInfoInterfaceService*> scriptes[] = {
      {"IServiceClasse", &InfoInterface<IServiceClasse>()},
      {"IServiceGroupe", &InfoInterface<IServiceGroupe>()},
  };
  for (const auto& [nom, info] : scriptes)
    if (!Faux.count(nom))
      if (TFauxService* f = RemplacerParFauxService(liste, *info)) Faux[nom] = f;
  // Built in part: what it has runs, the rest is answered here.
  Relayes.clear();
  if (TFauxService* f = RelayerParFauxService(liste, InfoInterface<IServiceCours>())) {
    Faux["IServiceCours"] = f;
    Relayes.insert("IServiceCours");
  } else if (TFauxService* g = EnregistrerFauxService(liste, InfoInterface<IServiceCours>())) {
    Faux["IServiceCours"] = g;
  }
  for (auto& [methode, routine] : RoutinesFaux(Faux)) {
    const std::string service = methode.substr(0, methode.find('.'));
    if (Faux.count(service)) Faux[service]->Repondre(methode.substr(service.size() + 1), routine);
  }
}

bool TFauxServicesVrex::Simule(const std::string& appel) const {
  const std::string service = appel.substr(0, appel.find('.'));
  if (!Faux.count(service)) return false;
  if (!Relayes.count(service)) return true;
  std::map<std::string, TFauxService*> faux = Faux;
  return RoutinesFaux(faux).count(appel.substr(0, appel.find('('))) != 0;
}

bool TFauxServicesVrex::Refuser(const std::string& methode) {
  const std::string service = methode.substr(0, methode.find('.'));
  auto f = Faux.find(service);
  if (f == Faux.end() || (Relayes.count(service) && !Simule(methode))) return false;
  f->second->Repondre(methode.substr(service.size() + 1), [](uint32_t&) { return RefusFaux(); });
  return true;
}

void TFauxServicesVrex::Retablir(const std::string& methode) {
  const std::string service = methode.substr(0, methode.find('.'));
  auto f = Faux.find(service);
  if (f == Faux.end()) return;
  std::map<std::string, TReponseFaux> routines = RoutinesFaux(Faux);
  auto r = routines.find(methode);
  if (r == routines.end() && Relayes.count(service)) {
    f->second->Oublier(methode.substr(service.size() + 1));
    return;
  }
  f->second->Repondre(
      methode.substr(service.size() + 1), r != routines.end() ? r->second : [](uint32_t&) { return Ref<IResultat>(); });
}

std::map<std::string, size_t> TFauxServicesVrex::Marque() const {
  std::map<std::string, size_t> r;
  for (const auto& [nom, f] : Faux) r[nom] = f->Appels().size();
  return r;
}

std::map<std::string, std::vector<std::string>> TFauxServicesVrex::Depuis(
    const std::map<std::string, size_t>& marque) const {
  std::map<std::string, std::vector<std::string>> r;
  for (const auto& [nom, f] : Faux) {
    const size_t debut = marque.count(nom) ? marque.at(nom) : 0;
    for (size_t i = debut; i < f->Appels().size(); ++i) r[nom].push_back(nom + "." + f->Appels()[i]);
  }
  return r;
}

}  // namespace tq::essai
