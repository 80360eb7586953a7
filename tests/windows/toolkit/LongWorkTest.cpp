// Long work on Win32, through the main window's edit area under Wine: a load or a save that is
// long enough shows the progress window, with the system's progress bar and "Avbryt", over the
// disabled main window; Esc stops it with the text and the files as they were, except where a
// save writes in place, which Esc cannot stop; a long search shows the waiting pointer while
// the windows are painted. The work is made to show at once (LongWork::ShowAfter): a disk
// cannot be slowed here. The test answers the window from hooks on the program's own thread:
// Esc is posted the moment the window is made, and the window is read when that key is taken
// from the queue, as the user's would be.
#include "LongWork.h"
#include "AppForms.h"
#include "MemoSearch.h"
#include "PageOf.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t megabyte = 1 << 20;

// What the progress window showed when the posted Esc reached it.
struct SeenProgress {
    bool made = false;
    std::wstring caption;
    std::vector<std::wstring> texts; // of its children, in order
    bool hasBar = false;
    bool stopEnabled = false;
    bool ownerDisabled = false;
    bool busyPointer = false;
};

SeenProgress* watching = nullptr;
std::function<void()> alsoWhenEscTaken; // what else happens while the work runs
HWND progressWindow = nullptr;
HHOOK creation = nullptr;
HHOOK taking = nullptr;

BOOL CALLBACK readChild(HWND child, LPARAM)
{
    watching->texts.push_back(windowText(child));
    if (className(child) == L"msctls_progress32")
        watching->hasBar = true;
    if (windowText(child) == L"Avbryt")
        watching->stopEnabled = ::IsWindowEnabled(child);
    return TRUE;
}

LRESULT CALLBACK onCreation(int code, WPARAM wParam, LPARAM lParam)
{
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && !progressWindow && className(window) == L"SkriviaProgress") {
        progressWindow = window;
        watching->made = true;
        ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    }
    return ::CallNextHookEx(creation, code, wParam, lParam);
}

LRESULT CALLBACK onTaking(int code, WPARAM wParam, LPARAM lParam)
{
    const auto& message = *reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && message.hwnd == progressWindow && message.message == WM_KEYDOWN &&
        message.wParam == VK_ESCAPE && watching->caption.empty()) {
        watching->caption = windowText(progressWindow);
        ::EnumChildWindows(progressWindow, readChild, 0);
        watching->ownerDisabled = !::IsWindowEnabled(::GetWindow(progressWindow, GW_OWNER));
        watching->busyPointer = ::GetCursor() == ::LoadCursorW(nullptr, IDC_APPSTARTING);
        if (alsoWhenEscTaken)
            alsoWhenEscTaken();
    }
    return ::CallNextHookEx(taking, code, wParam, lParam);
}

// Esc for the progress window of the work that runs while it lives.
class PressEscOnProgress {
public:
    explicit PressEscOnProgress(SeenProgress& seen)
    {
        watching = &seen;
        progressWindow = nullptr;
        creation = ::SetWindowsHookExW(WH_CBT, onCreation, nullptr, ::GetCurrentThreadId());
        taking = ::SetWindowsHookExW(WH_GETMESSAGE, onTaking, nullptr, ::GetCurrentThreadId());
    }
    ~PressEscOnProgress()
    {
        ::UnhookWindowsHookEx(creation);
        ::UnhookWindowsHookEx(taking);
        watching = nullptr;
    }
};

class LongWorkOnWindows : public ::testing::Test {
protected:
    AppForms forms;
    TMemo& memo = *Form1->Memo1;
    ScratchFolder folder;
    const LongWork::ShowAfter atOnce{0ms};

    // Nothing is left of the work: no window, the main window enabled again.
    void expectWorkGone()
    {
        EXPECT_EQ(::FindWindowW(L"SkriviaProgress", nullptr), nullptr);
        EXPECT_TRUE(::IsWindowEnabled(forms.main()));
        EXPECT_FALSE(LongWork::running());
    }

    static bool stopped(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const WorkStopped&) {
            return true;
        }
        return false;
    }
};

TEST_F(LongWorkOnWindows, ALoadShowsItsProgressAndEscStopsItWithTheTextAsItWas)
{
    memo.setText("kvar");
    memo.setSelStart(2);
    const auto file = folder.write("stor.txt", paragraphsOf(64 * megabyte));
    SeenProgress seen;
    {
        PressEscOnProgress esc(seen);
        EXPECT_TRUE(stopped([&] { memo.LoadFromFile(file); }));
    }
    EXPECT_EQ(memo.Text().str(), "kvar");
    EXPECT_EQ(memo.SelStart(), 2);
    expectWorkGone();
    ASSERT_TRUE(seen.made);
    EXPECT_EQ(seen.caption, L"\u00D6ppna");
    ASSERT_FALSE(seen.texts.empty());
    EXPECT_EQ(seen.texts.front(), L"\u00D6ppnar stor.txt");
    EXPECT_TRUE(seen.hasBar);
    EXPECT_TRUE(seen.stopEnabled);
    EXPECT_TRUE(seen.ownerDisabled);
    EXPECT_TRUE(seen.busyPointer);
}

TEST_F(LongWorkOnWindows, ASaveStoppedWhileItWritesItsNewFileLeavesTheOldOneAndNoOther)
{
    const auto target = folder.write("sida.htm", "den gamla texten");
    memo.setText(paragraphsOf(64 * megabyte));
    SeenProgress seen;
    {
        PressEscOnProgress esc(seen);
        EXPECT_TRUE(stopped([&] { memo.SaveToFile(target); }));
    }
    EXPECT_EQ(folder.read("sida.htm"), "den gamla texten");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1u) << "a new file was left beside the old one";
    expectWorkGone();
    EXPECT_EQ(seen.caption, L"Spara");
    EXPECT_TRUE(seen.stopEnabled);
}

// A file with a second name is written in place, which Esc cannot stop half-way.
TEST_F(LongWorkOnWindows, ASaveInPlaceIsPastStoppingAndWritesTheWholeText)
{
    const auto target = folder.write("sida.htm", "den gamla texten");
    const auto other = folder.path() / "link.htm";
    ASSERT_TRUE(::CreateHardLinkW(other.c_str(), target.c_str(), nullptr));
    const std::string text = paragraphsOf(64 * megabyte);
    memo.setText(text);
    SeenProgress seen;
    {
        PressEscOnProgress esc(seen);
        EXPECT_FALSE(stopped([&] { memo.SaveToFile(target); }));
    }
    EXPECT_TRUE(folder.read("sida.htm") == text);
    EXPECT_TRUE(folder.read("link.htm") == text);
    expectWorkGone();
    ASSERT_TRUE(seen.made);
    EXPECT_FALSE(seen.stopEnabled);
    ASSERT_GE(seen.texts.size(), 3u);
    EXPECT_NE(seen.texts[2].find(L"Inget g\u00E5r f\u00F6rlorat om du v\u00E4ntar"),
              std::wstring::npos);
}

// Another program's or a screen reader's messages reach the edit window while the work answers
// its own window: those that would change the text are refused, for the save reads the bytes
// where they lie, and it writes the text as it was when it began.
TEST_F(LongWorkOnWindows, ChangesSentByOtherProgramsDuringASaveAreRefused)
{
    const auto target = folder.write("sida.htm", "den gamla texten");
    const auto other = folder.path() / "link.htm";
    ASSERT_TRUE(::CreateHardLinkW(other.c_str(), target.c_str(), nullptr)); // written in place
    const std::string text = paragraphsOf(64 * megabyte);
    memo.setText(text);
    memo.setSelStart(5);
    const HWND edit = forms.edit();
    LRESULT setText = -1;
    bool sent = false;
    alsoWhenEscTaken = [&] {
        sent = true;
        setText = ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"fr\u00E4mmande"));
        ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
        ::SendMessageW(edit, EM_SETSEL, 0, 3);
        ::SendMessageW(edit, WM_CHAR, L'y', 0);
        ::SendMessageW(edit, WM_CLEAR, 0, 0);
        ::SendMessageW(edit, EM_UNDO, 0, 0);
    };
    SeenProgress seen;
    {
        PressEscOnProgress esc(seen);
        memo.SaveToFile(target);
    }
    alsoWhenEscTaken = nullptr;
    ASSERT_TRUE(sent);
    EXPECT_EQ(setText, FALSE);
    EXPECT_TRUE(folder.read("sida.htm") == text);
    EXPECT_TRUE(memo.Text().str() == text);
    EXPECT_EQ(memo.SelStart(), 5);
    EXPECT_EQ(memo.SelLength(), 0);
    expectWorkGone();
    // Held no longer: the same message changes the text again.
    EXPECT_EQ(::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ny")), TRUE);
    EXPECT_EQ(memo.Text().str(), "ny");
}

// The pointer while the windows are painted in a search: read when a paint is taken from the
// queue during it.
bool waitingWhilePainting = false;
HHOOK painting = nullptr;

LRESULT CALLBACK onPaintTaken(int code, WPARAM wParam, LPARAM lParam)
{
    const auto& message = *reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && message.message == WM_PAINT && LongWork::running() &&
        ::GetCursor() == ::LoadCursorW(nullptr, IDC_WAIT))
        waitingWhilePainting = true;
    return ::CallNextHookEx(painting, code, wParam, lParam);
}

TEST_F(LongWorkOnWindows, ALongSearchShowsTheWaitingPointerAndPaintsTheWindows)
{
    memo.setText(std::string(130 * megabyte, 'a') + "b");
    ::ShowWindow(forms.main(), SW_SHOW);
    ::UpdateWindow(forms.main());
    ::InvalidateRect(forms.edit(), nullptr, FALSE); // to be painted while the search runs
    waitingWhilePainting = false;
    painting = ::SetWindowsHookExW(WH_GETMESSAGE, onPaintTaken, nullptr, ::GetCurrentThreadId());
    const auto found = findInMemo(memo, Utf8Text("b"), true);
    ::UnhookWindowsHookEx(painting);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, std::int64_t(130 * megabyte));
    EXPECT_TRUE(waitingWhilePainting);
    EXPECT_EQ(::FindWindowW(L"SkriviaProgress", nullptr), nullptr); // the pointer alone
    expectWorkGone();
}

} // namespace
