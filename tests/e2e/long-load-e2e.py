#!/usr/bin/python3
"""A long load as a screen reader meets it, through AT-SPI on a real X server.

A FIFO that sends 1 MB every tenth of a second is opened through Arkiv → Öppna. Within a
couple of seconds the progress window is on the bus: a dialog "Öppna" with the label
"Öppnar <name>", a progress bar with a value, and the button "Avbryt", which has the keyboard
focus and is pressed with the space bar. The load stops, the window goes, and the edit area
holds the text it held before.

    dbus-run-session -- /usr/bin/python3 long-load-e2e.py PROGRAM ARTIFACT_DIR
"""
import importlib.util
import os
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
from gi.repository import GLib

HERE = os.path.dirname(os.path.abspath(__file__))
module_source = importlib.util.spec_from_file_location("accessibility_e2e", os.path.join(HERE, "accessibility-e2e.py"))
shared = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(shared)
Failure, wait_for, find, descendants = shared.Failure, shared.wait_for, shared.find, shared.descendants


def feed(fifo, stop):
    """1 MB of lines every tenth of a second, until told to stop or for a minute."""
    piece = b"<p>Ett stycke text som kommer l\xe5ngsamt.</p>\r\n" * 21846
    # A writer is there whenever the program opens it; and it never waits for a full pipe, so
    # that it ends when told even if no one reads.
    end = os.open(fifo, os.O_RDWR | os.O_NONBLOCK)
    try:
        deadline = time.monotonic() + 60
        while not stop.is_set() and time.monotonic() < deadline:
            rest = memoryview(piece)
            while rest and not stop.is_set():
                try:
                    rest = rest[os.write(end, rest):]
                except BlockingIOError:
                    time.sleep(0.01)
            time.sleep(0.1)
    finally:
        os.close(end)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, check=False).stdout.split()


def shown_dialog(application, title):
    """The dialog of that title, or nothing; a window that goes while it is asked about (the
    file dialog as it closes) is nothing, and the caller asks again."""
    try:
        for window in shared.children(application):
            if (window is not None and window.getRoleName() == "dialog" and window.name == title
                    and window.getState().contains(pyatspi.STATE_SHOWING)):
                return window
    except GLib.Error:
        pass
    return None


def open_dialog(application):
    return shown_dialog(application, "Open")


def progress_window(application):
    return shown_dialog(application, "Öppna")


def run(program, artifacts, folder):
    fifo = os.path.join(folder, "slow.txt")
    os.mkfifo(fifo)
    stop = threading.Event()
    feeder = threading.Thread(target=feed, args=(fifo, stop))
    feeder.start()
    app = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                               LANG="C.UTF-8"))
    try:
        application, main_window = wait_for(
            "the main window on the accessibility bus",
            lambda: shared.find_application(shared.MAIN_TITLE), seconds=20)
        edit_area = find(main_window, "text")
        main_id = wait_for("the main window on the X server",
                           lambda: xdotool("search", "--onlyvisible", "--name", f"^{shared.MAIN_TITLE}$"))[0]
        xdotool("windowfocus", "--sync", main_id)
        xdotool("type", "--delay", "40", "kvar")
        wait_for("the typed text", lambda: shared.text_of(edit_area) == "kvar")

        # By the mouse and keys: an action's reply would wait for the modal dialog to close.
        xdotool("mousemove", "--window", main_id, "22", "8", "click", "1")
        time.sleep(0.4)
        xdotool("key", "Down", "Down", "Return")
        dialog = wait_for("the open dialog", lambda: open_dialog(application))
        name_box = wait_for("the file name box", lambda: find(dialog, "text", "File name:"))
        name_box.queryEditableText().setTextContents(fifo)
        wait_for("the path in the file name box",
                 lambda: name_box.queryText().getText(0, -1) == fifo)
        shared.press(find(dialog, "push button", "Open"))
        begun = time.monotonic()

        window = wait_for("the progress window on the accessibility bus",
                          lambda: progress_window(application), seconds=5)
        shown_after = time.monotonic() - begun
        labels = [a.name for a in descendants(window) if a.getRoleName() == "label"]
        if "Öppnar slow.txt" not in labels:
            raise Failure(f"the progress window shows {labels}")
        bar = find(window, "progress bar")
        if bar is None:
            raise Failure("the progress window has no progress bar")
        value = bar.queryValue()
        seen_value = (value.minimumValue, value.maximumValue, value.currentValue)
        button = find(window, "push button", "Avbryt")
        if button is None:
            raise Failure("the progress window has no button Avbryt")
        if button.queryAction().nActions < 1:
            raise Failure("Avbryt offers no action")
        wait_for("the keyboard focus on Avbryt", lambda: button.getState().contains(pyatspi.STATE_FOCUSED))
        time.sleep(1.0)
        subprocess.run(["import", "-window", "root", os.path.join(artifacts, "long-load.png")], check=False)

        xdotool("key", "space")
        wait_for("the progress window to go", lambda: progress_window(application) is None)
        stopped_after = time.monotonic() - begun
        if shared.text_of(edit_area) != "kvar":
            raise Failure(f"the stopped load left {shared.text_of(edit_area)[:40]!r} in the edit area")
        if app.poll() is not None:
            raise Failure("the program ended")
        return shown_after, stopped_after, seen_value
    except BaseException:
        subprocess.run(["import", "-window", "root", os.path.join(artifacts, "long-load-failure.png")],
                       check=False)
        raise
    finally:
        stop.set()
        if app.poll() is None:
            app.kill()
            app.wait()
        feeder.join()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: long-load-e2e.py PROGRAM ARTIFACT_DIR")
    program, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        sys.exit("long-load-e2e: run me inside dbus-run-session")
    xvfb = None
    try:
        xvfb = shared.start_x_server()
        with tempfile.TemporaryDirectory() as folder:
            shown, stopped, value = run(program, artifacts, folder)
    except Failure as failure:
        print(f"long-load-e2e: {failure}", file=sys.stderr)
        sys.exit(1)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    print(f"long-load-e2e: the progress window on the bus {shown:.1f} s after the open, its bar "
          f"(minimum, maximum, value) {value}, Avbryt focused and pressed by the space bar; "
          f"stopped {stopped:.1f} s after the open with the text as it was")


if __name__ == "__main__":
    main()
