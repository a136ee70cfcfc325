#!/usr/bin/env bash
# Said at the end of `make test`, from the log ctest wrote (its --output-log):
# when the printing tests through a real CUPS were skipped, why, and how to
# run them. Always exits 0: the test run's own status is what counts.
log=${1:?usage: test-summary.sh CTEST-LOG}
[ -f "$log" ] || exit 0
skipped=$(grep -cE '^[[:space:]]*[0-9]+ - [^ ]*Cups[^ ]*E2eTest\..*\(Skipped\)' "$log" || true)
if [ "${skipped:-0}" -gt 0 ]; then
    cat <<HINT

$skipped printing tests through a real CUPS did not run: this machine has no CUPS
with the test queues. To run them, as root:
    scripts/setup-test-printers.sh
(it installs cups, cups-client, printer-driver-cups-pdf and poppler-utils, starts
cupsd and adds the queues varno-raw and varno-pdf), then make test again.
HINT
fi
exit 0
