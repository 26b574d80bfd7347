# The program's resource strings, collected at build time from every
# TQ_RESSOURCE declaration of the sources (tests excluded): the description
# text and the name-to-identifier table compiled into tq_base, and the French
# language module with its Config.lng in ${CMAKE_BINARY_DIR}/langues.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(tq_fichiers_ressources)
foreach(dossier base platform net replica model evaluator services soap ui host print mail tables tools)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dossier})
    file(GLOB_RECURSE f CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dossier}/*.h ${PROJECT_SOURCE_DIR}/${dossier}/*.cpp)
    list(APPEND tq_fichiers_ressources ${f})
  endif()
endforeach()
list(FILTER tq_fichiers_ressources EXCLUDE REGEX "/tests/")
list(SORT tq_fichiers_ressources)
string(REPLACE ";" "\n" tq_liste "${tq_fichiers_ressources}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/fichiers_ressources.txt CONTENT "${tq_liste}\n")

set(TQ_DRC_CPP ${CMAKE_BINARY_DIR}/generated/ressources_programme.cpp)
set(TQ_DOSSIER_LANGUES ${CMAKE_BINARY_DIR}/langues)
# Each library's keyed texts, merged into the one French module.
set(tq_cles ${PROJECT_SOURCE_DIR}/base/traduction/langues/francais.xml)
foreach(bibliotheque soap host)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${bibliotheque}/langues/francais.xml)
    list(APPEND tq_cles ${PROJECT_SOURCE_DIR}/${bibliotheque}/langues/francais.xml)
  endif()
endforeach()
list(TRANSFORM tq_cles PREPEND "--cles;" OUTPUT_VARIABLE tq_options_cles)
set(tq_script ${PROJECT_SOURCE_DIR}/scripts/generer_ressources.py)
add_custom_command(
  OUTPUT ${TQ_DRC_CPP} ${TQ_DOSSIER_LANGUES}/Francais.langue ${TQ_DOSSIER_LANGUES}/Config.lng
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ_DOSSIER_LANGUES}
  COMMAND Python3::Interpreter ${tq_script} --sortie-cpp ${TQ_DRC_CPP}
          --module ${TQ_DOSSIER_LANGUES}/Francais.langue ${tq_options_cles}
          --config ${TQ_DOSSIER_LANGUES}/Config.lng
          --liste ${CMAKE_BINARY_DIR}/generated/fichiers_ressources.txt
  DEPENDS ${tq_script} ${tq_cles} ${tq_fichiers_ressources} ${CMAKE_BINARY_DIR}/generated/fichiers_ressources.txt
  COMMENT "Collecting resource strings"
  VERBATIM)
add_custom_target(tq_langues ALL DEPENDS ${TQ_DRC_CPP} ${TQ_DOSSIER_LANGUES}/Francais.langue)

target_sources(tq_base PRIVATE ${TQ_DRC_CPP})
if(TARGET tq_base_tests)
  add_dependencies(tq_base_tests tq_langues)
  tq_chemin_essai(tq_base_tests langues ${TQ_DOSSIER_LANGUES})
endif()
