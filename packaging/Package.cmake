# The Debian package, made by CPack's DEB generator (scripts/package runs
# it). Dependencies come from dpkg-shlibdeps; the fonts and translations the
# window needs at run time are named here. Reproducible: CPack takes every
# time in the archives from SOURCE_DATE_EPOCH, which scripts/package sets to
# the last commit's time.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velthane)
set(CPACK_PACKAGE_VENDOR Talvor)
set(CPACK_PACKAGE_CONTACT "Talvor <velthane@talvor.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool for a game, not a game (section games wants /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A face with the widths the window is laid out for (Arial's), so that its
# hint is drawn whole.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
# Qt's own Spanish texts for the error box; the Wayland plugin, so that the
# window runs natively on a Wayland desktop (without it, through XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Spanish texts for the game Morrowind")
set(CPACK_PACKAGE_DESCRIPTION "Velthane writes sixty Spanish texts into Morrowind.ini, the settings file of
the game Morrowind: the ten character-creation questions with their answers,
and the level-up texts. It keeps a copy of the original file as Morrowind.bak
and leaves every other byte of the file as it was. The window, and the
console companion velthane-cli for scripts, also write the texts into
OpenMW's openmw.cfg and undo either change.
.
Velthane escribe sesenta textos en español en Morrowind.ini, el archivo de
configuración del juego Morrowind: las diez preguntas de creación del
personaje con sus respuestas y los textos de subida de nivel. Guarda una
copia del original como Morrowind.bak y deja igual todo lo demás. La
ventana, y el programa de consola velthane-cli para scripts, escriben
también los textos en el openmw.cfg de OpenMW y deshacen cualquiera de los
dos cambios.")
include(CPack)
