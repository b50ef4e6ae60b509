# Cross-compiles for 64-bit Windows with MinGW-w64, against the libraries that scripts/windows-libraries builds.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

# Only the posix flavour has std::thread and std::mutex.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

cmake_path(SET CMAKE_CROSSCOMPILING_EMULATOR NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine")

# The same rule as in scripts/lib/places.sh.
if(NOT "$ENV{QOB_CACHE}" STREQUAL "")
  set(QOB_WINDOWS_PREFIX "$ENV{QOB_CACHE}/windows")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(QOB_WINDOWS_PREFIX "$ENV{XDG_CACHE_HOME}/qob-build/windows")
else()
  set(QOB_WINDOWS_PREFIX "$ENV{HOME}/.cache/qob-build/windows")
endif()

# Nothing of the build machine's own may be found but its programs.
set(CMAKE_FIND_ROOT_PATH "${QOB_WINDOWS_PREFIX}" /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${QOB_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# A static library needs its own dependencies and definitions named too.
set(PKG_CONFIG_ARGN --static)
set(OPENSSL_USE_STATIC_LIBS ON)
