#!/usr/bin/env bash
# Fails on any #include in the program's sources that points up or sideways
# between its modules. Every header is included by its path below src/, so a
# wrong-way include would still compile; this check is what stops it.
#
# The modules and what each links come from the varno_module() calls of the
# folders' CMakeLists.txt, the one map of the modules. A file belongs to the
# module of the nearest folder above it that declares one, and may include the
# headers of its own module and of every module it links, directly or through
# others. A system library's header (curses, terminfo, cairo ...) is included
# only by a module that names its package. A quoted include must name its
# file by its path below src/.
#
# Usage: check-include-layers.sh SRC_DIR          judge every include
#        check-include-layers.sh --map SRC_DIR    print the module map
set -euo pipefail

printMap=no
if [ "${1:-}" = --map ]; then
    printMap=yes
    shift
fi
src=${1:?usage: check-include-layers.sh [--map] SRC_DIR}
src=${src%/}

# The system headers that belong to a package: a pattern of the header's name,
# then the pkg-config names any of which lets a module include it.
systemHeaders=(
    '^(n?curses(w)?\.h|ncursesw?/.*|term\.h|termcap\.h)$|ncursesw ncurses tinfo'
    '^(cairo/.*|cairo(-[a-z]+)?\.h)$|cairo'
    '^fontconfig/.*|fontconfig cairo'
    '^cups/.*|cups'
)

declare -A targetFolder=() folderTarget=() folderLinks=() folderPackages=()
folders=()

# Reads every varno_module() call: "folder|target|links|packages".
while IFS='|' read -r folder target links packages; do
    targetFolder[$target]=$folder
    folderTarget[$folder]=$target
    folderLinks[$folder]=$links
    folderPackages[$folder]=$packages
    folders+=("$folder")
done < <(
    find "$src" -name CMakeLists.txt -print0 | sort -z | while IFS= read -r -d '' list; do
        folder=$(dirname "${list#"$src"}")
        folder=${folder#/}
        [ -z "$folder" ] && folder=.
        # The call's words, comments dropped, spread over lines or not.
        sed 's/#.*//' "$list" | tr '\n' ' ' | grep -o 'varno_module([^)]*)' |
            sed 's/^varno_module(//; s/)$//' | while read -r -a words; do
            target=${words[0]}
            links="" packages="" list_=""
            for word in "${words[@]:1}"; do
                case $word in
                    LINKS) list_=links ;;
                    PACKAGES) list_=packages ;;
                    PROGRAM | MODULE) list_="" ;;
                    *) if [ "$list_" = links ]; then links+=" $word";
                       elif [ "$list_" = packages ]; then packages+=" $word"; fi ;;
                esac
            done
            echo "$folder|$target|${links# }|${packages# }"
        done
    done
)

if [ ${#folders[@]} -eq 0 ]; then
    echo "no varno_module() in any CMakeLists.txt below $src"
    exit 1
fi

# The folders of every module a folder's module links, itself included.
declare -A reachableFrom=()
reach() {
    local folder=$1 seen=" $1 " queue=("$1") next link linked
    while [ ${#queue[@]} -gt 0 ]; do
        next=${queue[0]}
        queue=("${queue[@]:1}")
        for link in ${folderLinks[$next]}; do
            linked=${targetFolder[$link]:-}
            if [ -n "$linked" ] && [[ $seen != *" $linked "* ]]; then
                seen+="$linked "
                queue+=("$linked")
            fi
        done
    done
    reachableFrom[$folder]=$seen
}
for folder in "${folders[@]}"; do
    reach "$folder"
done

if [ "$printMap" = yes ]; then
    # One line a module, bottom first: its target, its folder, what it links.
    for folder in "${folders[@]}"; do
        depth=$(wc -w <<<"${reachableFrom[$folder]}")
        modules=""
        for link in ${folderLinks[$folder]}; do
            [ -n "${targetFolder[$link]:-}" ] && modules+=" $link"
        done
        for package in ${folderPackages[$folder]}; do
            modules+=" $package"
        done
        shown=src/$folder/
        [ "$folder" = . ] && shown=src/
        printf '%s|%-20s %-26s%s\n' "$depth" "${folderTarget[$folder]}" "$shown" \
            "${modules:+ ->$modules}"
    done | sort -t'|' -k1,1n -s | cut -d'|' -f2- | sed 's/ *$//'
    exit 0
fi

# The folder of the module a path below src/ belongs to, or nothing, in
# $moduleFound (no subshell: the check runs it for every file and include).
moduleOf() {
    local dir=$1
    moduleFound=""
    while :; do
        if [[ $dir == */* ]]; then
            dir=${dir%/*}
        else
            dir=.
        fi
        if [ -n "${folderTarget[$dir]:-}" ]; then
            moduleFound=$dir
            return
        fi
        [ "$dir" = . ] && return
    done
}

quotedInclude='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
angledInclude='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>'

problems=0
files=0
includes=0
problem() {
    echo "$1"
    problems=$((problems + 1))
}

while IFS= read -r -d '' path; do
    file=${path#"$src"/}
    moduleOf "$file"
    module=$moduleFound
    files=$((files + 1))
    if [ -z "$module" ]; then
        problem "$file: in no module; declare one with varno_module() in its folder's CMakeLists.txt"
        continue
    fi
    name=${folderTarget[$module]}
    allowed=${reachableFrom[$module]}
    while IFS= read -r hit; do
        line=${hit%%:*}
        directive=${hit#*:}
        includes=$((includes + 1))
        if [[ $directive =~ $quotedInclude ]]; then
            target=${BASH_REMATCH[1]}
            moduleOf "$target"
            targetModule=$moduleFound
            if [[ $target == *..* || ! -f $src/$target ]]; then
                problem "$file:$line: \"$target\" is no file below src/"
            elif [ -z "$targetModule" ]; then
                problem "$file:$line: \"$target\" is in no module"
            elif [[ $allowed != *" $targetModule "* ]]; then
                problem "$file:$line: $name may not include \"$target\" (${folderTarget[$targetModule]})"
            fi
        elif [[ $directive =~ $angledInclude ]]; then
            target=${BASH_REMATCH[1]}
            for rule in "${systemHeaders[@]}"; do
                pattern=${rule%|*}
                owners=${rule##*|}
                if [[ $target =~ $pattern ]]; then
                    ok=no
                    for package in ${folderPackages[$module]}; do
                        [[ " $owners " == *" $package "* ]] && ok=yes
                    done
                    [ $ok = yes ] ||
                        problem "$file:$line: only a module with the package ($owners) includes <$target>"
                fi
            done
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
