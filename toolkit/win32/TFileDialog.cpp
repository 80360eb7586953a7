/*
 * Execute hands the system's file dialog the filter entries, filter index and file name kept in
 * the component, then runs it with the thread's other windows disabled. Only when a file is chosen
 * are the name and index read back; a cancelled dialog leaves both as they were.
 */
#include "TFileDialog.h"

#include "FileDialogPlatform.h"
#include "FormPlatform.h"
#include "TaskModal.h"
#include "WideText.h"

using skrivia::win32::SystemFileDialog;
using skrivia::win32::wideFromCodePage;

namespace {

SystemFileDialog::Kind kindFor(TFileDialog::Purpose purpose)
{
    return purpose == TFileDialog::Purpose::Open ? SystemFileDialog::Kind::Open : SystemFileDialog::Kind::Save;
}

// The entries again as the system's dialog takes them: "description|pattern|...".
std::wstring systemFilter(const std::vector<TFileDialog::FilterEntry>& entries)
{
    // Entries are joined by '|' between them as well as within them, so two entries give
    // "Text|*.txt|All|*.*" with no bar at either end, and no entries give an empty filter.
    std::wstring filter;
    for (const TFileDialog::FilterEntry& entry : entries) {
        if (!filter.empty())
            filter += L'|';
        // Descriptions and patterns are code-page text, widened here for the system.
        filter += wideFromCodePage(entry.description) + L'|' + wideFromCodePage(entry.pattern);
    }
    return filter;
}

} // namespace

TFileDialog::TFileDialog(TForm& owner, Purpose purpose)
    : platform_(std::make_unique<Platform>(owner.platform().window(), kindFor(purpose)))
{
}

TFileDialog::~TFileDialog() = default;

bool TFileDialog::Execute()
{
    SystemFileDialog& dialog = platform_->dialog();
    dialog.setFilter(systemFilter(entries_));
    dialog.setFilterIndex(filterIndex_);
    dialog.setFileName(fileName_.wstring());
    const HWND owner = platform_->owner().handle();
    bool chosen = false;
    {
        // The guard lives only for the call, so the other windows are enabled again before the
        // result is read.
        const skrivia::win32::TaskModal waiting(owner);
        chosen = dialog.execute(owner);
    }
    if (!chosen)
        return false;
    fileName_ = std::filesystem::path(dialog.fileName());
    filterIndex_ = dialog.filterIndex();
    return true;
}
