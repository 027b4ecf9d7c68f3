#!/usr/bin/env bash
# Test launcher of the sanitizer build. LeakSanitizer's own tracer, which
# stops every thread for the exit-time leak check, now and then crashes after
# a GPU test has passed ("Tracer caught signal 11 ... LeakSanitizer has
# encountered a fatal error"). Only then is the test run once more; a leak
# report, a failed test or any other crash stands as it is.
set -u
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
rc=$?
if ((rc != 0)) && grep -q "LeakSanitizer has encountered a fatal error" "$out" \
   && ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out"; then
  cat "$out"
  echo "[lsan_retry] LeakSanitizer's tracer crashed at exit; running the test once more"
  "$@" >"$out" 2>&1
  rc=$?
fi
cat "$out"
exit $rc
