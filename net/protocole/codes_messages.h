// The codes of every message that the system sends to the timetable server or
// accepts from it: family << 16 | operation. Code 0 is never registered: a
// record with code 0 (the keep-alive) is ignored by every receiver.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq {

// The largest data size of a record, and of a frame's payload.
inline constexpr uint32_t kTailleMaxDonnees = 10485760;  // 0xA00000

inline constexpr uint32_t CM_AUCUN = 0x0;
inline constexpr uint32_t CM_RECHERCHER_SERVEURS = 0x1;  // sent only
inline constexpr uint32_t CM_SIGNALER_PRESENCE = 0x2;
inline constexpr uint32_t CM_DEMANDER_HOST = 0x3;
inline constexpr uint32_t CM_ENVOYER_HOST = 0x6;
inline constexpr uint32_t CM_ENVOYER_MESSAGE = 0x12;
inline constexpr uint32_t CM_DEMANDER_INFOS_UTILISATEURS = 0x10002;  // sent only
inline constexpr uint32_t CM_ENVOYER_UTILISATEUR = 0x10004;
inline constexpr uint32_t CM_FIN_ENVOI_INFOS_UTILISATEURS = 0x10005;
inline constexpr uint32_t CM_CREER_UTILISATEUR = 0x10008;     // sent only
inline constexpr uint32_t CM_MODIFIER_UTILISATEUR = 0x10009;  // sent only
inline constexpr uint32_t CM_SUPPRIMER_UTILISATEUR = 0x10010; // sent only
inline constexpr uint32_t CM_DEMANDER_LOGIN = 0x40001;        // sent only
inline constexpr uint32_t CM_FERMER_LOGIN = 0x40002;          // sent only
inline constexpr uint32_t CM_REPONDRE_LOGIN = 0x40003;
inline constexpr uint32_t CM_DEMANDER_IDENTIFICATION = 0x40101;  // sent only
inline constexpr uint32_t CM_REPONDRE_IDENTIFICATION = 0x40102;
inline constexpr uint32_t CM_DEMANDER_AUTHENTIFICATION = 0x40103;  // sent only
inline constexpr uint32_t CM_REPONDRE_AUTHENTIFICATION = 0x40104;
inline constexpr uint32_t CM_DEMANDER_STREAM = 0x50001;
inline constexpr uint32_t CM_STREAM_PRET = 0x50002;
inline constexpr uint32_t CM_STREAM_REFUSE = 0x50003;
inline constexpr uint32_t CM_DEMANDER_STREAM_SUIVANT = 0x50004;
inline constexpr uint32_t CM_ENVOYER_STREAM = 0x50005;
inline constexpr uint32_t CM_STREAM_BIEN_RECU = 0x50006;
inline constexpr uint32_t CM_REPONDRE_DEM_MODE_EXCLUSIF = 0x60002;
inline constexpr uint32_t CM_REPONDRE_LIB_MODE_EXCLUSIF = 0x60004;
inline constexpr uint32_t CM_MODE_EXCLUSIF_MODIFIE = 0x60005;
inline constexpr uint32_t CM_VERROU_MODE_EXCLUSIF_MODIFIE = 0x60011;
inline constexpr uint32_t CM_ENVOYER_REQUETE = 0x70001;
inline constexpr uint32_t CM_REPONDRE_REQUETE = 0x70002;
inline constexpr uint32_t CM_ENVOYER_OrdreReseau = 0x70003;
inline constexpr uint32_t CM_REPONDRE_OrdreReseau = 0x70004;
inline constexpr uint32_t CM_DEBUT_REQUETE = 0x70010;
inline constexpr uint32_t CM_FIN_REQUETE = 0x70011;
inline constexpr uint32_t CM_SIGNALER_ETAT_BASE = 0x80001;  // sent only
inline constexpr uint32_t CM_ENVOYER_ORDRE_MODIF = 0x90001;
inline constexpr uint32_t CM_ENVOYER_ORDRES_MODIFS = 0x90002;
inline constexpr uint32_t CM_ENVOYER_ORDRE_MODIF_UTIL = 0x90003;
inline constexpr uint32_t CM_REPONDRE_ORDRE_UTIL = 0x90004;
inline constexpr uint32_t CM_DECONNEXION = 0xA0001;
inline constexpr uint32_t CM_RECONNEXION = 0xA0002;
inline constexpr uint32_t CM_REPONDRE_TRAITEMENT_LONG = 0xC0002;
inline constexpr uint32_t CM_TRAITEMENT_LONG_MODIFIE = 0xC0003;
inline constexpr uint32_t CM_DEMANDER_PROFILS_SRV = 0xD0001;  // sent only
inline constexpr uint32_t CM_ENVOYER_PROFIL_SRV = 0xD0002;
inline constexpr uint32_t CM_FIN_ENVOI_PROFILS_SRV = 0xD0003;
inline constexpr uint32_t CM_CREER_PROFIL_SRV = 0xD0004;      // sent only
inline constexpr uint32_t CM_MODIFIER_PROFIL_SRV = 0xD0005;   // sent only
inline constexpr uint32_t CM_SUPPRIMER_PROFIL_SRV = 0xD0006;  // sent only
inline constexpr uint32_t CM_CREER_PROFIL_UTIL = 0xE0001;     // sent only
inline constexpr uint32_t CM_MODIFIER_PROFIL_UTIL = 0xE0002;  // sent only
inline constexpr uint32_t CM_SUPPRIMER_PROFIL_UTIL = 0xE0003; // sent only
inline constexpr uint32_t CM_ENVOYER_PROFIL_UTIL = 0xE0004;
inline constexpr uint32_t CM_ENVOYER_AFFECTATION_UTIL = 0xF0002;
inline constexpr uint32_t CM_CREER_AFFECTATION_UTIL = 0xF0004;      // sent only
inline constexpr uint32_t CM_MODIFIER_AFFECTATION_UTIL = 0xF0005;   // sent only
inline constexpr uint32_t CM_SUPPRIMER_AFFECTATION_UTIL = 0xF0006;  // sent only
inline constexpr uint32_t CM_ENVOYER_INFOS_VERSION = 0x100002;
inline constexpr uint32_t CM_ENVOYER_IDENT_CONNEXION = 0x110002;
inline constexpr uint32_t CM_REPONSE_HTTP_VIDE = 0x120002;

}  // namespace tq
