#!/usr/bin/env python3
"""Names the calls of a GL trace that a 3.3 core context lacks.

Usage: gl_core_calls.py GL_XML < call names (one per line)
The core set is every command that GL_VERSION_1_0 up to GL_VERSION_3_3 require, less those
the core profile removes, from the Khronos registry's gl.xml; window-system calls (glX*,
egl*, wgl*) and the tracer's own records (memcpy, for writes into mapped buffers) are not GL's
and pass. Prints each other name once and exits with status 1 when
there is one.
"""
import sys
import xml.etree.ElementTree as ElementTree


def core_commands(registry):
    versions = {f"{major}.{minor}" for major, minor in
                [(1, 0), (1, 1), (1, 2), (1, 3), (1, 4), (1, 5), (2, 0), (2, 1), (3, 0), (3, 1), (3, 2),
                 (3, 3)]}
    required, removed = set(), set()
    for feature in ElementTree.parse(registry).getroot().iter("feature"):
        if feature.get("api") != "gl" or feature.get("number") not in versions:
            continue
        for change in feature:
            if change.tag == "remove" and change.get("profile") != "core":
                continue
            names = {command.get("name") for command in change.iter("command")}
            (required if change.tag == "require" else removed).update(names)
    return required - removed


def main():
    core = core_commands(sys.argv[1])
    lacking = sorted({name for name in (line.strip() for line in sys.stdin)
                      if name.startswith("gl") and not name.startswith("glX") and name not in core})
    for name in lacking:
        print(name)
    return 1 if lacking else 0


if __name__ == "__main__":
    sys.exit(main())
