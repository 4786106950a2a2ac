"""The launcher's window as a screen reader reads it over AT-SPI.

Run by atspi-test.sh inside a private session bus and X server: starts the window with fake
components and checks the frame, every visible control's name, role and states, that no
hidden control shows, that the help link can be focused and pressed, and that the window is
busy while step one's wait runs. (Qt 6.4's bridge passes no change of the busy state on to the
bus, only the state itself when asked, so no event is awaited here.)
"""
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("not installed: python3-pyatspi")
    sys.exit(77)  # the test's code for a piece that is not installed

CAPTION = "筠栎软件安装程序"
NOTES_START = "            ◆◆◆◆◆◆◆安装服务端注意事项！！！◆◆◆◆◆◆◆\n"
LINK = "怎样设置固定IP地址？"

# Every control that shows at start: name, role, and whether it takes input.
VISIBLE = [
    ("1、请按顺序执行以下操作！否则可能无法正常使用本软件！！", "label", True),
    ("2、请用本程序安装完服务端后，完整复制此程序目录到客户端计算机安装客户端程序！！", "label", True),
    ("一、服务端安装（只需在一台做服务器的计算机上安装）", "panel", True),
    (LINK, "link", True),
    (NOTES_START, "label", True),
    ("第一步", "push button", True),
    ("第二步", "push button", False),
    ("第三步", "push button", False),
    ("二、客户端安装（所有用到本软件的计算机都需安装）", "panel", True),
    ("1、安装客户端", "push button", True),
    ("2、自动环境配置", "push button", True),
    ("退    出", "push button", True),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def until(condition, seconds, what):
    """Polls until the condition holds; the bound only keeps a broken run from hanging."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = condition()
        except Exception:  # the tree changes under us while the window starts
            value = None
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("gave up waiting: " + what)


def find_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is None:
            continue
        for window in application:
            if window is not None and window.name == CAPTION:
                return window
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def name_of(node):
    return NOTES_START if node.name.startswith(NOTES_START) else node.name


def states(node):
    return node.getState()


def press(node, action_name="press"):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() == action_name:
            return action.doAction(index)
    raise AssertionError(f"{node.name}: no action {action_name} among "
                         f"{[action.getName(i) for i in range(action.nActions)]}")


def main():
    program = sys.argv[1]
    # Step one's 90 s wait shortened to 9 s.
    launcher = subprocess.Popen([program, "10"], stdout=subprocess.PIPE, text=True)
    try:
        frame = until(lambda: find_frame() or launcher.poll() is not None, 60,
                      "the window in the accessibility tree")
        if frame is True:
            raise AssertionError(f"the launcher ended with status {launcher.returncode} "
                                 "before its window showed")
        check(frame.getRoleName() == "frame", f"the window is a {frame.getRoleName()}")

        showing = {}
        for node in descendants(frame):
            if states(node).contains(pyatspi.STATE_SHOWING):
                showing[name_of(node)] = node
        expected = {name for name, _, _ in VISIBLE}
        check(set(showing) == expected,
              f"controls showing: extra {sorted(set(showing) - expected)}, "
              f"missing {sorted(expected - set(showing))}")
        for name, role, enabled in VISIBLE:
            node = showing.get(name)
            if node is None:
                continue
            check(node.getRoleName() == role, f"{name}: role {node.getRoleName()}, not {role}")
            check(states(node).contains(pyatspi.STATE_ENABLED) == enabled,
                  f"{name}: enabled should be {enabled}")
            check("&" not in node.name, f"{name}: a mnemonic mark in its name")

        link = showing[LINK]
        check(states(link).contains(pyatspi.STATE_FOCUSABLE), "the link takes no focus")
        link.queryComponent().grabFocus()
        until(lambda: states(link).contains(pyatspi.STATE_FOCUSED), 30, "the link focused")
        press(link)

        frame_busy = lambda: states(frame).contains(pyatspi.STATE_BUSY)
        check(not frame_busy(), "busy before any wait")
        press(showing["第一步"])
        until(frame_busy, 60, "the window busy during step one's wait")
        for name in ("第一步", "退    出"):
            check(not states(showing[name]).contains(pyatspi.STATE_ENABLED),
                  f"{name}: enabled during step one's wait")
        until(lambda: not frame_busy(), 60, "the window no longer busy after the wait")
        until(lambda: states(showing["第二步"]).contains(pyatspi.STATE_ENABLED), 30,
              "step two enabled after step one")
    finally:
        # Step one leaves the exit button disabled, as it does for the operator.
        launcher.terminate()
    opened, _ = launcher.communicate(timeout=60)
    check(opened.splitlines() == ["open 设置固定IP地址.mht"], f"the link opened {opened!r}")
    if failures:
        sys.exit(1)
    print("the accessibility tree is as expected")


main()
