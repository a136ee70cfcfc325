# What `make install` and the Debian package install, and the package itself:
# the program (installed by src/), its manual page gzipped as Debian wants it,
# its bash completion, and in the package the copyright file and the changelog.

# The one place of the project's address: the package's maintainer, the
# copyright file's contact and the changelog's signature.
set(VARNO_MAINTAINER "VARNO maintainers <maintainers@users.noreply.c-seed-614647b5.example>"
    CACHE STRING "Name and mail address of the package's maintainer")

# The changelog is kept by hand; its latest entry must be this version.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog.in varno_changelog_top LIMIT_COUNT 1)
if(NOT varno_changelog_top MATCHES "^varno \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.in begins with '${varno_changelog_top}', "
                      "not with an entry for version ${PROJECT_VERSION}")
endif()

# gzip -9n: the highest compression and no name or time stamp in the file, so
# that the same sources give the same bytes. Made again whenever a source changes.
set(varno_packaging_out ${CMAKE_BINARY_DIR}/packaging)
function(varno_gzip source target)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
file(MAKE_DIRECTORY ${varno_packaging_out})
varno_gzip(${CMAKE_SOURCE_DIR}/doc/varno.1 ${varno_packaging_out}/varno.1.gz)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${varno_packaging_out}/changelog @ONLY)
varno_gzip(${varno_packaging_out}/changelog ${varno_packaging_out}/changelog.gz)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${varno_packaging_out}/copyright @ONLY)

include(GNUInstallDirs)
install(FILES ${varno_packaging_out}/varno.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The completion of the options in bash, where bash-completion looks for it.
# (A new install folder is named in InstallFolders.cmake too.)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/varno.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME varno)
# Only the package carries lintian's overrides (a tag it gives wrongly, with why).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME varno COMPONENT debian EXCLUDE_FROM_ALL)
# Only the package carries the copyright file and the changelog.
install(FILES ${varno_packaging_out}/copyright ${varno_packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

# The package installs component by component, so that its install writes
# install_manifest_<component>.txt and leaves install_manifest.txt, the record
# of `make install` that `make uninstall` reads, as it was.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PACKAGE_NAME varno)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARNO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Full-screen loan payment, early payoff and amortization program")
# The package's long description, under the summary line; CPack indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VARNO works out a fixed-rate loan paid monthly on an 80x25 terminal: the
payment, total cost and interest, an early payoff comparison and a month by
month amortization schedule with yearly totals.

Reports print on a line printer device or through the CUPS print spooler,
one print job each; with --print-to FILE they go into a UTF-8
text file instead, and with --print-to FILE.pdf each report becomes a PDF
document, so that a report can be kept without any printer.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36), libstdc++6 (>= 12), libgcc-s1, libtinfo6 (>= 6.4), libcairo2 (>= 1.16), libfontconfig1 (>= 2.13), fonts-dejavu-core, libcups2 (>= 2.4)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_STRIP_FILES ON)
include(CPack)
