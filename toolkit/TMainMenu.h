/*
 * A component standing for a form's menu bar, reached through its Platform; applyProperty rejects
 * every name, so a description sets nothing on it.
 */
#pragma once
// The menu bar of a form.
#include "TComponent.h"

#include <memory>

class TForm;

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TForm& form);
    ~TMainMenu() override;

    bool applyProperty(std::string_view, const DescriptionValue&) override { return false; }

    class Platform;
    Platform& platform() const { return *platform_; }

private:
    std::unique_ptr<Platform> platform_;
};
