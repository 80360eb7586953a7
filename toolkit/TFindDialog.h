#pragma once
// The Find dialog component. Execute() shows the dialog without blocking the window; each
// Find Next copies the dialog's text into FindText and its check boxes and direction into
// Options, then raises OnFind. Text, options and position stay from one showing to the next.
//
// FindText is UTF-8, as typed: a character the code page cannot hold must stay itself, so that
// a search for it finds nothing and the not-found message shows it as typed.
#include "TComponent.h"
#include "Utf8Text.h"

#include <functional>
#include <memory>
#include <string_view>

class TForm;

enum TFindOption : unsigned {
    frDown = 0x1,
    frWholeWord = 0x2,
    frMatchCase = 0x4,
};

class TFindOptions {
public:
    constexpr TFindOptions(unsigned flags = 0) : flags_(flags) {}
    constexpr bool testFlag(TFindOption option) const { return (flags_ & option) != 0; }
    constexpr void setFlag(TFindOption option, bool on = true)
    {
        flags_ = on ? flags_ | option : flags_ & ~unsigned(option);
    }
    constexpr bool operator==(const TFindOptions&) const = default;

private:
    unsigned flags_;
};

class TFindDialog : public TComponent {
public:
    explicit TFindDialog(TForm& owner);
    ~TFindDialog() override;

    const Utf8Text& FindText() const { return findText_; }
    void setFindText(const Utf8Text& text);
    TFindOptions Options() const { return options_; }
    void setOptions(TFindOptions options);

    // Shows the dialog, or brings it to the top when it is already shown.
    void Execute();

    bool applyProperty(std::string_view name, const DescriptionValue& value) override;
    bool bindEvent(std::string_view event, std::function<void()> handler) override;

    class Platform;
    Platform& platform() const { return *platform_; }

private:
    void findNext(Utf8Text text, TFindOptions options);

    std::unique_ptr<Platform> platform_;
    Utf8Text findText_;
    TFindOptions options_ = frDown;
    std::function<void()> onFind_;
};
