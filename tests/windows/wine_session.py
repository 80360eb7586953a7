"""Windows programs under Wine on a virtual X server of their own, read back through our
window reader: what the end-to-end tests of the Windows program stand on.

A session starts Xvfb (and, when asked, openbox as the desktop's window manager), brings up
Wine in the prefix given by WINEPREFIX (scripts/test-windows makes one) or in a throw-away
prefix of its own, runs programs in it, and ends them all when it closes.

Wine's own programs (its wineserver, services, the desktop's explorer) outlive the program
that started them and keep its standard output and error. Were a reading the first Wine
program of the prefix, they would keep the reading's pipes open and the reading would never
end; so the session starts them itself, with none of its pipes, before anything else runs,
and reads the window reader's output from a file, not a pipe.
"""
import json
import os
import shutil
import subprocess
import tempfile
import time


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=15.0):
    """Polls probe until it returns something true; fails naming what never came."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what} (last seen: {value!r})")
        time.sleep(0.1)


def walk(window):
    """The window and all its descendants."""
    yield window
    for child in window["children"]:
        yield from walk(child)


class WineSession:
    def __init__(self, reader, window_manager=False, dpi=96):
        self.reader = reader
        self.work = tempfile.mkdtemp(prefix="skrivia-wine-")
        self.processes = []
        self.env = dict(os.environ)
        self.env.setdefault("WINEDEBUG", "-all")
        self.env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
        self.env.setdefault("WINEARCH", "win64")
        self.env.setdefault("WINEPREFIX", os.path.join(self.work, "prefix"))
        # Debian's wineserver makes its socket's folder under TMPDIR: here it goes with the session.
        self.env["TMPDIR"] = self.work
        try:
            self._start_display(dpi)
            if window_manager:
                self._start_window_manager()
            self._start_wine()
        except BaseException:
            self.close()
            raise

    def _start_display(self, dpi):
        """An X server on a display number it picks itself, used once it answers. It does not
        reset when its last client leaves: a client that connected during such a reset, just
        after the first one had asked whether the server was up, lost its connection."""
        log_path = os.path.join(self.work, "x-server.log")
        read_end, write_end = os.pipe()
        with open(log_path, "wb") as log:
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-dpi", str(dpi),
                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stdout=log, stderr=log)
        self.processes.append(server)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number or not self._display_answers(":" + number, server):
            with open(log_path, encoding="utf-8", errors="replace") as log:
                raise Failure("no X server answered; it printed:\n" + log.read())
        self.env["DISPLAY"] = ":" + number

    def _display_answers(self, display, server):
        env = dict(self.env, DISPLAY=display)
        deadline = time.monotonic() + 5
        while server.poll() is None and time.monotonic() < deadline:
            if subprocess.run(["xdpyinfo"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, check=False).returncode == 0:
                return True
            time.sleep(0.1)
        return False

    def _start_window_manager(self):
        """openbox with its default configuration, once it is ready for windows: it names itself
        on the root window before then, and a window mapped in between can stay unmapped. Its
        theme is named once it is ready."""
        self._start(["openbox"], env=dict(self.env, XDG_CONFIG_HOME=os.path.join(self.work, "config")))

        def theme_named():
            root = subprocess.run(["xprop", "-root", "_OB_THEME"], env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True, check=False)
            return b'"' in root.stdout
        wait_for("openbox ready for windows", theme_named, seconds=30)

    def _wine_tool(self, *command, seconds):
        try:
            subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True, timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(command)} did not end within {seconds} s") from None
        except subprocess.CalledProcessError as error:
            raise Failure(f"{' '.join(command)} failed with exit status {error.returncode}") from None

    def _start_wine(self):
        """A wineserver of the session's own, kept until it closes, and the prefix made or
        brought up by wineboot; a first reading then starts the desktop if wineboot did not."""
        os.makedirs(self.env["WINEPREFIX"], exist_ok=True)  # the server runs in it
        # A server left by an earlier user of the prefix serves a display that may be gone.
        self._wine_tool("wineserver", "-w", seconds=60)
        self._wine_tool("wineserver", "-p", seconds=30)
        self._wine_tool("wineboot", "-i", seconds=300)
        self.read_windows()

    def _start(self, command, env=None):
        process = subprocess.Popen(command, env=env or self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def run(self, program, *arguments, cwd=None):
        """Starts a Windows program; returns its Unix process (Wine's, not the Windows one)."""
        if not os.path.isfile(program):
            raise Failure(f"no program {program}")
        return subprocess.Popen(["wine", program, *arguments], env=self.env, cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def output_of(self, program, *arguments, seconds=60):
        """What a Windows program writes to its standard output, once it has ended with status 0.
        It goes through a file: a pipe would stay open as long as anything it started runs."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as errors:
            try:
                status = subprocess.run(["wine", program, *arguments], env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=out, stderr=errors, timeout=seconds).returncode
            except subprocess.TimeoutExpired:
                raise Failure(f"{program} did not end within {seconds} s") from None
            out.seek(0)
            errors.seek(0)
            if status != 0:
                raise Failure(f"{program} failed ({status}): {errors.read().decode(errors='replace')}")
            return out.read().decode("utf-8")

    def read_windows(self, process_id=None):
        """The window reader's reading: {"windows": [...], "menus": [...] or None}."""
        arguments = [str(process_id)] if process_id else []
        return json.loads(self.output_of(self.reader, *arguments))

    def top_level(self, class_name=None, text=None):
        """The visible top-level windows with that class and text."""
        return [w for w in self.read_windows()["windows"]
                if w["visible"] and (class_name is None or w["class"] == class_name)
                and (text is None or w["text"] == text)]

    def wait_window(self, class_name=None, text=None, seconds=30.0):
        return wait_for(f"a window {class_name or ''} {text or ''}".strip(),
                        lambda: next(iter(self.top_level(class_name, text)), None), seconds)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True)

    def close(self):
        for ending in (["wineserver", "-k"], ["wineserver", "-w"]):
            try:
                subprocess.run(ending, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, check=False, timeout=30)
            except subprocess.TimeoutExpired:
                pass
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
