#!/usr/bin/env python3
"""The layer check sees an include that climbs the order whatever its spelling.

Copies the checkout's CMakeLists.txt and src/ into a scratch folder, checks that the copy passes,
then plants one upward include at a time into a platform file and checks that each one fails.
Usage: check_layers_test.py <checkout>
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

checkout = pathlib.Path(sys.argv[1]).resolve()
script = checkout / "scripts" / "check-layers"

PLANTED = [
    '#include "shell/MDIForm1.h"',
    '#include <shell/MDIForm1.h>',
    '#include "../shell/MDIForm1.h"',
    '#include "./../shell/MDIForm1.h"',
    '#include "../../src/shell/MDIForm1.h"',
    '#include "src/shell/MDIForm1.h"',
    '  #  include   <shell/MDIForm1.h>  // spaced',
    '#include "../shell/NotWrittenYet.h"',
]
# Forms that must keep passing: a lower room, the own room, a library header.
ALLOWED = [
    '#include "platform/Amount.h"',
    '#include "Amount.h"',
    '#include <QString>',
    '#include <sys/stat.h>',
]


def run(tree):
    return subprocess.run([sys.executable, str(script), str(tree)], capture_output=True, text=True)


failures = []
with tempfile.TemporaryDirectory() as tmp:
    tree = pathlib.Path(tmp)
    shutil.copy(checkout / "CMakeLists.txt", tree / "CMakeLists.txt")
    shutil.copytree(checkout / "src", tree / "src")
    target = tree / "src" / "platform" / "Clock.cpp"
    clean = target.read_text()

    r = run(tree)
    if r.returncode != 0:
        failures.append("the unplanted tree fails:\n" + r.stdout + r.stderr)

    for form in PLANTED:
        target.write_text(clean + "\n" + form + "\n")
        r = run(tree)
        if r.returncode == 0 or "shell" not in r.stdout:
            failures.append(f"planted {form!r} passed the check")

    for form in ALLOWED:
        target.write_text(clean + "\n" + form + "\n")
        r = run(tree)
        if r.returncode != 0:
            failures.append(f"allowed {form!r} failed the check:\n{r.stdout}")
    target.write_text(clean)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(PLANTED)} planted forms refused, {len(ALLOWED)} allowed forms passed")
