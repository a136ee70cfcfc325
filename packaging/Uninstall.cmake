# Removes the files that `make install` put, as its install_manifest.txt
# (MANIFEST) lists them under their PREFIX, from below DESTDIR. Files that
# were installed under another PREFIX are left alone and named. The folders
# that the install made (FOLDERS, its install_folders.txt) go too once they
# are empty; a folder that was there before stays, since other programs may
# share it.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} is missing: make install has not installed from this build folder")
endif()
string(REGEX REPLACE "/+$" "" PREFIX "${PREFIX}")
file(STRINGS "${MANIFEST}" installed)
set(elsewhere "")
set(removed 0)
foreach(file IN LISTS installed)
  string(FIND "${file}" "${PREFIX}/" at)
  if(NOT at EQUAL 0)
    list(APPEND elsewhere "${file}")
  elseif(EXISTS "${DESTDIR}${file}" OR IS_SYMLINK "${DESTDIR}${file}")
    message(STATUS "Removing ${DESTDIR}${file}")
    file(REMOVE "${DESTDIR}${file}")
    math(EXPR removed "${removed} + 1")
  else()
    message(STATUS "Already gone: ${DESTDIR}${file}")
  endif()
endforeach()
if(elsewhere)
  string(REPLACE ";" "\n  " elsewhere "${elsewhere}")
  message(FATAL_ERROR "make install put these outside PREFIX=${PREFIX}; "
                      "run make uninstall with the PREFIX of the install:\n  ${elsewhere}")
endif()
# Nothing there: another DESTDIR, or removed before. The record stays for the right one.
if(removed EQUAL 0)
  message(FATAL_ERROR "none of the installed files is below DESTDIR='${DESTDIR}'; "
                      "run make uninstall with the DESTDIR of the install")
endif()
# Deepest first, so that a folder the install made inside another goes first.
if(EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" made)
  list(SORT made ORDER DESCENDING)
  foreach(folder IN LISTS made)
    if(IS_DIRECTORY "${DESTDIR}${folder}")
      file(GLOB left "${DESTDIR}${folder}/*" "${DESTDIR}${folder}/.*")
      if(left)
        message(STATUS "Kept, not empty: ${DESTDIR}${folder}")
      else()
        message(STATUS "Removing ${DESTDIR}${folder}/")
        file(REMOVE_RECURSE "${DESTDIR}${folder}")
      endif()
    endif()
  endforeach()
  file(REMOVE "${FOLDERS}")
endif()
file(REMOVE "${MANIFEST}")
