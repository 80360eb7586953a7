#include "Unit4.h"

#include "text/CodePage.h"
#include "text/InsertTexts.h"

TForm4* Form4 = nullptr;

void TForm4::FormCreate()
{
    const std::u16string text = skrivia::text::cp1252::decode(skrivia::text::whatsNew);
    Label1->setCaption(QString::fromStdU16String(text));
}
