#!/usr/bin/env python3
"""Writes the list of the functions xqset runs before its first screen, for the linker to lay
out together (src/app/startup.order): the start then faults in a few pages of code rather than
one in every part of the program.

    scripts/startup-order.py BUILT-XQSET [OUTPUT]

Runs the program under callgrind (valgrind must be installed) in a pseudo-terminal of 80 x 25 on
a copy of the demo data asking for symbol information, stops the count at its first write, and
lists every function that ran, in the order callgrind first names them. Run it again after a
change to the start; a stale list only costs speed, never correctness (the linker places what it
does not find in the list as usual)."""

import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main() -> int:
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    output = sys.argv[2] if len(sys.argv) == 3 else os.path.join(ROOT, "src/app/startup.order")
    if shutil.which("valgrind") is None:
        print("startup-order: valgrind is not installed", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as work:
        run = os.path.join(work, "run")
        shutil.copytree(os.path.join(ROOT, "demo"), run)
        block = os.path.join(run, "XQ.HND")
        with open(block) as file:
            text = file.read()
        # Symbol information: the function the benchmark's first scenario starts.
        text = re.sub(r"^functionCode = .*$", "functionCode = 13", text, flags=re.M)
        with open(block, "w") as file:
            file.write(text)
        profile = os.path.join(work, "cg.out")
        pid, terminal = pty.fork()
        if pid == 0:
            import fcntl
            import termios
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
            os.chdir(run)
            os.execvp("valgrind", ["valgrind", "-q", "--tool=callgrind", "--demangle=no", "--dump-before=write",
                                   "--callgrind-out-file=" + profile, program])
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not os.path.exists(profile + ".1"):
            if select.select([terminal], [], [], 0.5)[0]:
                try:
                    os.read(terminal, 65536)
                except OSError:
                    break
        time.sleep(0.5)
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        first = profile + ".1"
        if not os.path.exists(first):
            print("startup-order: the program wrote nothing within 30 s", file=sys.stderr)
            return 1
        names = []
        seen = set()
        with open(first) as file:
            for line in file:
                match = re.match(r"c?fn=\(\d+\) (\S+)$", line)
                if match and match.group(1) not in seen and not match.group(1).startswith("0x"):
                    seen.add(match.group(1))
                    names.append(match.group(1))
    with open(output, "w") as file:
        file.write("\n".join(names) + "\n")
    print(f"startup-order: {len(names)} functions -> {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
