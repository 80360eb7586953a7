/*
 * The what's-new window: its one handler, FormCreate, is looked up by name and puts the what's-new
 * text into Label1.
 */
#include "Unit4.h"

#include "Unit4.form.h"
#include "ProgramTexts.h"

TForm4* Form4 = nullptr;

namespace {

const HandlerEntry<TForm4> handlers[] = {
    {"FormCreate", &TForm4::FormCreate},
};

} // namespace

TForm4::TForm4() : TForm("TForm4", Unit4Form) {}

std::function<void()> TForm4::handler(std::string_view name)
{
    return handlerIn(*this, name, handlers);
}

void TForm4::FormCreate()
{
    Label1->setCaption(program_texts::whatsNew);
}
