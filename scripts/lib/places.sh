# Where things are, for every script. Sourced, not run.
# shellcheck shell=bash disable=SC2034

checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Outside the checkout, so that every clone shares it. cmake/mingw.cmake follows the same rule.
cache=${QOB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qob-build}

# The Node.js that scripts/setup installs where the system's is too old for the page. Every script finds it first.
node_bin=$cache/node/node_modules/.bin
[[ :$PATH: == *:$node_bin:* ]] || PATH=$node_bin:$PATH

# Prints the address of the Debian mirror that this machine installs from.
debian_archive() {
  # shellcheck disable=SC2016 # The variable is apt's.
  apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Codename: bookworm' | sort -u | grep -m1 . || {
    echo "apt knows no Debian 12 archive. On another system, install the packages in scripts/setup by hand." >&2
    return 1
  }
}

# Prints the apt source of the given type (deb or deb-src) for a suite, trusting Debian's own keys alone.
debian_source() {
  local archive
  archive=$(debian_archive) || return
  echo "$1 [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $2 main"
}
