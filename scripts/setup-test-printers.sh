#!/usr/bin/env bash
# Sets up the CUPS queues the printing end-to-end tests print on, as root:
#   varno-raw  a raw queue on file:/dev/null whose jobs stay in /var/spool/cups
#              (PreserveJobFiles Yes), so that a test can read what it got;
#   varno-pdf  a cups-pdf queue, which writes each job as a PDF file.
# Installs cups, cups-client, printer-driver-cups-pdf and poppler-utils when
# they are missing, and starts cupsd when it is not running. Needs no terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh cups cups-client printer-driver-cups-pdf poppler-utils

# The scheduler's answer is read whole, so that no early reader can fail the pipe.
scheduler_running() {
    [ "$(lpstat -r 2>/dev/null || true)" = "scheduler is running" ]
}

# Waits up to ten seconds for the scheduler to answer.
wait_for_cupsd() {
    for _ in $(seq 1 100); do
        if scheduler_running; then
            return 0
        fi
        sleep 0.1
    done
    echo "cupsd did not start" >&2
    return 1
}

# Job files are kept after printing, so the raw queue's jobs can be read back;
# and no limit on the number of jobs kept: at the scheduler's default of 500,
# the jobs of earlier runs make it purge old ones while a test's is handed over.
conf=/etc/cups/cupsd.conf
for setting in "PreserveJobFiles Yes" "MaxJobs 0"; do
    if ! grep -qx "$setting" "$conf"; then
        sed -i "/^${setting%% *} /d" "$conf"
        echo "$setting" >> "$conf"
        restart=yes
    fi
done

if ! scheduler_running; then
    /usr/sbin/cupsd
elif [ "${restart:-}" = yes ]; then
    # cupsctl makes the running scheduler read its configuration again.
    cupsctl PreserveJobFiles=Yes MaxJobs=0
fi
wait_for_cupsd

# Raw queues and printer drivers are deprecated in CUPS 2.4 but still work;
# lpadmin says so on standard error.
lpadmin -p varno-raw -E -v file:/dev/null -m raw 2>/dev/null
ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
lpadmin -p varno-pdf -E -v cups-pdf:/ -P "$ppd" 2>/dev/null
wait_for_cupsd
# Each run starts from empty test queues: the jobs of earlier runs go.
cancel -a -x varno-raw varno-pdf 2>/dev/null || true
lpstat -p varno-raw -p varno-pdf
