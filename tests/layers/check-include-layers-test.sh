#!/usr/bin/env bash
# The include check against planted includes: each case is a tree of one file
# with one include line, which the check must pass or refuse.
# Usage: check-include-layers-test.sh CHECK_SCRIPT
set -euo pipefail

check=${1:?usage: check-include-layers-test.sh CHECK_SCRIPT}

# file below src/ | the include line | what the check must say
cases=(
    'console/Console.h|#include "console/ScreenModel.h"|pass'
    'console/Console.h|#include "shell/Session.h"|fail'
    'console/ConsoleOutput.cpp|#include "amortization/LoanWorksheet.h"|fail'
    'console/ScreenModel.cpp|#include "console/platform/linux/CursesTerminal.h"|fail'
    'console/KeyDecoder.cpp|#include <curses.h>|fail'
    'console/KeyDecoder.cpp|#include <ncursesw/term.h>|fail'
    'console/KeyDecoder.cpp|#include <string>|pass'
    'console/platform/linux/CursesTerminal.cpp|#include <curses.h>|pass'
    'console/platform/linux/LinuxPlatform.cpp|#include "console/Console.h"|pass'
    'console/platform/linux/LinuxPlatform.cpp|#include "shell/ScreenLoop.h"|fail'
    'console/platform/linux/LinuxPlatform.cpp|#include "amortization/LoanArithmetic.h"|fail'
    'amortization/TermsScreens.h|#include "shell/EntryPoint.h"|pass'
    'amortization/TermsScreens.h|#include "shell/Session.h"|fail'
    'amortization/TermsScreens.h|  #  include "shell/Session.h"|fail'
    'amortization/TermsScreens.h|#include "../shell/Session.h"|fail'
    'amortization/TermsScreens.h|#include "Session.h"|fail'
    'amortization/ScheduleRow.cpp|#include "amortization/LoanArithmetic.h"|pass'
    'amortization/SummaryScreens.cpp|#include "comparison/ComparisonWorksheet.h"|fail'
    'amortization/LoanArithmetic.cpp|#include "console/Failures.h"|pass'
    'amortization/LoanArithmetic.cpp|#include "amortization/LoanWorksheet.h"|fail'
    'amortization/LoanArithmetic.h|#include "shell/EntryPoint.h"|fail'
    'comparison/ComparisonScreen.cpp|#include "amortization/LoanArithmetic.h"|pass'
    'comparison/ComparisonScreen.cpp|#include "amortization/LoanWorksheet.h"|fail'
    'comparison/ComparisonScreen.h|#include "shell/ScreenLoop.h"|fail'
    'shell/EntryPoint.h|#include <string>|fail'
    'shell/EntryPoint.h|#include "console/Console.h"|fail'
    'shell/ScreenLoop.cpp|#include "amortization/TermsScreens.h"|pass'
    'shell/ScreenLoop.cpp|#include "comparison/ComparisonScreen.h"|pass'
    'shell/ScreenLoop.cpp|#include "console/platform/linux/LinuxPlatform.h"|fail'
    'main.cpp|#include "shell/ScreenLoop.h"|pass'
    'main.cpp|#include "console/platform/linux/LinuxPlatform.h"|pass'
    'main.cpp|#include "amortization/TermsScreens.h"|fail'
    'tools/Helper.cpp|#include <string>|fail'
)

wrong=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file directive expected <<<"$entry"
    tree=$(mktemp -d)
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n%s\n' "$directive" >"$tree/$file"
    if output=$(bash "$check" "$tree" 2>&1); then
        said=pass
    else
        said=fail
    fi
    rm -rf "$tree"
    if [ "$said" != "$expected" ]; then
        echo "wrong: $file with '$directive': the check said $said, expected $expected"
        echo "$output" | sed 's/^/    /'
        wrong=$((wrong + 1))
    fi
done

if [ "$wrong" -ne 0 ]; then
    echo "$wrong of ${#cases[@]} planted includes judged wrongly"
    exit 1
fi
echo "${#cases[@]} planted includes judged as expected"
