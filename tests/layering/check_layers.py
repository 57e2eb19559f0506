#!/usr/bin/env python3
"""Fails when an include or a library link runs from a lower layer to a higher
one. The layers, from the bottom:

  platform       operating-system stand-ins, no widgets (every folder of
                 platform/ but ui/)
  platform/ui    the control kit (beside core: neither uses the other)
  core/base      arithmetic, text, files, waits
  core/score     the document and the shared run state
  core/<other>   one library per subsystem; siblings do not use each other,
                 except that the synthesizer saves takes through playback's writer
  windows        every window
  app            main()

Core and platform (below platform/ui) include no QtGui or QtWidgets header.

usage: check_layers.py SOURCE_DIR LINKS_FILE [QT_INCLUDE_DIR]
LINKS_FILE holds lines "library: dependency;dependency;...".
"""
import os
import re
import sys

LIBRARY_FOLDERS = {
    "zl_platform": "platform",
    "zl_ui": "platform/ui",
    "zl_windows": "windows",
    "zembrio-lumo": "app",
}

SOURCE_ROOTS = ["platform", "core", "windows", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def folder_of_library(lib):
    if lib in LIBRARY_FOLDERS:
        return LIBRARY_FOLDERS[lib]
    if lib.startswith("zl_core_"):
        return "core/" + lib[len("zl_core_"):]
    return None


def layer_of(path):
    """The layer folder a source path (relative, with '/') belongs to."""
    parts = path.split("/")
    if parts[0] == "platform":
        return "platform/ui" if len(parts) > 2 and parts[1] == "ui" else "platform"
    if parts[0] == "core" and len(parts) > 2:
        return "core/" + parts[1]
    if parts[0] in ("windows", "app"):
        return parts[0]
    return None


def may_use(user, used):
    """Whether layer `user` may include or link layer `used`."""
    if user == used or user == "app":
        return True
    if user == "windows":
        return used != "app"
    below = {
        "platform": set(),
        "platform/ui": {"platform"},
        "core/base": {"platform"},
        "core/score": {"platform", "core/base"},
    }
    if user in below:
        return used in below[user]
    if user == "core/synth":
        # a take becomes a score file through the score writer
        return used in {"platform", "core/base", "core/score", "core/playback"}
    if user and user.startswith("core/"):
        return used in {"platform", "core/base", "core/score"}
    return False


def qt_module_headers(qt_include_dir, module):
    folder = os.path.join(qt_include_dir, module) if qt_include_dir else ""
    return set(os.listdir(folder)) if folder and os.path.isdir(folder) else set()


def check_includes(source_dir, qt_include_dir):
    errors = []
    gui = qt_module_headers(qt_include_dir, "QtGui") | qt_module_headers(qt_include_dir, "QtWidgets")
    for root in SOURCE_ROOTS:
        for dirpath, _, files in os.walk(os.path.join(source_dir, root)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, source_dir).replace(os.sep, "/")
                user = layer_of(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for kind, target in INCLUDE.findall(text):
                    if kind == '"':
                        used = layer_of(target)
                        if used and not may_use(user, used):
                            errors.append(f"{rel}: includes {target} ({user} may not use {used})")
                    elif user in ("platform",) or user.startswith("core/"):
                        base = target.split("/")[-1]
                        if target.startswith(("QtGui/", "QtWidgets/")) or base in gui:
                            errors.append(f"{rel}: includes <{target}>, a QtGui/QtWidgets header")
    return errors


def check_links(links_file):
    errors = []
    with open(links_file, encoding="utf-8") as f:
        for line in f:
            if ":" not in line:
                continue
            lib, deps = line.split(":", 1)
            lib = lib.strip()
            user = folder_of_library(lib)
            for dep in filter(None, (d.strip() for d in deps.split(";"))):
                used = folder_of_library(dep)
                if used and not may_use(user, used):
                    errors.append(f"{lib} links {dep} ({user} may not use {used})")
                if (user == "platform" or user.startswith("core/")) and dep in ("Qt6::Gui", "Qt6::Widgets"):
                    errors.append(f"{lib} links {dep}")
    return errors


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    source_dir, links_file = sys.argv[1], sys.argv[2]
    qt_include_dir = sys.argv[3] if len(sys.argv) > 3 else ""
    errors = check_includes(source_dir, qt_include_dir) + check_links(links_file)
    for e in errors:
        print("layering:", e)
    if not errors:
        print("layering: every include and link runs downward")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
