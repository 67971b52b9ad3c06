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
install(FILES ${_kv_desktop}/${KV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_kv_desktop}/${KV_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${KV_APP_ID}.xml)
# The PNGs are drawn from the SVG (ImageMagick: convert -background none
# -density 300 <svg> -resize NxN PNG32:<png>).
foreach(_size 16 22 24 32 48 64 128 256)
  install(FILES ${_kv_desktop}/icons/${_size}x${_size}/${KV_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
install(FILES ${_kv_desktop}/${KV_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian 12 package. Its dependencies are the packages of the libraries
# the program links (dpkg-shlibdeps), and the two it needs without linking
# them: the desktop's Qt platform plugins and the PDF fonts. The desktop's
# menu, file-type and icon caches follow through Debian's triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvend32)
set(CPACK_PACKAGE_VENDOR Tervoka)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Building services design: heat loss, heating networks, energy certificates")
set(CPACK_PACKAGE_DESCRIPTION "A desktop engineering package for building-services designers and energy auditors: heat loss and summer load of rooms, structures, heating networks and energy certificates under the Hungarian rules.")
set(CPACK_PACKAGE_CONTACT "Kalvend32 <kalvend32@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
include(CPack)
