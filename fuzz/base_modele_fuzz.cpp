// A timetable base file on any bytes, read again from the data server's
// stream value into a model base kept from input to input: the base-
// parameter stream and the model's own tables (the courses' and the
// resources' stored layouts, their owners and references; the resources'
// relations and partial links; course relations; subjects, their
// relations, families and calendars; the course families and the protections of courses and rooms
// with their designations; partitions, sub-families and memberships;
// curricula, modules and their links; personal subjects; reservation
// requests with their resources, recipients and sub-families; letters, SMS,
// establishments and web-publication settings; programmes with their
// contents and resource links, attached documents and their links). First
// byte even: the
// rest is the file. Odd: the rest replaces the bytes of a well-formed file
// of a few courses from the position its next two bytes give (bit 1: the
// file then goes on with its own bytes), so that inputs reach the records.
// Every input ends in a base read, or an exception of ours that leaves the
// base empty; a base read and written cleanly reads its own bytes back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/collecteur/ramasse_miettes.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/calendrier.h"
#include "model/entities/programme.h"
#include "model/entities/courriers.h"
#include "model/entities/cours.h"
#include "model/entities/cursus_module.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/demande_reservation_destinataire.h"
#include "model/entities/document_joint.h"
#include "model/entities/demande_reservation_famille.h"
#include "model/entities/demande_reservation_ressource.h"
#include "model/entities/eleve.h"
#include "model/entities/etablissements.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/famille.h"
#include "model/entities/liens_partie.h"
#include "model/entities/lieu.h"
#include "model/entities/matiere.h"
#include "model/entities/partition.h"
#include "model/entities/pays.h"
#include "model/entities/memo_cours.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/protection_cours.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/publication_internet.h"
#include "model/entities/regroupement_cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_famille.h"
#include "model/entities/relation_matieres.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relation_professeur_diplome.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "model/entities/sous_famille.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace {

using tq::essai::TBaseModeleEssai;

tq::Ref<tq::IResultat> RelireModeleFuzz(TBaseModeleEssai& base, const std::string& octets) {
  tq::TMemoryStream flux;
  tq::TBinaryFormatter f(&flux, false, nullptr);
  f.EcrireInteger(static_cast<int32_t>(octets.size()));
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  flux.SetPosition(0);
  return tq::Ref<tq::IResultat>(base.Relire(&f, nullptr));
}

// The value written, without its size; empty when the write fails.
std::string EcritModeleFuzz(TBaseModeleEssai& base) {
  tq::TMemoryStream flux;
  {
    tq::TBinaryFormatter f(&flux, false, nullptr);
    try {
      tq::Ref<tq::IResultat> r(base.Ecrire(&f, nullptr));
      if (r && r->EstErreur()) return {};
    } catch (const tq::Exception&) {
      return {};
    }
  }
  const std::string_view v = flux.Contenu();
  return v.size() < 4 ? std::string() : std::string(v.substr(4));
}

bool EstVideModeleFuzz(TBaseModeleEssai& base) {
  if (base.Parametres()) return false;
  for (int32_t i = 0; i < base.NombreTables(); ++i)
    if (base.GetTable(i)->NombreArticles() != 0) return false;
  return true;
}

TBaseModeleEssai* NouvelleBaseModeleFuzz() {
  auto* b = new TBaseModeleEssai();
  b->SetVersionBase(tq::essai::VersionModeleEssai(7, 0, 7, 5), true);
  b->CreerParametresBase();
  return b;
}

uint32_t CreerEnAttenteFuzz(TBaseModeleEssai& b, const char* table) {
  tq::TNetXi* t = b.ChercherTable(table);
  std::vector<uint8_t> r(static_cast<size_t>(tq::XiTailleArticle(t->GetXi())), 0);
  uint32_t article = 0;
  tq::Ref<tq::IResultat>(t->CreerArticle(r.data(), article));
  return article;
}

// A file of a few courses with subjects, weightings and owners, one
// resource of each genre, their relations and a partial link, a typology,
// a memo, a grouping and a teacher-diploma link.
std::string FichierValideFuzz() {
  using namespace tq;
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 1;
  u.Nom = Type_ChaineCourte32::DepuisTexte("RGK");
  u.Identifiant = CrypterIdentifiant("RGK");
  u.Genre = GU_Superviseur;
  BaseUtilisateurs().AjouterUtilisateur(u);
  std::unique_ptr<TBaseModeleEssai> b(NouvelleBaseModeleFuzz());
  const uint32_t matiere = CreerEnAttenteFuzz(*b, "MATIERE");
  // A few articles of the other entities, so that inputs reach their records.
  uint32_t matieres[2] = {0, 0};
  for (uint32_t i = 0; i < 2; ++i) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, i ? "Physique" : "Chimie");
    AffecterReferenceUtilisateur(m.Proprietaire, u.Identifiant);
    Ref<IResultat>(b->ChercherTable("MATIERE")->CreerArticle(&m, matieres[i]));
  }
  TypeRelationMatieresMemoire relation{};
  relation.Matiere1 = matieres[0];
  relation.Matiere2 = matieres[1];
  uint32_t cree = 0;
  Ref<IResultat>(b->ChercherTable("RELATIONMATIERE")->CreerArticle(&relation, cree));
  TypeFamilleMemoire famille;
  InitialiserFamille(famille);
  SetNomFamille(famille, "Sciences");
  famille.Genres = GenresFamilles(GF_Matieres);
  Ref<IResultat>(b->ChercherTable("FAMILLE")->CreerArticle(&famille, cree));
  TypeCalendrierMemoire calendrier;
  InitialiserCalendrier(calendrier);
  SetLibelleCalendrier(calendrier, "Semestres");
  uint32_t semestres = 0;
  Ref<IResultat>(b->ChercherTable("CALENDRIER")->CreerArticle(&calendrier, semestres));
  const uint32_t ponderation = CreerEnAttenteFuzz(*b, "PONDERATION");
  // The typology, memo and grouping of the first course.
  TypeTypologieCoursMemoire typologie;
  InitialiserTypologie(typologie);
  typologie.Nom = ChaineCourte13DeTexte("Cours");
  typologie.Structure = ST_Classe;
  uint32_t typologieCours = 0, memo = 0, regroupement = 0;
  Ref<IResultat>(b->ChercherTable("TYPOLOGIECOURS")->CreerArticle(&typologie, typologieCours));
  TypeMemoCoursMemoire m{};
  m.Texte = Type_ChaineCourte255::DepuisTexte("Salle informatique");
  Ref<IResultat>(b->ChercherTable("MEMOCOURS")->CreerArticle(&m, memo));
  TypeRegroupementCoursMemoire g;
  InitialiserRegroupement(g);
  g.Nom = ChaineCourte8DeTexte("Amphi");
  Ref<IResultat>(b->ChercherTable("REGROUPEMENTCOURS")->CreerArticle(&g, regroupement));
  auto* cours = dynamic_cast<TNetCours*>(b->ChercherTable("COURS"));
  for (uint32_t i = 0; i < 4; ++i) {
    TypeCoursMemoire c{};
    c.Parente = static_cast<uint8_t>(i % 3);
    c.Etat = static_cast<uint8_t>(i);
    c.DomaineCours.Bits = MASQUE_SEMAINES_VALIDES;
    c.DomainePotentiel = c.DomaineCours;
    c.Place = 10 * i;
    c.Duree = 1 + i;
    c.Matiere = matiere;
    c.Ponderation = c.PonderationT2 = ponderation;
    if (i == 0) {
      c.Typologie = typologieCours;
      c.Memo = memo;
      c.Regroupement = regroupement;
    }
    AffecterReferenceUtilisateur(c.Proprietaire, u.Identifiant);
    c.DernierModificateur = c.Proprietaire;
    uint32_t article = 0;
    Ref<IResultat>(cours->CreerArticle(&c, article));
  }
  TNetRessource* ressources = TableRessourcesDe(b.get());
  uint32_t parGenre[6] = {};
  for (uint8_t genre = GenreProfesseur; genre <= GenreSalle; ++genre) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte("R" + std::to_string(genre));
    r.Prenom = Type_ChaineCourte30::DepuisTexte("P");
    if (genre == GenreSalle) r.Salle.NombreSalles = 2;
    else if (genre != GenreProfesseur) r.Eleves.Calendrier = semestres;
    AffecterReferenceUtilisateur(r.Proprietaire, u.Identifiant);
    uint32_t article = 0;
    Ref<IResultat>(ressources->CreerArticle(&r, article));
    parGenre[genre] = article;
  }
  // A student born in a place of a country, admitted by a modality, in the
  // class and its TD group.
  TypePaysMemoire pays;
  InitialiserPays(pays);
  pays.Nom = Type_ChaineCourte30::DepuisTexte("France");
  uint32_t paysCree = 0, lieuCree = 0, modaliteCree = 0, eleveCree = 0;
  Ref<IResultat>(b->ChercherTable("PAYS")->CreerArticle(&pays, paysCree));
  TypeLieuMemoire lieu;
  InitialiserLieu(lieu);
  lieu.Libelle = Type_ChaineCourte30::DepuisTexte("Lyon");
  lieu.Pays = paysCree;
  Ref<IResultat>(b->ChercherTable("LIEU")->CreerArticle(&lieu, lieuCree));
  TypeModaliteAdmissionMemoire modalite;
  InitialiserModaliteAdmission(modalite);
  modalite.Libelle = Type_ChaineCourte60::DepuisTexte("Dossier");
  Ref<IResultat>(b->ChercherTable("MODALITEADMISSION")->CreerArticle(&modalite, modaliteCree));
  TypeEleveMemoire eleve;
  std::memset(static_cast<void*>(&eleve), 0, sizeof eleve);
  eleve.Nom = ChaineVersNomCourt("Durand");
  eleve.Lieu = eleve.NaissanceLieu = lieuCree;
  eleve.NaissancePays = paysCree;
  eleve.ModaliteAdmission = modaliteCree;
  AffecterReferenceUtilisateur(eleve.Proprietaire, u.Identifiant);
  Ref<IResultat>(b->ChercherTable("ELEVE")->CreerArticle(&eleve, eleveCree));
  for (uint8_t genre : {GenreClasse, GenreTD}) {
    TypeRelationRessourceEleveMemoire membre;
    InitialiserRelationRessourceEleve(membre);
    membre.Genre = genre;
    membre.Ressource = parGenre[genre];
    membre.Eleve = eleveCree;
    uint32_t membreCree = 0;
    Ref<IResultat>(b->ChercherTable("RelationRessourceEleve")->CreerArticle(&membre, membreCree));
  }
  TypeRelationProfesseurDiplomeMemoire diplome;
  InitialiserRelationProfesseurDiplome(diplome);
  diplome.Professeur = parGenre[GenreProfesseur];
  diplome.Diplome = parGenre[GenreClasse];
  uint32_t lienDiplome = 0;
  Ref<IResultat>(b->ChercherTable("RELPROFDIPLOME")->CreerArticle(&diplome, lienDiplome));
  // A family (course 1 fathers course 2), protections of the father and of a
  // room by a user and by a group.
  TypeRelationParenteCoursMemoire parente{};
  parente.CoursPere = 1;
  parente.CoursFils = 2;
  uint32_t article = 0;
  Ref<IResultat>(TableRelationsParenteCoursDe(b.get())->CreerArticle(&parente, article));
  TypeDesignationUtilisateur utilisateur, groupe;
  utilisateur.Genre = TypeGenreAdministre::User;
  AffecterReferenceUtilisateur(utilisateur.Reference, u.Identifiant);
  SetNomGroupeDesignation(groupe, "Enseignants");
  for (const TypeDesignationUtilisateur* d : {&utilisateur, &groupe}) {
    TypeProtectionCoursMemoire pc{};
    pc.Cours = 1;
    pc.Designation = *d;
    Ref<IResultat>(b->ChercherTable("PROTECTIONCOURS")->CreerArticle(&pc, article));
    TypeProtectionRessourceMemoire pr{};
    pr.Genre = GenreSalle;
    pr.Ressource = parGenre[GenreSalle];
    pr.Designation = *d;
    Ref<IResultat>(b->ChercherTable("PROTECTIONRESSOURCE")->CreerArticle(&pr, article));
  }
  // The grouping holds the class, the class its TD group and option, each
  // resource itself; the TD group and the option share a partial link.
  TNetRelationRessources* relations = TableRelationsRessourcesDe(b.get());
  for (auto [a, c] : {std::pair{GenreGroupe, GenreClasse}, {GenreClasse, GenreTD}, {GenreClasse, GenreOption},
                      {GenreSalle, GenreSalle}, {GenreProfesseur, GenreProfesseur}}) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = parGenre[a];
    r.Ressource2 = parGenre[c];
    uint32_t article = 0;
    Ref<IResultat>(relations->CreerArticle(&r, article));
  }
  // The teacher and the room attend the first course on every week.
  for (uint8_t genre : {GenreProfesseur, GenreSalle}) {
    TypeRelationCoursMemoire rc{};
    rc.Ressource = parGenre[genre];
    rc.Cours = 1;
    rc.Semaines.Bits = MASQUE_SEMAINES_VALIDES;
    Ref<IResultat>(TableRelationsCoursDe(b.get())->CreerArticle(&rc, article));
  }
  // A curriculum of one module; the teacher shows the first subject as the second.
  TypeCursusMemoire element;
  InitialiserCursus(element);
  element.Libelle = Type_ChaineCourte50::DepuisTexte("Licence");
  uint32_t cursus = 0, module = 0;
  Ref<IResultat>(TableCursusDe(b.get())->CreerArticle(&element, cursus));
  Ref<IResultat>(TableModulesDe(b.get())->CreerArticle(&element, module));
  TypeRelationCursusModuleMemoire rcm;
  InitialiserRelationCursusModule(rcm);
  rcm.Cursus = cursus;
  rcm.Module = module;
  Ref<IResultat>(TableRelationsCursusModuleDe(b.get())->CreerArticle(&rcm, article));
  TypeRelationRessourceMatiereMemoire perso;
  ViderEnregistrementRelationRessourceMatiere(perso);
  perso.Genre = GenreProfesseur;
  perso.Ressource = parGenre[GenreProfesseur];
  perso.Matiere = matieres[0];
  perso.MatierePerso = matieres[1];
  Ref<IResultat>(TableRelationsRessourceMatiereDe(b.get())->CreerArticle(&perso, article));
  TypeLienPartieMemoire lien;
  InitialiserLienPartie(lien);
  lien.Ressource1 = parGenre[GenreTD];
  lien.Ressource2 = parGenre[GenreOption];
  lien.Obligatoire = 1;
  Ref<IResultat>(TableLiensPartieDe(b.get())->CreerArticle(&lien, article));
  // A partition of the class, a rooms' family with a sub-family, and the
  // memberships of the room and of a subject.
  TypePartitionMemoire partition;
  InitialiserPartition(partition);
  partition.Nom = Type_ChaineCourte30::DepuisTexte("Groupes");
  partition.Classe = parGenre[GenreClasse];
  Ref<IResultat>(TablePartitionsDe(b.get())->CreerArticle(&partition, article));
  TypeFamilleMemoire equipements;
  InitialiserFamille(equipements);
  SetNomFamille(equipements, "Equipements");
  equipements.Genres = GenresFamilles(GF_Salles) | GenresFamilles(GF_Matieres);
  uint32_t familleSalles = 0;
  Ref<IResultat>(b->ChercherTable("FAMILLE")->CreerArticle(&equipements, familleSalles));
  TypeSousFamilleMemoire sousFamille;
  InitialiserSousFamille(sousFamille);
  sousFamille.Famille = familleSalles;
  sousFamille.Nom = Type_ChaineCourte30::DepuisTexte("Video");
  uint32_t video = 0;
  Ref<IResultat>(TableSousFamillesDe(b.get())->CreerArticle(&sousFamille, video));
  for (auto [element, genre] : {std::pair{parGenre[GenreSalle], GF_Salles}, {matieres[0], GF_Matieres}}) {
    TypeRelationFamilleMemoire m{};
    m.Element = element;
    m.Genre = genre;
    m.Famille = familleSalles;
    m.SousFamille = video;
    Ref<IResultat>(TableRelationsFamilleDe(b.get())->CreerArticle(&m, article));
  }
  // The teacher's request for the room on the first course, with a video
  // room, addressed to the user and to the group.
  TypeDemandeReservationMemoire demande;
  InitialiserDemandeReservation(demande);
  demande.Demandeur = parGenre[GenreProfesseur];
  demande.Domaine.Bits = MASQUE_SEMAINES_VALIDES;
  demande.Matiere = matieres[0];
  demande.Cours = 1;
  uint32_t numeroDemande = 0;
  Ref<IResultat>(b->ChercherTable("DEMRESERVATION")->CreerArticle(&demande, numeroDemande));
  TypeDemandeReservationRessourceMemoire ligne;
  ViderEnregistrementDemandeRessource(ligne);
  ligne.Demande = numeroDemande;
  ligne.Ressource = parGenre[GenreSalle];
  Ref<IResultat>(b->ChercherTable("DEMRESERVATIONRESSOURCE")->CreerArticle(&ligne, article));
  for (const TypeDesignationUtilisateur* d : {&utilisateur, &groupe}) {
    TypeDemandeReservationDestinataireMemoire destinataire;
    InitialiserDemandeReservationDestinataire(destinataire);
    destinataire.Demande = numeroDemande;
    destinataire.Designation = *d;
    Ref<IResultat>(b->ChercherTable("DEMRESERVATIONDESTINATAIRE")->CreerArticle(&destinataire, article));
  }
  TypeDemandeReservationFamilleMemoire voulue;
  InitialiserDemandeReservationFamille(voulue);
  voulue.Demande = numeroDemande;
  voulue.SousFamille = video;
  Ref<IResultat>(b->ChercherTable("DEMRESERVATIONFAMILLE")->CreerArticle(&voulue, article));
  // A letter template and its file, a letter and an SMS sent to the teacher
  // from their templates, an establishment of a kind.
  TypeFichierExterneMemoire fichier{};
  fichier.Genre = kGenreLettreType;
  fichier.CheminRelatif = TChaineCourte<255>::DepuisTexte("Convocation.cou");
  uint32_t fichierLettre = 0;
  Ref<IResultat>(b->ChercherTable("FICHIEREXTERNE")->CreerArticle(&fichier, fichierLettre));
  TypeLettreTypeMemoire lettre;
  InitialiserLettreType(lettre);
  lettre.Libelle = Type_ChaineCourte40::DepuisTexte("Convocation");
  lettre.FichierExterne = fichierLettre;
  uint32_t lettreType = 0;
  Ref<IResultat>(TableLettresTypesDe(b.get())->CreerArticle(&lettre, lettreType));
  TypeCourrierEnvoyeMemoire courrier;
  InitialiserCourrierEnvoye(courrier);
  courrier.Destinataire = parGenre[GenreProfesseur];
  courrier.FichierExterne = fichierLettre;
  courrier.LettreType = lettreType;
  Ref<IResultat>(TableCourriersEnvoyesDe(b.get())->CreerArticle(&courrier, article));
  TypeSMSTypeMemoire smsType;
  InitialiserSMSType(smsType);
  smsType.Libelle = ChaineVersChaineCourte20("Absence");
  uint32_t modeleSMS = 0;
  Ref<IResultat>(TableSMSTypesDe(b.get())->CreerArticle(&smsType, modeleSMS));
  TypeSMSMemoire sms;
  InitialiserSMS(sms);
  sms.PNSMID = ChaineVersChaineCourte15("PN1");
  sms.Destinataire = parGenre[GenreProfesseur];
  sms.SMSType = modeleSMS;
  Ref<IResultat>(TableSMSDe(b.get())->CreerArticle(&sms, article));
  TypeGenreEtablissementMemoire genreEtablissement;
  TGenreEtablissement::Initialiser(genreEtablissement);
  uint32_t genreVide = 0;
  Ref<IResultat>(TableGenresEtablissementDe(b.get())->CreerArticle(&genreEtablissement, genreVide));
  TypeEtablissementMemoire etablissement{};
  etablissement.Nom = Type_ChaineCourte255::DepuisTexte("Lycee");
  etablissement.Genre = genreVide;
  Ref<IResultat>(TableEtablissementsDe(b.get())->CreerArticle(&etablissement, article));
  // A publication category and a colour under it.
  TypePublicationSurInternetMemoire publication;
  THttpParametres::ViderEnregistrement(publication);
  publication.Nom = Type_ChaineCourte30::DepuisTexte("PageAccueil");
  publication.Publie = 1;
  uint32_t categorie = 0;
  Ref<IResultat>(TablePublicationSurInternetDe(b.get())->CreerArticle(&publication, categorie));
  TablePublicationSurInternetDe(b.get())->GetIdentArticle(categorie, publication.IdentPere);
  publication.Nom = Type_ChaineCourte30::DepuisTexte("Entete.CouleurFond");
  publication.TypeVariable = TypeHttpColor;
  publication.Valeur = publication.ValeurParDefaut = Type_ChaineCourte255::DepuisTexte("#990000");
  Ref<IResultat>(TablePublicationSurInternetDe(b.get())->CreerArticle(&publication, article));
  // A programme of the teacher with one content linked to a class, and a
  // document of the teacher linked to that content.
  TypeProgrammeMemoire programme;
  ViderEnregistrementProgramme(programme);
  programme.Nom = Type_ChaineCourte40::DepuisTexte("Programme");
  programme.Ressource = parGenre[GenreProfesseur];
  uint32_t numeroProgramme = 0;
  Ref<IResultat>(TableProgrammesDe(b.get())->CreerArticle(&programme, numeroProgramme));
  TypeProgrammeContenuMemoire contenu;
  ViderEnregistrementContenu(contenu);
  contenu.Programme = numeroProgramme;
  contenu.Nom = Type_ChaineCourte20::DepuisTexte("Seance");
  contenu.NoOrdre = 1;
  uint32_t numeroContenu = 0;
  Ref<IResultat>(TableProgrammesContenusDe(b.get())->CreerArticle(&contenu, numeroContenu));
  TypeRelationProgrammeRessourceMemoire lienProgramme;
  ViderEnregistrementRelationProgrammeRessource(lienProgramme);
  lienProgramme.Programme = numeroProgramme;
  lienProgramme.Ressource = parGenre[GenreClasse];
  Ref<IResultat>(TableRelationsProgrammeRessourceDe(b.get())->CreerArticle(&lienProgramme, article));
  fichier.Genre = kGenreDocumentJoint;
  fichier.CheminRelatif = TChaineCourte<255>::DepuisTexte("1\\Support.pdf");
  uint32_t fichierDocument = 0;
  Ref<IResultat>(b->ChercherTable("FICHIEREXTERNE")->CreerArticle(&fichier, fichierDocument));
  TypeDocumentJointMemoire document;
  ViderEnregistrementDocumentJoint(document);
  document.Professeur = parGenre[GenreProfesseur];
  document.FichierExterne = fichierDocument;
  uint32_t numeroDocument = 0;
  Ref<IResultat>(TableDocumentsJointsDe(b.get())->CreerArticle(&document, numeroDocument));
  TypeRelationDocumentJointMemoire lienDocument;
  ViderEnregistrementRelationDocumentJoint(lienDocument);
  lienDocument.ProgrammeContenu = numeroContenu;
  lienDocument.DocumentJoint = numeroDocument;
  Ref<IResultat>(TableRelationsDocumentsJointsDe(b.get())->CreerArticle(&lienDocument, article));
  return EcritModeleFuzz(*b);
}

void VerifierModeleFuzz(TBaseModeleEssai& base, const std::string& octets) {
  using namespace tq;
  Ref<IResultat> lu;
  try {
    lu = RelireModeleFuzz(base, octets);
  } catch (const Exception&) {
    if (!EstVideModeleFuzz(base)) __builtin_trap();
    return;
  }
  if (lu && lu->EstErreur()) return;
  const std::string ecrit = EcritModeleFuzz(base);
  if (ecrit.empty()) return;
  try {
    Ref<IResultat> relu = RelireModeleFuzz(base, ecrit);
  } catch (const Exception&) {
    __builtin_trap();
  }
}

// Each input leaves the base as it found it, empty, as a failed read leaves
// it: what an input allocates it frees, so that libFuzzer's leak check (run
// whenever an input ends with more allocations than releases) stays rare.
void ViderModeleFuzz(TBaseModeleEssai& base) {
  try {
    RelireModeleFuzz(base, std::string(1, '\0'));
  } catch (const tq::Exception&) {
  }
  if (!EstVideModeleFuzz(base)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0 || taille > (size_t{1} << 24)) return 0;
  static essai::TTraducteurModeleEssai* traducteur = new essai::TTraducteurModeleEssai();
  static const std::string valide = FichierValideFuzz();
  static TBaseModeleEssai* base = NouvelleBaseModeleFuzz();
  (void)traducteur;

  std::string octets;
  if ((donnees[0] & 1) == 0) {
    octets.assign(reinterpret_cast<const char*>(donnees + 1), taille - 1);
  } else {
    if (taille < 3) return 0;
    const size_t position = (donnees[1] | (donnees[2] << 8)) % (valide.size() + 1);
    const std::string reste(reinterpret_cast<const char*>(donnees + 3), taille - 3);
    octets = valide.substr(0, position) + reste;
    if ((donnees[0] & 2) && position + reste.size() < valide.size()) octets += valide.substr(position + reste.size());
  }

  VerifierModeleFuzz(*base, octets);
  ViderModeleFuzz(*base);
  // The server's loop collects its temporary results at each turn.
  TSingletonRamasseMiettes::Collecter();
  return 0;
}
