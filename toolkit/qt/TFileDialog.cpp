#include "TFileDialog.h"

#include "DialogPlacement.h"

#include <algorithm>

TFileDialog::TFileDialog(QWidget* owner, QFileDialog::AcceptMode mode)
    : QObject(owner), owner_(owner), mode_(mode)
{
}

void TFileDialog::setFilter(const QString& filter)
{
    entries_.clear();
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries_.push_back({parts[i], parts[i + 1]});
}

// The dialog shows each description as it stands and matches with the pattern given in the
// last parentheses, which it hides. "*.*" means every file, also one without a dot in its name.
QStringList TFileDialog::qtNameFilters() const
{
    QStringList filters;
    for (const Entry& entry : entries_) {
        QString patterns = entry.pattern;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns.split(QLatin1Char(' ')).contains(QLatin1String("*.*")))
            patterns = QStringLiteral("*");
        filters << QStringLiteral("%1 (%2)").arg(entry.description, patterns);
    }
    return filters;
}

// With the details hidden, Qt 6.4 names the chosen entry as it shows it, by its description
// alone; later versions give the whole filter. 0 for neither.
int TFileDialog::entryShownAs(const QString& shown) const
{
    const QStringList filters = qtNameFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (shown == filters[i] ||
            shown.simplified() == entries_[std::size_t(i)].description.simplified())
            return int(i) + 1;
    }
    return 0;
}

bool TFileDialog::Execute()
{
    QFileDialog dialog(owner_);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode_);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = qtNameFilters();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(std::clamp(filterIndex_, 1, int(filters.size())) - 1));
    }
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    dialog.adjustSize();
    placeDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().constFirst();
    if (const int chosen = entryShownAs(dialog.selectedNameFilter()); chosen > 0)
        filterIndex_ = chosen;
    return true;
}

bool TFileDialog::applyProperty(const QString& name, const DescriptionValue& value)
{
    if (name == QLatin1String("Filter"))
        setFilter(stringValue(value));
    else if (name == QLatin1String("FilterIndex"))
        setFilterIndex(intValue(value));
    else
        return false;
    return true;
}
