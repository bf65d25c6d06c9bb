#!/usr/bin/env python3
"""Replaces the block NAME of a Markdown file with standard input.

Usage: readme-block.py FILE NAME < CONTENT

The block is whatever stands between the lines <!-- NAME:begin --> and <!-- NAME:end -->; the
marker lines stay. The file is replaced whole or not at all. Every report that keeps its figures
in the documentation writes them through this script: make firmware-size and make firmware-bench into docs/firmware.md,
make bench and make idle-cpu into docs/performance.md.
"""
import os
import sys
import tempfile


def main(argv):
    if len(argv) == 2 and argv[1] in ('-h', '--help'):
        print(__doc__.strip())
        return 0
    if len(argv) != 3:
        print('usage: readme-block.py FILE NAME < CONTENT', file=sys.stderr)
        return 2
    path, name = argv[1], argv[2]
    begin, end = f'<!-- {name}:begin -->', f'<!-- {name}:end -->'
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().split('\n')
    except OSError as error:
        print(f'readme-block.py: cannot read {path}: {error.strerror}', file=sys.stderr)
        return 1
    if lines.count(begin) != 1 or lines.count(end) != 1 or lines.index(begin) > lines.index(end):
        print(f'readme-block.py: {path} has no single {begin} ... {end} block', file=sys.stderr)
        return 1
    content = sys.stdin.read().rstrip('\n').split('\n')
    lines = lines[:lines.index(begin) + 1] + content + lines[lines.index(end):]
    folder = os.path.dirname(os.path.abspath(path))
    with tempfile.NamedTemporaryFile('w', encoding='utf-8', dir=folder, delete=False) as f:
        f.write('\n'.join(lines))
    os.chmod(f.name, os.stat(path).st_mode & 0o777)
    os.replace(f.name, path)
    print(f'{path}: block {name} updated')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
