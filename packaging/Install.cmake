# Linux install rules beside the programs: the menu entry and its icons (only
# with the window), the AppStream metainfo, the manual pages (gzipped without
# a name or time, so that the same source gives the same bytes) and the
# copyright and changelog a Debian package carries.

set(VELTHANE_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(VELTHANE_STAGE ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# gzip -9n of a file configured with the version.
function(velthane_gzipped source output)
  configure_file(${source} ${output} @ONLY)
  add_custom_command(OUTPUT ${output}.gz
    COMMAND gzip -9nfk ${output}
    DEPENDS ${output}
    VERBATIM)
endfunction()

set(pages velthane-cli.1)
if(TARGET velthane)
  list(APPEND pages velthane.1)
endif()
set(gzipped)
foreach(page ${pages})
  foreach(lang "" "es/")
    velthane_gzipped(${VELTHANE_PACKAGING}/${lang}${page} ${VELTHANE_STAGE}/${lang}${page})
    list(APPEND gzipped ${VELTHANE_STAGE}/${lang}${page}.gz)
    if(lang STREQUAL "")
      install(FILES ${VELTHANE_STAGE}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    else()
      install(FILES ${VELTHANE_STAGE}/${lang}${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/es/man1)
    endif()
  endforeach()
endforeach()
velthane_gzipped(${VELTHANE_PACKAGING}/changelog ${VELTHANE_STAGE}/changelog)
list(APPEND gzipped ${VELTHANE_STAGE}/changelog.gz)
add_custom_target(velthane_docs ALL DEPENDS ${gzipped})
install(FILES ${VELTHANE_STAGE}/changelog.gz ${VELTHANE_PACKAGING}/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velthane)

if(TARGET velthane)
  install(FILES ${VELTHANE_PACKAGING}/velthane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 48 64 128 256)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velthane.png)
  endforeach()
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME velthane.svg)
  configure_file(${VELTHANE_PACKAGING}/org.talvor.velthane.metainfo.xml
    ${VELTHANE_STAGE}/org.talvor.velthane.metainfo.xml @ONLY)
  install(FILES ${VELTHANE_STAGE}/org.talvor.velthane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
