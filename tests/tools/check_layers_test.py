#!/usr/bin/env python3
"""The include checker on small source trees: one upward include fails it,
includes from the own tier or below, and between screens of different
subsystems, pass; the fault switches are included by the file layer alone."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check_layers.py')


def run_checker(files):
    """Writes files ({path under src: text}) into a fresh src/ and runs the checker on it."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, 'src')
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        r = subprocess.run([sys.executable, CHECKER, src], capture_output=True, text=True)
        return r.returncode, r.stdout


class CheckLayers(unittest.TestCase):
    def test_one_include(self):
        cases = [
            # (including file, included header, passes)
            ('ui/period.cpp', 'screens/ui/period_bar.h', False),
            ('month/passages.cpp', 'screens/month/closing_screen.h', False),
            ('export/vema.cpp', 'screens/evaluation/sums_view.h', False),
            ('platform/gfx.cpp', 'ui/state.h', False),
            ('screens/ui/period_bar.cpp', 'shell/main_screen.h', False),
            ('screens/month/record_editor.cpp', 'export/vema.h', True),
            ('screens/ui/period_bar.cpp', 'screens/registers/centre_screen.h', True),
            ('screens/registers/worker_list.cpp', 'screens/month/closing_screen.h', True),
            ('shell/main_screen.cpp', 'screens/month/record_editor.h', True),
            ('month/sums.cpp', 'month/sums.h', True),
            ('evaluation/pairs.cpp', 'platform/dosfs.h', True),
            ('ui/frame.cpp', 'gtest/gtest.h', True),
        ]
        for source, header, passes in cases:
            with self.subTest(source=source, header=header):
                code, out = run_checker({source: f'#include "{header}"\n'})
                self.assertEqual(code, 0 if passes else 1, out)
                if not passes:
                    self.assertIn(f'{source}:1:', out)

    def test_every_upward_include_is_listed(self):
        code, out = run_checker({
            'ui/a.cpp': '#include "ui/a.h"\n#include "screens/ui/b.h"\n',
            'registers/c.h': '#pragma once\n#include "settings/d.h"\n',
            'screens/month/e.cpp': '#include "registers/c.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn('ui/a.cpp:2: ui includes screens/ui/b.h (screens)', out)
        self.assertIn('registers/c.h:2: registers includes settings/d.h (settings)', out)
        self.assertIn('2 include(s) from a higher tier', out)

    def test_fault_switches_are_for_the_tests(self):
        for source, passes in [('platform/dosfs.cpp', True), ('platform/journal.cpp', False),
                               ('screens/month/record_editor.cpp', False), ('shell/main_screen.cpp', False)]:
            with self.subTest(source=source):
                code, out = run_checker({source: '#include "platform/fault_injection.h"\n'})
                self.assertEqual(code, 0 if passes else 1, out)

    def test_empty_tree_fails(self):
        code, out = run_checker({'README': 'no sources\n'})
        self.assertEqual(code, 1)


if __name__ == '__main__':
    unittest.main()
