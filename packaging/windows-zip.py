#!/usr/bin/env python3
"""Makes the Windows download: a zip holding the 64-bit and the 32-bit
programs and the two read-mes, byte for byte the same from the same inputs
(members sorted, one fixed time for all of them taken from
SOURCE_DATE_EPOCH, fixed permissions, no extra fields).

usage: windows-zip.py OUT.zip WIN64_DIR WIN32_DIR LEEME.txt README.txt VERSION
"""
import os
import sys
import time
import zipfile

out, win64, win32, leeme, readme, version = sys.argv[1:7]
moment = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")))
# A zip time cannot be before 1980.
stamp = max((moment.tm_year, moment.tm_mon, moment.tm_mday, moment.tm_hour, moment.tm_min, moment.tm_sec),
            (1980, 1, 1, 0, 0, 0))


def text_for_notepad(path, bom):
    """The read-me as Notepad shows it: CRLF line ends, and for the Spanish
    one a UTF-8 byte-order mark, so that the accents come out right."""
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("@VERSION@", version)
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    return (b"\xef\xbb\xbf" if bom else b"") + data


members = {
    "LEEME.txt": text_for_notepad(leeme, bom=True),
    "README.txt": text_for_notepad(readme, bom=False),
}
for folder, build in (("x64", win64), ("x86", win32)):
    for program in ("velthane.exe", "velthane-cli.exe"):
        with open(os.path.join(build, program), "rb") as f:
            members[f"{folder}/{program}"] = f.read()

with zipfile.ZipFile(out, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for name in sorted(members):
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 0  # written as on Windows: no Unix owner or mode
        info.external_attr = 0
        # A member given as ZipInfo takes its level here, not from the archive.
        archive.writestr(info, members[name], compresslevel=9)
