#include "FormBuilder.h"

#include "ComponentRegistry.h"
#include "Dispatch.h"
#include "TForm.h"
#include "text/Error.h"

#include <QMetaMethod>

FormBuilder::FormBuilder(TForm& form, QString sourceName)
    : form_(form), sourceName_(std::move(sourceName))
{
}

void FormBuilder::build(const ComponentDescription& root)
{
    const QString formClass = QLatin1String(form_.metaObject()->className());
    if (root.kind != formClass)
        problem(root.line, QStringLiteral("describes a %1, not a %2").arg(root.kind, formClass));
    form_.setObjectName(root.name);
    form_.registerComponent(root.name, &form_);
    configure(form_, root);
    createChildren(form_, root);
    if (!problems_.isEmpty())
        throw skrivia::text::Error(problems_.join(QLatin1Char('\n')).toStdString());
}

void FormBuilder::createChildren(TComponent& parent, const ComponentDescription& node)
{
    for (const ComponentDescription& child : node.children) {
        if (form_.findComponent(child.name)) {
            problem(child.line, QStringLiteral("a second component named %1").arg(child.name));
            continue;
        }
        TComponent* component = nullptr;
        try {
            component = createComponent(child, form_, parent);
        } catch (const skrivia::text::Error& e) {
            problem(child.line, QString::fromUtf8(e.what()));
            continue;
        }
        if (!component) {
            problem(child.line, QStringLiteral("unknown component kind %1").arg(child.kind));
            continue;
        }
        auto* object = dynamic_cast<QObject*>(component);
        object->setObjectName(child.name);
        form_.registerComponent(child.name, object);
        configure(*component, child);
        createChildren(*component, child);
    }
}

void FormBuilder::configure(TComponent& component, const ComponentDescription& node)
{
    for (const DescriptionProperty& property : node.properties) {
        if (property.name.startsWith(QLatin1String("On"))) {
            bindHandler(component, property, node.kind);
            continue;
        }
        try {
            if (!component.applyProperty(property.name, property.value))
                problem(property.line,
                        QStringLiteral("%1 has no property %2").arg(node.kind, property.name));
        } catch (const skrivia::text::Error& e) {
            problem(property.line, QStringLiteral("%1: %2").arg(property.name, QString::fromUtf8(e.what())));
        }
    }
}

void FormBuilder::bindHandler(TComponent& component, const DescriptionProperty& property,
                              const QString& kind)
{
    if (property.value.type != DescriptionValue::Type::Identifier) {
        problem(property.line, QStringLiteral("%1 must name a handler").arg(property.name));
        return;
    }
    const QByteArray signature = (property.value.text + QStringLiteral("()")).toLatin1();
    // Only the form's own slots are handlers: a name such as "close" must not bind to Qt's.
    const int index = form_.metaObject()->indexOfSlot(signature.constData());
    if (index < TForm::staticMetaObject.methodCount()) {
        problem(property.line, QStringLiteral("%1 has no handler %2")
                                   .arg(QLatin1String(form_.metaObject()->className()),
                                        property.value.text));
        return;
    }
    const QMetaMethod method = form_.metaObject()->method(index);
    TForm* form = &form_;
    auto handler = [form, method] {
        dispatchGuarded([form, method] { method.invoke(form, Qt::DirectConnection); });
    };
    if (!component.bindEvent(property.name, handler))
        problem(property.line, QStringLiteral("%1 has no event %2").arg(kind, property.name));
}

void FormBuilder::problem(int line, const QString& what)
{
    problems_ << QStringLiteral("%1:%2: %3").arg(sourceName_).arg(line).arg(what);
}
