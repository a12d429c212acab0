# shellcheck shell=bash
# Sourced by the window scripts. shows_picture WINDOW OUT STEP: waits
# (briefly) until WINDOW shows OUT/STEP.expected.png, pixel for pixel, keeping
# the capture as OUT/STEP.window.png. Prints "ok: STEP" and returns 0, or the
# failure, with a diff image OUT/STEP.diff.png, and returns 1.
shows_picture() {
  local window=$1 out=$2 step=$3 differing=""
  for _ in $(seq 40); do
    import -window "$window" "$out/$step.window.png" 2>/dev/null
    differing=$(compare -metric AE "$out/$step.window.png" "$out/$step.expected.png" \
                "$out/$step.diff.png" 2>&1 >/dev/null)
    [[ "$differing" == "0" ]] && { rm -f "$out/$step.diff.png"; echo "ok: $step"; return 0; }
    sleep 0.05
  done
  echo "FAIL: $step: $differing pixels differ; see $out/$step.window.png," \
       "$out/$step.expected.png and $out/$step.diff.png"
  return 1
}
