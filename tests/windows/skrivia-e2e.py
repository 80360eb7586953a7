#!/usr/bin/python3
"""The Windows program end to end, under Wine on a virtual X server with openbox: the real
skrivia.exe started, driven with xdotool by keys, menus and the mouse, read back through the
window reader, and its files checked byte for byte on disk. One program run goes through the
scenarios in order; each leaves a screenshot in ARTIFACT_DIR.

Usage: skrivia-e2e.py READER.exe SKRIVIA.exe SHORT_DATE.exe ARTIFACT_DIR"""
import datetime
import os
import re
import shutil
import sys
import tempfile

from skrivia_program import FIND_TEXT_BOX_ID, SkriviaProgram, windows_path
from wine_session import Failure, WineSession, wait_for, walk

MAIN_CAPTION = "Skrivia v2.00"
MAIN_RECT_96_DPI = [103, 170, 103 + 544, 170 + 375]
MEMO_IN_CLIENT = (0, 8, 529, 313)  # left, top, width, height
WS_OVERLAPPEDWINDOW = 0x00CF0000  # caption, system menu, sizeable frame, minimise and maximise boxes
MENUS = [  # (caption, items); an item is a caption, None for a separator, or a submenu
    ("Arkiv", ["Ny", "Öppna", "Spara", None, "Avsluta"]),
    ("Infoga", ["Datum", ("web", ["Html-kod\tCtrl+H", "Javascript\tCtrl+J"])]),
    ("Sök", ["Sök ord"]),
    ("Om", ["Nytt i V2.00", "Om!!"]),
]
HTML_SKELETON = "<html>\r\n<head>\r\n\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>"
SCRIPT_BLOCK = '<script type="text/javascript">\r\n\r\n</script>'
WHATS_NEW_LINE_2 = re.compile(r"sök buggen är fixad och bytts ut mot \S.* egna")
WHATS_NEW_OTHER_LINES = {0: "Nya saker i Version2:", 2: "sökdialog och nu markeras orden som hittas.", 3: "",
                         4: "nu kan du även infoga Javascript med knapparna", 5: "CTRL+j eller klicka i menyn."}
ABOUT_LICENCE = "koden är fri att använda till egna projekt"
ABOUT_RECT = [192, 110, 192 + 237, 110 + 89]
WHATS_NEW_RECT = [193, 172, 193 + 252, 172 + 162]


def check(what, seen, expected):
    if seen != expected:
        raise Failure(f"{what}: expected {expected!r}, saw {seen!r}")


def menu_shape(items):
    """The menu as MENUS writes it, from the menu reader's items."""
    shape = []
    for item in items:
        if item["separator"]:
            shape.append(None)
        elif "items" in item:
            shape.append((item["text"], menu_shape(item["items"])))
        else:
            shape.append(item["text"])
    return shape


def start_up(program, artifacts):
    """The main window as designed, its edit area empty and focused, every menu and item,
    and the information windows made hidden, the what's-new list already in its label."""
    main = program.wait_shown("TForm1", MAIN_CAPTION)
    check("main window's outer rectangle at 96 dpi", main["rect"], MAIN_RECT_96_DPI)
    check("main window's sizeable frame, system menu, minimise and maximise boxes",
          main["style"] & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW)
    memo = program.memo()
    check("edit area's class", memo["class"], "SkriviaEdit")
    left, top, right, bottom = memo["rect"]
    client_x, client_y = main["clientAt"]
    check("edit area's place in the client area", (left - client_x, top - client_y, right - left, bottom - top),
          MEMO_IN_CLIENT)
    check("edit area at start", (memo["text"], memo["selection"], memo["focused"]), ("", [0, 0], True))
    check("menu bar", [(item["text"], menu_shape(item["items"])) for item in program.menu_bar()], MENUS)

    forms = {w["class"]: w for w in program.windows() if w["class"] in ("TForm3", "TForm4")}
    check("information windows made at start, hidden", {k: (w["text"], w["visible"]) for k, w in forms.items()},
          {"TForm3": ("OM!!", False), "TForm4": ("Form4", False)})
    check_whats_new(child_texts(forms["TForm4"])[0])
    program.screenshot(os.path.join(artifacts, "1-start-up.png"))


def file_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def child_texts(window):
    return [c["text"] for c in walk(window) if c is not window and c["class"].lower() == "static"]


def check_whats_new(label):
    lines = label.split("\r\n")
    check("what's-new lines", len(lines), 6)
    for index, line in WHATS_NEW_OTHER_LINES.items():
        check(f"what's-new line {index + 1}", lines[index], line)
    if not WHATS_NEW_LINE_2.fullmatch(lines[1]):
        raise Failure(f"what's-new line 2: {lines[1]!r}")


def editing(program, session, short_date, artifacts):
    """Typing, Enter and Backspace across a line break; the system text box's Ctrl+Enter and
    Alt+Backspace; Ctrl+H twice and the control's undo; Ctrl+J over a selection; Datum at the
    caret."""
    program.type("ab")
    program.keys("ctrl+Return")
    program.type("c")
    program.wait_text("ab\r\nc", [5, 5])
    program.screenshot(os.path.join(artifacts, "2-ctrl-enter.png"))
    program.keys("ctrl+a", "Delete")
    program.wait_text("", [0, 0])
    program.keys("alt+BackSpace")  # undoes the deletion
    program.wait_text("ab\r\nc")
    program.keys("ctrl+a", "Delete")
    program.wait_text("", [0, 0])

    program.type("ab")
    program.keys("Return")
    program.type("cd")
    program.wait_text("ab\r\ncd", [6, 6])
    program.keys("BackSpace", "BackSpace", "BackSpace")  # d, c, then the whole line break
    program.wait_text("ab", [2, 2])
    program.type("x")
    program.wait_text("abx", [3, 3])

    program.keys("ctrl+h")
    program.wait_text(HTML_SKELETON, [0, 0])
    # The same skeleton again changes nothing, not even the caret, and the key never reaches the
    # control, to which Ctrl+H is Backspace. A key after it shows that it has been handled.
    program.keys("ctrl+End", "ctrl+h", "shift+Left")
    program.wait_text(HTML_SKELETON, [52, 53])
    program.choose("Infoga", "web", "Html-kod")
    program.keys("shift+Left")
    program.wait_text(HTML_SKELETON, [51, 53])
    # One undo takes back the one replacement: the presses that changed nothing made no step.
    program.keys("ctrl+z")
    program.wait_text("abx")

    program.keys("ctrl+End", "shift+Left", "shift+Left")
    program.wait_text("abx", [1, 3])
    program.keys("ctrl+j")
    program.wait_text("a" + SCRIPT_BLOCK, [1 + 44, 1 + 44])

    program.keys("ctrl+Home", "Right")
    program.wait_text("a" + SCRIPT_BLOCK, [1, 1])
    days = {datetime.date.today()}
    dates = {session.output_of(short_date).strip()}
    program.choose("Infoga", "Datum")
    memo = program.wait_memo("the date inserted", lambda m: m["text"] != "a" + SCRIPT_BLOCK)
    dates.add(session.output_of(short_date).strip())  # the day may have turned meanwhile
    days.add(datetime.date.today())
    inserted = memo["text"][1:-len(SCRIPT_BLOCK)]
    if inserted not in dates or not memo["text"].endswith(SCRIPT_BLOCK):
        raise Failure(f"Datum inserted {memo['text']!r}, not one of the system's short dates {sorted(dates)}")
    check("caret after the date", memo["selection"], [1 + len(inserted)] * 2)
    numbers = sorted(int(n) for n in re.findall(r"\d+", inserted))
    if not any(numbers == sorted([day.day, day.month, year]) for day in days for year in (day.year, day.year % 100)):
        raise Failure(f"the date {inserted!r} does not read as today, {sorted(days)}")
    program.screenshot(os.path.join(artifacts, "2-editing.png"))


def files(program, folder, artifacts):
    """Öppna of files with LF breaks, lone CRs and a NUL byte, each saved again byte for byte;
    the error boxes of a missing file and of a read-only target, the text untouched."""
    # Names only: a Windows program takes "nul", "con" and the like for devices.
    cases = [("lf-breaks.txt", b"a\nb\n", "a\r\nb\r\n", b"a\r\nb\r\n"),
             ("lone-cr.txt", b"a\r\rb", "a\r\n\r\nb", b"a\r\n\r\nb"),
             # The NUL is kept, shown as its mark, and saved with all that follows it.
             ("with-nul.txt", b"x\0y\r\nz", "x\u2400y\r\nz", b"x\0y\r\nz")]
    for name, contents, shown, saved in cases:
        source = os.path.join(folder, name)
        with open(source, "wb") as file:
            file.write(contents)
        program.choose_file("Öppna", "Open", source)
        program.wait_text(shown, [0, 0])
        target = os.path.join(folder, "saved-" + name)
        program.choose_file("Spara", "Save As", target)
        try:
            wait_for(f"{target} saved", lambda: os.path.exists(target) and file_bytes(target) == saved)
        except Failure:
            check(f"{name} saved", file_bytes(target) if os.path.exists(target) else None, saved)
    check("caption after opening and saving", program.main_window()["text"], "Skrivia v2.00")

    missing = os.path.join(folder, "missing.txt")
    program.choose_file("Öppna", "Open", missing)
    check("missing file's box", program.message_box(program.title), f"Cannot open file {windows_path(missing)}.")
    program.answer_message_box(program.title)
    program.wait_text(cases[-1][2], [0, 0])

    # Without write permission a file is read-only to Wine, even for root.
    read_only = os.path.join(folder, "read-only.txt")
    with open(read_only, "wb") as file:
        file.write(b"kept\r\n")
    os.chmod(read_only, 0o444)
    program.choose_file("Spara", "Save As", read_only)
    check("read-only target's box", program.message_box(program.title),
          f"Cannot create file {windows_path(read_only)}.")
    program.screenshot(os.path.join(artifacts, "3-files.png"))
    program.answer_message_box(program.title)
    program.wait_text(cases[-1][2], [0, 0])
    check("read-only target", file_bytes(read_only), b"kept\r\n")


def search(program, artifacts):
    """The Find dialog: a word that is not there gives the Error box; Find Next selects the
    first occurrence, counting the CR LF before it, again on a second press."""
    program.choose("Arkiv", "Ny")
    program.wait_text("")
    program.type("a")
    program.keys("Return")
    program.type("b")
    program.wait_text("a\r\nb", [4, 4])

    program.choose("Sök", "Sök ord")
    program.wait_shown("#32770", "Find")
    program.type_into("Find", FIND_TEXT_BOX_ID, "xyz")
    program.keys("Return")
    check("not-found box", program.message_box("Error"), "xyz not found")
    program.answer_message_box("Error")
    program.wait_shown("#32770", "Find")
    program.wait_text("a\r\nb", [4, 4])

    program.type_into("Find", FIND_TEXT_BOX_ID, "b")
    program.keys("Return")
    memo = program.wait_text("a\r\nb", [3, 4])
    check("edit area focused after Find Next", memo["focused"], True)
    program.screenshot(os.path.join(artifacts, "4-search.png"))
    program.keys("ctrl+End")
    program.wait_text("a\r\nb", [4, 4])
    program.choose("Sök", "Sök ord")  # the open dialog comes to the top, its text kept
    program.wait_shown("#32770", "Find")
    program.keys("Return")
    program.wait_text("a\r\nb", [3, 4])
    program.choose("Sök", "Sök ord")
    program.wait_shown("#32770", "Find")
    program.keys("Escape")
    program.wait_hidden("#32770", "Find")


def information_windows(program, artifacts):
    """About and what's-new: one window each however often chosen, hidden and not destroyed by
    the close box or Alt+F4, and shown again as it was; the text is not touched."""
    text_before = program.memo()["text"]
    for _ in range(2):
        program.choose_by_mouse("Om", "Om!!")
        about = program.wait_shown("TForm3", "OM!!")
    texts = child_texts(about)
    check("About's second label", texts[1:], [ABOUT_LICENCE])
    if not texts[0] or "\r" in texts[0] or "\n" in texts[0]:
        raise Failure(f"About's credit is not one line: {texts[0]!r}")
    check("About windows", len([w for w in program.windows() if w["class"] == "TForm3"]), 1)
    check("About's outer rectangle", about["rect"], ABOUT_RECT)
    program.screenshot(os.path.join(artifacts, "5-about.png"))
    program.close_box(about)
    program.wait_hidden("TForm3")
    check("About hidden, not destroyed", [w["hwnd"] for w in program.windows() if w["class"] == "TForm3"],
          [about["hwnd"]])

    for _ in range(2):
        program.choose("Om", "Nytt i V2.00")
        whats_new = program.wait_shown("TForm4", "Form4")
    check("what's-new windows", len([w for w in program.windows() if w["class"] == "TForm4"]), 1)
    check("what's-new's outer rectangle", whats_new["rect"], WHATS_NEW_RECT)
    check_whats_new(child_texts(whats_new)[0])
    program.screenshot(os.path.join(artifacts, "6-whats-new.png"))
    program.close_box(whats_new)
    program.wait_hidden("TForm4")
    program.choose("Om", "Nytt i V2.00")
    again = program.wait_shown("TForm4", "Form4")
    check("what's-new shown again", (again["hwnd"], again["rect"], child_texts(again)),
          (whats_new["hwnd"], whats_new["rect"], child_texts(whats_new)))
    # Alt+F4 goes to the window manager, which closes the window that has its focus. Under Wine
    # 8 a window already shown and brought to the top again is active for the program but gets
    # no focus from openbox, so a click on it first, as a user would.
    left, top, right, bottom = again["rect"]
    program.click(right - 20, bottom - 20)
    program.keys("alt+F4")
    program.wait_hidden("TForm4")
    check("text after the information windows", program.memo()["text"], text_before)


def quit_without_question(program, artifacts):
    """Arkiv -> Avsluta with unsaved text and the About window open ends the program at once:
    no question, no window left."""
    program.choose_by_mouse("Om", "Om!!")
    check("About shown again in its place", program.wait_shown("TForm3", "OM!!")["rect"], ABOUT_RECT)
    left, top, right, bottom = program.memo()["rect"]
    program.click(right - 30, bottom - 30)  # a part of the edit area that no other window covers
    program.type("unsaved")
    program.wait_memo("the typed text", lambda memo: "unsaved" in memo["text"])
    program.choose("Arkiv", "Avsluta")
    status = program.wait_exit()
    program.screenshot(os.path.join(artifacts, "7-ended.png"))
    check("exit status", status, 0)
    check("windows left", program.windows(), [])


def main(reader, skrivia, short_date, artifacts):
    shutil.rmtree(artifacts, ignore_errors=True)
    folder = tempfile.mkdtemp(prefix="skrivia-e2e-files-")
    try:
        with WineSession(reader, window_manager=True) as session:
            program = SkriviaProgram(session, skrivia)
            scenarios = [("start-up", lambda: start_up(program, artifacts)),
                         ("editing", lambda: editing(program, session, short_date, artifacts)),
                         ("files", lambda: files(program, folder, artifacts)),
                         ("search", lambda: search(program, artifacts)),
                         ("information windows", lambda: information_windows(program, artifacts)),
                         ("quit", lambda: quit_without_question(program, artifacts))]
            for name, scenario in scenarios:
                try:
                    scenario()
                except Failure as failure:
                    program.screenshot(os.path.join(artifacts, "failure.png"))
                    raise Failure(f"{name}: {failure} (screenshot: {artifacts}/failure.png)") from None
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"skrivia.exe end to end: every scenario as designed; screenshots in {artifacts}")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
