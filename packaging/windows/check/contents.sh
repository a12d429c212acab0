# shellcheck shell=bash
# shellcheck disable=SC2154 # golden is set by check-package-windows.sh, which sources this
# Part of check-package-windows.sh: what both packages hold, the installer's
# folder and the ZIP's alike: the files, the licence and a snapshot that
# draws the golden picture.

# What both packages hold; the installer adds its uninstaller.
expected_files=(draw2d.exe draw2d-snapshot.exe README.md docs/triangle.png LICENSE.txt
                licenses/SDL2.txt licenses/FreeType.txt licenses/libpng.txt licenses/zlib.txt
                licenses/MinGW-w64.txt)
# check_files FOLDER WHAT [EXTRA...]: the expected files, and the extra ones.
check_files() {
  local folder=$1 what=$2 file missing=()
  shift 2
  local files=("${expected_files[@]}" "$@")
  for file in "${files[@]}"; do
    [[ -s "$folder/$file" ]] || missing+=("$file")
  done
  if [[ ${#missing[@]} -eq 0 ]]; then
    ok "$what holds ${files[*]}"
  else
    fail "$what lacks ${missing[*]}"
  fi
}

# The licence: ours and the typeface's, in full, and the FreeType credit.
check_licence() {
  local file=$1 what=$2 text missing=()
  text=$(tr -d '\r' 2>/dev/null <"$file")
  [[ "$text" == *"Permission is hereby granted, free of charge"*"copies or substantial portions of the Software."* ]] ||
    missing+=("the Expat licence")
  [[ "$text" == *"License: bitstream-vera"*"the Font Software"*"contact: fonts at gnome dot"* ]] ||
    missing+=("the Bitstream Vera licence")
  [[ "$text" == *"The FreeType Project"* ]] || missing+=("the FreeType credit")
  if [[ ${#missing[@]} -eq 0 ]]; then
    ok "$what holds the Expat and Bitstream Vera licences and the FreeType credit"
  else
    fail "$what lacks $(printf '%s; ' "${missing[@]}" | sed 's/; $//')"
  fi
}

# A packaged draw2d-snapshot.exe, run where the package put it, draws the
# golden picture: check_snapshot PROGRAM OUTPUT WHAT.
check_snapshot() {
  local program=$1 output=$2 what=$3 differing
  rm -f "$output"
  if ! run_program "$program" "$(windows_path "$output")" >"$output.log" 2>&1; then
    fail "$what failed: $(tr -d '\r' <"$output.log")"
    return
  fi
  differing=$(compare -metric AE "$output" "$golden" null: 2>&1)
  if [[ "$differing" == "0" ]]; then
    ok "$what draws the golden picture"
  else
    fail "$what's picture differs from $golden: $differing"
  fi
}

# The two programs' checksums in FOLDER, to compare the packages' copies.
program_sums() { (cd "$1" && sha256sum draw2d.exe draw2d-snapshot.exe 2>/dev/null); }
