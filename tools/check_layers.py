#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher tier.

The tiers, lowest first: platform, ui, registers, settings, month,
evaluation, reports, export, screens, shell. A file belongs to the tier
named by the first folder of its path under src/ (src/screens/<subsystem>/
files to the screens tier). A file may include from its own tier and the
tiers below it. The fault switches of the file layer
(platform/fault_injection.h) are for the tests and the fuzz targets: in src/
only platform/dosfs.cpp, which defines them, includes them. Prints every
include that breaks these rules and exits 1 when there is one (or when it
finds no source files at all).
"""
import os
import re
import sys

TIERS = ['platform', 'ui', 'registers', 'settings', 'month', 'evaluation', 'reports', 'export', 'screens',
         'shell']
RANK = {t: i for i, t in enumerate(TIERS)}
TEST_ONLY = {'platform/fault_injection.h': 'platform/dosfs.cpp'}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def tier_of(path):
    """The tier of a path relative to src/, or None outside the tiers."""
    parts = path.split('/')
    if len(parts) < 2 or parts[0] not in RANK:
        return None
    return parts[0]


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
    upward = []
    files = 0
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, '/')
            own = tier_of(rel)
            if own is None:
                continue
            files += 1
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = tier_of(m.group(1))
                    if target is not None and RANK[target] > RANK[own]:
                        upward.append(f'{path}:{number}: {own} includes {m.group(1)} ({target})')
                    elif m.group(1) in TEST_ONLY and rel != TEST_ONLY[m.group(1)]:
                        upward.append(f'{path}:{number}: includes {m.group(1)} (tests only)')
    if files == 0:
        print(f'no source files under {src}')
        return 1
    for u in upward:
        print(u)
    if upward:
        print(f'{len(upward)} include(s) from a higher tier or of the tests only')
        return 1
    print(f'{files} files, no include from a higher tier')
    return 0


if __name__ == '__main__':
    sys.exit(main())
