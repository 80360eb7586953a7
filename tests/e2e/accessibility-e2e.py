#!/usr/bin/python3
"""The built program as a screen reader sees it, through AT-SPI on a real X server.

It finds the main window, the edit area and every menu by role and name, types into the edit
area and reads the text back through the Text interface, runs commands through the menu
items' own actions, opens the About and what's-new windows and reads their labels, and ends
the program with Avsluta.

Run it inside a private session bus; the bus starts at-spi2-core's accessibility bus launcher
the first time the program or this script asks for the accessibility bus, and ends it with
the session:
    dbus-run-session -- /usr/bin/python3 accessibility-e2e.py PROGRAM ARTIFACT_DIR
"""
import os
import subprocess
import sys
import time

import pyatspi

MAIN_TITLE = "Skrivia v2.00"
MENU_BAR = ["Arkiv", "Infoga", "Sök", "Om"]
MENUS = {  # "" is a separator
    "Arkiv": ["Ny", "Öppna", "Spara", "", "Avsluta"],
    "Infoga": ["Datum", "web"],
    "web": ["Html-kod", "Javascript"],
    "Sök": ["Sök ord"],
    "Om": ["Nytt i V2.00", "Om!!"],
}
HTML_SKELETON = b"<html>\r\n<head>\r\n\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>"
ABOUT_LABELS = ["Skrivia av Skrivias utvecklare", "koden är fri att använda till egna projekt"]


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=10.0):
    """Polls probe until it returns something true; a program that never gets there fails."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what} (last seen: {value!r})")
        time.sleep(0.1)


def start_x_server():
    """An X server on a display number it picks itself, so that parallel runs never meet, used
    once it answers. It does not reset when its last client leaves: a client that connected
    during such a reset, just after the first one had asked whether it was up, lost its
    connection."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number or not display_answers(f":{number}", xvfb):
        xvfb.kill()
        xvfb.wait()
        raise Failure("the X server did not start")
    os.environ["DISPLAY"] = f":{number}"
    return xvfb


def display_answers(display, xvfb):
    deadline = time.monotonic() + 5
    while xvfb.poll() is None and time.monotonic() < deadline:
        if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, check=False).returncode == 0:
            return True
        time.sleep(0.1)
    return False


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name=None):
    for accessible in descendants(root):
        if accessible.getRoleName() == role and (name is None or accessible.name == name):
            return accessible
    return None


def find_application(main_window_title):
    desktop = pyatspi.Registry.getDesktop(0)
    for application in children(desktop):
        if application is None:
            continue
        for window in children(application):
            if window is not None and window.getRoleName() == "frame" and window.name == main_window_title:
                return application, window
    return None


def menu_item(menu_bar, *path):
    """The item at the end of a path of captions, each found under the one before."""
    found = menu_bar
    for caption in path:
        found = find(found, "menu item", caption)
        if found is None:
            raise Failure(f"no menu item {' → '.join(path)}")
    return found


def press(menu_item):
    action = menu_item.queryAction()
    if action.nActions < 1:
        raise Failure(f"menu item {menu_item.name!r} offers no action")
    if not action.doAction(0):
        raise Failure(f"menu item {menu_item.name!r} refused its action")


def text_of(edit_area):
    text = edit_area.queryText()
    return text.getText(0, text.characterCount)


def check_menu(menu_item):
    """A menu item that opens a menu: the menu is named after it, holds its items by name,
    and each item offers an action."""
    popups = [c for c in children(menu_item) if c is not None and c.getRoleName() == "popup menu"]
    if len(popups) != 1:
        raise Failure(f"menu {menu_item.name!r} has no menu of its own")
    if popups[0].name != menu_item.name:
        raise Failure(f"the menu under {menu_item.name!r} is named {popups[0].name!r}")
    items = [c for c in children(popups[0]) if c is not None]
    got = ["" if c.getRoleName() == "separator" else c.name for c in items]
    if got != MENUS[menu_item.name]:
        raise Failure(f"menu {menu_item.name!r} holds {got}, not {MENUS[menu_item.name]}")
    for item in items:
        if item.getRoleName() == "separator":
            continue
        if item.queryAction().nActions < 1:
            raise Failure(f"menu item {item.name!r} offers no action")
        if item.name in MENUS:
            check_menu(item)


def check_menus(menu_bar):
    bar_menus = [m for m in children(menu_bar) if m is not None]
    names = [m.name for m in bar_menus]
    if names != MENU_BAR:
        raise Failure(f"the menu bar holds {names}, not {MENU_BAR}")
    for menu_item in bar_menus:
        check_menu(menu_item)


def check_information_window(application, menu_bar, path, title, expected_labels):
    press(menu_item(menu_bar, *path))
    window = wait_for(f"the window {title!r}", lambda: find_visible_frame(application, title))
    labels = [a.name for a in descendants(window) if a.getRoleName() == "label"]
    for expected in expected_labels:
        if not any(expected in label for label in labels):
            raise Failure(f"the window {title!r} shows {labels}, without {expected!r}")
    return window


def check_reader_clipboard(edit_area, shown):
    """A screen reader's cut and paste of control bytes, which it reads as their marks: the
    paste brings back the bytes, not the "?" that the marks would become."""
    editable = edit_area.queryEditableText()
    editable.insertText(0, "\x01\x02\x1b\x7f", 4)
    marks = "\u2401\u2402\u241b\u2421"
    wait_for("the control bytes in the edit area", lambda: text_of(edit_area) == marks + shown)
    editable.cutText(0, 4)
    wait_for("the cut to remove them", lambda: text_of(edit_area) == shown)
    editable.pasteText(0)
    got = wait_for("the paste", lambda: text_of(edit_area) if text_of(edit_area) != shown else None)
    if got != marks + shown:
        raise Failure(f"a cut and paste through the screen reader's bridge gave {got[:8]!r}")
    editable.deleteText(0, 4)
    wait_for("the bytes deleted again", lambda: text_of(edit_area) == shown)


def find_visible_frame(application, title):
    for window in children(application):
        if (window is not None and window.getRoleName() == "frame" and window.name == title
                and window.getState().contains(pyatspi.STATE_SHOWING)):
            return window
    return None


def run(program, artifacts):
    app = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                               LANG="C.UTF-8"))
    try:
        application, main_window = wait_for(
            "the main window on the accessibility bus",
            lambda: find_application(MAIN_TITLE), seconds=20)

        edit_area = find(main_window, "text")
        if edit_area is None:
            raise Failure("the main window has no edit area")
        if edit_area.name != "Text":
            raise Failure(f"the edit area is named {edit_area.name!r}, not 'Text'")
        menu_bar = find(main_window, "menu bar")
        if menu_bar is None:
            raise Failure("the main window has no menu bar")
        check_menus(menu_bar)

        window_id = wait_for("the main window on the X server", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", f"^{MAIN_TITLE}$"],
            capture_output=True, text=True).stdout.split())[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=False)
        typed = "Hej <b>värld</b>"
        subprocess.run(["xdotool", "type", "--delay", "40", typed], check=True)
        wait_for("the typed text in the edit area", lambda: text_of(edit_area) == typed)

        press(menu_item(menu_bar, "Arkiv", "Ny"))
        wait_for("Ny to empty the edit area", lambda: text_of(edit_area) == "")

        press(menu_item(menu_bar, "Infoga", "web", "Html-kod"))
        # The edit area holds CR LF breaks as bytes; the Text interface shows each as one "\n".
        shown = wait_for("the HTML skeleton", lambda: text_of(edit_area) or None)
        got = shown.replace("\n", "\r\n").encode("cp1252")
        if got != HTML_SKELETON:
            raise Failure(f"Html-kod left {shown!r} in the edit area")

        check_reader_clipboard(edit_area, shown)

        check_information_window(application, menu_bar, ["Om", "Om!!"], "OM!!", ABOUT_LABELS)
        check_information_window(application, menu_bar, ["Om", "Nytt i V2.00"], "Form4",
                                 ["Nya saker i Version2:"])
        subprocess.run(["import", "-window", "root", os.path.join(artifacts, "accessibility.png")],
                       check=False)

        press(menu_item(menu_bar, "Arkiv", "Avsluta"))
        try:
            code = app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("Avsluta did not end the program") from None
        if code != 0:
            raise Failure(f"the program ended with exit code {code}")
    except BaseException:
        subprocess.run(["import", "-window", "root", os.path.join(artifacts, "accessibility-failure.png")],
                       check=False)
        raise
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: accessibility-e2e.py PROGRAM ARTIFACT_DIR")
    program, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        sys.exit("accessibility-e2e: run me inside dbus-run-session")
    xvfb = None
    try:
        xvfb = start_x_server()
        run(program, artifacts)
    except Failure as failure:
        print(f"accessibility-e2e: {failure}", file=sys.stderr)
        sys.exit(1)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    print("accessibility-e2e: window, edit area and every menu item found by name; typed text "
          "read back; a cut and paste through the bridge exact; Ny, Html-kod, Om!!, Nytt i V2.00 and Avsluta run through their actions")


if __name__ == "__main__":
    main()
