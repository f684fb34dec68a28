#!/usr/bin/env bash
# The hardcopy ("W") end to end: print files in the current folder, print2png on them, and the
# --printer option handing the same bytes to a spooler without a shell.
source "$2/lib.bash" "$1"
PRINT2PNG="${VDX_PRINT2PNG:?the print2png binary}"
printf '299.792\n20\n\nE\n' > vdx.cfg
design=' 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L4.699{Enter}S'

png_size() {  # the width and height of a PNG in hexadecimal, from its header
  head -c 24 "$1" | tail -c 8 | od -An -tx1 | tr -d ' \n'
}

# Epson: the table first (4.699 printed correctly rounded, +4.699E+00), then 44 bands of 1920 columns.
run_keys "${design}WE" --events file-events.txt
[[ $status -eq 0 ]] || fail "Epson run: status $status"
[[ -f vdx-print-001.prn ]] || fail "vdx-print-001.prn not written"
grep -qa ' L       S     +4.699E+00 ' vdx-print-001.prn || fail "element line missing from the table"
grep -qa ' fo= 100  MHz    Zo= 50  ohm' vdx-print-001.prn || fail "frequency line missing from the table"
"$PRINT2PNG" vdx-print-001.prn epson.png || fail "print2png failed on the Epson print"
[[ "$(png_size epson.png)" == "0000078000000160" ]] || fail "Epson picture not 1920 x 352: $(png_size epson.png)"

# HP small and big go to the next free numbers; the first file stays as it was.
cp vdx-print-001.prn first.prn
run_keys "${design}WHP"
run_keys "${design}WHG"
[[ -f vdx-print-002.prn && -f vdx-print-003.prn ]] || fail "HP prints not numbered 002 and 003"
cmp -s first.prn vdx-print-001.prn || fail "vdx-print-001.prn was changed"
"$PRINT2PNG" vdx-print-002.prn small.png || fail "print2png failed on the HP print"
[[ "$(png_size small.png)" == "000005000000039d" ]] || fail "HP small picture not 1280 x 925: $(png_size small.png)"
"$PRINT2PNG" vdx-print-003.prn big.png || fail "print2png failed on the big HP print"
[[ "$(png_size big.png)" == "000007600000073a" ]] || fail "HP big picture not 1888 x 1850: $(png_size big.png)"

# Any other key prints nothing.
run_keys "${design}We"
[[ ! -f vdx-print-004.prn ]] || fail "W e printed"

# --printer QUEUE: lp -d QUEUE -o raw gets the job on its input; the queue name is one argument.
mkdir -p bin spool
cat > bin/lp <<'LP'
#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done > spool/args.txt
cat > spool/job.prn
LP
chmod +x bin/lp
queue='desk jet;touch pwned'
PATH="$PWD/bin:$PATH" run_keys "${design}WE" --printer "$queue" --events events.txt
[[ $status -eq 0 ]] || fail "--printer run: status $status"
[[ "$(cat spool/args.txt)" == "$(printf -- '-d\n%s\n-o\nraw' "$queue")" ]] || fail "lp arguments: $(cat spool/args.txt)"
cmp -s spool/job.prn vdx-print-001.prn || fail "the spooler did not get the same bytes as the file"
[[ ! -e pwned ]] || fail "the queue name reached a shell"
[[ ! -f vdx-print-004.prn ]] || fail "--printer also saved a file"
[[ $(grep -c beep events.txt) -eq $(grep -c beep file-events.txt) ]] || fail "a print that worked beeped"

# A spooler that refuses: a beep and the notice held for three seconds.
printf '#!/bin/sh\ncat > /dev/null\nexit 1\n' > bin/lp
PATH="$PWD/bin:$PATH" run_keys "${design}WE" --printer office --events events.txt
[[ $(grep -c beep events.txt) -eq $(($(grep -c beep file-events.txt) + 1)) ]] || fail "no beep for a failed print"
grep -q "wait 3.000" events.txt || fail "no 3-second notice for a failed print"

# Option errors.
run_keys "${design}" --printer
[[ $status -eq 2 ]] || fail "--printer without a queue: status $status"
set +e
"$PRINT2PNG" > /dev/null 2>&1; [[ $? -eq 2 ]] || fail "print2png without arguments"
"$PRINT2PNG" missing.prn out.png 2> /dev/null; [[ $? -eq 1 ]] || fail "print2png on a missing file"
set -e

finish
