#pragma once
// A top-level window built from its description. The form owns its components (Qt parent and
// child); a derived form takes pointers to them in componentsCreated() and holds its handlers
// as slots, which the description binds by name.
#include "TComponent.h"

#include <QHash>
#include <QMainWindow>
#include <QRect>

#include <functional>

class TForm : public QMainWindow, public TComponent {
    Q_OBJECT
public:
    explicit TForm(QString descriptionPath);

    // Builds the components from the description, binds the events, then runs OnCreate.
    // Raises skrivia::text::Error naming every unknown kind, property or handler.
    void build();

    // Shows the window and brings it to the top; a shown window is never copied.
    void Show();
    void Close();

    QWidget* clientArea() const { return clientArea_; }
    QObject* findComponent(const QString& name) const { return components_.value(name); }
    template <typename T> T* component(const QString& name) const;

    void registerComponent(const QString& name, QObject* component);

    bool applyProperty(const QString& name, const DescriptionValue& value) override;
    bool bindEvent(const QString& event, std::function<void()> handler) override;

protected:
    virtual void componentsCreated() {}
    template <typename T> void take(T*& member, const QString& name) { member = component<T>(name); }

    void showEvent(QShowEvent* event) override;

private:
    void missingComponent(const QString& name, const char* kind) const;

    QString descriptionPath_;
    QWidget* clientArea_;
    QHash<QString, QObject*> components_;
    std::function<void()> onCreate_;
    QSize designedSize_;       // outer size, frame included
    bool frameFitted_ = false; // the designed outer size has been applied once the frame is known
};

template <typename T> T* TForm::component(const QString& name) const
{
    auto* found = qobject_cast<T*>(findComponent(name));
    if (!found)
        missingComponent(name, T::staticMetaObject.className());
    return found;
}
