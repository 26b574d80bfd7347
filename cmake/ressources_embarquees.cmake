# tq_embarquer_ressources(TARGET folder [GENERES file...]): every file under
# folder becomes a resource compiled into TARGET (see embarquer_ressources.cmake
# for names). GENERES names the files of folder that the build writes.
# Give it the executable, not a static library, so that the registration is
# always linked.
function(tq_embarquer_ressources cible dossier)
  cmake_parse_arguments(TQ "" "" "GENERES" ${ARGN})
  file(GLOB_RECURSE fichiers CONFIGURE_DEPENDS ${dossier}/*)
  list(APPEND fichiers ${TQ_GENERES})
  set(sortie ${CMAKE_CURRENT_BINARY_DIR}/generated/ressources_${cible}.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/embarquer_ressources.cmake)
  add_custom_command(
    OUTPUT ${sortie}
    COMMAND ${CMAKE_COMMAND} -DDOSSIER=${dossier} -DSORTIE=${sortie} -P ${script}
    DEPENDS ${fichiers} ${script}
    COMMENT "Embedding the resources of ${cible}"
    VERBATIM)
  target_sources(${cible} PRIVATE ${sortie})
endfunction()
