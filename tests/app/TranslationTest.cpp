// The system's common dialogs in the system's language. Run in sv_SE: every text Qt shows in
// the open and save dialogs, in the right-click menus of the edit area and of the Find
// dialog's search box, and in the error box has its Swedish translation.
#include "AppWindows.h"
#include "ErrorBox.h"
#include "qt/FindDialogWidget.h"
#include "MarkingTranslator.h"
#include "ModalAnswer.h"
#include "ShownTexts.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Texts Swedish writes as English does: the word OK and the names of the keys on a keyboard.
bool sameInSwedish(const QString& source)
{
    static const QStringList same = {QStringLiteral("OK"),  QStringLiteral("&OK"),
                                     QStringLiteral("Ctrl"), QStringLiteral("Alt"),
                                     QStringLiteral("+")};
    return same.contains(source);
}

// The texts of the next right-click menu that pops up, read while it is up, then closed.
QStringList contextMenuTexts(QWidget& widget)
{
    auto texts = std::make_shared<QStringList>();
    auto seen = std::make_shared<bool>(false);
    auto* timer = new QTimer(&widget);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            timer->stop();
            timer->deleteLater();
            *texts = shownTexts(*menu);
            *seen = true;
            menu->close();
        }
    });
    timer->start(10);
    const QPoint at(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return *seen; }, 5000)) << "no menu popped up";
    return *texts;
}

class Translation : public AppWindows {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QLocale::system().language(), QLocale::Swedish) << "run with LANG=sv_SE.UTF-8";
        ASSERT_TRUE(folder_.isValid());
        QFile page(folder_.filePath(QStringLiteral("sida.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly) && page.write("<p>") == 3);
        page.close();
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("bilder"))); // a folder has a type too
        AppWindows::SetUp();
    }

    // The keys of the translatable texts a walk shows, found with the marking translator on top.
    static std::set<TranslationKey> keysShownBy(const std::function<QStringList()>& walk)
    {
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        const QStringList texts = walk();
        QCoreApplication::removeTranslator(&marking);
        return marking.keysShownIn(texts);
    }

    // The file dialog opened in a folder with a file and a folder in it, walked once its list
    // has loaded them.
    QStringList fileDialogTexts(TFileDialog& component) const
    {
        component.setFileName(nativePath(folder_.filePath(QStringLiteral("ny.html"))));
        QStringList texts;
        const auto answered = answerNextModal<QFileDialog>([&texts](QFileDialog& dialog) {
            const auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
            EXPECT_TRUE(QTest::qWaitFor(
                [list] { return list->model()->rowCount(list->rootIndex()) == 2; }, 5000));
            texts = shownTexts(dialog);
            dialog.reject();
        });
        component.Execute();
        EXPECT_TRUE(*answered);
        return texts;
    }

    static QStringList findBoxMenuTexts()
    {
        Form1->FindDialog1->Execute();
        FindDialogWidget* dialog = &dialogOf(*Form1->FindDialog1);
        const QStringList texts = contextMenuTexts(*dialog->findWhat());
        dialog->hide();
        return texts;
    }

    static QStringList errorBoxTexts()
    {
        QStringList texts;
        const auto answered = answerNextModal<QMessageBox>([&texts](QMessageBox& box) {
            texts = shownTexts(box);
            box.button(QMessageBox::Ok)->click();
        });
        showErrorBox("Kan inte spara");
        EXPECT_TRUE(*answered);
        return texts;
    }

private:
    QTemporaryDir folder_;
};

TEST_F(Translation, EveryTextQtShowsIsSwedish)
{
    const struct {
        const char* name;
        std::function<QStringList()> walk;
    } surfaces[] = {
        {"open dialog", [this] { return fileDialogTexts(*Form1->OpenDialog1); }},
        {"save dialog", [this] { return fileDialogTexts(*Form1->SaveDialog1); }},
        {"edit area's right-click menu", [] { return contextMenuTexts(*editArea()); }},
        {"Find dialog search box's right-click menu", [] { return findBoxMenuTexts(); }},
        {"error box", [] { return errorBoxTexts(); }},
    };
    for (const auto& surface : surfaces) {
        SCOPED_TRACE(surface.name);
        const std::set<TranslationKey> keys = keysShownBy(surface.walk);
        EXPECT_FALSE(keys.empty()) << "the walk found no translatable text";
        QStringList english;
        for (const TranslationKey& key : keys) {
            const QByteArray disambiguation = key.disambiguation.toUtf8();
            const QString shown = QCoreApplication::translate(
                key.context.toUtf8().constData(), key.source.toUtf8().constData(),
                disambiguation.isEmpty() ? nullptr : disambiguation.constData());
            if (shown == key.source && !sameInSwedish(key.source))
                english << key.context + QStringLiteral(": \"") + key.source + QLatin1Char('"') +
                               (disambiguation.isEmpty() ? QString() : QStringLiteral(" (") + key.disambiguation + QLatin1Char(')'));
        }
        EXPECT_TRUE(english.isEmpty()) << "still English:\n  " << english.join(u"\n  ").toStdString();
    }
}

} // namespace
