#!/usr/bin/env python3
"""scripts/docs-check.py on made-up trees: one whose pages keep every rule, and one that breaks
each of them once. Exits 1, printing what differs, when the check passes a fault or reports one
that is not there."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts',
                     'docs-check.py')

GOOD = {
    'README.md': '# Title\n\nSee [the page](docs/page.md#a-heading-with-code-and-commas) and '
                 '![a picture](docs/picture.png), [the site](https://example.org/missing), '
                 '[here](#title), [a folder](docs/).\n\n'
                 '```sh\n[not a link](nowhere.md)\n```\n'
                 'Inline `[not a link](nowhere.md)` either.\n',
    'docs/page.md': '# Page\n\n## A heading with `code`, and commas\n\n'
                    '[back](../README.md) [up](../README.md#title)\n',
    'docs/picture.png': '',
    'docs/firmware.md': '<!-- firmware-size:begin -->\nmeasured\n<!-- firmware-size:end -->\n'
                        '<!-- firmware-bench:begin -->\n<!-- firmware-bench:end -->\n',
    'docs/performance.md': '<!-- bench:begin -->\n<!-- bench:end -->\n'
                           '<!-- idle:begin -->\n<!-- idle:end -->\n',
}

BROKEN = dict(GOOD)
BROKEN.update({
    'README.md': '# Title\n\n[gone](docs/gone.md) [no heading](docs/page.md#nothing)\n'
                 + 'line\n' * 250,
    'docs/firmware.md': 'no block here\n',
    'docs/page.md': '# Page\n\n<!-- bench:begin -->\n<!-- bench:end -->\n'
                    '<!-- open:begin -->\n',
})
BROKEN_FAULTS = [
    'docs-check: README.md:3: link to docs/gone.md: docs/gone.md does not exist',
    'docs-check: README.md:3: link to docs/page.md#nothing: docs/page.md has no heading #nothing',
    'docs-check: README.md: 253 lines, more than 250; move the detail into a page of docs/',
    'docs-check: docs/page.md: block open has no end',
    'docs-check: block firmware-size: written into docs/firmware.md, found in no page',
    'docs-check: block firmware-bench: written into docs/firmware.md, found in no page',
    'docs-check: block bench: written into docs/performance.md, found in docs/page.md, '
    'docs/performance.md',
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return result.returncode, result.stderr.splitlines()


def main():
    failures = 0
    status, lines = run(GOOD)
    if status != 0 or lines:
        print(f'docs-check refused a tree that keeps every rule (status {status}):')
        print('\n'.join(lines))
        failures += 1
    status, lines = run(BROKEN)
    if status != 1 or sorted(lines) != sorted(BROKEN_FAULTS):
        print(f'docs-check on the broken tree (status {status}) reported:')
        print('\n'.join(lines))
        print('instead of:')
        print('\n'.join(BROKEN_FAULTS))
        failures += 1
    if failures == 0:
        print('docs-check test: passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
