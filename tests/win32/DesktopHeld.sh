#!/usr/bin/env bash
# Once every program has ended, and Wine has had time to close a desktop no one holds, a
# program without the display starts, and one with the display right after it: its window
# still comes. Unheld, the desktop would have been made again by the first, without a
# driver for windows.
#   DesktopHeld.sh WINE_SH PREFIX DIALOG_EXE
set -euo pipefail
wine_sh=$1 prefix=$2 dialog=$3
status=0
TAVIK_WINE_DISPLAY=1 bash "$wine_sh" "$prefix" run "$dialog" || status=$?
((status != 77)) || exit 77
((status == 0)) || { echo "FAIL: the dialog on the display gave status $status"; exit 1; }
sleep 3
# Without the display the dialog cannot show: status 3, as expected.
status=0
bash "$wine_sh" "$prefix" run "$dialog" || status=$?
((status == 3)) || { echo "FAIL: without a display the dialog gave status $status"; exit 1; }
status=0
TAVIK_WINE_DISPLAY=1 bash "$wine_sh" "$prefix" run "$dialog" || status=$?
((status == 0)) || { echo "FAIL: after a program without the display, status $status"; exit 1; }
