# The build-time defaults of the addresses in src/lib/net/addresses.hpp. Change one with -D<name>=<value>; at run time
# the environment variable of the same name replaces it.

set(address_constants "")

macro(qob_address name default description)
  set(${name} "${default}" CACHE STRING "${description}")
  string(APPEND address_constants "constexpr Address ${name}{\"${name}\", R\"address(${${name}})address\"};\n")
endmacro()

qob_address(QOB_DOWNLOAD_SERVER "https://dl.vantrel.example" "Vantrel's download server: scheme and host")
qob_address(QOB_CHINA_DOWNLOAD_SERVER "https://dl.cn.vantrel.example" "Vantrel's download server for China")
qob_address(QOB_CHINA_GIT_SERVER "https://git.cn.vantrel.example" "Vantrel's git server for China")

qob_address(QOB_GITHUB "https://github.com" "GitHub: scheme and host")
qob_address(QOB_GITHUB_RAW "https://raw.githubusercontent.com" "GitHub's host for single files")
qob_address(QOB_GITHUB_API "https://api.github.com" "GitHub's API")
qob_address(QOB_GITEE "https://gitee.com" "Gitee: scheme and host")
qob_address(QOB_REPOSITORY "vantrel/qev-orvik" "The framework's repository: owner and name")
qob_address(QOB_GITEE_REPOSITORY "VantrelSystems/qev-orvik" "The framework's repository on Gitee: owner and name")

qob_address(QOB_ORVIK_MIRRORS "" "Sources of the framework, separated by commas; empty for GitHub and the git server")
qob_address(QOB_TOOLS_MIRRORS "" "Sources of the tools, separated by commas; empty for GitHub and the download servers")
qob_address(QOB_PYPI_MIRRORS "" "Python package indexes, separated by commas; empty for PyPI and its public mirrors")

qob_address(QOB_PYTHON_SHA256 "8e69ecf1d9fc194e029aafa608d483bf24ccaa8f56d456d7009f20462d62ad23"
            "The SHA-256 of the standalone Python for Windows")

qob_address(QOB_INSIGHTS_CONNECTION "" "The telemetry connection string; empty to send nothing")
qob_address(QOB_INSIGHTS_ENDPOINT "https://dc.services.visualstudio.com"
            "Where telemetry goes when the connection string names no endpoint")

file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/generated/net/address_defaults.inc" CONTENT "@address_constants@" @ONLY)
set_property(SOURCE "${PROJECT_SOURCE_DIR}/src/lib/net/addresses.cpp" APPEND
             PROPERTY INCLUDE_DIRECTORIES "${PROJECT_BINARY_DIR}/generated")
