#!/usr/bin/env python3
"""Writes the list of the functions xqset runs before its first screen, for the linker to lay
out together (src/app/startup.order): the start then faults in a few pages of code rather than
one in every part of the program.

    scripts/startup-order.py BUILT-XQSET [OUTPUT]

Runs the program under callgrind (valgrind must be installed) in a pseudo-terminal of 80 x 25 on
copies of the demo data, once for each function's first screen (symbol information, then the
INFO menu's database units, tablet scaling and cursor settings), stops each count at the first
write, and lists every function that ran, in the order callgrind first names them. Run it again
after a change to the start; a stale list only costs speed, never correctness (the linker places
what it does not find in the list as usual)."""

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


# Each function's first screen: the block's function code and, for the INFO menu's functions,
# its choice (database units, tablet scaling, cursor settings).
STARTS = [("13", None), ("0", "1"), ("0", "2"), ("0", "3")]


def functions_before_first_write(program: str, work: str, code: str, choice) -> list:
    """The functions the program runs up to its first write, asked for that function."""
    run = os.path.join(work, "run")
    shutil.rmtree(run, ignore_errors=True)
    shutil.copytree(os.path.join(ROOT, "demo"), run)
    block = os.path.join(run, "XQ.HND")
    with open(block) as file:
        text = file.read()
    text = re.sub(r"^functionCode = .*$", "functionCode = " + code, text, flags=re.M)
    if choice is not None:
        text = re.sub(r"^drawingTable\[0\]\[2\] = .*$", "drawingTable[0][2] = " + choice, text, flags=re.M)
    with open(block, "w") as file:
        file.write(text)
    profile = os.path.join(work, "cg.out")
    for old in os.listdir(work):
        if old.startswith("cg.out"):
            os.unlink(os.path.join(work, old))
    pid, terminal = pty.fork()
    if pid == 0:
        import fcntl
        import termios
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
        os.chdir(run)
        os.execvp("valgrind", ["valgrind", "-q", "--tool=callgrind", "--demangle=no", "--dump-before=write",
                               "--callgrind-out-file=" + profile, program])
    first = profile + ".1"
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not os.path.exists(first):
        if select.select([terminal], [], [], 0.5)[0]:
            try:
                os.read(terminal, 65536)
            except OSError:
                break
    time.sleep(0.5)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(terminal)
    if not os.path.exists(first):
        raise RuntimeError(f"functionCode {code}, choice {choice}: the program wrote nothing within 30 s")
    names = []
    with open(first) as file:
        for line in file:
            match = re.match(r"c?fn=\(\d+\) (\S+)$", line)
            if match and not match.group(1).startswith("0x"):
                names.append(match.group(1))
    return names


def main() -> int:
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    output = sys.argv[2] if len(sys.argv) == 3 else os.path.join(ROOT, "src/app/startup.order")
    if shutil.which("valgrind") is None:
        print("startup-order: valgrind is not installed", file=sys.stderr)
        return 1
    names = []
    seen = set()
    with tempfile.TemporaryDirectory() as work:
        try:
            for code, choice in STARTS:
                for name in functions_before_first_write(program, work, code, choice):
                    if name not in seen:
                        seen.add(name)
                        names.append(name)
        except RuntimeError as failure:
            print(f"startup-order: {failure}", file=sys.stderr)
            return 1
    with open(output, "w") as file:
        file.write("\n".join(names) + "\n")
    print(f"startup-order: {len(names)} functions -> {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
