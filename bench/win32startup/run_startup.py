#!/usr/bin/env python3
"""Times the Windows launcher's start-up under Wine against a bare Win32 program showing the
same window, interleaved, with one wineserver already running, on a private Xvfb server (the
Wine environment of tools/wine-environment.sh, which it runs itself in):
from process start to its window shown, and from process start to exit after a click on
the exit button. The launcher is timed both ways it loads the system's DLLs: with the
search flags, and by full paths as where Windows lacks them. Every program is timed
stripped, as shipped. All are DPI-aware; each screen density given is timed in turn, the
prefix's LogPixels set to it.

usage: run_startup.py BUILD_DIR [RUNS [DPI...]]   (BUILD_DIR: the windows preset's,
       build-windows; 20 runs at 96 and 144 dpi unless told)
"""
import os
import queue
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TITLE = "筠栎软件安装程序"
CLIENT = (513, 600)  # at 96 dpi
EXIT_BUTTON = (388 + 58, 493 + 50)  # the exit button's middle in the client area
LAUNCHERS = ("launcher", "full-path")  # each compared with the bare program
SETTLE = 0.5  # seconds between one program's exit and the next one's start


def scaled(length, dpi):
    """A 96-dpi length at the density, rounded as the programs round."""
    return (length * dpi + 48) // 96


class MapWatcher:
    """Notes the moment the X server maps each top-level window, from xev's report of the
    root window's children, read as it comes: no polling, so neither its granularity nor
    its processes' start-ups are in the figures."""

    def __init__(self, env):
        self._mapped = queue.Queue()
        self._xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                     env=env, stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        in_map = False
        for line in self._xev.stdout:
            if line.startswith("MapNotify event"):
                in_map = True
            elif in_map:
                # "    event 0x…, window 0x…, override NO"
                self._mapped.put((time.monotonic(), line.split("window ")[1].split(",")[0]))
                in_map = False

    def window_mapped_after(self, start, env, deadline):
        """The first window captioned TITLE mapped after start, and when; queue.Empty when
        none is by the deadline, however many others are mapped meanwhile."""
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise queue.Empty
            mapped_at, window = self._mapped.get(timeout=left)
            if mapped_at < start:
                continue
            name = subprocess.run(["xdotool", "getwindowname", window], env=env,
                                  capture_output=True, text=True).stdout.strip()
            if name == TITLE:
                return window, mapped_at

    def stop(self):
        self._xev.kill()
        self._xev.wait()


def run_once(program, env, dpi, watcher):
    start = time.monotonic()
    # The loader the Wine environment chose for this machine, started directly so that no
    # wrapper's start-up is timed.
    child = subprocess.Popen([env["WINELOADER"], program], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window, shown = watcher.window_mapped_after(start, env, start + 30)
    except queue.Empty:
        child.kill()
        sys.exit(f"{program}: no window")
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
    ended = time.monotonic()
    # The next program starts once Wine has settled after this one, not while its server
    # still tears this one down.
    time.sleep(SETTLE)
    return (shown - start) * 1000, (ended - start) * 1000


def time_programs(programs, env, dpi, runs):
    subprocess.run(["bash", os.path.join(ROOT, "tools", "set-wine-dpi.sh"), str(dpi)], env=env,
                   check=True)
    watcher = MapWatcher(env)
    times = {name: [] for name in programs}
    for name, program in programs.items():  # one unmeasured warm-up each
        run_once(program, env, dpi, watcher)
    for _ in range(runs):
        for name, program in programs.items():
            times[name].append(run_once(program, env, dpi, watcher))
    watcher.stop()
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
    for launcher_way in LAUNCHERS:
        for column, label in ((0, "window shown"), (1, "exit")):
            launcher = [s[column] for s in times[launcher_way]]
            bare = [s[column] for s in times["bare"]]
            print(f"{launcher_way} / bare, {label}: median"
                  f" {statistics.median(launcher) / statistics.median(bare):.2f},"
                  f" minimum {min(launcher) / min(bare):.2f}")


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    densities = [int(dpi) for dpi in sys.argv[3:]] or [96, 144]
    timed = os.path.join(build, "bench", "win32startup", "timed")
    programs = {name: os.path.join(timed, program) for name, program in
                (("launcher", "launcher.exe"), ("full-path", "launcher_full_path.exe"),
                 ("bare", "startup_bare_win32.exe"))}
    if os.environ.get("LAUNCHER_WINE_ENVIRONMENT") != "1":
        wine_environment = os.path.join(ROOT, "tools", "wine-environment.sh")
        sys.exit(subprocess.run(["bash", wine_environment, "1600x1400", sys.executable,
                                 os.path.abspath(__file__), *sys.argv[1:]]).returncode)
    env = dict(os.environ)
    for dpi in densities:
        report(time_programs(programs, env, dpi, runs), dpi, runs)


if __name__ == "__main__":
    main()
