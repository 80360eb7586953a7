#pragma once
// The program's three windows as start-up makes them, for one test: built from their
// descriptions, hidden, known under their global names.
#include "TForm.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

class AppForms {
public:
    AppForms();
    ~AppForms();
    AppForms(const AppForms&) = delete;
    AppForms& operator=(const AppForms&) = delete;

    static HWND windowOf(TForm& form);
    HWND main() const { return windowOf(*form1_); }
    HWND edit() const;

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
};

// Every message waiting for this thread, through the application's filters as its loop does.
void pumpMessages();

// The command of the menu item with this text (shortcut text included), anywhere in the menu;
// 0 for none.
UINT commandOf(HMENU menu, const std::wstring& text);

std::wstring windowText(HWND window);
std::wstring className(HWND window);

// A folder of the test's own, removed with it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};
