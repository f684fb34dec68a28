#!/usr/bin/env bash
# Files of the real binary: byte-order marks, key scripts that are folders, outputs that cannot be
# written, waits in open fields, saves through links and into a read-only folder as a plain user.
source "$2/lib.bash" "$1"
printf '\xef\xbb\xbf299.792\r\n20\r\n\r\nE\r\n' > vdx.cfg   # an editor's mark before the first item

# A key script with a byte-order mark runs; so does the configuration with one (no language prompt).
printf '\xef\xbb\xbf 50{Enter}100{Enter}' > marked.txt
set +e
"$BIN" --headless --keys marked.txt --screen-text marked-screen.txt > out.txt 2> err.txt; s=$?
set -e
[[ $s -eq 0 ]] || fail "key script with a byte-order mark: status $s $(cat err.txt)"
expect_line marked-screen.txt 2 "f0(MHz)=100"

# A folder given as the key script is refused like a missing file.
mkdir scripts.d
for keys in scripts.d missing.txt; do
  set +e
  "$BIN" --headless --keys "$keys" > out.txt 2> err.txt; s=$?
  set -e
  [[ $s -eq 2 ]] && grep -q "cannot read the key script $keys" err.txt || fail "--keys $keys: status $s $(cat err.txt)"
done

# Every output that cannot be written is named and makes the status 1, whether the script runs out
# or the user quits.
for ending in '' 'qY'; do
  for output in "--screenshot no/final.png" "--screen-text no/final.txt" "--events no/events.txt" \
                "{shot no/shot.png}" "{text no/text.txt}"; do
    if [[ "$output" == "{"* ]]; then
      run_keys " 50{Enter}100{Enter}$output$ending"
    else
      run_keys " 50{Enter}100{Enter}$ending" $output
    fi
    file="${output##* }"; file="${file%\}}"
    [[ $status -eq 1 ]] || fail "$output, ending '$ending': status $status"
    grep -q "cannot write $file" err.txt || fail "$output: file not named: $(cat err.txt)"
  done
done

# Waits inside an open field, the field opened after 2 s of virtual time: the runs end.
for keys in '{Space}50{Enter}100{Enter}IC{wait 1}' \
            '{Space}50{Enter}100{Enter}{wait 2}{F5}{wait 1}200{Enter}' \
            '{Space}50{Enter}{wait 7.3}100{wait 0.3}{Enter}{Ctrl-S}{wait 2.5}4{wait 0.6}{Esc}{Enter}'; do
  printf '%s' "$keys" > keys.txt
  set +e
  timeout 60 "$BIN" --headless --keys keys.txt --screen-text waited.txt > out.txt 2> err.txt; s=$?
  set -e
  [[ $s -eq 0 ]] || fail "$keys: status $s (124: it hung)"
done
expect_line waited.txt 1 "Z0=50"

# A design file that is a link is written through to its target, which keeps its permission bits.
mkdir designs
printf 'old' > designs/12.vdx
chmod 600 designs/12.vdx
ln -s designs/12.vdx 12.vdx
run_keys ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{Ctrl-S}12{Enter}'
[[ -L 12.vdx && "$(readlink 12.vdx)" == designs/12.vdx ]] || fail "the link was replaced"
head -c 9 designs/12.vdx | grep -q "K.ORDANIX" || fail "the target was not written"
[[ "$(stat -c %a designs/12.vdx)" == 600 ]] || fail "permission bits $(stat -c %a designs/12.vdx)"
[[ "$(ls designs)" == 12.vdx ]] || fail "left in designs: $(ls designs)"

# A read-only folder, as a user whose permissions are enforced (CI runs as root).
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  if command -v setpriv > /dev/null; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
fi
if [[ $(id -u) -ne 0 || ${#as_user[@]} -gt 0 ]]; then
  mkdir ro
  printf 'previous' > ro/12.vdx
  printf '299.792\r\n20\r\nro/\r\nE\r\n' > vdx.cfg
  printf '%s' ' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{Ctrl-S}12{Enter}' > keys.txt
  chmod 555 ro
  chmod 777 .
  set +e
  "${as_user[@]}" "$BIN" --headless --keys keys.txt --events ro-events.txt > out.txt 2> err.txt; s=$?
  set -e
  chmod 755 ro
  [[ $s -eq 0 ]] || fail "read-only folder: status $s $(cat err.txt)"
  [[ "$(cat ro/12.vdx)" == previous ]] || fail "the previous design changed"
  [[ "$(ls ro)" == 12.vdx ]] || fail "left in ro: $(ls ro)"
  grep -q "beep" ro-events.txt && grep -q "wait 3.000" ro-events.txt || fail "no failure shown: $(cat ro-events.txt)"
else
  echo "skipped the read-only folder: root without setpriv"
fi

finish
