#!/usr/bin/env bash
# Lists the DLLs a Windows program imports and fails on any that does not
# ship with Windows itself.
# usage: check_imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1
program=$2
allowed=" kernel32.dll user32.dll gdi32.dll ole32.dll oleaut32.dll comctl32.dll msvcrt.dll advapi32.dll shell32.dll "
dlls=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$dlls" ] || { echo "no import table found in $program"; exit 1; }
status=0
for dll in $dlls; do
  case "$allowed" in
    *" $dll "*) ;;
    *) echo "not a system DLL: $dll"; status=1 ;;
  esac
done
echo "$(basename "$program") ($(stat -c %s "$program") bytes) imports: $(echo $dlls)"
exit $status
