/*
 * Carries out every command of the main window on its edit area, Memo1. The handler table maps
 * event names to members, and handler() answers from it. The handlers use the four component
 * pointers, which stay null until componentsCreated binds each one by its name. The What's New and
 * About commands show Form4 and Form3, which main creates right after this window.
 */
#include "Unit1.h"

#include "Unit3.h"
#include "Unit4.h"
#include "MemoSearch.h"
#include "MessageDlg.h"
#include "ProgramTexts.h"
#include "Today.h"
#include "Unit1.form.h"

TForm1* Form1 = nullptr;

namespace {

// Two description|pattern pairs, shared by Open and Save: text files first, then all files.
constexpr std::string_view fileFilter = "textfiler (*.txt)|*.txt|Alla filer (*.*)|*.*";

// Each event name that handler() can be asked for, paired with the member it runs.
const HandlerEntry<TForm1> handlers[] = {
    {"Ny1Click", &TForm1::Ny1Click},
    {"ppna1Click", &TForm1::ppna1Click},
    {"Spara1Click", &TForm1::Spara1Click},
    {"Avsluta1Click", &TForm1::Avsluta1Click},
    {"Datum1Click", &TForm1::Datum1Click},
    {"Htmlkod1Click", &TForm1::Htmlkod1Click},
    {"Javascript1Click", &TForm1::Javascript1Click},
    {"Skord1Click", &TForm1::Skord1Click},
    {"NyttiV2001Click", &TForm1::NyttiV2001Click},
    {"Om2Click", &TForm1::Om2Click},
    {"FindDialog1Find", &TForm1::FindDialog1Find},
};

} // namespace

TForm1::TForm1() : TForm("TForm1", Unit1Form) {}

std::function<void()> TForm1::handler(std::string_view name)
{
    return handlerIn(*this, name, handlers);
}

void TForm1::componentsCreated()
{
    take(Memo1, "Memo1");
    take(SaveDialog1, "SaveDialog1");
    take(OpenDialog1, "OpenDialog1");
    take(FindDialog1, "FindDialog1");
}

void TForm1::Ny1Click()
{
    Memo1->setText("");
}

void TForm1::ppna1Click()
{
    OpenDialog1->setFilter(fileFilter);
    if (OpenDialog1->Execute())
        Memo1->LoadFromFile(OpenDialog1->FileName());
}

void TForm1::Spara1Click()
{
    SaveDialog1->setFilter(fileFilter);
    if (SaveDialog1->Execute())
        Memo1->SaveToFile(SaveDialog1->FileName());
}

void TForm1::Avsluta1Click()
{
    Close();
}

void TForm1::Datum1Click()
{
    // Today's date goes in at the selection, unlike Htmlkod1Click, which replaces the whole text.
    Memo1->setSelText(todayShortDate());
}

void TForm1::Htmlkod1Click()
{
    Memo1->setText(program_texts::htmlSkeleton);
}

void TForm1::Javascript1Click()
{
    Memo1->setSelText(program_texts::scriptBlock);
}

void TForm1::Skord1Click()
{
    FindDialog1->Execute();
}

void TForm1::NyttiV2001Click()
{
    // main creates Form4 and Form3 before the event loop starts, so a menu command finds them
    // built.
    Form4->Show();
}

void TForm1::Om2Click()
{
    Form3->Show();
}

// Every search starts at the start of the text; the direction and whole-word boxes are not
// read, nor is the caret.
void TForm1::FindDialog1Find()
{
    const Utf8Text& findText = FindDialog1->FindText();
    // findInMemo gives an empty result on a miss, or else the match's start and length; case
    // counts only when frMatchCase is set.
    const auto found = findInMemo(*Memo1, findText, FindDialog1->Options().testFlag(frMatchCase));
    if (found) {
        Memo1->SetFocus();
        Memo1->setSelStart(found->start);
        Memo1->setSelLength(found->length);
    } else {
        // The text searched for, then " not found": a search for abc shows "abc not found".
        MessageDlg(findText + " not found");
    }
}
