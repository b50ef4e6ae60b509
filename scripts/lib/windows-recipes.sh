# How each Windows library is built. Sourced by scripts/windows-libraries.
#
# `build_<name>` runs in Debian's unpacked source package of that name and installs into $prefix.
# shellcheck shell=bash disable=SC2154

readonly triplet=x86_64-w64-mingw32

# cmake_install FOLDER OPTION...
cmake_install() {
  cmake -S "$1" -B cross-build -G Ninja --toolchain "$checkout/cmake/mingw.cmake" --install-prefix "$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    "${@:2}"
  cmake --build cross-build --target install
}

# compile_install LIBRARY ARGUMENT..., for those that are only a few C files.
compile_install() {
  "$triplet-gcc-posix" -O2 -c "${@:2}"
  "$triplet-ar" rcs "lib$1.a" ./*.o
  rm ./*.o
  install -D -m 644 -t "$prefix/lib" "lib$1.a"
}

install_headers() {
  install -D -m 644 -t "$prefix/include" "$@"
}

# install_pkg_config MODULE LINKER_FLAGS
install_pkg_config() {
  install -D -m 644 /dev/stdin "$prefix/lib/pkgconfig/$1.pc" <<EOF
Name: $1
Description: $1, static, for Windows
Version: $(dpkg-parsechangelog --show-field Version | sed 's/.*://')
Cflags: "-I$prefix/include"
Libs: "-L$prefix/lib" $2
EOF
}

build_zlib() {
  compile_install z ./*.c
  install_headers zlib.h zconf.h
  install_pkg_config zlib -lz
}

build_bzip2() {
  compile_install bz2 blocksort.c bzlib.c compress.c crctable.c decompress.c huffman.c randtable.c
  install_headers bzlib.h
}

build_http-parser() {
  compile_install http_parser http_parser.c
  install_headers http_parser.h
}

build_xz-utils() {
  cmake_install . -DXZ_NLS=OFF -DXZ_DOC=OFF -DXZ_TOOL_{XZ,XZDEC,LZMADEC,LZMAINFO}=OFF
}

build_libzstd() {
  cmake_install build/cmake -DZSTD_BUILD_{SHARED,PROGRAMS,TESTS,DICTBUILDER}=OFF -DZSTD_LEGACY_SUPPORT=OFF
}

build_brotli() {
  compile_install brotlicommon -Ic/include c/common/*.c
  compile_install brotlidec -Ic/include c/dec/*.c
  install -D -m 644 -t "$prefix/include/brotli" c/include/brotli/*.h
  install_pkg_config libbrotlidec "-lbrotlidec -lbrotlicommon"
}

build_utf8proc() {
  compile_install utf8proc -DUTF8PROC_STATIC utf8proc.c
  install_headers utf8proc.h
  install_pkg_config libutf8proc -lutf8proc
  echo "Cflags.private: -DUTF8PROC_STATIC" >>"$prefix/lib/pkgconfig/libutf8proc.pc"
}

build_pcre2() {
  cmake_install . -DPCRE2_BUILD_{PCRE2GREP,TESTS}=OFF
  # Its own description leaves out what its header needs to know.
  echo "Cflags.private: -DPCRE2_STATIC" >>"$prefix/lib/pkgconfig/libpcre2-8.pc"
}

build_openssl() {
  # Left alone, OpenSSL would load settings and code from the prefix's path, which any Windows user could create.
  ./Configure mingw64 no-{shared,tests,apps,docs,module,dso,autoload-config} CC=gcc-posix \
    --cross-compile-prefix="$triplet-" --prefix="$prefix" --libdir=lib --openssldir="/Program Files/Common Files/SSL"
  make -j"$(nproc)" build_libs
  make install_dev
}

build_curl() {
  cmake_install . -DHTTP_ONLY=ON -DCURL_USE_OPENSSL=ON -DOPENSSL_USE_STATIC_LIBS=ON -DCURL_CA_{BUNDLE,PATH}=none \
    -DCURL_DISABLE_OPENSSL_AUTO_LOAD_CONFIG=ON -DCURL_USE_{LIBPSL,LIBSSH2}=OFF -DUSE_{LIBIDN2,NGHTTP2}=OFF \
    -DCURL_{BROTLI,ZSTD}=OFF -DBUILD_{CURL_EXE,EXAMPLES,LIBCURL_DOCS,MISC_DOCS}=OFF -DENABLE_CURL_MANUAL=OFF
}

build_libarchive() {
  cmake_install . -DENABLE_{OPENSSL,CNG,LIBXML2,EXPAT,ICONV,LZ4,LIBB2,PCREPOSIX,PCRE2POSIX}=OFF \
    -DENABLE_{TAR,CPIO,CAT,UNZIP,TEST,WERROR}=OFF
}

build_libgit2() {
  cmake_install . -DUSE_HTTPS=Schannel -DUSE_HTTP_PARSER=http-parser -DREGEX_BACKEND=pcre2 -DUSE_{NTLMCLIENT,SSH}=OFF \
    -DBUILD_{TESTS,CLI}=OFF -DCMAKE_C_FLAGS=-DPCRE2_STATIC
}

build_fmtlib() {
  cmake_install . -DFMT_{DOC,TEST}=OFF
}

build_spdlog() {
  cmake_install . -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_{EXAMPLE,TESTS}=OFF
}

build_googletest() {
  cmake_install .
}

# These are the same for every host, so they are the machine's own. Debian's CMake package for toml++ names a shared
# library, and is written anew.
install_header_only_libraries() {
  mkdir -p "$prefix/include" "$prefix/share/cmake/tomlplusplus"
  cp -a /usr/include/{tl,nlohmann,toml++} "$prefix/include"
  cp -a /usr/share/cmake/{tl-expected,nlohmann_json} "$prefix/share/cmake"
  cp -a /usr/lib/*/cmake/tomlplusplus/tomlplusplusConfigVersion.cmake "$prefix/share/cmake/tomlplusplus"
  cat >"$prefix/share/cmake/tomlplusplus/tomlplusplusConfig.cmake" <<EOF
add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
target_include_directories(tomlplusplus::tomlplusplus INTERFACE "$prefix/include")
EOF
}
