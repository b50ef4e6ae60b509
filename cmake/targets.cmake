# The sources below `folder`, without those of the other host.
function(qob_sources result folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix(_test)?\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows(_test)?\\.cpp$")
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Makes `folder` the library qob_<folder name>. The other arguments go to target_link_libraries.
function(qob_library folder)
  cmake_path(GET folder FILENAME name)
  qob_sources(sources ${folder})
  add_library(qob_${name} STATIC ${sources})
  target_include_directories(qob_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/lib ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(qob_${name} ${ARGN})
endfunction()

# Compiles the files below `folder` into `target`, as the function `EmbeddedFiles qob::<function>()`.
function(qob_embed target function folder)
  set(folder ${PROJECT_SOURCE_DIR}/${folder})
  set(output ${PROJECT_BINARY_DIR}/embedded/${function}.cpp)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DFUNCTION=${function} -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake)
  # Without a target of its own, the file and all of `target` would wait until the libraries below are linked.
  add_custom_target(${function} DEPENDS ${output})
  add_dependencies(${target} ${function})
  target_sources(${target} PRIVATE ${output})
endfunction()
