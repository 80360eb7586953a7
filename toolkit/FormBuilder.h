#pragma once
// Turns a window description into live components of a form: creates each component by kind,
// applies its properties and binds its events to the form's handlers by name. Every problem
// is collected, so that one start-up reports all of them at once.
#include "FormDescription.h"

#include <string>
#include <string_view>
#include <vector>

class TComponent;
class TForm;

class FormBuilder {
public:
    FormBuilder(TForm& form, std::string sourceName);

    // Raises skrivia::text::Error listing every unknown kind, property or handler.
    void build(const ComponentDescription& root);

private:
    void configure(TComponent& component, const ComponentDescription& node);
    void createChildren(TComponent& parent, const ComponentDescription& node);
    void bindHandler(TComponent& component, const DescriptionProperty& property,
                     std::string_view kind);
    void problem(int line, std::string_view what);

    TForm& form_;
    std::string sourceName_;
    std::vector<std::string> problems_;
};
