# What the desktop face adds to the build: the toolkit's headers, the page, and the resources of qob.exe.

qob_embed(qob_gui shell_scripts src/gui/shell/scripts)

if(WIN32)
  enable_language(RC)
  set(resources ${PROJECT_SOURCE_DIR}/assets/windows)
  configure_file(${resources}/qob.rc.in qob.rc)
  set_property(SOURCE ${PROJECT_BINARY_DIR}/qob.rc
               PROPERTY OBJECT_DEPENDS ${resources}/qob.manifest ${PROJECT_SOURCE_DIR}/assets/icon/qob.ico)
  target_sources(qob PRIVATE ${PROJECT_BINARY_DIR}/qob.rc)
  # The web view is the installed WebView2 runtime, which the window finds and loads when it opens.
  target_link_libraries(qob_gui PRIVATE ole32 shell32 shlwapi user32 uuid)
else()
  # Only the headers: the libraries are loaded when the window opens.
  pkg_check_modules(toolkit REQUIRED webkit2gtk-4.1>=2.40)
  list(TRANSFORM toolkit_INCLUDE_DIRS PREPEND -isystem OUTPUT_VARIABLE toolkit_options)
  qob_sources(toolkit_sources src/gui/shell/gtk)
  set_property(SOURCE ${toolkit_sources} PROPERTY COMPILE_OPTIONS ${toolkit_options} -DG_DISABLE_CAST_CHECKS)
  target_link_libraries(qob_gui PRIVATE ${CMAKE_DL_LIBS})
endif()

# The page goes into the program alone, so that no library or test waits for it. Its one user is compiled apart.
set_property(SOURCE src/gui/run_gui.cpp PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS web/src/* web/public/*)
list(FILTER page_sources EXCLUDE REGEX "\\.test\\.ts$")
set(page ${PROJECT_BINARY_DIR}/page)
set(embedded_page ${PROJECT_BINARY_DIR}/embedded/page_files.cpp)
add_custom_command(
  OUTPUT ${embedded_page}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${page}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-page ${page}
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${page} -DFUNCTION=page_files -DOUTPUT=${embedded_page}
          -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${page_sources} web/index.html web/package-lock.json web/tsconfig.json web/vite.config.ts
          scripts/build-page cmake/embed.cmake
  COMMENT "Building the page")
target_sources(qob PRIVATE ${embedded_page})
