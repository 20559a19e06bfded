# Install rules: the programs, their manual pages and, with the window, its desktop entry,
# its icon in the hicolor theme and its AppStream metadata. A build without the window still
# installs the CLI and its manual page.
include(GNUInstallDirs)

set(ORVANE_APP_ID test.kellbrook.Orvane)
set(ORVANE_ICON_SIZES 16 24 32 48 64 128 256)
set(ORVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ORVANE_STAGE_DIR ${PROJECT_BINARY_DIR}/packaging)

if(TARGET orvane-cli)
  install(TARGETS orvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Manual pages go out gzipped, as Debian keeps them; without gzip they go as they are.
set(ORVANE_MAN_PAGES orvane-cli.1)
if(TARGET orvane)
  list(APPEND ORVANE_MAN_PAGES orvane.1)
endif()
find_program(ORVANE_GZIP gzip)
set(ORVANE_STAGED_FILES)
foreach(page ${ORVANE_MAN_PAGES})
  set(source ${ORVANE_PACKAGING_DIR}/${page})
  if(ORVANE_GZIP)
    set(staged ${ORVANE_STAGE_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${staged}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${ORVANE_STAGE_DIR}/man/${page}
      COMMAND ${ORVANE_GZIP} -9nf ${ORVANE_STAGE_DIR}/man/${page}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${page}"
      VERBATIM)
    list(APPEND ORVANE_STAGED_FILES ${staged})
  else()
    set(staged ${source})
  endif()
  install(FILES ${staged} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

if(TARGET orvane)
  install(TARGETS orvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ORVANE_PACKAGING_DIR}/${ORVANE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ORVANE_PACKAGING_DIR}/${ORVANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${ORVANE_PACKAGING_DIR}/orvane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # The PNG sizes are the window's own drawing of its icon, rendered at build time.
  add_executable(orvane-render-icons ${ORVANE_PACKAGING_DIR}/render-icons.cpp)
  target_link_libraries(orvane-render-icons PRIVATE orvane_window)
  target_compile_options(orvane-render-icons PRIVATE ${ORVANE_WARNINGS})
  set_target_properties(orvane-render-icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORVANE_STAGE_DIR})
  set(pngs)
  foreach(size ${ORVANE_ICON_SIZES})
    set(png ${ORVANE_STAGE_DIR}/icons/${size}x${size}/apps/orvane.png)
    list(APPEND pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_command(OUTPUT ${pngs}
    COMMAND orvane-render-icons ${ORVANE_STAGE_DIR}/icons ${ORVANE_ICON_SIZES}
    DEPENDS orvane-render-icons
    COMMENT "Rendering the application icon"
    VERBATIM)
  list(APPEND ORVANE_STAGED_FILES ${pngs})
endif()

# Everything the install rules take from the build besides the programs.
add_custom_target(orvane_install_files ALL DEPENDS ${ORVANE_STAGED_FILES})
