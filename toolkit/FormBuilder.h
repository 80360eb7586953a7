#pragma once
// Turns a window description into live components of a form: creates each component by kind,
// applies its properties and binds its events to the form's slots by handler name. Every
// problem is collected, so that one start-up reports all of them at once.
#include "FormDescription.h"

#include <QStringList>

class TComponent;
class TForm;

class FormBuilder {
public:
    FormBuilder(TForm& form, QString sourceName);

    // Raises skrivia::text::Error listing every unknown kind, property or handler.
    void build(const ComponentDescription& root);

private:
    void configure(TComponent& component, const ComponentDescription& node);
    void createChildren(TComponent& parent, const ComponentDescription& node);
    void bindHandler(TComponent& component, const DescriptionProperty& property,
                     const QString& kind);
    void problem(int line, const QString& what);

    TForm& form_;
    QString sourceName_;
    QStringList problems_;
};
