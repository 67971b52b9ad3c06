# Installing: the program in bin/, its files in share/kalvend32/ (where the
# installed program looks for them, see src/core/ProgramFilesFolder.h), and
# what a desktop needs to know it: the launcher entry, the AppStream
# metadata, the icons and the file types of projects and databases.
# `cmake --build build --target package` makes the Debian package of it.
include(GNUInstallDirs)
set(KV_APP_ID hu.tervoka.Kalvend32)
set(KV_INSTALL_FILES ${CMAKE_INSTALL_DATADIR}/kalvend32)
set(_kv_bin ${PROJECT_BINARY_DIR}/bin)
set(_kv_desktop ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS Kalvend32 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${_kv_bin}/languages ${_kv_bin}/databases ${_kv_bin}/climate ${_kv_bin}/samples
  DESTINATION ${KV_INSTALL_FILES})
install(FILES ${_kv_bin}/Kalvend32.jpg DESTINATION ${KV_INSTALL_FILES})
# The help pages (resources/help/), once the tree has them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help/ DESTINATION ${KV_INSTALL_FILES}/help OPTIONAL)

install(FILES ${_kv_desktop}/${KV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The AppStream entry with the release notes of the version record.
include(${PROJECT_SOURCE_DIR}/cmake/VersionRecord.cmake)
kv_read_version_record(${PROJECT_SOURCE_DIR}/packaging/CHANGES)
kv_appstream_releases(KV_APPSTREAM_RELEASES)
set(KV_METAINFO ${PROJECT_BINARY_DIR}/desktop/${KV_APP_ID}.metainfo.xml)
configure_file(${_kv_desktop}/${KV_APP_ID}.metainfo.xml.in ${KV_METAINFO} @ONLY)
install(FILES ${KV_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_kv_desktop}/${KV_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${KV_APP_ID}.xml)
# The PNGs are drawn from the SVG (ImageMagick: convert -background none
# -density 300 <svg> -resize NxN PNG32:<png>).
foreach(_size 16 22 24 32 48 64 128 256)
  install(FILES ${_kv_desktop}/icons/${_size}x${_size}/${KV_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
install(FILES ${_kv_desktop}/${KV_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian 12 package's documents: the copyright file, the changelog
# written from the version record, and the man page, both gzipped as Debian
# keeps them. The lintian overrides say why two of its checks do not apply.
set(_kv_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_kv_docs ${PROJECT_BINARY_DIR}/packaging)
list(GET KV_RELEASES 0 _kv_newest)
if(NOT _kv_newest STREQUAL KV_VERSION_TEXT)
  message(FATAL_ERROR "packaging/CHANGES: the newest version ${_kv_newest} is not the build's ${KV_VERSION_TEXT}")
endif()
# The package's maintainer: whoever builds it for others sets it; Debian's
# own DEBFULLNAME and DEBEMAIL give it when they are set.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(_kv_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(_kv_maintainer "Tervoka <kalvend32@tervoka.hu>")
endif()
set(KV_PACKAGE_MAINTAINER "${_kv_maintainer}" CACHE STRING
  "The Debian package's maintainer: name and mail address where bug reports reach someone")
kv_debian_changelog(_kv_changelog "${KV_PACKAGE_MAINTAINER}")
file(CONFIGURE OUTPUT ${_kv_docs}/changelog CONTENT "${_kv_changelog}" @ONLY)
configure_file(${_kv_packaging}/Kalvend32.1 ${_kv_docs}/Kalvend32.1 @ONLY)
find_program(KV_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${_kv_docs}/changelog.gz ${_kv_docs}/Kalvend32.1.gz
  COMMAND ${KV_GZIP} -9nkf ${_kv_docs}/changelog ${_kv_docs}/Kalvend32.1
  DEPENDS ${_kv_docs}/changelog ${_kv_docs}/Kalvend32.1 VERBATIM)
add_custom_target(kv_package_docs ALL DEPENDS ${_kv_docs}/changelog.gz ${_kv_docs}/Kalvend32.1.gz)
set(_kv_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kalvend32)
install(FILES ${_kv_packaging}/copyright ${_kv_docs}/changelog.gz DESTINATION ${_kv_doc_dir})
install(FILES ${_kv_docs}/Kalvend32.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_kv_packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME kalvend32)

# The Debian 12 package. Its dependencies are the packages of the libraries
# the program links (dpkg-shlibdeps) and the PDF fonts; Qt's own Hungarian
# (the file and print dialogs, the buttons) and the web-page opener are
# recommended, the PDF merger and a secret store for the passwords suggested.
# The xcb platform plugin comes with libqt6gui6. The desktop's menu,
# file-type and icon caches follow through Debian's triggers. The debug
# information goes into kalvend32-dbgsym, found by the program's build id.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvend32)
set(CPACK_PACKAGE_VENDOR Tervoka)
set(CPACK_PACKAGE_VERSION ${KV_VERSION_TEXT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "building services design: heat loss, heating networks, energy certificates")
# The long description: CPack puts the summary before it, a blank before
# each line (so that lines beginning with a blank are shown as they are) and
# "." for the empty line.
file(READ ${_kv_packaging}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(REGEX REPLACE "\n+$" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${KV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The debug package strips the program itself, after it has taken the debug
# information out; CPack must not strip before it.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qpdf, gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# The files of the package are root's, whoever builds it.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
