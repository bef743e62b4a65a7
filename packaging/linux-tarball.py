#!/usr/bin/env python3
"""Makes the Linux download for distributions without Qt 6:
velthane-VERSION/ with the two programs at its top, every library they load
that a desktop Linux may lack (Qt and its plugins for X11 and Wayland, ICU,
the xcb helper libraries, xkbcommon, ...) under lib/ and plugins/, each found
through its own $ORIGIN-relative RUNPATH, qt.conf beside the programs, the
icons, the read-mes and install.sh. What it takes from the system is what
every desktop has: glibc, libstdc++/libgcc, the core X11/xcb libraries,
GL/EGL, fontconfig, freetype (and what those load) and the fonts.

The archive is reproducible: entries sorted, owned by root, every time the
commit's (SOURCE_DATE_EPOCH), compressed by xz on one thread.

usage: linux-tarball.py OUT.tar.xz APP_BUILD_DIR PACKAGING_DIR RESOURCES_DIR VERSION
"""

import io
import lzma
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

QT_PLUGINS = "/usr/lib/x86_64-linux-gnu/qt6/plugins"
# The plugins the window loads: the X11 and Wayland platforms (Wayland's
# shell and client-side decorations with them), JPEG for the banner (PNG is
# Qt's own), and compose for accents typed in the folder chooser.
PLUGINS = [
    "platforms/libqxcb.so",
    "platforms/libqwayland-generic.so",
    "wayland-shell-integration/libxdg-shell.so",
    "wayland-decoration-client/libbradient.so",
    "imageformats/libqjpeg.so",
    "platforminputcontexts/libcomposeplatforminputcontextplugin.so",
]
TRANSLATIONS = ["/usr/share/qt6/translations/qtbase_es.qm"]

# Libraries every desktop Linux has, taken from the system: glibc,
# libstdc++/libgcc, the core X11/xcb libraries, GL/EGL, fontconfig and
# freetype, and the libraries those themselves load.
SYSTEM = re.compile(
    r"^(linux-vdso|ld-linux|libc|libm|libdl|libpthread|librt|libresolv|libutil|libstdc\+\+|libgcc_s"
    r"|libX11|libX11-xcb|libxcb|libXau|libXdmcp|libbsd|libmd"
    r"|libGL|libGLX|libGLdispatch|libEGL|libOpenGL"
    r"|libfontconfig|libexpat|libfreetype|libpng16|libz|libbrotlidec|libbrotlicommon)\.so"
)


def needed(path):
    """The libraries `path` loads, with where this system resolves them."""
    out = subprocess.run(["ldd", path], capture_output=True, text=True, check=True).stdout
    libs = {}
    for line in out.splitlines():
        match = re.match(r"\s*(\S+) => (\S+)", line)
        if match:
            if match.group(2) == "not":
                sys.exit(f"{path}: {match.group(1)} not found on the build machine")
            libs[match.group(1)] = match.group(2)
    return libs


def bundled(files):
    """Every library that `files` load, directly or not, that is not the system's."""
    found, todo = {}, list(files)
    while todo:
        for soname, path in needed(todo.pop()).items():
            if SYSTEM.match(soname) or soname in found:
                continue
            found[soname] = path
            todo.append(path)
    return found


def owners(paths):
    """The Debian packages that hold `paths`: {package: (version, source, source version)}."""
    found = {}
    for path in paths:
        out = subprocess.run(["dpkg", "-S", os.path.realpath(path)], capture_output=True, text=True).stdout
        if not out:
            out = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True, check=True).stdout
        qualified = out.split(": ")[0].split(", ")[0]  # "libqt6core6:amd64"
        package = qualified.split(":")[0]
        if package not in found:
            fields = subprocess.run(["dpkg-query", "-W", "-f=${Version}\t${source:Package}\t${source:Version}",
                                     qualified], capture_output=True, text=True, check=True).stdout.split("\t")
            found[package] = tuple(fields)
    return found


def set_runpath(path, runpath):
    # patchelf writes a DT_RUNPATH (a DT_RPATH there is made one).
    subprocess.run(["patchelf", "--set-rpath", runpath, path], check=True)


def main():
    out, build, packaging, resources, version = sys.argv[1:6]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    top = f"velthane-{version}"
    with tempfile.TemporaryDirectory() as work:
        root = os.path.join(work, top)
        os.makedirs(os.path.join(root, "lib"))
        programs = []
        for name in ("velthane", "velthane-cli"):
            shutil.copy2(os.path.join(build, name), os.path.join(root, name))
            programs.append(os.path.join(root, name))
        plugins = []
        for plugin in PLUGINS:
            target = os.path.join(root, "plugins", plugin)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(QT_PLUGINS, plugin), target)
            plugins.append(target)
        libraries = bundled([os.path.join(build, "velthane"), os.path.join(build, "velthane-cli")] +
                            [os.path.join(QT_PLUGINS, p) for p in PLUGINS])
        for soname, path in sorted(libraries.items()):
            shutil.copyfile(os.path.realpath(path), os.path.join(root, "lib", soname))
        os.makedirs(os.path.join(root, "translations"))
        for qm in TRANSLATIONS:
            shutil.copyfile(qm, os.path.join(root, "translations", os.path.basename(qm)))

        for program in programs:
            subprocess.run(["strip", "--strip-unneeded", program], check=True)
            set_runpath(program, "$ORIGIN/lib")
        for soname in libraries:
            set_runpath(os.path.join(root, "lib", soname), "$ORIGIN")
        for plugin in plugins:
            set_runpath(plugin, "$ORIGIN/../../lib")
        # Debian's Qt looks for its plugins in /usr; qt.conf, beside the
        # program, points it at the folder's own, wherever the folder is.
        with open(os.path.join(root, "qt.conf"), "w") as conf:
            conf.write("[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")

        # Each bundled library's licence, and where its source is: Debian's
        # packages, at the versions taken.
        licences = os.path.join(root, "licences")
        os.makedirs(licences)
        packages = owners(list(libraries.values()) + [os.path.join(QT_PLUGINS, p) for p in PLUGINS] + TRANSLATIONS)
        with open(os.path.join(licences, "SOURCES.txt"), "w") as sources:
            sources.write("The libraries and Qt plugins in lib/ and plugins/ and the file in translations/\n"
                          "are Debian 12's, unchanged but for their RUNPATH. Their sources are Debian's\n"
                          "source packages at these versions (https://snapshot.debian.org/); each\n"
                          "package's licence is in <package>.copyright beside this file.\n\n")
            for package, (version, source, source_version) in sorted(packages.items()):
                sources.write(f"{package} {version}: source {source} {source_version}\n")
                shutil.copyfile(f"/usr/share/doc/{package}/copyright", os.path.join(licences, f"{package}.copyright"))

        os.makedirs(os.path.join(root, "icons"))
        for size in (48, 64, 128, 256):
            shutil.copyfile(os.path.join(resources, f"icon-{size}.png"), os.path.join(root, "icons", f"velthane-{size}.png"))
        shutil.copyfile(os.path.join(resources, "icon.svg"), os.path.join(root, "icons", "velthane.svg"))
        for name in ("LEEME.txt", "README.txt", "install.sh"):
            shutil.copyfile(os.path.join(packaging, "linux", name), os.path.join(root, name))
        shutil.copyfile(os.path.join(packaging, "velthane.desktop"), os.path.join(root, "velthane.desktop"))

        entries = []
        for folder, dirs, files in os.walk(work):
            for name in dirs + files:
                entries.append(os.path.relpath(os.path.join(folder, name), work))
        raw = io.BytesIO()
        with tarfile.open(fileobj=raw, mode="w", format=tarfile.PAX_FORMAT) as tar:
            for name in sorted(entries):
                path = os.path.join(work, name)
                info = tar.gettarinfo(path, arcname=name)
                info.uid = info.gid = 0
                info.uname = info.gname = "root"
                info.mtime = epoch
                executable = info.isdir() or name.endswith((".so", ".sh")) or ".so." in name or \
                    os.path.basename(name) in ("velthane", "velthane-cli")
                info.mode = 0o755 if executable else 0o644
                if info.isfile():
                    with open(path, "rb") as data:
                        tar.addfile(info, data)
                else:
                    tar.addfile(info)
        with open(out, "wb") as target:
            target.write(lzma.compress(raw.getvalue(), format=lzma.FORMAT_XZ, preset=6))


if __name__ == "__main__":
    main()
