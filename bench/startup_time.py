#!/usr/bin/env python3
"""Start-up time of the desktop program against a bare Qt dialog program, timed the same way.

Each run starts the program as a user would and waits for its first-paint mark on standard
error (TESSARO_TRACE_STARTUP): from the moment the process is started to the login dialog
painted, and, with --main-window, on to the main window painted after the login. The bare
program (build/bench/bare_dialog_startup) shows one dialog of the login dialog's size.

The program runs from a copy of build/bin in a temporary folder with its own settings and
runtime folders, so no running Tessaro and no user file is touched.

  bench/startup_time.py [--runs N] [--main-window]

It uses the Qt platform of the environment: offscreen when QT_QPA_PLATFORM=offscreen, else the
X server in DISPLAY. --main-window needs a real X server with a window manager and xdotool: it
binds the demo account of the reference registrar first and presses Enter in the login dialog.
"""

import argparse
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "bin")
BARE = os.path.join(ROOT, "build", "bench", "bare_dialog_startup")
DELIVERED = os.path.join(ROOT, "build", "tests", "delivered", "sqlite.dll")
TIMEOUT = 30


def wait_for(process, marks):
    """Reads standard error until each mark came; returns the seconds at which each came."""
    times = []
    pending = list(marks)
    while pending:
        line = process.stderr.readline()
        if not line:
            raise RuntimeError(f"the program ended before '{pending[0]}'")
        if pending[0] in line.decode("utf-8", "replace"):
            times.append(time.perf_counter())
            pending.pop(0)
    return times


def timed_start(program, environment, marks, between=None):
    started = time.perf_counter()
    process = subprocess.Popen([program], env=environment, stderr=subprocess.PIPE,
                               stdout=subprocess.DEVNULL)
    try:
        times = wait_for(process, marks[:1])
        if between:
            between()
            times.append(time.perf_counter())
        times += wait_for(process, marks[1:])
        return [mark - started for mark in times]
    finally:
        process.kill()
        process.wait()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def install(folder):
    home = os.path.join(folder, "program")
    shutil.copytree(BIN, home, ignore=shutil.ignore_patterns("Test.log*"))
    # The database as delivered, not the one build/bin collected from earlier runs there.
    shutil.copyfile(DELIVERED, os.path.join(home, "sqlite.dll"))
    environment = dict(os.environ)
    environment["TESSARO_TRACE_STARTUP"] = "1"
    environment["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    environment["XDG_RUNTIME_DIR"] = runtime
    return home, environment


def start_registrar(home, environment):
    """The reference registrar with its demo account, bound in the program's database."""
    port = free_port()
    registrar = subprocess.Popen(
        [os.path.join(home, "tessaro-registrar"), "--port", str(port)],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        registrar.stdout.readline()  # "listening on ..."
        environment["TESSARO_API_BASE"] = f"http://127.0.0.1:{port}"
        subprocess.run([os.path.join(home, "tessaro-cli"), "--home", home, "accounts", "add",
                        "demo"], input=b"demo1234\n", env=environment, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except BaseException:
        registrar.kill()
        registrar.wait()
        raise
    return registrar


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=10)


def press_enter_in_login():
    """Activates the visible login dialog and presses Enter (its password box has the focus)."""
    for _ in range(50):
        # The window search fails when a window goes away under it: try again.
        found = xdotool("search", "--onlyvisible", "--name", "登录")
        windows = found.stdout.split()
        if found.returncode == 0 and windows:
            xdotool("windowactivate", "--sync", windows[0])
            xdotool("key", "Return")
            return
        time.sleep(0.02)
    raise RuntimeError("xdotool found no login dialog")


def report(name, values, reference=None):
    median = statistics.median(values)
    line = f"{name:<38} median {median * 1000:7.1f} ms   min {min(values) * 1000:7.1f} ms"
    if reference:
        line += f"   x{median / statistics.median(reference):.2f} of the bare dialog"
    print(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--main-window", action="store_true")
    args = parser.parse_args()
    for needed in (os.path.join(BIN, "tessaro"), BARE, DELIVERED):
        if not os.path.exists(needed):
            sys.exit(f"startup_time: build {needed} first (scripts/build)")
    platform = os.environ.get("QT_QPA_PLATFORM") or f"xcb on {os.environ.get('DISPLAY')}"
    print(f"platform: {platform}, {args.runs} runs each")

    with tempfile.TemporaryDirectory(prefix="tessaro-startup-") as folder:
        home, environment = install(folder)
        program = os.path.join(home, "tessaro")
        bare = [timed_start(BARE, environment, ["login dialog painted"])[0]
                for _ in range(args.runs)]
        login = [timed_start(program, environment, ["login dialog painted"])[0]
                 for _ in range(args.runs)]
        report("bare Qt dialog painted", bare)
        report("tessaro login dialog painted", login, bare)
        if not args.main_window:
            return
        registrar = start_registrar(home, environment)
        try:
            runs = [timed_start(program, environment,
                                ["login dialog painted", "main window painted"],
                                press_enter_in_login)
                    for _ in range(args.runs)]
        finally:
            registrar.kill()
            registrar.wait()
        report("tessaro main window painted", [run[2] for run in runs], bare)
        report("  from Enter (login check, main window)", [run[2] - run[1] for run in runs])


if __name__ == "__main__":
    main()
