#pragma once
// A menu item: a command in a menu, a separator (caption "-"), or, when it holds items of its
// own, a menu of the bar or a submenu. Its shortcut is matched by the window before the
// focused control sees the key.
#include "TComponent.h"

#include <memory>
#include <string>

class TMainMenu;

class TMenuItem : public TComponent {
public:
    TMenuItem(TMainMenu& bar, bool opensSubmenu);
    // Raises skrivia::text::Error when the menu holds no items.
    TMenuItem(TMenuItem& menu, bool opensSubmenu);
    ~TMenuItem() override;

    bool holdsItems() const;
    const std::string& Caption() const { return caption_; } // in the code page
    int ShortCut() const { return shortCut_; }

    bool applyProperty(std::string_view name, const DescriptionValue& value) override;
    bool bindEvent(std::string_view event, std::function<void()> handler) override;

    class Platform;
    Platform& platform() const { return *platform_; }

private:
    void setCaption(std::string caption);
    void setShortCut(int value);

    std::unique_ptr<Platform> platform_;
    std::string caption_;
    int shortCut_ = 0;
};
