#!/usr/bin/env python3
"""Lists the exported functions of the public headers that stand under no comment.

A declaration is documented when a comment line stands above it in the same run of lines (no
blank line between): its own comment, or its group's above a run of declarations; a section rule
alone ("// ---- zones ----") does not count. Exits 1 and
names each undocumented function, with its header and line, when there is any.

    tools/check_header_comments.py [include-folder]
"""
import pathlib
import re
import sys

DECL = re.compile(r'^\s*VANTU_API\s+[^(]*?\b(L_\w+)\s*\(')
# A section rule ("// ---- zones ----") names a part of the header and says nothing of a function.
RULE = re.compile(r'^\s*//\s*-{3,}.*$')


def undocumented(folder):
    missing = []
    for header in sorted(pathlib.Path(folder).glob('*.h')):
        lines = header.read_text(encoding='utf-8').split('\n')
        for i, line in enumerate(lines):
            m = DECL.match(line)
            if not m:
                continue
            j = i - 1
            covered = False
            while j >= 0 and lines[j].strip():
                if lines[j].lstrip().startswith(('//', '/*', '*')) and not RULE.match(lines[j]):
                    covered = True
                    break
                j -= 1
            if not covered:
                missing.append(f'{header.name}:{i + 1}: {m.group(1)}')
    return missing


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else str(pathlib.Path(__file__).resolve().parent.parent / 'include')
    missing = undocumented(folder)
    for entry in missing:
        print(entry)
    if missing:
        print(f'{len(missing)} exported functions stand under no comment', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
