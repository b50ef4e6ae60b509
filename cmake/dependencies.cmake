find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(tl-expected REQUIRED)
find_package(tomlplusplus 3.3 REQUIRED)

# Gives the pkg-config module `module` as the target qob::<name>.
function(qob_import name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(qob::${name} ALIAS PkgConfig::${name})
endfunction()

qob_import(archive libarchive)
qob_import(brotli libbrotlidec)
qob_import(curl libcurl)
qob_import(git2 libgit2>=1.7)
qob_import(pcre2 libpcre2-8)
qob_import(utf8proc libutf8proc)
qob_import(zlib zlib)

if(NOT WIN32)
  # Only the headers: the library is loaded when it is first needed.
  set_property(TARGET PkgConfig::curl PROPERTY INTERFACE_LINK_LIBRARIES ${CMAKE_DL_LIBS})
endif()
