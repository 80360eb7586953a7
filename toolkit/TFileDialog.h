#pragma once
// The open and save dialogs. Each keeps the filter entry chosen when it last closed with a
// file, and offers the full path last chosen in that same dialog again. No extension is ever
// added, and saving over a file asks nothing.
#include "TComponent.h"

#include <QFileDialog>
#include <QObject>
#include <QStringList>

class TFileDialog : public QObject, public TComponent {
    Q_OBJECT
public:
    // Shows the dialog modally; true when the user chose a file.
    bool Execute();

    // "description|pattern|description|pattern", as "textfiler (*.txt)|*.txt".
    void setFilter(const QString& filter);
    int FilterIndex() const { return filterIndex_; } // 1-based
    void setFilterIndex(int index) { filterIndex_ = index; }
    QString FileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }

    // The entries as the dialog lists them.
    QStringList qtNameFilters() const;

    bool applyProperty(const QString& name, const DescriptionValue& value) override;

protected:
    TFileDialog(QWidget* owner, QFileDialog::AcceptMode mode);

private:
    struct Entry {
        QString description;
        QString pattern;
    };

    int entryShownAs(const QString& shown) const; // 1-based

    QWidget* owner_;
    QFileDialog::AcceptMode mode_;
    std::vector<Entry> entries_;
    int filterIndex_ = 1;
    QString fileName_;
};

class TOpenDialog : public TFileDialog {
    Q_OBJECT
public:
    explicit TOpenDialog(QWidget* owner) : TFileDialog(owner, QFileDialog::AcceptOpen) {}
};

class TSaveDialog : public TFileDialog {
    Q_OBJECT
public:
    explicit TSaveDialog(QWidget* owner) : TFileDialog(owner, QFileDialog::AcceptSave) {}
};
