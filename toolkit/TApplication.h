#pragma once
// The application object: owns the platform's application, the windows in creation order and
// the main loop. The first window created is the main window; closing it ends the program.
#include "TForm.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Title from the program file's name (UTF-8): no folder, no extension, every letter after
    // the first lowercased and the first left as it is.
    static std::string titleFromProgramPath(std::string_view programPath);
    static std::string Title(); // UTF-8

    template <typename F> void CreateForm(F*& reference);

    // Shows the main window and processes events until it closes.
    int Run();

    class Platform;

private:
    void adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<Platform> platform_;
    std::vector<std::unique_ptr<TForm>> forms_; // in creation order
    TForm* mainForm_ = nullptr;
};

// A built form: constructed, then made from its description. Raises skrivia::text::Error.
template <typename F> std::unique_ptr<F> createForm()
{
    auto form = std::make_unique<F>();
    form->build();
    return form;
}

template <typename F> void TApplication::CreateForm(F*& reference)
{
    auto form = createForm<F>();
    reference = form.get();
    adopt(std::move(form));
}
