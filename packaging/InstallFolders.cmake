# The folders that `make install` puts files in, below its prefix. The first
# install rule records which of them (and of the folders between them and
# the prefix) do not exist yet, in install_folders.txt beside
# install_manifest.txt; `make uninstall` removes those once they are empty.
# A package build (CPack installs by component) records nothing.
# Every folder an install() rule names belongs here; scripts/check-install.sh
# (run by CI) fails when one is missing.
set(VARNO_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR}/varno
                          ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(CODE "
  if(NOT DEFINED CMAKE_INSTALL_COMPONENT)
    set(record \"${CMAKE_BINARY_DIR}/install_folders.txt\")
    set(created \"\")
    if(EXISTS \"\${record}\")
      file(STRINGS \"\${record}\" created)
    endif()
    string(REGEX REPLACE \"/+$\" \"\" prefix \"\${CMAKE_INSTALL_PREFIX}\")
    foreach(folder ${VARNO_INSTALL_FOLDERS})
      set(path \"\${prefix}/\${folder}\")
      while(NOT path STREQUAL prefix AND NOT path STREQUAL \"/\")
        if(NOT IS_DIRECTORY \"\$ENV{DESTDIR}\${path}\")
          list(APPEND created \"\${path}\")
        endif()
        get_filename_component(path \"\${path}\" DIRECTORY)
      endwhile()
      if(NOT IS_DIRECTORY \"\$ENV{DESTDIR}\${prefix}\")
        list(APPEND created \"\${prefix}\")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES created)
    list(JOIN created \"\\n\" lines)
    file(WRITE \"\${record}\" \"\${lines}\\n\")
  endif()
")
