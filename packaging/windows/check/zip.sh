# shellcheck shell=bash
# shellcheck disable=SC2154 # zip, work and installed_sums are set by check-package-windows.sh and its installer part
# Part of check-package-windows.sh: the portable ZIP.

# One folder named as the archive, with both programs, the README and the
# licences; the installer's very programs, and a snapshot that draws the
# golden picture.
check_zip() {
  local unpacked name contents top
  unpacked=$(mktemp -d "$work/zip.XXXXXX")
  name=$(basename "$zip" .zip)
  if ! (cd "$unpacked" && cmake -E tar xf "$zip"); then
    fail "$name.zip did not unpack"
  elif contents=$(cd "$unpacked" && find . -mindepth 1 -maxdepth 1 | tr '\n' ' ') &&
    [[ "$contents" != "./$name " ]]; then
    fail "$name.zip does not unpack into one folder $name: $contents"
  else
    top=$unpacked/$name
    check_files "$top" "$name.zip"
    [[ ! -e "$top/Uninstall.exe" ]] || fail "$name.zip holds an uninstaller"
    check_same_programs "$top" "$name.zip"
    check_licence "$top/LICENSE.txt" "$name.zip's LICENSE.txt"
    check_snapshot "$top/draw2d-snapshot.exe" "$work/out/zip.png" "$name.zip's draw2d-snapshot.exe"
  fi
  rm -rf "$unpacked"
}

# check_same_programs FOLDER WHAT: FOLDER's programs are the installed ones.
check_same_programs() {
  if [[ -z "$installed_sums" ]]; then
    fail "$2's programs could not be compared with the installer's: nothing was installed"
  elif [[ "$(program_sums "$1")" == "$installed_sums" ]]; then
    ok "the ZIP's programs are the installer's, byte for byte"
  else
    fail "the ZIP's programs differ from the installed ones"
  fi
}
