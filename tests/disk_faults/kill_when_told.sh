#!/bin/sh
# Runs a command with its output in $OUT and kills it, as a crash would, once a line matching the
# extended pattern $TOLD shows there; then prints the output.
: >"$OUT"
"$@" >>"$OUT" &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
    if grep -qE "$TOLD" "$OUT"; then
        kill -9 "$pid"
        break
    fi
    sleep 0.002
done
wait "$pid" 2>/dev/null
cat "$OUT"
exit 0
