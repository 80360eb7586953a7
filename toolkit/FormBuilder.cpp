/*
 * Builds a form from its description depth first. The root must name the form's own kind. Then
 * each child is created by kind, registered under its name, configured, and given its own
 * children. Each problem is recorded with its source name and line, and the pass carries on. At
 * the end, build raises one error that joins them all.
 */
#include "FormBuilder.h"

#include "ComponentRegistry.h"
#include "Dispatch.h"
#include "TForm.h"
#include "text/Error.h"

FormBuilder::FormBuilder(TForm& form, std::string sourceName)
    : form_(form), sourceName_(std::move(sourceName))
{
}

void FormBuilder::build(const ComponentDescription& root)
{
    // A wrong root kind is recorded rather than thrown, so the rest of the description is still
    // checked.
    if (root.kind != form_.kind())
        problem(root.line, "describes a " + root.kind + ", not a " + form_.kind());
    form_.registerSelf(root.name);
    configure(form_, root);
    createChildren(form_, root);
    if (problems_.empty())
        return;
    std::string message;
    for (const std::string& line : problems_)
        message += (message.empty() ? "" : "\n") + line;
    throw skrivia::text::Error(message);
}

void FormBuilder::createChildren(TComponent& parent, const ComponentDescription& node)
{
    for (const ComponentDescription& child : node.children) {
        // A duplicate name skips the child and its whole subtree, so the component registered
        // first under that name stays.
        if (form_.findComponent(child.name)) {
            problem(child.line, "a second component named " + child.name);
            continue;
        }
        std::unique_ptr<TComponent> component;
        try {
            component = createComponent(child, form_, parent);
        } catch (const skrivia::text::Error& e) {
            problem(child.line, e.what());
            continue;
        }
        if (!component) {
            problem(child.line, "unknown component kind " + child.kind);
            continue;
        }
        // The reference is taken before ownership moves to the form; configure and the children
        // then work on the registered component.
        TComponent& made = *component;
        form_.registerComponent(child.name, std::move(component));
        configure(made, child);
        createChildren(made, child);
    }
}

void FormBuilder::configure(TComponent& component, const ComponentDescription& node)
{
    for (const DescriptionProperty& property : node.properties) {
        // Any name that starts with "On" is taken as an event and is never tried as a plain
        // property.
        if (property.name.starts_with("On")) {
            bindHandler(component, property, node.kind);
            continue;
        }
        try {
            if (!component.applyProperty(property.name, property.value))
                problem(property.line, node.kind + " has no property " + property.name);
        } catch (const skrivia::text::Error& e) {
            problem(property.line, property.name + ": " + e.what());
        }
    }
}

// Only the names in the form's own table are handlers: a name such as "close" binds to
// nothing the platform's window may have.
void FormBuilder::bindHandler(TComponent& component, const DescriptionProperty& property,
                              std::string_view kind)
{
    if (property.value.type != DescriptionValue::Type::Identifier) {
        problem(property.line, property.name + " must name a handler");
        return;
    }
    std::function<void()> handler = form_.handler(property.value.text);
    if (!handler) {
        problem(property.line, form_.kind() + " has no handler " + property.value.text);
        return;
    }
    // Each handler is wrapped so that what it raises goes to dispatchGuarded and not into the
    // platform's event loop.
    auto guarded = [handler = std::move(handler)] { dispatchGuarded(handler); };
    if (!component.bindEvent(property.name, guarded))
        problem(property.line, std::string(kind) + " has no event " + property.name);
}

void FormBuilder::problem(int line, std::string_view what)
{
    // Formatted as source:line: what, for example "Main.form:12: TMemo has no property Foo".
    problems_.push_back(sourceName_ + ":" + std::to_string(line) + ": " + std::string(what));
}
