/*
 * Builds a form from a description that is either embedded or read from a file, and keeps its
 * components by name. build() parses the text and has FormBuilder make the components, then calls
 * componentsCreated() before OnCreate, so a derived form holds its component pointers before its
 * handler runs.
 */
#include "TForm.h"

#include "FormBuilder.h"
#include "text/Error.h"

#include <fstream>
#include <iterator>

std::string TForm::sourceName() const
{
    return descriptionFile_.empty() ? std::string(embedded_.name) : descriptionFile_.string();
}

std::string TForm::descriptionText() const
{
    if (descriptionFile_.empty())
        return std::string(embedded_.text);
    // Binary mode hands the bytes to the parser with their line breaks unchanged.
    std::ifstream file(descriptionFile_, std::ios::binary);
    if (!file)
        throw skrivia::text::Error("missing window description " + descriptionFile_.string());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void TForm::build()
{
    const auto description = parseFormDescription(descriptionText(), sourceName());
    FormBuilder(*this, sourceName()).build(description);
    componentsCreated();
    if (onCreate_)
        onCreate_();
}

TComponent* TForm::findComponent(std::string_view name) const
{
    const auto found = components_.find(name);
    return found == components_.end() ? nullptr : found->second;
}

void TForm::registerComponent(std::string name, std::unique_ptr<TComponent> component)
{
    // emplace keeps the first component of a name; a later one of that name is still owned but
    // never found by name.
    components_.emplace(std::move(name), component.get());
    owned_.push_back(std::move(component));
}

void TForm::missingComponent(std::string_view name) const
{
    throw skrivia::text::Error(sourceName() + ": no component of that kind named " + std::string(name));
}

bool TForm::bindEvent(std::string_view event, std::function<void()> handler)
{
    if (event != "OnCreate")
        return false;
    onCreate_ = std::move(handler);
    return true;
}
