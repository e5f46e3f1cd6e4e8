#!/usr/bin/env python3
"""Files of the package made from the sources at build time.

  package_files.py changelog CHANGELOG.md VERSION REVISION MAINTAINER OUT
      the Debian changelog, one entry per release of CHANGELOG.md
  package_files.py metainfo TEMPLATE CHANGELOG.md DESCRIPTION VERSION OUT [KEY=VALUE...]
      the AppStream metainfo: its <releases> from CHANGELOG.md, its
      description from the paragraphs of DESCRIPTION, each @KEY@ given
  package_files.py copyright LICENSE NAME CONTACT SOURCE OUT
      the machine-readable copyright file with the licence of LICENSE

A release whose newest version is not VERSION stops the build: the package
would otherwise say one version and its changelog another.
"""

import datetime
import re
import sys
import textwrap
from xml.sax.saxutils import escape

HEADING = re.compile(r"^## (\S+) \((\d{4}-\d{2}-\d{2})\)\s*$")


def releases(path):
    """[(version, date, [item, ...]), ...] newest first; an item is one
    string with its continuation lines joined."""
    found = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            heading = HEADING.match(line)
            if heading:
                found.append((heading.group(1), datetime.date.fromisoformat(heading.group(2)), []))
            elif not found or not line.strip():
                continue
            elif line.startswith("- "):
                found[-1][2].append(line[2:].strip())
            elif line.startswith("  ") and found[-1][2]:
                found[-1][2][-1] += " " + line.strip()
            else:
                sys.exit(f"{path}:{number}: a release item starts with '- ' and goes on with two blanks")
    for version, date, items in found:
        if not items:
            sys.exit(f"{path}: release {version} has no items")
    return found


def newest_is(found, version, path):
    if not found or found[0][0] != version:
        have = found[0][0] if found else "none"
        sys.exit(f"{path}: the newest release is {have}, the project's version is {version}")


def changelog(source, version, revision, maintainer, out):
    found = releases(source)
    newest_is(found, version, source)
    text = []
    for i, (v, date, items) in enumerate(found):
        text.append(f"tarvello ({v}-{revision if i == 0 else 1}) unstable; urgency=medium")
        text.append("")
        for item in items:
            text.extend(textwrap.wrap(item, 79, initial_indent="  * ", subsequent_indent="    ",
                                      break_long_words=False, break_on_hyphens=False))
        text.append("")
        # The day's noon, in the format Debian's changelog requires.
        stamp = datetime.datetime(date.year, date.month, date.day, 12, tzinfo=datetime.timezone.utc)
        text.append(f" -- {maintainer}  {stamp.strftime('%a, %d %b %Y %H:%M:%S %z')}")
        text.append("")
    write(out, "\n".join(text[:-1]) + "\n")


def metainfo(template, source, description, version, out, *settings):
    found = releases(source)
    newest_is(found, version, source)
    xml = ["<releases>"]
    for v, date, items in found:
        xml.append(f'    <release version="{v}" date="{date.isoformat()}">')
        xml.append("      <description>")
        xml.append("        <ul>")
        xml.extend(f"          <li>{escape(item)}</li>" for item in items)
        xml.append("        </ul>")
        xml.append("      </description>")
        xml.append("    </release>")
    xml.append("  </releases>")
    paragraphs = [" ".join(p.split()) for p in read(description).split("\n\n") if p.strip()]
    text = read(template)
    values = {"RELEASES": "\n".join(xml),
              "DESCRIPTION": "\n".join(f"    <p>{escape(p)}</p>" for p in paragraphs)}
    for setting in settings:
        key, _, value = setting.partition("=")
        values[key] = escape(value)
    for key, value in values.items():
        if f"@{key}@" not in text:
            sys.exit(f"{template}: no @{key}@ to fill in")
        text = text.replace(f"@{key}@", value)
    left = re.search(r"@[A-Z_]+@", text)
    if left:
        sys.exit(f"{template}: nothing given for {left.group(0)}")
    write(out, text)


def copyright_file(licence, name, contact, source, out):
    lines = read(licence).splitlines()
    notice = next((l for l in lines if l.lower().startswith("copyright")), None)
    start = next((i for i, l in enumerate(lines) if l.startswith("Permission is hereby granted")), None)
    if notice is None or start is None or lines[0].strip() != "MIT License":
        sys.exit(f"{licence}: not the MIT licence text this file is made for")
    holder = re.sub(r"^copyright\s*(\(c\)\s*)?", "", notice, flags=re.IGNORECASE)
    body = [" " + l if l.strip() else " ." for l in lines[start:]]
    while body and body[-1] == " .":
        body.pop()
    text = [
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
        f"Upstream-Name: {name}",
        f"Upstream-Contact: {contact}",
        f"Source: {source}",
        "",
        "Files: *",
        f"Copyright: {holder}",
        "License: Expat",
        "",
        "License: Expat",
        *body,
    ]
    write(out, "\n".join(text) + "\n")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    # Each command with its number of arguments; the metainfo takes settings after them.
    commands = {"changelog": (changelog, 5, False), "metainfo": (metainfo, 5, True),
                "copyright": (copyright_file, 5, False)}
    if len(argv) < 2 or argv[1] not in commands:
        sys.exit(__doc__)
    function, count, more = commands[argv[1]]
    given = len(argv) - 2
    if given < count or (given > count and not more):
        sys.exit(__doc__)
    function(*argv[2:])


if __name__ == "__main__":
    main(sys.argv)
