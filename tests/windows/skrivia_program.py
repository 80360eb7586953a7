"""The Windows program under test in a Wine session: started, driven with xdotool through its
menus, keys and mouse as a user drives it, and read back through the window reader.

Every step waits for what it should lead to on the screen, so a step that goes wrong fails
where it went wrong, naming what never came."""
import ntpath
import os
import subprocess

from wine_session import Failure, wait_for, walk

MEMO_ID = 100  # the main window's edit area
FILE_NAME_BOX_ID = 1148  # the file-name box of the explorer-style open and save dialogs
FIND_TEXT_BOX_ID = 1152  # the Find dialog's "Find what" box
MESSAGE_TEXT_ID = 0xFFFF  # the static text of a message box


def windows_path(path):
    """A Unix path as the Windows program sees it: Wine's drive Z: is the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def application_title(program):
    """The title the program gives itself: its file name without folder and extension, every
    letter after the first in lower case."""
    name = os.path.splitext(ntpath.basename(program))[0]
    return name[:1] + name[1:].lower()


def child(window, control_id, class_name=None):
    """The window's descendant with that id (and class: in a dialog's combo box, the box, the
    combo box and its edit control share one id)."""
    found = next((c for c in walk(window) if c is not window and c["id"] == control_id
                  and (class_name is None or c["class"].lower() == class_name)), None)
    if found is None:
        raise Failure(f"{window['class']} {window['text']!r} has no control {control_id} {class_name or ''}")
    return found


class SkriviaProgram:
    def __init__(self, session, program):
        self.session = session
        self.title = application_title(program)
        self.process = session.run(program)
        main = session.wait_window("TForm1")
        self.pid = main["pid"]
        self.main_hwnd = main["hwnd"]

    # Reading the program back

    def windows(self):
        """The program's top-level windows, visible or not."""
        return [w for w in self.session.read_windows()["windows"] if w["pid"] == self.pid]

    def shown(self, class_name, text=None):
        return [w for w in self.windows() if w["visible"] and w["class"] == class_name
                and (text is None or w["text"] == text)]

    def wait_shown(self, class_name, text=None, active=True, seconds=15.0):
        """The program's visible window of that class and text, once it is there (and, by
        default, active: where the keys go)."""
        def probe():
            return next((w for w in self.shown(class_name, text) if w["active"] or not active), None)
        return wait_for(f"{class_name} {text or ''} shown{' and active' if active else ''}", probe, seconds)

    def wait_hidden(self, class_name, text=None, seconds=15.0):
        wait_for(f"{class_name} {text or ''} no longer shown", lambda: not self.shown(class_name, text), seconds)

    def main_window(self):
        return next(w for w in self.windows() if w["hwnd"] == self.main_hwnd)

    def memo(self):
        return child(self.main_window(), MEMO_ID)

    def wait_memo(self, what, predicate, seconds=15.0):
        """The edit area once predicate holds for it."""
        def probe():
            memo = self.memo()
            return memo if predicate(memo) else None
        return wait_for(what, probe, seconds)

    def wait_text(self, text, selection=None):
        """The edit area once it holds that text (and selection), which the failure shows."""
        seen = {}

        def probe():
            memo = seen["memo"] = self.memo()
            return memo["text"] == text and (selection is None or memo["selection"] == selection)
        try:
            wait_for(f"the edit area to hold {text!r}", probe)
        except Failure:
            memo = seen["memo"]
            raise Failure(f"the edit area holds {memo['text']!r} with selection {memo['selection']}, "
                          f"expected {text!r}" + (f" with selection {selection}" if selection else "")) from None
        return seen["memo"]

    def menu_bar(self):
        menus = self.session.read_windows(self.pid)["menus"] or []
        bar = next((m["menu"] for m in menus if m["hwnd"] == self.main_hwnd), None)
        if bar is None:
            raise Failure("the main window's menu bar could not be read")
        return bar

    # Driving it

    def keys(self, *names):
        self.session.xdotool("key", "--delay", "40", *names)

    def type(self, text):
        self.session.xdotool("type", "--delay", "20", text)

    def click(self, x, y):
        self.session.xdotool("mousemove", str(x), str(y), "click", "1")

    def activate_main(self):
        """Makes the main window the active one, where keys go, by a click on its title bar if
        another window of the program is active."""
        main = self.main_window()
        if not main["active"]:
            left, top, _, _ = main["rect"]
            self.click(left + 50, top + 12)
        self.wait_shown("TForm1", active=True)

    def choose(self, *path):
        """Chooses a menu item by keyboard, as a user without a mouse does: F10 takes the
        menu bar, Right moves along it, Down opens a menu on its first item and moves down it
        (past separators), Right opens a submenu, Enter chooses."""
        items = self.menu_bar()
        keys = ["F10"]
        for depth, caption in enumerate(path):
            texts = [i["text"].split("\t")[0] for i in items]
            if caption not in texts:
                raise Failure(f"no menu item {caption!r} among {texts}")
            index = texts.index(caption)
            steps = index - sum(1 for i in items[:index] if i["separator"])
            if depth == 0:
                keys += ["Right"] * steps + ["Down"]
            else:
                keys += ["Down"] * steps + (["Right"] if "items" in items[index] else [])
            items = items[index].get("items", [])
        self.activate_main()
        self.keys(*keys, "Return")

    def choose_by_mouse(self, menu, item):
        """Chooses an item of a menu without separators by the mouse: a click on the menu's
        title in the bar, then on the item, its row being an equal share of the open menu."""
        entry = next(i for i in self.menu_bar() if i["text"] == menu)
        if any(i["separator"] for i in entry["items"]):
            raise Failure(f"the menu {menu} has separators; its rows are not of equal height")
        left, top, right, bottom = entry["rect"]
        self.click((left + right) // 2, (top + bottom) // 2)
        popup = self.wait_shown("#32768", active=False)
        left, top, right, bottom = popup["rect"]
        index = [i["text"] for i in entry["items"]].index(item)
        row = (bottom - top) / len(entry["items"])
        self.click((left + right) // 2, int(top + row * (index + 0.5)))
        self.wait_hidden("#32768")

    def close_box(self, window):
        """Clicks the close box in the window's title bar, which the window manager draws."""
        left, top, right, _ = window["rect"]
        self.click(right - 14, top + 12)

    def box(self, caption, control_id):
        """A text box of the shown dialog with that caption, or None while there is none."""
        dialog = next(iter(self.shown("#32770", caption)), None)
        return child(dialog, control_id, "edit") if dialog else None

    def type_into(self, caption, control_id, text):
        """Types into the dialog's box, which has the focus, in place of what it holds, and
        waits until the box holds exactly that."""
        wait_for(f"the box {control_id} of {caption} focused",
                 lambda: (box := self.box(caption, control_id)) and box["focused"])
        self.keys("ctrl+a")
        self.type(text)
        wait_for(f"{text!r} in the box {control_id} of {caption}",
                 lambda: (box := self.box(caption, control_id)) and box["text"] == text)

    def choose_file(self, command, caption, path):
        """Arkiv -> command, then a full path typed into the file dialog and Enter."""
        self.choose("Arkiv", command)
        self.wait_shown("#32770", caption)
        self.type_into(caption, FILE_NAME_BOX_ID, windows_path(path))
        self.keys("Return")
        self.wait_hidden("#32770", caption)

    def message_box(self, caption):
        """The text of the message box with that caption, once it is shown and active."""
        box = self.wait_shown("#32770", caption)
        return child(box, MESSAGE_TEXT_ID)["text"]

    def answer_message_box(self, caption):
        self.keys("Return")
        self.wait_hidden("#32770", caption)

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["import", "-window", "root", path], env=self.session.env, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_exit(self, seconds=15.0):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {seconds} s") from None
