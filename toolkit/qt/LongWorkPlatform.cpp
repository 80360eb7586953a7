#include "LongWorkPlatform.h"

#include "MemoPlatform.h"

#include <QApplication>
#include <QCursor>

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

LongWork::Platform::Platform(const TMemo& memo, Kind kind, Texts texts, bool stoppable)
    : texts_(std::move(texts))
{
    // The busy pointer with an arrow where the window can still be used, the plain one where
    // nothing can.
    QApplication::setOverrideCursor(kind == Kind::search ? Qt::WaitCursor : Qt::BusyCursor);
    if (kind == Kind::search)
        return;
    window_ = new ProgressWindow(memo.platform().edit().window(), fromUtf8(texts_.caption),
                                 fromUtf8(texts_.action));
    if (!stoppable)
        pastStopping();
    window_->adjustSize();
    window_->show(); // centred over the window it belongs to
}

LongWork::Platform::~Platform()
{
    delete window_.data(); // its close would ask to stop
    QApplication::restoreOverrideCursor();
}

void LongWork::Platform::show(const Shown& shown)
{
    if (window_)
        window_->showProgress(shown.percent, fromUtf8(shown.amount));
}

// Input to other windows is blocked by the modal window; with none, it waits for the end.
void LongWork::Platform::answer()
{
    QApplication::processEvents(window_ ? QEventLoop::AllEvents
                                        : QEventLoop::ExcludeUserInputEvents);
}

void LongWork::Platform::pastStopping()
{
    if (window_)
        window_->pastStopping(fromUtf8(texts_.pastStopping));
}

bool LongWork::Platform::stopAsked() const
{
    return window_ && window_->stopAsked();
}
