#!/usr/bin/env python3
"""Times the Windows launcher's start-up under Wine against a bare Win32 program showing the
same window, interleaved, with one wineserver already running, on a private Xvfb server (the
Wine environment of tools/wine-environment.sh, which it runs itself in):
from process start to its window shown, and from process start to exit after a click on
the exit button. Both are DPI-aware; each screen density given is timed in turn, the
prefix's LogPixels set to it.

usage: run_startup.py BUILD_DIR [RUNS [DPI...]]   (BUILD_DIR: the windows preset's,
       build-windows; 20 runs at 96 and 144 dpi unless told)
"""
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TITLE = "筠栎软件安装程序"
CLIENT = (513, 600)  # at 96 dpi
EXIT_BUTTON = (388 + 58, 493 + 50)  # the exit button's middle in the client area


def scaled(length, dpi):
    """A 96-dpi length at the density, rounded as the programs round."""
    return (length * dpi + 48) // 96


def visible_window(env):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                           env=env, capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def run_once(program, env, dpi):
    start = time.monotonic()
    # The loader the Wine environment chose for this machine, started directly so that no
    # wrapper's start-up is timed.
    child = subprocess.Popen([env["WINELOADER"], program], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    while window is None:
        if time.monotonic() - start > 30:
            child.kill()
            sys.exit(f"{program}: no window")
        window = visible_window(env)
    shown = time.monotonic()
    geometry = dict(line.split("=") for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", window], env=env, capture_output=True,
        text=True).stdout.split())
    border = (int(geometry["WIDTH"]) - scaled(CLIENT[0], dpi)) // 2
    caption = int(geometry["HEIGHT"]) - scaled(CLIENT[1], dpi) - 2 * border
    subprocess.run(["xdotool", "mousemove", "--window", window,
                    str(border + scaled(EXIT_BUTTON[0], dpi)),
                    str(border + caption + scaled(EXIT_BUTTON[1], dpi)), "click", "1"],
                   env=env, check=True)
    if child.wait(timeout=30) != 0:
        sys.exit(f"{program} ended with {child.returncode}")
    return (shown - start) * 1000, (time.monotonic() - start) * 1000


def time_programs(programs, env, dpi, runs):
    subprocess.run(["bash", os.path.join(ROOT, "tools", "set-wine-dpi.sh"), str(dpi)], env=env,
                   check=True)
    times = {name: [] for name in programs}
    for name, program in programs.items():  # one unmeasured warm-up each
        run_once(program, env, dpi)
    for _ in range(runs):
        for name, program in programs.items():
            times[name].append(run_once(program, env, dpi))
    return times


def report(times, dpi, runs):
    # On a shared machine the medians carry queueing; the minimums are nearer each
    # program's own cost.
    print(f"{dpi} dpi: {runs} runs each, interleaved, wineserver running (ms: median, minimum)")
    print(f"{'':10}{'to window shown':>20}{'to exit':>14}")
    for name, samples in times.items():
        shown, ended = [s[0] for s in samples], [s[1] for s in samples]
        print(f"{name:10}{statistics.median(shown):12.0f}{min(shown):8.0f}"
              f"{statistics.median(ended):8.0f}{min(ended):6.0f}")
    for column, label in ((0, "window shown"), (1, "exit")):
        launcher = [s[column] for s in times["launcher"]]
        bare = [s[column] for s in times["bare"]]
        print(f"launcher / bare, {label}: median {statistics.median(launcher) / statistics.median(bare):.2f},"
              f" minimum {min(launcher) / min(bare):.2f}")


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    densities = [int(dpi) for dpi in sys.argv[3:]] or [96, 144]
    programs = {"launcher": os.path.join(build, "app", "launcher.exe"),
                "bare": os.path.join(build, "bench", "win32startup", "startup_bare_win32.exe")}
    if os.environ.get("LAUNCHER_WINE_ENVIRONMENT") != "1":
        wine_environment = os.path.join(ROOT, "tools", "wine-environment.sh")
        sys.exit(subprocess.run(["bash", wine_environment, "1600x1400", sys.executable,
                                 os.path.abspath(__file__), *sys.argv[1:]]).returncode)
    env = dict(os.environ)
    for dpi in densities:
        report(time_programs(programs, env, dpi, runs), dpi, runs)


if __name__ == "__main__":
    main()
