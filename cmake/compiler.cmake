set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Most of a source's compile time goes into templates that its neighbours instantiate too, so all presets but the two
# for development compile each target as one unit. Names in unnamed namespaces must therefore differ within a folder.
set(CMAKE_UNITY_BUILD_BATCH_SIZE 0)

set(QOB_SANITIZERS "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")

# Records are built with designated initialisers that leave the other fields at their defaults.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
# The same objects in every checkout, so that they share a compiler cache and hold no local path.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)

if(QOB_SANITIZERS)
  add_compile_options(-fsanitize=${QOB_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QOB_SANITIZERS})
endif()

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
  # This standard library's own semaphores, with no futex to sleep on, can miss a release that comes just as they go
  # to sleep, and then sleep for good. A std::jthread that is stopped as it waits for the stop waits on one as it
  # leaves, until the stopping thread has run the stop's callbacks: the window and the desktop probe, which so stop
  # their dispatcher's thread as they end, now and then never ended. Windows' own semaphores miss nothing.
  add_compile_definitions(_GLIBCXX_USE_POSIX_SEMAPHORE=1)
  add_compile_options(-Wa,-mbig-obj)
else()
  find_program(QOB_MOLD mold)
  if(QOB_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

find_program(QOB_CCACHE ccache)
if(QOB_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${QOB_CCACHE})
endif()
