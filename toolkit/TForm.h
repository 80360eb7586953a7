#pragma once
// A top-level window built from its description. The form owns its components; a derived form
// takes pointers to them in componentsCreated() and lists its handlers in a table, which the
// description binds by name.
#include "EmbeddedForm.h"
#include "TComponent.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One row of a form's handler table: the name a description gives and the member it calls.
template <typename F> struct HandlerEntry {
    std::string_view name;
    void (F::*method)();
};

class TForm : public TComponent {
public:
    // kind: the class name a description of this form must give, as "TForm1".
    TForm(std::string kind, EmbeddedForm description);
    // The description read from a file when the form is built.
    TForm(std::string kind, std::filesystem::path descriptionFile);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Builds the components from the description, binds the events, then runs OnCreate.
    // Raises skrivia::text::Error naming every unknown kind, property or handler.
    void build();

    // Shows the window and brings it to the top; a shown window is never copied.
    void Show();
    void Close();

    const std::string& kind() const { return kind_; }
    const std::string& name() const { return name_; }
    TComponent* findComponent(std::string_view name) const;
    template <typename T> T* component(std::string_view name) const;

    // The form becomes known under its own name; a component is owned from then on.
    void registerSelf(std::string name);
    void registerComponent(std::string name, std::unique_ptr<TComponent> component);

    // The handler of that name, bound to this form; empty when the form has none.
    virtual std::function<void()> handler(std::string_view /*name*/) { return {}; }

    bool applyProperty(std::string_view name, const DescriptionValue& value) override;
    bool bindEvent(std::string_view event, std::function<void()> handler) override;

    class Platform;
    Platform& platform() const { return *platform_; }

protected:
    virtual void componentsCreated() {}
    template <typename T> void take(T*& member, std::string_view name) { member = component<T>(name); }

    template <typename F, std::size_t N>
    static std::function<void()> handlerIn(F& form, std::string_view name,
                                           const HandlerEntry<F> (&table)[N]);

private:
    [[noreturn]] void missingComponent(std::string_view name) const;
    std::string sourceName() const;
    std::string descriptionText() const;

    std::unique_ptr<Platform> platform_; // first made, last gone: the components live inside it
    std::string kind_;
    std::string name_;
    EmbeddedForm embedded_;
    std::filesystem::path descriptionFile_; // empty for an embedded description
    std::vector<std::unique_ptr<TComponent>> owned_;
    std::map<std::string, TComponent*, std::less<>> components_;
    std::function<void()> onCreate_;
};

template <typename T> T* TForm::component(std::string_view name) const
{
    auto* found = dynamic_cast<T*>(findComponent(name));
    if (!found)
        missingComponent(name);
    return found;
}

template <typename F, std::size_t N>
std::function<void()> TForm::handlerIn(F& form, std::string_view name,
                                       const HandlerEntry<F> (&table)[N])
{
    for (const HandlerEntry<F>& entry : table) {
        if (entry.name == name)
            return [&form, method = entry.method] { (form.*method)(); };
    }
    return {};
}
