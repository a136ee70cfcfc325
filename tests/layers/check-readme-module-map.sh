#!/usr/bin/env bash
# The README's picture of the modules is the map the folders declare: fails,
# showing the difference, where the two part.
# Usage: check-readme-module-map.sh CHECK_SCRIPT PROJECT_DIR
set -euo pipefail
check=${1:?usage: check-readme-module-map.sh CHECK_SCRIPT PROJECT_DIR}
project=${2:?usage: check-readme-module-map.sh CHECK_SCRIPT PROJECT_DIR}

declared=$(bash "$check" --map "$project/src")
shown=$(sed -n '/^<!-- module map:/,/^<!-- end of module map -->/p' "$project/README.md" |
    sed '1d;$d' | sed 's/^    //')
if [ -z "$shown" ]; then
    echo "README.md has no module map between its markers"
    exit 1
fi
if [ "$declared" != "$shown" ]; then
    echo "README.md's module map differs from the one the folders declare (< declared, > README):"
    diff <(echo "$declared") <(echo "$shown") || true
    exit 1
fi
echo "README.md shows the module map the folders declare"
