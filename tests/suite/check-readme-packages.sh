#!/usr/bin/env bash
# The README names the packages `make run` and `make test` install as
# scripts/install-deps.sh lists them, word for word and in order.
set -euo pipefail
root=${1:?usage: check-readme-packages.sh REPOSITORY}
script="$root/scripts/install-deps.sh"
readme="$root/README.md"

# The words of a bash array `name=(...)` in the script, on one line.
listed() {
    sed -n "s/^$1=(\(.*\))\$/\1/p" "$script"
}
# The code span between the README's markers for that list.
shown() {
    tr '\n' ' ' <"$readme" | sed -n "s/.*<!-- $1 packages -->\`\([^\`]*\)\`<!-- end -->.*/\1/p"
}

status=0
for kind in run test; do
    in_script=$(listed "${kind}_packages")
    in_readme=$(shown "$kind")
    if [ -z "$in_script" ]; then
        echo "no ${kind}_packages=(...) line in $script"; status=1
    elif [ "$in_script" != "$in_readme" ]; then
        echo "the README's $kind packages are '$in_readme'; $script installs '$in_script'"; status=1
    else
        echo "$kind packages agree: $in_script"
    fi
done
exit $status
