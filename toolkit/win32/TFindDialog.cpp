/*
 * Ties the toolkit's Find component to the system's modeless Find dialog on the owner's window.
 * The platform hooks the owner's messages so that a Find Next press reaches findNext with the text
 * as UTF-8 and the three options. It also adds a loop filter so that the dialog's keys work. The
 * destructor takes the filter and the hook out again.
 */
#include "TFindDialog.h"

#include "FindDialogPlatform.h"
#include "FormPlatform.h"
#include "MessageLoop.h"
#include "WideText.h"

using skrivia::win32::utf8FromWide;
using skrivia::win32::wideFromUtf8;

TFindDialog::Platform::Platform(TFindDialog& component, skrivia::win32::FormWindow& owner)
    : owner_(owner), dialog_(owner.handle())
{
    // The options are read from the dialog at the press, so they are the ones the user had set
    // then, not the ones setOptions last gave.
    dialog_.onFind = [this, &component] {
        TFindOptions options;
        options.setFlag(frDown, dialog_.down());
        options.setFlag(frWholeWord, dialog_.wholeWord());
        options.setFlag(frMatchCase, dialog_.matchCase());
        component.findNext(Utf8Text(utf8FromWide(dialog_.findText())), options);
    };
    hook_ = owner_.addMessageHook([this](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        result = 0;
        return dialog_.ownerMessage(message, lParam);
    });
    filter_ = skrivia::win32::addMessageFilter([this](MSG& message) { return dialog_.dialogMessage(message); });
}

TFindDialog::Platform::~Platform()
{
    skrivia::win32::removeMessageFilter(filter_);
    owner_.removeMessageHook(hook_);
}

TFindDialog::TFindDialog(TForm& owner) : platform_(std::make_unique<Platform>(*this, owner.platform().window()))
{
    // The dialog starts with only Down set, so the component's options are pushed into it at once.
    setOptions(options_);
}

TFindDialog::~TFindDialog() = default;

void TFindDialog::setFindText(const Utf8Text& text)
{
    platform_->dialog().setFindText(wideFromUtf8(text.utf8()));
    findText_ = Utf8Text(utf8FromWide(platform_->dialog().findText())); // as the dialog holds it, cut to its length
}

void TFindDialog::Execute()
{
    platform_->dialog().show();
}

void TFindDialog::setOptions(TFindOptions options)
{
    options_ = options;
    platform_->dialog().setOptions(options.testFlag(frDown), options.testFlag(frWholeWord),
                                   options.testFlag(frMatchCase));
}
