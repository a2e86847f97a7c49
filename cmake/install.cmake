# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes of it:
# both programs and, on Linux, the desktop entry, icons, AppStream metadata, manual pages and bash
# completion. The files that depend on the command line (manual page, completion) are made from
# the built program's own --help, so a new command shows up in them without anyone editing them.
include(GNUInstallDirs)

set(PARVELL_APP_ID "io.github.parvell.Parvell")
set(PARVELL_PACKAGING_DIR "${PARVELL_ROOT}/docs/packaging")
set(PARVELL_GENERATED_DIR "${PROJECT_BINARY_DIR}/packaging")

install(TARGETS parvell-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(TARGET parvell)
  install(TARGETS parvell RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
# The GDAL module the exports load on demand, where the programs look for it from their folder.
if(TARGET parvell_gis_gdal)
  install(TARGETS parvell_gis_gdal LIBRARY DESTINATION "${PARVELL_GDAL_MODULE_DIR}")
endif()

# The rest is for Linux desktops; a cross build cannot run its programs to make the manual pages.
if(NOT UNIX OR APPLE OR CMAKE_CROSSCOMPILING)
  return()
endif()

set(PARVELL_PACKAGING_OUTPUTS "")

# The Debian copyright file, machine-readable (DEP-5), with the licence text of LICENSE: its lines
# indented by one space, an empty line written as " .", as the format wants.
file(READ "${PARVELL_ROOT}/LICENSE" parvell_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" parvell_copyright_line "${parvell_license}")
set(parvell_copyright_holder "${CMAKE_MATCH_1}")
# The text after the copyright line: the permission, the conditions, the disclaimer.
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n+" "" parvell_license "${parvell_license}")
string(REGEX REPLACE "\n+$" "" parvell_license "${parvell_license}")
string(REGEX REPLACE "\n\n" "\n.\n" parvell_license "${parvell_license}")
string(REGEX REPLACE "\n" "\n " parvell_license "${parvell_license}")
file(WRITE "${PARVELL_GENERATED_DIR}/copyright"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: parvell\n"
     "Source: ${PARVELL_HOMEPAGE}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${parvell_copyright_holder}\n"
     "License: MIT\n"
     " ${parvell_license}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PARVELL_ROOT}/LICENSE")
install(FILES "${PARVELL_GENERATED_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The release date as seconds since 1970 (SOURCE_DATE_EPOCH), for the date on the manual pages:
# days counted from 1 March of year 0, so that leap days fall at the end of the counted year.
string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" parvell_date "${PARVELL_RELEASE_DATE}")
if(NOT parvell_date)
  message(FATAL_ERROR "PARVELL_RELEASE_DATE is not YYYY-MM-DD: ${PARVELL_RELEASE_DATE}")
endif()
set(y ${CMAKE_MATCH_1})
set(m ${CMAKE_MATCH_2})
set(d ${CMAKE_MATCH_3})
if(m LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
  math(EXPR m "${m} + 9")
else()
  math(EXPR m "${m} - 3")
endif()
math(EXPR PARVELL_RELEASE_EPOCH
  "(365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${d} - 1 - 719468) * 86400")

# Manual pages: help2man runs --help and --version of the built programs (docs/packaging/man.cmake);
# the .h2m files add the sections that --help has no room for.
find_program(PARVELL_HELP2MAN help2man)
if(PARVELL_HELP2MAN)
  set(parvell_man_programs parvell-cli)
  if(TARGET parvell)
    list(APPEND parvell_man_programs parvell)
  endif()
  foreach(prog IN LISTS parvell_man_programs)
    if(prog STREQUAL "parvell")
      set(name "desktop toolbox of small GIS utilities")
    else()
      set(name "run the batch tools of Parvell from the command line")
    endif()
    add_custom_command(
      OUTPUT "${PARVELL_GENERATED_DIR}/${prog}.1"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${PARVELL_GENERATED_DIR}"
      COMMAND "${CMAKE_COMMAND}" "-DHELP2MAN=${PARVELL_HELP2MAN}" "-DPROGRAM=$<TARGET_FILE:${prog}>"
              "-DNAME=${name}" "-DINCLUDE=${PARVELL_PACKAGING_DIR}/${prog}.h2m"
              "-DEPOCH=${PARVELL_RELEASE_EPOCH}" "-DOUTPUT=${PARVELL_GENERATED_DIR}/${prog}.1"
              -P "${PARVELL_PACKAGING_DIR}/man.cmake"
      DEPENDS ${prog} "${PARVELL_PACKAGING_DIR}/${prog}.h2m" "${PARVELL_PACKAGING_DIR}/man.cmake"
      COMMENT "Manual page ${prog}.1 from ${prog} --help"
      VERBATIM)
    list(APPEND PARVELL_PACKAGING_OUTPUTS "${PARVELL_GENERATED_DIR}/${prog}.1")
    install(FILES "${PARVELL_GENERATED_DIR}/${prog}.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endforeach()
else()
  message(WARNING "help2man not found: the manual pages are neither made nor installed")
endif()

# Bash completion, its command list and options read from parvell-cli --help.
add_custom_command(
  OUTPUT "${PARVELL_GENERATED_DIR}/parvell-cli"
  COMMAND "${CMAKE_COMMAND}" "-DCLI=$<TARGET_FILE:parvell-cli>"
          "-DTEMPLATE=${PARVELL_PACKAGING_DIR}/parvell-cli.bash.in"
          "-DOUTPUT=${PARVELL_GENERATED_DIR}/parvell-cli"
          -P "${PARVELL_PACKAGING_DIR}/completion.cmake"
  DEPENDS parvell-cli "${PARVELL_PACKAGING_DIR}/parvell-cli.bash.in" "${PARVELL_PACKAGING_DIR}/completion.cmake"
  COMMENT "Bash completion from parvell-cli --help"
  VERBATIM)
list(APPEND PARVELL_PACKAGING_OUTPUTS "${PARVELL_GENERATED_DIR}/parvell-cli")
install(FILES "${PARVELL_GENERATED_DIR}/parvell-cli"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

if(TARGET parvell)
  # The manual the program shows (Help, F1), also for reading in a browser.
  install(FILES "${PARVELL_ROOT}/docs/manual/index.html" DESTINATION "${CMAKE_INSTALL_DOCDIR}/manual")
  install(FILES "${PARVELL_PACKAGING_DIR}/${PARVELL_APP_ID}.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

  # The screenshots are the ones committed under docs/screenshots/, as the repository serves them.
  set(PARVELL_SCREENSHOT_BASE "https://raw.githubusercontent.com/parvell/parvell/main/docs/screenshots")
  configure_file("${PARVELL_PACKAGING_DIR}/${PARVELL_APP_ID}.metainfo.xml.in"
                 "${PARVELL_GENERATED_DIR}/${PARVELL_APP_ID}.metainfo.xml" @ONLY)
  install(FILES "${PARVELL_GENERATED_DIR}/${PARVELL_APP_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

  # The icon is drawn as SVG; menus that want pixels get them rendered from it at build time.
  install(FILES "${PARVELL_PACKAGING_DIR}/${PARVELL_APP_ID}.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
  find_program(PARVELL_RSVG_CONVERT rsvg-convert)
  if(PARVELL_RSVG_CONVERT)
    foreach(size 48 256)
      set(png "${PARVELL_GENERATED_DIR}/icons/${size}x${size}/${PARVELL_APP_ID}.png")
      add_custom_command(
        OUTPUT "${png}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${PARVELL_GENERATED_DIR}/icons/${size}x${size}"
        COMMAND "${PARVELL_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}"
                "${PARVELL_PACKAGING_DIR}/${PARVELL_APP_ID}.svg"
        DEPENDS "${PARVELL_PACKAGING_DIR}/${PARVELL_APP_ID}.svg"
        COMMENT "Icon at ${size} pixels"
        VERBATIM)
      list(APPEND PARVELL_PACKAGING_OUTPUTS "${png}")
      install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
    endforeach()
  else()
    message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): the PNG icons are neither made nor installed")
  endif()
endif()

add_custom_target(parvell_packaging ALL DEPENDS ${PARVELL_PACKAGING_OUTPUTS})

# The Debian package. Its library dependencies come from dpkg-shlibdeps; the fonts are a
# dependency no linker sees (they stand in for the fonts the pages are laid out with).
set(CPACK_PACKAGE_NAME "parvell")
set(CPACK_PACKAGE_VENDOR "The Parvell developers")
set(CPACK_PACKAGE_CONTACT "The Parvell developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop toolbox of small GIS utilities")
# The long description; CPack puts the summary above it and indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Degree-minute-second coordinates, Survey of India sheet codes, IRS LISS-II and\n"
  "LISS-III imagery to Idrisi rasters, GPS point sets and traverses to MapInfo, a\n"
  "page-by-page viewer for huge files and a desk calculator, in a Qt desktop\n"
  "program (parvell) and on the command line (parvell-cli).")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PARVELL_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Indian scripts' letters of the points' names (Devanagari, Tamil, Bengali...) from the
# per-script Lohit fonts, which leave the Latin default font as it is.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-lohit-deva, fonts-lohit-taml, fonts-lohit-beng-bengali, fonts-lohit-gujr, fonts-lohit-guru, fonts-lohit-knda, fonts-lohit-mlym, fonts-lohit-orya, fonts-lohit-telu")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
include(CPack)
