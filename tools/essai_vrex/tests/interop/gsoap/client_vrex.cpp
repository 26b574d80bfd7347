// gSOAP client of the service's test host, compiled by client_vrex.py
// against the code that wsdl2h and soapcpp2 generate from the served
// description (test only: gSOAP never links into our programs).
//   client_vrex BASE < calls
// A call per line: case, then "user:password" or "-" for none. Prints
// "case\tJSON" per call: Version's answer as a JSON text, {"faute": [code,
// text]} or {"http": status}. The case "matieres" reads the host's planning
// instead: the subjects' count, the labels of the first three sent as an
// array, a curriculum's contribution's duration, a refused creation, the
// teachers' count, the names and dates of birth of the first three sent as
// an array, and the weeks of the first teacher in its first course sent
// back ("sent" when the call went through, or the server refused it, and
// they read back unchanged), then whether the first class's personalisation
// of the three subjects sent as an array gives them back; "nombre_matieres"
// calls NombreMatieres. The case "cours" reads the Cours port: durations of
// three courses as doubles, calendar weeks of sent weeks, a weighting's two
// parts, a placed course's sessions and a creation whose arrays are read
// before it is refused, then the rooms sent as arrays to be sorted by group
// of rooms and for their capacities; each answers "ok" or what it read.
// The case "etudiants" sends every student as an array for their dates of
// birth and whether they repeat (as read one by one: "ok") and creates a
// student born on 6 May 2004; "etudiants_non_geres" checks a student key on
// a base that does not manage students.
// The case "tdoptions" sends three TD groups as arrays for their partitions
// and their flags of hours left out of the counts, compared with the reads
// one by one, and a TD of no partition whose creation is refused.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "BindingAdmin.nsmap"
#include "rejouer_vrex.h"

namespace {

// Replays calls against the service through the generated gSOAP proxies and prints one
// tab-separated line per result. The main loop gives every input line its own soap context and
// hands it to the reader of its case; the readers mostly send an array, then compare the answer
// with the same values asked one by one. The context is the shared state: it owns the answers'
// arrays until it is cleaned at the end of the line, carries the credentials, which a call uses
// up, and holds the last fault, which has to be turned into text before the next call replaces it.
std::string TexteJson(const std::string& s) { return rejouer::Texte(s); }

// Turns the failure left in the context by the last call into JSON, so it has to run before
// another call is made. A null code or text becomes an empty string.
std::string FauteJson(soap* s) {
  // SOAP 1.1 faults travel with HTTP status 500, so a 500 goes on to the fault's code and text,
  // while another status from 300 up is given by itself: 401 prints {"http":401}.
  if (s->status >= 300 && s->status != 500) return "{\"http\":" + std::to_string(s->status) + "}";
  const char* code = *soap_faultcode(s);
  const char* texte = *soap_faultstring(s);
  std::string c = code ? code : "";
  // Drops the namespace prefix, which may vary without changing the meaning: "SOAP-ENV:Client"
  // gives "Client". Without a colon, find returns npos and npos + 1 wraps to 0, so the whole code
  // is kept.
  return "{\"faute\":[" + TexteJson(c.substr(c.find(':') + 1)) + "," + TexteJson(texte ? texte : "") + "]}";
}

// A null array gives "[]", like an empty one, because the loop's condition tests the pointer
// before it reads the size.
template <class T>
std::string TextesJson(const T* tableau) {
  std::string r = "[";
  for (int i = 0; tableau && i < tableau->__size; ++i) r += (i ? "," : "") + TexteJson(tableau->__ptritem[i]);
  return r + "]";
}

// Prints the teachers' four results. It is a template because the caller's lambda has a type of
// its own; identifier() renews the credentials and returns the same context as s, so it has to
// stand in each call, while s serves to read the faults.
template <class Identifier>
void LireEnseignants(soap* s, const std::string& base, Identifier&& identifier) {
  const std::string adresse = base + "/Enseignants";
  const char* e = adresse.c_str();
  ns4__TousLesEnseignantsResponse tous;
  std::vector<unsigned int> cles;
  if (soap_call_ns4__TousLesEnseignants(identifier(), e, nullptr, tous) == SOAP_OK && tous.return_) {
    cles.assign(tous.return_->__ptritem, tous.return_->__ptritem + tous.return_->__size);
    std::cout << "nombre_enseignants\t" << cles.size() << '\n';
  } else {
    std::cout << "nombre_enseignants\t" << FauteJson(s) << '\n';
  }
  // Sorted first so that the three teachers kept do not depend on the order of the answer; min
  // keeps the resize from adding zero keys when there are fewer than three.
  std::sort(cles.begin(), cles.end());
  cles.resize(std::min<size_t>(cles.size(), 3));
  ArrayOfTTqVrexCleEnseignant tableau;
  // The request borrows the vector's buffer, so cles must not grow or be reallocated as long as
  // tableau is sent.
  tableau.__ptritem = cles.data();
  tableau.__size = static_cast<int>(cles.size());
  ns4__NomsTableauDEnseignantsResponse noms;
  std::cout << "noms_enseignants\t"
            << (soap_call_ns4__NomsTableauDEnseignants(identifier(), e, nullptr, &tableau, noms) == SOAP_OK
                    ? TextesJson(noms.return_)
                    : FauteJson(s))
            << '\n';
  ns4__DatesDeNaissanceTableauDEnseignantsResponse dates;
  std::cout << "naissances\t"
            << (soap_call_ns4__DatesDeNaissanceTableauDEnseignants(identifier(), e, nullptr, &tableau, dates) ==
                        SOAP_OK
                    ? TextesJson(dates.return_)
                    : FauteJson(s))
            << '\n';
  // The first teacher's first course: its weeks sent back, then read again.
  std::string r = "\"no course\"";
  ns4__CoursEnseignantResponse cours;
  ns4__DomaineEnseignantDansLeCoursResponse avant, apres;
  ns4__ModifierDomaineEnseignantDansLeCoursResponse modifie;
  // The empty test comes first because cles[0] is an argument of the call. A teacher without
  // courses is no failure and leaves the text "no course".
  if (cles.empty() || soap_call_ns4__CoursEnseignant(identifier(), e, nullptr, cles[0], cours) != SOAP_OK) {
    r = FauteJson(s);
  } else if (cours.return_ && cours.return_->__size > 0) {
    const unsigned int c = cours.return_->__ptritem[0];
    // Sent: the call answered, or the server refused it (the service's
    // form: a second line), the weeks being valid; read back unchanged.
    if (soap_call_ns4__DomaineEnseignantDansLeCours(identifier(), e, nullptr, cles[0], c, avant) != SOAP_OK ||
        !avant.return_) {
      r = FauteJson(s);
    } else {
      // The array received is sent back as it is, without a copy; the context still owns it, and
      // main cleans the context only after the case is over.
      const int envoi =
          soap_call_ns4__ModifierDomaineEnseignantDansLeCours(identifier(), e, nullptr, cles[0], c, avant.return_,
                                                              modifie);
      const char* texte = envoi == SOAP_OK ? nullptr : *soap_faultstring(s);
      const bool refusParServeur = texte && std::string(texte).find("\r\n") != std::string::npos;
      // Copied to a string now, since the second read of the weeks replaces the fault held by the
      // context.
      const std::string faute = envoi == SOAP_OK ? std::string() : FauteJson(s);
      if (envoi != SOAP_OK && !refusParServeur) {
        r = faute;
      } else if (soap_call_ns4__DomaineEnseignantDansLeCours(identifier(), e, nullptr, cles[0], c, apres) != SOAP_OK ||
                 !apres.return_) {
        r = FauteJson(s);
      } else {
        const std::vector<unsigned short> a(avant.return_->__ptritem, avant.return_->__ptritem + avant.return_->__size);
        const std::vector<unsigned short> b(apres.return_->__ptritem, apres.return_->__ptritem + apres.return_->__size);
        // Two empty lists would be equal but prove nothing, hence the second test. Otherwise both
        // sizes are shown: 12 weeks that come back as 11 print "12 weeks, then 11".
        r = a == b && !a.empty() ? "\"sent\""
                                 : "\"" + std::to_string(a.size()) + " weeks, then " + std::to_string(b.size()) + "\"";
      }
    }
  }
  std::cout << "domaine_enseignant\t" << r << '\n';
}

// gSOAP forgets the credentials after each call: given again before each.
void LireMatieres(soap* s, const std::string& base, const std::string& utilisateur, const std::string& motDePasse) {
  // Stores pointers and not copies: both strings belong to the caller and have to outlive the
  // calls.
  const auto identifier = [&] {
    s->userid = utilisateur.c_str();
    s->passwd = motDePasse.c_str();
    return s;
  };
  const std::string matieres = base + "/Matieres", cursus = base + "/ModulesCursus";
  ns2__ToutesLesMatieresResponse toutes;
  std::vector<unsigned int> cles;
  if (soap_call_ns2__ToutesLesMatieres(identifier(), matieres.c_str(), nullptr, toutes) == SOAP_OK && toutes.return_) {
    cles.assign(toutes.return_->__ptritem, toutes.return_->__ptritem + toutes.return_->__size);
    std::cout << "nombre_matieres\t" << cles.size() << '\n';
  } else {
    std::cout << "nombre_matieres\t" << FauteJson(s) << '\n';
  }
  std::sort(cles.begin(), cles.end());
  cles.resize(std::min<size_t>(cles.size(), 3));
  // Sent twice, for the labels here and for the personalisation at the end, so cles must keep its
  // content and its buffer until then.
  ArrayOfTTqVrexCleMatiere tableau;
  tableau.__ptritem = cles.data();
  tableau.__size = static_cast<int>(cles.size());
  ns2__LibellesTableauDeMatieresResponse libelles;
  std::string r;
  if (soap_call_ns2__LibellesTableauDeMatieres(identifier(), matieres.c_str(), nullptr, &tableau, libelles) ==
          SOAP_OK &&
      libelles.return_) {
    r = "[";
    for (int i = 0; i < libelles.return_->__size; ++i) r += (i ? "," : "") + TexteJson(libelles.return_->__ptritem[i]);
    r += "]";
  } else {
    r = FauteJson(s);
  }
  std::cout << "libelles\t" << r << '\n';
  ns3__TousLesCursusResponse tous;
  ns3__MatieresTypesHorsModuleCursusResponse apports;
  ns3__DureeDeMatiereTypeResponse duree;
  const char* c = cursus.c_str();
  // Each call needs a key from the answer before it, and && stops at the first failure or empty
  // list, which keeps index 0 valid: the first curriculum, its first contribution outside a
  // module, then the duration of that one asked in "h".
  if (soap_call_ns3__TousLesCursus(identifier(), c, nullptr, tous) == SOAP_OK && tous.return_ &&
      tous.return_->__size > 0 &&
      soap_call_ns3__MatieresTypesHorsModuleCursus(identifier(), c, nullptr, tous.return_->__ptritem[0], apports) ==
          SOAP_OK &&
      apports.return_ && apports.return_->__size > 0 &&
      soap_call_ns3__DureeDeMatiereType(identifier(), c, nullptr, apports.return_->__ptritem[0], "h", duree) == SOAP_OK)
    r = TexteJson(duree.return_);
  else
    r = FauteJson(s);
  std::cout << "duree_apport\t" << r << '\n';
  ns2__CreerMatiereResponse creee;
  // A label of 31 characters, sent to be refused; "created" in the output would show that it was
  // taken.
  const int e = soap_call_ns2__CreerMatiere(identifier(), matieres.c_str(), nullptr, std::string(31, 'x'), "C", creee);
  std::cout << "creation_refusee\t" << (e == SOAP_OK ? std::string("\"created\"") : FauteJson(s)) << '\n';
  LireEnseignants(s, base, identifier);
  // The first class's personalisation of the three subjects: none, so they
  // come back as themselves.
  const std::string promotions = base + "/Promotions";
  ns5__ToutesLesPromotionsResponse classes;
  ns5__PersonnalisationTableauDeMatieresPromotionResponse perso;
  // The size is tested before min_element is used, because its result on an empty array must not
  // be dereferenced. Taking the lowest key makes the class independent of the answer's order.
  if (soap_call_ns5__ToutesLesPromotions(identifier(), promotions.c_str(), nullptr, classes) != SOAP_OK ||
      !classes.return_ || classes.return_->__size == 0) {
    r = FauteJson(s);
  } else if (soap_call_ns5__PersonnalisationTableauDeMatieresPromotion(
                 identifier(), promotions.c_str(), nullptr,
                 *std::min_element(classes.return_->__ptritem, classes.return_->__ptritem + classes.return_->__size),
                 &tableau, perso) != SOAP_OK ||
             !perso.return_) {
    r = FauteJson(s);
  } else {
    r = std::vector<unsigned int>(perso.return_->__ptritem, perso.return_->__ptritem + perso.return_->__size) == cles
            ? "true"
            : "false";
  }
  std::cout << "personnalisations\t" << r << '\n';
}

// On success the values read are dropped and only "ok" is printed; otherwise lu becomes a JSON
// text, so a fault passed in it appears quoted inside that text.
std::string Verdict(bool ok, const std::string& lu) { return ok ? "\"ok\"" : TexteJson(lu); }

// The rooms sent as arrays: sorted by group of rooms the same whatever the
// order sent, a group first; capacities as read one by one.
template <class Identifier>
void LireSalles(const std::string& base, Identifier&& identifier) {
  const std::string url = base + "/Salles";
  const char* c = url.c_str();
  ns10__ToutesLesSallesResponse toutes;
  std::vector<unsigned int> cles;
  if (soap_call_ns10__ToutesLesSalles(identifier(), c, nullptr, toutes) == SOAP_OK && toutes.return_)
    cles.assign(toutes.return_->__ptritem, toutes.return_->__ptritem + toutes.return_->__size);
  std::sort(cles.begin(), cles.end());
  // The same rooms in the opposite order: a sort that left ties in the order received would give
  // two different answers.
  std::vector<unsigned int> inverse(cles.rbegin(), cles.rend());
  ArrayOfTTqVrexCleSalle croissant, decroissant;
  croissant.__ptritem = cles.data();
  croissant.__size = decroissant.__size = static_cast<int>(cles.size());
  decroissant.__ptritem = inverse.data();
  ns10__TrierTableauDeSallesParGroupeDeSallesResponse tri, triInverse;
  ns10__SalleEstUnGroupeDeSallesResponse groupe;
  bool ok = !cles.empty() &&
            soap_call_ns10__TrierTableauDeSallesParGroupeDeSalles(identifier(), c, nullptr, &croissant, tri) ==
                SOAP_OK &&
            soap_call_ns10__TrierTableauDeSallesParGroupeDeSalles(identifier(), c, nullptr, &decroissant,
                                                                  triInverse) == SOAP_OK &&
            tri.return_ && triInverse.return_ && tri.return_->__size == croissant.__size;
  std::vector<unsigned int> lu;
  if (ok) {
    lu.assign(tri.return_->__ptritem, tri.return_->__ptritem + tri.return_->__size);
    std::vector<unsigned int> autre(triInverse.return_->__ptritem, triInverse.return_->__ptritem + triInverse.return_->__size);
    std::vector<unsigned int> trie = lu;
    std::sort(trie.begin(), trie.end());
    // Three properties together: the same result from both orders, the same rooms as those sent
    // (compared once sorted, so none is lost or doubled), and a group of rooms in first place.
    ok = lu == autre && trie == cles &&
         soap_call_ns10__SalleEstUnGroupeDeSalles(identifier(), c, nullptr, lu[0], groupe) == SOAP_OK &&
         groupe.return_;
  }
  // identifier() is used here only to reach the context, which this function does not receive
  // otherwise. A sort that was read but judged wrong shows its first room instead of a fault.
  std::cout << "salles_tri\t" << Verdict(ok, lu.empty() ? FauteJson(identifier()) : std::to_string(lu[0])) << '\n';
  ns10__CapacitesTableauDeSallesResponse capacites;
  ok = !cles.empty() &&
       soap_call_ns10__CapacitesTableauDeSalles(identifier(), c, nullptr, &croissant, capacites) == SOAP_OK &&
       capacites.return_ && capacites.return_->__size == croissant.__size;
  std::string texte;
  // Stops at the first difference, but only after adding its value: with capacities 30, 25 and 40
  // and a difference on the second, the text is "30 25 ".
  for (size_t i = 0; ok && i < cles.size(); ++i) {
    ns10__CapaciteSalleResponse une;
    ok = soap_call_ns10__CapaciteSalle(identifier(), c, nullptr, cles[i], une) == SOAP_OK &&
         une.return_ == capacites.return_->__ptritem[i];
    texte += std::to_string(capacites.return_->__ptritem[i]) + " ";
  }
  std::cout << "salles_capacites\t" << Verdict(ok, texte) << '\n';
}

// The order of the checks matters: the placed course found midway gives the subject that the
// creation at the end uses. The rooms' checks follow with the same credentials.
void LireCours(soap* s, const std::string& base, const std::string& utilisateur, const std::string& motDePasse) {
  const auto identifier = [&] {
    s->userid = utilisateur.c_str();
    s->passwd = motDePasse.c_str();
    return s;
  };
  const std::string url = base + "/Cours";
  const char* c = url.c_str();
  ns11__TousLesCoursResponse tous;
  std::vector<unsigned int> cles;
  if (soap_call_ns11__TousLesCours(identifier(), c, nullptr, tous) == SOAP_OK && tous.return_)
    cles.assign(tous.return_->__ptritem, tous.return_->__ptritem + tous.return_->__size);
  std::sort(cles.begin(), cles.end());
  // A separate copy of the first three, as the full list is still needed to look for a placed
  // course.
  std::vector<unsigned int> trois(cles.begin(), cles.begin() + std::min<size_t>(cles.size(), 3));
  ArrayOfTTqVrexCleCours tableau;
  tableau.__ptritem = trois.data();
  tableau.__size = static_cast<int>(trois.size());
  ns11__DureesTableauDeCoursResponse durees;
  // Needs exactly three courses; with fewer, the array is not sent and the text printed is empty.
  bool ok = trois.size() == 3 && soap_call_ns11__DureesTableauDeCours(identifier(), c, nullptr, &tableau, durees) ==
                                     SOAP_OK && durees.return_ && durees.return_->__size == 3;
  std::string lu;
  for (int i = 0; ok && i < 3; ++i) {
    ns11__DureeCoursResponse une;
    ok = soap_call_ns11__DureeCours(identifier(), c, nullptr, trois[i], une) == SOAP_OK &&
         une.return_ == durees.return_->__ptritem[i];
    lu += std::to_string(durees.return_->__ptritem[i]) + " ";
  }
  std::cout << "cours_durees\t" << Verdict(ok, lu) << '\n';
  std::vector<unsigned short> semaines = {1, 2, 52};
  ArrayOfTTqVrexSemaine envoyees;
  envoyees.__ptritem = semaines.data();
  envoyees.__size = 3;
  ns11__SemainesEnSemainesCalendairesResponse calendaires;
  ok = soap_call_ns11__SemainesEnSemainesCalendaires(identifier(), c, nullptr, &envoyees, calendaires) == SOAP_OK &&
       calendaires.return_ && calendaires.return_->__size == 3;
  lu.clear();
  for (int i = 0; ok && i < 3; ++i) {
    ns11__SemaineEnSemaineCalendaireResponse une;
    ok = soap_call_ns11__SemaineEnSemaineCalendaire(identifier(), c, nullptr, semaines[i], une) == SOAP_OK &&
         une.return_ == calendaires.return_->__ptritem[i];
    lu += std::to_string(calendaires.return_->__ptritem[i]) + " ";
  }
  std::cout << "cours_semaines\t" << Verdict(ok, lu) << '\n';
  // The host has no weighting service: the planning's one half is found.
  ns11__AccederOuCreerPonderationResponse acces;
  ns11__AccederPonderationResponse demi;
  // 2/4 and 1/2 must give the same key, and APonderationCreee must be false, which shows that the
  // weighting was found and not made.
  ok = soap_call_ns11__AccederOuCreerPonderation(identifier(), c, nullptr, 2, 4, acces) == SOAP_OK &&
       soap_call_ns11__AccederPonderation(identifier(), c, nullptr, 1, 2, demi) == SOAP_OK &&
       acces.return_ == demi.return_ && !acces.APonderationCreee;
  std::cout << "cours_ponderation\t" << Verdict(ok, std::to_string(acces.return_)) << '\n';
  ArrayOfTTqVrexCleCours tousTableau;
  tousTableau.__ptritem = cles.data();
  tousTableau.__size = static_cast<int>(cles.size());
  ns11__PlacesTableauDeCoursResponse places;
  // 0 means not found yet, and the search ends once it is replaced. places is read as one value
  // per course in the order sent, so index i serves both arrays.
  unsigned int place = 0;
  if (soap_call_ns11__PlacesTableauDeCours(identifier(), c, nullptr, &tousTableau, places) == SOAP_OK &&
      places.return_)
    for (int i = 0; i < places.return_->__size && place == 0; ++i) {
      ns11__CoursEstUnCoursSimpleResponse simple;
      if (places.return_->__ptritem[i] != 0.0 &&
          soap_call_ns11__CoursEstUnCoursSimple(identifier(), c, nullptr, cles[i], simple) == SOAP_OK &&
          simple.return_)
        place = cles[i];
    }
  ns11__DetailDesSeancesPlaceesDuCoursResponse detail;
  ns11__DomaineCoursResponse domaine;
  ns11__MatiereCoursResponse matiere;
  // The check expects one session per week of the course's domain, so 10 weeks need 10 sessions.
  // An empty detail fails too, or the loop below would pass without having compared anything.
  ok = place != 0 && soap_call_ns11__DetailDesSeancesPlaceesDuCours(identifier(), c, nullptr, place, detail) == SOAP_OK &&
       soap_call_ns11__DomaineCours(identifier(), c, nullptr, place, domaine) == SOAP_OK &&
       soap_call_ns11__MatiereCours(identifier(), c, nullptr, place, matiere) == SOAP_OK && detail.return_ &&
       domaine.return_ && detail.return_->__size == domaine.return_->__size && detail.return_->__size > 0;
  for (int i = 0; ok && i < detail.return_->__size; ++i)
    ok = detail.return_->__ptritem[i] && detail.return_->__ptritem[i]->Matiere == matiere.return_ &&
         detail.return_->__ptritem[i]->JourEtHeureDebut != 0;
  std::cout << "cours_seances\t" << Verdict(ok, std::to_string(place)) << '\n';
  // A week past the calendar in the domain array: refused once the arrays are read.
  std::vector<unsigned int> enseignant = {1};
  ArrayOfTTqVrexCleEnseignant enseignants;
  enseignants.__ptritem = enseignant.data();
  enseignants.__size = 1;
  ArrayOfTTqVrexCleRegroupement groupes;
  ArrayOfTTqVrexClePromotion promotions;
  ArrayOfTTqVrexCleTDOption options;
  ArrayOfTTqVrexCleSalle salles;
  // 3 is a week of the calendar and 53 is not, so the refusal depends on the second item and shows
  // that the array was read beyond its first.
  std::vector<unsigned short> domaineCree = {3, 53};
  ArrayOfTTqVrexSemaine semainesCreees;
  semainesCreees.__ptritem = domaineCree.data();
  semainesCreees.__size = 2;
  ns11__CreerCoursFixeResponse cree;
  const int e = soap_call_ns11__CreerCoursFixe(identifier(), c, nullptr, matiere.return_, 0.0625, &enseignants, &groupes,
                                               &promotions, &options, &salles, &semainesCreees, cree);
  std::cout << "cours_creation\t" << (e == SOAP_OK ? std::string("\"created\"") : FauteJson(s)) << '\n';
  LireSalles(base, identifier);
}

// The students' cases; false for another case.
bool LireEtudiants(soap* s, const std::string& base, const std::string& cas, const std::string& utilisateur,
                   const std::string& motDePasse) {
  // Turns other cases away before any call, so that main can pass the context on to them unused.
  if (cas != "etudiants" && cas != "etudiants_non_geres") return false;
  const auto identifier = [&] {
    s->userid = utilisateur.c_str();
    s->passwd = motDePasse.c_str();
    return s;
  };
  const std::string url = base + "/Etudiants";
  const char* e = url.c_str();
  if (cas == "etudiants_non_geres") {
    ns8__CleEtudiantEstValideResponse valide;
    std::cout << cas << '\t'
              << (soap_call_ns8__CleEtudiantEstValide(identifier(), e, nullptr, 1, valide) == SOAP_OK
                      ? std::string(valide.return_ ? "true" : "false")
                      : FauteJson(s))
              << '\n';
    return true;
  }
  ns8__TousLesEtudiantsResponse tous;
  std::vector<unsigned int> cles;
  if (soap_call_ns8__TousLesEtudiants(identifier(), e, nullptr, tous) == SOAP_OK && tous.return_)
    cles.assign(tous.return_->__ptritem, tous.return_->__ptritem + tous.return_->__size);
  std::sort(cles.begin(), cles.end());
  ArrayOfTTqVrexCleEtudiant tableau;
  tableau.__ptritem = cles.data();
  tableau.__size = static_cast<int>(cles.size());
  ns8__DatesDeNaissancesTableauDEtudiantsResponse dates;
  // All the students are sent, not just three, as the repeat flags further down need both values
  // to occur among them.
  bool ok = !cles.empty() &&
            soap_call_ns8__DatesDeNaissancesTableauDEtudiants(identifier(), e, nullptr, &tableau, dates) == SOAP_OK &&
            dates.return_ && dates.return_->__size == tableau.__size;
  std::string lu;
  for (size_t i = 0; ok && i < cles.size(); ++i) {
    ns8__DateDeNaissanceEtudiantResponse une;
    // Ten characters is the length of a date such as "2004-05-06", so an empty or shortened date
    // fails even when both reads agree.
    ok = soap_call_ns8__DateDeNaissanceEtudiant(identifier(), e, nullptr, cles[i], une) == SOAP_OK &&
         une.return_ == dates.return_->__ptritem[i] && une.return_.size() == 10;
    lu += dates.return_->__ptritem[i] + " ";
  }
  std::cout << "etudiants_naissances\t" << Verdict(ok, lu.empty() ? FauteJson(s) : lu) << '\n';
  ns8__LeTableauDEtudiantsSontRedoublantsResponse redoublants;
  ok = !cles.empty() &&
       soap_call_ns8__LeTableauDEtudiantsSontRedoublants(identifier(), e, nullptr, &tableau, redoublants) == SOAP_OK &&
       redoublants.return_ && redoublants.return_->__size == tableau.__size;
  // Remember which values were seen. With flags all alike, an array read as a constant would still
  // match, so the verdict asks for at least one student who repeats and one who does not.
  bool vrai = false, faux = false;
  lu.clear();
  for (size_t i = 0; ok && i < cles.size(); ++i) {
    ns8__LEtudiantEstRedoublantResponse un;
    const bool r = redoublants.return_->__ptritem[i];
    ok = soap_call_ns8__LEtudiantEstRedoublant(identifier(), e, nullptr, cles[i], un) == SOAP_OK && un.return_ == r;
    (r ? vrai : faux) = true;
    lu += r ? "1" : "0";
  }
  std::cout << "etudiants_redoublants\t" << Verdict(ok && vrai && faux, lu) << '\n';
  ns8__CreerEtudiantResponse creee;
  // Day and month are both valid as a month, so swapping them would not be refused but would store
  // another date: 5 June instead of 6 May.
  std::cout << "etudiant_cree\t"
            << (soap_call_ns8__CreerEtudiant(identifier(), e, nullptr, "Interop", "Client", "2004-05-06", creee) ==
                        SOAP_OK
                    ? std::to_string(creee.return_)
                    : FauteJson(s))
            << '\n';
  return true;
}

// Three TD groups sent as arrays, read back as the single reads give them.
void LireTDOptions(soap* s, const std::string& base, const std::string& utilisateur, const std::string& motDePasse) {
  const auto identifier = [&] {
    s->userid = utilisateur.c_str();
    s->passwd = motDePasse.c_str();
    return s;
  };
  const std::string url = base + "/TDOptions";
  const char* c = url.c_str();
  ns7__TousLesTDOptionsResponse tous;
  std::vector<unsigned int> cles;
  if (soap_call_ns7__TousLesTDOptions(identifier(), c, nullptr, tous) == SOAP_OK && tous.return_)
    cles.assign(tous.return_->__ptritem, tous.return_->__ptritem + tous.return_->__size);
  // The full list goes through the service's own filter first, because the partitions asked next
  // concern TDs and not options.
  ArrayOfTTqVrexCleTDOption toutes;
  toutes.__ptritem = cles.data();
  toutes.__size = static_cast<int>(cles.size());
  ns7__RestreindreTableauDeTDOptionsAuxTDResponse restreints;
  std::vector<unsigned int> tds;
  if (soap_call_ns7__RestreindreTableauDeTDOptionsAuxTD(identifier(), c, nullptr, &toutes, restreints) == SOAP_OK &&
      restreints.return_)
    tds.assign(restreints.return_->__ptritem, restreints.return_->__ptritem + restreints.return_->__size);
  std::sort(tds.begin(), tds.end());
  tds.resize(std::min<size_t>(tds.size(), 3));
  ArrayOfTTqVrexCleTDOption tableau;
  tableau.__ptritem = tds.data();
  tableau.__size = static_cast<int>(tds.size());
  ns7__PartitionsTableauDeTDResponse partitions;
  bool ok = !tds.empty() &&
            soap_call_ns7__PartitionsTableauDeTD(identifier(), c, nullptr, &tableau, partitions) == SOAP_OK &&
            partitions.return_ && partitions.return_->__size == tableau.__size;
  // Taken at once, while the context still holds the failed call; after a success the text starts
  // empty and collects the values.
  std::string lu = ok ? "" : FauteJson(s);
  for (size_t i = 0; ok && i < tds.size(); ++i) {
    ns7__PartitionTDResponse une;
    // A partition of 0 is rejected even when both reads agree, as two zeros would be equal without
    // showing that a partition was read.
    ok = soap_call_ns7__PartitionTD(identifier(), c, nullptr, tds[i], une) == SOAP_OK && une.return_ != 0 &&
         une.return_ == partitions.return_->__ptritem[i];
    lu += std::to_string(partitions.return_->__ptritem[i]) + " ";
  }
  std::cout << "tdoptions_partitions\t" << Verdict(ok, lu) << '\n';
  ns7__HorsDecompteHoraireTableauDeTDOptionsResponse drapeaux;
  ok = !tds.empty() &&
       soap_call_ns7__HorsDecompteHoraireTableauDeTDOptions(identifier(), c, nullptr, &tableau, drapeaux) == SOAP_OK &&
       drapeaux.return_ && drapeaux.return_->__size == tableau.__size;
  lu = ok ? "" : FauteJson(s);
  for (size_t i = 0; ok && i < tds.size(); ++i) {
    ns7__HorsDecompteHoraireTDOptionResponse un;
    ok = soap_call_ns7__HorsDecompteHoraireTDOption(identifier(), c, nullptr, tds[i], un) == SOAP_OK &&
         un.return_ == drapeaux.return_->__ptritem[i];
    lu += drapeaux.return_->__ptritem[i] ? "true " : "false ";
  }
  std::cout << "tdoptions_hors_decompte\t" << Verdict(ok, lu) << '\n';
  ns7__CreerTDResponse cree;
  const int e = soap_call_ns7__CreerTD(identifier(), c, nullptr, 0, "TD", "X", cree);
  std::cout << "tdoptions_creation\t" << (e == SOAP_OK ? std::string("\"created\"") : FauteJson(s)) << '\n';
}

}  // namespace

// Returns 2 unless the base address is the single argument, and 0 at the end of the input even
// when calls have failed: failures are in the lines printed, not in the exit code.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string admin = std::string(argv[1]) + "/Admin";
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    const size_t tab = ligne.find('\t');
    const std::string cas = ligne.substr(0, tab), identification = ligne.substr(tab + 1);
    // A new context per line keeps the credentials, status and fault of one line from reaching the
    // next. SOAP_C_UTFSTRING has strings held as UTF-8, so accented text keeps its bytes.
    soap* s = soap_new1(SOAP_C_UTFSTRING);
    // Only the first colon separates, so a password may contain others: "a:b:c" gives the user "a"
    // and the password "b:c". Without a colon the password is empty.
    const size_t sep = identification.find(':');
    const std::string utilisateur = identification.substr(0, sep);
    const std::string motDePasse = sep == std::string::npos ? "" : identification.substr(sep + 1);
    // Enough for the cases that make a single call; the readers set the credentials again before
    // each of theirs.
    if (identification != "-") {
      s->userid = utilisateur.c_str();
      s->passwd = motDePasse.c_str();
    }
    // True means that the line is dealt with, output included, so the context is released here and
    // the other cases are skipped.
    if (LireEtudiants(s, argv[1], cas, utilisateur, motDePasse)) {
      // The order matters: C++ objects first, then the other data the context manages, then the
      // context itself, which the first two calls still need.
      soap_destroy(s);
      soap_end(s);
      soap_free(s);
      continue;
    }
    if (cas == "nombre_matieres") {
      const std::string matieres = std::string(argv[1]) + "/Matieres";
      ns2__NombreMatieresResponse n;
      if (soap_call_ns2__NombreMatieres(s, matieres.c_str(), nullptr, n) == SOAP_OK)
        std::cout << cas << '\t' << n.return_ << '\n';
      else
        std::cout << cas << '\t' << FauteJson(s) << '\n';
    } else if (cas == "matieres" || cas == "cours") {
      (cas == "matieres" ? LireMatieres : LireCours)(s, argv[1], utilisateur, motDePasse);
    } else if (cas == "tdoptions") {
      LireTDOptions(s, argv[1], utilisateur, motDePasse);
    }
    // Another case name goes on to Version, whose answer is printed under that name. A case added
    // to the chain above has to be named in this test as well, or its output would be followed by
    // a Version line.
    if (cas == "matieres" || cas == "nombre_matieres" || cas == "cours" || cas == "tdoptions") {
      soap_destroy(s);
      soap_end(s);
      soap_free(s);
      continue;
    }
    ns13__VersionResponse rep;
    std::string r;
    const int e = soap_call_ns13__Version(s, admin.c_str(), nullptr, rep);
    if (e == SOAP_OK) {
      r = TexteJson(rep.return_);
    } else if (s->status >= 300 && s->status != 500) {
      r = "{\"http\":" + std::to_string(s->status) + "}";
    } else {
      const char* code = *soap_faultcode(s);
      const char* texte = *soap_faultstring(s);
      std::string c = code ? code : "";
      r = "{\"faute\":[" + TexteJson(c.substr(c.find(':') + 1)) + "," + TexteJson(texte ? texte : "") + "]}";
    }
    std::cout << cas << '\t' << r << '\n';
    soap_destroy(s);
    soap_end(s);
    soap_free(s);
  }
  return 0;
}
