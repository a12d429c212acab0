# shellcheck shell=bash
# Sourced by the scripts that build dependencies from Debian's source packages
# (build-windows-deps, build-web-deps): finding the source packages apt
# fetches, with the deb-src entries that needs, and the recipe's hash. The
# caller sets `script` to its own path and `name` for its messages, and
# defines die.

debian_sources=$(realpath "${BASH_SOURCE[0]}")
: "${script:?the caller sets script}" "${name:?the caller sets name}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
apt_get=(apt-get -o DPkg::Lock::Timeout=300)

# Seconds since an $EPOCHREALTIME reading, to a hundredth.
seconds_since() {
  local now=${EPOCHREALTIME//[.,]/} then=${1//[.,]/}
  local hundredths=$(((now - then + 5000) / 10000))
  printf '%d.%02d s\n' $((hundredths / 100)) $((hundredths % 100))
}

# The hash of what a prefix is built by: the caller and this file, without
# their whole-line comments ("# " or a lone "#"; not "#define" in a here
# document). Part of the prefix's key, so that a changed recipe builds anew
# and a changed comment or linter directive does not.
recipe_hash() {
  grep -hvE '^[[:space:]]*#( |$)' "$script" "$debian_sources" | sha256sum | cut -c1-64
}

# The folder that keeps finished prefixes of KIND (windows-deps, web-deps) as
# tarballs, outside the checkout, or nothing for none:
# DRAW2D_DEPS_CACHE/KIND when that is set, and none when it is "none"
# (scripts/check-reproducible builds each copy's libraries anew); else the
# machine's cache as root, the user's otherwise.
deps_cache_dir() {
  if [[ -n ${DRAW2D_DEPS_CACHE:-} ]]; then
    [[ $DRAW2D_DEPS_CACHE == none ]] || echo "$DRAW2D_DEPS_CACHE/$1"
  elif [[ $(id -u) -eq 0 ]]; then
    echo "/var/cache/draw2d/$1"
  else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/draw2d/$1"
  fi
}

# prune_cache FOLDER PATTERN: keeps the three newest files of FOLDER whose
# names match PATTERN, and deletes the others.
prune_cache() {
  find "$1" -maxdepth 1 -type f -name "$2" -printf '%T@ %p\n' | sort -rn | tail -n +4 |
    cut -d ' ' -f 2- | xargs -r -d '\n' rm -f
}

# The .dsc file names apt would fetch now for the source packages given, one
# a line (name_version.dsc). From the root folder, so that no file already
# downloaded is skipped.
resolve_sources() {
  (cd / && "${apt_get[@]}" source --print-uris "$@" 2>/dev/null) |
    awk '$2 ~ /\.dsc$/ { print $2 }'
}

has_deb_src() {
  grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
    grep -qsiE '^Types:(.*[[:space:]])?deb-src([[:space:]]|$)' /etc/apt/sources.list.d/*.sources
}

# A deb-src stanza for each enabled deb stanza of the deb822 sources, with the
# same URIs, suites, components and key, in a file of our own.
add_deb_src() {
  local file=/etc/apt/sources.list.d/draw2d-deb-src.sources entries
  entries=$(awk '
    function flush() {
      if (f["types"] ~ /(^|[ \t])deb([ \t\n]|$)/ && f["enabled"] !~ /^[ \t]*[Nn][Oo]/ && f["uris"] != "")
        printf "Types: deb-src\nURIs:%sSuites:%sComponents:%s%s\n", f["uris"], f["suites"],
          f["components"], (f["signed-by"] != "" ? "Signed-By:" f["signed-by"] : "")
      delete f; key = ""
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (key != "") f[key] = f[key] $0 "\n"; next }
    { key = tolower(substr($0, 1, index($0, ":") - 1)); f[key] = substr($0, index($0, ":") + 1) "\n" }
    END { flush() }
  ' /etc/apt/sources.list.d/*.sources)
  [[ -n "$entries" ]] ||
    die "no deb822 entry in /etc/apt/sources.list.d/*.sources to derive deb-src entries from"
  echo "$name: adding Debian's source packages to apt ($file)" >&2
  "${sudo_cmd[@]}" tee "$file" <<<"$entries" >/dev/null
}

# What apt's view of the sources depends on, for the memo below.
apt_state() {
  {
    recipe_hash
    stat -c '%n %s %Y' /etc/apt/sources.list /etc/apt/sources.list.d/* /etc/apt/preferences \
      /etc/apt/preferences.d/* /var/lib/apt/lists/*Sources* 2>/dev/null || true
  } | sha256sum | cut -c1-64
}

# source_packages MEMO PACKAGE...: sets dscs to the .dsc file names apt
# fetches for the packages, one each, adding deb-src entries and updating
# apt's lists when it knows none. Asking apt takes most of a second (it
# rebuilds its cache in memory), so the answer is kept in MEMO with the state
# of apt's sources and lists it came from.
source_packages() {
  local memo=$1
  shift
  dscs=()
  if [[ -f "$memo" && $(head -n 1 "$memo") == "$(apt_state)" ]]; then
    readarray -t dscs < <(tail -n +2 "$memo")
    return
  fi
  readarray -t dscs < <(resolve_sources "$@")
  if [[ ${#dscs[@]} -ne $# ]]; then
    has_deb_src || add_deb_src
    "${sudo_cmd[@]}" "${apt_get[@]}" update -qq
    readarray -t dscs < <(resolve_sources "$@")
    [[ ${#dscs[@]} -eq $# ]] || die "apt finds no source package for some of: $*"
  fi
  # Written aside and renamed: another run may be reading it.
  printf '%s\n' "$(apt_state)" "${dscs[@]}" >"$memo.$$" && mv "$memo.$$" "$memo"
}
