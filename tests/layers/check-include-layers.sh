#!/usr/bin/env bash
# Fails on any #include in the program's sources that points up or sideways
# between its modules. Every header is included by its path below src/, so a
# wrong-way include would still compile; this check is what stops it.
#
# A file belongs to the module of its folder, and may include the headers of
# its own module and of the modules below it:
#   main.cpp                                     the shell, the Linux platform, the console
#   shell/                                       amortization, comparison, the console
#   amortization/                                the loan arithmetic, the console
#   comparison/                                  the loan arithmetic, the console
#   amortization/LoanArithmetic.{h,cpp}          the console (the loan arithmetic)
#   console/platform/linux/ (the Linux platform) the console
#   console/                                     nothing else
# The screens (amortization, comparison) see one header of the shell,
# shell/EntryPoint.h, which itself includes nothing. Only the Linux platform
# includes a curses header. A quoted include must name its file by its path
# below src/.
#
# Usage: check-include-layers.sh SRC_DIR
set -euo pipefail

src=${1:?usage: check-include-layers.sh SRC_DIR}
src=${src%/}

# The module that a path below src/ belongs to ("none" for no module).
moduleOf() {
    case $1 in
        main.cpp) echo main ;;
        shell/EntryPoint.h) echo vocabulary ;;
        shell/*) echo shell ;;
        amortization/LoanArithmetic.h | amortization/LoanArithmetic.cpp) echo arithmetic ;;
        amortization/*) echo amortization ;;
        comparison/*) echo comparison ;;
        console/platform/linux/*) echo linux ;;
        console/*) echo console ;;
        *) echo none ;;
    esac
}

# The modules whose headers a module may include.
reachable() {
    case $1 in
        main) echo "main shell vocabulary linux console" ;;
        shell) echo "shell vocabulary amortization comparison arithmetic console" ;;
        amortization) echo "amortization vocabulary arithmetic console" ;;
        comparison) echo "comparison vocabulary arithmetic console" ;;
        arithmetic) echo "arithmetic console" ;;
        linux) echo "linux console" ;;
        console) echo "console" ;;
        vocabulary) echo "" ;;
    esac
}

quotedInclude='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
angledInclude='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'
cursesHeader='^(n?curses(w)?\.h|ncursesw?/.*|term\.h|termcap\.h)$'

problems=0
files=0
includes=0
problem() {
    echo "$1"
    problems=$((problems + 1))
}

while IFS= read -r -d '' path; do
    file=${path#"$src"/}
    module=$(moduleOf "$file")
    files=$((files + 1))
    if [ "$module" = none ]; then
        problem "$file: in no module; give its folder a module in $(basename "$0")"
        continue
    fi
    allowed=" $(reachable "$module") "
    while IFS= read -r hit; do
        line=${hit%%:*}
        directive=${hit#*:}
        includes=$((includes + 1))
        if [ "$module" = vocabulary ]; then
            problem "$file:$line: includes nothing, since every screen includes it: $directive"
        elif [[ $directive =~ $quotedInclude ]]; then
            target=${BASH_REMATCH[1]}
            targetModule=$(moduleOf "$target")
            if [ "$targetModule" = none ]; then
                problem "$file:$line: \"$target\" is no path below src/ of a module"
            elif [[ $allowed != *" $targetModule "* ]]; then
                problem "$file:$line: the $module module may not include \"$target\" (the $targetModule module)"
            fi
        elif [[ $directive =~ $angledInclude ]]; then
            target=${BASH_REMATCH[1]}
            if [[ $target =~ $cursesHeader && $module != linux ]]; then
                problem "$file:$line: only the Linux platform includes <$target>"
            fi
        else
            problem "$file:$line: an include this check cannot read: $directive"
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$path" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$files" -eq 0 ]; then
    echo "no sources below $src"
    exit 1
fi
if [ "$problems" -ne 0 ]; then
    echo "$problems includes point the wrong way between the modules"
    exit 1
fi
echo "$files files, $includes includes, every one within its module or downward"
