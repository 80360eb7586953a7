// What Qt raises in its own code while it delivers an event or a queued call to us (as the
// accessibility bridge's D-Bus calls come, each its string made by Qt first) reaches the one
// catch at the application's entry and the error box: the program goes on, the text as it was.
#include "AddressSpaceLimit.h"
#include "ErrorBoxAnswer.h"
#include "MemoFixture.h"

#include "text/Error.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <new>

namespace {

// An object whose handling of a posted event raises, as Qt's code on the way to a handler may.
class Raising : public QObject {
public:
    explicit Raising(std::function<void()> raise) : raise_(std::move(raise)) {}

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            raise_();
        return QObject::event(event);
    }

private:
    std::function<void()> raise_;
};

class ApplicationGuard : public MemoTest {
protected:
    // The error box that delivering what was posted shows, answered with OK.
    QString boxWhileDelivering()
    {
        const auto shown = answerNextErrorBox(3000);
        QCoreApplication::sendPostedEvents();
        QTest::qWait(20);
        return *shown;
    }

    void expectTheEditAreaGoesOn()
    {
        EXPECT_TRUE(memo.Text() == "kept");
        memo.setSelStart(4);
        press(Qt::Key_S);
        EXPECT_TRUE(memo.Text() == "kepts");
    }
};

TEST_F(ApplicationGuard, AnErrorRaisedWhileAnEventIsDeliveredReachesTheErrorBox)
{
    memo.setText("kept");
    Raising raising([] { throw skrivia::text::Error("Stream write error"); });
    QCoreApplication::postEvent(&raising, new QEvent(QEvent::User));
    EXPECT_EQ(boxWhileDelivering(), QStringLiteral("Stream write error."));
    expectTheEditAreaGoesOn();
}

// A queued call, as a D-Bus call is delivered: Qt makes a string the memory cannot take.
TEST_F(ApplicationGuard, MemoryQtCannotHaveForAQueuedCallIsATextTooLarge)
{
    if (!AddressSpaceLimit::available())
        GTEST_SKIP() << "no address-space limit under this build";
    AddressSpaceLimit::mapLargeAllocationsApart();
    memo.setText("kept");
    QString made;
    QMetaObject::invokeMethod(
        &edit(), [&made] { made = QString(qsizetype(80) << 20, u'x'); }, Qt::QueuedConnection);
    QString shown;
    {
        const AddressSpaceLimit limit(std::size_t(24) << 20);
        ASSERT_TRUE(limit.inForce());
        shown = boxWhileDelivering();
    }
    EXPECT_EQ(shown, QStringLiteral("Text exceeds memo capacity."));
    EXPECT_TRUE(made.isEmpty());
    expectTheEditAreaGoesOn();
}

// Qt reads a screen reader's D-Bus call, and makes its strings, on a thread of its own: what is
// raised there reaches the box too, shown on the main thread, and that thread goes on.
TEST_F(ApplicationGuard, WhatIsRaisedOnAnotherThreadOfQtsReachesTheErrorBox)
{
    memo.setText("kept");
    QThread thread;
    Raising raising([] { throw std::bad_alloc(); });
    raising.moveToThread(&thread);
    thread.start();
    const auto shown = answerNextErrorBox(3000);
    QCoreApplication::postEvent(&raising, new QEvent(QEvent::User));
    for (int waited = 0; waited < 3000 && shown->isEmpty(); waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(*shown, QStringLiteral("Text exceeds memo capacity."));
    // The thread still delivers what comes next.
    bool delivered = false;
    QThread* const main = QThread::currentThread();
    QMetaObject::invokeMethod(
        &raising,
        [&] {
            delivered = true;
            raising.moveToThread(main); // back home, to be destroyed where it was made
        },
        Qt::BlockingQueuedConnection);
    EXPECT_TRUE(delivered);
    thread.quit();
    thread.wait();
    expectTheEditAreaGoesOn();
}

} // namespace
