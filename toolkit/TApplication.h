#pragma once
// The application object: owns Qt's application, the windows in creation order and the main
// loop. The first window created is the main window; closing it ends the program.
#include "TForm.h"

#include <QApplication>

#include <memory>
#include <vector>

class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Title from the program file's name: no folder, no extension, every letter after the
    // first lowercased and the first left as it is.
    static QString titleFromProgramPath(const QString& programPath);
    static QString Title();

    template <typename F> void CreateForm(F*& reference);

    // Shows the main window and processes events until it closes.
    int Run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(std::unique_ptr<TForm> form);

    QApplication qt_;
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
