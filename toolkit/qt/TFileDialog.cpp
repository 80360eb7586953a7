#include "TFileDialog.h"

#include "AnsiString.h"
#include "DialogPlacement.h"
#include "FileDialogPlatform.h"
#include "FormPlatform.h"
#include "NativePath.h"

#include <algorithm>

namespace {

QFileDialog::AcceptMode acceptMode(TFileDialog::Purpose purpose)
{
    return purpose == TFileDialog::Purpose::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave;
}

// With the details hidden, Qt 6.4 names the chosen entry as it shows it, by its description
// alone; later versions give the whole filter. 0 for neither.
int entryShownAs(const TFileDialog& dialog, const QString& shown)
{
    const QStringList filters = qtNameFilters(dialog);
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString description = fromAnsi(dialog.filterEntries()[std::size_t(i)].description);
        if (shown == filters[i] || shown.simplified() == description.simplified())
            return int(i) + 1;
    }
    return 0;
}

} // namespace

TFileDialog::TFileDialog(TForm& owner, Purpose purpose)
    : platform_(std::make_unique<Platform>(&owner.platform().window(), acceptMode(purpose)))
{
}

TFileDialog::~TFileDialog() = default;

// The dialog shows each description as it stands and matches with the pattern given in the
// last parentheses, which it hides. "*.*" means every file, also one without a dot in its name.
QStringList qtNameFilters(const TFileDialog& dialog)
{
    QStringList filters;
    for (const TFileDialog::FilterEntry& entry : dialog.filterEntries()) {
        QString patterns = fromAnsi(entry.pattern);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns.split(QLatin1Char(' ')).contains(QLatin1String("*.*")))
            patterns = QStringLiteral("*");
        filters << QStringLiteral("%1 (%2)").arg(fromAnsi(entry.description), patterns);
    }
    return filters;
}

bool TFileDialog::Execute()
{
    QFileDialog dialog(platform_->owner());
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(platform_->mode());
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = qtNameFilters(*this);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(std::clamp(filterIndex_, 1, int(filters.size())) - 1));
    }
    if (!fileName_.empty())
        dialog.selectFile(qtPath(fileName_));
    dialog.adjustSize();
    placeDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = nativePath(dialog.selectedFiles().constFirst());
    if (const int chosen = entryShownAs(*this, dialog.selectedNameFilter()); chosen > 0)
        filterIndex_ = chosen;
    return true;
}

