# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the installed files of the package
# before it packs them: what Debian's packaging tools would add or change.

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${root}/bin/tarvello)
  message(FATAL_ERROR "No program in the files to package (${root})")
endif()
set(doc ${root}/share/doc/tarvello)
file(MAKE_DIRECTORY ${doc} ${root}/share/lintian/overrides)

# gzip -9n: best compression, no name or time inside, so the same input always
# gives the same file.
function(compress from to)
  execute_process(COMMAND ${CPACK_TARVELLO_GZIP} -9nc ${from} OUTPUT_FILE ${to} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${from} failed")
  endif()
  file(CHMOD ${to} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

set(man ${root}/share/man/man1/tarvello.1)
compress(${man} ${man}.gz)
file(REMOVE ${man})

compress(${CPACK_TARVELLO_SOURCE_DIR}/CHANGELOG.md ${doc}/changelog.gz)
compress(${CPACK_TARVELLO_GENERATED_DIR}/changelog.Debian ${doc}/changelog.Debian.gz)
file(COPY_FILE ${CPACK_TARVELLO_GENERATED_DIR}/copyright ${doc}/copyright)
file(COPY_FILE ${CPACK_TARVELLO_SOURCE_DIR}/data/tarvello.lintian-overrides
     ${root}/share/lintian/overrides/tarvello)
file(CHMOD ${doc}/copyright ${root}/share/lintian/overrides/tarvello
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The help files stay where the program reads them; the documentation folder
# points at them.
foreach(help IN ITEMS TARVELLO.HTML TARVELLO.TXT)
  file(CREATE_LINK ../../tarvello/${help} ${doc}/${help} SYMBOLIC)
endforeach()

# As dh_strip strips a program: no symbols, no compiler notes.
execute_process(COMMAND ${CPACK_TARVELLO_STRIP} --remove-section=.comment --remove-section=.note
                        ${root}/bin/tarvello RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "strip ${root}/bin/tarvello failed")
endif()
