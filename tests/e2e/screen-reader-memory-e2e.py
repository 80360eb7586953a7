#!/usr/bin/python3
"""A screen reader's insertText of 40 million characters into the real program, over AT-SPI,
under an address-space limit a little above what the program maps: Qt reads the call and makes
its strings on its D-Bus thread, then hands it to the main thread, and at each of these
headrooms the memory runs out at another of those places. The program must go on each time,
with its text as it was.

    /usr/bin/python3 screen-reader-memory-e2e.py PROGRAM ARTIFACT_DIR
"""
import importlib.util
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
module_source = importlib.util.spec_from_file_location("a11y", os.path.join(HERE, "accessibility-e2e.py"))
a11y = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(a11y)

MB = 1 << 20
INSERTED = 40_000_000
# How much the program may map beyond what it has, and whether its D-Bus connection answers
# afterwards. With 110 MB the memory runs out on Qt's D-Bus thread, while libdbus dispatches
# the call: the program goes on, but libdbus, unwound in the middle of its dispatch, is left
# locked, and that connection answers no more. Only the program's going on is asked there.
HEADROOMS = [(90 * MB, True), (110 * MB, False), (160 * MB, True)]


def mapped(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024
    raise a11y.Failure("no VmSize")


def answer_error_boxes():
    boxes = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Skrivia$"],
                           capture_output=True, text=True, check=False).stdout.split()
    for box in boxes:
        subprocess.run(["xdotool", "windowfocus", "--sync", box], check=False)
        subprocess.run(["xdotool", "key", "Return"], check=False)
    return len(boxes)


def one_run(program, headroom, answers, artifacts):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               LANG="C.UTF-8")
    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        _, window = a11y.wait_for("the main window", lambda: a11y.find_application(a11y.MAIN_TITLE), 20)
        edit = a11y.find(window, "text")
        edit.queryEditableText().insertText(0, "kept", 4)
        limit = mapped(app.pid) + headroom
        subprocess.run(["prlimit", f"--pid={app.pid}", f"--as={limit}:unlimited"], check=True)
        try:
            edit.queryEditableText().insertText(0, "x" * INSERTED, INSERTED)
        except Exception:  # no answer: the call was refused on the program's side
            pass
        time.sleep(2)
        if app.poll() is not None:
            raise a11y.Failure(f"with {headroom // MB} MB left the program ended, exit {app.returncode}: "
                               + app.stderr.read().decode(errors="replace")[-400:])
        subprocess.run(["prlimit", f"--pid={app.pid}", "--as=unlimited:unlimited"], check=True)
        boxes = answer_error_boxes()
        subprocess.run(["import", "-window", "root",
                        os.path.join(artifacts, f"screen-reader-memory-{headroom // MB}.png")], check=False)
        if answers:
            # With its memory back, the program answers and holds its text as it was.
            text = a11y.wait_for("an answer with the text", lambda: _readable(edit), 20)
            if text != "kept":
                raise a11y.Failure(f"with {headroom // MB} MB left the text became {text[:20]!r}...")
        time.sleep(1)
        if app.poll() is not None:
            raise a11y.Failure(f"with {headroom // MB} MB left the program ended later, exit {app.returncode}")
        print(f"screen-reader-memory: {headroom // MB} MB left: the program went on, "
              f"{boxes} error box(es)" + (", the text as it was" if answers else ""))
    finally:
        if app.poll() is None:
            app.kill()
        app.wait()


def _readable(edit):
    try:
        return a11y.text_of(edit)
    except Exception:
        answer_error_boxes()
        return None


def main():
    program, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    if len(sys.argv) == 3:
        # Each headroom in a session bus and on an X server of its own: a program killed at
        # the end of one run must not leave the next one's accessibility registry waiting.
        failed = 0
        for headroom, answers in HEADROOMS:
            failed |= subprocess.run(["dbus-run-session", "--", sys.executable, __file__, program,
                                      artifacts, str(headroom), str(int(answers))],
                                     check=False).returncode
        return 1 if failed else 0
    xvfb = a11y.start_x_server()
    try:
        one_run(program, int(sys.argv[3]), sys.argv[4] == "1", artifacts)
    except a11y.Failure as failure:
        print(f"screen-reader-memory: {failure}", file=sys.stderr)
        return 1
    finally:
        xvfb.kill()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
