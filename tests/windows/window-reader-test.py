#!/usr/bin/python3
"""The window reader's own test: a fixture window with a menu bar, an edit control and a
static text, read back under Wine as the end-to-end tests read the Windows program.
Usage: window-reader-test.py READER.exe FIXTURE.exe"""
import sys

from wine_session import Failure, WineSession, walk, wait_for


def check(what, seen, expected):
    if seen != expected:
        raise Failure(f"{what}: expected {expected!r}, saw {seen!r}")


def main(reader, fixture):
    with WineSession(reader, window_manager=True) as session:
        session.run(fixture)
        window = session.wait_window("SkriviaReaderFixture")
        check("title", window["text"], 'Fönster "ett"')
        check("outer rectangle", window["rect"], [40, 30, 440, 330])
        children = {child["id"]: child for child in walk(window) if child is not window}
        edit = children[101]
        check("edit class", edit["class"].lower(), "edit")
        check("edit text", edit["text"], "a\r\nbåc")
        check("edit selection", edit["selection"], [1, 4])
        check("static text", children[102]["text"], "Etikett")
        left, top, right, bottom = edit["rect"]
        client_x, client_y = window["clientAt"]
        check("edit placed in the client area", (left - client_x, top - client_y, right - left, bottom - top),
              (10, 10, 200, 100))

        # The menus are read from inside the fixture's process, twice, so that the reader
        # unloads itself after each reading.
        for reading in range(2):
            menus = session.read_windows(window["pid"])["menus"]
            if not menus:
                raise Failure(f"reading {reading}: no menus read")
            bar = next(m["menu"] for m in menus if m["hwnd"] == window["hwnd"])
            check("menu bar", [item["text"] for item in bar], ["Arkiv"])
            file_menu = bar[0]["items"]
            check("menu items", [(i["text"], i["separator"], i["enabled"] or i["separator"]) for i in file_menu],
                  [("Ny", False, True), ("", True, True), ("Spara", False, False), ("web", False, True)])
            check("submenu", [i["text"] for i in file_menu[3]["items"]], ["Html-kod\tCtrl+H"])
            bar_left, bar_top, bar_right, bar_bottom = bar[0]["rect"]
            if not (window["rect"][0] <= bar_left < bar_right and bar_bottom <= client_y):
                raise Failure(f"menu bar item Arkiv at {bar[0]['rect']}, not above the client area at {client_y}")
            if "rect" in file_menu[0]:
                raise Failure("an item of a closed menu has a place on the screen")

        # The menu bar item's place is where a click opens its menu.
        session.xdotool("mousemove", str((bar_left + bar_right) // 2), str((bar_top + bar_bottom) // 2), "click", "1")
        session.wait_window("#32768")
        session.xdotool("key", "Escape", "Escape")
        wait_for("the menu closed by Escape", lambda: not session.top_level("#32768"))

        # The reading is live: a caret and a focus put there now by the mouse and a key are the
        # ones read.
        session.xdotool("mousemove", str(left + 20), str(top + 10), "click", "1")
        session.xdotool("key", "ctrl+End")

        def edit_now():
            now = session.wait_window("SkriviaReaderFixture")
            return next(c for c in walk(now) if c["id"] == 101)
        wait_for("the caret at the end after Ctrl+End", lambda: edit_now()["selection"] == [6, 6])
        check("edit focused", edit_now()["focused"], True)
        check("fixture active", session.wait_window("SkriviaReaderFixture")["active"], True)
    print("reader: windows, edit control, menus read as the fixture made them")


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
