// Our edit window's UI Automation provider asked from another thread, as a screen reader's calls
// come: through UI Automation's own client functions, which COM brings to the window's thread,
// the one that may read the edit core. The provider itself turns away a call made on any other.
#include "EditAutomation.h"
#include "EditAutomationApi.h"
#include "EditWindow.h"
#include "EditWindowText.h"
#include "edit/Editor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using skrivia::win32::EditWindow;

// The client functions of UI Automation's core that a tool calls, found in the library as the
// provider's are: the headers we build with declare them in no C++ form.
struct Client {
    using Node = void*;
    HRESULT(WINAPI* nodeFromHandle)(HWND, Node*) = nullptr;
    HRESULT(WINAPI* getPropertyValue)(Node, PROPERTYID, VARIANT*) = nullptr;
    BOOL(WINAPI* nodeRelease)(Node) = nullptr;

    Client()
    {
        const HMODULE core = ::GetModuleHandleW(L"uiautomationcore.dll");
        const auto find = [core](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                reinterpret_cast<void (*)()>(::GetProcAddress(core, name)));
        };
        find(nodeFromHandle, "UiaNodeFromHandle");
        find(getPropertyValue, "UiaGetPropertyValue");
        find(nodeRelease, "UiaNodeRelease");
    }
    bool complete() const { return nodeFromHandle && getPropertyValue && nodeRelease; }
};

// What the tool's thread was told.
struct Heard {
    HRESULT node = E_FAIL;
    HRESULT focusAsked = E_FAIL;
    bool focused = false;
    HRESULT directCall = S_OK; // the provider called on the tool's thread, past UI Automation
};

// The window's thread as the application makes it: a single-threaded apartment before the first
// window, which it serves while a tool on another thread asks.
class EditAutomationThreadTest : public ::testing::Test {
protected:
    EditAutomationThreadTest()
        : apartment(::OleInitialize(nullptr)),
          host(::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30,
                                 400, 300, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)),
          edit(std::make_unique<EditWindow>(host, 101))
    {
        ::MoveWindow(edit->handle(), 0, 0, 300, 200, TRUE);
        ::SetFocus(edit->handle());
    }
    ~EditAutomationThreadTest() override
    {
        edit.reset();
        ::DestroyWindow(host);
        if (SUCCEEDED(apartment))
            ::OleUninitialize();
    }

    // Runs ask on a thread of its own while this one serves its windows, as an application's
    // loop does, until it is done or a time has passed.
    template <typename Ask> bool askFromAnotherThread(Ask ask)
    {
        std::atomic<bool> done{false};
        std::thread tool([&] {
            ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            ask();
            ::CoUninitialize();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
        if (!done) {
            tool.detach(); // hung in the system's code: the test fails rather than waits
            return false;
        }
        tool.join();
        return true;
    }

    HRESULT apartment;
    HWND host;
    std::unique_ptr<EditWindow> edit;
};

TEST_F(EditAutomationThreadTest, AToolOnAnotherThreadIsAnsweredOnTheWindowsThread)
{
    ASSERT_TRUE(SUCCEEDED(apartment));
    ASSERT_NE(skrivia::win32::automationApi(), nullptr) << "Wine has UI Automation's core";
    const Client client;
    ASSERT_TRUE(client.complete());
    const std::string text = "ett tv\xE5\r\ntre";
    edit->editor().setText(text);
    edit->showStart();
    ASSERT_EQ(::GetFocus(), edit->handle());
    IRawElementProviderSimple* element = edit->automation().element();

    Heard heard;
    const HWND window = edit->handle();
    ASSERT_TRUE(askFromAnotherThread([&] {
        Client::Node node = nullptr;
        heard.node = client.nodeFromHandle(window, &node);
        if (FAILED(heard.node))
            return;
        VARIANT value;
        ::VariantInit(&value);
        heard.focusAsked = client.getPropertyValue(node, UIA_HasKeyboardFocusPropertyId, &value);
        heard.focused = value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE;
        ::VariantClear(&value);
        client.nodeRelease(node);
        heard.directCall = element->GetPropertyValue(UIA_HasKeyboardFocusPropertyId, &value);
    })) << "the tool's thread never finished";

    ASSERT_EQ(heard.node, S_OK);
    // The provider answers on the window's thread only, and GetFocus names the edit area only
    // there: an answer, and a true one, was made on that thread. (Wine's client functions give
    // none of the properties that read the text itself, the Value and the Text pattern's.)
    EXPECT_EQ(heard.focusAsked, S_OK);
    EXPECT_TRUE(heard.focused);
    EXPECT_EQ(heard.directCall, RPC_E_WRONG_THREAD);
}

} // namespace
