#!/usr/bin/env bash
# The include check against planted includes: each case is a copy of the
# program's tree with one file planted, holding one include line, which the
# check must pass or refuse.
# Usage: check-include-layers-test.sh CHECK_SCRIPT SRC_DIR
set -euo pipefail

check=${1:?usage: check-include-layers-test.sh CHECK_SCRIPT SRC_DIR}
src=${2:?usage: check-include-layers-test.sh CHECK_SCRIPT SRC_DIR}

# file below src/ | the include line | what the check must say
cases=(
    'console/Console.h|#include "console/ScreenModel.h"|pass'
    'console/Console.h|#include "numbers/NumberRendering.h"|pass'
    'console/Console.h|#include "platform/Keyboard.h"|pass'
    'console/Console.h|#include "shell/Session.h"|fail'
    'console/ConsoleOutput.cpp|#include "screens/amortization/LoanWorksheet.h"|fail'
    'console/ScreenModel.cpp|#include "linux/display/TerminalDisplay.h"|fail'
    'console/ScreenModel.cpp|#include "terminal/KeyDecoder.h"|fail'
    'numbers/NumberParsing.cpp|#include "console/Console.h"|fail'
    'platform/Failures.h|#include "numbers/NumberParsing.h"|fail'
    'terminal/KeyDecoder.cpp|#include <curses.h>|fail'
    'terminal/KeyDecoder.cpp|#include <ncursesw/term.h>|fail'
    'terminal/KeyDecoder.cpp|#include <string>|pass'
    'terminal/KeyDecoder.cpp|#include "platform/CodePage437.h"|pass'
    'terminal/KeyDecoder.cpp|#include "console/LineEditor.h"|fail'
    'printing/JobText.cpp|#include "linux/printer/SpoolerPrinter.h"|fail'
    'linux/display/TerminalDisplay.cpp|#include <curses.h>|pass'
    'linux/display/TerminalDisplay.cpp|#include "terminal/FrameWriter.h"|pass'
    'linux/display/TerminalDisplay.cpp|#include "linux/printer/LinePrinter.h"|fail'
    'linux/printer/SpoolerPrinter.cpp|#include <term.h>|fail'
    'linux/printer/SpoolerPrinter.cpp|#include "linux/system/EventLoop.h"|pass'
    'linux/system/EventLoop.cpp|#include "linux/printer/PrinterTimeouts.h"|fail'
    'linux/LinuxPlatform.cpp|#include "linux/display/TerminalDisplay.h"|pass'
    'linux/LinuxPlatform.cpp|#include "console/Console.h"|fail'
    'linux/LinuxPlatform.cpp|#include "shell/ScreenLoop.h"|fail'
    'linux/LinuxPlatform.cpp|#include "loan/LoanArithmetic.h"|fail'
    'screens/amortization/TermsScreens.h|#include "screens/EntryPoint.h"|pass'
    'screens/amortization/TermsScreens.h|#include "shell/Session.h"|fail'
    'screens/amortization/TermsScreens.h|  #  include "shell/Session.h"|fail'
    'screens/amortization/TermsScreens.h|#include "../../shell/Session.h"|fail'
    'screens/amortization/TermsScreens.h|#include "Session.h"|fail'
    'screens/amortization/TermsScreens.h|#include "screens/amortization/Missing.h"|fail'
    'screens/amortization/ScheduleRow.cpp|#include "loan/LoanArithmetic.h"|pass'
    'screens/amortization/ScheduleRow.cpp|#include "numbers/NumberParsing.h"|pass'
    'screens/amortization/SummaryScreens.cpp|#include "screens/comparison/ComparisonWorksheet.h"|fail'
    'loan/LoanArithmetic.cpp|#include "platform/Failures.h"|pass'
    'loan/LoanArithmetic.cpp|#include "screens/amortization/LoanWorksheet.h"|fail'
    'loan/LoanArithmetic.h|#include "screens/EntryPoint.h"|fail'
    'screens/comparison/ComparisonScreen.cpp|#include "loan/LoanArithmetic.h"|pass'
    'screens/comparison/ComparisonScreen.cpp|#include "screens/amortization/LoanWorksheet.h"|fail'
    'screens/comparison/ComparisonScreen.h|#include "shell/ScreenLoop.h"|fail'
    'screens/EntryPoint.h|#include "console/Console.h"|fail'
    'shell/ScreenLoop.cpp|#include "screens/amortization/TermsScreens.h"|pass'
    'shell/ScreenLoop.cpp|#include "screens/comparison/ComparisonScreen.h"|pass'
    'shell/ScreenLoop.cpp|#include "linux/LinuxPlatform.h"|fail'
    'main.cpp|#include "shell/ScreenLoop.h"|pass'
    'main.cpp|#include "linux/LinuxPlatform.h"|pass'
    'main.cpp|#include "screens/amortization/TermsScreens.h"|pass'
    'main.cpp|#include <curses.h>|fail'
    'pdf/PdfReport.cpp|#include <cairo-pdf.h>|pass'
    'pdf/PdfReport.cpp|#include <fontconfig/fontconfig.h>|pass'
    'linux/printer/PdfFilePrinter.cpp|#include <cairo.h>|fail'
    'linux/printer/PdfFilePrinter.cpp|#include <cairo-pdf.h>|fail'
    'linux/printer/PdfFilePrinter.cpp|#include "pdf/PdfReport.h"|fail'
    'linux/printer/PdfFilePrinter.cpp|#include "printing/PdfWriterEntry.h"|pass'
    'pdf/module/PdfWriterModule.cpp|#include "pdf/PdfReport.h"|pass'
    'pdf/module/PdfWriterModule.cpp|#include "linux/printer/PdfFilePrinter.h"|fail'
)

# Copies the program's module map (its CMakeLists.txt files) into a tree, and
# every header as an empty file of the same name, so that includes find them.
copyMap() {
    local list header
    while IFS= read -r -d '' list; do
        mkdir -p "$1/$(dirname "$list")"
        cp "$src/$list" "$1/$list"
    done < <(cd "$src" && find . -name CMakeLists.txt -print0)
    while IFS= read -r -d '' header; do
        : >"$1/$header"
    done < <(cd "$src" && find . -name '*.h' -print0)
}
# The map is copied once; each case judges a copy of it with its file
# planted, several cases at a time, each writing what went wrong, if anything.
base=$(mktemp -d)
results=$(mktemp -d)
trap 'rm -rf "$base" "$results"' EXIT
copyMap "$base"
judge() {
    local number=$1 file=$2 directive=$3 expected=$4 tree output said
    tree=$(mktemp -d)
    cp -r "$base/." "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n%s\n' "$directive" >"$tree/$file"
    if output=$(bash "$check" "$tree" 2>&1); then
        said=pass
    else
        said=fail
    fi
    rm -rf "$tree"
    if [ "$said" != "$expected" ]; then
        {
            echo "wrong: $file with '$directive': the check said $said, expected $expected"
            echo "$output" | sed 's/^/    /'
        } >"$results/$number"
    fi
}
parallel=$(nproc 2>/dev/null || echo 2)
number=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file directive expected <<<"$entry"
    number=$((number + 1))
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n
    done
    judge "$number" "$file" "$directive" "$expected" &
done
wait
wrong=0
for result in "$results"/*; do
    [ -e "$result" ] || continue
    cat "$result"
    wrong=$((wrong + 1))
done

# A folder that declares no module holds files of none.
tree=$(mktemp -d)
copyMap "$tree"
mkdir -p "$tree/tools"
printf '#pragma once\n' >"$tree/tools/Helper.h"
rm "$tree/CMakeLists.txt"
if bash "$check" "$tree" >/dev/null 2>&1; then
    echo "wrong: tools/Helper.h in a folder of no module passed"
    wrong=$((wrong + 1))
fi
rm -rf "$tree"

if [ "$wrong" -ne 0 ]; then
    echo "$wrong of ${#cases[@]} planted includes judged wrongly"
    exit 1
fi
echo "${#cases[@]} planted includes judged as expected"
