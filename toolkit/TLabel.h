#pragma once
// A fixed text in a window. It sizes itself to its text, draws every line of a caption with
// line breaks, and does not wrap.
#include "TComponent.h"

#include <memory>
#include <string>
#include <string_view>

class TForm;

class TLabel : public TComponent {
public:
    explicit TLabel(TForm& owner);
    ~TLabel() override;

    const std::string& Caption() const { return caption_; } // in the code page
    void setCaption(std::string_view caption);

    bool applyProperty(std::string_view name, const DescriptionValue& value) override;

    class Platform;
    Platform& platform() const { return *platform_; }

private:
    std::unique_ptr<Platform> platform_;
    std::string caption_;
};
