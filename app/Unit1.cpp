#include "Unit1.h"

#include "Unit3.h"
#include "Unit4.h"
#include "qt/AnsiString.h"
#include "qt/ExactAnsi.h"
#include "MessageDlg.h"
#include "text/InsertTexts.h"
#include "text/LineBreaks.h"
#include "edit/ViewSearch.h"

#include <QDate>
#include <QLocale>

TForm1* Form1 = nullptr;

namespace {
const QString fileFilter = QStringLiteral("textfiler (*.txt)|*.txt|Alla filer (*.*)|*.*");
}

TForm1::TForm1() : TForm(QStringLiteral(":/forms/Unit1.form")) {}

void TForm1::componentsCreated()
{
    take(Memo1, QStringLiteral("Memo1"));
    take(SaveDialog1, QStringLiteral("SaveDialog1"));
    take(OpenDialog1, QStringLiteral("OpenDialog1"));
    take(FindDialog1, QStringLiteral("FindDialog1"));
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
    Memo1->setSelText(toAnsi(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
}

void TForm1::Htmlkod1Click()
{
    Memo1->setText(skrivia::text::htmlSkeleton);
}

void TForm1::Javascript1Click()
{
    Memo1->setSelText(skrivia::text::scriptBlock);
}

void TForm1::Skord1Click()
{
    FindDialog1->Execute();
}

void TForm1::NyttiV2001Click()
{
    Form4->Show();
}

void TForm1::Om2Click()
{
    Form3->Show();
}

// Every search starts at the start of the text; the direction and whole-word boxes are not
// read, nor is the caret. A line break pasted into the search, in whatever form, is sought as
// the document holds its line breaks.
void TForm1::FindDialog1Find()
{
    using skrivia::text::CaseMode;
    const QString findText = FindDialog1->FindText();
    auto needle = exactAnsi(findText);
    if (needle)
        needle = skrivia::text::convertLineBreaks(*needle);
    const CaseMode mode =
        FindDialog1->Options().testFlag(frMatchCase) ? CaseMode::Match : CaseMode::Fold;
    const auto found = needle ? skrivia::edit::findFirst(Memo1->Text(), *needle, mode) : std::nullopt;
    if (found) {
        Memo1->SetFocus();
        Memo1->setSelStart(qint64(*found));
        Memo1->setSelLength(qint64(needle->size()));
    } else {
        MessageDlg(findText + QStringLiteral(" not found"));
    }
}
