#!/usr/bin/env python3
"""Checks the documentation: README.md and every page of docs/.

- Every relative link and picture points at a file or folder of the tree, and a link's
  #anchor at a heading of the page it names.
- Every measured block that a report writes (see scripts/readme-block.py) stands exactly once,
  in the page its report writes to.
- README.md stays short: at most 250 lines.

Usage: docs-check.py [ROOT]   (default: the tree this script is in)
Prints one line per fault and exits 1 when there is any, 0 otherwise.
"""
import os
import re
import sys

# The page each report writes its block into (make firmware-size, make firmware-bench, make
# bench, make idle-cpu).
MEASURED_BLOCKS = {
    'firmware-size': 'docs/firmware.md',
    'firmware-bench': 'docs/firmware.md',
    'bench': 'docs/performance.md',
    'idle': 'docs/performance.md',
}
README_LINES = 250

LINK = re.compile(r'!?\[(?:[^\]`]|`[^`]*`)*\]\(([^)\s]+)(?:\s+"[^"]*")?\)')
FENCE = re.compile(r'^\s*(```|~~~)')
MARKER = re.compile(r'^<!-- ([a-z0-9-]+):(begin|end) -->$')


def prose_lines(text):
    """The lines outside fenced code blocks, with inline code removed, numbered from 1."""
    in_fence = False
    for number, line in enumerate(text.split('\n'), 1):
        if FENCE.match(line):
            in_fence = not in_fence
            continue
        if not in_fence:
            yield number, re.sub(r'`[^`]*`', '', line)


def anchor(heading):
    """The anchor a Markdown renderer gives a heading: lower case, punctuation dropped, spaces
    as hyphens."""
    text = heading.strip().lower().replace('`', '')
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def anchors(path):
    with open(path, encoding='utf-8') as f:
        text = f.read()
    found = set()
    in_fence = False
    for line in text.split('\n'):
        if FENCE.match(line):
            in_fence = not in_fence
        elif not in_fence and line.startswith('#'):
            found.add(anchor(line.lstrip('#')))
    return found


def pages(root):
    yield 'README.md'
    for folder, _, files in os.walk(os.path.join(root, 'docs')):
        for name in sorted(files):
            if name.endswith('.md'):
                yield os.path.relpath(os.path.join(folder, name), root)


def check_links(root, page, text, faults):
    for number, line in prose_lines(text):
        for target in LINK.findall(line):
            if re.match(r'^[a-z][a-z0-9+.-]*:', target):
                continue  # http:, https:, mailto:
            path, _, fragment = target.partition('#')
            where = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            full = os.path.join(root, where)
            if not os.path.exists(full):
                faults.append(f'{page}:{number}: link to {target}: {where} does not exist')
            elif fragment and where.endswith('.md') and fragment not in anchors(full):
                faults.append(f'{page}:{number}: link to {target}: {where} has no heading '
                              f'#{fragment}')


def check_blocks(page, text, faults, seen):
    open_block = None
    for number, line in enumerate(text.split('\n'), 1):
        marker = MARKER.match(line)
        if not marker:
            continue
        name, side = marker.groups()
        if side == 'begin':
            if open_block:
                faults.append(f'{page}:{number}: block {name} begins inside block {open_block}')
            open_block = name
            seen.setdefault(name, []).append(page)
        elif open_block != name:
            faults.append(f'{page}:{number}: block {name} ends without its begin')
        else:
            open_block = None
    if open_block:
        faults.append(f'{page}: block {open_block} has no end')


def main(argv):
    if len(argv) > 1 and argv[1] in ('-h', '--help'):
        print(__doc__.strip())
        return 0
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                                       '..'))
    faults = []
    seen = {}
    for page in pages(root):
        with open(os.path.join(root, page), encoding='utf-8') as f:
            text = f.read()
        check_links(root, page, text, faults)
        check_blocks(page, text, faults, seen)
        if page == 'README.md' and text.count('\n') > README_LINES:
            faults.append(f'README.md: {text.count(chr(10))} lines, more than {README_LINES}; '
                          'move the detail into a page of docs/')
    for name, page in MEASURED_BLOCKS.items():
        if seen.get(name, []) != [page]:
            where = ', '.join(seen.get(name, [])) or 'no page'
            faults.append(f'block {name}: written into {page}, found in {where}')
    for fault in faults:
        print(f'docs-check: {fault}', file=sys.stderr)
    if not faults:
        print(f'docs-check: passed ({len(list(pages(root)))} pages)')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
